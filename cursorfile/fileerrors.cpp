/*
 * Words failed file operations for the user in two steps: reasonForErrno turns an error number
 * into a short reason, and fileFailure joins a reason to the action and the file's name. Neither
 * reads errno itself, so the caller passes the value in, saved before another call can change it.
 */
#include "cursorfile/fileerrors.h"

#include <cerrno>
#include <system_error>

namespace curedit {

// Expects a real error: 0 has no case of its own and would come out as a system error with number
// 0.
std::string reasonForErrno(int err, FileAction action) {
    switch (err) {
        case ENOENT:
            return action == FileAction::Save ? "нет такого каталога" : "нет такого файла";
        case EACCES:
        case EPERM:
            return "доступ запрещён";
        case EISDIR:
            return "это каталог";
        case ENOTDIR:
            return "часть пути не является каталогом";
        case ENAMETOOLONG:
            return "слишком длинное имя";
        case ENOSPC:
            return "нет места на диске";
        case EDQUOT:
            return "превышена дисковая квота";
        case EROFS:
            return "диск доступен только для чтения";
        case EIO:
            return "ошибка ввода-вывода";
        case ELOOP:
            return "слишком много символических ссылок";
        case EMFILE:
        case ENFILE:
            return "открыто слишком много файлов";
        case EFBIG:
            return "файл слишком велик";
        case EINVAL:
            return "недопустимое имя файла";
        case EBUSY:
        case ETXTBSY:
            return "файл занят";
        default:
            // Rare causes keep the system's own wording rather than a vague one.
            return "системная ошибка " + std::to_string(err) + " (" +
                   std::generic_category().message(err) + ")";
    }
}

std::string fileFailure(FileAction action, const std::string& name, const std::string& reason) {
    const char* verb = action == FileAction::Save ? "сохранить" : "открыть";
    // The reason ends the sentence as given, with no full stop added.
    return std::string("Не удалось ") + verb + " файл «" + name + "»: " + reason;
}

}  // namespace curedit
