/*
 * Holds the window's commands as one constant table and turns the plain strings of its rows into
 * Qt values. A row carries its text, keys and function pointers; a trigger calls run with the
 * window, while enabled and checked only ask the window for its present state, so the table itself
 * keeps none. The helpers below work on what a row gives: key strings become key sequences, a
 * source text becomes its translation, and that text can then be stripped of its mnemonic mark or
 * searched for it. Translate first, since a translation may mark another letter.
 */
#include "ui/actions.h"

#include <QCoreApplication>

#include "core/transform.h"
#include "ui/mainwindow.h"

namespace curedit {

// Each row's handler and checks are one call into the window.
std::span<const ActionInfo> actionTable() {
    using W = MainWindow;
    // The array is static because the returned span only points at it. Lambdas without captures
    // convert to the plain function pointers of ActionInfo, so a handler has to get everything
    // from the window it is passed. They are local to this function and share the access
    // MainWindow grants it, which moving them elsewhere would lose. Designated initializers must
    // follow the order in which ActionInfo declares its fields; a field left out keeps its
    // default, such as no keys or a null enabled.
    static constexpr ActionInfo kRows[] = {
        {.menu = Menu::Grid,
         .text = QT_TRANSLATE_NOOP("Actions", "&Включить"),
         .objectName = "onn",
         .run = [](W& w) { w.setGrid(true); },
         .checked = [](const W& w) { return w.view().grid; }},
        {.menu = Menu::Grid,
         .text = QT_TRANSLATE_NOOP("Actions", "В&ыключить"),
         .objectName = "off",
         .run = [](W& w) { w.setGrid(false); },
         .checked = [](const W& w) { return !w.view().grid; }},

        {.menu = Menu::File,
         .text = QT_TRANSLATE_NOOP("Actions", "Но&вый"),
         .objectName = "newAction",
         .keys = {"Ctrl+N"},
         .help = Help::Own,
         .run = [](W& w) { w.startNew(); }},
        {.menu = Menu::File,
         .text = QT_TRANSLATE_NOOP("Actions", "&Открыть…"),
         .objectName = "openAction",
         .keys = {"Ctrl+O"},
         .help = Help::Own,
         .run = [](W& w) { w.showOpenDialog(); }},
        {.menu = Menu::File,
         .text = QT_TRANSLATE_NOOP("Actions", "&Сохранить…"),
         .objectName = "saveAction",
         .keys = {"Ctrl+S"},
         .help = Help::Own,
         .run = [](W& w) { w.showSaveDialog(); }},
        {.menu = Menu::File,
         .text = QT_TRANSLATE_NOOP("Actions", "&Импорт из PNG…"),
         .objectName = "importPngAction",
         .separatorBefore = true,
         .run = [](W& w) { w.importPng(); }},
        {.menu = Menu::File,
         .text = QT_TRANSLATE_NOOP("Actions", "&Экспорт в PNG…"),
         .objectName = "exportPngAction",
         .run = [](W& w) { w.exportPng(); }},
        {.menu = Menu::File,
         .text = QT_TRANSLATE_NOOP("Actions", "Экспорт ка&дров в PNG…"),
         .objectName = "exportFramesPngAction",
         .run = [](W& w) { w.exportFramesPng(); },
         .enabled = [](const W& w) { return w.session().cursor().frameCount() > 1; }},
        {.menu = Menu::File,
         .text = QT_TRANSLATE_NOOP("Actions", "Экспорт в &Xcursor…"),
         .objectName = "exportXcursorAction",
         .run = [](W& w) { w.exportXcursor(); }},
        {.menu = Menu::File,
         .text = QT_TRANSLATE_NOOP("Actions", "&Установить в тему курсоров…"),
         .objectName = "installThemeAction",
         .run = [](W& w) { w.installIntoTheme(); }},
        {.menu = Menu::File,
         .text = QT_TRANSLATE_NOOP("Actions", "Набор &курсоров…"),
         .objectName = "cursorSetAction",
         .run = [](W& w) { w.chooseSetFolder(); }},
        {.menu = Menu::File,
         .text = QT_TRANSLATE_NOOP("Actions", "В&ыход"),
         .objectName = "quitAction",
         .keys = {"Ctrl+Q"},
         .separatorBefore = true,
         .help = Help::Own,
         .run = [](W& w) { w.quit(); }},

        // Undo and redo as the history has it: a stroke's end refreshes them.
        {.menu = Menu::Edit,
         .text = QT_TRANSLATE_NOOP("Actions", "&Отменить"),
         .objectName = "undoAction",
         .keys = {"Ctrl+Z"},
         .help = Help::Own,
         .run = [](W& w) { w.undo(); },
         .enabled = [](const W& w) { return w.history().canUndo(); }},
        {.menu = Menu::Edit,
         .text = QT_TRANSLATE_NOOP("Actions", "&Повторить"),
         .objectName = "redoAction",
         .keys = {"Ctrl+Y", "Ctrl+Shift+Z"},
         .help = Help::Own,
         .run = [](W& w) { w.redo(); },
         .enabled = [](const W& w) { return w.history().canRedo(); }},
        {.menu = Menu::Edit,
         .text = QT_TRANSLATE_NOOP("Actions", "В&ырезать"),
         .objectName = "cutAction",
         .keys = {"Ctrl+X"},
         .separatorBefore = true,
         .help = Help::Own,
         .helpKeys = "Ctrl+X, Ctrl+C, Ctrl+V",
         .helpText = QT_TRANSLATE_NOOP("Actions", "Вырезать, копировать, вставить"),
         .run = [](W& w) { w.cutSelection(); }},
        {.menu = Menu::Edit,
         .text = QT_TRANSLATE_NOOP("Actions", "&Копировать"),
         .objectName = "copyAction",
         .keys = {"Ctrl+C"},
         .help = Help::WithPrevious,
         .run = [](W& w) { w.copySelection(); }},
        {.menu = Menu::Edit,
         .text = QT_TRANSLATE_NOOP("Actions", "Встав&ить"),
         .objectName = "pasteAction",
         .keys = {"Ctrl+V"},
         .help = Help::WithPrevious,
         .run = [](W& w) { w.pasteClipboard(); }},
        {.menu = Menu::Edit,
         .text = QT_TRANSLATE_NOOP("Actions", "&Удалить"),
         .objectName = "deleteAction",
         .keys = {"Del"},
         .help = Help::Own,
         .helpKeys = "Del; Ctrl+A",
         .helpText = QT_TRANSLATE_NOOP("Actions", "Сделать выделение прозрачным; выделить всё"),
         .run = [](W& w) { w.deleteSelection(); }},
        {.menu = Menu::Edit,
         .text = QT_TRANSLATE_NOOP("Actions", "Выделить вс&ё"),
         .objectName = "selectAllAction",
         .keys = {"Ctrl+A"},
         .help = Help::WithPrevious,
         .run = [](W& w) { w.selectAll(); }},
        // Checked, a pasted or moved selection's transparent cells leave the drawing showing.
        {.menu = Menu::Edit,
         .text = QT_TRANSLATE_NOOP("Actions", "Прозрачный &фон"),
         .objectName = "transparentBackgroundAction",
         .run =
             [](W& w) {
                 // The new value is worked out from the session's current one at the moment of the
                 // trigger, not from the item's check mark. Transparent asks for Opaque, and
                 // anything else asks for Transparent, so triggering it twice asks for the first
                 // choice again. The check below reads the same session value, which keeps the
                 // command and its mark on one source.
                 w.setSelectionBackground(w.session().selectionBackground() ==
                                                  SelectionBackground::Transparent
                                              ? SelectionBackground::Opaque
                                              : SelectionBackground::Transparent);
             },
         .checked =
             [](const W& w) {
                 // Compares the value instead of remembering a flag, so a background changed by
                 // some other route shows correctly the next time the window asks for the item's
                 // state.
                 return w.session().selectionBackground() == SelectionBackground::Transparent;
             }},
        // Mirrors and turns act on the selection when there is one.
        {.menu = Menu::Edit,
         .text = QT_TRANSLATE_NOOP("Actions", "Отразить слева &направо"),
         .objectName = "mirrorLeftRightAction",
         .keys = {"Ctrl+H"},
         .separatorBefore = true,
         .help = Help::Own,
         .run = [](W& w) { w.turn(mirrorLeftRight, mirroredLeftRight); }},
        {.menu = Menu::Edit,
         .text = QT_TRANSLATE_NOOP("Actions", "Отразить сверху &вниз"),
         .objectName = "mirrorTopBottomAction",
         .keys = {"Ctrl+Shift+H"},
         .help = Help::Own,
         .run = [](W& w) { w.turn(mirrorTopBottom, mirroredTopBottom); }},
        {.menu = Menu::Edit,
         .text = QT_TRANSLATE_NOOP("Actions", "Повернуть по &часовой стрелке"),
         .objectName = "rotateClockwiseAction",
         .run = [](W& w) { w.turn(rotateClockwise, turnedClockwise); }},
        {.menu = Menu::Edit,
         .text = QT_TRANSLATE_NOOP("Actions", "Повернуть п&ротив часовой стрелки"),
         .objectName = "rotateCounterClockwiseAction",
         .run = [](W& w) { w.turn(rotateCounterClockwise, turnedCounterClockwise); }},
        {.menu = Menu::Edit,
         .text = QT_TRANSLATE_NOOP("Actions", "Сдвинуть в&лево"),
         .objectName = "shiftLeftAction",
         .keys = {"Ctrl+Shift+Left"},
         .help = Help::Own,
         .helpKeys = "Ctrl+Shift+← → ↑ ↓; ← → ↑ ↓",
         .helpText = QT_TRANSLATE_NOOP("Actions", "Сдвинуть на клетку рисунок; выделение"),
         .run = [](W& w) { w.transform(shiftLeft); }},
        {.menu = Menu::Edit,
         .text = QT_TRANSLATE_NOOP("Actions", "Сдвинуть впр&аво"),
         .objectName = "shiftRightAction",
         .keys = {"Ctrl+Shift+Right"},
         .help = Help::WithPrevious,
         .run = [](W& w) { w.transform(shiftRight); }},
        {.menu = Menu::Edit,
         .text = QT_TRANSLATE_NOOP("Actions", "Сдвинуть вв&ерх"),
         .objectName = "shiftUpAction",
         .keys = {"Ctrl+Shift+Up"},
         .help = Help::WithPrevious,
         .run = [](W& w) { w.transform(shiftUp); }},
        {.menu = Menu::Edit,
         .text = QT_TRANSLATE_NOOP("Actions", "Сдвинуть вни&з"),
         .objectName = "shiftDownAction",
         .keys = {"Ctrl+Shift+Down"},
         .help = Help::WithPrevious,
         .run = [](W& w) { w.transform(shiftDown); }},
        {.menu = Menu::Edit,
         .text = QT_TRANSLATE_NOOP("Actions", "Поменять чёрный и &белый"),
         .objectName = "swapBlackAndWhiteAction",
         .run = [](W& w) { w.transform(swapBlackAndWhite); }},
        {.menu = Menu::Edit,
         .text = QT_TRANSLATE_NOOP("Actions", "Очи&стить"),
         .objectName = "clearAction",
         .run = [](W& w) { w.transform(clear); }},
        {.menu = Menu::Edit,
         .text = QT_TRANSLATE_NOOP("Actions", "Обвес&ти"),
         .objectName = "outlineAction",
         .keys = {"Ctrl+Shift+O"},
         .separatorBefore = true,
         .help = Help::Own,
         .helpText = QT_TRANSLATE_NOOP(
             "Actions", "Обвести: прозрачные клетки рядом с рисунком — выбранным видом"),
         .run = [](W& w) { w.outline(); }},
        // Checked, the transformations above act on every frame, each as one step.
        {.menu = Menu::Edit,
         .text = QT_TRANSLATE_NOOP("Actions", "Ко все&м кадрам"),
         .objectName = "allFramesAction",
         .separatorBefore = true,
         .run = [](W& w) { w.setAllFrames(!w.allFrames_); },
         .checked = [](const W& w) { return w.allFrames_; }},

        {.menu = Menu::Frames,
         .text = QT_TRANSLATE_NOOP("Actions", "Добавить &копию кадра"),
         .objectName = "addFrameCopyAction",
         .keys = {"Ctrl+Shift+N"},
         .help = Help::Own,
         .run = [](W& w) { w.addFrame(NewFrame::Copy); },
         .enabled = [](const W& w) { return w.session().canAddFrame(); }},
        {.menu = Menu::Frames,
         .text = QT_TRANSLATE_NOOP("Actions", "Добавить &пустой кадр"),
         .objectName = "addEmptyFrameAction",
         .run = [](W& w) { w.addFrame(NewFrame::Empty); },
         .enabled = [](const W& w) { return w.session().canAddFrame(); }},
        {.menu = Menu::Frames,
         .text = QT_TRANSLATE_NOOP("Actions", "Кадры из &рисунков…"),
         .objectName = "framesFromPicturesAction",
         .run = [](W& w) { w.importFramesFromPictures(); },
         .enabled = [](const W& w) { return w.session().canAddFrame(); }},
        {.menu = Menu::Frames,
         .text = QT_TRANSLATE_NOOP("Actions", "&Удалить кадр"),
         .objectName = "deleteFrameAction",
         .run = [](W& w) { w.deleteFrame(); },
         .enabled = [](const W& w) { return w.session().canDeleteFrame(); }},
        {.menu = Menu::Frames,
         .text = QT_TRANSLATE_NOOP("Actions", "Сдвинуть кадр в&лево"),
         .objectName = "moveFrameLeftAction",
         .separatorBefore = true,
         .run = [](W& w) { w.moveFrame(-1); },
         .enabled = [](const W& w) { return w.session().canMoveFrame(-1); }},
        {.menu = Menu::Frames,
         .text = QT_TRANSLATE_NOOP("Actions", "Сдвинуть кадр впр&аво"),
         .objectName = "moveFrameRightAction",
         .run = [](W& w) { w.moveFrame(1); },
         .enabled = [](const W& w) { return w.session().canMoveFrame(1); }},
        {.menu = Menu::Frames,
         .text = QT_TRANSLATE_NOOP("Actions", "&Время кадра…"),
         .objectName = "frameTimeAction",
         .run = [](W& w) { w.showFrameTimeDialog(); }},
        // Checked while the frames play; Space in «Кадры» does the same.
        {.menu = Menu::Frames,
         .text = QT_TRANSLATE_NOOP("Actions", "Воспр&оизвести"),
         .objectName = "playAction",
         .run = [](W& w) { w.togglePlaying(); },
         .enabled = [](const W& w) { return w.session().cursor().frameCount() > 1; },
         .checked = [](const W& w) { return w.playing(); }},
        {.menu = Menu::Frames,
         .text = QT_TRANSLATE_NOOP("Actions", "К пре&дыдущему кадру"),
         .objectName = "previousFrameAction",
         .keys = {"PgUp"},
         .separatorBefore = true,
         .help = Help::Own,
         .helpKeys = "PageUp, PageDown",
         .helpText = QT_TRANSLATE_NOOP("Actions", "Предыдущий и следующий кадр"),
         .run = [](W& w) { w.stepFrame(-1); }},
        {.menu = Menu::Frames,
         .text = QT_TRANSLATE_NOOP("Actions", "К сл&едующему кадру"),
         .objectName = "nextFrameAction",
         .keys = {"PgDown"},
         .help = Help::WithPrevious,
         .run = [](W& w) { w.stepFrame(1); }},

        {.menu = Menu::View,
         .text = QT_TRANSLATE_NOOP("Actions", "&Просмотр"),
         .objectName = "previewAction",
         .keys = {"Ctrl+P"},
         .help = Help::Own,
         .run = [](W& w) { w.togglePreview(); }},
        {.menu = Menu::View,
         .text = QT_TRANSLATE_NOOP("Actions", "&Крупнее"),
         .objectName = "zoomInAction",
         .keys = {"Ctrl++", "Ctrl+="},
         .separatorBefore = true,
         .help = Help::Own,
         .helpKeys = QT_TRANSLATE_NOOP("Actions", "Ctrl++, Ctrl+-, Ctrl+колесо мыши"),
         .helpText = QT_TRANSLATE_NOOP("Actions", "Клетки крупнее или мельче на шаг"),
         .run = [](W& w) { w.setCellSize(w.view().cellSize + 1); }},
        {.menu = Menu::View,
         .text = QT_TRANSLATE_NOOP("Actions", "&Мельче"),
         .objectName = "zoomOutAction",
         .keys = {"Ctrl+-"},
         .help = Help::WithPrevious,
         .run = [](W& w) { w.setCellSize(w.view().cellSize - 1); }},
        // The frame before the current one, faintly under its transparent cells.
        {.menu = Menu::View,
         .text = QT_TRANSLATE_NOOP("Actions", "Пре&дыдущий кадр"),
         .objectName = "onionSkinAction",
         .run = [](W& w) { w.showOnionSkin(!w.onionSkin_); },
         .checked = [](const W& w) { return w.onionSkin_; }},

        {.menu = Menu::Help,
         .text = QT_TRANSLATE_NOOP("Actions", "&Клавиши"),
         .objectName = "keysAction",
         .run = [](W& w) { w.showKeys(); }},
        {.menu = Menu::Help,
         .text = QT_TRANSLATE_NOOP("Actions", "&О программе"),
         .objectName = "aboutAction",
         .run = [](W& w) { w.showAbout(); }},

        // While a shape is dragged: it goes, and the drawing is as before the press; else a
        // selection goes back where it was.
        {.menu = Menu::None,
         .text = QT_TRANSLATE_NOOP("Actions", "Отменить фигуру"),
         .objectName = "cancelShapeAction",
         .keys = {"Esc"},
         .help = Help::Own,
         .helpKeys = "Esc; Enter",
         .helpText = QT_TRANSLATE_NOOP(
             "Actions", "Отменить фигуру или вернуть выделение на место; положить выделение"),
         .run = [](W& w) { w.cancelShape(); }},
        {.menu = Menu::None,
         .text = QT_TRANSLATE_NOOP("Actions", "Положить выделение"),
         .objectName = "dropSelectionAction",
         .keys = {"Return", "Enter"},
         .help = Help::WithPrevious,
         .run = [](W& w) { w.dropSelection(); }},
        // Desktop programs open their first menu with F10; Qt leaves that to the application.
        {.menu = Menu::None,
         .text = QT_TRANSLATE_NOOP("Actions", "Строка меню"),
         .objectName = "menuBarAction",
         .keys = {"F10"},
         .help = Help::Own,
         .helpKeys = QT_TRANSLATE_NOOP("Actions", "F10; Alt+буква"),
         .helpText =
             QT_TRANSLATE_NOOP("Actions", "Строка меню; пункт меню с этой подчёркнутой буквой"),
         .run = [](W& w) { w.openMenuBar(); }},
    };
    // The span takes its length from the array, so a new row needs no count changed anywhere.
    // Where the row goes does matter: its place gives the order of the items, and a row with
    // Help::WithPrevious belongs to the line begun above it. The four shift rows are such a group,
    // one Own row followed by three that join it; a row put between them would split the group or
    // draw the later ones into its own line.
    return kRows;
}

// Gives as many sequences as the row has keys, keeping their order because the first is the one
// the menu shows. The redo row yields Ctrl+Y and then Ctrl+Shift+Z, the row for a new drawing
// yields Ctrl+N alone, and a row without keys yields an empty list.
QList<QKeySequence> actionKeys(const ActionInfo& action) {
    QList<QKeySequence> keys;
    // The array has two places whatever the row uses, and value initialization leaves the unused
    // ones null, so each pointer is tested before it becomes a QString. The portable format reads
    // names such as "PgUp", "Del" and "Ctrl++" alike on every platform and in every language,
    // where the native one would follow the local key names. "Return" and "Enter" are different
    // keys to Qt, the main one and the keypad's, so the row that wants both lists both.
    for (const char* key : action.keys)
        if (key)
            keys.append(
                QKeySequence::fromString(QString::fromUtf8(key), QKeySequence::PortableText));
    return keys;
}

// The context "Actions" has to be the one given to QT_TRANSLATE_NOOP in the tables: that macro
// only marks a literal for extraction, and the lookup happens here, at run time. With another
// context the lookup would miss, and a miss returns the source text, which for these tables is
// Russian. The result is an ordinary string that does not follow a later change of translator, so
// a text has to be asked for again after one.
QString actionText(const char* text) { return QCoreApplication::translate("Actions", text); }

// Works in three passes, since a lone ampersand is a mark to drop while a doubled one is a
// character to keep: hide the pairs behind a placeholder, delete what is left, bring the pairs
// back as single ampersands. "В&ырезать" becomes "Вырезать", and "A && B" becomes "A & B". Text
// without an ampersand comes back unchanged.
QString withoutMnemonic(const QString& text) {
    // A copy, because replace and remove edit the string in place and the caller's text is const.
    QString plain = text;
    // "&&" stands for a literal ampersand.
    plain.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    // Has to run while the pairs are hidden; done first, it would delete both halves of "&&" and
    // the literal ampersand would be lost. In "&&&File" the first two are already one placeholder,
    // so only the third goes, and the result after the last pass is "&File".
    plain.remove(u'&');
    // Each placeholder stands for one pair and becomes one ampersand. This relies on U+0001 not
    // occurring in the text itself, since such a character would turn into an ampersand here as
    // well; item texts have no use for that control character.
    plain.replace(u'\x01', u'&');
    return plain;
}

// Scans from the left and returns at the first real mark, so later ones are not looked at. Lower
// case makes letters comparable whatever their place in the word: "&Включить" gives "в" and
// "В&ыключить" gives "ы", which is how two items of one menu can be told apart by key. It reads
// "&&" the same way as withoutMnemonic, so the two must change together.
QChar mnemonic(const QString& text) {
    // The bound keeps text[i + 1] inside the string. An empty or one-character text therefore
    // never enters the loop, and an ampersand at the very end, with no letter after it, counts as
    // no mark.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&') continue;
        // What follows the ampersand is returned whatever it is, a digit or a sign included;
        // toLower leaves characters without case as they are.
        if (text[i + 1] != u'&') return text[i + 1].toLower();
        // Together with the loop's own step this passes over both halves of the pair. Without it
        // the second half would be taken for a mark: in "A && B" the scan would stop at index 3
        // and return the space after it.
        ++i;  // a literal ampersand
    }
    // Reached when the text holds no ampersand or only doubled ones. The default QChar is U+0000,
    // for which isNull() is true, so a caller can tell this from a letter without a separate flag.
    return {};
}

}  // namespace curedit
