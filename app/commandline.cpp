#include "app/commandline.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

#include "core/text.h"

namespace curedit {

namespace {

enum class Command { Edit, Convert, InstallTheme, Animate, SetImport, SetBuild, SetInstall };

bool isOption(const std::string& word) { return word.size() > 1 && word[0] == '-'; }

// A usage error in the language spoken now.
UsageError usageError(TextKey key, std::vector<Text> arguments = {}) {
    return UsageError{Text(key, std::move(arguments)).shown()};
}

// A word of the command line, put into a message as it is.
Text asIs(const std::string& text) { return Text::verbatim(text); }

bool endsWithNoCase(const std::string& text, const std::string& suffix) {
    if (text.size() < suffix.size()) return false;
    return std::equal(suffix.rbegin(), suffix.rend(), text.rbegin(), [](char lower, char c) {
        return std::tolower(static_cast<unsigned char>(c)) == lower;
    });
}

std::optional<ConvertFormat> formatNamed(const std::string& name) {
    if (name == "cur") return ConvertFormat::Cur;
    if (name == "ani") return ConvertFormat::Ani;
    if (name == "png") return ConvertFormat::Png;
    if (name == "xcursor") return ConvertFormat::Xcursor;
    return std::nullopt;
}

std::optional<ConvertFormat> formatOfExtension(const std::string& path) {
    if (endsWithNoCase(path, ".cur")) return ConvertFormat::Cur;
    if (endsWithNoCase(path, ".ani")) return ConvertFormat::Ani;
    if (endsWithNoCase(path, ".png")) return ConvertFormat::Png;
    return std::nullopt;
}

// How many operands a command takes, and what to say when there are fewer.
struct Operands {
    std::size_t count;
    TextKey tooFew;
};

Operands operandsOf(Command command) {
    switch (command) {
        case Command::Convert:
            return {2, CUREDIT_TEXT("CommandLine", "convert: нужны ВХОД и ВЫХОД")};
        case Command::InstallTheme:
            return {3, CUREDIT_TEXT("CommandLine", "install-theme: нужны ВХОД, ТЕМА и РОЛЬ")};
        case Command::Animate:
            return {2, CUREDIT_TEXT("CommandLine", "animate: нужны ВЫХОД и хотя бы один КАДР")};
        case Command::SetImport:
            return {2, CUREDIT_TEXT("CommandLine", "set import: нужны ИСТОЧНИК и НАБОР")};
        case Command::SetBuild:
            return {2, CUREDIT_TEXT("CommandLine", "set build: нужны НАБОР и ВЫХОД")};
        case Command::SetInstall:
            return {2, CUREDIT_TEXT("CommandLine", "set install: нужен НАБОР")};
        case Command::Edit:
            break;
    }
    return {1, {nullptr, nullptr}};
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

    Command command = Command::Edit;
    std::size_t next = 0;
    if (!arguments.empty() && arguments[0] == "convert") {
        command = Command::Convert;
        next = 1;
    } else if (!arguments.empty() && arguments[0] == "install-theme") {
        command = Command::InstallTheme;
        next = 1;
    } else if (!arguments.empty() && arguments[0] == "animate") {
        command = Command::Animate;
        next = 1;
    } else if (!arguments.empty() && arguments[0] == "set") {
        const std::string action = arguments.size() > 1 ? arguments[1] : std::string();
        if (action == "import")
            command = Command::SetImport;
        else if (action == "build")
            command = Command::SetBuild;
        else if (action == "install")
            command = Command::SetInstall;
        else if (action.empty())
            return usageError(
                CUREDIT_TEXT("CommandLine", "set: нужна команда import, build или install"));
        else
            return usageError(CUREDIT_TEXT("CommandLine",
                                           "set: неизвестная команда «%1»: нужна import, build "
                                           "или install"),
                              {asIs(action)});
        next = 2;
    }
    const bool takesTo = command == Command::Convert || command == Command::SetBuild;
    const bool takesForce = command == Command::InstallTheme || command == Command::SetBuild ||
                            command == Command::SetInstall;

    std::vector<std::string> operands;
    std::optional<std::string> to;
    std::optional<std::string> ms;
    std::optional<std::string> folder;
    bool force = false;
    bool optionsEnded = false;
    for (; next < arguments.size(); ++next) {
        const std::string& word = arguments[next];
        if (optionsEnded || !isOption(word)) {
            if (word.empty())
                return usageError(CUREDIT_TEXT("CommandLine", "пустой аргумент вместо имени"));
            operands.push_back(word);
        } else if (word == "--") {
            optionsEnded = true;
        } else if (takesTo && (word == "--to" || word.starts_with("--to="))) {
            if (to) return usageError(CUREDIT_TEXT("CommandLine", "параметр --to указан дважды"));
            if (word != "--to") {
                to = word.substr(5);
            } else if (next + 1 < arguments.size()) {
                to = arguments[++next];
            } else {
                return usageError(
                    command == Command::SetBuild
                        ? CUREDIT_TEXT("CommandLine", "после --to нужен вид: xcursor или windows")
                        : CUREDIT_TEXT("CommandLine",
                                       "после --to нужен формат: cur, ani, png или xcursor"));
            }
        } else if (command == Command::Animate && (word == "--ms" || word.starts_with("--ms="))) {
            if (ms) return usageError(CUREDIT_TEXT("CommandLine", "параметр --ms указан дважды"));
            if (word != "--ms") {
                ms = word.substr(5);
            } else if (next + 1 < arguments.size()) {
                ms = arguments[++next];
            } else {
                return usageError(
                    CUREDIT_TEXT("CommandLine", "после --ms нужно время кадра в миллисекундах"));
            }
        } else if (command == Command::Convert && word == "-o") {
            if (folder) return usageError(CUREDIT_TEXT("CommandLine", "параметр -o указан дважды"));
            if (next + 1 >= arguments.size() || arguments[next + 1].empty())
                return usageError(CUREDIT_TEXT("CommandLine", "после -o нужна ПАПКА"));
            folder = arguments[++next];
        } else if (takesForce && word == "--force") {
            force = true;
        } else {
            return usageError(CUREDIT_TEXT("CommandLine", "неизвестный параметр «%1»"),
                              {asIs(word)});
        }
    }

    const Operands wanted = operandsOf(command);
    if (folder) {
        if (operands.empty())
            return usageError(CUREDIT_TEXT("CommandLine", "convert: нужен хотя бы один ВХОД"));
        // As for OUT, "-" is no name of a file: a folder of that name is ./-.
        if (*folder == "-")
            return usageError(CUREDIT_TEXT("CommandLine",
                                           "после -o нужна ПАПКА, а не стандартный вывод; папка "
                                           "с именем «-» — это ./-"));
        std::optional<ConvertFormat> format;
        if (to && !(format = formatNamed(*to)))
            return usageError(CUREDIT_TEXT("CommandLine",
                                           "неизвестный формат «%1»: нужен cur, ani, png или "
                                           "xcursor"),
                              {asIs(*to)});
        return BatchConvertCommand{operands, *folder, format};
    }
    if (command == Command::Animate) {
        if (operands.size() < wanted.count) return usageError(wanted.tooFew);
        int time = 0;
        if (ms) {
            const bool digits =
                !ms->empty() && ms->size() <= 5 &&
                std::all_of(ms->begin(), ms->end(), [](char c) { return c >= '0' && c <= '9'; });
            time = digits ? std::stoi(*ms) : 0;
            if (time < 10 || time > 10000)
                return usageError(CUREDIT_TEXT("CommandLine",
                                               "время кадра «%1»: нужно целое число миллисекунд "
                                               "от 10 до 10000"),
                                  {asIs(*ms)});
        }
        // A forgotten OUT would make the first frame the output: only an .ani, never a frame.
        const std::string& out = operands[0];
        if (out != "-" && !endsWithNoCase(out, ".ani"))
            return usageError(
                CUREDIT_TEXT("CommandLine", "animate: ВЫХОД «%1» должен оканчиваться на .ani"),
                {asIs(out)});
        const auto same = [&out](const std::string& frame) {
            return std::filesystem::path(frame).lexically_normal() ==
                   std::filesystem::path(out).lexically_normal();
        };
        if (std::any_of(operands.begin() + 1, operands.end(), same))
            return usageError(
                CUREDIT_TEXT("CommandLine", "animate: ВЫХОД «%1» — это один из КАДРОВ"),
                {asIs(out)});
        return AnimateCommand{operands[0], {operands.begin() + 1, operands.end()}, time};
    }
    if (operands.size() > wanted.count)
        return usageError(CUREDIT_TEXT("CommandLine", "лишний аргумент «%1»"),
                          {asIs(operands[wanted.count])});
    if (command == Command::Edit) return EditCommand{operands.empty() ? "" : operands[0]};
    // A set's theme name may be left out: the set's own name, or the usual one, is taken.
    const std::size_t needed = command == Command::SetInstall ? 1 : wanted.count;
    if (operands.size() < needed) return usageError(wanted.tooFew);

    switch (command) {
        case Command::SetImport:
            return SetCommand{
                .action = SetAction::Import, .set = operands[1], .source = operands[0]};
        case Command::SetInstall:
            return SetCommand{.action = SetAction::Install,
                              .set = operands[0],
                              .theme = operands.size() > 1 ? operands[1] : std::string(),
                              .force = force};
        case Command::SetBuild:
            if (!to)
                return usageError(
                    CUREDIT_TEXT("CommandLine", "set build: нужен --to xcursor или --to windows"));
            if (*to != "xcursor" && *to != "windows")
                return usageError(
                    CUREDIT_TEXT("CommandLine", "неизвестный вид «%1»: нужен xcursor или windows"),
                    {asIs(*to)});
            return SetCommand{.action = SetAction::Build,
                              .set = operands[0],
                              .out = operands[1],
                              .to = *to == "xcursor" ? BuildTarget::Xcursor : BuildTarget::Windows,
                              .force = force};
        default:
            break;
    }

    if (command == Command::InstallTheme)
        return InstallThemeCommand{operands[0], operands[1], operands[2], force};

    // "-" is standard output, where a cursor goes unless --to says otherwise.
    const std::optional<ConvertFormat> format = to ? formatNamed(*to)
                                                : operands[1] == "-"
                                                    ? ConvertFormat::Cur
                                                    : formatOfExtension(operands[1]);
    if (!format) {
        if (to)
            return usageError(CUREDIT_TEXT("CommandLine",
                                           "неизвестный формат «%1»: нужен cur, ani, png или "
                                           "xcursor"),
                              {asIs(*to)});
        return usageError(CUREDIT_TEXT("CommandLine",
                                       "по имени «%1» не понять формат: укажите --to cur, ani, "
                                       "png или xcursor"),
                          {asIs(operands[1])});
    }
    return ConvertCommand{operands[0], operands[1], *format};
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
    "  curedit set install НАБОР [ТЕМА] [--force]\n"
    "      установить весь набор в тему курсоров ~/.icons/ТЕМА одним целым: при\n"
    "      отказе тема остаётся какой была\n"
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
