/*
 * Writes the cursor into a named icon theme under a chosen role and shows the outcome in the same
 * window. The constructor builds the widgets and connects them; each edit of the name checks it
 * again and switches the install button on or off. A click gathers a request from the widgets and
 * hands it to installIntoTheme, whose outcome leads to a question box, an error box or the report
 * under the list. A yes in the question box runs the same install again, this time with force set.
 */
#include "ui/themedialog.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "core/roles.h"
#include "cursorfile/xcursorwriter.h"
#include "exchange/theme.h"
#include "ui/messages.h"

namespace curedit {

namespace {

// The visible text of a list item holds a translated caption, so the plain name is kept in this
// data slot, from which install() reads it back.
constexpr int kX11NameRole = Qt::UserRole;

// The length is passed along because a string_view need not end in a zero byte.
QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

ThemeDialog::ThemeDialog(const Cursor& cursor, QWidget* owner, std::filesystem::path iconsFolder)
    : QDialog(owner),
      cursor_(cursor),
      iconsFolder_(iconsFolder.empty() ? defaultIconsFolder() : std::move(iconsFolder)) {
    // The dialog frees itself on closing, so it has to be created with new, and a pointer to it
    // must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    setWindowTitle(tr("Установить в тему курсоров"));

    name_ = new QLineEdit(fromUtf8(kDefaultThemeName), this);
    name_->setObjectName(QStringLiteral("themeName"));
    name_->setMaxLength(256);  // long enough to be told it is too long

    nameProblem_ = new QLabel(this);
    nameProblem_->setObjectName(QStringLiteral("nameProblem"));
    nameProblem_->setWordWrap(true);
    nameProblem_->setStyleSheet(QStringLiteral("color: #b00000"));

    roles_ = new QListWidget(this);
    roles_->setObjectName(QStringLiteral("roles"));
    for (const CursorRole& role : cursorRoles()) {
        auto* item = new QListWidgetItem(QCoreApplication::translate("Roles", role.caption.data()) +
                                             QStringLiteral(" (") + fromUtf8(role.x11Name) + u')',
                                         roles_);
        item->setData(kX11NameRole, fromUtf8(role.x11Name));
    }
    // A row is chosen from the start, so install() finds a current item without the user touching
    // the list.
    roles_->setCurrentRow(0);
    // As wide as the longest role, so every name reads whole without scrolling sideways; the
    // style's font first, which is the one the names are drawn in.
    roles_->ensurePolished();
    // The frame counts twice, for its left and right sides, and the scroll bar's width is reserved
    // whether or not the bar is showing.
    roles_->setMinimumWidth(roles_->sizeHintForColumn(0) + 2 * roles_->frameWidth() +
                            roles_->verticalScrollBar()->sizeHint().width());

    // Selectable, so the commands can be copied into a terminal.
    report_ = new QLabel(this);
    report_->setObjectName(QStringLiteral("report"));
    report_->setWordWrap(true);
    report_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    report_->hide();

    install_ = new QPushButton(tr("Установить"), this);
    install_->setObjectName(QStringLiteral("install"));
    install_->setDefault(true);
    close_ = new QPushButton(tr("Отмена"), this);
    close_->setObjectName(QStringLiteral("close"));

    auto* form = new QFormLayout;
    form->addRow(tr("Имя темы:"), name_);
    form->addRow(nameProblem_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(install_);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(new QLabel(tr("Роль курсора:"), this));
    layout->addWidget(roles_);
    layout->addWidget(report_);
    layout->addLayout(buttons);

    connect(name_, &QLineEdit::textChanged, this, &ThemeDialog::showNameProblem);
    // A click starts without force, so writing into a foreign theme is reached only through the
    // question box.
    connect(install_, &QPushButton::clicked, this, [this] { install(false); });
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    // The default name was set before textChanged was connected, so the first check has to be
    // called by hand; it sets the label and the button to match.
    showNameProblem();
    resize(460, 520);
}

// An empty problem means the name is good: the label hides and the button is enabled. install()
// relies on that enabled state instead of checking the name itself.
void ThemeDialog::showNameProblem() {
    const QString problem = toQString(themeNameProblem(name_->text().toUtf8().toStdString()));
    nameProblem_->setText(problem);
    nameProblem_->setVisible(!problem.isEmpty());
    install_->setEnabled(problem.isEmpty());
}

void ThemeDialog::install(bool force) {
    const QListWidgetItem* role = roles_->currentItem();
    // The question box calls this method without going through the button, so the button's state
    // is tested here too.
    if (!role || !install_->isEnabled()) return;
    ThemeInstall request;
    request.icons = iconsFolder_;
    request.name = name_->text().toUtf8().toStdString();
    request.role = role->data(kX11NameRole).toString().toStdString();
    request.themeInUse = cursorThemeInUse(iconsFolder_);
    request.force = force;

    // A report of an earlier install must not stand beside this one's question or error.
    report_->hide();
    const InstallResult result = installIntoTheme(cursor_, request);
    const QString message = toQString(result.message);
    // Only Installed goes on past the switch; the other two outcomes leave the report hidden.
    switch (result.outcome) {
        case InstallOutcome::NotOurs:
            askAboutForeignTheme(message);
            return;
        case InstallOutcome::Failed:
            showError(message);
            return;
        case InstallOutcome::Installed:
            break;
    }
    // Both values go into one arg() call, which replaces the markers in a single pass, so a theme
    // named "%2" appears as typed.
    QString report = tr("Курсор установлен в тему «%1» как «%2».").arg(name_->text(), role->text());
    if (hasInverseCells(cursor_)) report += u' ' + toQString(Text(kInverseCellsText));
    report += QStringLiteral("\n\n") + toQString(themeSelectionHowTo(request.name));
    report_->setText(report);
    report_->show();
    // From now on something has been installed, and closing the dialog no longer cancels it.
    close_->setText(tr("Закрыть"));
}

void ThemeDialog::askAboutForeignTheme(const QString& message) {
    QMessageBox* box =
        showMessage(this, {.icon = QMessageBox::Question,
                           .text = message + tr("\nЗаписать курсор в неё всё равно?"),
                           .objectName = QStringLiteral("notOursBox"),
                           .buttons = {{tr("Записать"), QMessageBox::YesRole, QMessageBox::Yes},
                                       {tr("Не записывать"), QMessageBox::NoRole, QMessageBox::No}},
                           .defaultButton = 1});
    // The dialog is the connection's context, so an answer that comes after its destruction calls
    // nothing. An answer other than Yes leaves the theme alone; Yes builds the request afresh from
    // the widgets.
    connect(box, &QMessageBox::finished, this, [this](int answer) {
        if (answer == QMessageBox::Yes) install(true);
    });
}

void ThemeDialog::showError(const QString& message) {
    showMessage(
        this,
        {.icon = QMessageBox::Warning, .text = message, .objectName = QStringLiteral("errorBox")});
}

}  // namespace curedit
