#pragma once

#include <string>

namespace curedit {

// What the user is told about a failed file operation, in Russian: one wording for every
// reader and writer of the editor's files.

enum class FileAction { Save, Open };

// A short reason for errno value err, e.g. "доступ запрещён". A missing path means a
// missing folder when saving and a missing file when opening.
std::string reasonForErrno(int err, FileAction action);

// "Не удалось сохранить файл «name»: reason" or "Не удалось открыть файл «name»: reason".
std::string fileFailure(FileAction action, const std::string& name, const std::string& reason);

}  // namespace curedit
