#include "exchange/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>
#include <QVariant>
#include <cstdio>
#include <optional>
#include <utility>

namespace curedit {

namespace {

constexpr const char* kRecentFilesKey = "recentFiles";
constexpr const char* kLanguageKey = "language";

// The keys of the folders, by FileDialogKind.
constexpr std::array<const char*, 5> kFolderKeys{"folders/open", "folders/save", "folders/import",
                                                 "folders/exportPng", "folders/exportXcursor"};

std::size_t indexOf(FileDialogKind dialog) { return static_cast<std::size_t>(dialog); }

// The path an entry names when it is one this program could have written: a string, absolute,
// of sane length, without control characters; cleaned of "." and "..".
std::optional<QString> checkedPath(const QVariant& value) {
    if (value.metaType().id() != QMetaType::QString) return std::nullopt;
    const QString path = value.toString();
    if (path.isEmpty() || path.size() > Settings::kMaxPathLength || !path.startsWith(u'/') ||
        !path.isValidUtf16())
        return std::nullopt;
    for (const QChar c : path)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) return std::nullopt;
    return QDir::cleanPath(path);
}

// The entries of the recent list as stored: a list, or one string for a list of one.
QVariantList entriesOf(const QVariant& value) {
    switch (value.metaType().id()) {
        case QMetaType::QString:
            return {value};
        case QMetaType::QStringList: {
            QVariantList entries;
            for (const QString& entry : value.toStringList()) entries.append(entry);
            return entries;
        }
        case QMetaType::QVariantList:
            return value.toList();
        default:
            return {};
    }
}

Text statusText(QSettings::Status status) {
    return status == QSettings::FormatError ? CUREDIT_TEXT("Settings", "ошибка в записи файла")
                                            : CUREDIT_TEXT("Settings", "нет доступа");
}

}  // namespace

Settings::Settings(QObject* parent) : Settings(defaultFile(), parent) {}

Settings::Settings(const QString& file, QObject* parent) : QObject(parent), file_(file) { load(); }

QString Settings::defaultFile() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder)) return {};
    return folder + QStringLiteral("/curedit/curedit.conf");
}

void Settings::noteFile(const QString& path) {
    const std::optional<QString> checked = checkedPath(QFileInfo(path).absoluteFilePath());
    if (!checked) return;
    if (!recent_.isEmpty() && recent_.first() == *checked) return;
    recent_.removeAll(*checked);
    recent_.prepend(*checked);
    while (recent_.size() > kRecentFileCount) recent_.removeLast();
    store();
    emit recentFilesChanged();
}

void Settings::forgetFile(const QString& path) {
    if (recent_.removeAll(QDir::cleanPath(QFileInfo(path).absoluteFilePath())) == 0) return;
    store();
    emit recentFilesChanged();
}

QString Settings::folder(FileDialogKind dialog, const QString& fallback) const {
    const QString& remembered = folders_[indexOf(dialog)];
    return !remembered.isEmpty() && QFileInfo(remembered).isDir() ? remembered : fallback;
}

void Settings::rememberFolder(FileDialogKind dialog, const QString& folder) {
    const std::optional<QString> checked = checkedPath(QFileInfo(folder).absoluteFilePath());
    if (!checked || *checked == folders_[indexOf(dialog)]) return;
    folders_[indexOf(dialog)] = *checked;
    store();
}

void Settings::rememberLanguage(Language language) {
    if (language_ == language) return;
    language_ = language;
    store();
}

bool Settings::fileUsable() {
    if (file_.isEmpty()) return false;
    const QFileInfo info(file_);
    if (!info.exists()) return true;
    // A pipe or a device would be waited on for ever, a huge file read for long.
    if (!info.isFile()) {
        fail(Text(CUREDIT_TEXT("Settings", "«%1» не обычный файл"),
                  {Text::verbatim(file_.toStdString())}));
        return false;
    }
    if (info.size() > kMaxFileBytes) {
        fail(Text(CUREDIT_TEXT("Settings", "файл «%1» больше %2 КиБ"),
                  {Text::verbatim(file_.toStdString()), Text::number(kMaxFileBytes / 1024)}));
        return false;
    }
    return true;
}

void Settings::load() {
    if (!fileUsable()) return;
    const QSettings stored(file_, QSettings::IniFormat);
    if (stored.status() != QSettings::NoError)
        fail(Text(CUREDIT_TEXT("Settings", "файл «%1» прочитан не весь: %2"),
                  {Text::verbatim(file_.toStdString()), statusText(stored.status())}));
    // Whatever could be read is taken, entry by entry.
    for (const QVariant& entry : entriesOf(stored.value(QLatin1String(kRecentFilesKey)))) {
        const std::optional<QString> path = checkedPath(entry);
        if (!path || recent_.contains(*path)) continue;
        recent_.append(*path);
        if (recent_.size() == kRecentFileCount) break;
    }
    for (std::size_t i = 0; i < kFolderKeys.size(); ++i)
        folders_[i] = checkedPath(stored.value(QLatin1String(kFolderKeys[i]))).value_or(QString());
    const QVariant language = stored.value(QLatin1String(kLanguageKey));
    if (language.metaType().id() == QMetaType::QString)
        language_ = languageFromCode(language.toString().toStdString());
}

bool Settings::lockFree() {
    // QSettings waits on its lock file without a limit: on a pipe for ever, on the lock of a
    // running process until that lets go. So the lock is tried here first, and never waited for.
    const QString name = file_ + QStringLiteral(".lock");
    const QFileInfo info(name);
    if (!info.exists() && !info.isSymLink()) return true;
    if (!info.isFile() || info.size() > 4096) {
        fail(Text(CUREDIT_TEXT("Settings", "«%1» не обычный файл"),
                  {Text::verbatim(name.toStdString())}));
        return false;
    }
    QLockFile probe(name);
    if (!probe.tryLock(0)) {
        fail(probe.error() == QLockFile::LockFailedError
                 ? Text(CUREDIT_TEXT("Settings", "файл «%1» сейчас пишет другая программа"),
                        {Text::verbatim(file_.toStdString())})
                 : Text(CUREDIT_TEXT("Settings", "не удалось записать «%1»: нет доступа"),
                        {Text::verbatim(file_.toStdString())}));
        return false;
    }
    return true;  // the probe lets go of the lock as it goes
}

void Settings::store() {
    if (!fileUsable() || !lockFree()) return;
    QSettings stored(file_, QSettings::IniFormat);
    stored.setValue(QLatin1String(kRecentFilesKey), recent_);
    for (std::size_t i = 0; i < kFolderKeys.size(); ++i) {
        if (folders_[i].isEmpty())
            stored.remove(QLatin1String(kFolderKeys[i]));
        else
            stored.setValue(QLatin1String(kFolderKeys[i]), folders_[i]);
    }
    if (language_)
        stored.setValue(QLatin1String(kLanguageKey),
                        QString::fromLatin1(languageCode(*language_).data(),
                                            qsizetype(languageCode(*language_).size())));
    stored.sync();
    if (stored.status() != QSettings::NoError)
        fail(Text(CUREDIT_TEXT("Settings", "не удалось записать «%1»: %2"),
                  {Text::verbatim(file_.toStdString()), statusText(stored.status())}));
}

void Settings::fail(Text problem) {
    problem_ = Text(CUREDIT_TEXT("Settings", "Настройки: %1"), {std::move(problem)});
    // Once a run: the editor goes on without them, and says so where it can without a box.
    if (!reported_) std::fprintf(stderr, "curedit: %s\n", problem_.shown().c_str());
    reported_ = true;
}

}  // namespace curedit
