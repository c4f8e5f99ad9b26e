/*
 * Builds a menu from the recent list in settings and reports the path chosen from it. The menu
 * keeps no list of its own: a change signal from settings_ leads to rebuild, which throws out the
 * old items and makes new ones, and a click goes through choose to fileChosen. Opening the file is
 * left to whoever receives that signal.
 */
#include "ui/recentfiles.h"

#include <QEvent>
#include <QFileInfo>
#include <QFontMetrics>

#include "exchange/settings.h"

namespace curedit {

namespace {

// Wide enough for most paths, narrow enough for any screen.
constexpr int kShownCharacters = 60;

// The item's accelerator: 1 to 9, then 0 for the tenth.
QString numbered(int index, const QString& shown) {
    QString text = shown;
    // A single & would mark an accelerator, so a&b.cur becomes a&&b.cur. The path goes in with the
    // last arg, which leaves a %1 inside it as it is.
    text.replace(u'&', QStringLiteral("&&"));
    const int number = index + 1;
    return number < 10 ? QStringLiteral("&%1 %2").arg(number).arg(text)
                       : QStringLiteral("1&0 %1").arg(text);
}

}  // namespace

RecentFilesMenu::RecentFilesMenu(Settings& settings, QWidget* parent)
    : QMenu(parent), settings_(settings) {
    retranslate();
    setObjectName(QStringLiteral("recentFilesMenu"));
    setToolTipsVisible(true);
    connect(&settings_, &Settings::recentFilesChanged, this, &RecentFilesMenu::rebuild);
    rebuild();
}

void RecentFilesMenu::retranslate() { setTitle(tr("&Недавние файлы")); }

void RecentFilesMenu::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QMenu::changeEvent(event);
}

void RecentFilesMenu::rebuild() {
    // Later, not now: the list may change from the handler of one of these very items.
    for (QAction* old : actions()) {
        removeAction(old);
        old->deleteLater();
    }
    const QStringList& files = settings_.recentFiles();
    const int width = fontMetrics().averageCharWidth() * kShownCharacters;
    for (int i = 0; i < files.size(); ++i) {
        const QString& path = files[i];
        QAction* item =
            addAction(numbered(i, fontMetrics().elidedText(path, Qt::ElideMiddle, width)));
        item->setObjectName(QStringLiteral("recentFile%1").arg(i + 1));
        item->setToolTip(path);
        item->setData(path);
        // The lambda holds its own copy of path, since files[i] belongs to a list that may change
        // before the click.
        connect(item, &QAction::triggered, this, [this, path] { choose(path); });
    }
    menuAction()->setEnabled(!files.isEmpty());
}

void RecentFilesMenu::choose(const QString& path) {
    if (!QFileInfo::exists(path)) settings_.forgetFile(path);
    emit fileChosen(path);
}

}  // namespace curedit
