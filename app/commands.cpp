#include "app/commands.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "core/painting.h"
#include "core/text.h"
#include "cursorfile/ani.h"
#include "cursorfile/cursorfile.h"
#include "cursorfile/files.h"
#include "cursorfile/xcursorwriter.h"
#include "exchange/cursorset.h"
#include "exchange/theme.h"
#include "usecases/desktopapply.h"
#include "usecases/frames.h"
#include "usecases/sets.h"

namespace curedit {

namespace {

// Returns the status for failure, so that a caller can report and leave in one statement.
int refuse(const std::string& reason) {
    std::fprintf(stderr, "curedit: %s\n", reason.c_str());
    return 1;
}

// Asks for --force after what says the folder is not this program's.
std::string withForceHint(const Text& refusal) {
    return Text(CUREDIT_TEXT("Commands", "%1 Чтобы всё же записать в неё, добавьте --force."),
                {refusal})
        .shown();
}

// The length goes to printf because a string_view need not end in a null byte. An empty notice
// prints nothing, so callers can pass whatever the reader left.
void tell(std::string_view notice) {
    if (!notice.empty())
        std::fprintf(stderr, "curedit: %.*s\n", static_cast<int>(notice.size()), notice.data());
}

// The cursor of IN, every frame of an animation; what a conversion did goes to stderr.
Result<Cursor> readCursor(const std::string& path, const DrawingReader& read) {
    const Result<OpenedCursor> opened = read(path, PictureFrames::One);
    if (!opened) return Result<Cursor>::failure(opened.message());
    tell(opened->notice.shown());
    return opened->cursor;
}

// The bytes of a cursor of one frame or of an animation, for an animated cursor file.
std::vector<std::uint8_t> animationBytes(const Cursor& cursor) { return encodeAnimation(cursor); }

// The notice of a still format given an animation of frames frames.
std::string firstFrameOnly(std::size_t frames) {
    return Text(CUREDIT_TEXT("Commands",
                             "записан только первый кадр из %1: анимацию хранят .ani и xcursor"),
                {Text::number(static_cast<std::int64_t>(frames))})
        .shown();
}

// The whole file to standard output, for a pipe; a short write (a closed pipe, a full disk)
// is a failure.
Status writeToStandardOutput(const std::vector<std::uint8_t>& bytes) {
    const FileError error = writeStandardOutput(bytes.data(), bytes.size());
    if (!error) return Status::success();
    return Status::failure(
        Text(CUREDIT_TEXT("Commands", "Не удалось записать в стандартный вывод: %1"),
             {error.reason(FileAction::Save)}));
}

Result<std::vector<std::uint8_t>> encode(ConvertFormat format, const Cursor& cursor,
                                         const std::string& name, const PngEncoder& encodePng) {
    // A PNG as the program at hand writes it (the editor's program with the screen's
    // resolution); every other format as the table says.
    if (format == &pngFormat()) return encodePng(cursor.frame(0).document, name);
    return format->encode(cursor, name);
}

}  // namespace

int runConvert(const ConvertCommand& command, const DrawingReader& read,
               const PngEncoder& encodePng) {
    const Result<Cursor> cursor = readCursor(command.input, read);
    if (!cursor) return refuse(cursor.message());
    const std::size_t frames = cursor->frameCount();
    const bool stillFormat = !command.format->animated;
    const bool inverseLost = command.format == &xcursorFormat() && hasInverseCells(cursor.value());
    Status written = Status::success();
    if (command.output == kStandardOutput) {
        const Result<std::vector<std::uint8_t>> bytes =
            encode(command.format, cursor.value(),
                   Text(CUREDIT_TEXT("Commands", "стандартный вывод")).shown(), encodePng);
        written = bytes ? writeToStandardOutput(bytes.value()) : bytes.status();
    } else if (command.format == &curFormat()) {
        // Every writer replaces OUT only once the whole file is written.
        written = writeCursorFile(command.output, cursor->frame(0).document);
    } else if (command.format == &aniFormat()) {
        written = writeCursorOrAnimation(command.output, cursor.value());
        if (written && frames == 1) {
            // One frame is still an animated cursor when asked for by name.
            const std::vector<std::uint8_t> bytes = animationBytes(cursor.value());
            written = writeFileAtomically(command.output, bytes.data(), bytes.size());
        }
    } else {
        const Result<std::vector<std::uint8_t>> bytes =
            encode(command.format, cursor.value(), command.output, encodePng);
        written = bytes ? writeFileAtomically(command.output, bytes->data(), bytes->size())
                        : bytes.status();
    }
    if (written && inverseLost) tell(Text(kInverseCellsText).shown());
    if (written && stillFormat && frames > 1) tell(firstFrameOnly(frames));
    return written ? 0 : refuse(written.message());
}

namespace {

// The name without its last extension; a name of dots only, or one dot first and no other,
// is kept whole.
std::string baseName(const std::string& input) {
    std::filesystem::path path(input);
    // "dir/" is named by its last folder.
    if (!path.has_filename()) path = path.parent_path();
    std::string name = path.filename().string();
    const std::size_t dot = name.rfind('.');
    // Only the last extension goes: "a.b.cur" gives "a.b". ".cur" is kept because its dot is at 0,
    // and "..." because it has no character other than a dot before its last one. ".a.cur" gives
    // ".a", as the letter at 1 precedes the dot at 2.
    if (dot != std::string::npos && dot > 0 && name.find_first_not_of('.') < dot) name.erase(dot);
    return name;
}

// One input of a batch, read before anything is written.
struct BatchItem {
    std::string input;
    Result<OpenedCursor> opened;
};

std::string sameNameRefusal(const std::string& first, const std::string& second,
                            const std::string& folder, const std::string& name) {
    return Text(CUREDIT_TEXT("Commands",
                             "«%1» и «%2» дали бы в папке «%3» файлы одного имени «%4»: ничего "
                             "не записано."),
                {Text::verbatim(first), Text::verbatim(second), Text::verbatim(folder),
                 Text::verbatim(name)})
        .shown();
}

// Names the input in front of the text, so that the lines of a batch can be told apart.
void tellAbout(const std::string& input, std::string_view text) {
    if (!text.empty())
        std::fprintf(stderr, "curedit: %s: %.*s\n", input.c_str(), static_cast<int>(text.size()),
                     text.data());
}

}  // namespace

int runBatchConvert(const BatchConvertCommand& command, const DrawingReader& read,
                    const PngEncoder& encodePng) {
    namespace fs = std::filesystem;
    const fs::path folder(command.folder);
    // Known from the names alone, so refused before any file is read.
    std::map<std::string, const std::string*> inputOfName;
    for (const std::string& input : command.inputs) {
        const auto [taken, added] = inputOfName.emplace(baseName(input), &input);
        if (!added)
            return refuse(sameNameRefusal(*taken->second, input, command.folder, taken->first));
    }

    // Every input is read first, and nothing is said yet: what each input says is said with
    // its result, in order, once the files are written.
    std::vector<BatchItem> items;
    items.reserve(command.inputs.size());
    for (const std::string& input : command.inputs)
        items.push_back({input, read(input, PictureFrames::One)});
    const auto formatOf = [&command](const Cursor& cursor) {
        return command.format ? command.format : &formatFor(cursor.frameCount() > 1);
    };
    // The files an input becomes in the folder: one, or a numbered PNG a frame of an animation.
    const auto outputNames = [&formatOf](const std::string& input, const Cursor& cursor) {
        const ConvertFormat format = formatOf(cursor);
        if (format == &pngFormat() && cursor.frameCount() > 1)
            return numberedPngNames(baseName(input), cursor.frameCount());
        return std::vector<std::string>{baseName(input) + std::string(format->extension)};
    };
    // The numbered files of one input may take the name of another's, known once read.
    std::map<std::string, const std::string*> inputOfOutput;
    for (const BatchItem& item : items) {
        if (!item.opened) continue;
        for (const std::string& name : outputNames(item.input, item.opened->cursor))
            if (const auto [taken, added] = inputOfOutput.emplace(name, &item.input); !added)
                return refuse(sameNameRefusal(*taken->second, item.input, command.folder, name));
    }
    // Every input, as the file it is after links: no output may be any of them.
    std::set<FileId> inputFiles;
    for (const std::string& input : command.inputs)
        if (const std::optional<FileId> file = fileId(input)) inputFiles.insert(*file);
    const auto isAnInput = [&inputFiles](const fs::path& output) {
        const std::optional<FileId> file = fileId(output);
        return file && inputFiles.contains(*file);
    };

    fs::path failedFolder;
    std::vector<fs::path> made;
    if (const FileError error = makeFolders(folder, 0777, failedFolder, &made)) {
        // The system says only that a part of the path is no folder.
        if (entryKind(failedFolder) == EntryKind::Link &&
            entryKind(failedFolder, Links::Follow) == EntryKind::Missing)
            return refuse(fileFailure(FileAction::MakeFolder, failedFolder.string(),
                                      Text(CUREDIT_TEXT("Commands",
                                                        "это символическая ссылка на «%1», а "
                                                        "его нет"),
                                           {Text::verbatim(linkTarget(failedFolder))}))
                              .shown());
        return refuse(error.sentence(FileAction::MakeFolder, failedFolder.string()).shown());
    }
    // Leftovers of a killed write are looked for once, not at every file.
    removeLeftovers(folder);
    const FileOps ops = batchFileOps(systemFileOps());

    std::vector<fs::path> written;  // what the sync at the end flushes
    std::vector<fs::path> folders;  // and the folders that got new names
    auto syncAlso = [&folders](fs::path path) {
        if (path.empty()) path = ".";
        if (std::find(folders.begin(), folders.end(), path) == folders.end())
            folders.push_back(std::move(path));
    };
    // A folder made here is a new name in the one above it.
    if (!made.empty()) syncAlso(made.front().parent_path());
    for (const fs::path& madeFolder : made) syncAlso(madeFolder);

    // What each input becomes, decided in order; then the files are written, several at a
    // time: each write waits on the disk for most of its time, not on this program. A few
    // dozen at a time, so that the bytes held stay few whatever the number of inputs.
    struct Job {
        std::vector<fs::path> outputs;
        std::vector<std::vector<std::uint8_t>> bytes;  // of each output
        Status saved = Status::success();
        std::vector<std::string> notices;  // after it is written
    };
    std::vector<Job> jobs(items.size());
    const auto prepare = [&](std::size_t i) {
        const BatchItem& item = items[i];
        Job& job = jobs[i];
        if (!item.opened) {
            job.saved = Status::failure(item.opened.message());
            return;
        }
        const Cursor& cursor = item.opened->cursor;
        const ConvertFormat format = formatOf(cursor);
        for (const std::string& name : outputNames(item.input, cursor))
            job.outputs.push_back(folder / name);
        for (std::size_t index = 0; index < job.outputs.size(); ++index) {
            const fs::path& output = job.outputs[index];
            if (isAnInput(output)) {
                job.saved = Status::failure(Text(
                    CUREDIT_TEXT("Commands", "«%1» — это сам входной файл, он не перезаписан."),
                    {Text::verbatim(output.string())}));
                return;
            }
            // An animation into PNG is a file a frame: each is a still cursor of its frame.
            Result<std::vector<std::uint8_t>> bytes =
                job.outputs.size() > 1 ? encode(format, Cursor(cursor.frame(index).document),
                                                output.string(), encodePng)
                                       : encode(format, cursor, output.string(), encodePng);
            if (!bytes) {
                job.saved = bytes.status();
                return;
            }
            job.bytes.push_back(std::move(bytes.value()));
        }
        const std::size_t frames = cursor.frameCount();
        if (format == &xcursorFormat() && hasInverseCells(cursor))
            job.notices.push_back(Text(kInverseCellsText).shown());
        if (format == &curFormat() && frames > 1) job.notices.push_back(firstFrameOnly(frames));
    };
    constexpr std::size_t kChunk = 64;
    for (std::size_t start = 0; start < jobs.size(); start += kChunk) {
        const std::size_t end = std::min(jobs.size(), start + kChunk);
        for (std::size_t i = start; i < end; ++i) prepare(i);
        forEachAtOnce(start, end, 8, [&](std::size_t i) {
            Job& job = jobs[i];
            for (std::size_t index = 0; job.saved && index < job.outputs.size(); ++index)
                job.saved = writeFileAtomically(job.outputs[index], job.bytes[index].data(),
                                                job.bytes[index].size(), ops);
            std::vector<std::vector<std::uint8_t>>().swap(job.bytes);
        });
    }

    std::size_t failed = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Job& job = jobs[i];
        if (items[i].opened) tellAbout(items[i].input, items[i].opened->notice.shown());
        if (!job.saved) {
            tellAbout(items[i].input, job.saved.message());
            ++failed;
            continue;
        }
        for (const fs::path& output : job.outputs) {
            const fs::path landed = savedPath(output);
            written.push_back(landed);
            syncAlso(landed.parent_path());
        }
        for (const std::string& notice : job.notices) tellAbout(items[i].input, notice);
    }
    // One sync for the whole batch; until it is done no file counts as saved.
    if (const Status synced = syncBatch(written, folders); !synced) return refuse(synced.message());
    if (failed > 0)
        return refuse(Text(CUREDIT_TEXT("Commands", "не преобразовано %1 из %2"),
                           {Text::number(static_cast<std::int64_t>(failed)),
                            Text::number(static_cast<std::int64_t>(items.size()))})
                          .shown());
    return 0;
}

