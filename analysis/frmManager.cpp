/*
 * Lets the user choose a folder, lists the case files found in it and hands chosen ones on: ticked
 * rows go to the analysis, a double-clicked one opens in a second instance of the program. The
 * folder text flows from the combo box to txtDir, whose text decides whether btnCollect is enabled
 * and is what gets scanned. A scan puts its records in scanned_, and each row carries only an
 * index into that list, so sorting may move rows freely but the records must not change while rows
 * exist. Mouse and keyboard requests for the menu come in through the event filter.
 */
#include "analysis/frmManager.h"

#include "analysis/CaseManagerWindows.h"
#include "analysis/RecentFolders.h"
#include "controls/buttons/GradientButton.h"
#include "platform/runtime/Dialogs.h"
#include "platform/runtime/Shell.h"
#include "platform/ui/FocusRect.h"
#include "platform/ui/ItemViewButtons.h"
#include "utils/modUtilsForms.h"

#include <QAction>
#include <QApplication>
#include <QStyledItemDelegate>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include <algorithm>

namespace zeltan {

namespace {

// The item data role under which AddToList stores a row's index in scanned_ and RecordOf reads it
// back.
constexpr int kRecordRole = Qt::UserRole + 1;
const QString kTitle = QStringLiteral("ZeltanManager");

// A row of the list; rows sort by the texts of the sorted column, letter case aside.
class CaseItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override
    {
        // An item outside a tree has no sort column, so column 0 serves.
        const int c = treeWidget() ? treeWidget()->sortColumn() : 0;
        const int r = QString::compare(text(c), other.text(c), Qt::CaseInsensitive);
        // Texts that differ only in letter case are ordered by an exact comparison, so their order
        // is fixed: "Case1" comes before "case1". Equal texts return false both ways, as a sort's
        // ordering needs.
        return r != 0 ? r < 0 : text(c) < other.text(c);
    }
};

// The file list: with the keyboard and no current row to mark (an empty list), a focus rectangle
// goes around the rows' area.
class FileList : public platform::KeyboardFramed<QTreeWidget> {
public:
    using KeyboardFramed::KeyboardFramed;

protected:
    bool Marked() const override { return !currentIndex().isValid(); }
};

// Rows of solved cases are bold. The bold face of the list's font carries no more ink than the
// regular one at this size, so bold text is drawn a second time one pixel to the right, as the
// system emboldens a face without a bold of its own.
class BoldRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Draws the cell in the ordinary way, then, for a bold font only, draws its text once more one
    // pixel to the right. The font comes from the item's FontRole, which AddToList sets for every
    // column.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        const QVariant font = index.data(Qt::FontRole);
        if (!font.isValid() || !qvariant_cast<QFont>(font).bold())
            return;
        QStyleOptionViewItem opt = option;
        // The option passed in does not yet hold this cell's text, font and alignment;
        // initStyleOption fills them into the copy from the index.
        initStyleOption(&opt, index);
        if (opt.text.isEmpty())
            return;
        const QWidget* widget = opt.widget;
        const QStyle* style = widget ? widget->style() : QApplication::style();
        const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        // Both edges move by the margin and then one pixel to the right, so the width stays
        // textRect.width() - 2 * margin. With a margin of 3 and a text area 100 wide, the second
        // text starts at 4 instead of 3 and is 94 wide.
        const QRect r = textRect.adjusted(margin + 1, 0, -margin + 1, 0);
        painter->save();
        painter->setFont(opt.font);
        // The second drawing must take the same colour as the first, which differs on a selected
        // row.
        painter->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        // Elided to the width without the shift, so that a shortened text breaks at the same
        // letter in both drawings and no unlike letters overlap.
        painter->drawText(r, int(opt.displayAlignment), opt.fontMetrics.elidedText(opt.text, opt.textElideMode, textRect.width() - 2 * margin));
        painter->restore();
    }
};

