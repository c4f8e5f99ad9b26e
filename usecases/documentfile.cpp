#include "usecases/documentfile.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "cursorfile/ani.h"
#include "cursorfile/xcursorwriter.h"

namespace curedit {

namespace {

// path taken from the current folder, without "." and ".." parts, doubled or trailing
// slashes: as the windows show a file.
std::string absolute(const std::string& path) {
    std::error_code failed;
    const std::filesystem::path whole = std::filesystem::absolute(path, failed);
    if (failed) return path;
    std::string normal = whole.lexically_normal().string();
    if (normal.size() > 1 && normal.back() == '/') normal.pop_back();
    return normal;
}

}  // namespace

DocumentFile::DocumentFile(Session& session, Hooks hooks)
    : session_(session), hooks_(std::move(hooks)) {}

DocumentFile::Outcome DocumentFile::open(const std::string& path) {
    const Result<OpenedCursor> opened = hooks_.open(path);
    if (!opened) return {.status = opened.status()};
    const bool unsaved = session_.isModified();
    session_.open(opened->cursor, absolute(path), opened->converted);
    if (hooks_.noteRecent) hooks_.noteRecent(session_.file().path);
    return {.notice = opened->notice, .replacedUnsaved = unsaved};
}

DocumentFile::Outcome DocumentFile::startNew() {
    const bool unsaved = session_.isModified();
    return {.replacedUnsaved = session_.startNew() && unsaved};
}

DocumentFile::Outcome DocumentFile::editRole(const std::string& path, bool exists) {
    const std::string file = absolute(path);
    setFolder_ = std::filesystem::path(file).parent_path().string();
    const bool unsaved = session_.isModified();
    if (!exists) {
        session_.open(Cursor(), file, false);
        return {.replacedUnsaved = unsaved};
    }
    const Result<OpenedCursor> opened = hooks_.open(file);
    if (!opened) return {.status = opened.status()};
    // Converted or not, the role's file is where the drawing goes back: a set shows what its
    // reader made of the file, and that is what is edited.
    session_.open(opened->cursor, file, false);
    if (hooks_.noteRecent) hooks_.noteRecent(file);
    return {.notice = opened->notice, .replacedUnsaved = unsaved};
}

DocumentFile::Outcome DocumentFile::save(const std::string& path) {
    // More than one frame is an animated cursor; one frame the cursor file it always was.
    const Status written = writeCursorOrAnimation(path, session_.cursor());
    if (!written) return {.status = written};
    // Saved, a drawing kept over an exit is needed no more.
    const std::string kept = session_.saved(absolute(path));
    if (!kept.empty() && hooks_.discardKept) hooks_.discardKept(kept);
    const std::string& saved = session_.file().path;
    if (hooks_.noteRecent) hooks_.noteRecent(saved);
    Outcome outcome;
    if (!setFolder_.empty() && hooks_.keepOneFilePerRole)
        outcome.tidied = hooks_.keepOneFilePerRole(setFolder_, saved);
    return outcome;
}

DocumentFile::Outcome DocumentFile::exportXcursor(const std::string& path) const {
    const Status written = writeXcursorFile(path, session_.cursor());
    if (!written) return {.status = written};
    if (hasInverseCells(session_.cursor())) return {.notice = Text(kInverseCellsText)};
    return {};
}

}  // namespace curedit
