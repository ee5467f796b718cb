/*
 * Implements the list-view control: host calls change columns, rows and properties, and many of
 * them end in Repaint or in the fuller Refresh. Refresh lays out the columns, then sets the
 * vertical scrollbar, then draws, and each step uses figures left by the one before. DrawList
 * paints the header and rows into a back buffer as wide as all the columns and copies the visible
 * part to the surface. The hit tests use the same header height, row height and displayed column
 * widths to turn a point back into a row or column. Switching redraw off stops the painting but
 * not the layout.
 */
#include "listview/control/ListView.h"

#include "listview/control/Pictures.h"
#include "platform/runtime/RunError.h"
#include "platform/runtime/VbText.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QScrollBar>
#include <algorithm>
#include <atomic>

namespace lorvax {

using platform::Brush;
using platform::COLORREF;
using platform::Rect;

namespace {

// Counts controls constructed and not yet destroyed; atomic, so creation and destruction on
// several threads cannot lose a step.
std::atomic<int> liveControls{0};

// Error numbers the host receives: 31 for adding a row before any column exists, 33 for changing
// the set of columns while rows exist.
constexpr int errNoColumns = 31;
constexpr int errHasItems = 33;
const char* const kNoColumnsText = "can not add items when there are no columns";
const char* const kHasItemsText = "can not add or remove columns when there are items";

// Fractions become whole numbers with halves to even.
int Round(double v) { return int(platform::RoundHalfEven(v)); }

// The platform's multiply-divide: a * b / c rounded to nearest.
int MulDiv(int a, int b, int c)
{
    // The product is formed in 64 bits so it cannot overflow before the division. Adding half the
    // divisor rounds to nearest: 8 * 96 / 72 is 768 + 36 = 804, and 804 / 72 gives 11.
    if (c == 0)
        return -1;
    const long long p = static_cast<long long>(a) * b;
    const long long half = (c < 0 ? -c : c) / 2;
    return int((p + (p >= 0 ? half : -half)) / c);
}

// Single-line text in a cell or header button: vertically centred, end ellipsis, aligned; the
// text shows as written ("&" stays "&": cells hold paths).
constexpr unsigned kTextLeft = 0x8024 | platform::DT_NOPREFIX;
constexpr unsigned kTextRight = 0x8026 | platform::DT_NOPREFIX;
constexpr unsigned kTextCenter = 0x8025 | platform::DT_NOPREFIX;

}  // namespace

int ListView::LiveCount() { return liveControls.load(); }

ListView::ListView(QWidget* parent)
    : platform::UserControl(parent), pictures_(std::make_unique<PictureList>())
{
    ++liveControls;
    SetAutoRedraw(true);
    // Tells Qt that painting covers the whole widget, so the background is not erased first, which
    // would flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    font_ = platform::MakeFont(QStringLiteral("MS Sans Serif"), 8.25);
    tmrMove_ = new platform::Timer(this, 15, false);
    connect(tmrMove_, &platform::Timer::Elapsed, this, [this] { HandleTimer(); });
    // The handlers pass no scroll position on, since drawing reads the bars' current values
    // itself.
    auto repaint = [this](int&) { DrawList(); };
    connect(&bars_, &Scrollbars::Change, this, repaint);
    connect(&bars_, &Scrollbars::Scroll, this, repaint);
    connect(&bars_, &Scrollbars::ScrollClick, this, [this](int&, int&) { DrawList(); });
    connect(&bars_, &Scrollbars::BarsChanged, this, [this] { PlaceBars(); });
    // Gives the buffer its font and sets fontPixelHeight_, which ItemHeight needs even before any
    // property has been loaded.
    RebuildFont();
}

ListView::~ListView()
{
    // The bars are ended here in the body, while the members used by their signal handlers still
    // exist.
    bars_.Terminate();
    --liveControls;
}

// Without a sink the event is dropped. The arguments go by reference, so a sink can write answers
// back for the caller to read.
void ListView::RaiseEvent(int number, QVariantList& args)
{
    if (sink_)
        sink_->RaiseEvent(number, args);
}

// The control is its own default draw callback; returning false selects the normal colours for the
// cell.
bool ListView::CustomDraw(std::int32_t, std::int32_t, std::int32_t&, std::int32_t&) { return false; }

// ---- Properties ---------------------------------------------------------------------------------

int ListView::PictureCount() const { return pictures_->Count(); }

// The picture size in force at this moment is handed over with the picture, while painting passes
// the size in force when it draws.
bool ListView::AddPictureFromRes(const QVariant& ResIndex, const QVariant& resSection)
{
    return pictures_->AddFromResource(ResIndex, resSection, pictureWidth_, pictureHeight_);
}

bool ListView::AddPicture(const QString& strFilename)
{
    return pictures_->AddFromFile(strFilename, pictureWidth_, pictureHeight_);
}

// Sets the row that carries the focus mark, not the row's Selected flag. The value is not
// range-checked: one that matches no row makes DrawRows mark the whole row area instead.
void ListView::SetSelectedItem(int v)
{
    focusRow_ = v;
    Repaint();
}

void ListView::SetItemTag(int Index, int v)
{
    rows_.Item(Index).Tag = v;
    Repaint();
}

void ListView::SetItemSelected(int Index, bool v)
{
    rows_.Item(Index).Selected = v;
    Repaint();
}

// The column is checked against the row's own texts, whose number was fixed when the row was
// added.
QString ListView::ItemText(int Index, int Column) const
{
    const ListItem& row = rows_.Item(Index);
    if (Column < 0 || Column >= row.Text.size())
        platform::Raise(platform::errSubscript);
    return row.Text[Column];
}

void ListView::SetItemText(int Index, int Column, const QString& v)
{
    ListItem& row = rows_.Item(Index);
    if (Column < 0 || Column >= row.Text.size())
        platform::Raise(platform::errSubscript);
    row.Text[Column] = v;
    Repaint();
}

void ListView::SetItemChecked(int Index, bool v)
{
    rows_.Item(Index).Checked = v;
    Repaint();
}

int ListView::AddItem(int& InsertAt, const QString& strText, int lngPictureIndex)
{
    // Must come first: with no columns the new row would have no texts, and writing Text[0] below
    // would fail.
    if (columns_.Count() == 0)
        platform::Raise(errNoColumns, QString::fromLatin1(kNoColumnsText));
    ListItem& row = rows_.AddItem(InsertAt);
    row.Text[0] = strText;
    row.PictureIndex = lngPictureIndex;
    // Keeps the focus on the same row when one is inserted at or before it: focus 3 becomes 4
    // after an insertion at 1 or at 3. Appending leaves it alone.
    if (InsertAt >= 0 && InsertAt <= focusRow_)
        ++focusRow_;
    // InsertAt itself is not changed, so after an append the new position is taken from the row
    // count.
    const int result = InsertAt >= 0 ? InsertAt : rows_.ItemCount() - 1;
    UpdateVerticalScrollbar();
    Repaint();
    return result;
}

void ListView::RemoveItem(int Index)
{
    rows_.RemoveItem(Index);
    // A row removed above the focus pulls it up by one. Removing the focused row passes the focus
    // to the row that takes its place, or to the new last row; an emptied list ends at -1.
    if (Index < focusRow_)
        --focusRow_;
    if (focusRow_ > rows_.ItemCount() - 1)
        focusRow_ = rows_.ItemCount() - 1;
    UpdateVerticalScrollbar();
    Repaint();
}

// focusRow_ keeps its number, so the focus mark shows on whichever row now stands at that
// position.
void ListView::MoveItem(int IndexFrom, int IndexTo)
{
    rows_.MoveItem(IndexFrom, IndexTo);
    Repaint();
}

void ListView::Clear()
{
    rows_.Clear();
    focusRow_ = -1;
    UpdateVerticalScrollbar();
    Repaint();
}

// Anything not found gives 0, the same answer as for the first column. Case matters here, unlike
// in the lookups through columns_.Item: with a key "Size" at position 1, "size" returns 0.
int ListView::ColumnIndex(const QVariant& Index) const
{
    // Exact comparison, the last match; a number matches no key.
    switch (Index.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
        break;
    default:
        // An invalid variant gets past this test and is looked up as an empty key.
        if (Index.isValid())
            return 0;
    }
    const QString key = Index.toString();
    int found = 0;
    for (int i = 0; i < columns_.Count(); ++i)
        if (columns_.At(i).key == key)
            found = i;
    return found;
}

void ListView::RemoveColumn(const QVariant& Index)
{
    // Each row holds one text per column, made when it was added, so the set of columns may change
    // only while there are no rows.
    if (rows_.ItemCount() > 0)
        platform::Raise(errHasItems, QString::fromLatin1(kHasItemsText));
    columns_.Remove(Index);
    rows_.SetColumnCount(columns_.Count());
    Refresh();
}

void ListView::AddColumn(const QString& key, const QString& Caption, int TextAlign, int Width, bool Resizable,
                         bool Visible)
{
    if (rows_.ItemCount() > 0)
        platform::Raise(errHasItems, QString::fromLatin1(kHasItemsText));
    // A duplicate key raises an error here, before the column count or the layout is touched.
    Column& c = columns_.Add(key);
    c.Caption = Caption;
    c.TextAlign = TextAlign;
    c.Width = Width;
    c.Resizable = Resizable;
    c.Visible = Visible;
    // Rows added from now on get their number of texts from this count, so it has to follow each
    // change of the columns.
    rows_.SetColumnCount(columns_.Count());
    Refresh();
}

void ListView::SetColumnsVisible(bool v)
{
    columnsVisible_ = v;
    Refresh();
    PropertyChanged(QStringLiteral("ColumnsVisible"));
}

// Visibility and width alter the total column width and with it the horizontal scroll range, so
// they need a full Refresh; caption and alignment change only what is drawn.
void ListView::SetColumnVisible(const QVariant& Index, bool v)
{
    columns_.Item(Index).Visible = v;
    Refresh();
}

void ListView::SetColumnCaption(const QVariant& Index, const QString& v)
{
    columns_.Item(Index).Caption = v;
    Repaint();
}

void ListView::SetColumnWidth(const QVariant& Index, int v)
{
    columns_.Item(Index).Width = v;
    Refresh();
}

void ListView::SetColumnResizable(const QVariant& Index, bool v)
{
    columns_.Item(Index).Resizable = v;
    Refresh();
}

void ListView::SetColumnTextAlign(const QVariant& Index, int v)
{
    columns_.Item(Index).TextAlign = v;
    Repaint();
}

void ListView::SetSortable(bool v)
{
    sortable_ = v;
    PropertyChanged(QStringLiteral("Sortable"));
}

void ListView::SetItemsAutoSize(bool v)
{
    itemsAutoSize_ = v;
    Repaint();
    PropertyChanged(QStringLiteral("ItemsAutoSize"));
}

void ListView::SetPictureHeight(int v)
{
    pictureHeight_ = v;
    Repaint();
    PropertyChanged(QStringLiteral("PictureHeight"));
}

void ListView::SetPictureWidth(int v)
{
    pictureWidth_ = v;
    Repaint();
    PropertyChanged(QStringLiteral("PictureWidth"));
}

void ListView::SetPicturesVisible(bool v)
{
    picturesVisible_ = v;
    Refresh();
    PropertyChanged(QStringLiteral("PicturesVisible"));
}

// Top and bottom padding change the row height when rows are not auto-sized, and so the number of
// visible rows, which is why the scrollbar must be worked out again. Left and right padding only
// shift the text.
void ListView::SetItemPaddingTop(int v)
{
    paddingTop_ = v;
    PropertyChanged(QStringLiteral("ItemPaddingTop"));
    Refresh();
}

void ListView::SetItemPaddingBottom(int v)
{
    paddingBottom_ = v;
    PropertyChanged(QStringLiteral("ItemPaddingBottom"));
    Refresh();
}

void ListView::SetItemPaddingLeft(int v)
{
    paddingLeft_ = v;
    Repaint();
    PropertyChanged(QStringLiteral("ItemPaddingLeft"));
}

void ListView::SetItemPaddingRight(int v)
{
    paddingRight_ = v;
    Repaint();
    PropertyChanged(QStringLiteral("ItemPaddingRight"));
}

void ListView::SetCheckboxes(bool v)
{
    checkboxes_ = v;
    Repaint();
    PropertyChanged(QStringLiteral("Checkboxes"));
}

void ListView::SetOLEDropMode(int v)
{
    oleDropMode_ = v;
    // Qt delivers drag and drop events only to widgets that accept drops, so other modes turn them
    // off altogether.
    setAcceptDrops(v == OLEDropManual);
    PropertyChanged(QStringLiteral("OLEDropMode"));
}

void ListView::SetSolidFocusRect(bool v)
{
    solidFocusRect_ = v;
    Repaint();
}

// Never returns null. Once the host object's life token has expired its pointer is no longer used,
// and the control's own CustomDraw takes over.
ICustomDraw* ListView::DrawCallback() const
{
    if (callback_ && !callbackAlive_.expired())
        return callback_;
    return const_cast<ListView*>(this);
}

void ListView::SetDrawCallback(ICustomDraw* v)
{
    // Null and the control itself both mean the built-in drawing, so neither is stored as a
    // callback.
    if (v == nullptr || v == static_cast<ICustomDraw*>(this)) {
        callback_ = nullptr;
        callbackAlive_.reset();
    } else {
        callback_ = v;
        callbackAlive_ = v->LifeToken();
    }
    Repaint();
}

void ListView::SetBorderStyle(int v)
{
    borderStyle_ = v;
    // For the known styles the value doubles as the border width in pixels, and the bars move
    // because the client area changes. Any other value is stored and reported, but the previous
    // width stays.
    if (v == BorderStyleNone || v == BorderStyleThin || v == BorderStyleThick) {
        borderWidth_ = v;
        PlaceBars();
    }
    PropertyChanged(QStringLiteral("BorderStyle"));
}

// Both scrollbars follow the enabled state, and they are set during layout, hence Refresh.
void ListView::SetEnabled(bool v)
{
    enabled_ = v;
    Refresh();
    PropertyChanged(QStringLiteral("Enabled"));
}

void ListView::SetColumnsAutoSize(bool v)
{
    columnsAutoSize_ = v;
    Refresh();
    PropertyChanged(QStringLiteral("ColumnsAutoSize"));
}

void ListView::SetReorder(bool v)
{
    reorder_ = v;
    PropertyChanged(QStringLiteral("Reorder"));
}

void ListView::SetMultiSelect(bool v)
{
    multiSelect_ = v;
    PropertyChanged(QStringLiteral("MultiSelect"));
}

void ListView::SetColour(Color& colour, quint32 v, bool brush, bool pen, const char* name)
{
    colour.SetColor(v, brush, pen);
    Repaint();
    PropertyChanged(QString::fromLatin1(name));
}

void ListView::SetCheckboxColor(quint32 v) { SetColour(colCheckbox_, v, false, true, "CheckboxColor"); }
void ListView::SetCheckboxSelectedColor(quint32 v)
{
    SetColour(colCheckboxSelected_, v, false, true, "CheckboxSelectedColor");
}
void ListView::SetBackColor(quint32 v) { SetColour(colBack_, v, true, false, "BackColor"); }
// Text colours ask for neither brush nor pen, as drawing text needs the RGB value alone; row
// backgrounds need a brush and check boxes a pen.
void ListView::SetForeColor(quint32 v) { SetColour(colFore_, v, false, false, "ForeColor"); }
void ListView::SetSelectedForeColor(quint32 v) { SetColour(colSelFore_, v, false, false, "SelectedForeColor"); }
void ListView::SetSelectedBackColor(quint32 v) { SetColour(colSelBack_, v, true, false, "SelectedBackColor"); }
void ListView::SetFocusRectColor(quint32 v) { SetColour(colFocus_, v, false, true, "FocusRectColor"); }

void ListView::SetFont(const QFont& v)
{
    font_ = v;
    // Must precede Refresh, because the row height, and through it the scroll range, comes from
    // the pixel height computed here.
    RebuildFont();
    Refresh();
    PropertyChanged(QStringLiteral("Font"));
}

// While redraw is off, DrawList returns at once but data and layout still change, so switching it
// on refreshes everything in one go.
void ListView::SetRedraw(bool v)
{
    redraw_ = v;
    if (v)
        Refresh();
}

// With an 11-pixel font, auto-sizing gives 15, raised to 19 by check boxes or by pictures 16 high.
// Without it, paddings of 4 and 4 also give 19. Pictures count only if they are visible and at
// least one is loaded.
int ListView::ItemHeight() const
{
    int h;
    if (itemsAutoSize_) {
        h = fontPixelHeight_ + 4;
        if (checkboxes_)
            h = std::max(h, 19);
        if (picturesVisible_ && pictures_->Count() > 0)
            h = std::max(h, pictureHeight_ + 3);
    } else {
        h = fontPixelHeight_ + paddingTop_ + paddingBottom_;
    }
    // A row is at least one pixel high: every row arithmetic divides by it.
    return std::max(h, 1);
}

// Reorders the rows without drawing them, so the new order shows at the next paint. A key that
// ColumnIndex does not find sorts by the first column.
void ListView::Sort(const QVariant& Index, int SortOrder)
{
    rows_.Sort(ColumnIndex(Index), SortOrder);
}

void ListView::Refresh()
{
    // Comes first because it sets the row area that VisibleRowCount measures and the buffer that
    // DrawList paints into.
    LayoutColumns();
    UpdateVerticalScrollbar();
    DrawList();
}

// Does nothing unless multiple selection is on. The flags change without a repaint.
void ListView::SelectAll()
{
    if (!multiSelect_)
        return;
    for (int i = 0; i < rows_.ItemCount(); ++i)
        rows_.Item(i).Selected = true;
}

void ListView::UnSelectAll() { DeselectAll(); }

void ListView::DeselectAll()
{
    for (int i = 0; i < rows_.ItemCount(); ++i)
        rows_.Item(i).Selected = false;
}

// ---- Persistence --------------------------------------------------------------------------------

// The window's bars, at run time only: both shown, the vertical one disabled until rows overflow.
void ListView::CreateScrollbars()
{
    // Outside user mode no bars are created, which is why the code below asks bars_.Window()
    // before using them.
    if (!Ambient().UserMode)
        return;
    bars_.Create(this);
    bars_.SetOrientation(2);
    // Bar 1 is the vertical one and bar 0 the horizontal one throughout.
    bars_.SetVisible(1, true);
    bars_.SetVisible(0, true);
    bars_.SetEnabled(0, true);
    bars_.SetEnabled(1, false);
    bars_.SetLargeChange(1, 10);
}

// Sets up a newly placed control, while UserControl_ReadProperties restores a stored one. Picture
// sizes start at 16 here, but a property bag without them yields 13.
void ListView::UserControl_InitProperties()
{
    SetBackColor(0x80000005);
    SetForeColor(0x80000008);
    SetSelectedBackColor(0x8000000D);
    SetSelectedForeColor(0x8000000E);
    SetFocusRectColor(0x8000000D);
    SetCheckboxColor(0);
    SetCheckboxSelectedColor(0xFFFFFF);
    // These fields are assigned directly, which sends no PropertyChanged; the single Refresh at
    // the end takes them all into account.
    reorder_ = multiSelect_ = true;
    columnsAutoSize_ = false;
    columnsVisible_ = true;
    enabled_ = true;
    SetBorderStyle(1);
    solidFocusRect_ = true;
    checkboxes_ = false;
    paddingBottom_ = paddingLeft_ = paddingTop_ = 4;
    paddingRight_ = 5;
    pictureHeight_ = pictureWidth_ = 16;
    picturesVisible_ = true;
    sortable_ = true;
    CreateScrollbars();
    CreateBackBuffer();
    Refresh();
}

void ListView::UserControl_ReadProperties(const platform::PropertyBag& PropBag)
{
    CreateScrollbars();
    // Keeps the setters below from painting one after another; SetRedraw(true) at the end draws
    // once with all values in place.
    redraw_ = false;
    CreateBackBuffer();
    // Colours pass through 64 bits because values such as 0x80000005 do not fit a signed int. A
    // stored negative number works too: -2147483643 turns back into 0x80000005.
    auto colour = [&](const char* key, quint32 def) {
        return quint32(PropBag.ReadProperty(QString::fromLatin1(key), QVariant(qlonglong(def))).toLongLong());
    };
    auto flag = [&](const char* key, bool def) { return PropBag.ReadProperty(QString::fromLatin1(key), def); };
    auto number = [&](const char* key, int def) { return PropBag.ReadProperty(QString::fromLatin1(key), def); };
    SetBackColor(colour("BackColor", 0x80000005));
    SetForeColor(colour("ForeColor", 0x80000008));
    SetSelectedBackColor(colour("SelectedBackColor", 0x8000000D));
    SetSelectedForeColor(colour("SelectedForeColor", 0x8000000E));
    SetFocusRectColor(colour("FocusRectColor", 0x8000000D));
    SetReorder(flag("Reorder", true));
    SetMultiSelect(flag("MultiSelect", true));
    SetColumnsAutoSize(flag("ColumnsAutoSize", false));
    SetEnabled(flag("Enabled", true));
    SetBorderStyle(number("BorderStyle", 1));
    const QVariant font = PropBag.ReadProperty(QStringLiteral("Font"));
    // Assigned directly rather than through SetFont; RebuildFont below applies it before the final
    // refresh. A missing or unusable value falls back to the constructor's font.
    font_ = font.canConvert<QFont>() && font.isValid() ? font.value<QFont>()
                                                         : platform::MakeFont(QStringLiteral("MS Sans Serif"), 8.25);
    SetColumnsVisible(flag("ColumnsVisible", true));
    SetSolidFocusRect(flag("SolidFocusRect", true));
    SetOLEDropMode(number("OLEDropMode", 0));
    SetCheckboxes(flag("Checkboxes", false));
    SetCheckboxColor(colour("CheckboxColor", 0));
    SetCheckboxSelectedColor(colour("CheckboxSelectedColor", 0xFFFFFF));
    SetItemPaddingTop(number("ItemPaddingTop", 4));
    SetItemPaddingBottom(number("ItemPaddingBottom", 4));
    SetItemPaddingLeft(number("ItemPaddingLeft", 4));
    SetItemPaddingRight(number("ItemPaddingRight", 5));
    SetPictureWidth(number("PictureWidth", 13));
    SetPictureHeight(number("PictureHeight", 13));
    SetPicturesVisible(flag("PicturesVisible", true));
    SetItemsAutoSize(flag("ItemsAutoSize", true));
    SetSortable(flag("Sortable", true));
    RebuildFont();
    SetRedraw(true);
}

void ListView::UserControl_WriteProperties(platform::PropertyBag& PropBag)
{
    // The defaults passed here equal those in UserControl_ReadProperties; change them in both
    // places, or a value absent from the bag reads back differently from the one it was written
    // against.
    auto colour = [&](const char* key, quint32 v, quint32 def) {
        PropBag.WriteProperty(QString::fromLatin1(key), qlonglong(v), qlonglong(def));
    };
    colour("BackColor", BackColor(), 0x80000005);
    colour("ForeColor", ForeColor(), 0x80000008);
    colour("SelectedBackColor", SelectedBackColor(), 0x8000000D);
    colour("SelectedForeColor", SelectedForeColor(), 0x8000000E);
    colour("FocusRectColor", FocusRectColor(), 0x8000000D);
    PropBag.WriteProperty(QStringLiteral("Reorder"), reorder_, true);
    PropBag.WriteProperty(QStringLiteral("MultiSelect"), multiSelect_, true);
    PropBag.WriteProperty(QStringLiteral("ColumnsAutoSize"), columnsAutoSize_, false);
    PropBag.WriteProperty(QStringLiteral("Enabled"), enabled_, true);
    PropBag.WriteProperty(QStringLiteral("BorderStyle"), borderStyle_, 1);
    PropBag.WriteProperty(QStringLiteral("Font"), font_);
    PropBag.WriteProperty(QStringLiteral("ColumnsVisible"), columnsVisible_, true);
    PropBag.WriteProperty(QStringLiteral("SolidFocusRect"), solidFocusRect_, true);
    PropBag.WriteProperty(QStringLiteral("OLEDropMode"), oleDropMode_, 0);
    PropBag.WriteProperty(QStringLiteral("Checkboxes"), checkboxes_, false);
    colour("CheckboxColor", CheckboxColor(), 0);
    colour("CheckboxSelectedColor", CheckboxSelectedColor(), 0xFFFFFF);
    PropBag.WriteProperty(QStringLiteral("ItemPaddingTop"), paddingTop_, 4);
    PropBag.WriteProperty(QStringLiteral("ItemPaddingBottom"), paddingBottom_, 4);
    PropBag.WriteProperty(QStringLiteral("ItemPaddingLeft"), paddingLeft_, 4);
    PropBag.WriteProperty(QStringLiteral("ItemPaddingRight"), paddingRight_, 5);
    PropBag.WriteProperty(QStringLiteral("PictureWidth"), pictureWidth_, 13);
    PropBag.WriteProperty(QStringLiteral("PictureHeight"), pictureHeight_, 13);
    PropBag.WriteProperty(QStringLiteral("PicturesVisible"), picturesVisible_, true);
    PropBag.WriteProperty(QStringLiteral("ItemsAutoSize"), itemsAutoSize_, true);
    PropBag.WriteProperty(QStringLiteral("Sortable"), sortable_, true);
}

// ---- Layout -------------------------------------------------------------------------------------

QRect ListView::ClientRect() const
{
    // The border comes off all four sides, then the strip of each visible bar off the right or
    // bottom. In a very small control the size stops at zero.
    const int b = borderWidth_;
    int w = width() - 2 * b, h = height() - 2 * b;
    if (bars_.Window() && bars_.Visible(1))
        w -= Scrollbars::kBarSize;
    if (bars_.Window() && bars_.Visible(0))
        h -= Scrollbars::kBarSize;
    return QRect(b, b, std::max(w, 0), std::max(h, 0));
}

void ListView::PlaceBars()
{
    if (!bars_.Window())
        return;
    const QRect c = ClientRect();
    // QRect's right() and bottom() are the last pixels inside, so one more is where a bar starts.
    // With both bars shown the corner between them stays free.
    if (QScrollBar* v = bars_.BarWidget(1))
        v->setGeometry(c.right() + 1, c.top(), Scrollbars::kBarSize, c.height());
    if (QScrollBar* h = bars_.BarWidget(0))
        h->setGeometry(c.left(), c.bottom() + 1, c.width(), Scrollbars::kBarSize);
}

void ListView::UserControl_Resize()
{
    PlaceBars();
    Refresh();
}

// Painting and ColumnFromPoint both take widths from here, so a click lands on the column that is
// seen there.
int ListView::DisplayedWidth(int column) const
{
    const Column& c = columns_.At(column);
    return columnsAutoSize_ ? c.WidthAutoSized : c.Width;
}

void ListView::RebuildFont()
{
    // A font sized in pixels reports a point size of -1, so 8.25 stands in. Points are rounded
    // before scaling: 8.25 becomes 8, and 8 * 96 / 72 gives 11 pixels.
    fontPixelHeight_ = MulDiv(Round(font_.pointSizeF() > 0 ? font_.pointSizeF() : 8.25), 96, 72);
    QFont built = font_;
    // Qt accepts only pixel sizes above zero. The size goes on a copy, so font_ keeps what the
    // host set.
    built.setPixelSize(std::max(fontPixelHeight_, 1));
    buffer_.SelectObject(built);
}

void ListView::LayoutColumns()
{
    QRect client = ClientRect();
    const int clientWidth = client.width();
    if (columnsAutoSize_) {
        // Auto-sized columns share the client width exactly, so there is nothing to scroll
        // sideways.
        totalColumnWidth_ = clientWidth;
        long long fixedSum = 0, stretchSum = 0;
        for (int i = 0; i < columns_.Count(); ++i) {
            Column& c = columns_.At(i);
            if (!c.Visible)
                continue;
            // Columns that cannot be resized keep their width; the rest is divided among the
            // others in proportion to their Width values.
            if (!c.Resizable) {
                c.WidthAutoSized = c.Width;
                fixedSum += c.Width;
            } else {
                stretchSum += c.Width;
            }
        }
        long long running = 0;
        for (int i = 0; i < columns_.Count(); ++i) {
            Column& c = columns_.At(i);
            if (!c.Visible)
                continue;
            if (c.Resizable) {
                // Nothing to share out: the stretching columns get no width.
                c.WidthAutoSized =
                    stretchSum == 0 ? 0 : Round(double(clientWidth - fixedSum) * c.Width / double(stretchSum) + 0.5);
                // The added 0.5 rounds shares up, so together they can exceed the client width,
                // and the last column takes the cut. Three equal columns in 100 pixels get 34, 34
                // and then 32 instead of 34.
                if (i == columns_.Count() - 1 && running + c.WidthAutoSized > clientWidth)
                    c.WidthAutoSized = int(clientWidth - running);
            }
            running += c.WidthAutoSized;
        }
    } else {
        long long sum = 0;
        for (int i = 0; i < columns_.Count(); ++i)
            if (columns_.At(i).Visible)
                sum += columns_.At(i).Width;
        totalColumnWidth_ = int(std::clamp<long long>(sum, INT_MIN, INT_MAX));
    }
    if (bars_.Window()) {
        if (clientWidth < totalColumnWidth_) {
            bars_.SetVisible(0, true);
            bars_.SetMin(0, 0);
            bars_.SetMax(0, totalColumnWidth_ - clientWidth - 1);
            bars_.SetLargeChange(0, Round(totalColumnWidth_ / 2.0));
            bars_.SetSmallChange(0, 3);
            bars_.SetEnabled(0, enabled_);
        } else {
            bars_.SetVisible(0, false);
            // Scrolling back to zero keeps ColumnFromPoint from adding an offset left over from
            // when the columns were wider.
            bars_.SetValue(0, 0);
        }
        // Showing or hiding the horizontal bar changes the client height, so the rectangle is read
        // again before the row area is set.
        client = ClientRect();
    }
    // Follows the width calculation because the buffer has to hold totalColumnWidth_.
    CreateBackBuffer();
    // These edges are in buffer coordinates, where the client area starts at 0, 0. Taking the
    // larger width ensures the space right of narrow columns is painted as well.
    headerRight_ = columnsVisible_ ? std::max(client.width(), totalColumnWidth_) : 0;
    rowAreaTop_ = HeaderHeight();
    rowAreaBottom_ = client.height();
    rowAreaRight_ = std::max(client.width(), totalColumnWidth_);
}

void ListView::CreateBackBuffer()
{
    const int w = std::max(width(), totalColumnWidth_), h = height();
    // A size that is empty or above 2^28 pixels, which is 1 GiB at four bytes each, leaves no
    // usable buffer, and DrawList then paints nothing.
    if (w <= 0 || h <= 0 || qint64(w) * h > (qint64(1) << 28)) {
        hasBuffer_ = false;
        return;
    }
    // The image is replaced only when its size changes, so frequent refreshes do not allocate each
    // time.
    if (!hasBuffer_ || buffer_.Width() != w || buffer_.Height() != h)
        buffer_.SelectBitmap(QImage(w, h, QImage::Format_RGB32));
    buffer_.SetBkMode(platform::TRANSPARENT);
    hasBuffer_ = true;
}

void ListView::UpdateVerticalScrollbar()
{
    if (!bars_.Window())
        return;
    if (enabled_) {
        // With 10 visible rows, 12 rows give a range of 0 to 2 and 9 rows disable the bar. At
        // exactly 10 the bar is enabled with a range of 0.
        const int over = rows_.ItemCount() - VisibleRowCount();
        if (over < 0) {
            // The reset runs only on the change from enabled to disabled; value 0 puts the first
            // row back on top.
            if (bars_.Enabled(1)) {
                bars_.SetEnabled(1, false);
                bars_.SetMax(1, 0);
                bars_.SetValue(1, 0);
            }
        } else {
            if (!bars_.Enabled(1))
                bars_.SetEnabled(1, true);
            bars_.SetMax(1, over);
        }
    } else {
        bars_.SetEnabled(1, false);
    }
}

int ListView::VisibleRowCount() const
{
    // Adding 0.5 before rounding counts a partly visible row: an area of 181 pixels with rows of
    // 19 gives 9.53 + 0.5, rounded to 10.
    return Round(double(rowAreaBottom_ - rowAreaTop_ + 1) / ItemHeight() + 0.5);
}

// ---- Painting -----------------------------------------------------------------------------------

void ListView::DrawList()
{
    // painting_ blocks re-entry: a draw callback that changes a property asks for a repaint while
    // this one is still running.
    if (!redraw_ || painting_ || !hasBuffer_)
        return;
    painting_ = true;
    try {
        DrawHeader();
        DrawRows();
    } catch (...) {
        // Without this, one exception from a callback would leave the flag set and the control
        // would never paint again.
        painting_ = false;
        throw;
    }
    const QRect client = ClientRect();
    // The buffer holds every column, so scrolling sideways only changes where the copy starts.
    const int offset = totalColumnWidth_ > client.width() ? HScroll() : 0;
    platform::Gdi& dc = Surface();
    // The border is drawn straight onto the surface, since it lies outside the client area that
    // the buffer fills.
    if (borderWidth_ > 0) {
        Rect r{0, 0, width(), height()};
        dc.DrawEdge(r, borderWidth_ == 1 ? unsigned(platform::BDR_SUNKENOUTER) : unsigned(platform::EDGE_SUNKEN),
                    platform::BF_RECT);
    }
    dc.BitBlt(client.left(), client.top(), client.width(), client.height(), buffer_, offset, 0, platform::SRCCOPY);
    ++paintCount_;
    painting_ = false;
}

void ListView::DrawCellText(const QString& text, Rect r, int align)
{
    unsigned format;
    switch (align) {
    case TextAlignLeft: format = kTextLeft; break;
    case TextAlignRight: format = kTextRight; break;
    case TextAlignCenter: format = kTextCenter; break;
    // An unknown alignment draws no text at all.
    default: return;
    }
    if (r.right > r.left)
        buffer_.DrawText(text, r, format);
}

void ListView::DrawHeader()
{
    if (!columnsVisible_)
        return;
    const Brush face = platform::CreateSolidBrush(0x8000000F);
    buffer_.SetTextColor(platform::OleToRgb(0x80000012));
    // The header changed the buffer's text colour, so the remembered cell colour no longer holds.
    lastTextColor_ = platform::CLR_INVALID;
    const int h = HeaderHeight();
    int left = 0;
    for (int i = 0; i < columns_.Count(); ++i) {
        const Column& c = columns_.At(i);
        if (!c.Visible)
            continue;
        const int right = left + DisplayedWidth(i);
        Rect r{left, 0, right, h};
        buffer_.FillRect(r, face);
        Rect edge = r;
        buffer_.DrawEdge(edge, c.Pushed ? platform::EDGE_ETCHED : platform::EDGE_RAISED, platform::BF_RECT);
        DrawCellText(c.Caption, {r.left + paddingLeft_, r.top, r.right - paddingRight_, r.bottom}, c.TextAlign);
        left = right;
    }
    // Fills the header beyond the last column. Leaving off the right edge makes it look like a
    // strip that runs on.
    if (left < headerRight_) {
        Rect r{left, 0, headerRight_, h};
        buffer_.FillRect(r, face);
        buffer_.DrawEdge(r, platform::EDGE_RAISED, platform::BF_LEFT | platform::BF_TOP | platform::BF_BOTTOM);
    }
}

// Asks the draw callback first; in its answer -1 means no colour given. A cell the callback
// handles uses the normal colours for whatever it leaves out, even in a selected row.
bool ListView::CellColours(int row, int column, const ListItem& item, COLORREF* fore, Brush* back)
{
    std::int32_t backColor = -1, foreColor = -1;
    if (DrawCallback()->CustomDraw(row, column, backColor, foreColor)) {
        if (foreColor == -1) {
            *fore = COLORREF(colFore_.RGBColor);
        } else {
            // The last custom colour is kept, so neighbouring cells with the same colour do not
            // translate it, or create its brush, again.
            if (cellFore_.OLEColor != quint32(foreColor))
                cellFore_.SetColor(quint32(foreColor), false, false);
            *fore = COLORREF(cellFore_.RGBColor);
        }
        if (backColor == -1) {
            *back = colBack_.Brush();
        } else {
            if (cellBack_.OLEColor != quint32(backColor))
                cellBack_.SetColor(quint32(backColor), true, false);
            *back = cellBack_.Brush();
        }
        return true;
    }
    const bool selected = item.Selected;
    *fore = COLORREF((selected ? colSelFore_ : colFore_).RGBColor);
    *back = (selected ? colSelBack_ : colBack_).Brush();
    return false;
}

void ListView::DrawRows()
{
    const int rowHeight = ItemHeight();
    const int count = rows_.ItemCount();
    if (count == 0) {
        buffer_.FillRect({0, rowAreaTop_, rowAreaRight_, std::max(rowAreaBottom_, height())}, colBack_.Brush());
        DrawListFocus();
        return;
    }
    // The bar may still point past the end after rows were removed, so the first row is held to
    // the last one that exists.
    const int first = std::min(bars_.Window() ? bars_.Value(1) : 0, count - 1);
    const int visible = std::min(VisibleRowCount(), count);
    int top = rowAreaTop_;
    lastTextColor_ = platform::CLR_INVALID;
    const bool pictures = picturesVisible_ && pictures_->Count() > 0;
    // Draws one row more than the visible count to cover the bottom edge: first 5 with 10 visible
    // runs from row 5 to row 15, or to the last row if that comes sooner.
    for (int r = std::max(first, 0); r <= count - 1 && r <= first + visible; ++r) {
        const ListItem& item = rows_.Item(r);
        const int bottom = top + rowHeight;
        int cellLeft = 0;
        for (int ci = 0; ci < columns_.Count(); ++ci) {
            const Column& c = columns_.At(ci);
            if (!c.Visible)
                continue;
            const int cellRight = cellLeft + DisplayedWidth(ci);
            COLORREF fore = 0;
            Brush back;
            CellColours(r, ci, item, &fore, &back);
            // The callback may have changed the list; read the row again.
            const ListItem& row = rows_.Item(r);
            if (fore != lastTextColor_) {
                buffer_.SetTextColor(fore);
                lastTextColor_ = fore;
            }
            buffer_.FillRect({cellLeft, top, cellRight, bottom}, back);
            int left = cellLeft;
            // Picture and check box belong to column 0; if that column is hidden they are not
            // drawn in another one.
            if (ci == 0) {
                if (pictures) {
                    left = 2;
                    // A negative index draws no picture but still takes up its space, so the texts
                    // stay aligned. With pictures 16 wide the next item starts at 2 + 16 + 3 = 21,
                    // and a check box moves the text on to 39 before padding.
                    if (row.PictureIndex >= 0)
                        pictures_->Draw(row.PictureIndex, &buffer_, 2,
                                        int(std::floor((top + bottom) / 2.0 - pictureHeight_ / 2.0)) + 1,
                                        pictureWidth_, pictureHeight_);
                    left += pictureWidth_ + 3;
                }
                if (checkboxes_) {
                    DrawCheckBox(left, top, bottom, row);
                    left += 18;
                }
            }
            DrawCellText(row.Text.value(ci), {left + paddingLeft_, top, cellRight - paddingRight_, bottom}, c.TextAlign);
            cellLeft = cellRight;
        }
        if (cellLeft < rowAreaRight_)
            buffer_.FillRect({cellLeft, top, rowAreaRight_, bottom}, colBack_.Brush());
        // Comes after the row's cells, whose backgrounds would otherwise cover the mark.
        if (r == focusRow_ && hasFocus_ && enabled_)
            DrawRowFocus({0, top, cellLeft, bottom}, item.Selected);
        top = bottom;
    }
    // Clears what earlier paints left below the last row, as the buffer is reused.
    buffer_.FillRect({0, top, rowAreaRight_, height()}, colBack_.Brush());
    if (focusRow_ < 0 || focusRow_ >= count)
        DrawListFocus();
}

// The keyboard's mark round the focused row: in the focus colour where the rectangle is solid and
// that colour stands out from the row and the rows beside it by 3:1, else in the colour the
// program's rule gives (the dotted rectangle shows too faintly).
void ListView::DrawRowFocus(const platform::Rect& row, bool selected)
{
    // The backgrounds the mark can touch: plain rows, selected rows and the row itself.
    const QList<QRgb> around{platform::ToQRgb(COLORREF(colBack_.RGBColor)), platform::ToQRgb(COLORREF(colSelBack_.RGBColor)),
                             platform::ToQRgb(COLORREF((selected ? colSelBack_ : colBack_).RGBColor))};
    COLORREF colour = platform::FromQRgb(platform::FocusMarkColour(around));
    if (solidFocusRect_) {
        const QRgb own = platform::ToQRgb(COLORREF(colFocus_.RGBColor));
        // One background below 3:1 is enough to reject the focus colour. With the default colours
        // it equals the selected background, a ratio of 1, so the computed colour is used.
        if (std::all_of(around.begin(), around.end(), [own](QRgb c) { return platform::ContrastRatio(own, c) >= 3; }))
            colour = COLORREF(colFocus_.RGBColor);
    }
    buffer_.FillFocusMark(row, colour);
}

// With the keyboard and no current row to mark, the mark goes around the row area, a pixel inside.
void ListView::DrawListFocus()
{
    if (!hasFocus_ || !enabled_)
        return;
    // The lower limit keeps the rectangle at least 5 pixels high when the row area has shrunk to
    // nothing.
    DrawRowFocus({1, rowAreaTop_ + 1, rowAreaRight_ - 1, std::max(rowAreaBottom_, rowAreaTop_ + 6)}, false);
}

void ListView::DrawCheckBox(int L, int T, int B, const ListItem& row)
{
    const Color& colour = row.Selected ? colCheckboxSelected_ : colCheckbox_;
    const platform::Pen old = buffer_.SelectObject(colour.GotGDIPen ? colour.GDIPen : platform::NullPen());
    const int X = L + 3;
    // Centres the 13-pixel box in the row: a row from 20 to 39 has its middle at 29.5, so the box
    // starts at 23.
    const int Y = Round((T + B) / 2.0 - 6.5);
    buffer_.Polyline({{X, Y}, {X + 12, Y}, {X + 12, Y + 12}, {X, Y + 12}, {X, Y}});
    // A second frame one pixel further out makes the outline two pixels thick.
    buffer_.Polyline({{X - 1, Y - 1}, {X + 13, Y - 1}, {X + 13, Y + 13}, {X - 1, Y + 13}, {X - 1, Y - 1}});
    if (row.Checked) {
        // Each entry is one stroke, start x and y then end x and y, measured from the top left
        // corner of the box; together they form a thick tick.
        static constexpr int tick[7][4] = {{9, 5, 5, 9}, {9, 4, 4, 9}, {9, 3, 3, 9}, {3, 5, 5, 8},
                                           {3, 6, 6, 9}, {3, 7, 6, 10}, {3, 7, 7, 9}};
        for (const auto& s : tick) {
            buffer_.MoveToEx(X + s[0], Y + s[1]);
            buffer_.LineTo(X + s[2], Y + s[3]);
        }
    }
    // Puts the previous pen back so that later drawing in the buffer does not use the check box
    // pen.
    buffer_.SelectObject(old);
}

// ---- Hit tests ----------------------------------------------------------------------------------

int ListView::RowUnderY(int y) const
{
    // Turns a height into a row number, counting from the row scrolled to the top. With a header
    // of 20 and rows of 19, y = 40 gives 1.05 - 0.5, rounded to 1; if row 5 is on top, the answer
    // is 6.
    return Round(double(y - HeaderHeight()) / ItemHeight() - 0.5) + (bars_.Window() ? bars_.Value(1) : 0);
}

// Without HitTest the result is raw and may be negative or beyond the last row, so the caller has
// to check it.
int ListView::RowFromPoint(int X, int Y, bool HitTest) const
{
    const int row = RowUnderY(Y);
    if (HitTest && (X >= totalColumnWidth_ || row < 0 || row > rows_.ItemCount() - 1))
        return -1;
    return row;
}

// Adding the scroll position turns the point into a buffer coordinate. Hidden columns take no
// space but keep their index: with widths 100, hidden and 80, x = 120 returns 2. Right of all
// columns gives -1, and a point that falls in no column otherwise gives 0.
int ListView::ColumnFromPoint(int X, int Y) const
{
    const int x = X + (bars_.Window() ? bars_.Value(0) : 0);
    if (x >= totalColumnWidth_)
        return -1;
    int left = 0;
    for (int i = 0; i < columns_.Count(); ++i) {
        if (!columns_.At(i).Visible)
            continue;
        const int right = left + DisplayedWidth(i);
        if (x >= left && x < right)
            return i;
        left = right;
    }
    return 0;
}

void ListView::MakeSureVisible(int lngItem, int lngColumn)
{
    if (bars_.Window()) {
        // Asks for the row at the top of the list, even if it was already visible further down.
        bars_.SetValue(1, lngItem);
        // Sideways scrolling happens only when the columns overflow, and then to the left edge of
        // the wanted column, the sum of the visible widths before it. A negative column leaves the
        // horizontal position alone.
        if (lngColumn >= 0 && !columnsAutoSize_ && ClientRect().width() < totalColumnWidth_) {
            int sum = 0;
            for (int i = 0; i < lngColumn && i < columns_.Count(); ++i)
                if (columns_.At(i).Visible)
                    sum += columns_.At(i).Width;
            bars_.SetValue(0, sum);
        }
    }
    Repaint();
}

}  // namespace lorvax