// The header pictures: image 1 a downward arrow, image 2 an upward arrow, 12 x 12 pixels.
QIcon ArrowIcon(bool up)
{
    QPixmap p(12, 12);
    // A new pixmap has undefined contents, so it is made transparent before anything is drawn on
    // it.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(64, 64, 64));
    QPainterPath path;
    if (up) {
        path.moveTo(6, 2);
        path.lineTo(11, 9);
        path.lineTo(1, 9);
    } else {
        path.moveTo(1, 3);
        path.lineTo(11, 3);
        path.lineTo(6, 10);
    }
    path.closeSubpath();
    g.drawPath(path);
    return QIcon(p);
}

// A folder holding a case ("zeltanfile"), the broom of the clear item ("Clean") and the case
// picture of the rows.
QIcon FolderIcon()
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(QColor(160, 120, 20));
    g.setBrush(QColor(250, 210, 90));
    g.drawRect(1, 4, 13, 10);
    g.drawRect(1, 2, 6, 2);
    // The blue square is drawn last because it lies over the lower right corner of the folder.
    g.setPen(QColor(30, 90, 170));
    g.setBrush(QColor(120, 180, 240));
    g.drawRect(8, 8, 6, 6);
    return QIcon(p);
}

QIcon CleanIcon()
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(200, 30, 30), 2));
    g.drawLine(3, 3, 12, 12);
    g.drawLine(12, 3, 3, 12);
    return QIcon(p);
}

QIcon CaseIcon()
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(QColor(70, 70, 70));
    g.setBrush(Qt::white);
    g.drawRect(3, 1, 10, 13);
    g.setPen(QColor(37, 151, 211));
    // Gives three text lines on the page, at y = 4, 7 and 10.
    for (int y = 4; y <= 11; y += 3)
        g.drawLine(5, y, 11, y);
    return QIcon(p);
}

}  // namespace

