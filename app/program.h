#pragma once

#include <functional>

#include "app/commandline.h"
#include "app/commands.h"
#include "core/language.h"

namespace curedit {

// What both programs are, `curedit` and `curedit-editor`: the language decided once, before
// anything is said, the words parsed, and the command run by one dispatch. Each program
// brings only what it does its own way.

struct ProgramStart {
    Language language;
    ParsedCommand command;
};

// Decides the language the program speaks (chosenLanguage), speaks it, and parses the words
// after the program's name.
ProgramStart startProgram(int argc, char* argv[], const Environment& environment);

// How a program reads drawings, encodes PNG and opens the window.
struct FrontEnd {
    DrawingReader read;
    PngEncoder encodePng;
    std::function<int(const EditCommand&)> edit;
};

// Runs the command: its exit status. The usage and the version go to stdout, a usage error
// with the usage to stderr (status 2); the other commands say what commands.h says.
int runCommand(const ParsedCommand& command, const FrontEnd& frontEnd);

}  // namespace curedit