int runAnimate(const AnimateCommand& command, const DrawingReader& read) {
    // The output looked at once: while it does not exist, no frame is.
    const std::optional<FileId> output =
        command.output != kStandardOutput ? fileId(command.output) : std::nullopt;
    for (const std::string& path : command.frames)
        if (output && fileId(path) == output)
            return refuse(
                Text(CUREDIT_TEXT("Commands", "«%1» — это сам входной файл, он не перезаписан."),
                     {Text::verbatim(command.output)})
                    .shown());
    FrameGathering how;
    how.ms = command.ms;
    const Result<GatheredFrames> gathered = gatherFrames(
        command.frames,
        [&read](const std::string& path) { return read(path, PictureFrames::Strip); }, how);
    if (!gathered) return refuse(gathered.message());
    for (const Text& notice : gathered->notices) tell(notice.shown());
    if (gathered->hotspotsMoved) {
        const Hotspot hotspot = gathered->frames.front().document.hotspot();
        tell(Text(CUREDIT_TEXT("Commands",
                               "у кадров разные активные точки, у всех взята точка первого "
                               "кадра %1"),
                  {Text::verbatim(positionText(hotspot.x, hotspot.y))})
                 .shown());
    }
    const std::vector<std::uint8_t> bytes = animationBytes(Cursor(gathered->frames));
    Status written = command.output == kStandardOutput
                         ? writeToStandardOutput(bytes)
                         : writeFileAtomically(command.output, bytes.data(), bytes.size());
    return written ? 0 : refuse(written.message());
}

