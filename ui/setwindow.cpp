/*
 * Shows a folder of cursors as a grid of tiles, one per role, and lets the user fill, empty,
 * import, build, install and apply the set. set_ holds what was read from the folder and carries
 * out the changes; an action on it is followed by refresh(), which brings tiles, undo and
 * animation into line, and then by a status line or message box. Questions open as window-modal
 * dialogs that return at once, the work going on from their signals. The delegate paints from data
 * stored in the tiles, while shownFrames_ and a single-shot timer keep animated tiles moving.
 */
#include "ui/setwindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <cmath>

#include "core/preview.h"
#include "cursorfile/opencursor.h"
#include "exchange/imageimport.h"
#include "exchange/theme.h"
#include "ui/filetypes.h"
#include "ui/folderdialog.h"
#include "ui/framestrip.h"
#include "ui/messages.h"
#include "ui/openrule.h"
#include "ui/ownedwindow.h"
#include "usecases/desktopapply.h"
#include "usecases/sets.h"

namespace curedit {

namespace {

constexpr int kPictureRole = Qt::UserRole;     // QImage, null for an empty role
constexpr int kRoleIdRole = Qt::UserRole + 1;  // the role's value
constexpr int kTileWidth = 150;
constexpr int kTileTextLines = 4;  // the longest caption takes three, the file one
constexpr int kTileMargin = 6;

// Goes through QFile::encodeName so that the path holds the bytes the file system uses. Paths
// coming back from the set are turned into QString by the matching decodeName.
std::filesystem::path encoded(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// Translated at the time of the call, so texts built from it must be built again when the language
// changes. translate() takes a C string, which means the caption's data must end in a zero byte.
QString caption(RoleId role) {
    return QCoreApplication::translate("Roles", cursorRole(role).caption.data());
}

QStringList lines(const std::vector<Text>& texts) {
    QStringList result;
    for (const Text& text : texts) result << toQString(text);
    return result;
}

// Where a tile's picture goes, in logical pixels: centred at its top, on whole device pixels
// so that no pixel is smeared over two.
QPointF tilePicturePlace(QRect tile, qreal ratio) {
    // kCursorSize counts device pixels here, so dividing by ratio gives the room the picture takes
    // in logical ones.
    const qreal width = kCursorSize / ratio;
    const qreal left = tile.left() + (tile.width() - width) / 2;
    const qreal top = tile.top() + kTileMargin;
    // Rounds in device pixels and converts back. With ratio 1.25 and a tile at top 0, the margin
    // of 6 is device pixel 7.5, which rounds to 8 and comes back as 6.4.
    return {std::round(left * ratio) / ratio, std::round(top * ratio) / ratio};
}

// A tile: the picture at actual size, one cell to one device pixel, and beneath it the
// caption and the file (or «нет»).
class TileDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // A copy, because option is const and initStyleOption() has to fill in the item's own text
        // and state.
        QStyleOptionViewItem tile(option);
        initStyleOption(&tile, index);
        tile.showDecorationSelected = true;  // the whole tile is marked, picture and all
        const QWidget* view = tile.widget;
        QStyle* style = view->style();
        // Draws just the background panel. The style's usual item drawing is bypassed, since
        // picture and text are placed by hand below.
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &tile, painter, view);
        const qreal ratio = painter->device()->devicePixelRatioF();
        QImage picture = index.data(kPictureRole).value<QImage>();
        if (!picture.isNull()) {
            // Tells the painter that the image is already in device pixels; without this a screen
            // of ratio 2 would show it at twice its size.
            picture.setDevicePixelRatio(ratio);
            painter->drawImage(tilePicturePlace(tile.rect, ratio), picture);
        }
        // Starts below the picture and a gap of 4 pixels, and ends at the bottom of the tile.
        // sizeHint() adds up the same margin, picture and gap, so the two must change together.
        const QRect text(tile.rect.left() + 2, tile.rect.top() + kTileMargin + kCursorSize + 4,
                         tile.rect.width() - 4,
                         tile.rect.bottom() - kTileMargin - kCursorSize - 4 - tile.rect.top());
        painter->setPen(tile.palette.color(
            tile.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(text, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, tile.text);
        if (tile.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            // Copies the part common to all style options, state and palette among it; the
            // rectangle is then set one pixel inside the tile.
            focus.QStyleOption::operator=(tile);
            focus.rect = tile.rect.adjusted(1, 1, -1, -1);
            style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, view);
        }
    }

