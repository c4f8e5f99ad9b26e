#include "app/commandline.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <limits>
#include <optional>
#include <string_view>

#include "core/text.h"

namespace curedit {

namespace {

// A lone "-" is an operand, which lets it stand for standard output as OUT. "--" does count as an
// option here, so the loop has to test for it before it reports unknown ones.
bool isOption(const std::string& word) { return word.size() > 1 && word[0] == '-'; }

// A usage error in the language spoken now.
UsageError usageError(TextKey key, std::vector<Text> arguments = {}) {
    return UsageError{Text(key, std::move(arguments)).shown()};
}

// A word of the command line, put into a message as it is.
Text asIs(const std::string& text) { return Text::verbatim(text); }

constexpr TextKey kUnknownFormat =
    CUREDIT_TEXT("CommandLine", "неизвестный формат «%1»: нужен cur, ani, png или xcursor");

// ---- The options ---------------------------------------------------------------------------

enum Option : unsigned { kTo = 1, kMs = 2, kFolder = 4, kForce = 8, kApply = 16, kUndo = 32 };

// What the words after a command's name hold, gathered alike for every command.
struct Words {
    std::vector<std::string> operands;
    std::optional<std::string> to, ms, folder;
    bool force = false;
    bool apply = false;
    bool undo = false;

