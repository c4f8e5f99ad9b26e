/*
 * Starts the editor: loads the built-in bitmaps, hands them to the main window and runs the event
 * loop, whose exit code becomes the program's.
 */
#include <QApplication>
#include <QIcon>
#include <QMessageBox>

#include "bitmaps.h"
#include "mainwindow.h"

int main(int argc, char* argv[]) {
    // Must come before any widget, the error box below included.
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("curedit"));
    QApplication::setWindowIcon(QIcon(QString::fromLatin1(curedit::kIconResource)));

    curedit::BuiltinBitmaps bitmaps;
    if (const curedit::Status loaded = curedit::loadBuiltinBitmaps(bitmaps); !loaded) {
        QMessageBox::critical(nullptr, QStringLiteral("Редактор курсоров(ч/б)"),
                              QString::fromStdString(loaded.message()));
        return 1;
    }
    curedit::MainWindow window(std::move(bitmaps));
    window.show();
    return QApplication::exec();
}