    // With a line spacing of 16 the height is 6 + 4 + 4 * 16 + 6 = 80 pixels on top of
    // kCursorSize. The index is ignored, so tiles are equal in size, as the list's
    // setUniformItemSizes(true) requires.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return {kTileWidth, kTileMargin + kCursorSize + 4 +
                                kTileTextLines * option.fontMetrics.lineSpacing() + kTileMargin};
    }
};

}  // namespace

QString roleFilePath(const QString& folder, RoleId role, bool animated) {
    return QFile::decodeName(roleFile(encoded(folder), role, animated).c_str());
}

Status removeOtherRoleFile(const QString& folder, const QString& savedPath) {
    return SetFolder::keepOneFilePerRole(encoded(folder), encoded(savedPath));
}

// folder_ is made absolute before set_ is built from it, so folder_ must stay declared ahead of
// set_ in the class. An empty iconsFolder selects the default one. The owner becomes the parent,
// but Qt::Dialog still makes this a window of its own.
SetWindow::SetWindow(const QString& folder, QWidget* owner, std::filesystem::path iconsFolder)
    : QWidget(owner, Qt::Dialog),
      folder_(QDir(folder).absolutePath()),
      iconsFolder_(iconsFolder.empty() ? defaultIconsFolder() : std::move(iconsFolder)),
      set_(encoded(folder_)) {
    setObjectName(QStringLiteral("setWindow"));
    // Closing destroys the object, so a pointer kept by other code is no longer valid after
    // close().
    setAttribute(Qt::WA_DeleteOnClose);

    folderLabel_ = new QLabel(this);
    folderLabel_->setObjectName(QStringLiteral("setFolder"));
    folderLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    folderLabel_->setWordWrap(true);

    roles_ = new QListWidget(this);
    roles_->setObjectName(QStringLiteral("roles"));
    roles_->setViewMode(QListView::IconMode);
    roles_->setFlow(QListView::LeftToRight);
    roles_->setWrapping(true);
    roles_->setResizeMode(QListView::Adjust);
    roles_->setMovement(QListView::Static);
    roles_->setUniformItemSizes(true);
    roles_->setSpacing(2);
    roles_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The list takes no part in drag and drop itself; its viewport accepts drops and eventFilter()
    // answers them.
    roles_->setDragDropMode(QAbstractItemView::NoDragDrop);
    // A view does not take ownership of its delegate, so the list is made its parent.
    roles_->setItemDelegate(new TileDelegate(roles_));
    roles_->viewport()->setAcceptDrops(true);
    roles_->viewport()->installEventFilter(this);
    for (const CursorRole& role : cursorRoles()) {
        auto* tile = new QListWidgetItem(roles_);
        tile->setData(kRoleIdRole, static_cast<int>(role.id));
        // Without the editable and drag flags a tile can be selected but not renamed or dragged.
        tile->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }
    roles_->setCurrentRow(0);
    // Six tiles a row, three rows: every role in view without scrolling.
    const QSize tile = roles_->sizeHintForIndex(roles_->model()->index(0, 0));
    // With a spacing of 2 the cell is 150 + 4 = 154 pixels wide, so six take 924. The frame, room
    // for a scroll bar and 4 spare pixels are added to that, so that the sixth tile does not wrap.
    const QSize cell = tile + QSize(2 * roles_->spacing(), 2 * roles_->spacing());
    roles_->setGridSize(cell);
    const int frame = 2 * roles_->frameWidth();
    roles_->setMinimumSize(
        6 * cell.width() + frame + roles_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4,
        3 * cell.height() + frame + 4);
    // The clicked item is not passed on: a double click has already made it the current one, which
    // editCurrent() uses.
    connect(roles_, &QListWidget::itemDoubleClicked, this, [this] { editCurrent(); });

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("setStatus"));
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    import_ = new QPushButton(this);
    import_->setObjectName(QStringLiteral("setImport"));
    buildXcursor_ = new QPushButton(this);
    buildXcursor_->setObjectName(QStringLiteral("setBuildXcursor"));
    buildWindows_ = new QPushButton(this);
    buildWindows_->setObjectName(QStringLiteral("setBuildWindows"));
    install_ = new QPushButton(this);
    install_->setObjectName(QStringLiteral("setInstall"));
    apply_ = new QPushButton(this);
    apply_->setObjectName(QStringLiteral("setApply"));
    undoApply_ = new QPushButton(this);
    undoApply_->setObjectName(QStringLiteral("setUndoApply"));
    close_ = new QPushButton(this);
    close_->setObjectName(QStringLiteral("setClose"));
    for (QPushButton* button :
         {import_, buildXcursor_, buildWindows_, install_, apply_, undoApply_, close_})
        button->setAutoDefault(false);
    connect(import_, &QPushButton::clicked, this, &SetWindow::chooseImport);
    connect(buildXcursor_, &QPushButton::clicked, this,
            [this] { chooseBuild(BuildTarget::Xcursor); });
    connect(buildWindows_, &QPushButton::clicked, this,
            [this] { chooseBuild(BuildTarget::Windows); });
    connect(install_, &QPushButton::clicked, this, &SetWindow::askInstallName);
    connect(apply_, &QPushButton::clicked, this, &SetWindow::askApplyName);
    connect(undoApply_, &QPushButton::clicked, this, &SetWindow::undoApply);
    // There is something to go back to just when an earlier theme is remembered, possibly from an
    // earlier run. applyTheme() and undoApply() ask again after their work.
    undoApply_->setEnabled(desktopCursorThemeRemembered());
    connect(close_, &QPushButton::clicked, this, &QWidget::close);
    // A tool window goes as a dialog does.
    auto* closeKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(closeKey, &QShortcut::activated, this, &QWidget::close);

    // Enter and Delete act on the role list's current tile; Ctrl+Z anywhere in the window.
    editAction_ = new QAction(this);
    editAction_->setObjectName(QStringLiteral("setEditAction"));
    editAction_->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    editAction_->setShortcutContext(Qt::WidgetShortcut);
    roles_->addAction(editAction_);
    connect(editAction_, &QAction::triggered, this, &SetWindow::editCurrent);
    deleteAction_ = new QAction(this);
    deleteAction_->setObjectName(QStringLiteral("setDeleteAction"));
    deleteAction_->setShortcut(QKeySequence::Delete);
    deleteAction_->setShortcutContext(Qt::WidgetShortcut);
    roles_->addAction(deleteAction_);
    connect(deleteAction_, &QAction::triggered, this, [this] {
        if (const std::optional<RoleId> role = currentRole()) emptyRole(*role);
    });
    undoAction_ = new QAction(this);
    undoAction_->setObjectName(QStringLiteral("setUndoAction"));
    undoAction_->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    undoAction_->setShortcutContext(Qt::WindowShortcut);
    undoAction_->setEnabled(false);
    addAction(undoAction_);
    connect(undoAction_, &QAction::triggered, this, &SetWindow::undo);
    // The same, as buttons for the mouse: the role list's context menu.
    roles_->setContextMenuPolicy(Qt::ActionsContextMenu);
    roles_->addAction(undoAction_);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button :
         {import_, buildXcursor_, buildWindows_, install_, apply_, undoApply_})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(folderLabel_);
    layout->addWidget(roles_, 1);
    layout->addWidget(status_);
    layout->addLayout(buttons);

    // Lets eventFilter() see the owner being hidden, so that this window can close with it.
    if (owner) owner->installEventFilter(this);
    timer_ = new QTimer(this);
    // Single-shot because animate() works out a new wait each time, frames being free to differ in
    // length.
    timer_->setSingleShot(true);
    // The default coarse timer may be off by about 5 percent, which would show in an animation.
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, &SetWindow::animate);
    // Must come before reload(): it clears the status line, where reload() may put the reason the
    // folder could not be read.
    retranslate();
    reload();
    roles_->setFocus();
}

