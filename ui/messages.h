#pragma once

#include <QList>
#include <QMessageBox>
#include <QString>
#include <functional>

#include "core/text.h"

class QWidget;

namespace curedit {

// A text of the Qt-free layers as the window shows it, in the language spoken now.
inline QString toQString(const Text& text) { return QString::fromStdString(text.shown()); }

// One button of a message box. A standard button keeps its meaning for whoever looks the
// box's buttons up by it; its text is replaced all the same.
struct MessageButton {
    QString text{};
    QMessageBox::ButtonRole role = QMessageBox::AcceptRole;
    QMessageBox::StandardButton standard = QMessageBox::NoButton;
    std::function<void()> clicked{};  // run when it is clicked, while the box lives
};

// How a box stands to the window it is about.
enum class Standing {
    Modal,      // a child of it, modal to it only
    Modeless,   // a child of it that blocks nothing
    OwnWindow,  // a window of its own placed over it, blocking nothing: it stays usable while
                // that window is disabled by a dialog of its own
};

struct Message {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title{};  // empty: the owner's title
    QString text{};
    QString details{};     // behind «Подробнее»; empty: none
    QString objectName{};  // tests find the box by it
    // Plain unless asked: a file's name must never be read as markup.
    Qt::TextFormat format = Qt::PlainText;
    Standing standing = Standing::Modal;
    QList<MessageButton> buttons{};  // empty: one «OK»
    int defaultButton = -1;          // an index into buttons
    int escapeButton = -1;
};

// Every notice, warning, error and question of the program goes through here. The box is
// shown at once with no nested event loop (timers and tests go on while it is open), carries
// the owner's icon and deletes itself when closed.
QMessageBox* showMessage(QWidget* owner, const Message& message);

}  // namespace curedit
