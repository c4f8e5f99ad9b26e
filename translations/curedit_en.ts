<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>Actions</name>
    <message>
        <source>&amp;Сетка</source>
        <translation>&amp;Grid</translation>
    </message>
    <message>
        <source>&amp;Файл</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Правка</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>В&amp;ид</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>Спр&amp;авка</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;Включить</source>
        <translation>&amp;On</translation>
    </message>
    <message>
        <source>В&amp;ыключить</source>
        <translation>O&amp;ff</translation>
    </message>
    <message>
        <source>&amp;Открыть…</source>
        <translation>&amp;Open…</translation>
    </message>
    <message>
        <source>&amp;Сохранить…</source>
        <translation>&amp;Save…</translation>
    </message>
    <message>
        <source>&amp;Импорт из PNG…</source>
        <translation>&amp;Import from PNG…</translation>
    </message>
    <message>
        <source>&amp;Экспорт в PNG…</source>
        <translation>&amp;Export to PNG…</translation>
    </message>
    <message>
        <source>Экспорт в &amp;Xcursor…</source>
        <translation>Export to &amp;Xcursor…</translation>
    </message>
    <message>
        <source>&amp;Установить в тему курсоров…</source>
        <translation>Install in Cursor &amp;Theme…</translation>
    </message>
    <message>
        <source>В&amp;ыход</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>&amp;Отменить</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>&amp;Повторить</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>В&amp;ырезать</source>
        <translation>Cu&amp;t</translation>
    </message>
    <message>
        <source>Вырезать, копировать, вставить</source>
        <translation>Cut, copy, paste</translation>
    </message>
    <message>
        <source>&amp;Копировать</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>Встав&amp;ить</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>&amp;Удалить</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>Сделать выделение прозрачным; выделить всё</source>
        <translation>Make the selection transparent; select all</translation>
    </message>
    <message>
        <source>Выделить вс&amp;ё</source>
        <translation>Select &amp;All</translation>
    </message>
    <message>
        <source>Отразить слева &amp;направо</source>
        <translation>&amp;Mirror Left to Right</translation>
    </message>
    <message>
        <source>Отразить сверху &amp;вниз</source>
        <translation>Mirror Top to &amp;Bottom</translation>
    </message>
    <message>
        <source>Повернуть по &amp;часовой стрелке</source>
        <translation>Rotate Clock&amp;wise</translation>
    </message>
    <message>
        <source>Повернуть п&amp;ротив часовой стрелки</source>
        <translation>Rotate C&amp;ounterclockwise</translation>
    </message>
    <message>
        <source>Сдвинуть в&amp;лево</source>
        <translation>Shift &amp;Left</translation>
    </message>
    <message>
        <source>Сдвинуть на клетку рисунок; выделение</source>
        <translation>Shift the drawing by a cell; the selection</translation>
    </message>
    <message>
        <source>Сдвинуть впр&amp;аво</source>
        <translation>Shift R&amp;ight</translation>
    </message>
    <message>
        <source>Сдвинуть вв&amp;ерх</source>
        <translation>S&amp;hift Up</translation>
    </message>
    <message>
        <source>Сдвинуть вни&amp;з</source>
        <translation>Shi&amp;ft Down</translation>
    </message>
    <message>
        <source>Поменять чёрный и &amp;белый</source>
        <translation>Swap Blac&amp;k and White</translation>
    </message>
    <message>
        <source>Очи&amp;стить</source>
        <translation>Cl&amp;ear</translation>
    </message>
    <message>
        <source>Обвес&amp;ти</source>
        <translation>Outli&amp;ne</translation>
    </message>
    <message>
        <source>Обвести: прозрачные клетки рядом с рисунком — выбранным видом</source>
        <translation>Outline: transparent cells next to the drawing get the chosen kind</translation>
    </message>
    <message>
        <source>&amp;Просмотр</source>
        <translation>&amp;Preview</translation>
    </message>
    <message>
        <source>&amp;Крупнее</source>
        <translation>Zoom &amp;In</translation>
    </message>
    <message>
        <source>Ctrl++, Ctrl+-, Ctrl+колесо мыши</source>
        <translation>Ctrl++, Ctrl+-, Ctrl+mouse wheel</translation>
    </message>
    <message>
        <source>Клетки крупнее или мельче на шаг</source>
        <translation>Cells one step larger or smaller</translation>
    </message>
    <message>
        <source>&amp;Мельче</source>
        <translation>Zoom &amp;Out</translation>
    </message>
    <message>
        <source>&amp;Клавиши</source>
        <translation>&amp;Keys</translation>
    </message>
    <message>
        <source>&amp;О программе</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>Отменить фигуру</source>
        <translation>Cancel the shape</translation>
    </message>
    <message>
        <source>Отменить фигуру или вернуть выделение на место; положить выделение</source>
        <translation>Cancel the shape or put the selection back; drop the selection</translation>
    </message>
    <message>
        <source>Положить выделение</source>
        <translation>Drop the selection</translation>
    </message>
    <message>
        <source>Строка меню</source>
        <translation>Menu bar</translation>
    </message>
    <message>
        <source>F10; Alt+буква</source>
        <translation>F10; Alt+letter</translation>
    </message>
    <message>
        <source>Строка меню; пункт меню с этой подчёркнутой буквой</source>
        <translation>Menu bar; the menu item with this underlined letter</translation>
    </message>
    <message>
        <source>&amp;Кадры</source>
        <translation>Fr&amp;ames</translation>
    </message>
    <message>
        <source>Ко все&amp;м кадрам</source>
        <translation>To All Frame&amp;s</translation>
    </message>
    <message>
        <source>Добавить &amp;копию кадра</source>
        <translation>Add a &amp;Copy of the Frame</translation>
    </message>
    <message>
        <source>Добавить &amp;пустой кадр</source>
        <translation>Add an &amp;Empty Frame</translation>
    </message>
    <message>
        <source>&amp;Удалить кадр</source>
        <translation>&amp;Delete Frame</translation>
    </message>
    <message>
        <source>Сдвинуть кадр в&amp;лево</source>
        <translation>Move Frame &amp;Left</translation>
    </message>
    <message>
        <source>Сдвинуть кадр впр&amp;аво</source>
        <translation>Move Frame &amp;Right</translation>
    </message>
    <message>
        <source>&amp;Время кадра…</source>
        <translation>Frame &amp;Time…</translation>
    </message>
    <message>
        <source>К пре&amp;дыдущему кадру</source>
        <translation>&amp;Previous Frame</translation>
    </message>
    <message>
        <source>Предыдущий и следующий кадр</source>
        <translation>Previous and next frame</translation>
    </message>
    <message>
        <source>К сл&amp;едующему кадру</source>
        <translation>&amp;Next Frame</translation>
    </message>
    <message>
        <source>Пре&amp;дыдущий кадр</source>
        <translation>Previous &amp;Frame Beneath</translation>
    </message>
    <message>
        <source>Набор &amp;курсоров…</source>
        <translation>&amp;Cursor Set…</translation>
    </message>
