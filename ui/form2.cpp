#include "form2.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "form3.h"

namespace curedit {

namespace {

// A file name on the usual Linux file systems holds at most this many bytes.
constexpr qsizetype kMaxNameBytes = 255;

const QString kExtension = QStringLiteral(".cur");

QFont dotsFont() {
    QFont font(QFontDatabase::families().contains(QStringLiteral("MS Sans Serif"))
                   ? QStringLiteral("MS Sans Serif")
                   : QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    font.setPointSizeF(13.5);
    return font;
}

}  // namespace

Form2::Form2(EditorState& state, QWidget* mainWindow) : OwnedWindow(mainWindow), state_(state) {
    setWindowTitle(QStringLiteral("Сохранение"));
    // The client area's top-left corner goes to a fixed place on the screen.
    setGeometry(235, 366, 522, 139);
    setFixedSize(522, 139);

    text1_ = new QLineEdit(QStringLiteral("Имя файла"), this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setGeometry(96, 8, 313, 25);
    text1_->setAlignment(Qt::AlignCenter);
    text1_->installEventFilter(this);

    command1_ = new QPushButton(QStringLiteral("Принять"), this);
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setGeometry(40, 40, 217, 33);

    command2_ = new QPushButton(QStringLiteral("Отменить"), this);
    command2_->setObjectName(QStringLiteral("Command2"));
    command2_->setGeometry(264, 40, 217, 33);

    text2_ = new QLineEdit(this);
    text2_->setObjectName(QStringLiteral("Text2"));
    text2_->setGeometry(8, 88, 473, 25);
    text2_->setReadOnly(true);

    command3_ = new QPushButton(QStringLiteral("..."), this);
    command3_->setObjectName(QStringLiteral("Command3"));
    command3_->setGeometry(488, 88, 33, 25);
    command3_->setFont(dotsFont());

    connect(command1_, &QPushButton::clicked, this, &Form2::accept);
    // Enter in the name box is the keyboard's "Принять".
    connect(text1_, &QLineEdit::returnPressed, this, &Form2::accept);
    connect(command2_, &QPushButton::clicked, this, &Form2::cancel);
    connect(command3_, &QPushButton::clicked, this, &Form2::chooseFolder);

    if (owner()) owner()->setEnabled(false);
    showWorkingFolder();
    text1_->setFocus();
    // Typing replaces the suggested name rather than extending it.
    text1_->selectAll();
}

Form2::~Form2() {
    // Deleted without being closed: the main window must still come back.
    unload();
}

void Form2::showWorkingFolder() {
    const QString folder = QDir::toNativeSeparators(QDir::currentPath());
    text2_->setText(folder);
    text2_->setToolTip(folder);
}

bool Form2::isForbiddenInName(QChar c) { return QStringView(u"\"*/:<>?\\|").contains(c); }

QString Form2::nameProblem(const QString& name) {
    for (const QChar c : name) {
        if (isForbiddenInName(c) || c.category() == QChar::Other_Control) {
            return QStringLiteral(
                "Имя файла не может содержать символы \" * / : < > ? \\ | и управляющие "
                "символы. Исправьте имя и нажмите «Принять» ещё раз.");
        }
    }
    const qsizetype bytes = QFile::encodeName(name + kExtension).size();
    if (bytes > kMaxNameBytes) {
        return QStringLiteral(
                   "Имя файла слишком длинное: вместе с «.cur» оно занимает %1 байт, а папка "
                   "вмещает имена не длиннее %2 байт. Сократите имя.")
            .arg(bytes)
            .arg(kMaxNameBytes);
    }
    return {};
}

bool Form2::eventFilter(QObject* watched, QEvent* event) {
    if (watched == text1_ && event->type() == QEvent::KeyPress) {
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        for (const QChar c : typed) {
            if (isForbiddenInName(c)) return true;  // the key is dropped
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Form2::accept() {
    const QString problem = nameProblem(text1_->text());
    if (!problem.isEmpty()) {
        auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Сохранение"), problem,
                                    QMessageBox::Ok, this);
        box->setObjectName(QStringLiteral("nameErrorBox"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::WindowModal);
        box->show();
        return;
    }
    if (owner()) state_.qqq = true;
    close();
}

void Form2::cancel() {
    if (owner()) state_.qqq = false;
    close();
}

void Form2::chooseFolder() {
    setEnabled(false);
    chooser_ = new Form3(this);
    chooser_->show();
}

void Form2::unloading() {
    // A folder chooser left open would otherwise outlive the dialog it reports to.
    delete chooser_;
    // The state lives in the main window; once it is gone there is nothing to save into.
    if (owner()) state_.flname = QFile::encodeName(text1_->text() + kExtension).toStdString();
}

}  // namespace curedit
