#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <array>
#include <cstddef>
#include <iterator>

namespace curedit {

// The menus of the menu bar, in its order; None for an action that is a key without an item.
enum class Menu { Grid, File, Edit, Frames, View, Help, None };

struct MenuInfo {
    Menu menu;
    const char* title;  // with its «&» letter, unique in the menu bar
    const char* objectName;
};

inline constexpr std::array<MenuInfo, 6> kMenus{{
    {Menu::Grid, "&Сетка", "gridMenu"},
    {Menu::File, "&Файл", "fileMenu"},
    {Menu::Edit, "&Правка", "editMenu"},
    {Menu::Frames, "&Кадры", "framesMenu"},
    {Menu::View, "В&ид", "viewMenu"},
    {Menu::Help, "Спр&авка", "helpMenu"},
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
    AllFrames,
    AddFrameCopy,
    AddEmptyFrame,
    DeleteFrame,
    MoveFrameLeft,
    MoveFrameRight,
    FrameTime,
    PreviousFrame,
    NextFrame,
    Preview,
    OnionSkin,
    Keys,
    About,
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
    {Command::GridOn, Menu::Grid, "&Включить", "onn", {}, false, true, Help::None},
    {Command::GridOff, Menu::Grid, "В&ыключить", "off", {}, false, true, Help::None},

    {Command::Open, Menu::File, "&Открыть…", "openAction", {"Ctrl+O"}, false, false, Help::Own},
    {Command::Save, Menu::File, "&Сохранить…", "saveAction", {"Ctrl+S"}, false, false, Help::Own},
    {Command::ImportPng,
     Menu::File,
     "&Импорт из PNG…",
     "importPngAction",
     {},
     true,
     false,
     Help::None},
    {Command::ExportPng,
     Menu::File,
     "&Экспорт в PNG…",
     "exportPngAction",
     {},
     false,
     false,
     Help::None},
    {Command::ExportXcursor,
     Menu::File,
     "Экспорт в &Xcursor…",
     "exportXcursorAction",
     {},
     false,
     false,
     Help::None},
    {Command::InstallTheme,
     Menu::File,
     "&Установить в тему курсоров…",
     "installThemeAction",
     {},
     false,
     false,
     Help::None},
    {Command::Quit, Menu::File, "В&ыход", "quitAction", {"Ctrl+Q"}, true, false, Help::Own},

    {Command::Undo, Menu::Edit, "&Отменить", "undoAction", {"Ctrl+Z"}, false, false, Help::Own},
    {Command::Redo,
     Menu::Edit,
     "&Повторить",
     "redoAction",
     {"Ctrl+Y", "Ctrl+Shift+Z"},
     false,
     false,
     Help::Own},
    {Command::MirrorLeftRight,
     Menu::Edit,
     "Отразить слева &направо",
     "mirrorLeftRightAction",
     {"Ctrl+H"},
     true,
     false,
     Help::Own},
    {Command::MirrorTopBottom,
     Menu::Edit,
     "Отразить сверху &вниз",
     "mirrorTopBottomAction",
     {"Ctrl+Shift+H"},
     false,
     false,
     Help::Own},
    {Command::RotateClockwise,
     Menu::Edit,
     "Повернуть по &часовой стрелке",
     "rotateClockwiseAction",
     {},
     false,
     false,
     Help::None},
    {Command::RotateCounterClockwise,
     Menu::Edit,
     "Повернуть п&ротив часовой стрелки",
     "rotateCounterClockwiseAction",
     {},
     false,
     false,
     Help::None},
    {Command::ShiftLeft,
     Menu::Edit,
     "Сдвинуть в&лево",
     "shiftLeftAction",
     {"Ctrl+Shift+Left"},
     false,
     false,
     Help::Own,
     "Ctrl+Shift+← → ↑ ↓",
     "Сдвинуть рисунок на клетку"},
    {Command::ShiftRight,
     Menu::Edit,
     "Сдвинуть впр&аво",
     "shiftRightAction",
     {"Ctrl+Shift+Right"},
     false,
     false,
     Help::WithPrevious},
    {Command::ShiftUp,
     Menu::Edit,
     "Сдвинуть вв&ерх",
     "shiftUpAction",
     {"Ctrl+Shift+Up"},
     false,
     false,
     Help::WithPrevious},
    {Command::ShiftDown,
     Menu::Edit,
     "Сдвинуть вни&з",
     "shiftDownAction",
     {"Ctrl+Shift+Down"},
     false,
     false,
     Help::WithPrevious},
    {Command::SwapBlackAndWhite,
     Menu::Edit,
     "Поменять чёрный и &белый",
     "swapBlackAndWhiteAction",
     {},
     false,
     false,
     Help::None},
    {Command::Clear, Menu::Edit, "Очи&стить", "clearAction", {}, false, false, Help::None},
    // Checked, the transformations above act on every frame, each as one step.
    {Command::AllFrames,
     Menu::Edit,
     "&Ко всем кадрам",
     "allFramesAction",
     {},
     true,
     true,
     Help::None},

    {Command::AddFrameCopy,
     Menu::Frames,
     "Добавить &копию кадра",
     "addFrameCopyAction",
     {"Ctrl+Shift+N"},
     false,
     false,
     Help::Own},
    {Command::AddEmptyFrame,
     Menu::Frames,
     "Добавить &пустой кадр",
     "addEmptyFrameAction",
     {},
     false,
     false,
     Help::None},
    {Command::DeleteFrame,
     Menu::Frames,
     "&Удалить кадр",
     "deleteFrameAction",
     {},
     false,
     false,
     Help::None},
    {Command::MoveFrameLeft,
     Menu::Frames,
     "Сдвинуть кадр в&лево",
     "moveFrameLeftAction",
     {},
     true,
     false,
     Help::None},
    {Command::MoveFrameRight,
     Menu::Frames,
     "Сдвинуть кадр впр&аво",
     "moveFrameRightAction",
     {},
     false,
     false,
     Help::None},
    {Command::FrameTime,
     Menu::Frames,
     "&Время кадра…",
     "frameTimeAction",
     {},
     false,
     false,
     Help::None},
    {Command::PreviousFrame,
     Menu::Frames,
     "К пре&дыдущему кадру",
     "previousFrameAction",
     {"PgUp"},
     true,
     false,
     Help::Own,
     "PageUp, PageDown",
     "Предыдущий и следующий кадр"},
    {Command::NextFrame,
     Menu::Frames,
     "К сл&едующему кадру",
     "nextFrameAction",
     {"PgDown"},
     false,
     false,
     Help::WithPrevious},

    {Command::Preview,
     Menu::View,
     "&Просмотр",
     "previewAction",
     {"Ctrl+P"},
     false,
     false,
     Help::Own},
    // The frame before the current one, faintly under its transparent cells.
    {Command::OnionSkin,
     Menu::View,
     "Пре&дыдущий кадр",
     "onionSkinAction",
     {},
     false,
     true,
     Help::None},

    {Command::Keys, Menu::Help, "&Клавиши", "keysAction", {}, false, false, Help::None},
    {Command::About, Menu::Help, "&О программе", "aboutAction", {}, false, false, Help::None},

    // Desktop programs open their first menu with F10; Qt leaves that to the application.
    {Command::MenuBar,
     Menu::None,
     "Строка меню",
     "menuBarAction",
     {"F10"},
     false,
     false,
     Help::Own},
};

// One row for each command, and no more.
static_assert(std::size(kActions) == kCommandCount);

// An action's keys as QKeySequences, in the row's order.
QList<QKeySequence> actionKeys(const ActionInfo& action);

// An item's text without its «&» letter mark, as «Клавиши» says it.
QString withoutMnemonic(const char* text);

// The letter a text marks with «&», lower case, or a null QChar when it marks none.
QChar mnemonic(const QString& text);

}  // namespace curedit
