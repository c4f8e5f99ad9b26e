/*
 * Turns a Message into a QMessageBox, shows it and returns it while it is still open. Since
 * nothing waits for the answer, a caller learns of it through the buttons' callbacks. The buttons
 * are made in list order, and the default and escape indexes are then resolved against that list.
 */
#include "ui/messages.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTextEdit>
#include <QWidget>

namespace curedit {

namespace {

// The details and the box's own button that shows them, named as this program names it.
void showDetailsBehindButton(QMessageBox* box, const QString& details) {
    // This call makes the box add its own button with ActionRole, so the loop can find it only
    // afterwards.
    box->setDetailedText(details);
    for (QAbstractButton* button : box->buttons()) {
        if (box->buttonRole(button) != QMessageBox::ActionRole) continue;
        const auto label = [box, button] {
            const bool open =
                box->findChild<QTextEdit*>() && box->findChild<QTextEdit*>()->isVisible();
            button->setText(open ? QCoreApplication::translate("Messages", "Скрыть подробности")
                                 : QCoreApplication::translate("Messages", "Подробнее"));
        };
        label();
        // After the box's own relabelling, which comes later in the same click.
        QObject::connect(button, &QAbstractButton::clicked, box, label, Qt::QueuedConnection);
    }
}

}  // namespace

QMessageBox* showMessage(QWidget* owner, const Message& message) {
    const bool child = message.standing != Standing::OwnWindow;
    auto* box = new QMessageBox(message.icon,
                                message.title.isEmpty() ? owner->windowTitle() : message.title,
                                message.text, QMessageBox::NoButton, child ? owner : nullptr);
    box->setObjectName(message.objectName);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextFormat(message.format);
    // owner must not be null even for OwnWindow, which gets no parent: its icon and frame are
    // still read.
    box->setWindowIcon(owner->windowIcon());
    // Runs before the message's own buttons are added, so the loop inside cannot relabel a
    // caller's ActionRole button.
    if (!message.details.isEmpty()) showDetailsBehindButton(box, message.details);
    QList<QAbstractButton*> buttons;
    for (const MessageButton& button : message.buttons) {
        QAbstractButton* made = nullptr;
        if (button.standard != QMessageBox::NoButton) {
            made = box->addButton(button.standard);
            made->setText(button.text);
        } else {
            made = box->addButton(button.text, button.role);
        }
        // An empty callback is not connected, as calling it would throw.
        if (button.clicked) QObject::connect(made, &QAbstractButton::clicked, box, button.clicked);
        buttons.append(made);
    }
    // Qt's own Russian keeps its button "OK" in Latin letters.
    if (buttons.isEmpty())
        box->addButton(QMessageBox::Ok)->setText(QCoreApplication::translate("Messages", "ОК"));
    // With two buttons, 0 and 1 are accepted, while -1 or 2 leaves the choice to Qt.
    if (message.defaultButton >= 0 && message.defaultButton < buttons.size())
        box->setDefaultButton(qobject_cast<QPushButton*>(buttons[message.defaultButton]));
    if (message.escapeButton >= 0 && message.escapeButton < buttons.size())
        box->setEscapeButton(buttons[message.escapeButton]);
    box->setWindowModality(message.standing == Standing::Modal ? Qt::WindowModal : Qt::NonModal);
    if (!child) {
        // Before the first show the box has no final size, and the centring below needs one.
        box->adjustSize();
        box->move(owner->frameGeometry().center() - box->rect().center());
    }
    box->show();
    return box;
}

}  // namespace curedit
