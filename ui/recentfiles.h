#pragma once

#include <QMenu>

namespace curedit {

class Settings;

// «Недавние файлы»: the files of settings' recent list, newest first, numbered 1 to 10 with
// their full paths (the middle elided when long; the whole path in the tooltip). It follows
// the list as it changes and is disabled while the list is empty. Choosing an item emits
// fileChosen; a file that no longer exists is first taken off the list, and the owner's open
// then tells why it failed.
class RecentFilesMenu : public QMenu {
    Q_OBJECT
  public:
    RecentFilesMenu(Settings& settings, QWidget* parent);

  signals:
    void fileChosen(const QString& path);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void retranslate();
    void rebuild();
    void choose(const QString& path);

    Settings& settings_;
};

}  // namespace curedit
