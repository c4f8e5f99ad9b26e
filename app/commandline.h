#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/cursorset.h"
#include "cursorfile/formats.h"

namespace curedit {

// What the command line asks for. Parsed before anything of Qt exists, so that the commands
// without a window work without a display.
//
//   curedit [FILE]                                  the editor, opening FILE if given
//   curedit --help | -h                             the usage on stdout
//   curedit --version                               the version on stdout
//   curedit convert IN OUT [--to cur|ani|png|xcursor]   one file to another, no window
//   curedit convert IN... -o FOLDER [--to cur|ani|png|xcursor]   each IN into FOLDER
//   curedit install-theme IN NAME ROLE [--force]    IN into the cursor theme NAME as ROLE
//   curedit animate OUT FRAME... [--ms N]            frames put together as an animation
//   curedit set import SRC SETDIR                   a theme, scheme or folder into a set
//   curedit set build SETDIR --to xcursor|windows OUT [--force]
//   curedit set install SETDIR [NAME] [--force]     the whole set into ~/.icons/NAME
//
// "convert", "install-theme", "animate" and "set" are commands only as the first word, so a
// file of that name opens as ./convert. Options may stand anywhere after the command; "--"
// ends them, and every word after it is an operand. --help or --version before "--" win over
// everything else.
//
// The grammar is one table (commandline.cpp): each command's words, how many operands it
// takes, the options it takes, and what it makes of them.

// The editor; file is empty when none was given.
struct EditCommand {
    std::string file;
    bool operator==(const EditCommand&) const = default;
};

struct HelpCommand {
    bool operator==(const HelpCommand&) const = default;
};

struct VersionCommand {
    bool operator==(const VersionCommand&) const = default;
};

// A format of the one table (cursorfile/formats.h): its entries compare by address.
using ConvertFormat = const FileFormat*;

// The format is --to's, else the one OUT's extension (.cur, .ani or .png, any case) names; OUT "-"
// (standard output) is a cursor unless --to names another format.
struct ConvertCommand {
    std::string input;
    std::string output;
    ConvertFormat format = &curFormat();
    bool operator==(const ConvertCommand&) const = default;
};

// Every input into folder, under its base name (the name without its last extension) with
// the format's extension: .cur, .ani, .png, none for Xcursor. The format is --to's for all;
// without it each input's own, .ani for an animation and .cur for a still cursor, so that
// nothing is lost.
struct BatchConvertCommand {
    std::vector<std::string> inputs;
    std::string folder;
    ConvertFormat format = nullptr;  // null: by each input
    bool operator==(const BatchConvertCommand&) const = default;
};

// role is an X11 cursor name such as left_ptr; force allows writing into a theme folder that
// this program did not make.
struct InstallThemeCommand {
    std::string input;
    std::string theme;
    std::string role;
    bool force = false;
    bool operator==(const InstallThemeCommand&) const = default;
};

enum class SetAction { Import, Build, Install, Apply };

// A command on the cursor set folder set (SETDIR): import takes source (SRC) into it; build
// makes out (OUT) of it, of the kind to; install puts it into the theme (NAME, empty when not
// given), and with apply makes that theme the desktop's. force allows writing into a folder
// this program did not make (build, install). Apply makes the installed theme (NAME) the
// desktop's cursor theme, or with undo puts back the settings from before.
struct SetCommand {
    SetAction action = SetAction::Import;
    std::string set{};
    std::string source{};
    std::string out{};
    std::string theme{};
    BuildTarget to = BuildTarget::Xcursor;
    bool force = false;
    bool apply = false;
    bool undo = false;
    bool operator==(const SetCommand&) const = default;
};

// frames are the files whose frames, in order, make the animation written to output; ms,
// when given (10..10000), is every frame's time, else each keeps its own (100 ms for a still
// one).
struct AnimateCommand {
    std::string output;
    std::vector<std::string> frames;
    int ms = 0;  // 0: not given
    bool operator==(const AnimateCommand&) const = default;
};

// The words do not follow the grammar; message says why, in one line, in the language spoken
// when they were parsed.
struct UsageError {
    std::string message;
    bool operator==(const UsageError&) const = default;
};

using ParsedCommand =
    std::variant<EditCommand, HelpCommand, VersionCommand, ConvertCommand, BatchConvertCommand,
                 InstallThemeCommand, AnimateCommand, SetCommand, UsageError>;

// The command of the arguments after the program's name. Looks at no file: an operand is
// only a string here, whatever it names.
ParsedCommand parseCommandLine(const std::vector<std::string>& arguments);

// The files a command reads drawings from, in the order it reads them; none for a command
// that reads no drawing.
std::vector<std::string> drawingInputs(const ParsedCommand& command);

// The usage text of --help, several lines in the language spoken now, ending with a line break.
std::string usageText();

}  // namespace curedit