// Builds the controls and wires them; columns, sizes and the recent folders follow in Form_Load
// and Form_Resize. The menu is only created here and is opened by eventFilter or
// PopupMenuAtCurrentRow.
frmManager::frmManager() : Form(QStringLiteral("frmManager"))
{
    SetCaption(QStringLiteral("ZELTAN MANAGER"));
    const QFont font(QStringLiteral("Tahoma"), 8);
    setFont(font);

    fraDir = new QGroupBox(QStringLiteral("Select Directory ... "), this);
    cmbProjectPath = new QComboBox(fraDir);
    cmbProjectPath->setObjectName(QStringLiteral("cmbProjectPath"));
    cmbProjectPath->setEditable(true);
    // Pressing Enter in the box adds no item: the items come from GetScannedFilesFromRegistry,
    // which rebuilds them as a whole.
    cmbProjectPath->setInsertPolicy(QComboBox::NoInsert);
    txtDir = new QLineEdit(fraDir);
    txtDir->setObjectName(QStringLiteral("txtDir"));
    // The buttons' design values: a button given none stays disabled and unpainted.
    auto button = [this](const QString& name, const QString& caption) {
        auto* b = new GradientButton(fraDir);
        b->setObjectName(name);
        platform::PropertyBag design;
        design.SetEntry(QStringLiteral("Caption"), caption);
        b->ReadProperties(design);
        return b;
    };
    btnBrowse = button(QStringLiteral("btnBrowse"), QStringLiteral("..."));
    btnCollect = button(QStringLiteral("btnCollect"), QStringLiteral("&Collect File(s) Now!"));

    fraFiles = new QGroupBox(QStringLiteral("ZELTAN Case File(s) ... "), this);
    lstFiles = new FileList(fraFiles);
    lstFiles->setObjectName(QStringLiteral("lstFiles"));
    lstFiles->setRootIsDecorated(false);
    lstFiles->setUniformRowHeights(true);
    lstFiles->setSelectionMode(QAbstractItemView::SingleSelection);
    lstFiles->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With this policy the list opens no menu of its own and the right button arrives as a plain
    // mouse press, which eventFilter turns into the menu.
    lstFiles->setContextMenuPolicy(Qt::PreventContextMenu);
    // The view does not take ownership of a delegate; the parent given here deletes it with the
    // list.
    lstFiles->setItemDelegate(new BoldRowDelegate(lstFiles));
    // The left button chooses and ticks a case; a right press only opens the menu (its filter
    // below), a right double click opens no case.
    platform::LeftButtonChooses(lstFiles);
    lblInfo = new QLabel(QStringLiteral("Total ZELTAN File(s):"), fraFiles);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    chkOnTop = new QCheckBox(QStringLiteral("Always On Top"), fraFiles);
    chkOnTop->setObjectName(QStringLiteral("chkOnTop"));

    fraComments = new QGroupBox(QStringLiteral("Comments ... "), this);
    // Read-only, so it shows no text cursor: with the keyboard the mark goes around its text.
    txtComments = new platform::KeyboardFramed<QPlainTextEdit>(fraComments);
    txtComments->setObjectName(QStringLiteral("txtComments"));
    txtComments->setReadOnly(true);
    // Read only, yet the keyboard reads and selects it: the caret shows where the keyboard is.
    txtComments->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    mnuPopScenarioList = new QMenu(this);
    mnuPopScenarioListAdd = mnuPopScenarioList->addAction(QStringLiteral("Incude Selected Scenario(s)"));

    connect(btnBrowse, &GradientButton::Click, this, [this] { btnBrowse_Click(); });
    connect(btnCollect, &GradientButton::Click, this, [this] { btnCollect_Click(); });
    // First link of a chain: text typed or set in the combo box is copied to txtDir, and the
    // change there enables btnCollect only if the folder exists. Text typed straight into txtDir
    // does not go back to the combo box.
    connect(cmbProjectPath, &QComboBox::editTextChanged, this, [this](const QString& text) { txtDir->setText(text); });
    connect(cmbProjectPath, &QComboBox::activated, this, [this](int index) { cmbProjectPath_Click(index); });
    connect(txtDir, &QLineEdit::textChanged, this, [this](const QString& text) { btnCollect->SetEnabled(FolderExists(text)); });
    connect(lstFiles->header(), &QHeaderView::sectionClicked, this, [this](int c) { lstFiles_ColumnClick(c); });
    connect(lstFiles, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { lstFiles_ItemClick(item); });
    connect(lstFiles, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) { lstFiles_DblClick(item); });
    connect(mnuPopScenarioListAdd, &QAction::triggered, this, [this] { mnuPopScenarioListAdd_Click(); });
    connect(chkOnTop, &QCheckBox::clicked, this, [this](bool on) { SetTopMost(*this, on); });
    // Mouse presses on the rows reach the viewport, while key presses reach the list itself, so
    // the filter has to be installed on both.
    lstFiles->viewport()->installEventFilter(this);
    // The keyboard's ways to the menu and to a case (Menu key, Shift+F10, Enter).
    lstFiles->installEventFilter(this);
}

void frmManager::Form_Load()
{
    Move(Left(), Top(), 11400, 8100);
    // Stays disabled until a change of txtDir brings the name of an existing folder.
    btnCollect->SetEnabled(false);
    // Report view with the seven columns; sort arrows are header pictures.
    lstFiles->setColumnCount(7);
    lstFiles->setHeaderLabels({QStringLiteral("Case"), QStringLiteral("N of Years"), QStringLiteral("N of LDC"),
                               QStringLiteral("N of Base Technologies"), QStringLiteral("N of Technologies"),
                               QStringLiteral("Region"), QStringLiteral("Short Description")});
    lstFiles->header()->setSectionsClickable(true);
    // The header's own sort indicator is off because lstFiles_ColumnClick marks the sorted column
    // with an icon.
    lstFiles->header()->setSortIndicatorShown(false);
    lstFiles->setIconSize(QSize(16, 16));
    const int widths[] = {110, 70, 60, 140, 110, 70, 160};
    for (int c = 0; c < 7; ++c)
        lstFiles->setColumnWidth(c, widths[c]);
    GetScannedFilesFromRegistry();
}

