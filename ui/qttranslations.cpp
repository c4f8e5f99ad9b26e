/*
 * Switches the interface language by swapping Qt translators. useLanguage() drops the old ones,
 * records the choice and loads what the new language needs, while translateWithQt() answers
 * lookups from whichever ownTexts is installed at that moment.
 */
#include "ui/qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <algorithm>
#include <climits>

#include "core/translate.h"

namespace curedit {

namespace {

Language current = Language::Russian;
QTranslator* ownTexts = nullptr;
QTranslator* qtTexts = nullptr;

std::string translateWithQt(const char* context, const char* text, std::int64_t count) {
    if (!ownTexts) return {};
    // A negative count becomes -1, which QTranslator takes as no plural number; 3000000000 is
    // clamped to 2147483647 because the parameter is an int.
    const int n = count < 0 ? -1 : static_cast<int>(std::min<std::int64_t>(count, INT_MAX));
    return ownTexts->translate(context, text, nullptr, n).toStdString();
}

// Removes and deletes translator, when there is one.
void drop(QTranslator*& translator) {
    if (!translator) return;
    QCoreApplication::removeTranslator(translator);
    delete translator;
    // Resetting the caller's pointer keeps translateWithQt() and a second drop() off the deleted
    // object.
    translator = nullptr;
}

// A translator loaded from name in folder, installed; nullptr when it cannot be loaded.
QTranslator* install(const QString& name, const QString& folder) {
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(name, folder) || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

}  // namespace

bool useLanguage(Language language) {
    setTranslator(translateWithQt);
    drop(ownTexts);
    drop(qtTexts);
    // Set before loading, so currentLanguage() reports the requested language even when this
    // returns false.
    current = language;
    if (language == Language::English) {
        ownTexts = install(QStringLiteral("curedit_en"), QStringLiteral(":/i18n"));
        return ownTexts != nullptr;
    }
    qtTexts =
        install(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    return qtTexts != nullptr;
}

Language currentLanguage() { return current; }

}  // namespace curedit
