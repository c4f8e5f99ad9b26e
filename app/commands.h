#pragma once

#include "app/commandline.h"

namespace curedit {

// The commands that run without a window. Each returns the program's exit status: 0 done,
// 1 refused, with the reason (and any notice) written to stderr. They need no Qt
// application object.

// Reads IN and writes OUT in the command's format. On refusal OUT is not written.
int runConvert(const ConvertCommand& command);

// Installs IN into the cursor theme.
int runInstallTheme(const InstallThemeCommand& command);

}  // namespace curedit
