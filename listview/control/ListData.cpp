/*
 * Stores the list's columns and rows, sorts the rows and translates colours. The size of the row
 * vector is the capacity: the first count_ slots own rows and the slots after them are null, so
 * indexes are checked against count_ and not against the vector. Key lookup, the duplicate check
 * and sorting share CompareText, so they agree on what counts as equal. A sort stores its column
 * and order in per-thread variables before the row comparison runs, because the comparison gets
 * nothing but two elements.
 */
#include "listview/control/ListData.h"

#include "platform/runtime/RunError.h"
#include "platform/runtime/VbText.h"

#include <QCollator>
#include <QLocale>
#include <cstring>

namespace lorvax {

namespace {

// Leaves *position untouched when it returns false, and does no range check: -1 or 5000 counts as
// a position, which the caller must test. A Bool counts as a number too, so true means position 1.
bool IsPosition(const QVariant& index, int* position)
{
    switch (index.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        *position = platform::CLng(index.toDouble());
        return true;
    default:
        break;
    }
    // Numeric text never reaches the key search: "2" asks for position 2 even if some column has
    // the key "2".
    const QString text = index.toString();
    if (platform::IsNumeric(text)) {
        *position = platform::CLng(platform::CDbl(text));
        return true;
    }
    return false;
}

QCollator& Collator()
{
    thread_local QCollator collator = [] {
        QCollator c{QLocale()};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setIgnorePunctuation(false);
        c.setNumericMode(false);
        return c;
    }();
    // The default locale can change while the thread runs, so the cached collator is brought into
    // line before each use.
    if (collator.locale() != QLocale())
        collator.setLocale(QLocale());
    return collator;
}

thread_local int sortColumn = 0;
thread_local int sortOrder = 0;

}  // namespace

// Reduces the collator's result to -1, 0 or 1, because ShellSortPointers moves an element only on
// exactly 1.
int CompareText(const QString& a, const QString& b)
{
    const int r = Collator().compare(a, b);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// ---- Columns ----------------------------------------------------------------------------------

int ColumnCollection::Position(const QVariant& Index) const
{
    int position = 0;
    if (IsPosition(Index, &position))
        return position;
    const QString key = Index.toString();
    for (int i = 0; i < Count(); ++i)
        if (CompareText(columns_[size_t(i)]->key, key) == 0)
            return i;
    return Count();
}

Column& ColumnCollection::Item(const QVariant& Index)
{
    const int position = Position(Index);
    if (position < 0 || position >= Count())
        platform::Raise(platform::errSubscript);
    return *columns_[size_t(position)];
}

Column& ColumnCollection::Add(const QString& key)
{
    // The search runs before anything is added, so a duplicate key leaves the collection as it
    // was.
    for (const auto& c : columns_)
        if (CompareText(c->key, key) == 0)
            platform::Raise(300, QStringLiteral("Key is not unique in the collection!"));
    // Columns are held by pointer, so a reference returned here stays valid while the vector
    // grows.
    columns_.push_back(std::make_unique<Column>());
    columns_.back()->key = key;
    return *columns_.back();
}

void ColumnCollection::Remove(const QVariant& Index)
{
    const int position = Position(Index);
    if (position < 0 || position >= Count())
        platform::Raise(platform::errSubscript);
    columns_.erase(columns_.begin() + position);
}

// ---- Rows -------------------------------------------------------------------------------------

void ListItem::SetSubItemCount(int items)
{
    Text = QStringList();
    for (int i = 0; i < items; ++i)
        Text.append(QString());
}

ListItemCollection::ListItemCollection() { rows_.resize(1000); }

// A slot between count_ and the capacity exists but holds null, so testing the vector's size would
// let a null row through.
void ListItemCollection::CheckIndex(int Index) const
{
    if (Index < 0 || Index >= count_)
        platform::Raise(platform::errSubscript);
}

ListItem& ListItemCollection::Item(int Index)
{
    CheckIndex(Index);
    return *rows_[size_t(Index)];
}

const ListItem& ListItemCollection::Item(int Index) const
{
    CheckIndex(Index);
    return *rows_[size_t(Index)];
}

ListItem& ListItemCollection::AddItem(int InsertAt)
{
    if (InsertAt > count_)
        platform::Raise(platform::errSubscript);
    if (InsertAt < 0)
        InsertAt = count_;
    // The new row gets one empty text for each column known now. With 3 rows and InsertAt 1, slot
    // 2 moves to 3 and slot 1 to 2, and the row lands in slot 1; going from the end down keeps a
    // slot from being overwritten before it has moved.
    auto row = std::make_unique<ListItem>();
    row->SetSubItemCount(columnCount_);
    // The slot at count_ is free (the capacity always exceeds the count).
    for (int i = count_; i > InsertAt; --i)
        rows_[size_t(i)] = std::move(rows_[size_t(i - 1)]);
    rows_[size_t(InsertAt)] = std::move(row);
    ++count_;
    // A full list grows by half, 1000 to 1500 for instance, which leaves the free slot that the
    // next insertion needs.
    if (count_ > Capacity() - 1)
        rows_.resize(size_t(platform::RoundHalfEven(Capacity() * 1.5)));
    return *rows_[size_t(InsertAt)];
}

void ListItemCollection::RemoveItem(int Index)
{
    CheckIndex(Index);
    for (int i = Index; i < count_ - 1; ++i)
        rows_[size_t(i)] = std::move(rows_[size_t(i + 1)]);
    // Needed when the last row is removed, since the loop then moves nothing and the slot would
    // still own the row.
    rows_[size_t(count_ - 1)].reset();
    --count_;
}

// IndexTo is the final position of the row: moving 0 to 2 in A B C D gives B C A D. Equal indexes
// put the row back where it was.
void ListItemCollection::MoveItem(int IndexFrom, int IndexTo)
{
    CheckIndex(IndexFrom);
    CheckIndex(IndexTo);
    auto taken = std::move(rows_[size_t(IndexFrom)]);
    if (IndexFrom < IndexTo)
        for (int i = IndexFrom; i < IndexTo; ++i)
            rows_[size_t(i)] = std::move(rows_[size_t(i + 1)]);
    else
        for (int i = IndexFrom; i > IndexTo; --i)
            rows_[size_t(i)] = std::move(rows_[size_t(i - 1)]);
    rows_[size_t(IndexTo)] = std::move(taken);
}

void ListItemCollection::Clear()
{
    const size_t capacity = rows_.size();
    rows_.clear();
    rows_.resize(capacity);
    count_ = 0;
}

// Drops the existing rows as well as setting the capacity. At least one slot is kept, because
// growth multiplies the capacity and zero would stay zero.
void ListItemCollection::PrepareForItems(int lngCount)
{
    rows_.clear();
    rows_.resize(size_t(std::max(lngCount, 1)));
    count_ = 0;
}

void ListItemCollection::Sort(int Column, int Order)
{
    if (count_ < 1 || Column < 0 || Column >= columnCount_)
        return;
    SetSortColumn(Column);
    SetSortOrder(Order);
    ShellSortPointers(rows_.data(), count_, int(sizeof(rows_[0])), CompareRowsByColumn);
}

// ---- Sorting ----------------------------------------------------------------------------------

std::vector<int> ShellSortGaps(int count)
{
    // For 10 elements h runs 1, 4, 13 and stops, giving the gaps 4 and 1; a count of 0 gives none.
    // The 64-bit h keeps 3 * h + 1 from overflowing near the largest int.
    std::vector<int> gaps;
    long long h = 1;
    while (h <= count)
        h = 3 * h + 1;
    for (long long g = h / 3; g >= 1; g /= 3)
        gaps.push_back(int(g));
    return gaps;
}

void ShellSortPointers(void* first, int count, int elementSize, int (*compare)(const void*, const void*))
{
    auto* base = static_cast<unsigned char*>(first);
    auto at = [&](int i) { return base + size_t(i) * size_t(elementSize); };
    std::vector<unsigned char> buffer(static_cast<size_t>(elementSize), 0);
    for (int gap : ShellSortGaps(count)) {
        for (int p = gap; p < count; ++p) {
            // Equal elements stay put within a pass, but passes with wider gaps can still change
            // the order of equal rows.
            if (compare(at(p - gap), at(p)) != 1)
                continue;
            std::memcpy(buffer.data(), at(p), size_t(elementSize));
            // The element waits in the buffer while larger ones move up by one gap, and hole marks
            // the slot last vacated.
            int hole = p;
            for (int q = p - gap; q >= 0 && compare(at(q), buffer.data()) == 1; q -= gap) {
                std::memcpy(at(q + gap), at(q), size_t(elementSize));
                hole = q;
            }
            std::memcpy(at(hole), buffer.data(), size_t(elementSize));
        }
    }
}

void SetSortColumn(int column) { sortColumn = column; }
void SetSortOrder(int order) { sortOrder = order; }

// A row without text in the sort column compares as empty. Negating the result keeps it within -1
// to 1, so descending order still signals a move with 1.
int CompareRowsByColumn(const void* a, const void* b)
{
    const auto& rowA = *static_cast<const std::unique_ptr<ListItem>*>(a);
    const auto& rowB = *static_cast<const std::unique_ptr<ListItem>*>(b);
    int r = CompareText(rowA->Text.value(sortColumn), rowB->Text.value(sortColumn));
    if (sortOrder == SortDescending)
        r = -r;
    return r;
}

// ---- Colours ----------------------------------------------------------------------------------

bool TranslateOleColor(quint32 ole, platform::COLORREF* rgb)
{
    // The top byte selects the kind of colour: 0x00FF8040 stands for itself, 0x80000005 for system
    // colour 5, and 0x01000000 fails. On failure *rgb is not written.
    switch (ole >> 24) {
    case 0x00:
    case 0x02:   // a palette-relative colour; without a palette its own value
        *rgb = ole & 0xFFFFFF;
        return true;
    case 0x80:
        if ((ole & 0xFFFFFF) >= quint32(platform::SysColorCount))
            return false;
        *rgb = platform::GetSysColor(int(ole & 0xFFFFFF));
        return true;
    default:
        return false;
    }
}

bool Color::SetColor(quint32 oleColor, bool CreateBrush, bool CreatePen)
{
    // Clearing both flags first means a colour that fails to translate is left with neither brush
    // nor pen in force.
    GotGDIBrush = GotGDIPen = false;
    OLEColor = oleColor;
    platform::COLORREF rgb = 0;
    if (!TranslateOleColor(oleColor, &rgb)) {
        RGBColor = -1;
        return false;
    }
    RGBColor = qint32(rgb);
    if (CreateBrush) {
        GDIBrush = platform::CreateSolidBrush(rgb);
        GotGDIBrush = true;
    }
    if (CreatePen) {
        GDIPen = platform::CreatePen(platform::PS_SOLID, 1, rgb);
        GotGDIPen = true;
    }
    return true;
}

// Translates the kept OLE value afresh, so a system colour follows a change in the system's
// palette, with the same drawing tools as before.
void Color::Update()
{
    const bool brush = GotGDIBrush, pen = GotGDIPen;
    SetColor(OLEColor, brush, pen);
}

void Color::Dispose()
{
    GotGDIBrush = GotGDIPen = false;
    OLEColor = 0xFFFFFFFF;
    RGBColor = -1;
}

}  // namespace lorvax