    std::string operand(std::size_t i) const { return i < operands.size() ? operands[i] : ""; }
};

struct OptionRow {
    Option option;
    std::string_view name;
    // Where its value goes, the next word; or, for an option that is all there is, what it
    // sets.
    std::optional<std::string> Words::*value = nullptr;
    bool Words::*flag = nullptr;
    bool joined = false;  // the value may also follow "=" in the same word
    TextKey twice = {};
    // What to say when no value follows, and whether an empty one counts as none. --to's
    // message is the command's: what it converts to.
    TextKey missing = {};
    bool emptyIsMissing = false;
};

constexpr OptionRow kOptions[] = {
    {.option = kTo,
     .name = "--to",
     .value = &Words::to,
     .joined = true,
     .twice = CUREDIT_TEXT("CommandLine", "параметр --to указан дважды")},
    {.option = kMs,
     .name = "--ms",
     .value = &Words::ms,
     .joined = true,
     .twice = CUREDIT_TEXT("CommandLine", "параметр --ms указан дважды"),
     .missing = CUREDIT_TEXT("CommandLine", "после --ms нужно время кадра в миллисекундах")},
    {.option = kFolder,
     .name = "-o",
     .value = &Words::folder,
     .twice = CUREDIT_TEXT("CommandLine", "параметр -o указан дважды"),
     .missing = CUREDIT_TEXT("CommandLine", "после -o нужна ПАПКА"),
     .emptyIsMissing = true},
    {.option = kForce, .name = "--force", .flag = &Words::force},
    {.option = kApply, .name = "--apply", .flag = &Words::apply},
    {.option = kUndo, .name = "--undo", .flag = &Words::undo},
};

// ---- The commands --------------------------------------------------------------------------

ParsedCommand makeEdit(const Words& words) { return EditCommand{words.operand(0)}; }

ParsedCommand makeConvert(const Words& words) {
    // "-" is standard output, where a cursor goes unless --to says otherwise.
    const std::string& output = words.operands[1];
    const ConvertFormat format = words.to        ? formatByName(*words.to)
                                 : output == "-" ? &curFormat()
                                                 : formatOfPath(output);
    if (format) return ConvertCommand{words.operands[0], output, format};
    if (words.to) return usageError(kUnknownFormat, {asIs(*words.to)});
    return usageError(CUREDIT_TEXT("CommandLine",
                                   "по имени «%1» не понять формат: укажите --to cur, ani, png "
                                   "или xcursor"),
                      {asIs(output)});
}

ParsedCommand makeBatchConvert(const Words& words) {
    // As for OUT, "-" is no name of a file: a folder of that name is ./-.
    if (*words.folder == "-")
        return usageError(CUREDIT_TEXT("CommandLine",
                                       "после -o нужна ПАПКА, а не стандартный вывод; папка с "
                                       "именем «-» — это ./-"));
    ConvertFormat format = nullptr;
    if (words.to && !(format = formatByName(*words.to)))
        return usageError(kUnknownFormat, {asIs(*words.to)});
    return BatchConvertCommand{words.operands, *words.folder, format};
}

ParsedCommand makeInstallTheme(const Words& words) {
    return InstallThemeCommand{words.operands[0], words.operands[1], words.operands[2],
                               words.force};
}

ParsedCommand makeAnimate(const Words& words) {
    int time = 0;
    if (const std::optional<std::string>& ms = words.ms) {
        const bool digits =
            !ms->empty() && ms->size() <= 5 &&
            std::all_of(ms->begin(), ms->end(), [](char c) { return c >= '0' && c <= '9'; });
        time = digits ? std::stoi(*ms) : 0;
        if (time < 10 || time > 10000)
            return usageError(CUREDIT_TEXT("CommandLine",
                                           "время кадра «%1»: нужно целое число миллисекунд от "
                                           "10 до 10000"),
                              {asIs(*ms)});
    }
    // A forgotten OUT would make the first frame the output: only an .ani, never a frame.
    const std::string& out = words.operands[0];
    if (out != "-" && formatOfPath(out) != &aniFormat())
        return usageError(
            CUREDIT_TEXT("CommandLine", "animate: ВЫХОД «%1» должен оканчиваться на .ani"),
            {asIs(out)});
    const auto same = [&out](const std::string& frame) {
        return std::filesystem::path(frame).lexically_normal() ==
               std::filesystem::path(out).lexically_normal();
    };
    if (std::any_of(words.operands.begin() + 1, words.operands.end(), same))
        return usageError(CUREDIT_TEXT("CommandLine", "animate: ВЫХОД «%1» — это один из КАДРОВ"),
                          {asIs(out)});
    return AnimateCommand{
        words.operands[0], {words.operands.begin() + 1, words.operands.end()}, time};
}

ParsedCommand makeSetImport(const Words& words) {
    return SetCommand{
        .action = SetAction::Import, .set = words.operands[1], .source = words.operands[0]};
}

ParsedCommand makeSetBuild(const Words& words) {
    if (!words.to)
        return usageError(
            CUREDIT_TEXT("CommandLine", "set build: нужен --to xcursor или --to windows"));
    if (*words.to != "xcursor" && *words.to != "windows")
        return usageError(
            CUREDIT_TEXT("CommandLine", "неизвестный вид «%1»: нужен xcursor или windows"),
            {asIs(*words.to)});
    return SetCommand{.action = SetAction::Build,
                      .set = words.operands[0],
                      .out = words.operands[1],
                      .to = *words.to == "xcursor" ? BuildTarget::Xcursor : BuildTarget::Windows,
                      .force = words.force};
}

ParsedCommand makeSetInstall(const Words& words) {
    // The theme's name may be left out: the set's own name, or the usual one, is taken.
    return SetCommand{.action = SetAction::Install,
                      .set = words.operands[0],
                      .theme = words.operand(1),
                      .force = words.force,
                      .apply = words.apply};
}

ParsedCommand makeSetApply(const Words& words) {
    // Either a theme to make the desktop's, or --undo to take the last one back: not both.
    if (words.undo == !words.operands.empty())
        return usageError(CUREDIT_TEXT("CommandLine", "set apply: нужна ТЕМА или --undo"));
    return SetCommand{.action = SetAction::Apply, .theme = words.operand(0), .undo = words.undo};
}

constexpr std::size_t kAny = std::numeric_limits<std::size_t>::max();

struct CommandRow {
    // The words that name it: a group's word before its own ("set import"), or its own
    // alone; none for the editor.
    std::string_view group = {};
    std::string_view word = {};
    unsigned options = 0;
    // An option that makes the words this command rather than the first of its name.
    unsigned chosenBy = 0;
    std::size_t leastOperands = 0;
    std::size_t mostOperands = 0;
    TextKey tooFew = {};
    TextKey toWithoutValue = {};  // when it takes --to
    ParsedCommand (*make)(const Words&) = nullptr;
};

constexpr TextKey kToWithoutFormat =
    CUREDIT_TEXT("CommandLine", "после --to нужен формат: cur, ani, png или xcursor");

// The one table of the grammar; the usage text says the same in words.
constexpr CommandRow kCommands[] = {
    {.mostOperands = 1, .make = makeEdit},
    {.word = "convert",
     .options = kTo | kFolder,
     .leastOperands = 2,
     .mostOperands = 2,
     .tooFew = CUREDIT_TEXT("CommandLine", "convert: нужны ВХОД и ВЫХОД"),
     .toWithoutValue = kToWithoutFormat,
     .make = makeConvert},
    {.word = "convert",
     .options = kTo | kFolder,
     .chosenBy = kFolder,
     .leastOperands = 1,
     .mostOperands = kAny,
     .tooFew = CUREDIT_TEXT("CommandLine", "convert: нужен хотя бы один ВХОД"),
     .toWithoutValue = kToWithoutFormat,
     .make = makeBatchConvert},
    {.word = "install-theme",
     .options = kForce,
     .leastOperands = 3,
     .mostOperands = 3,
     .tooFew = CUREDIT_TEXT("CommandLine", "install-theme: нужны ВХОД, ТЕМА и РОЛЬ"),
     .make = makeInstallTheme},
    {.word = "animate",
     .options = kMs,
     .leastOperands = 2,
     .mostOperands = kAny,
     .tooFew = CUREDIT_TEXT("CommandLine", "animate: нужны ВЫХОД и хотя бы один КАДР"),
     .make = makeAnimate},
    {.group = "set",
     .word = "import",
     .leastOperands = 2,
     .mostOperands = 2,
     .tooFew = CUREDIT_TEXT("CommandLine", "set import: нужны ИСТОЧНИК и НАБОР"),
     .make = makeSetImport},
    {.group = "set",
     .word = "build",
     .options = kTo | kForce,
     .leastOperands = 2,
     .mostOperands = 2,
     .tooFew = CUREDIT_TEXT("CommandLine", "set build: нужны НАБОР и ВЫХОД"),
     .toWithoutValue = CUREDIT_TEXT("CommandLine", "после --to нужен вид: xcursor или windows"),
     .make = makeSetBuild},
    {.group = "set",
     .word = "install",
     .options = kForce | kApply,
     .leastOperands = 1,
     .mostOperands = 2,
     .tooFew = CUREDIT_TEXT("CommandLine", "set install: нужен НАБОР"),
     .make = makeSetInstall},
    {.group = "set",
     .word = "apply",
     .options = kUndo,
     .leastOperands = 0,
     .mostOperands = 1,
     .make = makeSetApply},
};

// The word that opens commands of two words, and what to say when the second is none of them.
struct CommandGroup {
    std::string_view word;
    TextKey missing;
    TextKey unknown;
};

constexpr CommandGroup kGroups[] = {
    {"set", CUREDIT_TEXT("CommandLine", "set: нужна команда import, build, install или apply"),
     CUREDIT_TEXT("CommandLine",
                  "set: неизвестная команда «%1»: нужна import, build, install или apply")},
};

// How many letters must be put in, taken out or changed to make a into b.
std::size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// What to say of a first word that names no command but is followed by more words than the
// editor takes, when it cannot be a file's name either (no '/', no '.'): the command it was
// meant to be, when one is a slip away.
std::optional<ParsedCommand> unknownCommand(const std::vector<std::string>& arguments) {
    const std::string& word = arguments[0];
    if (arguments.size() < 2 || word.find_first_of("/.") != std::string::npos || word[0] == '-')
        return std::nullopt;
    std::string_view nearest;
    std::size_t distance = 3;  // two slips at most
    const auto consider = [&](std::string_view name) {
        if (const std::size_t d = editDistance(word, name); d < distance) {
            distance = d;
            nearest = name;
        }
    };
    for (const CommandRow& row : kCommands)
        if (row.group.empty() && !row.word.empty()) consider(row.word);
    for (const CommandGroup& group : kGroups) consider(group.word);
    if (nearest.empty())
        return usageError(CUREDIT_TEXT("CommandLine", "неизвестная команда «%1»"), {asIs(word)});
    return usageError(CUREDIT_TEXT("CommandLine", "неизвестная команда «%1»; может быть, «%2»?"),
                      {asIs(word), asIs(std::string(nearest))});
}

// The first row of that name, or null.
const CommandRow* commandNamed(std::string_view group, std::string_view word) {
    for (const CommandRow& row : kCommands)
        if (row.group == group && row.word == word) return &row;
    return nullptr;
}

}  // namespace

ParsedCommand parseCommandLine(const std::vector<std::string>& arguments) {
    // Asking for help is never a mistake, whatever else the line holds.
    const auto optionsEnd = std::find(arguments.begin(), arguments.end(), "--");
    auto given = [&](const char* option) {
        return std::find(arguments.begin(), optionsEnd, option) != optionsEnd;
    };
    if (given("--help") || given("-h")) return HelpCommand{};
    if (given("--version")) return VersionCommand{};

    // Command words count only first: a file of that name opens as ./convert.
    const CommandRow* command = commandNamed("", "");
    std::size_t next = 0;
    if (!arguments.empty() && !arguments[0].empty()) {
        if (const CommandRow* named = commandNamed("", arguments[0])) {
            command = named;
            next = 1;
        } else if (std::none_of(kGroups, std::end(kGroups),
                                [&](const CommandGroup& g) { return g.word == arguments[0]; })) {
            if (std::optional<ParsedCommand> unknown = unknownCommand(arguments)) return *unknown;
        }
        for (const CommandGroup& group : kGroups) {
            if (arguments[0] != group.word) continue;
            const std::string action = arguments.size() > 1 ? arguments[1] : std::string();
            if (action.empty()) return usageError(group.missing);
            command = commandNamed(group.word, action);
            if (!command) return usageError(group.unknown, {asIs(action)});
            next = 2;
        }
    }

    Words words;
    unsigned givenOptions = 0;
    bool optionsEnded = false;
    for (; next < arguments.size(); ++next) {
        const std::string& word = arguments[next];
        if (optionsEnded || !isOption(word)) {
            if (word.empty())
                return usageError(CUREDIT_TEXT("CommandLine", "пустой аргумент вместо имени"));
            words.operands.push_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        const OptionRow* option = nullptr;
        for (const OptionRow& row : kOptions)
            if ((command->options & row.option) &&
                (word == row.name || (row.joined && word.starts_with(std::string(row.name) + "="))))
                option = &row;
        if (!option)
            return usageError(CUREDIT_TEXT("CommandLine", "неизвестный параметр «%1»"),
                              {asIs(word)});
        givenOptions |= option->option;
        if (option->flag) {
            words.*option->flag = true;
            continue;
        }
        std::optional<std::string>& value = words.*option->value;
        if (value) return usageError(option->twice);
        if (word != option->name)
            value = word.substr(option->name.size() + 1);
        else if (next + 1 < arguments.size() &&
                 !(option->emptyIsMissing && arguments[next + 1].empty()))
            value = arguments[++next];
        else
            return usageError(option->option == kTo ? command->toWithoutValue : option->missing);
    }

    for (const CommandRow& row : kCommands)
        if (row.group == command->group && row.word == command->word &&
            (givenOptions & row.chosenBy))
            command = &row;
    if (words.operands.size() > command->mostOperands)
        return usageError(CUREDIT_TEXT("CommandLine", "лишний аргумент «%1»"),
                          {asIs(words.operands[command->mostOperands])});
    if (words.operands.size() < command->leastOperands) return usageError(command->tooFew);
    return command->make(words);
}

std::vector<std::string> drawingInputs(const ParsedCommand& command) {
    if (const auto* convert = std::get_if<ConvertCommand>(&command)) return {convert->input};
    if (const auto* batch = std::get_if<BatchConvertCommand>(&command)) return batch->inputs;
    if (const auto* install = std::get_if<InstallThemeCommand>(&command)) return {install->input};
    if (const auto* animate = std::get_if<AnimateCommand>(&command)) return animate->frames;
    return {};
}

// The usage as one text, so that a language lays it out its own way.
// clang-format off
constexpr TextKey kUsage = CUREDIT_TEXT("CommandLine",
    "Использование:\n"
    "  curedit [ФАЙЛ]\n"
    "      открыть редактор, а в нём ФАЙЛ, если он указан\n"
    "  curedit convert ВХОД ВЫХОД [--to cur|ani|png|xcursor]\n"
    "      преобразовать курсор ВХОД в файл ВЫХОД без окна; формат — по --to или по\n"
    "      расширению ВЫХОДА (.cur, .ani, .png); ВЫХОД «-» — в стандартный вывод\n"
    "      (.cur, если нет --to), файл с именем «-» — это ./-; анимацию хранят .ani и\n"
    "      xcursor, а в .cur и .png идёт её первый кадр\n"
    "  curedit convert ВХОД... -o ПАПКА [--to cur|ani|png|xcursor]\n"
    "      преобразовать каждый ВХОД в файл ПАПКИ (её создаст): имя ВХОДА без\n"
    "      расширения и расширение формата (у xcursor его нет); без --to анимация\n"
    "      идёт в .ani, а курсор без анимации — в .cur; у двух ВХОДОВ не может быть\n"
    "      одного имени без расширения; не преобразованный ВХОД назван в stderr,\n"
    "      остальные записываются, код выхода тогда 1\n"
    "  curedit install-theme ВХОД ТЕМА РОЛЬ [--force]\n"
    "      установить курсор ВХОД в тему курсоров ~/.icons/ТЕМА под именем X11 РОЛЬ\n"
    "      (например, left_ptr); --force разрешает писать в чужую папку темы\n"
    "  curedit animate ВЫХОД КАДР... [--ms N]\n"
    "      собрать анимированный курсор ВЫХОД (.ani) из кадров КАДР по порядку;\n"
    "      --ms задаёт время каждого кадра (от 10 до 10000 мс), иначе 100 мс\n"
    "  curedit set import ИСТОЧНИК НАБОР\n"
    "      собрать в папку НАБОР курсоры темы Xcursor, схемы Windows (install.inf)\n"
    "      или папки файлов .cur/.ani с именами ролей\n"
    "  curedit set build НАБОР --to xcursor|windows ВЫХОД [--force]\n"
    "      сделать из набора тему Xcursor или схему Windows в папке ВЫХОД\n"
    "  curedit set install НАБОР [ТЕМА] [--force] [--apply]\n"
    "      установить весь набор в тему курсоров ~/.icons/ТЕМА одним целым: при\n"
    "      отказе тема остаётся какой была; с --apply сделать её темой рабочего стола\n"
    "  curedit set apply ТЕМА | --undo\n"
    "      сделать установленную тему курсоров темой рабочего стола (GNOME, KDE,\n"
    "      Xfce, X11) или вернуть прежние настройки\n"
    "  curedit --help\n"
    "      показать эту справку\n"
    "  curedit --version\n"
    "      показать версию\n"
    "\n"
    "Слова convert, install-theme, animate и set — команды только на первом месте;\n"
    "файл с таким именем открывается как ./convert. После «--» параметров больше нет.\n"
    "Код выхода: 0 — успех, 1 — отказ (причина в stderr), 2 — ошибка в командной строке.\n");
// clang-format on

std::string usageText() { return Text(kUsage).shown(); }

}  // namespace curedit
