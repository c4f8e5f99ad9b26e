#include "form4.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

#include "form3.h"

namespace curedit {

namespace {

constexpr int kPathRole = Qt::UserRole;

// The folder list: always unfolded, so it draws no branch arrows that would suggest folding.
class FolderList : public QTreeWidget {
  public:
    using QTreeWidget::QTreeWidget;

  protected:
    void drawBranches(QPainter*, const QRect&, const QModelIndex&) const override {}
};

}  // namespace

Form4::Form4(EditorState& state, QWidget* mainWindow) : OwnedWindow(mainWindow), state_(state) {
    setWindowTitle(QStringLiteral("Открыть"));
    setFixedSize(312, 497);

    drive1_ = new QComboBox(this);
    drive1_->setObjectName(QStringLiteral("Drive1"));
    drive1_->setGeometry(8, 8, 297, 28);
    drive1_->addItems(driveRoots());

    // A folder list as a path: the open folder's parents from the root down, the open
    // folder itself, then its subfolders. Activating any entry opens that folder.
    dir1_ = new FolderList(this);
    dir1_->setObjectName(QStringLiteral("Dir1"));
    dir1_->setGeometry(8, 40, 297, 156);
    dir1_->setHeaderHidden(true);
    dir1_->setRootIsDecorated(false);
    dir1_->setItemsExpandable(false);
    dir1_->setIndentation(12);
    dir1_->setSelectionMode(QAbstractItemView::SingleSelection);

    file1_ = new QListWidget(this);
    file1_->setObjectName(QStringLiteral("File1"));
    file1_->setGeometry(8, 208, 297, 214);
    file1_->setSelectionMode(QAbstractItemView::SingleSelection);

    command1_ = new QPushButton(QStringLiteral("Открыть"), this);
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setGeometry(8, 432, 145, 57);

    command2_ = new QPushButton(QStringLiteral("Отмена"), this);
    command2_->setObjectName(QStringLiteral("Command2"));
    command2_->setGeometry(160, 432, 145, 57);

    connect(drive1_, &QComboBox::currentTextChanged, this, &Form4::showDrive);
    connect(dir1_, &QTreeWidget::itemActivated, this, &Form4::openFolderItem);
    connect(command1_, &QPushButton::clicked, this, &Form4::accept);
    connect(command2_, &QPushButton::clicked, this, &Form4::cancel);

    showFolder(QDir::currentPath());
    file1_->setFocus();
}

void Form4::showFolder(const QString& folder) {
    folder_ = QDir::cleanPath(QDir(folder).absolutePath());

    const QString root = driveRootOf(folder_);
    {
        const QSignalBlocker quiet(drive1_);
        if (drive1_->findText(root) < 0) drive1_->addItem(root);
        drive1_->setCurrentText(root);
    }

    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    dir1_->clear();
    QTreeWidgetItem* parent = new QTreeWidgetItem(dir1_, {QStringLiteral("/")});
    parent->setData(0, kPathRole, QStringLiteral("/"));
    parent->setIcon(0, openIcon);
    QString path;
    for (const QString& part : folder_.split(u'/', Qt::SkipEmptyParts)) {
        path += u'/' + part;
        parent = new QTreeWidgetItem(parent, {part});
        parent->setData(0, kPathRole, path);
        parent->setIcon(0, openIcon);
    }
    QTreeWidgetItem* open = parent;
    const QStringList subfolders = QDir(folder_).entryList(
        QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    for (const QString& name : subfolders) {
        auto* item = new QTreeWidgetItem(open, {name});
        item->setData(0, kPathRole, QDir(folder_).filePath(name));
        item->setIcon(0, closedIcon);
    }
    dir1_->expandAll();
    dir1_->setCurrentItem(open);
    dir1_->scrollToItem(open);

    // Hidden files are listed too: a cursor saved under an empty name is ".cur".
    file1_->clear();
    file1_->addItems(QDir(folder_).entryList({QStringLiteral("*.cur")}, QDir::Files | QDir::Hidden,
                                             QDir::Name | QDir::IgnoreCase | QDir::LocaleAware));
}

void Form4::showDrive(const QString& root) {
    // The drive that holds the working folder opens at that folder, any other at its root.
    const QString working = QDir::currentPath();
    showFolder(driveRootOf(working) == root ? working : root);
}

void Form4::openFolderItem(QTreeWidgetItem* item) {
    const QString path = item->data(0, kPathRole).toString();
    // Rebuilding the list deletes the item whose signal is still being delivered.
    QMetaObject::invokeMethod(
        this, [this, path] { showFolder(path); }, Qt::QueuedConnection);
}

void Form4::accept() {
    const QList<QListWidgetItem*> selected = file1_->selectedItems();
    if (selected.isEmpty()) return;
    // The state lives in the main window; once it is gone there is nothing to open into.
    if (owner()) {
        state_.flopn =
            QFile::encodeName(QDir(folder_).filePath(selected.first()->text())).toStdString();
    }
    close();
}

void Form4::cancel() {
    if (owner()) state_.flopn.clear();
    close();
}

}  // namespace curedit