</context>
<context>
    <name>Clipboard</name>
    <message>
        <source>В буфере обмена нет рисунка.</source>
        <translation>There is no picture on the clipboard.</translation>
    </message>
    <message>
        <source>Не удалось вставить рисунок из буфера обмена: его не удалось прочитать.</source>
        <translation>Could not paste the picture from the clipboard: it could not be read.</translation>
    </message>
    <message>
        <source>Рисунок из буфера обмена преобразован в клетки курсора.</source>
        <translation>The picture from the clipboard was converted to cursor cells.</translation>
    </message>
</context>
<context>
    <name>HelpTexts</name>
    <message>
        <source>Инструменты палитры: </source>
        <translation>Palette tools: </translation>
    </message>
    <message>
        <source>Инструменты рисования: </source>
        <translation>Drawing tools: </translation>
    </message>
    <message>
        <source>Shift; Ctrl+щелчок</source>
        <translation>Shift; Ctrl+click</translation>
    </message>
    <message>
        <source>Фигура — квадрат, круг или линия под углом, кратным 45°; взять вид клетки под указателем</source>
        <translation>Shape as a square, a circle or a line at a multiple of 45°; take the kind of the cell under the pointer</translation>
    </message>
    <message>
        <source>Правая кнопка мыши</source>
        <translation>Right mouse button</translation>
    </message>
    <message>
        <source>Рисует прозрачным любым инструментом</source>
        <translation>Draws transparent with any tool</translation>
    </message>
    <message>
        <source>&lt;h3&gt;%1&lt;/h3&gt;&lt;p&gt;Версия %2&lt;/p&gt;&lt;p&gt;Рисование и правка чёрно-белых курсоров 32 × 32 (.cur).&lt;/p&gt;&lt;p&gt;Программа распространяется по лицензии MIT:&lt;/p&gt;%3</source>
        <translation>&lt;h3&gt;%1&lt;/h3&gt;&lt;p&gt;Version %2&lt;/p&gt;&lt;p&gt;Drawing and editing black and white 32 × 32 cursors (.cur).&lt;/p&gt;&lt;p&gt;The program is distributed under the MIT licence:&lt;/p&gt;%3</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>ОК</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>Recovery</name>
    <message>
        <source>Не удалось сохранить рисунок в «%1»: %2</source>
        <translation>Could not keep the drawing in “%1”: %2</translation>
    </message>
    <message>
        <source>он переименован в «%1.damaged»</source>
        <translation>it was renamed to “%1.damaged”</translation>
    </message>
    <message>
        <source>переименовать его не удалось: %1</source>
        <translation>it could not be renamed: %1</translation>
    </message>
    <message>
        <source>Сохранённый при выходе рисунок повреждён, %1. %2</source>
        <translation>A drawing kept at exit is damaged, %1. %2</translation>
    </message>
    <message>
        <source>Повреждено сохранённых при выходе рисунков: %1. </source>
        <translation>Drawings kept at exit that are damaged: %1. </translation>
    </message>
    <message>
        <source>К именам файлов добавлено «.damaged» (папка «%1»). </source>
        <translation>Their file names got “.damaged” (folder “%1”). </translation>
    </message>
    <message>
        <source>Переименовать не удалось: %1 (%2). </source>
        <translation>Could not be renamed: %1 (%2). </translation>
    </message>
    <message>
        <source>Первый из них: %1</source>
        <translation>The first of them: %1</translation>
    </message>
