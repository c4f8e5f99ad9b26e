#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <array>
#include <cstddef>
#include <iterator>

namespace curedit {

// The menus of the menu bar, in its order; None for an action that is a key without an item.
enum class Menu { Grid, File, Edit, View, Help, None };

struct MenuInfo {
    Menu menu;
    const char* title;  // with its «&» letter, unique in the menu bar
    const char* objectName;
};

inline constexpr std::array<MenuInfo, 5> kMenus{{
    {Menu::Grid, QT_TRANSLATE_NOOP("Actions", "&Сетка"), "gridMenu"},
    {Menu::File, QT_TRANSLATE_NOOP("Actions", "&Файл"), "fileMenu"},
    {Menu::Edit, QT_TRANSLATE_NOOP("Actions", "&Правка"), "editMenu"},
    {Menu::View, QT_TRANSLATE_NOOP("Actions", "В&ид"), "viewMenu"},
    {Menu::Help, QT_TRANSLATE_NOOP("Actions", "Спр&авка"), "helpMenu"},
}};

// What the main window does for an action.
enum class Command {
    GridOn,
    GridOff,
    Open,
    Save,
    ImportPng,
    ExportPng,
    ExportXcursor,
    InstallTheme,
    Quit,
    Undo,
    Redo,
    Cut,
    Copy,
    Paste,
    Delete,
    SelectAll,
    MirrorLeftRight,
    MirrorTopBottom,
    RotateClockwise,
    RotateCounterClockwise,
    ShiftLeft,
    ShiftRight,
    ShiftUp,
    ShiftDown,
    SwapBlackAndWhite,
    Clear,
    Outline,
    Preview,
    ZoomIn,
    ZoomOut,
    Keys,
    About,
    CancelShape,
    DropSelection,
    MenuBar,  // the last: kCommandCount counts up to it
};
inline constexpr std::size_t kCommandCount = static_cast<std::size_t>(Command::MenuBar) + 1;

// How «Клавиши» lists an action.
enum class Help {
    None,          // not at all (an item without keys)
    Own,           // a line of its own: its keys, and helpText or else its item's text
    WithPrevious,  // within the line of the row above, whose helpKeys name both
};

struct ActionInfo {
    Command command;
    Menu menu;
    // The item's text with its «&» letter, unique in its menu; for a key without an item,
    // what the key does. UTF-8 plain text, ready to be marked for translation.
    const char* text;
    const char* objectName;
    // Its keys in QKeySequence's portable form, the first one shown in the menu; nullptr
    // after the last.
    std::array<const char*, 2> keys;
    bool separatorBefore;
    bool checkable;
    Help help;
    // For «Клавиши», when the line says it otherwise than the keys and the item do.
    const char* helpKeys = nullptr;
    const char* helpText = nullptr;
};

// Every action of the main window, in the order of the menus and, within them, of their
// items. The menus, the keys and «Клавиши» are all built from these rows. A submenu made at
// run time (a list of files, say) goes into its menu with QMenu::insertMenu before one of
// these rows' actions; it is not a row.
inline constexpr ActionInfo kActions[] = {
    {Command::GridOn,
     Menu::Grid,
     QT_TRANSLATE_NOOP("Actions", "&Включить"),
     "onn",
     {},
     false,
     true,
     Help::None},
    {Command::GridOff,
     Menu::Grid,
     QT_TRANSLATE_NOOP("Actions", "В&ыключить"),
     "off",
     {},
     false,
     true,
     Help::None},

    {Command::Open,
     Menu::File,
     QT_TRANSLATE_NOOP("Actions", "&Открыть…"),
     "openAction",
     {"Ctrl+O"},
     false,
     false,
     Help::Own},
    {Command::Save,
     Menu::File,
     QT_TRANSLATE_NOOP("Actions", "&Сохранить…"),
     "saveAction",
     {"Ctrl+S"},
     false,
     false,
     Help::Own},
    {Command::ImportPng,
     Menu::File,
     QT_TRANSLATE_NOOP("Actions", "&Импорт из PNG…"),
     "importPngAction",
     {},
     true,
     false,
     Help::None},
    {Command::ExportPng,
     Menu::File,
     QT_TRANSLATE_NOOP("Actions", "&Экспорт в PNG…"),
     "exportPngAction",
     {},
     false,
     false,
     Help::None},
    {Command::ExportXcursor,
     Menu::File,
     QT_TRANSLATE_NOOP("Actions", "Экспорт в &Xcursor…"),
     "exportXcursorAction",
     {},
     false,
     false,
     Help::None},
    {Command::InstallTheme,
     Menu::File,
     QT_TRANSLATE_NOOP("Actions", "&Установить в тему курсоров…"),
     "installThemeAction",
     {},
     false,
     false,
     Help::None},
    {Command::Quit,
     Menu::File,
     QT_TRANSLATE_NOOP("Actions", "В&ыход"),
     "quitAction",
     {"Ctrl+Q"},
     true,
     false,
     Help::Own},

    {Command::Undo,
     Menu::Edit,
     QT_TRANSLATE_NOOP("Actions", "&Отменить"),
     "undoAction",
     {"Ctrl+Z"},
     false,
     false,
     Help::Own},
    {Command::Redo,
     Menu::Edit,
     QT_TRANSLATE_NOOP("Actions", "&Повторить"),
     "redoAction",
     {"Ctrl+Y", "Ctrl+Shift+Z"},
     false,
     false,
     Help::Own},
    {Command::Cut,
     Menu::Edit,
     QT_TRANSLATE_NOOP("Actions", "В&ырезать"),
     "cutAction",
     {"Ctrl+X"},
     true,
     false,
     Help::Own,
     "Ctrl+X, Ctrl+C, Ctrl+V",
     QT_TRANSLATE_NOOP("Actions", "Вырезать, копировать, вставить")},
    {Command::Copy,
     Menu::Edit,
     QT_TRANSLATE_NOOP("Actions", "&Копировать"),
     "copyAction",
     {"Ctrl+C"},
     false,
     false,
     Help::WithPrevious},
    {Command::Paste,
     Menu::Edit,
     QT_TRANSLATE_NOOP("Actions", "Встав&ить"),
     "pasteAction",
     {"Ctrl+V"},
     false,
     false,
     Help::WithPrevious},
    {Command::Delete,
     Menu::Edit,
     QT_TRANSLATE_NOOP("Actions", "&Удалить"),
     "deleteAction",
     {"Del"},
     false,
     false,
     Help::Own,
     "Del; Ctrl+A",
     QT_TRANSLATE_NOOP("Actions", "Сделать выделение прозрачным; выделить всё")},
    {Command::SelectAll,
     Menu::Edit,
     QT_TRANSLATE_NOOP("Actions", "Выделить вс&ё"),
     "selectAllAction",
     {"Ctrl+A"},
     false,
     false,
     Help::WithPrevious},
    {Command::MirrorLeftRight,
     Menu::Edit,
     QT_TRANSLATE_NOOP("Actions", "Отразить слева &направо"),
     "mirrorLeftRightAction",
     {"Ctrl+H"},
     true,
     false,
     Help::Own},
    {Command::MirrorTopBottom,
     Menu::Edit,
     QT_TRANSLATE_NOOP("Actions", "Отразить сверху &вниз"),
     "mirrorTopBottomAction",
     {"Ctrl+Shift+H"},
     false,
     false,
     Help::Own},
    {Command::RotateClockwise,
     Menu::Edit,
     QT_TRANSLATE_NOOP("Actions", "Повернуть по &часовой стрелке"),
     "rotateClockwiseAction",
     {},
     false,
     false,
     Help::None},
    {Command::RotateCounterClockwise,
     Menu::Edit,
     QT_TRANSLATE_NOOP("Actions", "Повернуть п&ротив часовой стрелки"),
     "rotateCounterClockwiseAction",
     {},
     false,
     false,
     Help::None},
    {Command::ShiftLeft,
     Menu::Edit,
     QT_TRANSLATE_NOOP("Actions", "Сдвинуть в&лево"),
     "shiftLeftAction",
     {"Ctrl+Shift+Left"},
     false,
     false,
     Help::Own,
     "Ctrl+Shift+← → ↑ ↓; ← → ↑ ↓",
     QT_TRANSLATE_NOOP("Actions", "Сдвинуть на клетку рисунок; выделение")},
    {Command::ShiftRight,
     Menu::Edit,
     QT_TRANSLATE_NOOP("Actions", "Сдвинуть впр&аво"),
     "shiftRightAction",
     {"Ctrl+Shift+Right"},
     false,
     false,
     Help::WithPrevious},
    {Command::ShiftUp,
     Menu::Edit,
     QT_TRANSLATE_NOOP("Actions", "Сдвинуть вв&ерх"),
     "shiftUpAction",
     {"Ctrl+Shift+Up"},
     false,
     false,
     Help::WithPrevious},
    {Command::ShiftDown,
     Menu::Edit,
     QT_TRANSLATE_NOOP("Actions", "Сдвинуть вни&з"),
     "shiftDownAction",
     {"Ctrl+Shift+Down"},
     false,
     false,
     Help::WithPrevious},
    {Command::SwapBlackAndWhite,
     Menu::Edit,
     QT_TRANSLATE_NOOP("Actions", "Поменять чёрный и &белый"),
     "swapBlackAndWhiteAction",
     {},
     false,
     false,
     Help::None},
    {Command::Clear,
     Menu::Edit,
     QT_TRANSLATE_NOOP("Actions", "Очи&стить"),
     "clearAction",
     {},
     false,
     false,
     Help::None},
    {Command::Outline,
     Menu::Edit,
     QT_TRANSLATE_NOOP("Actions", "Обвес&ти"),
     "outlineAction",
     {"Ctrl+Shift+O"},
     true,
     false,
     Help::Own,
     nullptr,
     QT_TRANSLATE_NOOP("Actions", "Обвести: прозрачные клетки рядом с рисунком — выбранным видом")},

    {Command::Preview,
     Menu::View,
     QT_TRANSLATE_NOOP("Actions", "&Просмотр"),
     "previewAction",
     {"Ctrl+P"},
     false,
     false,
     Help::Own},
    {Command::ZoomIn,
     Menu::View,
     QT_TRANSLATE_NOOP("Actions", "&Крупнее"),
     "zoomInAction",
     {"Ctrl++", "Ctrl+="},
     true,
     false,
     Help::Own,
     QT_TRANSLATE_NOOP("Actions", "Ctrl++, Ctrl+-, Ctrl+колесо мыши"),
     QT_TRANSLATE_NOOP("Actions", "Клетки крупнее или мельче на шаг")},
    {Command::ZoomOut,
     Menu::View,
     QT_TRANSLATE_NOOP("Actions", "&Мельче"),
     "zoomOutAction",
     {"Ctrl+-"},
     false,
     false,
     Help::WithPrevious},

    {Command::Keys,
     Menu::Help,
     QT_TRANSLATE_NOOP("Actions", "&Клавиши"),
     "keysAction",
     {},
     false,
     false,
     Help::None},
    {Command::About,
     Menu::Help,
     QT_TRANSLATE_NOOP("Actions", "&О программе"),
     "aboutAction",
     {},
     false,
     false,
     Help::None},

    // While a shape is dragged: it goes, and the drawing is as before the press; else a
    // selection goes back where it was.
    {Command::CancelShape,
     Menu::None,
     QT_TRANSLATE_NOOP("Actions", "Отменить фигуру"),
     "cancelShapeAction",
     {"Esc"},
     false,
     false,
     Help::Own,
     "Esc; Enter",
     QT_TRANSLATE_NOOP("Actions",
                       "Отменить фигуру или вернуть выделение на место; положить выделение")},
    {Command::DropSelection,
     Menu::None,
     QT_TRANSLATE_NOOP("Actions", "Положить выделение"),
     "dropSelectionAction",
     {"Return", "Enter"},
     false,
     false,
     Help::WithPrevious},
    // Desktop programs open their first menu with F10; Qt leaves that to the application.
    {Command::MenuBar,
     Menu::None,
     QT_TRANSLATE_NOOP("Actions", "Строка меню"),
     "menuBarAction",
     {"F10"},
     false,
     false,
     Help::Own,
     QT_TRANSLATE_NOOP("Actions", "F10; Alt+буква"),
     QT_TRANSLATE_NOOP("Actions", "Строка меню; пункт меню с этой подчёркнутой буквой")},
};

// One row for each command, and no more.
static_assert(std::size(kActions) == kCommandCount);

// An action's keys as QKeySequences, in the row's order.
QList<QKeySequence> actionKeys(const ActionInfo& action);

// An item's text without its «&» letter mark, as «Клавиши» says it.
QString withoutMnemonic(const QString& text);

// The text of a row of these tables in the language the program speaks.
QString actionText(const char* text);

// The letter a text marks with «&», lower case, or a null QChar when it marks none.
QChar mnemonic(const QString& text);

}  // namespace curedit