// Lays out three group boxes one below the other over the window's full width. The inner controls
// are placed relative to their group box, not to the window.
void frmManager::Form_Resize()
{
    const int w = width();
    const int h = height();
    fraDir->setGeometry(8, 6, w - 16, 84);
    cmbProjectPath->setGeometry(12, 22, w - 180, 24);
    txtDir->setGeometry(12, 52, w - 222, 22);
    btnBrowse->setGeometry(w - 204, 52, 30, 22);
    btnCollect->setGeometry(w - 160, 22, 136, 52);
    // The file box takes the height the other two leave, but at least 120. A window 540 high gives
    // 540 - 218 = 322, and the comments box then starts at 424 and is 108 high. It keeps those 108
    // at greater heights; below a window height of 338 the file box holds its 120 and the comments
    // box shrinks instead.
    const int filesHeight = qMax(120, h - 84 - 110 - 24);
    fraFiles->setGeometry(8, 96, w - 16, filesHeight);
    lstFiles->setGeometry(10, 20, w - 36, filesHeight - 50);
    lblInfo->setGeometry(12, filesHeight - 26, 400, 20);
    chkOnTop->setGeometry(w - 150, filesHeight - 26, 120, 20);
    fraComments->setGeometry(8, 96 + filesHeight + 6, w - 16, h - (96 + filesHeight + 6) - 8);
    txtComments->setGeometry(10, 20, w - 36, fraComments->height() - 30);
}

// Rebuilds the combo box from the recent folders, with the clear item last, and leaves the text in
// its edit field as it was.
void frmManager::GetScannedFilesFromRegistry()
{
    const QString text = cmbProjectPath->currentText();
    // Emptying and refilling the combo box changes its edit text several times. Without the
    // blocker each change would be copied to txtDir, so the folder standing there would be
    // overwritten during the refill.
    const QSignalBlocker block(cmbProjectPath);
    cmbProjectPath->clear();
    for (const RecentFolder& f : RecentFolderItems())
        cmbProjectPath->addItem(FolderIcon(), f.text, f.key);
    // The clear item: no key, indented by one level.
    cmbProjectPath->addItem(CleanIcon(), QStringLiteral("    ") + QLatin1String(kClearRecentItem));
    // Filling an editable combo box makes its first item current. Dropping the current item also
    // empties the edit field, so the saved text must be put back after this line, not before.
    cmbProjectPath->setCurrentIndex(-1);
    cmbProjectPath->setEditText(text);
}

// Handles the user's choice of an item: a recent folder puts its key in the edit field, from where
// it reaches txtDir, and the clear item asks before it empties the list.
void frmManager::cmbProjectPath_Click(int index)
{
    if (index < 0)
        return;
    const QVariant key = cmbProjectPath->itemData(index);
    // Only the clear item was added without a key, so a missing key identifies it whatever its
    // text or position.
    if (!key.isValid()) {
        const int answer = platform::MsgBox(QStringLiteral("Are you sure you waNT_ZM to clear the receNT_ZM scanned project/file list?"),
                                            platform::vbYesNo | platform::vbQuestion | platform::vbDefaultButton2, kTitle);
        if (answer == platform::vbYes) {
            ClearRecentFolders();
            // Emptied before the refill, because the refill restores the text it finds and would
            // bring the clear item's caption back. Signals are not blocked here, so txtDir is
            // emptied too.
            cmbProjectPath->setEditText(QString());
            GetScannedFilesFromRegistry();
            cmbProjectPath->setEditText(QString());
        } else {
            cmbProjectPath->setEditText(QLatin1String(kClearRecentItem));
        }
        return;
    }
    cmbProjectPath->setEditText(key.toString());
}

void frmManager::btnBrowse_Click()
{
    const std::optional<QString> folder = platform::dialogs().BrowseFolder(QStringLiteral("Select Folder With ZELTAN Files ..."), QString());
    // No folder chosen, or a blank one, leaves both fields as they were.
    if (!folder || folder->trimmed().isEmpty())
        return;
    txtDir->setText(*folder);
    cmbProjectPath->setEditText(*folder);
}

void frmManager::btnCollect_Click()
{
    const QString combo = cmbProjectPath->currentText();
    // The clear item's caption can stand in the edit field, either indented by four spaces as in
    // the list or plain as cmbProjectPath_Click writes it. Trimming makes both match, so the
    // caption is never saved as a folder.
    if (txtDir->text().isEmpty() || combo.trimmed() == QLatin1String(kClearRecentItem))
        return;
    // Saved before the refill, so that the rebuilt combo box already reflects this folder.
    SaveRecent(combo);
    GetScannedFilesFromRegistry();
    lstFiles->clear();
    ScanFolder(txtDir->text());
}