void SetWindow::retranslate() {
    // A set without a name of its own goes by its folder: "/sets/bright" is titled «bright».
    const QString name = set_.loaded().info.name.empty()
                             ? QFileInfo(folder_).fileName()
                             : QString::fromStdString(set_.loaded().info.name);
    setWindowTitle(tr("Набор курсоров «%1»").arg(name));
    folderLabel_->setText(tr("Папка набора: %1").arg(QDir::toNativeSeparators(folder_)));
    roles_->setAccessibleName(tr("Роли набора"));
    roles_->setAccessibleDescription(
        tr("Двойной щелчок или Enter — изменить курсор роли в редакторе; перетащите файл на "
           "роль, чтобы поставить его туда; Delete — убрать курсор роли; Ctrl+Z — вернуть"));
    status_->setAccessibleName(tr("Что сделано"));
    import_->setText(tr("Импорт…"));
    import_->setToolTip(tr("Взять курсоры из темы Linux, схемы Windows или папки с файлами"));
    buildXcursor_->setText(tr("Тема Linux…"));
    buildXcursor_->setToolTip(tr("Собрать из набора тему курсоров Xcursor"));
    buildWindows_->setText(tr("Схема Windows…"));
    buildWindows_->setToolTip(tr("Собрать из набора схему курсоров Windows с install.inf"));
    install_->setText(tr("Установить…"));
    install_->setToolTip(tr("Установить набор как тему курсоров в ~/.icons"));
    apply_->setText(tr("Применить…"));
    apply_->setToolTip(tr("Сделать установленную тему курсоров темой рабочего стола"));
    undoApply_->setText(tr("Вернуть прежний"));
    undoApply_->setToolTip(tr("Вернуть тему курсоров, что была до «Применить»"));
    close_->setText(tr("Закрыть"));
    editAction_->setText(tr("Изменить в редакторе"));
    deleteAction_->setText(tr("Убрать курсор роли"));
    undoAction_->setText(tr("Отменить"));
    // What was said was said in the other language; the next action speaks anew.
    status_->clear();
    // Tiles hold finished text, translated captions and «нет» among it, so they have to be filled
    // again for the new language.
    refreshItems();
}

void SetWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    // Minimised, nothing moves; back, it plays.
    if (event->type() == QEvent::WindowStateChange) animate();
    QWidget::changeEvent(event);
}

// Placed over the owner on the first show alone; when shown again, the window stays where the user
// moved it.
void SetWindow::showEvent(QShowEvent* event) {
    if (!placed_) {
        placed_ = true;
        if (parentWidget()) placeOver(this, parentWidget());
    }
    QWidget::showEvent(event);
}

// animate() asks isVisible(), so it has to run after the base class has changed that. Showing
// starts the timer if something moves, and hiding stops it.
void SetWindow::setVisible(bool visible) {
    QWidget::setVisible(visible);
    animate();
}

void SetWindow::setStatus(const QString& text) { status_->setText(text); }

// Reads the folder again, whereas refresh() just redraws from what set_ already holds.
void SetWindow::reload() {
    set_.reload();
    refresh();
}

void SetWindow::refresh() {
    // With no problem the status line is left as it was. Callers write their own message after
    // refresh(), so theirs replaces this one.
    if (!set_.readProblem().empty()) setStatus(toQString(set_.readProblem()));
    undoAction_->setEnabled(set_.canUndo());
    // Frame numbers belong to the cursors shown before. Cleared ahead of refreshItems(), they make
    // the tiles start from frame 0, and animate() then moves them to the frame that is due.
    shownFrames_.clear();
    refreshItems();
    animate();
}

void SetWindow::refreshItems() {
    const QString name = set_.loaded().info.name.empty()
                             ? QFileInfo(folder_).fileName()
                             : QString::fromStdString(set_.loaded().info.name);
    // Set here as well as in retranslate(), because an import or a reload may bring a set with
    // another name.
    setWindowTitle(tr("Набор курсоров «%1»").arg(name));
    for (const CursorRole& role : cursorRoles()) refreshItem(role.id);
}

void SetWindow::refreshItem(RoleId role) {
    QListWidgetItem* tile = item(role);
    const Cursor* cursor = cursors().find(role);
    const std::vector<RoleReport>& reports = set_.loaded().report.roles;
    const auto report = std::find_if(reports.begin(), reports.end(),
                                     [role](const RoleReport& r) { return r.role == role; });
    QString file;
    QString tip;
    // A problem goes first, even if the role also has a cursor: the tile says that the file does
    // not open, and the tooltip why. After it come a role with a cursor and an empty one, which
    // gets no tip beyond its caption.
    if (report != reports.end() && !report->problem.empty()) {
        file = tr("не открывается");
        tip = toQString(report->problem);
    } else if (cursor) {
        // A cursor may have no entry in the report; its file line then stays empty.
        file = QString::fromStdString(report != reports.end() ? report->source : std::string());
        tip = cursor->frameCount() > 1 ? tr("%1, кадров: %2").arg(file).arg(cursor->frameCount())
                                       : file;
    } else {
        file = tr("нет");
    }
    tile->setText(caption(role) + u'\n' + file);
    tile->setToolTip(tip.isEmpty() ? caption(role) : caption(role) + u'\n' + tip);
    tile->setData(Qt::AccessibleTextRole, caption(role) + QStringLiteral(": ") + file);
    // picture() gives a null image for a role without a cursor, and the delegate then leaves the
    // place bare.
    tile->setData(kPictureRole, picture(role));
}

