#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "core/cursorset.h"
#include "core/roles.h"
#include "core/status.h"
#include "exchange/cursorset.h"
#include "usecases/setfolder.h"

class QAction;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace curedit {

// roleFile of exchange/cursorset.h, for the window's paths.
QString roleFilePath(const QString& folder, RoleId role, bool animated);

// SetFolder::keepOneFilePerRole once the main window saved savedPath.
Status removeOtherRoleFile(const QString& folder, const QString& savedPath);

// The window «Набор курсоров»: every role of the role table for one set folder, in the
// table's order, each with its caption and its cursor at actual size as the frame strip shows
// it (animated ones move while the window is shown and not minimised), or «нет».
// - A double-click or Enter on a role asks for it to be edited (editRequested); when the main
//   window saves a file of the set (fileSaved), that role is shown anew.
// - A file dropped on a role is opened by the rule of «Открыть» and written as the role's
//   file, replacing the one there atomically; a file that cannot be opened changes nothing.
// - Delete empties the role.
// - Ctrl+Z («Отменить») puts back, step by step, what Delete, a drop or an import replaced:
//   the window keeps those files' bytes while it lives.
// - «Импорт…», «Тема Linux…», «Схема Windows…» and «Установить…» bring a set in, build it and
//   install it, each telling its summary in one message ("setReport"); an output folder or
//   a theme that the editor did not make is written into only after the question
//   "notOursBox". Failures show in "errorBox" and change nothing.
// A window of its own over its owner that leaves the owner usable; it goes with the owner.
// Nothing in it wakes while nothing moves.
class SetWindow : public QWidget {
    Q_OBJECT
  public:
    // Themes are installed into iconsFolder, by default defaultIconsFolder() of
    // exchange/theme.h.
    SetWindow(const QString& folder, QWidget* owner, std::filesystem::path iconsFolder = {});

    const QString& folder() const { return folder_; }
    const CursorSet& cursors() const { return set_.cursors(); }
    // The frame a role shows now, and whether a timer waits for the next frame of any.
    std::size_t shownFrame(RoleId role) const;
    bool animating() const { return timer_->isActive(); }
    // What a role's tile shows at actual size; null for an empty role.
    QImage picture(RoleId role) const;
    // The tile of a role in the role list, and where its picture's top-left pixel lies, in
    // device pixels of the list's viewport.
    QListWidgetItem* item(RoleId role) const;
    QPoint pictureAt(RoleId role) const;
    QListWidget* roleList() const { return roles_; }
    bool canUndo() const { return set_.canUndo(); }

    // The set as the folder holds it now.
    void reload();
    // The drop of path on role. Returns whether the set changed.
    bool putFile(RoleId role, const QString& path);
    // Delete. Returns whether the set changed.
    bool emptyRole(RoleId role);
    // Ctrl+Z: the last step put back. Returns whether it was.
    bool undo();
    // «Импорт…» once a folder is chosen: its roles into this set, the set's other roles kept.
    bool importFrom(const QString& source);
    // «Тема Linux…» and «Схема Windows…» once the output folder is chosen.
    void build(BuildTarget target, const QString& out, bool force = false);
    // «Установить…» once the theme's name is given.
    void install(const QString& name, bool force = false);
    // «Применить…» once the theme's name is given: the desktop's cursor theme made name.
    void applyTheme(const QString& name);
    // «Вернуть прежний»: the desktop's settings from before the last «Применить».
    void undoApply();

    void setVisible(bool visible) override;

    // The report box's lines: a role each (its caption, the file's name, «точно»,
    // «преобразован» or «не взят»), then how many roles had no file and how many files were
    // refused.
    static QStringList briefReport(const SetReport& report);

  signals:
    // Edit the role's file, path, in the main window; exists is false for an empty role,
    // whose new drawing is to be saved there.
    void editRequested(const QString& path, bool exists);

  public slots:
    // The main window saved path.
    void fileSaved(const QString& path);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void retranslate();
    // Each tile's texts, picture and tooltip from the set read last.
    void refreshItems();
    void refreshItem(RoleId role);
    // Shows each animated role's frame due now and, while the window is shown and any role
    // moves, waits for the next.
    void animate();
    std::optional<RoleId> currentRole() const;
    void editCurrent();
    // Shows the set read anew, and the step Ctrl+Z would undo.
    void refresh();
    // What a build or an install did, each in its own words.
    void showOutcome(const SetOutcome& outcome, const QString& title, const QString& after,
                     std::function<void()> writeAnyway);

    void chooseImport();
    void chooseBuild(BuildTarget target);
    void askInstallName();
    void askApplyName();
    // What an import, build or install did: one line a role, the whole summary behind
    // «Подробнее», never taller than the screen.
    void showReport(const QString& title, const SetReport& report, const QString& after = {});
    void showError(const QString& message);
    void showError(const Text& message);
    // Asks whether to write into what the editor did not make; yes runs write.
    void askNotOurs(const QString& message, std::function<void()> write);
    void setStatus(const QString& text);

    const QString folder_;
    const std::filesystem::path iconsFolder_;
    SetFolder set_;

    QLabel* folderLabel_;
    QListWidget* roles_;
    QLabel* status_;  // what the last action did; cleared by a language change
    QPushButton* import_;
    QPushButton* buildXcursor_;
    QPushButton* buildWindows_;
    QPushButton* install_;
    QPushButton* apply_;
    QPushButton* undoApply_;
    QString installed_;  // the theme installed last, which «Применить…» proposes
    QPushButton* close_;
    QAction* undoAction_;
    QAction* editAction_;
    QAction* deleteAction_;

    bool placed_ = false;
    std::map<RoleId, std::size_t> shownFrames_;
    QTimer* timer_;
    QElapsedTimer clock_;  // since the window first played
};

}  // namespace curedit
