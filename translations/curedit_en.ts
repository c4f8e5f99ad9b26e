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
    <message>
        <source>Экспорт ка&amp;дров в PNG…</source>
        <translation>Export &amp;Frames to PNG…</translation>
    </message>
    <message>
        <source>Кадры из &amp;рисунков…</source>
        <translation>Frames from P&amp;ictures…</translation>
    </message>
    <message>
        <source>Но&amp;вый</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>Прозрачный &amp;фон</source>
        <translation>Transparent Back&amp;ground</translation>
    </message>
    <message>
        <source>Воспр&amp;оизвести</source>
        <translation>Pl&amp;ay</translation>
    </message>
</context>
<context>
    <name>AnimatedCursor</name>
    <message>
        <source>это не анимированный курсор</source>
        <translation>this is not an animated cursor</translation>
    </message>
    <message>
        <source>анимированный курсор обрезан</source>
        <translation>the animated cursor is cut short</translation>
    </message>
    <message>
        <source>в первых %1 блоках анимированного курсора нет ни одного кадра</source>
        <translation>the first %1 chunks of the animated cursor hold no frame</translation>
    </message>
    <message>
        <source>анимированный курсор без кадров</source>
        <translation>the animated cursor has no frames</translation>
    </message>
    <message>
        <source>заголовок анимированного курсора обрезан</source>
        <translation>the header of the animated cursor is cut short</translation>
    </message>
    <message>
        <source>в анимированном курсоре %1 кадров, а в заголовке сказано %2</source>
        <translation>the animated cursor holds %1 frames, but its header says %2</translation>
    </message>
    <message>
        <source>анимированный курсор без шагов</source>
        <translation>the animated cursor has no steps</translation>
    </message>
    <message>
        <source>в анимированном курсоре %1 шагов, а открыть можно не больше %2</source>
        <translation>the animated cursor has %1 steps, but at most %2 can be opened</translation>
    </message>
    <message>
        <source>последовательность кадров короче %1 шагов</source>
        <translation>the frame sequence is shorter than %1 steps</translation>
    </message>
    <message>
        <source>блок времён кадров короче %1 шагов</source>
        <translation>the frame times chunk is shorter than %1 steps</translation>
    </message>
    <message>
        <source>шаг %1 указывает на кадр %2, а кадров %3</source>
        <translation>step %1 points to frame %2, but there are %3 frames</translation>
    </message>
    <message>
        <source>активная точка %1 не помещается в файл курсора</source>
        <translation>the hotspot %1 does not fit in a cursor file</translation>
    </message>
</context>
<context>
    <name>Clipboard</name>
    <message>
        <source>В буфере обмена нет рисунка.</source>
        <translation>There is no picture on the clipboard.</translation>
    </message>
    <message>
        <source>Рисунок из буфера обмена преобразован в клетки курсора.</source>
        <translation>The picture from the clipboard was converted to cursor cells.</translation>
    </message>
    <message>
        <source>из буфера обмена</source>
        <translation>from the clipboard</translation>
    </message>
    <message>
        <source>Не удалось вставить рисунок из буфера обмена: клетки curedit в нём повреждены.</source>
        <translation>Could not paste the picture from the clipboard: its curedit cells are damaged.</translation>
    </message>
    <message>
        <source>Не удалось вставить рисунок: в буфере обмена рисунок %1 МБ, больше допустимых %2 МиБ.</source>
        <translation>Could not paste the picture: the clipboard holds a picture of %1 MB, more than the %2 MiB allowed.</translation>
    </message>
    <message>
        <source>Не удалось вставить рисунок из буфера обмена: %1.</source>
        <translation>Could not paste the picture from the clipboard: %1.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>convert: нужны ВХОД и ВЫХОД</source>
        <translation>convert: needs IN and OUT</translation>
    </message>
    <message>
        <source>install-theme: нужны ВХОД, ТЕМА и РОЛЬ</source>
        <translation>install-theme: needs IN, THEME and ROLE</translation>
    </message>
    <message>
        <source>animate: нужны ВЫХОД и хотя бы один КАДР</source>
        <translation>animate: needs OUT and at least one FRAME</translation>
    </message>
    <message>
        <source>set import: нужны ИСТОЧНИК и НАБОР</source>
        <translation>set import: needs SOURCE and SET</translation>
    </message>
    <message>
        <source>set build: нужны НАБОР и ВЫХОД</source>
        <translation>set build: needs SET and OUT</translation>
    </message>
    <message>
        <source>set install: нужен НАБОР</source>
        <translation>set install: needs SET</translation>
    </message>
    <message>
        <source>пустой аргумент вместо имени</source>
        <translation>an empty argument in place of a name</translation>
    </message>
    <message>
        <source>параметр --to указан дважды</source>
        <translation>the option --to is given twice</translation>
    </message>
    <message>
        <source>после --to нужен вид: xcursor или windows</source>
        <translation>--to needs a kind: xcursor or windows</translation>
    </message>
    <message>
        <source>после --to нужен формат: cur, ani, png или xcursor</source>
        <translation>--to needs a format: cur, ani, png or xcursor</translation>
    </message>
    <message>
        <source>параметр --ms указан дважды</source>
        <translation>the option --ms is given twice</translation>
    </message>
    <message>
        <source>после --ms нужно время кадра в миллисекундах</source>
        <translation>--ms needs a frame time in milliseconds</translation>
    </message>
    <message>
        <source>неизвестный параметр «%1»</source>
        <translation>unknown option “%1”</translation>
    </message>
    <message>
        <source>время кадра «%1»: нужно целое число миллисекунд от 10 до 10000</source>
        <translation>frame time “%1”: needs a whole number of milliseconds from 10 to 10000</translation>
    </message>
    <message>
        <source>лишний аргумент «%1»</source>
        <translation>one argument too many: “%1”</translation>
    </message>
    <message>
        <source>set build: нужен --to xcursor или --to windows</source>
        <translation>set build: needs --to xcursor or --to windows</translation>
    </message>
    <message>
        <source>неизвестный вид «%1»: нужен xcursor или windows</source>
        <translation>unknown kind “%1”: needs xcursor or windows</translation>
    </message>
    <message>
        <source>неизвестный формат «%1»: нужен cur, ani, png или xcursor</source>
        <translation>unknown format “%1”: needs cur, ani, png or xcursor</translation>
    </message>
    <message>
        <source>по имени «%1» не понять формат: укажите --to cur, ani, png или xcursor</source>
        <translation>the name “%1” does not tell the format: give --to cur, ani, png or xcursor</translation>
    </message>
    <message>
        <source>параметр -o указан дважды</source>
        <translation>the option -o is given twice</translation>
    </message>
    <message>
        <source>после -o нужна ПАПКА</source>
        <translation>-o needs a FOLDER</translation>
    </message>
    <message>
        <source>convert: нужен хотя бы один ВХОД</source>
        <translation>convert: needs at least one IN</translation>
    </message>
    <message>
        <source>после -o нужна ПАПКА, а не стандартный вывод; папка с именем «-» — это ./-</source>
        <translation>-o needs a FOLDER, not standard output; a folder named “-” is ./-</translation>
    </message>
    <message>
        <source>Использование:
  curedit [ФАЙЛ]
      открыть редактор, а в нём ФАЙЛ, если он указан
  curedit convert ВХОД ВЫХОД [--to cur|ani|png|xcursor]
      преобразовать курсор ВХОД в файл ВЫХОД без окна; формат — по --to или по
      расширению ВЫХОДА (.cur, .ani, .png); ВЫХОД «-» — в стандартный вывод
      (.cur, если нет --to), файл с именем «-» — это ./-; анимацию хранят .ani и
      xcursor, а в .cur и .png идёт её первый кадр
  curedit convert ВХОД... -o ПАПКА [--to cur|ani|png|xcursor]
      преобразовать каждый ВХОД в файл ПАПКИ (её создаст): имя ВХОДА без
      расширения и расширение формата (у xcursor его нет); без --to анимация
      идёт в .ani, а курсор без анимации — в .cur; у двух ВХОДОВ не может быть
      одного имени без расширения; не преобразованный ВХОД назван в stderr,
      остальные записываются, код выхода тогда 1
  curedit install-theme ВХОД ТЕМА РОЛЬ [--force]
      установить курсор ВХОД в тему курсоров ~/.icons/ТЕМА под именем X11 РОЛЬ
      (например, left_ptr); --force разрешает писать в чужую папку темы
  curedit animate ВЫХОД КАДР... [--ms N]
      собрать анимированный курсор ВЫХОД (.ani) из кадров КАДР по порядку;
      --ms задаёт время каждого кадра (от 10 до 10000 мс), иначе 100 мс
  curedit set import ИСТОЧНИК НАБОР
      собрать в папку НАБОР курсоры темы Xcursor, схемы Windows (install.inf)
      или папки файлов .cur/.ani с именами ролей
  curedit set build НАБОР --to xcursor|windows ВЫХОД [--force]
      сделать из набора тему Xcursor или схему Windows в папке ВЫХОД
  curedit set install НАБОР [ТЕМА] [--force] [--apply]
      установить весь набор в тему курсоров ~/.icons/ТЕМА одним целым: при
      отказе тема остаётся какой была; с --apply сделать её темой рабочего стола
  curedit set apply ТЕМА | --undo
      сделать установленную тему курсоров темой рабочего стола (GNOME, KDE,
      Xfce, X11) или вернуть прежние настройки
  curedit --help
      показать эту справку
  curedit --version
      показать версию