// Takes the role's value as its row. This holds while cursorRoles() lists the roles in the order
// of their values, from 0 up, since the constructor adds tiles in that order.
QListWidgetItem* SetWindow::item(RoleId role) const { return roles_->item(static_cast<int>(role)); }

QPoint SetWindow::pictureAt(RoleId role) const {
    const qreal ratio = roles_->viewport()->devicePixelRatioF();
    return (tilePicturePlace(roles_->visualItemRect(item(role)), ratio) * ratio).toPoint();
}

// A role with no entry is at its first frame, so still cursors need none.
std::size_t SetWindow::shownFrame(RoleId role) const {
    const auto found = shownFrames_.find(role);
    return found == shownFrames_.end() ? 0 : found->second;
}

QImage SetWindow::picture(RoleId role) const {
    const Cursor* cursor = cursors().find(role);
    if (!cursor) return {};
    // The number recorded may belong to a longer animation than the one now in place: 5 recorded
    // against 3 frames gives frame 2. A cursor must have at least one frame, or the subtraction
    // would wrap round.
    return framePicture(
        cursor->frame(std::min(shownFrame(role), cursor->frameCount() - 1)).document);
}

void SetWindow::animate() {
    // The timer runs just while there is something to see. Hidden, minimised or without an
    // animated cursor, the window does not wake up at all.
    const bool plays = isVisible() && !isMinimized() &&
                       std::any_of(cursors().cursors().begin(), cursors().cursors().end(),
                                   [](const auto& entry) { return entry.second.frameCount() > 1; });
    if (!plays) {
        timer_->stop();
        return;
    }
    // One clock serves all the tiles and is not restarted, so animations of equal timing keep
    // step. It also runs on while the timer is stopped, and a window brought back shows the frame
    // due by then.
    if (!clock_.isValid()) clock_.start();
    const std::int64_t now = clock_.elapsed();
    int next = INT_MAX;
    for (const auto& [role, cursor] : cursors().cursors()) {
        if (cursor.frameCount() < 2) continue;
        const AnimationMoment moment = animationAt(cursor, now);
        // The nearest change decides the wait: with 40 ms left in one tile and 100 in another, the
        // timer fires after 40. The check above ensures at least one animated cursor, so INT_MAX
        // does not survive the loop.
        next = std::min(next, moment.msLeft);
        if (moment.frame == shownFrame(role)) continue;
        // Recorded before picture() is called, which reads it to choose the frame.
        shownFrames_[role] = moment.frame;
        item(role)->setData(kPictureRole, picture(role));
    }
    // Starting a running timer replaces its wait, so animate() may be called at any time without
    // ticks piling up.
    timer_->start(next);
}

std::optional<RoleId> SetWindow::currentRole() const {
    const QListWidgetItem* tile = roles_->currentItem();
    if (!tile) return std::nullopt;
    return static_cast<RoleId>(tile->data(kRoleIdRole).toInt());
}

// Opens nothing itself: the receiver of the signal gets the path and whether a file is there yet,
// and is expected to report a save back through fileSaved().
void SetWindow::editCurrent() {
    const std::optional<RoleId> role = currentRole();
    if (!role) return;
    const SetFolder::EditedFile file = set_.fileToEdit(*role);
    emit editRequested(QFile::decodeName(file.path.c_str()), file.exists);
}

void SetWindow::fileSaved(const QString& path) {
    // A save into another folder leaves the tiles alone. Folders are compared as QDir objects, not
    // as text.
    if (QDir(QFileInfo(path).absolutePath()) == QDir(folder_)) reload();
}

bool SetWindow::putFile(RoleId role, const QString& path) {
    // Opened before the set is touched, so a file that cannot be read changes nothing.
    const Result<OpenedCursor> opened = openDrawing(path);
    if (!opened) {
        showError(opened.text());
        return false;
    }
    const Status written = set_.put(role, opened->cursor);
    // Comes before the result is looked at, so that the tiles show what set_ holds even when
    // writing failed.
    refresh();
    if (!written) {
        showError(written.text());
        return false;
    }
    QString said = tr("«%1»: поставлен «%2».").arg(caption(role), QFileInfo(path).fileName());
    // The notice is added just when the drawing had to be converted, to tell the user what
    // changed.
    if (opened->converted && !opened->notice.empty()) said += u' ' + toQString(opened->notice);
    setStatus(said + u' ' + tr("Ctrl+Z — вернуть как было."));
    return true;
}

