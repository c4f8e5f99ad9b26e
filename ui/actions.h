#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <array>
#include <cstddef>
#include <span>

namespace curedit {

// The menus of the menu bar, in its order; None for an action that is a key without an item.
enum class Menu { Grid, File, Edit, Frames, View, Help, None };

struct MenuInfo {
    Menu menu;
    const char* title;  // with its «&» letter, unique in the menu bar
    const char* objectName;
};

inline constexpr std::array<MenuInfo, 6> kMenus{{
    {Menu::Grid, QT_TRANSLATE_NOOP("Actions", "&Сетка"), "gridMenu"},
    {Menu::File, QT_TRANSLATE_NOOP("Actions", "&Файл"), "fileMenu"},
    {Menu::Edit, QT_TRANSLATE_NOOP("Actions", "&Правка"), "editMenu"},
    {Menu::Frames, QT_TRANSLATE_NOOP("Actions", "&Кадры"), "framesMenu"},
    {Menu::View, QT_TRANSLATE_NOOP("Actions", "В&ид"), "viewMenu"},
    {Menu::Help, QT_TRANSLATE_NOOP("Actions", "Спр&авка"), "helpMenu"},
}};

// How «Клавиши» lists an action.
enum class Help {
    None,          // not at all (an item without keys)
    Own,           // a line of its own: its keys, and helpText or else its item's text
    WithPrevious,  // within the line of the row above, whose helpKeys name both
};

class MainWindow;

// One action of the main window: its item, its keys, its line in «Клавиши», and what it does.
struct ActionInfo {
    Menu menu;
    // The item's text with its «&» letter, unique in its menu; for a key without an item,
    // what the key does. UTF-8 plain text, ready to be marked for translation.
    const char* text;
    const char* objectName;
    // Its keys in QKeySequence's portable form, the first one shown in the menu; nullptr
    // after the last.
    std::array<const char*, 2> keys{};
    bool separatorBefore = false;
    Help help = Help::None;
    // For «Клавиши», when the line says it otherwise than the keys and the item do.
    const char* helpKeys = nullptr;
    const char* helpText = nullptr;
    // What triggering it does.
    void (*run)(MainWindow& window) = nullptr;
    // Whether it can do anything now; nullptr for an action that always can. The window asks
    // each in its updateActions.
    bool (*enabled)(const MainWindow& window) = nullptr;
    // For an item with a check mark: whether it is checked now; nullptr for one without.
    bool (*checked)(const MainWindow& window) = nullptr;
};

// Every action of the main window, in the order of the menus and, within them, of their
// items. The menus, the keys, «Клавиши» and every item's state are built from these rows;
// their handlers and checks call into the window, whose friend this is. A submenu made at
// run time (a list of files, say) goes into its menu with QMenu::insertMenu before one of
// these rows' actions; it is not a row.
std::span<const ActionInfo> actionTable();

// An action's keys as QKeySequences, in the row's order.
QList<QKeySequence> actionKeys(const ActionInfo& action);

// An item's text without its «&» letter mark, as «Клавиши» says it.
QString withoutMnemonic(const QString& text);

// The text of a row of these tables in the language the program speaks.
QString actionText(const char* text);

// The letter a text marks with «&», lower case, or a null QChar when it marks none.
QChar mnemonic(const QString& text);

}  // namespace curedit