Слова convert, install-theme, animate и set — команды только на первом месте;
файл с таким именем открывается как ./convert. После «--» параметров больше нет.
Код выхода: 0 — успех, 1 — отказ (причина в stderr), 2 — ошибка в командной строке.
</source>
        <translation>Usage:
  curedit [FILE]
      open the editor, and FILE in it if given
  curedit convert IN OUT [--to cur|ani|png|xcursor]
      convert the cursor IN to the file OUT without a window; the format is
      --to&apos;s, else OUT&apos;s extension (.cur, .ani, .png); OUT “-” is standard
      output (.cur unless --to says otherwise), a file named “-” is ./-;
      .ani and xcursor keep an animation, .cur and .png get its first frame
  curedit convert IN... -o FOLDER [--to cur|ani|png|xcursor]
      convert each IN into a file of FOLDER (made if missing): IN&apos;s name
      without its extension, and the format&apos;s extension (xcursor has none);
      without --to an animation goes to .ani, a still cursor to .cur; no two
      INs may share a name without extension; an IN not converted is named on
      stderr, the rest are written, and the exit status is then 1
  curedit install-theme IN THEME ROLE [--force]
      install the cursor IN into the cursor theme ~/.icons/THEME under the
      X11 name ROLE (left_ptr, for example); --force allows writing into a
      theme folder this program did not make
  curedit animate OUT FRAME... [--ms N]
      make the animated cursor OUT (.ani) of the frames FRAME in order;
      --ms sets every frame&apos;s time (10 to 10000 ms), else 100 ms
  curedit set import SOURCE SET
      gather into the folder SET the cursors of an Xcursor theme, a Windows
      scheme (install.inf) or a folder of .cur/.ani files named by role
  curedit set build SET --to xcursor|windows OUT [--force]
      make an Xcursor theme or a Windows scheme of the set in the folder OUT
  curedit set install SET [THEME] [--force] [--apply]
      install the whole set into the cursor theme ~/.icons/THEME as one
      whole: on a refusal the theme stays as it was; with --apply make it the
      desktop&apos;s cursor theme
  curedit set apply THEME | --undo
      make an installed cursor theme the desktop&apos;s (GNOME, KDE, Xfce, X11),
      or put the settings from before back
  curedit --help
      show this help
  curedit --version
      show the version

The words convert, install-theme, animate and set are commands only in first
place; a file of that name opens as ./convert. After “--” no option follows.
Exit status: 0 done, 1 refused (the reason on stderr), 2 a mistake in the
command line.
</translation>
    </message>
    <message>
        <source>animate: ВЫХОД «%1» должен оканчиваться на .ani</source>
        <translation>animate: OUT “%1” must end in .ani</translation>
    </message>
    <message>
        <source>animate: ВЫХОД «%1» — это один из КАДРОВ</source>
        <translation>animate: OUT “%1” is one of the FRAMES</translation>
    </message>
    <message>
        <source>set apply: нужна ТЕМА или --undo</source>
        <translation>set apply: needs THEME or --undo</translation>
    </message>
    <message>
        <source>set: нужна команда import, build, install или apply</source>
        <translation>set: needs a command: import, build, install or apply</translation>
    </message>
    <message>
        <source>set: неизвестная команда «%1»: нужна import, build, install или apply</source>
        <translation>set: unknown command “%1”: needs import, build, install or apply</translation>
    </message>
    <message>
        <source>неизвестная команда «%1»</source>
        <translation>unknown command “%1”</translation>
    </message>
    <message>
        <source>неизвестная команда «%1»; может быть, «%2»?</source>
        <translation>unknown command “%1”; did you mean “%2”?</translation>
    </message>
    <message>
        <source>Подробнее: curedit --help</source>
        <translation>More: curedit --help</translation>
    </message>
