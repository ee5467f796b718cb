#pragma once
// The list view's data: columns, rows, colours, and the shell sort over the rows. Private to the
// library; hosts reach the data through the control's members only.

#include "listview/control/Lorvax.h"
#include "platform/ui/Gdi.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace lorvax {


struct Column {
    QString key;
    QString Caption;
    int TextAlign = 0;
    int Width = 0;
    int WidthAutoSized = 0;
    bool Visible = false;
    bool Resizable = false;
    int LastSortOrder = 0;
    bool Pushed = false;
};

class ColumnCollection {
public:
    int Count() const { return int(columns_.size()); }
    // Index: a number, or text that reads as one, is a position; anything else is a key,
    // matched without regard to case. No such column: error 9.
    Column& Item(const QVariant& Index);
    Column& At(int position) { return *columns_[size_t(position)]; }
    const Column& At(int position) const { return *columns_[size_t(position)]; }
    // A key already used (case-insensitively, the empty key too): error 300.
    Column& Add(const QString& key);
    void Remove(const QVariant& Index);

private:
    int Position(const QVariant& Index) const;   // Count() for a key no column has
    std::vector<std::unique_ptr<Column>> columns_;
};

struct ListItem {
    QStringList Text;
    int Tag = 0;
    bool Selected = false;
    bool Checked = false;
    int PictureIndex = 0;
    void SetSubItemCount(int items);
};

class ListItemCollection {
public:
    ListItemCollection();
    int ItemCount() const { return count_; }
    int Capacity() const { return int(rows_.size()); }
    int ColumnCount() const { return columnCount_; }
    void SetColumnCount(int count) { columnCount_ = count; }
    // Positions outside 0 .. ItemCount - 1 raise error 9.
    ListItem& Item(int Index);
    const ListItem& Item(int Index) const;
    // InsertAt below 0 appends; 0 .. ItemCount inserts before that row; beyond: error 9.
    ListItem& AddItem(int InsertAt);
    void RemoveItem(int Index);
    void MoveItem(int IndexFrom, int IndexTo);
    void Clear();
    void Sort(int Column, int Order);
    void PrepareForItems(int lngCount);

private:
    void CheckIndex(int Index) const;
    std::vector<std::unique_ptr<ListItem>> rows_;
    int count_ = 0;
    int columnCount_ = 0;
};

// One colour of the control with the brush or pen its painting uses.
class Color {
public:
    quint32 OLEColor = 0xFFFFFFFF;
    qint32 RGBColor = -1;
    platform::Brush GDIBrush;
    bool GotGDIBrush = false;
    platform::Pen GDIPen;
    bool GotGDIPen = false;

    bool SetColor(quint32 oleColor, bool CreateBrush, bool CreatePen);
    void Update();
    void Dispose();
    // The brush to fill with: the null brush when none is held.
    platform::Brush Brush() const { return GotGDIBrush ? GDIBrush : platform::NullBrush(); }
};

// OLE colour translation: plain colours and known system colours translate; anything else fails.
bool TranslateOleColor(quint32 ole, platform::COLORREF* rgb);

// The generic shell sort: gaps from 1, 4, 13, 40, ... (the first gap a third of the first term
// beyond count), each pass a gapped insertion sort that moves an element only when compare
// returns 1.
void ShellSortPointers(void* first, int count, int elementSize, int (*compare)(const void*, const void*));
// The gaps the sort uses for count elements, first to last.
std::vector<int> ShellSortGaps(int count);

// Sort state of the row comparison (one pair per thread).
void SetSortColumn(int column);
void SetSortOrder(int order);
int CompareRowsByColumn(const void* a, const void* b);
// Text comparison of sorts and key lookups: the user's locale, case-insensitive, punctuation
// kept, digits compared as text.
int CompareText(const QString& a, const QString& b);

}  // namespace lorvax