// Has three endings: an error is shown, a value of false passes quietly with the status line left
// to refresh(), and true is announced. undo() treats an empty list of roles in the same quiet way.
bool SetWindow::emptyRole(RoleId role) {
    const Result<bool> emptied = set_.empty(role);
    refresh();
    if (!emptied) {
        showError(emptied.text());
        return false;
    }
    if (!emptied.value()) return false;
    setStatus(tr("«%1»: курсор убран. Ctrl+Z — вернуть.").arg(caption(role)));
    return true;
}

bool SetWindow::undo() {
    const Result<std::vector<RoleId>> restored = set_.undo();
    refresh();
    if (!restored) {
        showError(restored.text());
        return false;
    }
    if (restored->empty()) return false;
    QStringList captions;
    // One undo may bring back several roles, after an import for instance, so they are all named.
    for (const RoleId role : restored.value()) captions << u'«' + caption(role) + u'»';
    setStatus(tr("Возвращено как было: %1.").arg(captions.join(QStringLiteral(", "))));
    return true;
}

bool SetWindow::importFrom(const QString& source) {
    const SetOutcome imported = importIntoSet(set_, encoded(source));
    refresh();
    if (!imported) {
        showError(imported.message);
        return false;
    }
    showReport(tr("Импорт"), imported.report);
    setStatus(tr("Импортировано из «%1». Ctrl+Z — вернуть как было.").arg(source));
    const std::vector<RoleReport>& roles = imported.report.roles;
    // True if at least one role came through without a problem. An import that reports no roles
    // gives false, though its report has been shown.
    return std::any_of(roles.begin(), roles.end(),
                       [](const RoleReport& role) { return role.problem.empty(); });
}

// Writes without force at first. If the folder turns out not to be ours, the user is asked, and a
// yes calls build() again with the same target and folder and force set. The lambda copies both,
// as the answer comes after this call has ended.
void SetWindow::build(BuildTarget target, const QString& out, bool force) {
    const SetOutcome built = buildFromSet(set_, {encoded(out), target, force});
    refresh();
    showOutcome(built, target == BuildTarget::Xcursor ? tr("Тема Linux") : tr("Схема Windows"), {},
                [this, target, out] { build(target, out, true); });
    if (built) setStatus(tr("Собрано в «%1».").arg(out));
}

void SetWindow::install(const QString& name, bool force) {
    const std::string theme = name.toStdString();
    // The whole set or nothing, as on the command line.
    const SetOutcome installed = installFromSet(set_, theme, iconsFolder_, force);
    refresh();
    // The advice on selecting the theme appears with a success report alone. As in build(),
    // agreeing to the question runs the whole installation again with force.
    showOutcome(installed, tr("Установка"), toQString(themeSelectionHowTo(theme)),
                [this, name] { install(name, true); });
    if (!installed) return;
    // Kept on success alone; askApplyName() offers it as the theme to apply.
    installed_ = name;
    setStatus(
        tr("Установлено в тему «%1». «Применить…» сделает её темой рабочего стола.").arg(name));
}

void SetWindow::applyTheme(const QString& name) {
    const Result<Text> applied = applyDesktopCursorTheme(name.toStdString());
    // Asked again before the error check, so the button is right after a failure too.
    undoApply_->setEnabled(desktopCursorThemeRemembered());
    if (!applied) return showError(applied.text());
    setStatus(toQString(applied.value()));
}

void SetWindow::undoApply() {
    const Result<Text> undone = undoDesktopCursorTheme();
    undoApply_->setEnabled(desktopCursorThemeRemembered());
    if (!undone) return showError(undone.text());
    setStatus(toQString(undone.value()));
}