</context>
<context>
    <name>Commands</name>
    <message>
        <source>%1 Чтобы всё же записать в неё, добавьте --force.</source>
        <translation>%1 To write into it all the same, add --force.</translation>
    </message>
    <message>
        <source>Не удалось записать в стандартный вывод: %1</source>
        <translation>Could not write to standard output: %1</translation>
    </message>
    <message>
        <source>стандартный вывод</source>
        <translation>standard output</translation>
    </message>
    <message>
        <source>записан только первый кадр из %1: анимацию хранят .ani и xcursor</source>
        <translation>only the first of %1 frames was written: .ani and xcursor keep an animation</translation>
    </message>
    <message>
        <source>у кадров разные активные точки, у всех взята точка первого кадра %1</source>
        <translation>the frames have different hotspots; all take the first frame’s, %1</translation>
    </message>
    <message>
        <source>нет такой роли курсора: «%1»</source>
        <translation>no such cursor role: “%1”</translation>
    </message>
    <message>
        <source>«%1» и «%2» дали бы в папке «%3» файлы одного имени «%4»: ничего не записано.</source>
        <translation>“%1” and “%2” would give files of the same name “%4” in the folder “%3”: nothing was written.</translation>
    </message>
    <message>
        <source>«%1» — это сам входной файл, он не перезаписан.</source>
        <translation>“%1” is the input file itself; it was not overwritten.</translation>
    </message>
    <message>
        <source>не преобразовано %1 из %2</source>
        <translation>%1 of %2 not converted</translation>
    </message>
    <message>
        <source>это символическая ссылка на «%1», а его нет</source>
        <translation>it is a symbolic link to “%1”, which does not exist</translation>
    </message>
</context>
<context>
    <name>Convert</name>
    <message>
        <source>увеличено %1 → %2</source>
        <translation>enlarged %1 → %2</translation>
    </message>
    <message>
        <source>уменьшено %1 → %2</source>
        <translation>shrunk %1 → %2</translation>
    </message>
    <message>
        <source>контур добавлен</source>
        <translation>outline added</translation>
    </message>
</context>
<context>
    <name>CursorDirectory</name>
    <message>
        <source>размер %1 больше %2</source>
        <translation>size %1 is larger than %2</translation>
    </message>
    <message>
        <source>растр обрезан</source>
        <translation>the bitmap is cut short</translation>
    </message>
    <message>
        <source>неизвестный формат растра</source>
        <translation>unknown bitmap format</translation>
    </message>
    <message>
        <source>растр сжат</source>
        <translation>the bitmap is compressed</translation>
    </message>
    <message>
        <source>неверный размер растра (%1)</source>
        <translation>wrong bitmap size (%1)</translation>
    </message>
    <message>
        <source>глубина цвета %1 бит не поддерживается</source>
        <translation>a colour depth of %1 bits is not supported</translation>
    </message>
    <message>
        <source>в палитре %1 цветов, а не больше %2</source>
        <translation>the palette has %1 colours instead of at most %2</translation>
    </message>
    <message>
        <source>это не файл курсора</source>
        <translation>this is not a cursor file</translation>
    </message>
    <message>
        <source>файл обрезан</source>
        <translation>the file is cut short</translation>
    </message>
    <message>
        <source>в файле нет ни одного изображения</source>
        <translation>the file holds no image</translation>
    </message>
    <message>
        <source>запись каталога за пределами файла</source>
        <translation>a directory entry lies outside the file</translation>
    </message>
    <message>
        <source>указано за пределами файла (смещение %1)</source>
        <translation>it points outside the file (offset %1)</translation>
    </message>
    <message>
        <source>на изображения файла ушло бы больше %1 МиБ</source>
        <translation>decoding the file&apos;s images would take more than %1 MiB</translation>
    </message>
</context>
<context>
    <name>CursorReader</name>
    <message numerus="yes">
        <source>%n байт|%n байт|%n байт</source>
        <translation>
            <numerusform>%n byte</numerusform>
            <numerusform>%n bytes</numerusform>
        </translation>
    </message>
    <message>
        <source>файл пуст</source>
        <translation>the file is empty</translation>
    </message>
    <message>
        <source>файл слишком короткий (%1)</source>
        <translation>the file is too short (%1)</translation>
    </message>
    <message>
        <source>это значок, а не курсор</source>
        <translation>this is an icon, not a cursor</translation>
    </message>
    <message>
        <source>это не файл курсора</source>
        <translation>this is not a cursor file</translation>
    </message>
    <message>
        <source>в файле нет ни одного изображения</source>
        <translation>the file holds no image</translation>
    </message>
    <message>
        <source>изображение размером %1 × %2, а нужно 32 × 32</source>
        <translation>the image is %1 × %2, but 32 × 32 is needed</translation>
    </message>
    <message>
        <source>изображение указано за пределами файла (смещение %1)</source>
        <translation>the image lies outside the file (offset %1)</translation>
    </message>
    <message>
        <source>файл обрезан (%1)</source>
        <translation>the file is cut short (%1)</translation>
    </message>
    <message>
        <source>неизвестный формат изображения</source>
        <translation>unknown image format</translation>
    </message>
    <message>
        <source>растр изображения не 32 × 32</source>
        <translation>the image bitmap is not 32 × 32</translation>
    </message>
    <message>
        <source>изображение не одноцветное (бит на точку: %1)</source>
        <translation>the image is not monochrome (bits per pixel: %1)</translation>
    </message>
    <message>
        <source>неверное число плоскостей изображения: %1</source>
        <translation>wrong number of image planes: %1</translation>
    </message>
    <message>
        <source>изображение сжато</source>
        <translation>the image is compressed</translation>
    </message>
    <message>
        <source>в палитре изображения не два цвета</source>
        <translation>the image palette does not have two colours</translation>
    </message>
    <message>
        <source>изображение лежит не на своём месте</source>
        <translation>the image is not where it belongs</translation>
    </message>
    <message>
        <source>файл обрезан (%1 из %2)</source>
        <translation>the file is cut short (%1 of %2)</translation>
    </message>
    <message>
        <source>после изображения есть лишние данные</source>
        <translation>there is extra data after the image</translation>
    </message>
