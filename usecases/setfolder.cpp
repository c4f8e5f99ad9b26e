/*
 * Changes to a set folder run along one path: keep reads the present files of the touched roles
 * into a Step, change runs the write, and then the Step either joins undo_ or goes back to disk
 * through putBack. The folder is read again after the write, whichever way it went, so loaded_
 * follows the disk and not the intended result. undo hands the newest Step to the same putBack.
 * keepOneFilePerRole stands apart: it is static, works on paths alone and leaves no step in the
 * history.
 */
#include "usecases/setfolder.h"

#include <utility>

#include "cursorfile/files.h"
#include "cursorfile/formats.h"
#include "cursorfile/opencursor.h"

namespace curedit {

namespace fs = std::filesystem;

SetFolder::SetFolder(fs::path folder) : folder_(std::move(folder)) { reload(); }

void SetFolder::reload() {
    Result<LoadedSet> read = readSetFolder(folder_);
    // Both members are replaced together: after a failed read the cursors of an earlier read are
    // gone, and readProblem_ is what tells an unreadable folder from an empty one.
    readProblem_ = read ? Text() : read.text();
    loaded_ = read ? std::move(read.value()) : LoadedSet{};
}

fs::path SetFolder::roleFile(RoleId role, bool animated) const {
    return curedit::roleFile(folder_, role, animated);
}

SetFolder::EditedFile SetFolder::fileToEdit(RoleId role) const {
    for (const bool animated : {false, true})
        if (entryKind(roleFile(role, animated)) != EntryKind::Missing)
            return {roleFile(role, animated), true};
    // The kind comes from the last read: a cursor of two frames gets the .ani name, one frame or
    // no cursor at all gets .cur.
    const Cursor* cursor = cursors().find(role);
    return {roleFile(role, cursor && cursor->frameCount() > 1), false};
}

Result<SetFolder::Step> SetFolder::keep(const std::vector<RoleId>& roles) const {
    Step step;
    for (const RoleId role : roles) {
        // A role without files still gets an entry, with both byte sets absent; putBack takes that
        // as an order to remove what the change created.
        RoleFiles files{role, {}, {}};
        for (const bool animated : {false, true}) {
            const fs::path path = roleFile(role, animated);
            if (entryKind(path) == EntryKind::Missing) continue;
            auto bytes = readFileBytes(path, kMaxOpenFileBytes, Links::Follow);
            // What cannot be kept cannot be put back: then it is not replaced either.
            if (!bytes) return Result<Step>::failure(bytes.text());
            (animated ? files.ani : files.cur) = std::move(bytes.value());
        }
        step.push_back(std::move(files));
    }
    return step;
}

Status SetFolder::putBack(const Step& step) const {
    Status result = Status::success();
    for (const RoleFiles& files : step)
        for (const bool animated : {false, true}) {
            const fs::path path = roleFile(files.role, animated);
            const auto& bytes = animated ? files.ani : files.cur;
            // Present bytes are written, absent ones remove the path: a role kept with cur alone
            // has its .cur rewritten and its .ani deleted.
            const Status done = bytes ? writeFileAtomically(path, bytes->data(), bytes->size(),
                                                            systemFileOps(), Links::Never)
                                      : removeEntry(path);
            // The first failure is reported, but the loop goes on so that the remaining files
            // still return.
            if (result && !done) result = done;
        }
    syncFolder(folder_);
    return result;
}

template <class Write>
Status SetFolder::change(Step step, Write write) {
    const Status written = write();
    if (!written) {
        // All or nothing: what this change replaced goes back.
        putBack(step);
        // Must follow putBack, or loaded_ would show the half-made change.
        reload();
        return written;
    }
    reload();
    // putAll without roles gives an empty step, which would make undo do nothing.
    if (!step.empty()) undo_.push_back(std::move(step));
    return written;
}

Status SetFolder::put(RoleId role, const Cursor& cursor) {
    CursorSet one;
    one.set(role, cursor);
    return putAll(one);
}

Status SetFolder::putAll(const CursorSet& roles, const std::optional<std::string>& indexText) {
    std::vector<RoleId> changed;
    for (const auto& [role, cursor] : roles.cursors()) changed.push_back(role);
    Result<Step> before = keep(changed);
    if (!before) return before.status();
    return change(std::move(before.value()), [&] {
        // The roles go first and index.theme last, so a failed index write makes change put the
        // role files back.
        Status written = writeSetFolder(folder_, roles, {}, systemFileOps(), true);
        if (written && indexText)
            written = writeFileAtomically(folder_ / "index.theme", *indexText, systemFileOps(),
                                          Links::Never);
        return written;
    });
}

Result<bool> SetFolder::empty(RoleId role) {
    Result<Step> before = keep({role});
    if (!before) return Result<bool>::failure(before.text());
    const RoleFiles& files = before->front();
    if (!files.cur && !files.ani) return false;
    const Status removed = change(std::move(before.value()), [&] {
        // Two absent byte sets make putBack delete both of the role's file names.
        return putBack({RoleFiles{role, {}, {}}});
    });
    if (!removed) return Result<bool>::failure(removed.text());
    return true;
}

Result<std::vector<RoleId>> SetFolder::undo() {
    std::vector<RoleId> roles;
    if (undo_.empty()) return roles;
    // A reference into undo_, so the roles are copied out before pop_back destroys the step.
    const Step& step = undo_.back();
    const Status restored = putBack(step);
    reload();
    // Kept for another try: putting back again is harmless.
    if (!restored) return Result<std::vector<RoleId>>::failure(restored.text());
    for (const RoleFiles& files : step) roles.push_back(files.role);
    undo_.pop_back();
    return roles;
}

Status SetFolder::keepOneFilePerRole(const fs::path& folder, const fs::path& saved) {
    // A bare name such as wait.cur has an empty parent, which stands for the current folder.
    if (!sameFile(saved.parent_path().empty() ? fs::path(".") : saved.parent_path(), folder))
        return Status::success();
    // Only the files a save writes: a role's name and the extension of cur or of ani.
    const FileFormat* format = formatOfPath(saved.filename().string());
    const CursorRole* role = findCursorRole(saved.stem().string());
    if (!role || !format || saved.extension().string() != format->extension ||
        (format != &curFormat() && format != &aniFormat()))
        return Status::success();
    // The last argument asks for the animated name when a .cur was saved: wait.cur gives wait.ani
    // here, and wait.ani gives wait.cur.
    const fs::path other = curedit::roleFile(folder, role->id, format == &curFormat());
    if (const EntryKind kind = entryKind(other);
        kind == EntryKind::Missing || kind == EntryKind::Folder)
        return Status::success();
    if (Status removed = removeEntry(other); !removed) return removed;
    syncFolder(folder);
    return Status::success();
}

}  // namespace curedit