// Replaces the rows with the cases found in the folder. After a failed or empty scan the list
// stays empty and scanned_ keeps its former records, to which no row refers any longer.
void frmManager::ScanFolder(const QString& folder)
{
    QString problem;
    // The qualified name is needed: inside the class a plain ScanFolder means this method, not the
    // function that reads the folder.
    const QList<ScannedFileInfo> found = zeltan::ScanFolder(folder, &problem);
    lstFiles->clear();
    txtComments->clear();
    if (!problem.isEmpty()) {
        // An unreadable folder is not an empty one.
        lblInfo->setText(QStringLiteral("The selected folder cannot be read."));
        platform::MsgBox(QStringLiteral("The folder %1 cannot be read: %2.").arg(folder, problem), platform::vbExclamation,
                         kTitle);
        return;
    }
    lblInfo->setText(ScanCountText(static_cast<int>(found.size())));
    if (found.isEmpty())
        return;
    // The old rows are already gone here. They hold indices into scanned_, and would point to the
    // wrong cases if they outlived this assignment.
    scanned_ = found;
    for (int k = 0; k < scanned_.size(); ++k)
        AddToList(k);
    // A sort order chosen by a header click carries over to the new rows; before the first such
    // choice they stay in the order of the scan.
    if (sortColumn_ >= 0)
        lstFiles->sortItems(sortColumn_, sortAscending_ ? Qt::AscendingOrder : Qt::DescendingOrder);
    // Case names are shown whole, so that cases whose names begin alike can be told apart; the
    // column never becomes narrower than its design width.
    const int designWidth = lstFiles->columnWidth(0);
    lstFiles->resizeColumnToContents(0);
    lstFiles->setColumnWidth(0, std::max(designWidth, lstFiles->columnWidth(0)));
}

// Adds the row for scanned_[k]; k must be a valid index, as the loop in ScanFolder ensures.
void frmManager::AddToList(int k)
{
    const ScannedFileInfo& info = scanned_[k];
    auto* item = new CaseItem(lstFiles, ScannedRowTexts(info));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    // Qt draws a check box only for an item that has a check state, so the flag alone would not
    // show one.
    item->setCheckState(0, Qt::Unchecked);
    item->setIcon(0, CaseIcon());
    item->setData(0, kRecordRole, k);
    if (!info.Readable)
        item->setToolTip(0, QStringLiteral("This case file cannot be read: %1").arg(info.Problem));
    for (int c = 1; c <= 4; ++c)
        item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    // Fonts are set per column, so each of the seven cells gets the bold face that BoldRowDelegate
    // looks for.
    const QFont f(QStringLiteral("Tahoma"), 8, info.Solved ? QFont::Bold : QFont::Normal);
    for (int c = 0; c < 7; ++c)
        item->setFont(c, f);
}

// Finds a row's record through the stored index, which stays right after sorting, unlike the row's
// position. Gives nullptr for no item or an index out of range. The pointer is good only until the
// next scan replaces scanned_.
const ScannedFileInfo* frmManager::RecordOf(const QTreeWidgetItem* item) const
{
    if (!item)
        return nullptr;
    const int k = item->data(0, kRecordRole).toInt();
    return k >= 0 && k < scanned_.size() ? &scanned_[k] : nullptr;
}

// Clicking the sorted column again reverses it, and another column starts ascending: three clicks
// on a fresh column give ascending, descending, ascending. Both fields are kept for ScanFolder to
// sort later results alike.
void frmManager::lstFiles_ColumnClick(int column)
{
    if (column == sortColumn_)
        sortAscending_ = !sortAscending_;
    else {
        sortColumn_ = column;
        sortAscending_ = true;
    }
    lstFiles->sortItems(column, sortAscending_ ? Qt::AscendingOrder : Qt::DescendingOrder);
    QTreeWidgetItem* header = lstFiles->headerItem();
    // Setting an empty icon on the other columns removes the arrow from the one sorted before.
    for (int c = 0; c < lstFiles->columnCount(); ++c)
        header->setIcon(c, c == column ? ArrowIcon(sortAscending_) : QIcon());
}