</context>
<context>
    <name>CursorSet</name>
    <message>
        <source>«%1» — символические ссылки по кругу; папка не прочитана.</source>
        <translation>“%1” is a loop of symbolic links; the folder was not read.</translation>
    </message>
    <message>
        <source>Папка «%1» не найдена.</source>
        <translation>Folder “%1” not found.</translation>
    </message>
    <message>
        <source>«%1» — не папка.</source>
        <translation>“%1” is not a folder.</translation>
    </message>
    <message>
        <source>Путь «%1» роли «%2» ведёт за пределы папки схемы и не прочитан.</source>
        <translation>The path “%1” of role “%2” leads outside the scheme folder and was not read.</translation>
    </message>
    <message>
        <source>Файла «%1» роли «%2» нет в папке схемы.</source>
        <translation>The file “%1” of role “%2” is not in the scheme folder.</translation>
    </message>
    <message>
        <source>«%1»</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>%1, «%2»</source>
        <translation>%1, “%2”</translation>
    </message>
    <message>
        <source>«%1»: не взят — %2</source>
        <translation>“%1”: not taken — %2</translation>
    </message>
    <message>
        <source>«%1»: записан в «%2»; %3</source>
        <translation>“%1”: written to “%2”; %3</translation>
    </message>
    <message>
        <source>«%1»: записан в «%2»</source>
        <translation>“%1”: written to “%2”</translation>
    </message>
    <message>
        <source>«%1»: из «%2», преобразован: %3</source>
        <translation>“%1”: from “%2”, converted: %3</translation>
    </message>
    <message>
        <source>«%1»: из «%2»</source>
        <translation>“%1”: from “%2”</translation>
    </message>
    <message>
        <source>Нет курсора для ролей: %1.</source>
        <translation>No cursor for the roles: %1.</translation>
    </message>
    <message>
        <source>«%1» не называет ни одного файла, который есть в папке схемы.</source>
        <translation>“%1” names no file that is in the scheme’s folder.</translation>
    </message>
</context>
<context>
    <name>CursorWriter</name>
    <message>
        <source>активная точка %1 не помещается в файл курсора</source>
        <translation>the hotspot %1 does not fit in a cursor file</translation>
    </message>
</context>
<context>
    <name>Desktop</name>
    <message>
        <source>Не удалось прочитать тему курсоров %1: %2.</source>
        <translation>Could not read the cursor theme of %1: %2.</translation>
    </message>
    <message>
        <source>Не удалось записать тему курсоров %1: %2.</source>
        <translation>Could not write the cursor theme of %1: %2.</translation>
    </message>
    <message>
        <source>ключ закрыт для изменений</source>
        <translation>the key is locked against changes</translation>
    </message>
    <message>
        <source>«%1» не может быть именем темы курсоров: это имя папки без «/» и «,», не «default» и не с точки или дефиса в начале.</source>
        <translation>“%1” cannot be the name of a cursor theme: it is a folder name without “/” and “,”, not “default”, and not starting with a dot or a hyphen.</translation>
    </message>
    <message>
        <source>Тема курсоров «%1» не установлена: ни в одной из папок %2 нет «%1/cursors».</source>
        <translation>The cursor theme “%1” is not installed: none of the folders %2 holds “%1/cursors”.</translation>
    </message>
    <message>
        <source>после записи там «%1»</source>
        <translation>after the write it holds “%1”</translation>
    </message>
    <message>
        <source>Не найдена домашняя папка: переменная HOME не задана, и в списке пользователей её нет. Настройки рабочего стола не изменены.</source>
        <translation>No home folder found: the HOME variable is not set, and the list of users has none. The desktop&apos;s settings were not changed.</translation>
    </message>
    <message>
        <source>Файл «%1», где запомнены прежние настройки, повреждён. Настройки рабочего стола не изменены.</source>
        <translation>The file “%1”, which remembers the previous settings, is damaged. The desktop&apos;s settings were not changed.</translation>
    </message>
    <message>
        <source>%1 Вернуть как было остальные настройки не удалось: %2</source>
        <translation>%1 The other settings could not be put back as they were: %2</translation>
    </message>
    <message>
        <source>%1 Остальные настройки возвращены как были.</source>
        <translation>%1 The other settings were put back as they were.</translation>
    </message>
    <message>
        <source>Тема курсоров «%1» применена: %2.</source>
        <translation>The cursor theme “%1” is applied: %2.</translation>
    </message>
    <message>
        <source>Возвращать нечего: curedit не менял тему курсоров рабочего стола.</source>
        <translation>Nothing to put back: curedit has not changed the desktop&apos;s cursor theme.</translation>
    </message>
    <message>
        <source>Ни одной из настроек, которые менял curedit, здесь больше нет: возвращать нечего.</source>
        <translation>None of the settings curedit changed is here any more: nothing to put back.</translation>
    </message>
    <message>
        <source>Прежняя тема курсоров возвращена: %1.</source>
        <translation>The previous cursor theme is back: %1.</translation>
    </message>
</context>
<context>
    <name>EditorProgram</name>
    <message>
        <source>не найден дисплей, окну редактора негде открыться. Команды convert, animate, set и install-theme работают и без него.</source>
        <translation>no display found: the editor’s window has nowhere to open. The commands convert, animate, set and install-theme work without one.</translation>
    </message>
</context>
<context>
    <name>FileTypes</name>
    <message>
        <source>Диск</source>
        <translation>Drive</translation>
    </message>
    <message>
        <source>Папка</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>Файл</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Файл %1</source>
        <translation>%1 File</translation>
    </message>