void SetWindow::askApplyName() {
    // On the heap and deleted on close: open() returns at once, so a local object would be gone
    // before the user answered.
    auto* dialog = new QInputDialog(this);
    dialog->setObjectName(QStringLiteral("applyNameDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(tr("Применить тему курсоров"));
    dialog->setLabelText(tr("Имя установленной темы курсоров:"));
    // Offers the theme last installed from this window; before any installation, the name derived
    // from the set.
    dialog->setTextValue(installed_.isEmpty()
                             ? QString::fromStdString(themeNameOf(set_.loaded().info))
                             : installed_);
    dialog->setOkButtonText(tr("Применить"));
    dialog->setCancelButtonText(tr("Отмена"));
    dialog->setWindowModality(Qt::WindowModal);
    // Emitted when the dialog is accepted, so cancelling applies nothing.
    connect(dialog, &QInputDialog::textValueSelected, this, &SetWindow::applyTheme);
    dialog->open();
}

// Sends the three outcomes three ways: a success to the report box with after below it, a folder
// that is not ours to a question that may run writeAnyway, and a failure to an error box.
// writeAnyway is unused in the other two cases.
void SetWindow::showOutcome(const SetOutcome& outcome, const QString& title, const QString& after,
                            std::function<void()> writeAnyway) {
    switch (outcome.outcome) {
        case InstallOutcome::Installed:
            return showReport(title, outcome.report, after);
        case InstallOutcome::NotOurs:
            return askNotOurs(toQString(outcome.message), std::move(writeAnyway));
        case InstallOutcome::Failed:
            break;
    }
    // What is known about the roles goes first and the failure itself last; without a summary the
    // message stands alone.
    const QStringList summary = lines(outcome.report.summary());
    const QString message = toQString(outcome.message);
    showError(summary.isEmpty() ? message : summary.join(u'\n') + u'\n' + message);
}

void SetWindow::chooseImport() {
    // Starts beside the set rather than in it: absolutePath() drops the last part, so
    // "/sets/bright" opens "/sets".
    auto* chooser = new FolderDialog(QFileInfo(folder_).absolutePath(), this);
    chooser->setWindowTitle(tr("Откуда взять курсоры"));
    connect(chooser, &FolderDialog::folderChosen, this, &SetWindow::importFrom);
    chooser->show();
}

void SetWindow::chooseBuild(BuildTarget target) {
    // Qt's folder dialog: the output is often a folder yet to be made, and it can make one.
    auto* dialog = new QFileDialog(
        this,
        target == BuildTarget::Xcursor ? tr("Папка для темы Linux") : tr("Папка для схемы Windows"),
        QFileInfo(folder_).absolutePath());
    dialog->setObjectName(QStringLiteral("buildDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    setUpFileDialog(dialog);
    // Set after setUpFileDialog(), so that this mode is the one in force; ShowDirsOnly takes
    // effect just in Directory mode.
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setWindowModality(Qt::WindowModal);
    connect(dialog, &QFileDialog::fileSelected, this,
            [this, target](const QString& out) { build(target, out); });
    dialog->open();
}

void SetWindow::askInstallName() {
    auto* dialog = new QInputDialog(this);
    dialog->setObjectName(QStringLiteral("installNameDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(tr("Установить набор"));
    dialog->setLabelText(tr("Имя темы курсоров (в ~/.icons):"));
    // The icons folder is passed along, so the proposal can depend on what is there as well as on
    // the set's name.
    dialog->setTextValue(
        QString::fromStdString(proposedThemeName(set_.loaded().info, iconsFolder_)));
    dialog->setOkButtonText(tr("Установить"));
    dialog->setCancelButtonText(tr("Отмена"));
    dialog->setWindowModality(Qt::WindowModal);
    // A lambda, because the signal carries the name alone, and the default value of force is lost
    // when install() is taken as a member pointer.
    connect(dialog, &QInputDialog::textValueSelected, this,
            [this](const QString& name) { install(name); });
    dialog->open();
}

QStringList SetWindow::briefReport(const SetReport& report) {
    QStringList result;
    for (const RoleReport& role : report.roles) {
        const QString source = QFileInfo(QString::fromStdString(role.source)).fileName();
        // A problem outweighs a notice. A role with neither was taken exactly, and one with just a
        // notice was converted.
        const QString how = !role.problem.empty() ? tr("не взят")
                            : role.notice.empty() ? tr("точно")
                                                  : tr("преобразован");
        // Reads "into" for a built set and "from" for an import. The three values are filled in by
        // one arg() call, so a "%1" inside a file name is not taken for a placeholder.
        result << (report.built ? tr("«%1»: в «%2», %3") : tr("«%1»: из «%2», %3"))
                      .arg(caption(role.role), source, how);
    }
    // The counts appear just when they are not zero, so a report with nothing in it gives an empty
    // list, for which showReport() has a sentence.
    if (!report.missing.empty()) result << tr("Ролей без курсора: %1").arg(report.missing.size());
    if (!report.refused.empty()) result << tr("Не взято файлов: %1").arg(report.refused.size());
    return result;
}

void SetWindow::showReport(const QString& title, const SetReport& report, const QString& after) {
    QStringList brief = briefReport(report);
    if (brief.isEmpty()) brief << tr("В наборе нет ни одного курсора.");
    // As many lines as the screen has room for beside the title, the buttons and the details.
    const QScreen* shownOn = screen();
    const int room = shownOn ? shownOn->availableGeometry().height() : 720;
    const int lineHeight = fontMetrics().lineSpacing();
    // On a screen 1080 pixels high with lines of 20, (1080 - 300) / 20 allows 39 lines; text in
    // after takes five lines off, leaving 34. At least 3 are shown even on a tiny screen, and the
    // inner max keeps the divisor above zero.
    const qsizetype most = std::max(
        3, (room - 300 - (after.isEmpty() ? 0 : 5 * lineHeight)) / std::max(1, lineHeight));
    if (brief.size() > most) {
        // The last line is given up to the note on what is hidden. Of 50 lines where 39 fit, 38
        // stay and the note says 12 more.
        const qsizetype hidden = brief.size() - (most - 1);
        brief.resize(most - 1);
        brief << tr("… и ещё %1 — см. «Подробнее»").arg(hidden);
    }
    QString text = brief.join(u'\n');
    if (!after.isEmpty()) text += QStringLiteral("\n\n") + after;
    // The details take the full summary, not the shortened list.
    showMessage(this, {.icon = QMessageBox::Information,
                       .title = title,
                       .text = text,
                       .details = lines(report.summary()).join(u'\n'),
                       .objectName = QStringLiteral("setReport")});
}

void SetWindow::showError(const QString& message) {
    showMessage(
        this,
        {.icon = QMessageBox::Warning, .text = message, .objectName = QStringLiteral("errorBox")});
}

void SetWindow::showError(const Text& message) { showError(toQString(message)); }

// The default is button 1, «Не записывать», so a hasty Enter does not write into a folder that is
// not ours.
void SetWindow::askNotOurs(const QString& message, std::function<void()> write) {
    QMessageBox* box =
        showMessage(this, {.icon = QMessageBox::Question,
                           .text = message + u'\n' + tr("Записать в неё всё равно?"),
                           .objectName = QStringLiteral("notOursBox"),
                           .buttons = {{tr("Записать"), QMessageBox::YesRole, QMessageBox::Yes},
                                       {tr("Не записывать"), QMessageBox::NoRole, QMessageBox::No}},
                           .defaultButton = 1});
    // write runs on Yes alone. With this window as the connection's context, nothing is called if
    // it has been destroyed by then.
    connect(box, &QMessageBox::finished, this, [write = std::move(write)](int answer) {
        if (answer == QMessageBox::Yes) write();
    });
}

bool SetWindow::eventFilter(QObject* watched, QEvent* event) {
    // The owner closing, or hidden by the program: this window goes with it.
    if (watched == parentWidget() && event->type() == QEvent::Hide && !event->spontaneous()) {
        close();
        return false;
    }
    if (watched != roles_->viewport()) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // Enter and move events both derive from QDropEvent, so one cast serves the two. Enter
            // is answered by the same test as the moves that follow.
            auto* drag = static_cast<QDropEvent*>(event);
            QListWidgetItem* over = roles_->itemAt(drag->position().toPoint());
            if (over && !droppedFile(drag->mimeData()).isEmpty()) {
                // Marks the tile under the pointer, showing which role the file would go to.
                roles_->setCurrentItem(over);
                drag->acceptProposedAction();
            } else {
                drag->ignore();
            }
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            QListWidgetItem* over = roles_->itemAt(drop->position().toPoint());
            const QString path = droppedFile(drop->mimeData());
            // Handled but not accepted: a drop between tiles, or without a usable file, changes
            // nothing, and the list does not see it either.
            if (!over || path.isEmpty()) return true;
            drop->acceptProposedAction();
            // Uses the role of the tile under the drop itself, not the current one. A file that
            // cannot be used is reported by putFile().
            putFile(static_cast<RoleId>(over->data(kRoleIdRole).toInt()), path);
            return true;
        }
        default:
            return QWidget::eventFilter(watched, event);
    }
}

}  // namespace curedit
