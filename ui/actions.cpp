/*
 * Turns an action's portable key names into Qt key sequences, translates texts, and strips or
 * finds their "&" letter marks.
 */
#include "ui/actions.h"

#include <QCoreApplication>

namespace curedit {

QList<QKeySequence> actionKeys(const ActionInfo& action) {
    QList<QKeySequence> keys;
    for (const char* key : action.keys)
        if (key)
            keys.append(
                QKeySequence::fromString(QString::fromUtf8(key), QKeySequence::PortableText));
    return keys;
}

QString actionText(const char* text) { return QCoreApplication::translate("Actions", text); }

QString withoutMnemonic(const QString& text) {
    QString plain = text;
    // "&&" stands for a literal ampersand.
    plain.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    // Pairs are already \x01 here, or this would delete them too: "A&&&B" becomes "A\x01B", then
    // "A&B".
    plain.remove(u'&');
    plain.replace(u'\x01', u'&');
    return plain;
}

QChar mnemonic(const QString& text) {
    // Stopping one short keeps text[i + 1] in range, so a lone final "&" marks nothing.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&') continue;
        if (text[i + 1] != u'&') return text[i + 1].toLower();
        ++i;  // a literal ampersand
    }
    return {};
}

}  // namespace curedit