</context>
<context>
    <name>Files</name>
    <message numerus="yes">
        <source>%n байт|%n байт|%n байт</source>
        <translation>
            <numerusform>%n byte</numerusform>
            <numerusform>%n bytes</numerusform>
        </translation>
    </message>
    <message>
        <source>нет такого файла</source>
        <translation>no such file</translation>
    </message>
    <message>
        <source>нет такого каталога</source>
        <translation>no such folder</translation>
    </message>
    <message>
        <source>доступ запрещён</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>это каталог</source>
        <translation>this is a folder</translation>
    </message>
    <message>
        <source>часть пути не является каталогом</source>
        <translation>a part of the path is not a folder</translation>
    </message>
    <message>
        <source>слишком длинное имя</source>
        <translation>the name is too long</translation>
    </message>
    <message>
        <source>нет места на диске</source>
        <translation>no space left on the disk</translation>
    </message>
    <message>
        <source>превышена дисковая квота</source>
        <translation>disk quota exceeded</translation>
    </message>
    <message>
        <source>диск доступен только для чтения</source>
        <translation>the disk is read-only</translation>
    </message>
    <message>
        <source>ошибка ввода-вывода</source>
        <translation>input/output error</translation>
    </message>
    <message>
        <source>слишком много символических ссылок</source>
        <translation>too many symbolic links</translation>
    </message>
    <message>
        <source>открыто слишком много файлов</source>
        <translation>too many open files</translation>
    </message>
    <message>
        <source>файл слишком велик</source>
        <translation>the file is too large</translation>
    </message>
    <message>
        <source>недопустимое имя файла</source>
        <translation>invalid file name</translation>
    </message>
    <message>
        <source>файл занят</source>
        <translation>the file is busy</translation>
    </message>
    <message>
        <source>системная ошибка %1 (%2)</source>
        <translation>system error %1 (%2)</translation>
    </message>
    <message>
        <source>Не удалось сохранить файл «%1»: %2</source>
        <translation>Could not save file “%1”: %2</translation>
    </message>
    <message>
        <source>Не удалось открыть файл «%1»: %2</source>
        <translation>Could not open file “%1”: %2</translation>
    </message>
    <message>
        <source>Не удалось создать папку «%1»: %2</source>
        <translation>Could not create folder “%1”: %2</translation>
    </message>
    <message>
        <source>Не удалось создать ссылку «%1»: %2</source>
        <translation>Could not create link “%1”: %2</translation>
    </message>
    <message>
        <source>Не удалось удалить «%1»: %2</source>
        <translation>Could not remove “%1”: %2</translation>
    </message>
    <message>
        <source>файл слишком велик (%1)</source>
        <translation>the file is too large (%1)</translation>
    </message>
    <message>
        <source>это не обычный файл</source>
        <translation>this is not a regular file</translation>
    </message>
</context>
<context>
    <name>Formats</name>
    <message>
        <source>%1 или %2</source>
        <translation>%1 or %2</translation>
    </message>
</context>
<context>
    <name>Frames</name>
    <message>
        <source>кадров больше %1: столько анимированный курсор редактора не держит</source>
        <translation>more than %1 frames: the editor’s animated cursor holds no more</translation>
    </message>
    <message>
        <source>не указано ни одного рисунка</source>
        <translation>no picture was given</translation>
    </message>
</context>
<context>
    <name>Gif</name>
    <message>
        <source>это не GIF</source>
        <translation>this is not a GIF</translation>
    </message>
    <message>
        <source>GIF повреждён</source>
        <translation>the GIF is damaged</translation>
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
    <name>ImageImport</name>
    <message>
        <source>изображение повреждено</source>
        <translation>the image is damaged</translation>
    </message>
    <message>
        <source>изображение %1 × %2 больше допустимых %3 × %3</source>
        <translation>the image of %1 × %2 is larger than the allowed %3 × %3</translation>
    </message>
    <message>
        <source>JPEG из %1 проходов — больше допустимых %2</source>
        <translation>a JPEG of %1 scans is more than the allowed %2</translation>
    </message>
    <message>
        <source>JPEG %1 × %2 из нескольких проходов занял бы в памяти больше %3 МиБ</source>
        <translation>a JPEG of %1 × %2 in several scans would take more than %3 MiB of memory</translation>
    </message>
    <message>
        <source>сжатые данные изображения длиннее его строк</source>
        <translation>the compressed image data is longer than its rows</translation>
    </message>
    <message>
        <source>это не изображение и не файл курсора</source>
        <translation>this is neither an image nor a cursor file</translation>
    </message>
    <message>
        <source>заголовок изображения не называет его размер</source>
        <translation>the image header does not give its size</translation>
    </message>
    <message>
        <source>изображение %1 больше допустимых %2 × %2</source>
        <translation>the image of %1 is larger than the allowed %2 × %2</translation>
    </message>
    <message>
        <source>изображение %1 заняло бы в памяти больше %2 МиБ</source>
        <translation>the image of %1 would take more than %2 MiB of memory</translation>
    </message>
    <message numerus="yes">
        <source>Анимация GIF из %n кадра|Анимация GIF из %n кадров|Анимация GIF из %n кадров</source>
        <translation>
            <numerusform>GIF animation of %n frame</numerusform>
            <numerusform>GIF animation of %n frames</numerusform>
        </translation>
    </message>
    <message>
        <source>%1. %2</source>
        <translation>%1. %2</translation>
    </message>
    <message>
        <source>в GIF %1 кадров, а открыть можно не больше %2</source>
        <translation>the GIF has %1 frames, and at most %2 can be opened</translation>
    </message>
</context>
<context>
    <name>Jpeg</name>
    <message>
        <source>это не JPEG</source>
        <translation>this is not a JPEG</translation>
    </message>
    <message>
        <source>JPEG повреждён</source>
        <translation>the JPEG is damaged</translation>
    </message>
</context>
<context>
    <name>LibXcursor</name>
    <message>
        <source>файлы Xcursor читает библиотека %1, а её не удалось загрузить (%2)</source>
        <translation>Xcursor files are read by the library %1, which could not be loaded (%2)</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>ОК</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Скрыть подробности</source>
        <translation>Hide details</translation>
    </message>
    <message>
        <source>Подробнее</source>
        <translation>Details</translation>
    </message>
