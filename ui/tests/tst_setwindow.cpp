// The set window against scratch set folders made of the cursor readers' own fixtures (written
// by their scripts, not by the editor): the roles it shows, editing a role in the main window
// and saving it back, drops, Delete and undo, the animation's timer, and its buttons.

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <memory>

#include "core/preview.h"
#include "core/roles.h"
#include "cursorfile/opencursor.h"
#include "ui/folderdialog.h"
#include "ui/framestrip.h"
#include "ui/mainwindow.h"
#include "ui/setwindow.h"
#include "uitestsupport.h"

using namespace curedit;
using namespace curedit::testing;

namespace {

const QString kData = QStringLiteral(CURSORFILE_TEST_DATA);
// Every kind of cell, the hotspot at (31, 31).
const QString kAllKinds = kData + QStringLiteral("/valid/all_kinds.cur");
const QString kDefault = kData + QStringLiteral("/valid/default.cur");
// Two frames of 10/60 s each.
const QString kTwoFrames = kData + QStringLiteral("/animated/valid/one_rate.ani");

std::filesystem::path encoded(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// The cursor in a file, as the cursor readers take it.
Cursor cursorIn(const QString& path) {
    const auto opened = openCursorFile(encoded(path));
    return opened ? opened->cursor : Cursor();
}

bool copyInto(const QString& from, const QString& to) {
    QFile::remove(to);
    return QFile::copy(from, to);
}

// The colour a screen shows for a cell over the strip's grey: black, white, the grey itself,
// the grey inverted.
QRgb expectedColour(CellKind kind) {
    switch (kind) {
        case CellKind::Black:
            return qRgb(0, 0, 0);
        case CellKind::White:
            return qRgb(255, 255, 255);
        case CellKind::Transparent:
            return qRgb(0xC0, 0xC0, 0xC0);
        case CellKind::Inverse:
            return qRgb(0x3F, 0x3F, 0x3F);
    }
    return 0;
}

QMessageBox* visibleBox(const char* name) {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String(name) && widget->isVisible())
            return qobject_cast<QMessageBox*>(widget);
    for (QWidget* widget : QApplication::allWidgets())
        if (widget->objectName() == QLatin1String(name) && widget->isVisible())
            return qobject_cast<QMessageBox*>(widget);
    return nullptr;
}

void answer(QMessageBox* box, QMessageBox::StandardButton button) {
    QTest::mouseClick(box->button(button), Qt::LeftButton);
}

}  // namespace

class TestSetWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> form;
    std::unique_ptr<QTemporaryDir> scratch;
    QString set;  // a set folder: the arrow with every kind of cell, the busy pointer animated

    SetWindow* window() const { return form->setWindow(); }
    QString roleFile(RoleId role, bool animated) const { return roleFilePath(set, role, animated); }
    QListWidget* list() const { return window()->roleList(); }
    QPoint tileCentre(RoleId role) const {
        return list()->visualItemRect(window()->item(role)).center();
    }

    // Drops the file on the role's tile as a drag from a file manager would.
    bool dropOn(RoleId role, const QString& path) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        const QPoint at = tileCentre(role);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list()->viewport(), &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list()->viewport(), &drop);
        return drop.isAccepted();
    }

    void keyOnList(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(list(), Qt::Key(key), modifiers);
    }

  private slots:
    void init() {
        scratch = std::make_unique<QTemporaryDir>();
        QVERIFY(scratch->isValid());
        set = scratch->filePath(QStringLiteral("set"));
        QVERIFY(QDir().mkpath(set));
        QVERIFY(copyInto(kAllKinds, set + QStringLiteral("/left_ptr.cur")));
        QVERIFY(copyInto(kTwoFrames, set + QStringLiteral("/watch.ani")));
        // Not a role's name: the user's own, never touched.
        QVERIFY(writeBytes(set + QStringLiteral("/notes.txt"), "mine"));
        form = std::make_unique<MainWindow>(builtinBitmaps());
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        form->showSetWindow(set);
        QVERIFY(window());
        QVERIFY(QTest::qWaitForWindowExposed(window()));
    }

    void cleanup() {
        form.reset();
        deleteWindowsBut(nullptr);
        scratch.reset();
    }

    void everyRoleIsShownWithItsCursorOrNone() {
        QCOMPARE(list()->count(), int(cursorRoles().size()));
        for (const CursorRole& role : cursorRoles()) {
            const QString text = window()->item(role.id)->text();
            QVERIFY2(text.startsWith(QString::fromUtf8(role.caption.data())), qPrintable(text));
            const bool has = role.id == RoleId::LeftPtr || role.id == RoleId::Watch;
            QVERIFY2(text.endsWith(QStringLiteral("\nнет")) == !has, qPrintable(text));
            QCOMPARE(window()->picture(role.id).isNull(), !has);
        }
        QVERIFY(window()->item(RoleId::LeftPtr)->text().endsWith(QStringLiteral("left_ptr.cur")));
        QVERIFY(window()->item(RoleId::Watch)->text().endsWith(QStringLiteral("watch.ani")));
        QVERIFY(QFileInfo::exists(set + QStringLiteral("/notes.txt")));
        // Over its owner and within the smallest screen the editor is made for.
        QVERIFY(window()->frameGeometry().width() <= 1280);
        QVERIFY(window()->frameGeometry().height() <= 720);
        QVERIFY(window()->frameGeometry().intersects(form->frameGeometry()));
        QVERIFY(!window()->isModal());
        QVERIFY(form->isEnabled());
    }

    // A role file the readers refuse: said so on its tile, and Delete still takes it away.
    void aRoleFileThatCannotBeOpenedIsShownAsSuch() {
        const QString bad = roleFile(RoleId::Crosshair, false);
        QVERIFY(copyInto(kData + QStringLiteral("/import/invalid/text.cur"), bad));
        window()->reload();
        QVERIFY(!window()->cursors().find(RoleId::Crosshair));
        QVERIFY2(
            window()->item(RoleId::Crosshair)->text().endsWith(QStringLiteral("не открывается")),
            qPrintable(window()->item(RoleId::Crosshair)->text()));
        QVERIFY(
            window()->item(RoleId::Crosshair)->toolTip().contains(QStringLiteral("crosshair.cur")));
        QVERIFY(window()->emptyRole(RoleId::Crosshair));
        QVERIFY(!QFileInfo::exists(bad));
        QVERIFY(window()->undo());
        QCOMPARE(fileBytes(bad), fileBytes(kData + QStringLiteral("/import/invalid/text.cur")));
    }

    // The arrow on screen at one cell to one device pixel, each kind as the frame strip shows it.
    void theCursorIsShownAtActualSize() {
        const Cursor arrow = cursorIn(kAllKinds);
        QSet<CellKind> seen;
        const QImage shown =
            list()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QPoint origin = window()->pictureAt(RoleId::LeftPtr);
        for (int row = 0; row < kCursorSize; ++row)
            for (int column = 0; column < kCursorSize; ++column) {
                const CellKind kind = arrow.frame(0).document.cell(column, row);
                seen.insert(kind);
                const QRgb pixel = shown.pixel(origin + QPoint(column, row));
                QVERIFY2(
                    pixel == expectedColour(kind),
                    qPrintable(
                        QStringLiteral("cell %1,%2: %3").arg(column).arg(row).arg(pixel, 8, 16)));
            }
        QCOMPARE(seen.size(), 4);
    }

    // A double-click edits the role in the main window; the save goes back into the set, as
    // .ani once it has frames and as .cur again without, never both.
    void aRoleIsEditedAndSavedBackIntoTheSet() {
        // A double-click as the window system delivers it: the press of its first click, then
        // the double-click event.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, tileCentre(RoleId::LeftPtr));
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, tileCentre(RoleId::LeftPtr));
        QCOMPARE(form->filePath(), roleFile(RoleId::LeftPtr, false));
        QCOMPARE(form->session().cursor(), cursorIn(kAllKinds));
        QVERIFY(!form->isModified());

        Document changed = form->document();
        changed.setCell(0, 0,
                        CellKind::Black == changed.cell(0, 0) ? CellKind::White : CellKind::Black);
        form->changeDocument(changed);
        QCOMPARE(form->proposedFolder(), set);
        QCOMPARE(form->proposedName(), QStringLiteral("left_ptr"));
        QVERIFY(form->saveFile(roleFile(RoleId::LeftPtr, false)).ok());
        QCOMPARE(cursorIn(roleFile(RoleId::LeftPtr, false)).frame(0).document, changed);
        QCOMPARE(*window()->cursors().find(RoleId::LeftPtr), Cursor(changed));

        form->findChild<QAction*>(QStringLiteral("addFrameCopyAction"))->trigger();
        QVERIFY(form->saveFile(roleFile(RoleId::LeftPtr, true)).ok());
        QVERIFY(!QFileInfo::exists(roleFile(RoleId::LeftPtr, false)));
        QCOMPARE(window()->cursors().find(RoleId::LeftPtr)->frameCount(), std::size_t{2});
        QVERIFY(window()->item(RoleId::LeftPtr)->text().endsWith(QStringLiteral("left_ptr.ani")));

        form->findChild<QAction*>(QStringLiteral("deleteFrameAction"))->trigger();
        QVERIFY(form->saveFile(roleFile(RoleId::LeftPtr, false)).ok());
        QVERIFY(!QFileInfo::exists(roleFile(RoleId::LeftPtr, true)));
        QCOMPARE(window()->cursors().find(RoleId::LeftPtr)->frameCount(), std::size_t{1});

        // A role's name in another folder is no role of this set: nothing there goes.
        const QString elsewhere = scratch->filePath(QStringLiteral("left_ptr.cur"));
        QVERIFY(copyInto(kDefault, elsewhere));
        form->findChild<QAction*>(QStringLiteral("addFrameCopyAction"))->trigger();
        QVERIFY(form->saveFile(scratch->filePath(QStringLiteral("left_ptr.ani"))).ok());
        QVERIFY(QFileInfo::exists(elsewhere));
        QVERIFY(QFileInfo::exists(roleFile(RoleId::LeftPtr, false)));
    }

    // Enter on an empty role: a new drawing that belongs to the role's file.
    void enterOnAnEmptyRoleStartsADrawingSavedIntoIt() {
        Document drawn;
        drawn.setCell(3, 4, CellKind::Black);
        form->changeDocument(drawn);  // unsaved work: the open is one step, undone below
        list()->setCurrentItem(window()->item(RoleId::Crosshair));
        keyOnList(Qt::Key_Return);
        QCOMPARE(form->filePath(), roleFile(RoleId::Crosshair, false));
        QCOMPARE(form->document(), Document());
        QVERIFY(!QFileInfo::exists(roleFile(RoleId::Crosshair, false)));
        QCOMPARE(form->proposedName(), QStringLiteral("crosshair"));
        form->undo();
        QCOMPARE(form->document(), drawn);  // nothing lost
        form->redo();
        form->changeDocument(drawn);
        QVERIFY(form->saveFile(form->filePath()).ok());
        QCOMPARE(*window()->cursors().find(RoleId::Crosshair), Cursor(drawn));
        QVERIFY(!window()->item(RoleId::Crosshair)->text().endsWith(QStringLiteral("нет")));
    }

    void aDropConvertsByTheRuleOfOpening_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("animated");
        QTest::addColumn<bool>("sameBytes");  // an exact cursor file goes in as it is
        QTest::newRow("cursor file") << kAllKinds << false << true;
        QTest::newRow("animated cursor over a still one") << kTwoFrames << true << false;
        QTest::newRow("picture") << QStringLiteral("picture.png") << false << false;
    }

    void aDropConvertsByTheRuleOfOpening() {
        QFETCH(QString, file);
        QFETCH(bool, animated);
        QFETCH(bool, sameBytes);
        if (!file.startsWith(u'/')) {
            // A picture by Qt's writer: half black, half white, 64 x 64.
            QImage picture(64, 64, QImage::Format_RGB32);
            picture.fill(Qt::white);
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 32; ++x) picture.setPixel(x, y, qRgb(0, 0, 0));
            file = scratch->filePath(file);
            QVERIFY(picture.save(file));
        }
        const RoleId role = RoleId::LeftPtr;
        const QByteArray before = fileBytes(roleFile(role, false));
        QVERIFY(dropOn(role, file));
        QVERIFY(QFileInfo::exists(roleFile(role, animated)));
        QCOMPARE(QFileInfo::exists(roleFile(role, !animated)), false);
        if (sameBytes) QCOMPARE(fileBytes(roleFile(role, false)), fileBytes(file));
        // What the set holds now is what «Открыть» makes of the file.
        MainWindow opener(builtinBitmaps());
        QVERIFY(opener.openFile(file));
        QCOMPARE(*window()->cursors().find(role), opener.session().cursor());
        QCOMPARE(cursorIn(roleFile(role, animated)), opener.session().cursor());
        QVERIFY(window()->canUndo());
        QVERIFY(window()->undo());
        QCOMPARE(fileBytes(roleFile(role, false)), before);
        QVERIFY(!QFileInfo::exists(roleFile(role, true)));
    }

    void aDropThatCannotBeOpenedChangesNothing() {
        const QString bad = kData + QStringLiteral("/import/invalid/text.cur");
        const QByteArray before = fileBytes(roleFile(RoleId::LeftPtr, false));
        QVERIFY(dropOn(RoleId::LeftPtr, bad));
        QMessageBox* box = visibleBox("errorBox");
        QVERIFY(box);
        QVERIFY2(box->text().contains(QStringLiteral("text.cur")), qPrintable(box->text()));
        QCOMPARE(fileBytes(roleFile(RoleId::LeftPtr, false)), before);
        QVERIFY(!QFileInfo::exists(roleFile(RoleId::LeftPtr, true)));
        QVERIFY(!window()->canUndo());
        // A folder or several files are no drop at all.
        QMimeData two;
        two.setUrls({QUrl::fromLocalFile(kAllKinds), QUrl::fromLocalFile(kDefault)});
        QDragEnterEvent enter(tileCentre(RoleId::Hand2), Qt::CopyAction, &two, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(list()->viewport(), &enter);
        QVERIFY(!enter.isAccepted());
        QVERIFY(!dropOn(RoleId::Hand2, set));
    }

    // Delete empties a role; Ctrl+Z puts back, step by step, exactly what was there.
    void deleteEmptiesAndUndoPutsBack() {
        const QByteArray arrow = fileBytes(roleFile(RoleId::LeftPtr, false));
        const QByteArray busy = fileBytes(roleFile(RoleId::Watch, true));
        list()->setCurrentItem(window()->item(RoleId::LeftPtr));
        keyOnList(Qt::Key_Delete);
        QVERIFY(!QFileInfo::exists(roleFile(RoleId::LeftPtr, false)));
        QVERIFY(window()->item(RoleId::LeftPtr)->text().endsWith(QStringLiteral("\nнет")));
        QVERIFY(!window()->cursors().find(RoleId::LeftPtr));
        QVERIFY(dropOn(RoleId::Watch, kDefault));
        QVERIFY(!QFileInfo::exists(roleFile(RoleId::Watch, true)));
        // Delete on an empty role is no step.
        list()->setCurrentItem(window()->item(RoleId::Pin));
        keyOnList(Qt::Key_Delete);

        keyOnList(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(fileBytes(roleFile(RoleId::Watch, true)), busy);
        QVERIFY(!QFileInfo::exists(roleFile(RoleId::Watch, false)));
        keyOnList(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(fileBytes(roleFile(RoleId::LeftPtr, false)), arrow);
        QCOMPARE(*window()->cursors().find(RoleId::LeftPtr), cursorIn(kAllKinds));
        QVERIFY(!window()->canUndo());
        QVERIFY(!window()->findChild<QAction*>(QStringLiteral("setUndoAction"))->isEnabled());
    }

    // The timer runs only while the window is shown, not minimised, with a role that moves.
    void theAnimationPlaysOnlyWhileShown() {
        QVERIFY(window()->animating());
        QTRY_COMPARE_WITH_TIMEOUT(window()->shownFrame(RoleId::Watch), std::size_t{1}, 2000);
        const QImage second = window()->picture(RoleId::Watch);
        QCOMPARE(second, framePicture(cursorIn(kTwoFrames).frame(1).document));
        QTRY_COMPARE_WITH_TIMEOUT(window()->shownFrame(RoleId::Watch), std::size_t{0}, 2000);
        window()->showMinimized();
        QTRY_VERIFY(!window()->animating());
        window()->showNormal();
        QTRY_VERIFY(window()->animating());
        window()->hide();
        QVERIFY(!window()->animating());
        window()->show();
        QVERIFY(window()->animating());
        QVERIFY(window()->emptyRole(RoleId::Watch));
        QVERIFY(!window()->animating());  // only still cursors left: nothing to wake for
        QVERIFY(window()->undo());
        QVERIFY(window()->animating());
        // The owner hidden by the program takes the window, and its timer, with it.
        QPointer<SetWindow> going = window();
        form->hide();
        QTRY_VERIFY(!going);
    }

    // Shown with only still cursors, nothing of the window wakes: no timer of its own, nor of
    // its controls.
    void aStillSetWakesNothing() {
        QVERIFY(window()->emptyRole(RoleId::Watch));
        struct TimerLog : QObject {
            QWidget* within = nullptr;
            QStringList woken;
            bool eventFilter(QObject* object, QEvent* event) override {
                if (event->type() != QEvent::Timer) return false;
                for (QObject* up = object; up; up = up->parent())
                    if (up == within) {
                        woken << QString::fromLatin1(object->metaObject()->className());
                        break;
                    }
                return false;
            }
        } log;
        log.within = window();
        QTest::qWait(200);  // what the show itself set off
        qApp->installEventFilter(&log);
        QTest::qWait(600);
        qApp->removeEventFilter(&log);
        QVERIFY2(log.woken.isEmpty(), qPrintable(log.woken.join(u' ')));
    }

    void importAddsToTheSetAndTellsWhatItTook() {
        // A plain folder of files named by Windows roles.
        const QString source = scratch->filePath(QStringLiteral("source"));
        QVERIFY(QDir().mkpath(source));
        QVERIFY(copyInto(kDefault, source + QStringLiteral("/Hand.cur")));
        QVERIFY(copyInto(kDefault, source + QStringLiteral("/Arrow.cur")));
        QVERIFY(clickButton(window(), "setImport"));
        QVERIFY(openWindow<FolderDialog>());
        openWindow<FolderDialog>()->close();

        QVERIFY(window()->importFrom(source));
        QMessageBox* report = visibleBox("setReport");
        QVERIFY(report);
        // A line a role taken, the count of the others; their names behind «Подробнее».
        const QStringList shown = report->text().split(u'\n');
        QVERIFY2(shown.contains(QStringLiteral("«Ссылка (рука)»: из «Hand.cur», точно")),
                 qPrintable(report->text()));
        QCOMPARE(shown.size(), 3);
        QVERIFY2(shown.last().startsWith(QStringLiteral("Ролей без курсора: 15")),
                 qPrintable(report->text()));
        QVERIFY2(report->detailedText().contains(QStringLiteral("Нет курсора для ролей")),
                 qPrintable(report->detailedText()));
        report->close();
        QCOMPARE(fileBytes(roleFile(RoleId::Hand2, false)), fileBytes(kDefault));
        QCOMPARE(fileBytes(roleFile(RoleId::LeftPtr, false)), fileBytes(kDefault));
        QVERIFY(window()->cursors().find(RoleId::Watch));  // the set's other roles stay
        QCOMPARE(fileBytes(source + QStringLiteral("/Arrow.cur")), fileBytes(kDefault));
        // One step puts back both roles.
        QVERIFY(window()->undo());
        QCOMPARE(fileBytes(roleFile(RoleId::LeftPtr, false)), fileBytes(kAllKinds));
        QVERIFY(!QFileInfo::exists(roleFile(RoleId::Hand2, false)));
        // A source is only read: the set cannot be inside it.
        QVERIFY(!window()->importFrom(scratch->path()));
        QVERIFY(visibleBox("errorBox"));
    }

    // A role a line, «точно» or «преобразован», the whole summary behind «Подробнее», and
    // on a screen too low for every line, the rest counted there (run also on a screen of
    // 640 x 360 logical pixels).
    void theReportIsALineARoleAndNeverTallerThanTheScreen() {
        const QString source = scratch->filePath(QStringLiteral("every"));
        QVERIFY(QDir().mkpath(source));
        for (const CursorRole& role : cursorRoles())
            QVERIFY(copyInto(kDefault, source + u'/' + QLatin1String(role.x11Name) + ".cur"));
        QVERIFY(window()->importFrom(source));
        QMessageBox* report = visibleBox("setReport");
        QVERIFY(report);
        const QStringList shown = report->text().split(u'\n');
        const qsizetype roles = std::ssize(cursorRoles());
        const int available = report->screen()->availableGeometry().height();
        if (shown.size() < roles) {
            QVERIFY2(shown.last().startsWith(
                         QStringLiteral("… и ещё %1 ").arg(roles - shown.size() + 1)),
                     qPrintable(report->text()));
        } else {
            QCOMPARE(shown.size(), roles);
        }
        for (qsizetype i = 0; i < std::min(shown.size(), roles) - 1; ++i)
            QVERIFY2(shown[i].startsWith(u'«') && shown[i].endsWith(QStringLiteral(", точно")),
                     qPrintable(shown[i]));
        QVERIFY2(report->frameGeometry().height() <= available,
                 qPrintable(QString::number(report->frameGeometry().height())));
        QCOMPARE(report->detailedText().split(u'\n').size(), roles);

        QAbstractButton* details = nullptr;
        for (QAbstractButton* button : report->buttons())
            if (button->text() == QStringLiteral("Подробнее")) details = button;
        QVERIFY(details);
        details->click();
        QCoreApplication::processEvents();
        QCOMPARE(details->text(), QStringLiteral("Скрыть подробности"));
        QVERIFY(report->frameGeometry().height() <= available);
        details->click();
        QCoreApplication::processEvents();
        QCOMPARE(details->text(), QStringLiteral("Подробнее"));
    }

    // The tool windows go on Escape, as dialogs do; Ctrl+P shows the preview and hides it.
    void escapeClosesTheToolWindowsAndCtrlPTogglesThePreview() {
        window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window()));
        keyOnList(Qt::Key_Escape);
        QTRY_VERIFY(!window());  // closed, and gone with it

        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier);
        auto* preview = form->findChild<QWidget*>(QStringLiteral("previewWindow"));
        QVERIFY(preview && preview->isVisible());
        QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier);
        QVERIFY(!preview->isVisible());
        QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier);
        QVERIFY(preview->isVisible());
        // As a click on it makes it the active window; the preview itself never asks to be.
        QApplication::setActiveWindow(preview);
        QTest::keyClick(preview, Qt::Key_Escape);
        QVERIFY(!preview->isVisible());
    }

    void buildsALinuxThemeAndAWindowsScheme() {
        QVERIFY(clickButton(window(), "setBuildXcursor"));
        auto* chooser = window()->findChild<QFileDialog*>(QStringLiteral("buildDialog"));
        QVERIFY(chooser && chooser->isVisible());
        const QString out = scratch->filePath(QStringLiteral("out"));
        QVERIFY(QDir(out).mkpath(QStringLiteral("a folder with a long name")));
        const QString cut = curedit::testing::cutDetail(chooser, out, 1);
        QVERIFY2(cut.isEmpty(), qPrintable(cut));
        chooser->close();

        const QString theme = scratch->filePath(QStringLiteral("theme"));
        window()->build(BuildTarget::Xcursor, theme);
        QMessageBox* report = visibleBox("setReport");
        QVERIFY(report);
        QVERIFY2(report->text().contains(QStringLiteral("Ролей без курсора:")),
                 qPrintable(report->text()));
        QVERIFY2(report->detailedText().contains(QStringLiteral("Нет курсора для ролей")),
                 qPrintable(report->detailedText()));
        report->close();
        QVERIFY(QFileInfo(theme + QStringLiteral("/cursors/left_ptr")).isFile());
        QVERIFY(QFileInfo(theme + QStringLiteral("/cursors/watch")).isFile());
        QVERIFY(QFileInfo(theme + QStringLiteral("/index.theme")).isFile());

        const QString scheme = scratch->filePath(QStringLiteral("scheme"));
        window()->build(BuildTarget::Windows, scheme);
        QVERIFY(visibleBox("setReport"));
        visibleBox("setReport")->close();
        QVERIFY(QFileInfo(scheme + QStringLiteral("/install.inf")).isFile());
        QStringList curs = QDir(scheme).entryList({QStringLiteral("*.cur")});
        QCOMPARE(curs.size(), 1);
        QCOMPARE(fileBytes(scheme + u'/' + curs.first()), fileBytes(kAllKinds));  // exact
    }

    void aFolderTheEditorDidNotMakeIsWrittenOnlyWhenAgreed() {
        const QString foreign = scratch->filePath(QStringLiteral("foreign"));
        QVERIFY(QDir().mkpath(foreign));
        QVERIFY(writeBytes(foreign + QStringLiteral("/index.theme"), "[Icon Theme]\nName=Mine\n"));
        window()->build(BuildTarget::Xcursor, foreign);
        QMessageBox* question = visibleBox("notOursBox");
        QVERIFY(question);
        answer(question, QMessageBox::No);
        QVERIFY(!QFileInfo::exists(foreign + QStringLiteral("/cursors")));
        QCOMPARE(fileBytes(foreign + QStringLiteral("/index.theme")),
                 QByteArray("[Icon Theme]\nName=Mine\n"));
        window()->build(BuildTarget::Xcursor, foreign);
        question = visibleBox("notOursBox");
        QVERIFY(question);
        answer(question, QMessageBox::Yes);
        QVERIFY(visibleBox("setReport"));
        QVERIFY(QFileInfo(foreign + QStringLiteral("/cursors/left_ptr")).isFile());
    }

    // Where writing anyway would change nothing, nothing asks it: a link inside the output
    // is refused as an error, and what it leads to stays as it was.
    void aLinkInsideTheOutputIsAnErrorNotAQuestion() {
        const QString out = scratch->filePath(QStringLiteral("out"));
        const QString elsewhere = scratch->filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkpath(out));
        QVERIFY(QDir().mkpath(elsewhere));
        QVERIFY(writeBytes(out + QStringLiteral("/index.theme"), "[Icon Theme]\nX-Curedit=true\n"));
        QVERIFY(QFile::link(elsewhere, out + QStringLiteral("/cursors")));
        window()->build(BuildTarget::Xcursor, out);
        QVERIFY(!visibleBox("notOursBox"));
        QMessageBox* error = visibleBox("errorBox");
        QVERIFY(error);
        QVERIFY2(error->text().contains(out + QStringLiteral("/cursors")),
                 qPrintable(error->text()));
        QVERIFY(QDir(elsewhere).isEmpty());
    }

    void installsTheSetAsATheme() {
        const QString icons = scratch->filePath(QStringLiteral("icons"));
        delete window();
        auto* installer = new SetWindow(set, form.get(), encoded(icons));
        installer->show();
        QVERIFY(clickButton(installer, "setInstall"));
        auto* name = installer->findChild<QInputDialog*>(QStringLiteral("installNameDialog"));
        QVERIFY(name && name->isVisible());
        QCOMPARE(name->textValue(), QStringLiteral("curedit"));  // the set has no name of its own
        name->setTextValue(QStringLiteral("mine"));
        name->accept();
        QMessageBox* report = visibleBox("setReport");
        QVERIFY(report);
        QVERIFY2(report->text().contains(QStringLiteral("mine")), qPrintable(report->text()));
        report->close();
        QVERIFY(QFileInfo(icons + QStringLiteral("/mine/cursors/left_ptr")).isFile());
        QVERIFY(QFileInfo(icons + QStringLiteral("/mine/cursors/watch")).isFile());

        // A theme the editor did not make: asked first, untouched when refused.
        QVERIFY(QDir().mkpath(icons + QStringLiteral("/theirs")));
        installer->install(QStringLiteral("theirs"));
        QMessageBox* question = visibleBox("notOursBox");
        QVERIFY(question);
        answer(question, QMessageBox::No);
        QVERIFY(QDir(icons + QStringLiteral("/theirs")).isEmpty());
        // A name that is no theme name: said so, nothing made.
        installer->install(QStringLiteral("../out"));
        QVERIFY(visibleBox("errorBox"));
        QVERIFY(!QFileInfo::exists(scratch->filePath(QStringLiteral("out"))));
    }

    // «Применить…» makes the theme just installed the desktop's, «Вернуть прежний» takes it
    // back; in a scratch home where no desktop's program is on PATH, only the X11 default
    // theme is there to set. A theme not installed is refused and changes nothing.
    void appliesTheInstalledThemeAndTakesItBack() {
        const QString home = scratch->filePath(QStringLiteral("home"));
        const QString icons = home + QStringLiteral("/.icons");
        QVERIFY(QDir().mkpath(scratch->filePath(QStringLiteral("bin"))));
        const QList<QPair<const char*, QString>> environment{
            {"HOME", home},
            {"PATH", scratch->filePath(QStringLiteral("bin"))},
            {"XDG_STATE_HOME", scratch->filePath(QStringLiteral("state"))},
            {"XDG_CONFIG_HOME", scratch->filePath(QStringLiteral("config"))},
            {"XCURSOR_PATH", icons}};
        QList<QPair<const char*, QByteArray>> before;
        for (const auto& [name, value] : environment) {
            before.append({name, qgetenv(name)});
            qputenv(name, QFile::encodeName(value));
        }
        const auto restore = qScopeGuard([&] {
            for (const auto& [name, value] : before) qputenv(name, value);
        });
        const QString chosen = icons + QStringLiteral("/default/index.theme");

        delete window();
        auto* installer = new SetWindow(set, form.get(), encoded(icons));
        installer->show();
        auto* undo = installer->findChild<QPushButton*>(QStringLiteral("setUndoApply"));
        QVERIFY(undo && !undo->isEnabled());
        installer->applyTheme(QStringLiteral("nope"));
        QVERIFY(visibleBox("errorBox"));
        visibleBox("errorBox")->close();
        QVERIFY(!QFileInfo::exists(chosen));

        installer->install(QStringLiteral("mine"));
        QVERIFY(visibleBox("setReport"));
        visibleBox("setReport")->close();
        QVERIFY(clickButton(installer, "setApply"));
        auto* name = installer->findChild<QInputDialog*>(QStringLiteral("applyNameDialog"));
        QVERIFY(name && name->isVisible());
        QCOMPARE(name->textValue(), QStringLiteral("mine"));  // the theme installed last
        name->accept();
        QVERIFY(fileBytes(chosen).contains("Inherits=mine"));
        QVERIFY(undo->isEnabled());
        QVERIFY(clickButton(installer, "setUndoApply"));
        QVERIFY(!QFileInfo::exists(chosen));
        QVERIFY(!undo->isEnabled());
    }

    // A theme name another cursor folder has: the «-чб» name is proposed, and it installs.
    void aNameTakenElsewhereIsProposedWithASuffix() {
        const QString icons = scratch->filePath(QStringLiteral("icons"));
        const QString system = scratch->filePath(QStringLiteral("system"));
        QVERIFY(QDir().mkpath(system + QStringLiteral("/curedit/cursors")));
        const QByteArray saved = qgetenv("XCURSOR_PATH");
        qputenv("XCURSOR_PATH", (icons + u':' + system).toUtf8());
        delete window();
        auto* installer = new SetWindow(set, form.get(), encoded(icons));
        installer->show();
        QVERIFY(clickButton(installer, "setInstall"));
        auto* name = installer->findChild<QInputDialog*>(QStringLiteral("installNameDialog"));
        QVERIFY(name && name->isVisible());
        const QString proposed = name->textValue();
        name->accept();
        if (saved.isNull())
            qunsetenv("XCURSOR_PATH");
        else
            qputenv("XCURSOR_PATH", saved);
        QCOMPARE(proposed, QStringLiteral("curedit-чб"));
        QVERIFY(visibleBox("setReport"));
        QVERIFY(QFileInfo(icons + QStringLiteral("/curedit-чб/cursors/left_ptr")).isFile());
    }

    // A fault at the busy pointer, the second role, after the arrow would have been put in
    // place: the theme stays as it was, the arrow too; once the name is free, both change.
    void aFailedInstallLeavesTheThemeAsItWas() {
        const QString icons = scratch->filePath(QStringLiteral("icons"));
        delete window();
        auto* installer = new SetWindow(set, form.get(), encoded(icons));
        installer->show();
        installer->install(QStringLiteral("mine"));
        QVERIFY(visibleBox("setReport"));
        visibleBox("setReport")->close();
        const QString cursors = icons + QStringLiteral("/mine/cursors");
        const auto installed = [&] {
            return QList<QByteArray>{fileBytes(cursors + QStringLiteral("/left_ptr")),
                                     fileBytes(cursors + QStringLiteral("/watch"))};
        };
        const QList<QByteArray> before = installed();
        QVERIFY(copyInto(kDefault, set + QStringLiteral("/left_ptr.cur")));
        QVERIFY(QFile::remove(set + QStringLiteral("/watch.ani")));
        QVERIFY(copyInto(kAllKinds, set + QStringLiteral("/watch.cur")));
        QVERIFY(QFile::remove(cursors + QStringLiteral("/wait")));
        QVERIFY(QDir(cursors).mkdir(QStringLiteral("wait")));

        installer->install(QStringLiteral("mine"));
        QMessageBox* error = visibleBox("errorBox");
        QVERIFY(error);
        QVERIFY2(error->text().contains(cursors + QStringLiteral("/wait")),
                 qPrintable(error->text()));
        QVERIFY(!visibleBox("setReport"));
        error->close();
        QCOMPARE(installed(), before);

        QVERIFY(QDir(cursors).rmdir(QStringLiteral("wait")));
        installer->install(QStringLiteral("mine"));
        QMessageBox* report = visibleBox("setReport");
        QVERIFY(report);
        // Each role by the set's file it came from.
        for (const char* file : {"left_ptr.cur", "watch.cur"})
            QVERIFY2(report->text().contains(QLatin1String(file)), qPrintable(report->text()));
        report->close();
        const QList<QByteArray> after = installed();
        QVERIFY(after[0] != before[0]);
        QVERIFY(after[1] != before[1]);
        QCOMPARE(QFileInfo(cursors + QStringLiteral("/wait")).symLinkTarget(),
                 cursors + QStringLiteral("/watch"));
    }
};

QTEST_MAIN(TestSetWindow)
#include "tst_setwindow.moc"
