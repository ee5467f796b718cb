#pragma once
// The item store of the owner-drawn list box, without its window: items with a text, an icon
// number and a bold flag; the current index and the selection list; sorting; word wrapping of
// tip texts.
//
// The parts of an item are kept apart (a text may hold any characters). Sorting compares items
// as the whole stored item "text<%S%>icon<%S%>True|False" would compare: by text first, without
// regard to case in the locale's order, then by the icon and bold parts, so that two items with
// the same text keep the order their other parts give.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace zeltan {

struct ListItem {
    QString text;
    int icon = -1;     // image number in the attached image list; -1 none
    bool bold = false;

    // The stored form, joined with the item delimiter.
    QString Stored() const;
};

class ListItems {
public:
    int Count() const { return int(items_.size()); }
    // Error 5 (invalid argument) outside 0 .. Count() - 1.
    const ListItem& At(int index) const;
    ListItem& At(int index);
    // index -1 appends; any other index inserts before that item (error 5 outside the list).
    void Add(const ListItem& item, int index = -1);
    void Remove(int index);
    void Clear() { items_.clear(); }

    // Sort order -1 ascending, 1 descending, 0 and any other value the order as it is; stable.
    void Sort(int order);

    // The current index and the selection list (interface indices; the list is kept ascending).
    int current = 0;
    QList<int> selection;
    // The current index clamped: -1 on an empty store, then at most Count() - 1, then at least 0.
    void ClampCurrent();
    // Puts index into the selection list, keeping it ascending and without duplicates; or takes
    // it out when it is there (Ctrl press).
    void ToggleSelected(int index);
    void SelectRange(int a, int b);
    bool IsSelected(int index) const { return selection.contains(index); }

private:
    QList<ListItem> items_;
};

// Whether the character counts as a word delimiter: anything but A to Z, a to z and "_" (digits,
// blanks, punctuation and accented letters are delimiters).
bool IsDelim(const QString& ch);

// Wraps text into lines narrower than width, measured by textWidth: a line breaks just before the
// last delimiter seen on it, or at the width when it holds none; the delimiter starts the next
// line, where a blank is trimmed. removeLineBreaks drops every CR LF first. The text after the
// last break forms the last line when it fits, else it breaks once more at its last delimiter.
QStringList SplitToLines(QString text, int width, bool removeLineBreaks,
                         const std::function<int(const QString&)>& textWidth);

}  // namespace zeltan
