/*
 * Turns a typed name and a chosen folder into one full path and hands it to the owner by signal.
 * Accepting, by button or Enter, has fileName() settle the extension and nameProblem() check the
 * rest; then the path goes to request() directly, or through the replace question if a file is
 * already there. request() picks the signal by the path's extension. The owner must answer a save
 * through saveFinished(), since emitting the signal does not close the window. setFolder() keeps
 * folder_ and its read-only box in step.
 */
#include "ui/savedialog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <utility>

#include "cursorfile/formats.h"
#include "ui/folderdialog.h"
#include "ui/messages.h"

namespace curedit {

namespace {

// A file name on the usual Linux file systems holds at most this many bytes.
constexpr qsizetype kMaxNameBytes = 255;

// Just the family depends on what is installed; the size is 13.5 points with either font.
QFont dotsFont() {
    QFont font(QFontDatabase::families().contains(QStringLiteral("MS Sans Serif"))
                   ? QStringLiteral("MS Sans Serif")
                   : QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    font.setPointSizeF(13.5);
    return font;
}

}  // namespace

// extension_ is settled here from kind and not changed afterwards, so one dialog serves one kind
// of save.
SaveDialog::SaveDialog(QString folder, QString proposedName, QWidget* owner, Kind kind)
    : OwnedWindow(owner),
      extension_(QString::fromLatin1(formatFor(kind == Kind::Animation).extension)) {
    setWindowTitle(tr("Сохранение"));
    setFixedSize(522, 139);

    nameEdit_ = new QLineEdit(std::move(proposedName), this);
    nameEdit_->setObjectName(QStringLiteral("Text1"));
    nameEdit_->setGeometry(96, 8, 313, 25);
    nameEdit_->setAlignment(Qt::AlignCenter);
    // The filter sees key presses, not pasted text, so nameProblem() checks the whole name again
    // on accept.
    nameEdit_->installEventFilter(this);

    auto* acceptButton = new QPushButton(tr("Принять"), this);
    acceptButton->setObjectName(QStringLiteral("Command1"));
    acceptButton->setGeometry(40, 40, 217, 33);

    auto* cancelButton = new QPushButton(tr("Отменить"), this);
    cancelButton->setObjectName(QStringLiteral("Command2"));
    cancelButton->setGeometry(264, 40, 217, 33);

    folderEdit_ = new QLineEdit(this);
    folderEdit_->setObjectName(QStringLiteral("Text2"));
    folderEdit_->setGeometry(8, 88, 473, 25);
    folderEdit_->setReadOnly(true);

    auto* chooseFolderButton = new QPushButton(QStringLiteral("..."), this);
    chooseFolderButton->setObjectName(QStringLiteral("Command3"));
    chooseFolderButton->setGeometry(488, 88, 33, 25);
    chooseFolderButton->setFont(dotsFont());

    connect(acceptButton, &QPushButton::clicked, this, &SaveDialog::accept);
    // Enter in the name box is the keyboard's «Принять».
    connect(nameEdit_, &QLineEdit::returnPressed, this, &SaveDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QWidget::close);
    connect(chooseFolderButton, &QPushButton::clicked, this, &SaveDialog::chooseFolder);

    if (kind == Kind::Animation) {
        // The room under the folder, bare for a still cursor.
        auto* note = new QLabel(
            tr("Кадров больше одного: сохраняется анимированный курсор «%1»").arg(extension_),
            this);
        note->setObjectName(QStringLiteral("animationNote"));
        note->setGeometry(8, 116, 473, 20);
    }

    // Needs folderEdit_ to exist, as it fills both the member and the box.
    setFolder(folder);
    nameEdit_->setFocus();
    // Typing replaces the suggested name rather than extending it.
    nameEdit_->selectAll();
}

QString SaveDialog::name() const { return nameEdit_->text(); }

// folder_ keeps the path as given, for building file paths; native separators are for display
// alone. The tooltip shows a path too long for the box in full. No signal is sent from here, so
// the constructor's call does not announce a change.
void SaveDialog::setFolder(const QString& folder) {
    folder_ = folder;
    const QString shown = QDir::toNativeSeparators(folder);
    folderEdit_->setText(shown);
    folderEdit_->setToolTip(shown);
}

bool SaveDialog::isForbiddenInName(QChar c) { return QStringView(u"\"*/:<>?\\|").contains(c); }

QString SaveDialog::nameProblem(const QString& name, const QString& extension) {
    for (const QChar c : name) {
        if (isForbiddenInName(c) || c.category() == QChar::Other_Control) {
            return tr(
                "Имя файла не может содержать символы \" * / : < > ? \\ | и управляющие "
                "символы. Исправьте имя и нажмите «Принять» ещё раз.");
        }
    }
    // The limit is in encoded bytes, not characters, and counts the extension. In UTF-8 a Cyrillic
    // letter takes two bytes: 125 of them and ".cur" make 254 and pass, 126 make 256 and are
    // refused.
    const qsizetype bytes = QFile::encodeName(name + extension).size();
    if (bytes > kMaxNameBytes) {
        return tr("Имя файла слишком длинное: вместе с «%1» оно занимает %2 байт, а папка "
                  "вмещает имена не длиннее %3 байт. Сократите имя.")
            .arg(extension)
            .arg(bytes)
            .arg(kMaxNameBytes);
    }
    return {};
}

bool SaveDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == nameEdit_ && event->type() == QEvent::KeyPress) {
        // Taken from the text the key produces, not its key code, so the check holds in any
        // keyboard layout.
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        for (const QChar c : typed) {
            if (isForbiddenInName(c)) return true;  // the key is dropped
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Anything but a picture's name is stripped of a saved extension and then given extension_, so in
// a dialog for a still cursor "arrow" becomes "arrow.cur".
QString SaveDialog::fileName() const {
    const std::string typed = name().toStdString();
    // A picture's name asks for the picture; the save's own extension is not doubled.
    if (formatOfPath(typed) == formatByName("png")) return name();
    return QString::fromStdString(std::string(withoutSavedExtension(typed))) + extension_;
}

void SaveDialog::accept() {
    const QString file = fileName();
    // Splits at the last dot, so "shape.v2.cur" gives "shape.v2" and ".cur". The parts go to
    // nameProblem() separately because its message names the extension, which may be ".png" here
    // rather than extension_.
    const QString extension = file.mid(file.lastIndexOf(u'.'));
    const QString problem = nameProblem(file.left(file.size() - extension.size()), extension);
    if (!problem.isEmpty()) {
        showMessage(this, {.icon = QMessageBox::Warning,
                           .text = problem,
                           .objectName = QStringLiteral("nameErrorBox")});
        return;
    }
    const QString path = QDir(folder_).filePath(file);
    // A folder of that name is not offered for replacing: the save then fails and says so.
    if (const QFileInfo existing(path); existing.exists() && !existing.isDir()) {
        // The question is answered later, through a callback, so accept() ends here and the save
        // goes on from the «Заменить» button.
        askToReplace(path);
        return;
    }
    request(path);
}

// Uses the same test for a picture as fileName(), so a name left with its ".png" there is sent out
// as an export here.
void SaveDialog::request(const QString& path) {
    if (formatOfPath(path.toStdString()) == formatByName("png"))
        emit exportRequested(path);
    else
        emit saveRequested(path);
}

// The callback holds its own copy of path: the file replaced is the one the user was asked about,
// whatever the name box says by then. Button 0, «Заменить», is the default and button 1, «Отмена»,
// answers Escape.
void SaveDialog::askToReplace(const QString& path) {
    showMessage(this,
                {.icon = QMessageBox::Question,
                 .text = tr("Файл «%1» уже существует. Заменить?").arg(QFileInfo(path).fileName()),
                 .objectName = QStringLiteral("replaceQuestion"),
                 .buttons = {{tr("Заменить"), QMessageBox::AcceptRole, QMessageBox::NoButton,
                              [this, path] { request(path); }},
                             {tr("Отмена"), QMessageBox::RejectRole, QMessageBox::NoButton,
                              [this] { nameEdit_->setFocus(); }}},
                 .defaultButton = 0,
                 .escapeButton = 1});
}

void SaveDialog::saveFinished(const Status& status) {
    if (status.ok()) {
        close();
        return;
    }
    // Back to the name box, so that the user can correct the name and accept again.
    nameEdit_->setFocus();
}

void SaveDialog::chooseFolder() {
    auto* chooser = new FolderDialog(folder_, this);
    connect(chooser, &FolderDialog::folderChosen, this, [this](const QString& folder) {
        // Done before the signal, so a receiver that reads folder() already gets the new one.
        setFolder(folder);
        emit folderChanged(folder);
    });
    chooser->show();
}

}  // namespace curedit
