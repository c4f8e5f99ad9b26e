/*
 * Builds the help texts anew at each call from the action and tool tables, so they follow both the
 * tables and the language in use. shortcuts() gathers plain text; shortcutsText() and aboutText()
 * escape what they are given and wrap it in HTML. Nothing is cached, so a text already on show has
 * to be asked for again after a change of language.
 */
#include "ui/helptexts.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include "core/session.h"
#include "core/tools.h"
#include "ui/actions.h"

namespace curedit {

const char* programVersion() { return CUREDIT_VERSION; }

// Rows come out in table order, then the lines for tools and mouse, so reordering a table reorders
// the help.
QList<Shortcut> shortcuts() {
    QList<Shortcut> lines;
    for (const ActionInfo& action : actionTable()) {
        if (action.help != Help::Own) continue;
        QStringList keys;
        for (const QKeySequence& key : actionKeys(action))
            keys.append(key.toString(QKeySequence::PortableText));
        // A row's own helpKeys and helpText win. Without them the keys are joined with commas and
        // the menu text is used, less its mnemonic mark.
        lines.append({action.helpKeys ? QCoreApplication::translate("Actions", action.helpKeys)
                                      : keys.join(u", "),
                      action.helpText
                          ? QCoreApplication::translate("Actions", action.helpText)
                          : withoutMnemonic(QCoreApplication::translate("Actions", action.text))});
    }
    // The palette's keys in one line: its first and last key, and every tool in its order.
    QStringList tools;
    for (const ToolInfo& tool : kTools)
        tools.append(QCoreApplication::translate("Tools", tool.caption).toLower());
    // Only the first and last keys are shown, so the line reads rightly only while the keys
    // between them follow in sequence. front() and back() need a table that is not empty.
    lines.append(
        {QString::fromUtf8(kTools.front().key) + QStringLiteral(" … ") +
             QString::fromUtf8(kTools.back().key),
         QCoreApplication::translate("HelpTexts", "Инструменты палитры: ") + tools.join(u", ")});
    // The drawing tools' keys, each named, in the bar's order.
    QStringList drawingKeys, drawingTools;
    for (const DrawingToolInfo& tool : kDrawingTools) {
        drawingKeys.append(QString::fromUtf8(tool.key));
        drawingTools.append(QCoreApplication::translate("Tools", tool.caption).toLower());
    }
    lines.append({drawingKeys.join(u", "),
                  QCoreApplication::translate("HelpTexts", "Инструменты рисования: ") +
                      drawingTools.join(u", ")});
    lines.append(
        {QCoreApplication::translate("HelpTexts", "Shift; Ctrl+щелчок"),
         QCoreApplication::translate("HelpTexts",
                                     "Фигура — квадрат, круг или линия под углом, кратным 45°; "
                                     "взять вид клетки под указателем")});
    lines.append(
        {QCoreApplication::translate("HelpTexts", "Правая кнопка мыши"),
         QCoreApplication::translate("HelpTexts", "Рисует прозрачным любым инструментом")});
    return lines;
}

// Keys and texts are escaped because a character such as < would otherwise be read as markup. Both
// go into one arg() call, so a %2 inside the keys would not be replaced in turn.
QString shortcutsText() {
    QString rows;
    for (const Shortcut& shortcut : shortcuts())
        rows += QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>")
                    .arg(shortcut.keys.toHtmlEscaped(), shortcut.action.toHtmlEscaped());
    // Tight rows, so that the whole list fits a screen of 720 pixels.
    return QStringLiteral("<table cellspacing=\"0\" cellpadding=\"2\">%1</table>").arg(rows);
}

QString programTitle() { return QCoreApplication::translate("Session", kProgramTitle); }

// If the resource cannot be opened the licence is empty, and the box still shows the title,
// version and description.
QString aboutText() {
    QFile file(QStringLiteral(":/LICENSE"));
    const QString licence =
        file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    // The licence's paragraphs as they are, its line breaks left to the text's own wrapping.
    QString paragraphs;
    // A blank line ends a paragraph. simplified() turns the single line breaks inside it into
    // spaces, so the box can wrap the text to its own width.
    for (const QString& paragraph : licence.split(QStringLiteral("\n\n"), Qt::SkipEmptyParts))
        paragraphs += QStringLiteral("<p>%1</p>").arg(paragraph.simplified().toHtmlEscaped());
    // A translation has to keep %1, %2 and %3. The paragraphs are already HTML, each escaped
    // above, so they go in as they are; escaping them again would show their tags as text.
    return QCoreApplication::translate(
               "HelpTexts",
               "<h3>%1</h3>"
               "<p>Версия %2</p>"
               "<p>Рисование и правка чёрно-белых курсоров 32 × 32 (.cur).</p>"
               "<p>Программа распространяется по лицензии MIT:</p>%3")
        .arg(programTitle().toHtmlEscaped(), QString::fromLatin1(programVersion()), paragraphs);
}

}  // namespace curedit