void frmManager::lstFiles_ItemClick(QTreeWidgetItem* item)
{
    if (const ScannedFileInfo* info = RecordOf(item))
        txtComments->setPlainText(info->Comment);
}

// Serves both the double click and the Enter key. Without an item it falls back on the current
// row, and without a record it does nothing.
void frmManager::lstFiles_DblClick(QTreeWidgetItem* item)
{
    const ScannedFileInfo* info = RecordOf(item ? item : lstFiles->currentItem());
    if (!info)
        return;
    // A second instance of this program with the case as its one argument; no shell between.
    const QString program = QCoreApplication::applicationFilePath();
    if (!platform::shell().StartProgram(program, {info->Path}))
        platform::MsgBox(QStringLiteral("The case %1 could not be opened in a new ZELTAN window: %2 did not start.").arg(info->Path, program),
                         platform::vbExclamation, kTitle);
}

// Collects the ticked rows, not the highlighted one, in the order in which the list shows them.
// With nothing ticked the analysis is left untouched.
void frmManager::mnuPopScenarioListAdd_Click()
{
    QStringList paths;
    for (int r = 0; r < lstFiles->topLevelItemCount(); ++r) {
        const QTreeWidgetItem* item = lstFiles->topLevelItem(r);
        if (item->checkState(0) == Qt::Checked)
            if (const ScannedFileInfo* info = RecordOf(item))
                paths << info->Path;
    }
    if (!paths.isEmpty())
        AddCasesToAnalysis(paths);
}

void frmManager::PopupMenuAtCurrentRow()
{
    // One press of the Menu key can call this twice, through the key press and through the context
    // menu event. The menu opens without blocking, so the second call finds it visible and leaves
    // it alone.
    if (lstFiles->topLevelItemCount() == 0 || mnuPopScenarioList->isVisible())
        return;
    // Below the left end of the row that has the keyboard; at the list's top without one.
    QPoint at(0, 0);
    if (QTreeWidgetItem* item = lstFiles->currentItem()) {
        // Scrolled into view first, because the row's rectangle is measured in the viewport and
        // would otherwise lie outside it for a hidden row.
        lstFiles->scrollToItem(item);
        at = lstFiles->visualItemRect(item).bottomLeft();
    }
    mnuPopScenarioList->popup(lstFiles->viewport()->mapToGlobal(at));
    // A menu opened from the keyboard has its first item chosen, so that Enter takes it.
    for (QAction* a : mnuPopScenarioList->actions())
        if (a->isEnabled() && a->isVisible() && !a->isSeparator()) {
            mnuPopScenarioList->setActiveAction(a);
            break;
        }
}

// Handles the right mouse press on the rows and the keyboard on the list. The mouse press is
// passed on after the menu is opened; the handled keys return true and go no further.
bool frmManager::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lstFiles->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::RightButton && lstFiles->topLevelItemCount() > 0)
            mnuPopScenarioList->popup(e->globalPosition().toPoint());
    }
    if (watched == lstFiles && event->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(event);
        // Enter on the number pad carries the keypad modifier, which is removed so that it counts
        // as a plain Enter.
        const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
        if ((e->key() == Qt::Key_Menu && mods == Qt::NoModifier) || (e->key() == Qt::Key_F10 && mods == Qt::ShiftModifier)) {
            PopupMenuAtCurrentRow();
            return true;
        }
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
            if (QTreeWidgetItem* item = lstFiles->currentItem())
                lstFiles_DblClick(item);
            // Enter is consumed even without a current row, so it does not travel on to the list
            // or the window.
            return true;
        }
    }
    // The desktop's own keyboard request for a menu (it may follow the Menu key's press).
    if (watched == lstFiles && event->type() == QEvent::ContextMenu
        && static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
        // Only requests made with the keyboard get here; one caused by the mouse is left out,
        // since the right press has already opened the menu.
        PopupMenuAtCurrentRow();
        return true;
    }
    return Form::eventFilter(watched, event);
}

}  // namespace zeltan