</context>
<context>
    <name>Roles</name>
    <message>
        <source>Обычная стрелка</source>
        <translation>Normal arrow</translation>
    </message>
    <message>
        <source>Текст</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Ссылка (рука)</source>
        <translation>Link (hand)</translation>
    </message>
    <message>
        <source>Ожидание</source>
        <translation>Busy</translation>
    </message>
    <message>
        <source>Стрелка с ожиданием</source>
        <translation>Arrow with busy</translation>
    </message>
    <message>
        <source>Перекрестие</source>
        <translation>Crosshair</translation>
    </message>
    <message>
        <source>Перемещение</source>
        <translation>Move</translation>
    </message>
    <message>
        <source>Недоступно</source>
        <translation>Not allowed</translation>
    </message>
    <message>
        <source>Справка</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Размер по горизонтали</source>
        <translation>Resize horizontally</translation>
    </message>
    <message>
        <source>Размер по вертикали</source>
        <translation>Resize vertically</translation>
    </message>
    <message>
        <source>Размер по диагонали: слева сверху — справа снизу</source>
        <translation>Resize diagonally: top left to bottom right</translation>
    </message>
    <message>
        <source>Размер по диагонали: справа сверху — слева снизу</source>
        <translation>Resize diagonally: top right to bottom left</translation>
    </message>
    <message>
        <source>Рукописный ввод</source>
        <translation>Handwriting</translation>
    </message>
    <message>
        <source>Альтернативный выбор</source>
        <translation>Alternate select</translation>
    </message>
    <message>
        <source>Выбор места</source>
        <translation>Location select</translation>
    </message>
    <message>
        <source>Выбор человека</source>
        <translation>Person select</translation>
    </message>
</context>
<context>
    <name>Session</name>
    <message>
        <source>-чб</source>
        <translation>-bw</translation>
    </message>
    <message>
        <source>Без имени</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source>Имя файла</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>Редактор курсоров(ч/б)</source>
        <translation>Cursor Editor (B/W)</translation>
    </message>
