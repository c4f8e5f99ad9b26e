#include "ui/opendialog.h"

#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <utility>

#include "ui/drives.h"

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

OpenDialog::OpenDialog(QString folder, QWidget* owner)
    : OwnedWindow(owner), working_(QDir::cleanPath(QDir(std::move(folder)).absolutePath())) {
    setWindowTitle(tr("Открыть"));
    setFixedSize(312, 532);

    driveList_ = new QComboBox(this);
    driveList_->setObjectName(QStringLiteral("Drive1"));
    driveList_->setGeometry(8, 8, 297, 28);
    driveList_->addItems(driveRoots());

    // A folder list as a path: the open folder's parents from the root down, the open
    // folder itself, then its subfolders. Activating any entry opens that folder.
    folderList_ = new FolderList(this);
    folderList_->setObjectName(QStringLiteral("Dir1"));
    folderList_->setGeometry(8, 40, 297, 156);
    folderList_->setHeaderHidden(true);
    folderList_->setRootIsDecorated(false);
    folderList_->setItemsExpandable(false);
    folderList_->setIndentation(12);
    folderList_->setSelectionMode(QAbstractItemView::SingleSelection);

    fileList_ = new QListWidget(this);
    fileList_->setObjectName(QStringLiteral("File1"));
    fileList_->setGeometry(8, 208, 297, 214);
    fileList_->setSelectionMode(QAbstractItemView::SingleSelection);

    auto* openButton = new QPushButton(tr("Открыть"), this);
    openButton->setObjectName(QStringLiteral("Command1"));
    openButton->setGeometry(8, 432, 145, 57);

    auto* cancelButton = new QPushButton(tr("Отмена"), this);
    cancelButton->setObjectName(QStringLiteral("Command2"));
    cancelButton->setGeometry(160, 432, 145, 57);

    // Below the buttons, so that everything above stays where users know it.
    fileType_ = new QComboBox(this);
    fileType_->setObjectName(QStringLiteral("fileType"));
    fileType_->setGeometry(8, 496, 297, 28);
    fileType_->addItem(
        tr("Курсоры и значки (*.cur *.ico *.ani)"),
        QStringList{QStringLiteral("*.cur"), QStringLiteral("*.ico"), QStringLiteral("*.ani")});
    // Pictures open through the import rule, as converted drawings.
    fileType_->addItem(
        tr("Изображения (*.png *.bmp *.gif *.jpg *.jpeg)"),
        QStringList{QStringLiteral("*.png"), QStringLiteral("*.bmp"), QStringLiteral("*.gif"),
                    QStringLiteral("*.jpg"), QStringLiteral("*.jpeg")});
    // Theme cursors have no extension at all.
    fileType_->addItem(tr("Все файлы (*)"), QStringList{QStringLiteral("*")});

    connect(driveList_, &QComboBox::currentTextChanged, this, &OpenDialog::showDrive);
    connect(folderList_, &QTreeWidget::itemActivated, this, &OpenDialog::openFolderItem);
    // A double click or Enter; Enter on the entry that only has the focus, not the
    // selection, does nothing, as «Открыть» would.
    connect(fileList_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        if (item->isSelected()) open(item);
    });
    connect(openButton, &QPushButton::clicked, this, [this] {
        const QList<QListWidgetItem*> selected = fileList_->selectedItems();
        if (!selected.isEmpty()) open(selected.first());
    });
    connect(cancelButton, &QPushButton::clicked, this, &QWidget::close);
    connect(fileType_, &QComboBox::currentIndexChanged, this, &OpenDialog::listFiles);

    showFolder(working_);
    fileList_->setFocus();
}

void OpenDialog::showFolder(const QString& folder) {
    folder_ = QDir::cleanPath(QDir(folder).absolutePath());

    const QString root = driveOf(folder_, listedDrives(driveList_));
    {
        const QSignalBlocker quiet(driveList_);
        if (driveList_->findText(root) < 0) driveList_->addItem(root);
        driveList_->setCurrentText(root);
    }

    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    folderList_->clear();
    QTreeWidgetItem* parent = new QTreeWidgetItem(folderList_, {QStringLiteral("/")});
    parent->setData(0, kPathRole, QStringLiteral("/"));
    parent->setIcon(0, openIcon);
    QString path;
    for (const QString& part : folder_.split(u'/', Qt::SkipEmptyParts)) {
        path += u'/' + part;
        parent = new QTreeWidgetItem(parent, {part});
        parent->setData(0, kPathRole, path);
        parent->setIcon(0, openIcon);
    }
    QTreeWidgetItem* shown = parent;
    const QStringList subfolders = QDir(folder_).entryList(
        QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    for (const QString& name : subfolders) {
        auto* item = new QTreeWidgetItem(shown, {name});
        item->setData(0, kPathRole, QDir(folder_).filePath(name));
        item->setIcon(0, closedIcon);
    }
    folderList_->expandAll();
    folderList_->setCurrentItem(shown);
    folderList_->scrollToItem(shown);

    listFiles();
}

void OpenDialog::listFiles() {
    // Hidden files are listed too: a cursor saved under an empty name is ".cur". Patterns
    // match whatever the case of the name.
    fileList_->clear();
    fileList_->addItems(QDir(folder_).entryList(fileType_->currentData().toStringList(),
                                                QDir::Files | QDir::Hidden,
                                                QDir::Name | QDir::IgnoreCase | QDir::LocaleAware));
}

void OpenDialog::showDrive(const QString& root) {
    showFolder(startFolder(root, working_, listedDrives(driveList_)));
}

void OpenDialog::openFolderItem(QTreeWidgetItem* item) {
    const QString path = item->data(0, kPathRole).toString();
    // Rebuilding the list deletes the item whose signal is still being delivered.
    QMetaObject::invokeMethod(
        this, [this, path] { showFolder(path); }, Qt::QueuedConnection);
}

void OpenDialog::open(const QListWidgetItem* item) {
    emit openRequested(QDir(folder_).filePath(item->text()));
    close();
}

}  // namespace curedit
