#include "core/session.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

namespace curedit {

namespace {

// The suffixes of the files the editor writes, still and animated; both four characters.
constexpr std::string_view kCursorSuffix = ".cur";
constexpr std::string_view kAnimationSuffix = ".ani";

// The last part of a path.
std::string_view fileName(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The folder a path lies in; "/" for a file at the root.
std::string folderOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return {};
    return std::string(slash == 0 ? path.substr(0, 1) : path.substr(0, slash));
}

// A name without its extension: up to the last dot, unless that dot begins the name.
std::string_view withoutExtension(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}

bool endsWithCursorSuffix(std::string_view name) {
    if (name.size() < kCursorSuffix.size()) return false;
    const std::string_view end = name.substr(name.size() - kCursorSuffix.size());
    const auto same = [end](std::string_view suffix) {
        return std::equal(end.begin(), end.end(), suffix.begin(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == b;
        });
    };
    return same(kCursorSuffix) || same(kAnimationSuffix);
}

}  // namespace

Session::Session(std::string startFolder) : saveFolder_(std::move(startFolder)) {}

bool Session::isModified() const { return cursor_ != clean_.cursor || file_ != clean_.file; }

void Session::setFile(FileIdentity file) {
    file_ = std::move(file);
    // The next save goes where the file is.
    if (!file_.path.empty()) saveFolder_ = folderOf(file_.path);
}

bool Session::change(const Document& next, StepKind kind) {
    finishStroke();
    Frame& frame = cursor_.frame(currentFrame_);
    if (frame.document == next) return false;
    history_.record(Step::ofFrame(kind, currentFrame_, frame));
    frame.document = next;
    shareHotspot();
    return true;
}

void Session::shareHotspot() {
    const Hotspot hotspot = cursor_.frame(currentFrame_).document.hotspot();
    for (std::size_t i = 0; i < cursor_.frameCount(); ++i)
        cursor_.frame(i).document.setHotspot(hotspot);
}

bool Session::changeAll(const std::function<Document(const Document&)>& apply, StepKind kind) {
    finishStroke();
    std::vector<Frame> frames = cursor_.frames();
    for (Frame& frame : frames) frame.document = apply(frame.document);
    for (Frame& frame : frames) frame.document.setHotspot(frames.front().document.hotspot());
    Cursor next(std::move(frames));
    if (next == cursor_) return false;
    history_.record(Step::ofCursor(kind, cursor_, currentFrame_));
    cursor_ = std::move(next);
    return true;
}

bool Session::goToFrame(std::size_t index) {
    finishStroke();
    if (index >= cursor_.frameCount() || index == currentFrame_) return false;
    currentFrame_ = index;
    return true;
}

bool Session::addFrame(NewFrame from) {
    finishStroke();
    if (cursor_.frameCount() >= kMaxFrames) return false;
    Frame added = cursor_.frame(currentFrame_);
    if (from == NewFrame::Empty) {
        const Hotspot hotspot = added.document.hotspot();
        added = Frame{};
        added.document.setHotspot(hotspot);
    }
    const std::size_t at = currentFrame_ + 1;
    history_.record(Step::ofInsertedFrame(StepKind::Frames, at));
    cursor_.insertFrame(at, std::move(added));
    currentFrame_ = at;
    return true;
}

bool Session::deleteFrame() {
    finishStroke();
    if (cursor_.frameCount() < 2) return false;
    const std::size_t at = currentFrame_;
    history_.record(Step::ofRemovedFrame(StepKind::Frames, at, cursor_.frame(at)));
    cursor_.removeFrame(at);
    currentFrame_ = at == 0 ? 0 : at - 1;
    return true;
}

bool Session::moveFrame(int offset) {
    finishStroke();
    if (offset != -1 && offset != 1) return false;
    if (offset < 0 ? currentFrame_ == 0 : currentFrame_ + 1 >= cursor_.frameCount()) return false;
    const std::size_t to = offset < 0 ? currentFrame_ - 1 : currentFrame_ + 1;
    const std::size_t first = std::min(currentFrame_, to);
    history_.record(Step::ofSwappedFrames(StepKind::Frames, first));
    cursor_.swapFrames(first, first + 1);
    currentFrame_ = to;
    return true;
}

bool Session::setFrameTime(int ms) {
    finishStroke();
    Frame& frame = cursor_.frame(currentFrame_);
    const std::uint32_t ticks = ticksFromMs(ms);
    if (frame.ticks == ticks) return false;
    history_.record(Step::ofFrame(StepKind::Frames, currentFrame_, frame));
    frame.ticks = ticks;
    return true;
}

bool Session::press(double x, double y, PointerButton button, Tool tool, int cellSize) {
    if (stroke_.active()) return false;
    Document& document = cursor_.frame(currentFrame_).document;
    strokeStart_ = document;
    return stroke_.press(document, x, y, button, tool, cellSize);
}

bool Session::move(double x, double y, int cellSize) {
    return stroke_.move(cursor_.frame(currentFrame_).document, x, y, cellSize);
}

bool Session::release() {
    if (!stroke_.active()) return false;
    stroke_.release();
    Frame& frame = cursor_.frame(currentFrame_);
    if (frame.document == strokeStart_) return false;
    // Cells unchanged: the stroke only moved the hotspot.
    Document cellsOnly = frame.document;
    cellsOnly.setHotspot(strokeStart_.hotspot());
    const StepKind kind = cellsOnly == strokeStart_ ? StepKind::Hotspot : StepKind::Stroke;
    history_.record(Step::ofFrame(kind, currentFrame_, Frame{strokeStart_, frame.ticks}));
    shareHotspot();
    return true;
}

std::optional<StepKind> Session::undo() {
    if (!canUndo()) return std::nullopt;
    FileIdentity file = file_;
    const std::optional<StepKind> kind = history_.undo(cursor_, file, &currentFrame_);
    if (file != file_) setFile(std::move(file));
    currentFrame_ = std::min(currentFrame_, cursor_.frameCount() - 1);
    // A frame's step brings back that frame's hotspot, which is every frame's.
    shareHotspot();
    return kind;
}

std::optional<StepKind> Session::redo() {
    if (!canRedo()) return std::nullopt;
    FileIdentity file = file_;
    const std::optional<StepKind> kind = history_.redo(cursor_, file, &currentFrame_);
    if (file != file_) setFile(std::move(file));
    currentFrame_ = std::min(currentFrame_, cursor_.frameCount() - 1);
    // A frame's step brings back that frame's hotspot, which is every frame's.
    shareHotspot();
    return kind;
}

void Session::open(Cursor opened, const std::string& path, bool converted) {
    finishStroke();
    // An open that replaced the drawing is a step of the history, so it can be taken back.
    history_.record(Step::ofCursor(StepKind::Open, cursor_, currentFrame_).withFile(file_));
    cursor_ = std::move(opened);
    currentFrame_ = 0;
    shareHotspot();
    setFile({path, converted});
    if (!converted) clean_ = {cursor_, file_};
}

std::string Session::saved(const std::string& path) {
    finishStroke();
    setFile({path, false});
    clean_ = {cursor_, file_};
    keptCursor_.reset();
    return std::exchange(keptPath_, std::string());
}

void Session::restore(Cursor kept, const std::string& filePath, const std::string& keptPath) {
    finishStroke();
    history_.record(Step::ofCursor(StepKind::Restore, cursor_, currentFrame_).withFile(file_));
    cursor_ = std::move(kept);
    currentFrame_ = 0;
    shareHotspot();
    setFile({filePath, !filePath.empty() && !endsWithCursorSuffix(filePath)});
    keptPath_ = keptPath;
    keptCursor_ = cursor_;
}

bool Session::needsKeeping() const {
    return isModified() && !(keptCursor_ && *keptCursor_ == cursor_ && !keptPath_.empty());
}

std::string Session::kept(const std::string& keptPath) {
    keptCursor_ = cursor_;
    return std::exchange(keptPath_, keptPath);
}

std::string Session::windowTitle() const {
    const std::string program(kProgramTitle);
    if (file_.path.empty() && !isModified()) return program;
    const std::string name = file_.path.empty() ? "Без имени" : std::string(fileName(file_.path));
    return name + "[*] — " + program;
}

std::string Session::proposedSaveName() const {
    if (file_.path.empty()) return "Имя файла";
    const std::string_view name = fileName(file_.path);
    // A converted original is never proposed to be written over.
    if (file_.converted) return std::string(withoutExtension(name)) + "-чб";
    if (endsWithCursorSuffix(name))
        return std::string(name.substr(0, name.size() - kCursorSuffix.size()));
    return std::string(name);
}

std::string Session::exportName(std::string_view suffix) const {
    if (file_.path.empty()) return "cursor" + std::string(suffix);
    const std::string_view original = fileName(file_.path);
    const std::string name = std::string(withoutExtension(original)) + std::string(suffix);
    // Never one «Да» away from writing over the picture a converted drawing came from.
    if (file_.converted && name == original)
        return std::string(withoutExtension(original)) + "-чб" + std::string(suffix);
    return name;
}

std::string Session::proposedSaveFolder(const std::function<bool(const std::string&)>& writable,
                                        const std::string& home) const {
    return writable(saveFolder_) ? saveFolder_ : home;
}

}  // namespace curedit
