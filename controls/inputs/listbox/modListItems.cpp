/*
 * Keeps the list box's items in one QList, sorts them, and cuts tip texts into lines by a width
 * the caller measures. At, Add and Remove check their index against the store. The public current
 * and selection are plain numbers that no change of the items adjusts, so after a removal the
 * caller has to clamp the one and renew the other.
 */
#include "controls/inputs/listbox/modListItems.h"

#include "platform/runtime/RunError.h"

#include <QCollator>
#include <algorithm>

namespace zeltan {

using namespace platform;

namespace {

const QString kDelimiter = QStringLiteral("<%S%>");

// Icon 3 in bold gives "<%S%>3<%S%>True". The number is compared as text, so icon 10 comes before
// icon 2.
QString Rest(const ListItem& item)
{
    return kDelimiter + QString::number(item.icon) + kDelimiter + (item.bold ? QStringLiteral("True") : QStringLiteral("False"));
}

}  // namespace

QString ListItem::Stored() const
{
    return text + Rest(*this);
}

const ListItem& ListItems::At(int index) const
{
    if (index < 0 || index >= Count())
        Raise(errInvalidCall);
    return items_[index];
}

ListItem& ListItems::At(int index)
{
    if (index < 0 || index >= Count())
        Raise(errInvalidCall);
    return items_[index];
}

void ListItems::Add(const ListItem& item, int index)
{
    if (index == -1) {
        items_.append(item);
        return;
    }
    if (index < 0 || index >= Count())
        Raise(errInvalidCall);
    items_.insert(index, item);
}

void ListItems::Remove(int index)
{
    if (index < 0 || index >= Count())
        Raise(errInvalidCall);
    items_.removeAt(index);
}

void ListItems::Sort(int order)
{
    // Order 0 must not reach the sort: the test below would then put equal items before each
    // other, which std::stable_sort does not allow.
    if (order != -1 && order != 1)
        return;
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const auto compare = [&](const ListItem& a, const ListItem& b) {
        const int byText = collator.compare(a.text, b.text);
        const int c = byText != 0 ? byText : collator.compare(Rest(a), Rest(b));
        // Reduced to -1, 0 or 1 so that it can be tested against order: -1 puts the smaller item
        // first, 1 the greater.
        return (c > 0) - (c < 0);
    };
    // Equal items keep their order, as the store's insertion sort keeps them.
    std::stable_sort(items_.begin(), items_.end(),
                     [&](const ListItem& a, const ListItem& b) { return compare(a, b) == order; });
}

// The last step decides, so an empty store ends at 0, an index that At refuses; 7 in a store of 3
// becomes 2.
void ListItems::ClampCurrent()
{
    if (items_.isEmpty())
        current = -1;
    if (current > Count() - 1)
        current = Count() - 1;
    if (current < 0)
        current = 0;
}

void ListItems::ToggleSelected(int index)
{
    if (selection.removeAll(index) > 0)
        return;
    // The binary search needs the ascending order: 4 put into 2, 7 gives 2, 4, 7.
    selection.insert(std::lower_bound(selection.begin(), selection.end(), index), index);
}

void ListItems::SelectRange(int a, int b)
{
    selection.clear();
    for (int i = std::min(a, b); i <= std::max(a, b); ++i)
        selection.append(i);
}

bool IsDelim(const QString& ch)
{
    if (ch.isEmpty())
        return true;
    const char16_t c = ch[0].unicode();
    return !((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_');
}

// With one unit a character and width 4, "ab cd" overflows at "c" with b at 2: "ab" goes out, the
// blank stays in the buffer, and the trimmed rest gives "cd". An empty text gives no lines.
QStringList SplitToLines(QString text, int width, bool removeLineBreaks, const std::function<int(const QString&)>& textWidth)
{
    if (removeLineBreaks)
        text.remove(QStringLiteral("\r\n"));
    QStringList lines;
    QString buffer;
    qsizetype b = 0;   // where the line breaks: the buffer's length before the last delimiter
    const qsizetype n = text.size();
    for (qsizetype k = 0; k < n; ++k) {
        const QString ch = text.mid(k, 1);
        if (IsDelim(ch))
            b = buffer.size();
        const bool fits = textWidth(buffer + ch) < width;
        if (k == n - 1) {
            // The rest of the text is the last line when it fits; else it breaks once more.
            if (!fits) {
                if (b == 0)
                    b = buffer.size();
                lines.append(buffer.left(b).trimmed());
                buffer = buffer.mid(b);
            }
            lines.append((buffer + ch).trimmed());
            break;
        }
        if (!fits) {
            if (b == 0)
                b = buffer.size();
            lines.append(buffer.left(b).trimmed());
            buffer = buffer.mid(b);
            // The old b counted from a line start that is gone; 0 stands for no break point on the
            // new line.
            b = 0;
        }
        buffer += ch;
    }
    return lines;
}

}  // namespace zeltan