</context>
<context>
    <name>Tools</name>
    <message>
        <source>Чёрный</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>Рисовать чёрным (клавиша 1)</source>
        <translation>Draw black (key 1)</translation>
    </message>
    <message>
        <source>Белый</source>
        <translation>White</translation>
    </message>
    <message>
        <source>Рисовать белым (клавиша 2)</source>
        <translation>Draw white (key 2)</translation>
    </message>
    <message>
        <source>Прозрачный</source>
        <translation>Transparent</translation>
    </message>
    <message>
        <source>Рисовать прозрачным: здесь курсор не виден (клавиша 3)</source>
        <translation>Draw transparent: the cursor is not seen here (key 3)</translation>
    </message>
    <message>
        <source>Инверсивный</source>
        <translation>Inverse</translation>
    </message>
    <message>
        <source>Рисовать инверсивным: здесь курсор обращает цвет экрана (клавиша 4)</source>
        <translation>Draw inverse: the cursor inverts the screen&apos;s colour here (key 4)</translation>
    </message>
    <message>
        <source>Активная точка</source>
        <translation>Hotspot</translation>
    </message>
    <message>
        <source>Поставить активную точку — место, куда указывает курсор (клавиша 5)</source>
        <translation>Place the hotspot, the point the cursor points with (key 5)</translation>
    </message>
    <message>
        <source>Карандаш</source>
        <translation>Pen</translation>
    </message>
    <message>
        <source>Карандаш: рисует по клеткам (клавиша P)</source>
        <translation>Pen: draws cell by cell (key P)</translation>
    </message>
    <message>
        <source>Линия</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>Линия от клетки нажатия до клетки отпускания (клавиша L)</source>
        <translation>Line from the cell pressed to the cell released (key L)</translation>
    </message>
    <message>
        <source>Прямоугольник</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>Прямоугольник (клавиша R)</source>
        <translation>Rectangle (key R)</translation>
    </message>
    <message>
        <source>Закрашенный прямоугольник</source>
        <translation>Filled rectangle</translation>
    </message>
    <message>
        <source>Закрашенный прямоугольник (клавиша Shift+R)</source>
        <translation>Filled rectangle (key Shift+R)</translation>
    </message>
    <message>
        <source>Эллипс</source>
        <translation>Ellipse</translation>
    </message>
    <message>
        <source>Эллипс, вписанный в прямоугольник (клавиша E)</source>
        <translation>Ellipse inside a rectangle (key E)</translation>
    </message>
    <message>
        <source>Закрашенный эллипс</source>
        <translation>Filled ellipse</translation>
    </message>
    <message>
        <source>Закрашенный эллипс (клавиша Shift+E)</source>
        <translation>Filled ellipse (key Shift+E)</translation>
    </message>
    <message>
        <source>Заливка</source>
        <translation>Fill</translation>
    </message>
    <message>
        <source>Заливка: закрашивает клетки одного вида, соседние по сторонам (клавиша F)</source>
        <translation>Fill: paints the touching cells of one kind (key F)</translation>
    </message>
    <message>
        <source>Выделение</source>
        <translation>Selection</translation>
    </message>
    <message>
        <source>Выделение прямоугольника клеток (клавиша M)</source>
        <translation>Select a rectangle of cells (key M)</translation>
    </message>
</context>
<context>
    <name>curedit::FolderDialog</name>
    <message>
        <source>Смена каталога</source>
        <translation>Change Folder</translation>
    </message>
    <message>
        <source>Принять</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Не удалось перейти в папку «%1»: её нет или к ней нет доступа. Выберите другую папку.</source>
        <translation>Cannot go to the folder “%1”: it does not exist or cannot be opened. Choose another folder.</translation>
    </message>