</context>
<context>
    <name>OpenCursor</name>
    <message>
        <source>%1; %2</source>
        <translation>%1; %2</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>активная точка %1 лежит вне изображения и перенесена в %2</source>
        <translation>the hotspot %1 lies outside the image and was moved to %2</translation>
    </message>
    <message>
        <source>переведено в чёрно-белое</source>
        <translation>turned black and white</translation>
    </message>
    <message numerus="yes">
        <source>В файле %n изображение (%1), просмотрены первые %2|В файле %n изображения (%1), просмотрены первые %2|В файле %n изображений (%1), просмотрены первые %2</source>
        <translation>
            <numerusform>The file holds %n image (%1), the first %2 looked at</numerusform>
            <numerusform>The file holds %n images (%1), the first %2 looked at</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>в файле %n изображение (%1), просмотрены первые %2|в файле %n изображения (%1), просмотрены первые %2|в файле %n изображений (%1), просмотрены первые %2</source>
        <translation>
            <numerusform>the file holds %n image (%1), the first %2 looked at</numerusform>
            <numerusform>the file holds %n images (%1), the first %2 looked at</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>В файле %n изображение (%1)|В файле %n изображения (%1)|В файле %n изображений (%1)</source>
        <translation>
            <numerusform>The file holds %n image (%1)</numerusform>
            <numerusform>The file holds %n images (%1)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>в файле %n изображение (%1)|в файле %n изображения (%1)|в файле %n изображений (%1)</source>
        <translation>
            <numerusform>the file holds %n image (%1)</numerusform>
            <numerusform>the file holds %n images (%1)</numerusform>
        </translation>
    </message>
    <message>
        <source>открыто %1</source>
        <translation>opened %1</translation>
    </message>
    <message numerus="yes">
        <source>%n бит|%n бита|%n бит</source>
        <translation>
            <numerusform>%n bit</numerusform>
            <numerusform>%n bits</numerusform>
        </translation>
    </message>
    <message>
        <source>Изображение %1</source>
        <translation>Image %1</translation>
    </message>
    <message>
        <source>изображение %1</source>
        <translation>image %1</translation>
    </message>
    <message numerus="yes">
        <source>%n бит на точку|%n бита на точку|%n бит на точку</source>
        <translation>
            <numerusform>%n bit per pixel</numerusform>
            <numerusform>%n bits per pixel</numerusform>
        </translation>
    </message>
    <message>
        <source>изображение %1 пропущено: %2</source>
        <translation>image %1 passed over: %2</translation>
    </message>
    <message>
        <source>у значка нет активной точки, она поставлена в %1</source>
        <translation>an icon has no hotspot, it was put at %1</translation>
    </message>
    <message>
        <source>файл записан не так, как его сохраняет редактор</source>
        <translation>the file is not written the way the editor saves it</translation>
    </message>
    <message>
        <source>Курсор Xcursor: %1</source>
        <translation>Xcursor cursor: %1</translation>
    </message>
    <message>
        <source>изображение не читается: %1</source>
        <translation>the image cannot be read: %1</translation>
    </message>
    <message numerus="yes">
        <source>ни одно из %n изображения не читается (изображение %1: %2)|ни одно из %n изображений не читается (изображение %1: %2)|ни одно из %n изображений не читается (изображение %1: %2)</source>
        <translation>
            <numerusform>the %n image cannot be read (image %1: %2)</numerusform>
            <numerusform>none of the %n images can be read (image %1: %2)</numerusform>
        </translation>
    </message>
    <message>
        <source>кадр %1 анимированного курсора не читается: %2</source>
        <translation>frame %1 of the animated cursor cannot be read: %2</translation>
    </message>
    <message>
        <source>кадр %1: %2</source>
        <translation>frame %1: %2</translation>
    </message>
    <message>
        <source>Анимированный курсор: %1, %2</source>
        <translation>Animated cursor: %1, %2</translation>
    </message>
    <message numerus="yes">
        <source>%n кадр|%n кадра|%n кадров</source>
        <translation>
            <numerusform>%n frame</numerusform>
            <numerusform>%n frames</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n шаг|%n шага|%n шагов</source>
        <translation>
            <numerusform>%n step</numerusform>
            <numerusform>%n steps</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>переведены ещё %n кадр|переведены ещё %n кадра|переведены ещё %n кадров</source>
        <translation>
            <numerusform>%n more frame converted</numerusform>
            <numerusform>%n more frames converted</numerusform>
        </translation>
    </message>
    <message>
        <source>у кадров разные активные точки, у всех взята точка первого кадра %1</source>
        <translation>the frames have different hotspots, all take the first frame’s hotspot %1</translation>
    </message>
    <message>
        <source>время 0 прочитано как 1/60 секунды</source>
        <translation>a time of 0 was read as 1/60 second</translation>
    </message>
    <message>
        <source>Активная точка %1 лежит вне изображения и перенесена в %2</source>
        <translation>The hotspot %1 lies outside the image and was moved to %2</translation>
    </message>
    <message>
        <source>время больше %1 мс прочитано как %1 мс</source>
        <translation>times longer than %1 ms read as %1 ms</translation>
    </message>
    <message>
        <source>в курсоре Xcursor %1 кадров, а открыть можно не больше %2</source>
        <translation>the Xcursor file has %1 frames, but at most %2 can be opened</translation>
    </message>
</context>
<context>
    <name>Picture</name>
    <message>
        <source>Записи hotspot нет, активная точка — клетка %1</source>
        <translation>No hotspot entry, the hotspot is cell %1</translation>
    </message>
    <message>
        <source>записи hotspot нет, активная точка — клетка %1</source>
        <translation>no hotspot entry, the hotspot is cell %1</translation>
    </message>
    <message>
        <source>Запись hotspot «%1» не понята, активная точка — клетка %2</source>
        <translation>The hotspot entry “%1” was not understood, the hotspot is cell %2</translation>
    </message>
    <message>
        <source>запись hotspot «%1» не понята, активная точка — клетка %2</source>
        <translation>the hotspot entry “%1” was not understood, the hotspot is cell %2</translation>
    </message>
    <message numerus="yes">
        <source>Изображение %1 %2 × %3, %n бит на точку, переведено в чёрно-белое|Изображение %1 %2 × %3, %n бита на точку, переведено в чёрно-белое|Изображение %1 %2 × %3, %n бит на точку, переведено в чёрно-белое</source>
        <translation>
            <numerusform>%1 image %2 × %3, %n bit per pixel, turned black and white</numerusform>
            <numerusform>%1 image %2 × %3, %n bits per pixel, turned black and white</numerusform>
        </translation>
    </message>
    <message>
        <source>%1; %2</source>
        <translation>%1; %2</translation>
    </message>
    <message numerus="yes">
        <source>Рисунок %1 × %2 разрезан на %n кадр|Рисунок %1 × %2 разрезан на %n кадра|Рисунок %1 × %2 разрезан на %n кадров</source>
        <translation>
            <numerusform>Picture %1 × %2 cut into %n frame</numerusform>
            <numerusform>Picture %1 × %2 cut into %n frames</numerusform>
        </translation>
    </message>
    <message>
        <source>%1. %2</source>
        <translation>%1. %2</translation>
    </message>
</context>
<context>
    <name>PngDecode</name>
    <message>
        <source>PNG повреждён</source>
        <translation>the PNG is damaged</translation>
    </message>
    <message>
        <source>PNG обрезан</source>
        <translation>the PNG is cut short</translation>
    </message>
    <message>
        <source>размер %1 больше %2</source>
        <translation>size %1 is larger than %2</translation>
    </message>
    <message>
        <source>не хватает памяти</source>
        <translation>not enough memory</translation>
    </message>
    <message>
        <source>заголовок изображения не называет его размер</source>
        <translation>the image header does not give its size</translation>
    </message>
    <message>
        <source>изображение %1 больше допустимых %2 × %2</source>
        <translation>the image of %1 is larger than the allowed %2 × %2</translation>
    </message>
    <message>
        <source>изображение %1 заняло бы в памяти больше %2 МиБ</source>
        <translation>the image of %1 would take more than %2 MiB of memory</translation>
    </message>
    <message>
        <source>изображение повреждено</source>
        <translation>the image is damaged</translation>
    </message>
