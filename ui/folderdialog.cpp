#include "ui/folderdialog.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTreeView>
#include <utility>

#include "ui/drives.h"
#include "ui/messages.h"

namespace curedit {

namespace {

// Design size of the client area; the controls keep their margins when it is resized.
constexpr int kDesignWidth = 312;
constexpr int kDesignHeight = 289;

}  // namespace

// Shows one drive as a tree: the drive's root folder as the only top item and everything
// below it, hiding the rest of the file system the model knows.
class DriveTreeFilter : public QSortFilterProxyModel {
  public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void setDriveRoot(const QString& root) {
        root_ = root;
        invalidateFilter();
    }

  protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        const auto* model = static_cast<const QFileSystemModel*>(sourceModel());
        const QString path = model->filePath(model->index(row, 0, parent));
        // The drive's ancestors must pass too, or the drive itself could not be reached.
        return liesWithin(path, root_) || liesWithin(root_, path);
    }

  private:
    QString root_ = QStringLiteral("/");
};

FolderDialog::FolderDialog(QString startFolder, QWidget* owner)
    : OwnedWindow(owner), working_(QDir::cleanPath(std::move(startFolder))) {
    setWindowTitle(tr("Смена каталога"));
    setMinimumSize(160, 160);
    resize(kDesignWidth, kDesignHeight);

    folders_ = new QFileSystemModel(this);
    folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    folders_->setReadOnly(true);
    tree_ = new DriveTreeFilter(this);
    tree_->setSourceModel(folders_);
    tree_->setSortCaseSensitivity(Qt::CaseInsensitive);
    tree_->sort(0);

    folderTree_ = new QTreeView(this);
    folderTree_->setObjectName(QStringLiteral("Dir1"));
    folderTree_->setModel(tree_);
    folderTree_->setHeaderHidden(true);
    for (int column = 1; column < folders_->columnCount(); ++column)
        folderTree_->hideColumn(column);
    folderTree_->setSelectionMode(QAbstractItemView::SingleSelection);
    folderTree_->setEditTriggers(QAbstractItemView::NoEditTriggers);

    driveList_ = new QComboBox(this);
    driveList_->setObjectName(QStringLiteral("Drive1"));

    acceptButton_ = new QPushButton(tr("Принять"), this);
    acceptButton_->setObjectName(QStringLiteral("Command1"));

    connect(acceptButton_, &QPushButton::clicked, this, &FolderDialog::accept);
    // The model reads folders in the background, and each folder read moves the rows below
    // it; the selected folder is brought back into view once its parents are in.
    connect(folders_, &QFileSystemModel::directoryLoaded, this, [this](const QString& path) {
        if (liesWithin(shownFolder_, path)) {
            folderTree_->scrollTo(folderTree_->currentIndex(), QAbstractItemView::PositionAtCenter);
        }
    });

    // Load: the drive of the start folder, open at that folder.
    QStringList roots = driveRoots();
    const QString root = driveOf(working_, roots);
    if (!roots.contains(root)) roots.prepend(root);
    driveList_->addItems(roots);
    driveList_->setCurrentIndex(roots.indexOf(root));
    connect(driveList_, &QComboBox::currentTextChanged, this, &FolderDialog::showDrive);
    showDrive(root);
}

QString FolderDialog::chosenFolder() const {
    const QModelIndex current = folderTree_->currentIndex();
    if (!current.isValid()) return shownFolder_;
    return folders_->filePath(tree_->mapToSource(current));
}

void FolderDialog::resizeEvent(QResizeEvent* event) {
    const int w = width() - (kDesignWidth - 297);
    const int h = height();
    folderTree_->setGeometry(8, 8, w, h - (kDesignHeight - 186));
    driveList_->setGeometry(8, h - (kDesignHeight - 200), w, 28);
    acceptButton_->setGeometry(8, h - (kDesignHeight - 232), w, 49);
    QWidget::resizeEvent(event);
}

void FolderDialog::showEvent(QShowEvent* event) {
    OwnedWindow::showEvent(event);
    folderTree_->setFocus();
}

void FolderDialog::showDrive(const QString& root) {
    folders_->setRootPath(root);
    tree_->setDriveRoot(root);
    const QString parent = QFileInfo(root).path();
    folderTree_->setRootIndex(
        root == QLatin1String("/") ? QModelIndex() : tree_->mapFromSource(folders_->index(parent)));
    selectFolder(startFolder(root, working_, listedDrives(driveList_)));
}

void FolderDialog::selectFolder(const QString& folder) {
    shownFolder_ = folder;
    const QModelIndex index = tree_->mapFromSource(folders_->index(folder));
    if (!index.isValid()) return;
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent()) folderTree_->expand(up);
    folderTree_->expand(index);
    folderTree_->setCurrentIndex(index);
    folderTree_->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void FolderDialog::accept() {
    const QString folder = chosenFolder();
    // The folder may have gone, or become closed to us, since the tree showed it.
    const QFileInfo info(folder);
    if (!info.isDir() || !info.isExecutable()) {
        showMessage(this, {.icon = QMessageBox::Warning,
                           .text = tr("Не удалось перейти в папку «%1»: её нет или к "
                                      "ней нет доступа. Выберите другую папку.")
                                       .arg(QDir::toNativeSeparators(folder)),
                           .objectName = QStringLiteral("folderErrorBox")});
        return;
    }
    emit folderChosen(folder);
    close();
}

}  // namespace curedit