</context>
<context>
    <name>curedit::FrameStrip</name>
    <message>
        <source>Кадры</source>
        <translation>Frames</translation>
    </message>
    <message>
        <source>Кадры: щелчок показывает кадр (PageUp, PageDown)</source>
        <translation>Frames: a click shows the frame (PageUp, PageDown)</translation>
    </message>
    <message>
        <source>Кадр 256 из 256</source>
        <translation>Frame 256 of 256</translation>
    </message>
    <message>
        <source>10000 мс</source>
        <translation>10000 ms</translation>
    </message>
    <message>
        <source>Кадр %1 из %2, %3 мс</source>
        <translation>Frame %1 of %2, %3 ms</translation>
    </message>
</context>
<context>
    <name>curedit::MainWindow</name>
    <message>
        <source>Рисунок</source>
        <translation>Drawing</translation>
    </message>
    <message>
        <source>Клетки курсора 32 × 32: левая кнопка мыши рисует выбранным инструментом, правая — прозрачным; с клавиатуры стрелки выбирают клетку, пробел рисует</source>
        <translation>The cursor&apos;s 32 × 32 cells: the left mouse button draws with the chosen tool, the right one transparent; on the keyboard the arrows pick a cell and Space draws</translation>
    </message>
    <message>
        <source>Размер клетки на экране, в точках</source>
        <translation>Cell size on the screen, in pixels</translation>
    </message>
    <message>
        <source>Размер клетки</source>
        <translation>Cell size</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Сохранить курсор в файл (Ctrl+S)</source>
        <translation>Save the cursor to a file (Ctrl+S)</translation>
    </message>
    <message>
        <source>Открыть</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Открыть файл курсора (Ctrl+O)</source>
        <translation>Open a cursor file (Ctrl+O)</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Закрыть редактор (Ctrl+Q)</source>
        <translation>Close the editor (Ctrl+Q)</translation>
    </message>
    <message>
        <source>Клетка под указателем: столбец:строка</source>
        <translation>Cell under the pointer: column:row</translation>
    </message>
    <message>
        <source>Клетка под указателем</source>
        <translation>Cell under the pointer</translation>
    </message>
    <message>
        <source>&amp;Язык</source>
        <translation>&amp;Language</translation>
    </message>
    <message>
        <source>Клавиши</source>
        <translation>Keys</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Импорт из PNG</source>
        <translation>Import from PNG</translation>
    </message>
    <message>
        <source>Изображения (*.png *.bmp *.gif *.jpg *.jpeg)</source>
        <translation>Images (*.png *.bmp *.gif *.jpg *.jpeg)</translation>
    </message>
    <message>
        <source>Все файлы (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>Экспорт в PNG</source>
        <translation>Export to PNG</translation>
    </message>
    <message>
        <source>Изображения PNG (*.png)</source>
        <translation>PNG images (*.png)</translation>
    </message>
    <message>
        <source>%1 × %1 точек на клетку</source>
        <translation>%1 × %1 pixels per cell</translation>
    </message>
    <message>
        <source>Размер:</source>
        <translation>Size:</translation>
    </message>
    <message>
        <source>Экспорт в Xcursor</source>
        <translation>Export to Xcursor</translation>
    </message>
    <message>
        <source>Восстановлен несохранённый рисунок</source>
        <translation>An unsaved drawing was restored</translation>
    </message>
    <message>
        <source>Не удалось сохранить рисунок до следующего запуска: %1 (папка «%2»)</source>
        <translation>Could not keep the drawing for the next start: %1 (folder “%2”)</translation>
    </message>
    <message>
        <source>Сохранить как…</source>
        <translation>Save As…</translation>
    </message>
    <message>
        <source>Выйти без сохранения</source>
        <translation>Quit Without Saving</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Время кадра</source>
        <translation>Frame Time</translation>
    </message>
    <message>
        <source>Время показа кадра, мс (от %1 до %2):</source>
        <translation>How long the frame shows, ms (%1 to %2):</translation>
    </message>
    <message>
        <source>ОК</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Папка набора курсоров</source>
        <translation>Cursor Set Folder</translation>
    </message>
</context>
<context>
    <name>curedit::OpenDialog</name>
    <message>
        <source>Открыть</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Курсоры и значки (*.cur *.ico *.ani)</source>
        <translation>Cursors and icons (*.cur *.ico *.ani)</translation>
    </message>
    <message>
        <source>Изображения (*.png *.bmp *.gif *.jpg *.jpeg)</source>
        <translation>Images (*.png *.bmp *.gif *.jpg *.jpeg)</translation>
    </message>
    <message>
        <source>Все файлы (*)</source>
        <translation>All files (*)</translation>
    </message>
</context>
<context>
    <name>curedit::PreviewWindow</name>
    <message>
        <source>Белый</source>
        <translation>White</translation>
    </message>
    <message>
        <source>Чёрный</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>Серый</source>
        <translation>Grey</translation>
    </message>
    <message>
        <source>Шахматка</source>
        <translation>Checkers</translation>
    </message>
    <message>
        <source>Градиент</source>
        <translation>Gradient</translation>
    </message>
    <message>
        <source>Текст</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Съешь же ещё этих мягких французских булок, да выпей чаю. </source>
        <translation>The quick brown fox jumps over the lazy dog. </translation>
    </message>
    <message>
        <source>Просмотр</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>В натуральную величину</source>
        <translation>Actual size</translation>
    </message>
    <message>
        <source>Примерка: наведите указатель, щелчок оставляет отметку</source>
        <translation>Try it on: point here, a click leaves a mark</translation>
    </message>
</context>
<context>
    <name>curedit::RecentFilesMenu</name>
    <message>
        <source>&amp;Недавние файлы</source>
        <translation>&amp;Recent Files</translation>
    </message>
</context>
<context>
    <name>curedit::SaveDialog</name>
    <message>
        <source>Сохранение</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Принять</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Отменить</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Имя файла не может содержать символы &quot; * / : &lt; &gt; ? \ | и управляющие символы. Исправьте имя и нажмите «Принять» ещё раз.</source>
        <translation>A file name cannot contain the characters &quot; * / : &lt; &gt; ? \ | or control characters. Correct the name and press OK again.</translation>
    </message>
    <message>
        <source>Файл «%1» уже существует. Заменить?</source>
        <translation>The file “%1” already exists. Replace it?</translation>
    </message>
    <message>
        <source>Заменить</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Кадров больше одного: сохраняется анимированный курсор «.ani»</source>
        <translation>More than one frame: it is saved as an animated cursor “.ani”</translation>
    </message>
    <message>
        <source>Имя файла слишком длинное: вместе с «%1» оно занимает %2 байт, а папка вмещает имена не длиннее %3 байт. Сократите имя.</source>
        <translation>The file name is too long: with “%1” it takes %2 bytes, and the folder holds names of at most %3 bytes. Shorten the name.</translation>
    </message>
</context>
<context>
    <name>curedit::SetWindow</name>
    <message>
        <source>Набор курсоров «%1»</source>
        <translation>Cursor Set “%1”</translation>
    </message>
    <message>
        <source>Папка набора: %1</source>
        <translation>Set folder: %1</translation>
    </message>
    <message>
        <source>Роли набора</source>
        <translation>Roles of the set</translation>
    </message>
    <message>
        <source>Двойной щелчок или Enter — изменить курсор роли в редакторе; перетащите файл на роль, чтобы поставить его туда; Delete — убрать курсор роли; Ctrl+Z — вернуть</source>
        <translation>Double-click or Enter: edit the role’s cursor in the editor; drop a file on a role to put it there; Delete: remove the role’s cursor; Ctrl+Z: put it back</translation>
    </message>
    <message>
        <source>Что сделано</source>
        <translation>What was done</translation>
    </message>
    <message>
        <source>Импорт…</source>
        <translation>Import…</translation>
    </message>
    <message>
        <source>Взять курсоры из темы Linux, схемы Windows или папки с файлами</source>
        <translation>Take cursors from a Linux theme, a Windows scheme or a folder of files</translation>
    </message>
    <message>
        <source>Тема Linux…</source>
        <translation>Linux Theme…</translation>
    </message>
    <message>
        <source>Собрать из набора тему курсоров Xcursor</source>
        <translation>Build an Xcursor cursor theme from the set</translation>
    </message>
    <message>
        <source>Схема Windows…</source>
        <translation>Windows Scheme…</translation>
    </message>
    <message>
        <source>Собрать из набора схему курсоров Windows с install.inf</source>
        <translation>Build a Windows cursor scheme with install.inf from the set</translation>
    </message>
    <message>
        <source>Установить…</source>
        <translation>Install…</translation>
    </message>
    <message>
        <source>Установить набор как тему курсоров в ~/.icons</source>
        <translation>Install the set as a cursor theme in ~/.icons</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Изменить в редакторе</source>
        <translation>Edit in the Editor</translation>
    </message>
    <message>
        <source>Убрать курсор роли</source>
        <translation>Remove the Role’s Cursor</translation>
    </message>
    <message>
        <source>Отменить</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>не открывается</source>
        <translation>cannot be opened</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>none</translation>
    </message>
    <message>
        <source>«%1»: поставлен «%2».</source>
        <translation>“%1”: “%2” put in.</translation>
    </message>
    <message>
        <source>Ctrl+Z — вернуть как было.</source>
        <translation>Ctrl+Z puts back what was there.</translation>
    </message>
    <message>
        <source>«%1»: курсор убран. Ctrl+Z — вернуть.</source>
        <translation>“%1”: cursor removed. Ctrl+Z puts it back.</translation>
    </message>
    <message>
        <source>Возвращено как было: %1.</source>
        <translation>Put back as it was: %1.</translation>
    </message>
    <message>
        <source>Набор «%1» — это источник или папка в нём, а источник только читается.</source>
        <translation>The set “%1” is the source or a folder inside it, and a source is only read.</translation>
    </message>
    <message>
        <source>Импорт</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Импортировано из «%1». Ctrl+Z — вернуть как было.</source>
        <translation>Imported from “%1”. Ctrl+Z puts back what was there.</translation>
    </message>
    <message>
        <source>Тема Linux</source>
        <translation>Linux Theme</translation>
    </message>
    <message>
        <source>Схема Windows</source>
        <translation>Windows Scheme</translation>
    </message>
    <message>
        <source>Собрано в «%1».</source>
        <translation>Built in “%1”.</translation>
    </message>
    <message>
        <source>Установка</source>
        <translation>Install</translation>
    </message>
    <message>
        <source>Установлено в тему «%1».</source>
        <translation>Installed in the theme “%1”.</translation>
    </message>
    <message>
        <source>Откуда взять курсоры</source>
        <translation>Where to Take Cursors From</translation>
    </message>
    <message>
        <source>Папка для темы Linux</source>
        <translation>Folder for the Linux Theme</translation>
    </message>
    <message>
        <source>Папка для схемы Windows</source>
        <translation>Folder for the Windows Scheme</translation>
    </message>
    <message>
        <source>Установить набор</source>
        <translation>Install the Set</translation>
    </message>
    <message>
        <source>Имя темы курсоров (в ~/.icons):</source>
        <translation>Cursor theme name (in ~/.icons):</translation>
    </message>
    <message>
        <source>Установить</source>
        <translation>Install</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>В наборе нет ни одного курсора.</source>
        <translation>The set holds no cursor.</translation>
    </message>
    <message>
        <source>Записать в неё всё равно?</source>
        <translation>Write into it anyway?</translation>
    </message>
    <message>
        <source>Записать</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>Не записывать</source>
        <translation>Do Not Write</translation>
    </message>
    <message>
        <source>%1, кадров: %2</source>
        <translation>%1, frames: %2</translation>
    </message>
</context>
<context>
    <name>curedit::ThemeDialog</name>
    <message>
        <source>Установить в тему курсоров</source>
        <translation>Install in Cursor Theme</translation>
    </message>
    <message>
        <source>Установить</source>
        <translation>Install</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Имя темы:</source>
        <translation>Theme name:</translation>
    </message>
    <message>
        <source>Роль курсора:</source>
        <translation>Cursor role:</translation>
    </message>
    <message>
        <source>Курсор установлен в тему «%1» как «%2».</source>
        <translation>The cursor was installed in the theme “%1” as “%2”.</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>
Записать курсор в неё всё равно?</source>
        <translation>
Write the cursor into it anyway?</translation>
    </message>
    <message>
        <source>Записать</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>Не записывать</source>
        <translation>Do Not Write</translation>
    </message>
</context>
</TS>