// The theme's name and the role are checked before the input is opened, so a mistyped word is
// reported without reading a file or touching a theme.
int runInstallTheme(const InstallThemeCommand& command, const DrawingReader& read) {
    if (const Text problem = themeNameProblem(command.theme); !problem.empty())
        return refuse(problem.shown());
    if (!findCursorRole(command.role))
        return refuse(Text(CUREDIT_TEXT("Commands", "нет такой роли курсора: «%1»"),
                           {Text::verbatim(command.role)})
                          .shown());
    const Result<Cursor> drawing = readCursor(command.input, read);
    if (!drawing) return refuse(drawing.message());
    const std::filesystem::path icons = defaultIconsFolder();
    const InstallResult result = installIntoTheme(
        drawing.value(),
        ThemeInstall{icons, command.theme, command.role, cursorThemeInUse(icons), command.force});
    // Only NotOurs gets the hint about --force, because the folder's ownership is what that option
    // overrides. Failed leaves the switch and gives its plain reason.
    switch (result.outcome) {
        case InstallOutcome::Installed:
            if (hasInverseCells(drawing.value())) tell(Text(kInverseCellsText).shown());
            std::printf("%s\n", themeSelectionHowTo(command.theme).shown().c_str());
            // The theme is already installed at this point. A status of 1 here says that the
            // instructions could not be printed.
            return std::fflush(stdout) == 0 ? 0 : 1;
        case InstallOutcome::NotOurs:
            return refuse(withForceHint(result.message));
        case InstallOutcome::Failed:
            break;
    }
    return refuse(result.message.shown());
}

