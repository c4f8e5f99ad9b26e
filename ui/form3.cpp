#include "form3.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStorageInfo>
#include <QTreeView>

#include "form2.h"

namespace curedit {

namespace {

// Design size of the client area; the controls keep their margins when it is resized.
constexpr int kDesignWidth = 312;
constexpr int kDesignHeight = 289;

// True when folder lies somewhere below ancestor (not when they are the same folder).
bool isBelow(const QString& folder, const QString& ancestor) {
    if (ancestor == QLatin1String("/")) return folder.size() > 1 && folder.startsWith(u'/');
    return folder.startsWith(ancestor + u'/');
}

}  // namespace

QStringList driveRoots() {
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        // Bind mounts of single files show up as volumes too; only folders can be browsed.
        if (volume.isValid() && volume.isReady() && QFileInfo(root).isDir() &&
            !roots.contains(root)) {
            roots.append(root);
        }
    }
    roots.sort();  // "/" sorts first
    return roots;
}

QString driveRootOf(const QString& folder) {
    const QString root = QStorageInfo(folder).rootPath();
    return root.isEmpty() ? QStringLiteral("/") : root;
}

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
        return path == root_ || isBelow(path, root_) || isBelow(root_, path);
    }

  private:
    QString root_ = QStringLiteral("/");
};

Form3::Form3(Form2* saveDialog) : OwnedWindow(saveDialog), saveDialog_(saveDialog) {
    setWindowTitle(QStringLiteral("Смена каталога"));
    setMinimumSize(160, 160);
    resize(kDesignWidth, kDesignHeight);

    folders_ = new QFileSystemModel(this);
    folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    folders_->setReadOnly(true);
    tree_ = new DriveTreeFilter(this);
    tree_->setSourceModel(folders_);
    tree_->setSortCaseSensitivity(Qt::CaseInsensitive);
    tree_->sort(0);

    dir1_ = new QTreeView(this);
    dir1_->setObjectName(QStringLiteral("Dir1"));
    dir1_->setModel(tree_);
    dir1_->setHeaderHidden(true);
    for (int column = 1; column < folders_->columnCount(); ++column) dir1_->hideColumn(column);
    dir1_->setSelectionMode(QAbstractItemView::SingleSelection);
    dir1_->setEditTriggers(QAbstractItemView::NoEditTriggers);

    drive1_ = new QComboBox(this);
    drive1_->setObjectName(QStringLiteral("Drive1"));

    command1_ = new QPushButton(QStringLiteral("Принять"), this);
    command1_->setObjectName(QStringLiteral("Command1"));

    connect(command1_, &QPushButton::clicked, this, &Form3::accept);
    // The model reads folders in the background, and each folder read moves the rows below
    // it; the selected folder is brought back into view once its parents are in.
    connect(folders_, &QFileSystemModel::directoryLoaded, this, [this](const QString& path) {
        if (path == shownFolder_ || isBelow(shownFolder_, path)) {
            dir1_->scrollTo(dir1_->currentIndex(), QAbstractItemView::PositionAtCenter);
        }
    });

    // Load: the drive and the folder that are in force now.
    const QString working = QDir::currentPath();
    const QString root = driveRootOf(working);
    QStringList roots = driveRoots();
    if (!roots.contains(root)) roots.prepend(root);
    drive1_->addItems(roots);
    drive1_->setCurrentIndex(roots.indexOf(root));
    connect(drive1_, &QComboBox::currentTextChanged, this, &Form3::showDrive);
    showDrive(root);
}

QString Form3::chosenFolder() const {
    const QModelIndex current = dir1_->currentIndex();
    if (!current.isValid()) return shownFolder_;
    return folders_->filePath(tree_->mapToSource(current));
}

void Form3::resizeEvent(QResizeEvent* event) {
    const int w = width() - (kDesignWidth - 297);
    const int h = height();
    dir1_->setGeometry(8, 8, w, h - (kDesignHeight - 186));
    drive1_->setGeometry(8, h - (kDesignHeight - 200), w, 28);
    command1_->setGeometry(8, h - (kDesignHeight - 232), w, 49);
    QWidget::resizeEvent(event);
}

void Form3::showEvent(QShowEvent* event) {
    OwnedWindow::showEvent(event);
    dir1_->setFocus();
}

void Form3::showDrive(const QString& root) {
    driveRoot_ = root;
    folders_->setRootPath(root);
    tree_->setDriveRoot(root);
    const QString parent = QFileInfo(root).path();
    dir1_->setRootIndex(root == QLatin1String("/") ? QModelIndex()
                                                   : tree_->mapFromSource(folders_->index(parent)));
    // The drive that holds the working folder opens at that folder, any other at its root.
    const QString working = QDir::currentPath();
    selectFolder(working == root || isBelow(working, root) ? working : root);
}

void Form3::selectFolder(const QString& folder) {
    shownFolder_ = folder;
    const QModelIndex index = tree_->mapFromSource(folders_->index(folder));
    if (!index.isValid()) return;
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent()) dir1_->expand(up);
    dir1_->expand(index);
    dir1_->setCurrentIndex(index);
    dir1_->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void Form3::accept() {
    const QString folder = chosenFolder();
    if (!QDir::setCurrent(folder)) {
        auto* box = new QMessageBox(
            QMessageBox::Warning, QStringLiteral("Смена каталога"),
            QStringLiteral("Не удалось перейти в папку «%1»: её нет или к ней нет доступа. "
                           "Выберите другую папку.")
                .arg(QDir::toNativeSeparators(folder)),
            QMessageBox::Ok, this);
        box->setObjectName(QStringLiteral("folderErrorBox"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::WindowModal);
        box->show();
        return;
    }
    if (saveDialog_) saveDialog_->showWorkingFolder();
    close();
}

}  // namespace curedit