</context>
<context>
    <name>PngImage</name>
    <message>
        <source>увеличение %1 вне допустимых 1…%2</source>
        <translation>scale %1 is outside the allowed 1…%2</translation>
    </message>
    <message>
        <source>не удалось закодировать PNG</source>
        <translation>could not encode the PNG</translation>
    </message>
</context>
<context>
    <name>Program</name>
    <message>
        <source>не удалось запустить редактор curedit-editor: %1</source>
        <translation>could not start the editor curedit-editor: %1</translation>
    </message>
</context>
<context>
    <name>Programs</name>
    <message>
        <source>программа «%1» завершилась с кодом %2</source>
        <translation>the program “%1” ended with code %2</translation>
    </message>
    <message>
        <source>программа «%1» завершилась с кодом %2: %3</source>
        <translation>the program “%1” ended with code %2: %3</translation>
    </message>
    <message>
        <source>не удалось запустить программу «%1»</source>
        <translation>the program “%1” could not be started</translation>
    </message>
    <message numerus="yes">
        <source>программа «%1» не ответила за %n секунду|программа «%1» не ответила за %n секунды|программа «%1» не ответила за %n секунд</source>
        <translation>
            <numerusform>the program “%1” gave no answer in %n second</numerusform>
            <numerusform>the program “%1” gave no answer in %n seconds</numerusform>
        </translation>
    </message>
    <message>
        <source>программа «%1» вывела слишком много текста</source>
        <translation>the program “%1” printed too much text</translation>
    </message>
    <message>
        <source>программа «%1» прервана сигналом %2</source>
        <translation>the program “%1” was stopped by signal %2</translation>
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
    <message>
        <source>«%1» — не сохранённый при выходе рисунок</source>
        <translation>“%1” is not a drawing kept at exit</translation>
    </message>
    <message>
        <source>«%1» записан не так, как рисунки при выходе</source>
        <translation>“%1” is not written the way drawings are kept at exit</translation>
    </message>
    <message>
        <source>В файле «%1» не имя файла</source>
        <translation>“%1” does not hold a file name</translation>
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
    <name>Sets</name>
    <message>
        <source>Набор «%1» — это источник или папка в нём, а источник только читается.</source>
        <translation>The set “%1” is the source or a folder in it, and the source is only read.</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>ошибка в записи файла</source>
        <translation>an error in the file’s contents</translation>
    </message>
    <message>
        <source>нет доступа</source>
        <translation>no access</translation>
    </message>
    <message>
        <source>«%1» не обычный файл</source>
        <translation>“%1” is not a regular file</translation>
    </message>
    <message>
        <source>файл «%1» больше %2 КиБ</source>
        <translation>file “%1” is larger than %2 KiB</translation>
    </message>
    <message>
        <source>файл «%1» прочитан не весь: %2</source>
        <translation>file “%1” was not read whole: %2</translation>
    </message>
    <message>
        <source>файл «%1» сейчас пишет другая программа</source>
        <translation>another program is writing file “%1” now</translation>
    </message>
    <message>
        <source>не удалось записать «%1»: нет доступа</source>
        <translation>could not write “%1”: no access</translation>
    </message>
    <message>
        <source>не удалось записать «%1»: %2</source>
        <translation>could not write “%1”: %2</translation>
    </message>
    <message>
        <source>Настройки: %1</source>
        <translation>Settings: %1</translation>
    </message>
</context>
<context>
    <name>Theme</name>
    <message>
        <source>Имя темы не может быть пустым.</source>
        <translation>The theme name cannot be empty.</translation>
    </message>
    <message>
        <source>Имя темы длиннее 64 знаков.</source>
        <translation>The theme name is longer than 64 characters.</translation>
    </message>
    <message>
        <source>Нет такой роли курсора: «%1».</source>
        <translation>No such cursor role: “%1”.</translation>
    </message>
    <message>
        <source>«%1» — символическая ссылка, а курсоры записываются только в саму папку темы.</source>
        <translation>“%1” is a symbolic link, and cursors are written only into the theme folder itself.</translation>
    </message>
    <message>
        <source>«%1» — не папка.</source>
        <translation>“%1” is not a folder.</translation>
    </message>
    <message>
        <source>Папка «%1» уже есть, и это не тема, установленная curedit.</source>
        <translation>Folder “%1” already exists and is not a theme installed by curedit.</translation>
    </message>
    <message>
        <source>Чтобы рабочий стол взял курсоры темы «%1», выберите её в его настройках или командой:
GNOME: gsettings set org.gnome.desktop.interface cursor-theme %1
KDE Plasma: plasma-apply-cursortheme %1
другие среды X11: XCURSOR_THEME=%1 в окружении сеанса.</source>
        <translation>For the desktop to take the cursors of theme “%1”, choose it in its settings or with a command:
GNOME: gsettings set org.gnome.desktop.interface cursor-theme %1
KDE Plasma: plasma-apply-cursortheme %1
other X11 desktops: XCURSOR_THEME=%1 in the session’s environment.</translation>
    </message>
    <message>
        <source>Не найдена домашняя папка: переменная HOME не задана, и в списке пользователей её нет. Тема не установлена.</source>
        <translation>No home folder found: the HOME variable is not set, and the user list does not have it. The theme was not installed.</translation>
    </message>
    <message>
        <source>В наборе нет ни одного курсора: тема не установлена.</source>
        <translation>The set holds no cursor: the theme was not installed.</translation>
    </message>
    <message>
        <source>Папка «%1» уже есть, и её создал не curedit.</source>
        <translation>Folder “%1” already exists and was not made by curedit.</translation>
    </message>
    <message>
        <source>Тема «%1» уже есть в папке «%2»: тема с тем же именем заменила бы её во всех программах.</source>
        <translation>The theme “%1” already exists in the folder “%2”: a theme of the same name would replace it in every program.</translation>
    </message>
    <message>
        <source>В имени темы допустимы только буквы, цифры, «_» и «-» (но не первым знаком): оно становится именем папки.</source>
        <translation>A theme name may hold only letters, digits, “_” and “-” (but not first): it becomes a folder name.</translation>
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
    <name>XcursorReader</name>
    <message>
        <source>файл Xcursor повреждён: %1</source>
        <translation>the Xcursor file is damaged: %1</translation>
    </message>
    <message>
        <source>файл Xcursor обрезан</source>
        <translation>the Xcursor file is cut short</translation>
    </message>
    <message numerus="yes">
        <source>заголовок %n байт|заголовок %n байт|заголовок %n байт</source>
        <translation>
            <numerusform>a header of %n byte</numerusform>
            <numerusform>a header of %n bytes</numerusform>
        </translation>
    </message>
    <message>
        <source>в оглавлении %1 записей</source>
        <translation>the table of contents has %1 entries</translation>
    </message>
    <message>
        <source>оглавление за пределами файла</source>
        <translation>the table of contents lies outside the file</translation>
    </message>
    <message>
        <source>изображение %1 за пределами файла</source>
        <translation>image %1 lies outside the file</translation>
    </message>
    <message>
        <source>изображение %1 не совпадает с оглавлением</source>
        <translation>image %1 does not match the table of contents</translation>
    </message>
    <message>
        <source>изображение %1 пустое</source>
        <translation>image %1 is empty</translation>
    </message>
    <message>
        <source>изображение %1 файла Xcursor размером %2 × %3 больше %4 × %4</source>
        <translation>image %1 of the Xcursor file, %2 × %3, is larger than %4 × %4</translation>
    </message>
    <message>
        <source>активная точка вне изображения %1</source>
        <translation>the hotspot lies outside image %1</translation>
    </message>
    <message>
        <source>изображение %1 обрезано</source>
        <translation>image %1 is cut short</translation>
    </message>
    <message>
        <source>изображения накладываются друг на друга</source>
        <translation>the images overlap</translation>
    </message>
    <message>
        <source>в файле нет ни одного изображения</source>
        <translation>the file holds no image</translation>
    </message>
    <message>
        <source>это не файл Xcursor</source>
        <translation>this is not an Xcursor file</translation>
    </message>
    <message>
        <source>libXcursor не смогла его прочитать</source>
        <translation>libXcursor could not read it</translation>
    </message>
