/*
 * Puts the program's own type words and column widths into Qt's file dialogs; setUpFileDialog
 * hands over the shared provider, whose type() then words each entry.
 */
#include "ui/filetypes.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QTreeView>

namespace curedit {

QString TranslatedFileTypes::type(const QFileInfo& info) const {
    // Tested before isDir, since a root is a directory too and would come out as «Папка».
    if (info.isRoot()) return QCoreApplication::translate("FileTypes", "Диск");
    if (info.isDir()) return QCoreApplication::translate("FileTypes", "Папка");
    if (info.isFile()) {
        if (info.suffix().isEmpty()) return QCoreApplication::translate("FileTypes", "Файл");
        // suffix() is what follows the last dot: a.tar.gz gives «Файл gz».
        return QCoreApplication::translate("FileTypes", "Файл %1").arg(info.suffix());
    }
    return QFileIconProvider::type(info);
}

QAbstractFileIconProvider* translatedFileTypes() {
    // Never destroyed: its icons must not outlive the application at exit.
    static auto* const provider = new TranslatedFileTypes;
    return provider;
}

void setUpFileDialog(QFileDialog* dialog) {
    dialog->setIconProvider(translatedFileTypes());
    // Qt's own widths cut a size or a date («326…tes»).
    auto* details = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    // A native dialog has no such child view.
    if (!details) return;
    QHeaderView* header = details->header();
    // Left on, this would stretch the last column whatever its resize mode, taking width from the
    // name.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < header->count(); ++column)
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

}  // namespace curedit
