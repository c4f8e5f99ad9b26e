#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "core/language.h"
#include "core/text.h"

namespace curedit {

// The file dialogs whose last folder is remembered, each under its own key.
enum class FileDialogKind { Open, Save, Import, ExportPng, ExportXcursor };

// What the editor remembers between runs: the files last opened or saved, newest first, and
// the folder each file dialog last used. It lives in an INI file, by default
// $XDG_CONFIG_HOME/curedit/curedit.conf (~/.config/curedit/curedit.conf), read once when made
// and written at every change.
//
// The file is hostile: one that is not a regular file (a folder, a pipe, a device), larger
// than kMaxFileBytes, unreadable or garbage gives nothing and is never waited on; an entry
// that is not a string, not an absolute path, longer than kMaxPathLength or holds a control
// character (a newline) is dropped, and of a long list only the first kRecentFileCount good
// entries are kept. A file that cannot be written loses only the change, which stays in
// memory for this run; so does a file locked by another running editor at that moment, which
// is never waited for. None of it stops the editor: problem() says what went wrong, and the
// first problem is also printed on stderr.
class Settings : public QObject {
    Q_OBJECT
  public:
    static constexpr int kRecentFileCount = 10;
    static constexpr qint64 kMaxFileBytes = 1024 * 1024;
    static constexpr int kMaxPathLength = 4096;

    // The settings of the user's file, defaultFile().
    explicit Settings(QObject* parent = nullptr);
    // The settings kept in file (an absolute path), for a test's scratch folder.
    explicit Settings(const QString& file, QObject* parent = nullptr);

    // $XDG_CONFIG_HOME/curedit/curedit.conf; "" when the configuration folder is unknown or
    // relative, and then nothing is read or written.
    static QString defaultFile();
    const QString& file() const { return file_; }

    // Newest first, at most kRecentFileCount absolute paths, none twice.
    const QStringList& recentFiles() const { return recent_; }
    // Puts path (made absolute) first in the list, dropping its older place and the oldest
    // entry beyond the count. A path that could not be read back (see above) is ignored.
    void noteFile(const QString& path);
    // Removes path from the list (nothing when it is not there).
    void forgetFile(const QString& path);

    // The folder dialog last used while it still is a folder, else fallback.
    QString folder(FileDialogKind dialog, const QString& fallback) const;
    // Remembers folder (made absolute) for dialog.
    void rememberFolder(FileDialogKind dialog, const QString& folder);

    // The language chosen in «Вид → Язык»; nullopt while none was chosen (or the entry is not
    // a language's code), and the system's decides.
    std::optional<Language> language() const { return language_; }
    void rememberLanguage(Language language);

    // The latest problem of reading or writing the file, in the language the program speaks
    // now; "" when there was none.
    QString problem() const { return QString::fromStdString(problem_.shown()); }

  signals:
    void recentFilesChanged();

  private:
    void load();
    void store();
    // Whether the file may be handed to QSettings: absent, or a regular file of sane size.
    bool fileUsable();
    // Whether the file's lock can be had at once; never waits.
    bool lockFree();
    void fail(Text problem);

    QString file_;
    QStringList recent_;
    std::array<QString, 5> folders_;  // by FileDialogKind
    std::optional<Language> language_;
    Text problem_;
    bool reported_ = false;
};

}  // namespace curedit
