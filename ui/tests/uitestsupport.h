#pragma once

// Helpers shared by the tests of the windows.

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QPaintEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QWidget>

#include "ui/bitmaps.h"

namespace curedit::testing {

// Deletes every top-level window a test left open but keep. Deleting one window may delete
// another, so each is looked up again before it goes.
inline void deleteWindowsBut(QWidget* keep) {
    QList<QPointer<QWidget>> left;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget != keep && !widget->parentWidget()) left.append(widget);
    for (const QPointer<QWidget>& widget : left) delete widget.data();
}

// How many of the main window's error boxes are on screen now.
inline int visibleErrorBoxes() {
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("errorBox") && widget->isVisible()) ++count;
    return count;
}

// Points the editor's settings (recent files, the dialogs' folders) at a fresh scratch
// configuration folder while it lives, so no test reads or writes the user's own and none
// sees what another left.
class ScratchSettings {
  public:
    ScratchSettings()
        : had_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")), saved_(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.path()));
    }
    ~ScratchSettings() {
        if (had_)
            qputenv("XDG_CONFIG_HOME", saved_);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    ScratchSettings(const ScratchSettings&) = delete;
    ScratchSettings& operator=(const ScratchSettings&) = delete;

    bool isValid() const { return dir_.isValid(); }
    // The file the editor keeps its settings in.
    QString file() const { return dir_.filePath(QStringLiteral("curedit/curedit.conf")); }

  private:
    QTemporaryDir dir_;
    bool had_;
    QByteArray saved_;
};

// Points the editor's kept drawings at a fresh scratch folder while it lives: both the state
// folder ($XDG_STATE_HOME) and the default one under a scratch $HOME, which an exit may fall
// back on, so no test keeps into the user's own.
class ScratchState {
  public:
    ScratchState() : home_(qgetenv("HOME")), state_(qgetenv("XDG_STATE_HOME")) {
        hadState_ = qEnvironmentVariableIsSet("XDG_STATE_HOME");
        QDir().mkpath(homeFolder());
        qputenv("HOME", QFile::encodeName(homeFolder()));
        qputenv("XDG_STATE_HOME", QFile::encodeName(stateHome()));
    }
    ~ScratchState() {
        qputenv("HOME", home_);
        if (hadState_)
            qputenv("XDG_STATE_HOME", state_);
        else
            qunsetenv("XDG_STATE_HOME");
    }
    ScratchState(const ScratchState&) = delete;
    ScratchState& operator=(const ScratchState&) = delete;

    bool isValid() const { return dir_.isValid(); }
    QString homeFolder() const { return dir_.filePath(QStringLiteral("home")); }
    QString stateHome() const { return dir_.filePath(QStringLiteral("state")); }
    // Where the editor keeps drawings: under stateHome(), and the fallback under the home.
    QString stateFolder() const { return stateHome() + QStringLiteral("/curedit"); }
    QString defaultFolder() const { return homeFolder() + QStringLiteral("/.local/state/curedit"); }

  private:
    QTemporaryDir dir_;
    QByteArray home_;
    QByteArray state_;
    bool hadState_ = false;
};

// Every test program runs with scratch settings of its own from the start.
inline ScratchSettings programSettings;

// Makes a fresh temporary folder the process's working folder for one test and goes back
// to the previous one afterwards, so no test sees another's files or folder changes.
class WorkingFolder {
  public:
    WorkingFolder() : previous_(QDir::currentPath()) {
        QDir::setCurrent(dir_.path());
        // The temporary folder's path may pass through a symbolic link; the dialogs show
        // the resolved one.
        path_ = QDir::currentPath();
    }
    ~WorkingFolder() { QDir::setCurrent(previous_); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

    bool isValid() const { return dir_.isValid() && path_ != previous_; }
    const QString& path() const { return path_; }
    QString filePath(const QString& name) const { return QDir(path_).filePath(name); }
    // Every entry of the folder, hidden ones included.
    QStringList entries() const {
        return QDir(path_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                     QDir::Name);
    }

  private:
    QTemporaryDir dir_;
    QString previous_;
    QString path_;
};

// The visible top-level window of class T, or null; the dialogs are top-level windows of
// their own, not children of the window that opened them.
template <class T>
T* openWindow() {
    T* found = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<T*>(widget); window && window->isVisible()) {
            if (found) return nullptr;  // more than one: the test must notice
            found = window;
        }
    }
    return found;
}

// The visible top-level windows of class T.
template <class T>
int openWindowCount() {
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<T*>(widget) && widget->isVisible()) ++count;
    }
    return count;
}

// The child of window with that objectName, of class T.
template <class T>
T* control(QWidget* window, const char* name) {
    return window ? window->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}

// Clicks the button of that objectName in window with the left mouse button.
inline bool clickButton(QWidget* window, const char* name) {
    auto* button = control<QAbstractButton>(window, name);
    if (!button) return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

// Types text into widget key by key, as a keyboard would, letters beyond ASCII included.
inline void typeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(widget, c.toLatin1());
        } else {
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

// A left click at a position of window, delivered through the window system as a real
// pointer would be, so that a disabled window ignores it.
inline void clickWindow(QWidget* window, QPoint position) {
    static ulong timestamp = 0;
    const QPoint global = window->mapToGlobal(position);
    for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        timestamp += 10000;  // far apart, so no click is taken for half of a double click
        qt_handleMouseEvent(window->windowHandle(), position, global,
                            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                            Qt::LeftButton, type, Qt::NoModifier, timestamp);
        QCoreApplication::processEvents();
    }
}

inline QByteArray fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

inline bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Shows folder in a Qt file dialog's detail view, with rows rows, and waits until every
// size, type and date there is as wide as its column; the first that is not after a while,
// as "row, column: text", or an empty string.
inline QString cutDetail(QFileDialog* dialog, const QString& folder, int rows) {
    dialog->setViewMode(QFileDialog::Detail);
    dialog->setDirectory(folder);
    auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!view) return QStringLiteral("no detail view");
    QString cut;
    auto whole = [&] {
        const QModelIndex root = view->rootIndex();
        if (view->model()->rowCount(root) != rows) {
            cut = QStringLiteral("%1 rows").arg(view->model()->rowCount(root));
            return false;
        }
        for (int row = 0; row < rows; ++row)
            for (int column = 1; column < view->header()->count(); ++column) {
                const QModelIndex cell = view->model()->index(row, column, root);
                if (view->sizeHintForIndex(cell).width() > view->header()->sectionSize(column)) {
                    cut = QStringLiteral("%1, %2: %3")
                              .arg(row)
                              .arg(column)
                              .arg(cell.data().toString());
                    return false;
                }
            }
        return true;
    };
    return QTest::qWaitFor(whole, 5000) ? QString() : cut;
}

// Collects the rectangles of the paint events a widget gets.
class PaintLog : public QObject {
  public:
    explicit PaintLog(QWidget* widget) { widget->installEventFilter(this); }
    QList<QRect> rects;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) rects.append(static_cast<QPaintEvent*>(event)->rect());
        return false;
    }
};

}  // namespace curedit::testing
