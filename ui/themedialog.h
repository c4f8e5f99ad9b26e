#pragma once

#include <QDialog>
#include <filesystem>

#include "core/cursor.h"
#include "core/document.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace curedit {

// The dialog «Установить в тему курсоров»: a theme name, the role of the cursor, and
// «Установить», which installs the drawing into the theme and then tells how to make the
// desktop use it. More roles may be installed before «Закрыть». A theme folder that this
// program did not make is written into only after the user agrees in the box named
// "notOursBox"; a failure is shown in a box named "errorBox" and the dialog stays open.
class ThemeDialog : public QDialog {
    Q_OBJECT
  public:
    // Installs the drawing as it is now: document is copied. Shown with show() or open(), it
    // returns at once, blocks input to owner's window while it is up (window-modal) and
    // deletes itself when closed.
    // The themes go into iconsFolder, by default defaultIconsFolder() from exchange/theme.h.
    ThemeDialog(const Cursor& cursor, QWidget* owner, std::filesystem::path iconsFolder = {});
    ThemeDialog(const Document& document, QWidget* owner, std::filesystem::path iconsFolder = {})
        : ThemeDialog(Cursor(document), owner, std::move(iconsFolder)) {}

  private:
    void showNameProblem();
    void install(bool force);
    void askAboutForeignTheme(const QString& message);
    void showError(const QString& message);

    const Cursor cursor_;
    const std::filesystem::path iconsFolder_;

    QLineEdit* name_;
    QLabel* nameProblem_;
    QListWidget* roles_;
    QLabel* report_;
    QPushButton* install_;
    QPushButton* close_;
};

}  // namespace curedit