namespace {

void printSummary(const SetReport& report) {
    for (const Text& line : report.summary()) std::printf("%s\n", line.shown().c_str());
}

// The summary, then what refused the command and, where only that helps, the hint of --force.
int finish(const SetOutcome& outcome, bool force) {
    if (outcome.outcome == InstallOutcome::NotOurs)
        return refuse(force ? outcome.message.shown() : withForceHint(outcome.message));
    printSummary(outcome.report);
    if (outcome.outcome == InstallOutcome::Failed) return refuse(outcome.message.shown());
    return std::fflush(stdout) == 0 && !outcome.report.failed() ? 0 : 1;
}

int setImport(const SetCommand& command) {
    SetFolder set(command.set);
    const SetOutcome imported = importIntoSet(set, command.source);
    // A refused import changed nothing: it has no summary.
    if (!imported) return refuse(imported.message.shown());
    return finish(imported, false);
}

int setBuild(const SetCommand& command) {
    SetFolder set(command.set);
    return finish(buildFromSet(set, {command.out, command.to, command.force}), command.force);
}

// The desktop's cursor theme made name, or with undo the one from before; what changed on
// stdout.
int applyTheme(const std::string& name, bool undo) {
    const Result<Text> applied = undo ? undoDesktopCursorTheme() : applyDesktopCursorTheme(name);
    if (!applied) return refuse(applied.message());
    std::printf("%s\n", applied.value().shown().c_str());
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int setInstall(const SetCommand& command) {
    SetFolder set(command.set);
    const std::string name = command.theme.empty() ? themeNameOf(set.loaded().info) : command.theme;
    const SetOutcome installed = installFromSet(set, name, defaultIconsFolder(), command.force);
    const int status = finish(installed, command.force);
    if (!installed) return status;
    if (command.apply) {
        if (std::fflush(stdout) != 0) return 1;
        return std::max(status, applyTheme(name, false));
    }
    std::printf("%s\n", themeSelectionHowTo(name).shown().c_str());
    return std::fflush(stdout) == 0 ? status : 1;
}

}  // namespace

int runSet(const SetCommand& command) {
    switch (command.action) {
        case SetAction::Import:
            return setImport(command);
        case SetAction::Build:
            return setBuild(command);
        case SetAction::Install:
            return setInstall(command);
        case SetAction::Apply:
            return applyTheme(command.theme, command.undo);
    }
    return 1;
}

}  // namespace curedit
