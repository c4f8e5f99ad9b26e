// Frames from pictures and to them in the main window: «Кадры из рисунков…» through its file
// dialog, «Экспорт кадров в PNG…», and «Экспорт в PNG…» of an animation naming its frame.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "cursorfile/files.h"
#include "cursorfile/pngimage.h"
#include "ui/bitmaps.h"
#include "ui/mainwindow.h"
#include "ui/tests/uitestsupport.h"

using namespace curedit;

namespace {

const QString kFrames = QStringLiteral(EXCHANGE_TEST_DATA "/frames/");

// The text of the notice box on screen, empty when there is none.
QString shownNotice() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("noticeBox") && widget->isVisible())
            return static_cast<QMessageBox*>(widget)->text();
    return {};
}

// Closes every notice box, so that the next one is the only one.
void closeNotices() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("noticeBox")) widget->close();
}

}  // namespace

class TestPictures : public QObject {
    Q_OBJECT

    testing::ScratchSettings settings;
    std::unique_ptr<MainWindow> form;

    QAction* item(const char* name) const { return form->findChild<QAction*>(name); }
    // The file dialog on screen; those answered before may not be deleted yet.
    QFileDialog* fileDialog() const {
        for (QFileDialog* dialog : form->findChildren<QFileDialog*>(QStringLiteral("fileDialog")))
            if (dialog->isVisible()) return dialog;
        return nullptr;
    }
    // Types names into the open file dialog, in folder, and accepts them as a user would.
    void answer(const QString& folder, const QString& names) {
        QPointer<QFileDialog> dialog = fileDialog();
        QVERIFY(dialog);
        dialog->setDirectory(folder);
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(names);
        QTest::keyClick(name, Qt::Key_Return);
        QTRY_VERIFY(!dialog || !dialog->isVisible());
    }
    CellKind cell(std::size_t frame, int column, int row) const {
        return form->session().cursor().frame(frame).document.cell(column, row);
    }

  private slots:
    void init() {
        form = std::make_unique<MainWindow>(builtinBitmaps());
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    void cleanup() {
        testing::deleteWindowsBut(form.get());
        form.reset();
    }

    // A GIF and a strip chosen at once: their frames after the current one, with their
    // times and the drawing's hotspot, as one step; a notice of what the reading said.
    void picturesChosenAtOnceBecomeFramesAfterTheCurrent() {
        Document drawing;
        drawing.setHotspot({9, 10});
        form->changeDocument(drawing);
        item("framesFromPicturesAction")->trigger();
        QCOMPARE(fileDialog()->fileMode(), QFileDialog::ExistingFiles);
        answer(kFrames, QStringLiteral("\"animated_3_frames.gif\" \"strip_4_frames.png\""));
        QCOMPARE(testing::visibleErrorBoxes(), 0);
        const Cursor& cursor = form->session().cursor();
        QCOMPARE(cursor.frameCount(), std::size_t{8});
        QCOMPARE(form->session().currentFrame(), std::size_t{1});
        for (const Frame& frame : cursor.frames())
            QCOMPARE(frame.document.hotspot(), (Hotspot{9, 10}));
        QCOMPARE(cursor.frame(1).ms, 50u);
        QCOMPARE(cursor.frame(2).ms, 200u);
        QCOMPARE(cell(1, 7, 20), CellKind::Black);
        QCOMPARE(cell(1, 8, 20), CellKind::White);
        QCOMPARE(cell(7, 20, 31), CellKind::Black);  // the strip's last square, black all over
        QCOMPARE(cell(4, 20, 7), CellKind::Black);   // its first, black in its top 8 rows
        QCOMPARE(cell(4, 20, 8), CellKind::White);
        const QString notice = shownNotice();
        QVERIFY2(
            notice.contains(QStringLiteral("«animated_3_frames.gif»: Анимация GIF из 3 кадров")),
            qPrintable(notice));
        QVERIFY2(notice.contains(QStringLiteral("«strip_4_frames.png»: Рисунок 128 × 32 разрезан")),
                 qPrintable(notice));
        // One step takes all of them back.
        item("undoAction")->trigger();
        QVERIFY(form->session().cursor() == Cursor(drawing));
    }

    // A file that cannot be read refuses the whole choice: a message, the drawing as it was.
    void anUnreadablePictureChangesNothing() {
        QTemporaryDir scratch;
        QVERIFY(writeFileAtomically(scratch.filePath(QStringLiteral("bad.png")).toStdString(),
                                    std::string_view("\x89PNG\r\n\x1a\n"))
                    .ok());
        QVERIFY(QFile::copy(kFrames + "strip_4_frames.png",
                            scratch.filePath(QStringLiteral("strip.png"))));
        item("framesFromPicturesAction")->trigger();
        answer(scratch.path(), QStringLiteral("\"strip.png\" \"bad.png\""));
        QTRY_COMPARE(testing::visibleErrorBoxes(), 1);
        QCOMPARE(form->session().cursor().frameCount(), std::size_t{1});
        QVERIFY(!form->session().canUndo());
    }

    // Every frame as a numbered PNG beside the name chosen, at the scale chosen; a still
    // PNG export of an animation says which frame it wrote.
    void everyFrameIsExportedAsANumberedPng() {
        QVERIFY(!item("exportFramesPngAction")->isEnabled());  // one frame: «Экспорт в PNG»
        QVERIFY(form->insertFramesFrom({kFrames + "strip_4_frames.png"}));
        QVERIFY(item("exportFramesPngAction")->isEnabled());
        closeNotices();
        QTemporaryDir scratch;
        item("exportFramesPngAction")->trigger();
        auto* scale = fileDialog()->findChild<QComboBox*>(QStringLiteral("pngScale"));
        QVERIFY(scale);
        scale->setCurrentIndex(scale->findData(2));
        answer(scratch.path(), QStringLiteral("spin.png"));
        QCOMPARE(testing::visibleErrorBoxes(), 0);
        QCOMPARE(
            QDir(scratch.path()).entryList(QDir::Files),
            (QStringList{"spin-1.png", "spin-2.png", "spin-3.png", "spin-4.png", "spin-5.png"}));
        QVERIFY2(shownNotice().contains(QStringLiteral("«spin-1.png» до «spin-5.png»")),
                 qPrintable(shownNotice()));
        for (std::size_t n = 0; n < 5; ++n) {
            const QString path = scratch.filePath(QStringLiteral("spin-%1.png").arg(n + 1));
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            QCOMPARE(QImage::fromData(bytes).width(), 64);
            const Result<OpenedCursor> back = importPng(
                std::vector<std::uint8_t>(bytes.begin(), bytes.end()), path.toStdString());
            QVERIFY(back.ok());
            QVERIFY(back->drawing() == form->session().cursor().frame(n).document);
        }

        closeNotices();
        form->goToFrame(2);
        item("exportPngAction")->trigger();
        answer(scratch.path(), QStringLiteral("one.png"));
        QVERIFY(QFileInfo::exists(scratch.filePath(QStringLiteral("one.png"))));
        QCOMPARE(shownNotice(),
                 QStringLiteral("В «one.png» записан кадр 3 из 5. Все кадры записывает «Экспорт "
                                "кадров в PNG…»."));
    }
};

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
