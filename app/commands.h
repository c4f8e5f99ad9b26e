#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/commandline.h"
#include "core/document.h"
#include "core/status.h"
#include "cursorfile/opencursor.h"
#include "cursorfile/picture.h"

namespace curedit {

// The commands that run without a window. Each returns the program's exit status: 0 done,
// 1 refused, with the reason (and any notice) written to stderr. They need no Qt: what reads
// IN and what encodes PNG are given by the program that runs them.

// The drawing of the file at path, and the notice of what was converted; a picture becomes
// frames as frames asks (cursorfile/picture.h).
using DrawingReader =
    std::function<Result<OpenedCursor>(const std::string& path, PictureFrames frames)>;
// The PNG bytes of a drawing; the name is for the message.
using PngEncoder =
    std::function<Result<std::vector<std::uint8_t>>(const Document&, const std::string& name)>;

// OUT that stands for standard output.
inline constexpr char kStandardOutput[] = "-";

// Reads IN and writes OUT in the command's format: an animation whole to .ani and Xcursor,
// its first frame to .cur and PNG, with a note on stderr; OUT "-" writes the file to standard
// output. On refusal OUT is not written.
int runConvert(const ConvertCommand& command, const DrawingReader& read,
               const PngEncoder& encodePng);

// Converts every IN into the command's folder (made if missing), each as runConvert would
// into its own OUT, in one process; but an animation into PNG is one PNG a frame, numbered
// (usecases/frames.h). Before anything is written: inputs of one base name are refused, all of
// them, and every input is read. An input that cannot be read, or whose output would be the
// input itself or cannot be written, is named on stderr and the rest is done: 1 if any failed.
// The files are written atomically and made durable together, with one sync at the end, before
// 0 is returned.
int runBatchConvert(const BatchConvertCommand& command, const DrawingReader& read,
                    const PngEncoder& encodePng);

// Puts the frames of every FRAME together, in order (gatherFrames: a strip of square frames
// is cut into them), and writes the animated cursor OUT (OUT "-": standard output). Every
// frame takes the first one's hotspot; more than kMaxFrames frames are refused.
int runAnimate(const AnimateCommand& command, const DrawingReader& read);

// Installs IN into the cursor theme. The theme's name and the role are checked before IN is
// read.
int runInstallTheme(const InstallThemeCommand& command, const DrawingReader& read);

// The set commands: import, build and install. The summary goes to stdout, one line per role
// and one for the roles missing; 1 when any role failed (the rest is still done) or the whole
// command was refused.
int runSet(const SetCommand& command);

}  // namespace curedit