</context>
<context>
    <name>XcursorWriter</name>
    <message>
        <source>активная точка %1 лежит вне рисунка, а в Xcursor она должна быть внутри изображения</source>
        <translation>the hotspot %1 lies outside the drawing, but in Xcursor it must be inside the image</translation>
    </message>
    <message>
        <source>Xcursor не умеет инвертировать: инверсивные клетки записаны шахматным узором чёрного и белого.</source>
        <translation>Xcursor cannot invert: inverse cells were written as a checkerboard of black and white.</translation>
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
    <message>
        <source>Кадры: щелчок показывает кадр (PageUp, PageDown), колесо листает, пробел воспроизводит</source>
        <translation>Frames: a click shows the frame (PageUp, PageDown), the wheel scrolls, Space plays</translation>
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
    <message>
        <source>В «%1» записан кадр %2 из %3. Все кадры записывает «Экспорт кадров в PNG…».</source>
        <translation>Frame %2 of %3 was written to “%1”. “Export Frames to PNG…” writes every frame.</translation>
    </message>
    <message>
        <source>Кадры из рисунков</source>
        <translation>Frames from Pictures</translation>
    </message>
    <message>
        <source>Курсоры (*.cur *.ani)</source>
        <translation>Cursors (*.cur *.ani)</translation>
    </message>
    <message>
        <source>«%1»: %2</source>
        <translation>“%1”: %2</translation>
    </message>
    <message>
        <source>Экспорт кадров в PNG</source>
        <translation>Export Frames to PNG</translation>
    </message>
    <message>
        <source>Записано кадров: %1, от «%2» до «%3».</source>
        <translation>Frames written: %1, from “%2” to “%3”.</translation>
    </message>
    <message>
        <source>Несохранённые изменения заменены; «Отменить» (Ctrl+Z) вернёт их</source>
        <translation>Unsaved changes replaced; “Undo” (Ctrl+Z) brings them back</translation>
    </message>
    <message>
        <source>Всем кадрам</source>
        <translation>Every frame</translation>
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
    <message>
        <source>Указатель здесь сам рисунок. Инверсные точки указатель Wayland не показывает: они нарисованы под ним, как в таблице.</source>
        <translation>Here the pointer is the drawing itself. A Wayland pointer cannot show inverse pixels: they are drawn beneath it, as in the table.</translation>
    </message>
    <message>
        <source>В натуральную величину: 1× — точка рисунка на точку экрана</source>
        <translation>Actual size: 1× is one cell to one screen pixel</translation>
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
        <source>Имя файла слишком длинное: вместе с «%1» оно занимает %2 байт, а папка вмещает имена не длиннее %3 байт. Сократите имя.</source>
        <translation>The file name is too long: with “%1” it takes %2 bytes, and the folder holds names of at most %3 bytes. Shorten the name.</translation>
    </message>
    <message>
        <source>Кадров больше одного: сохраняется анимированный курсор «%1»</source>
        <translation>More than one frame: it is saved as an animated cursor “%1”</translation>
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
    <message>
        <source>не взят</source>
        <translation>not taken</translation>
    </message>
    <message>
        <source>точно</source>
        <translation>exact</translation>
    </message>
    <message>
        <source>преобразован</source>
        <translation>converted</translation>
    </message>
    <message>
        <source>«%1»: в «%2», %3</source>
        <translation>“%1”: to “%2”, %3</translation>
    </message>
    <message>
        <source>«%1»: из «%2», %3</source>
        <translation>“%1”: from “%2”, %3</translation>
    </message>
    <message>
        <source>Ролей без курсора: %1</source>
        <translation>Roles without a cursor: %1</translation>
    </message>
    <message>
        <source>Не взято файлов: %1</source>
        <translation>Files not taken: %1</translation>
    </message>
    <message>
        <source>… и ещё %1 — см. «Подробнее»</source>
        <translation>… and %1 more: see “Details”</translation>
    </message>
    <message>
        <source>Применить…</source>
        <translation>Apply…</translation>
    </message>
    <message>
        <source>Сделать установленную тему курсоров темой рабочего стола</source>
        <translation>Make an installed cursor theme the desktop&apos;s</translation>
    </message>
    <message>
        <source>Вернуть прежний</source>
        <translation>Restore previous</translation>
    </message>
    <message>
        <source>Вернуть тему курсоров, что была до «Применить»</source>
        <translation>Put back the cursor theme from before “Apply”</translation>
    </message>
    <message>
        <source>Установлено в тему «%1». «Применить…» сделает её темой рабочего стола.</source>
        <translation>Installed into the theme “%1”. “Apply…” makes it the desktop&apos;s.</translation>
    </message>
    <message>
        <source>Применить тему курсоров</source>
        <translation>Apply a cursor theme</translation>
    </message>
    <message>
        <source>Имя установленной темы курсоров:</source>
        <translation>Name of the installed cursor theme:</translation>
    </message>
    <message>
        <source>Применить</source>
        <translation>Apply</translation>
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
