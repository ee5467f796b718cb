/*
 * Holds the item texts in items_ and, in tag-code mode, a code at the same position in codes_. New
 * items pass through AddListEntry, whether from AddItem or from LoadFileBytes, and SplitTagItem
 * divides them there. Inserting and removing shift the codes along with the texts, and lastCoded_
 * bounds that shift. FileBytes writes the lines that LoadFileBytes reads back through
 * ListFileLines.
 */
#include "controls/inputs/combobox/modComboList.h"

#include "platform/runtime/Ansi.h"
#include "platform/runtime/RunError.h"

#include <algorithm>

namespace zeltan {

using namespace platform;

// p is the position just after the first "=", or 0 when there is none. "12=Coal" gives p = 3, code
// "12" and text "Coal". "=Coal" and "Coal=" lose the sign and count as having no code; "=" alone
// ends up empty.
TagItem SplitTagItem(const QString& s)
{
    QString t = s.trimmed();
    qsizetype p = t.isEmpty() ? 0 : t.indexOf(QLatin1Char('=')) + 1;
    if (p == 1) {
        t.remove(0, 1);
        p = 0;
    } else if (p > 0 && p == t.size()) {
        t.chop(1);
        p = 0;
    }
    TagItem r;
    r.item = t;
    if (p > 0) {
        r.code = t.left(p - 1).trimmed();
        r.text = t.mid(p).trimmed();
        r.hasCode = true;
    } else {
        // Without a code the whole item serves as its own code, so SetTagCode can still find it.
        r.code = t;
        r.text = t;
    }
    return r;
}

// ---- The list file's lines ----------------------------------------------------------------------

ListFileLines::ListFileLines(QString buffer) : buffer_(std::move(buffer))
{
    buffer_.remove(QLatin1Char('\n'));
    // The closing CR lets Next find the last line of a file that does not end in one.
    if (!buffer_.endsWith(QLatin1Char('\r')))
        buffer_ += QLatin1Char('\r');
}

std::optional<QString> ListFileLines::Next()
{
    const qsizetype cr = buffer_.indexOf(QLatin1Char('\r'), pos_);
    if (cr < 0)
        return std::nullopt;
    QString line = buffer_.mid(pos_, cr - pos_);
    pos_ = cr + 1;
    if (line.startsWith(QLatin1Char(';')))
        return QStringLiteral(";");
    if (line.size() > 80)
        line.truncate(80);
    return line;
}

// ---- The list -----------------------------------------------------------------------------------

void ComboList::SetListIndex(int index)
{
    if (index < -1 || index >= ListCount())
        Raise(380, QStringLiteral("Invalid property value"));
    listIndex_ = index;
}

QString ComboList::CurrentText() const
{
    return listIndex_ >= 0 && listIndex_ < ListCount() ? items_[listIndex_] : QString();
}

QString ComboList::Code(int position) const
{
    return position >= 0 && position < kCodes ? codes_[std::size_t(position)] : QString();
}

bool ComboList::AddListEntry(const QString& item, std::optional<int> position)
{
    TagItem split;
    // Tag-code mode tests the trimmed item, so blanks or a lone "=" add nothing; plain mode keeps
    // a text of blanks as it is.
    if (tagCode_) {
        split = SplitTagItem(item);
        if (split.item.isEmpty())
            return false;
    } else if (item.isEmpty()) {
        return false;
    }
    if (!tagCode_) {
        if (position)
            items_.insert(*position, item);
        else
            items_.append(item);
    } else if (!position) {
        items_.append(split.text);
        const int k = ListCount() - 1;
        // From the 101st item on, the text is appended without a code.
        if (k < kCodes) {
            codes_[std::size_t(k)] = split.code;
            lastCoded_ = k;
        }
    } else {
        items_.insert(*position, split.text);
        const int t = std::clamp(*position, 0, lastCoded_);
        // Runs downwards so that a code is moved on before its slot is overwritten. Inserting at 1
        // with lastCoded_ = 2 moves slot 2 to 3 and slot 1 to 2; a code in slot 99 drops out.
        for (int i = lastCoded_; i >= t; --i)
            if (i + 1 < kCodes)
                codes_[std::size_t(i + 1)] = codes_[std::size_t(i)];
        codes_[std::size_t(t)] = split.code;
        lastCoded_ = std::min(lastCoded_ + 1, kCodes - 1);
    }
    workPos_ = position ? *position : ListCount() - 1;
    return true;
}

void ComboList::AddItem(const QString& item, std::optional<int> index)
{
    if (index && *index < 0)
        index = 0;
    if (index && *index > ListCount() - 1)
        index.reset();
    AddListEntry(item, index);
    // After an empty item the work position may be gone (cleared or removed items): keep the
    // current position within the list.
    listIndex_ = std::clamp(workPos_, -1, ListCount() - 1);
}

bool ComboList::UpdateItem(const QString& item, int index)
{
    if (index < 0 || index > ListCount() - 1)
        return false;
    if (tagCode_) {
        // Beyond the coded positions the item is stored unsplit, with any "=" left in its text.
        if (index >= kCodes || index > lastCoded_) {
            items_[index] = item;
        } else {
            const TagItem split = SplitTagItem(item);
            items_[index] = split.text;
            codes_[std::size_t(index)] = split.code;
            workPos_ = index;
        }
    } else {
        items_[index] = item;
    }
    return true;
}

QString ComboList::GetItem(std::optional<int> index) const
{
    int pos;
    if (!index) {
        if (items_.isEmpty())
            return {};
        pos = ListCount() - 1;
    } else {
        pos = std::max(*index, 0);
    }
    const QString text = pos < ListCount() ? items_[pos] : QString();
    if (!tagCode_)
        return text;
    if (pos >= kCodes)
        Raise(errSubscript);
    return codes_[std::size_t(pos)] + QLatin1Char('=') + text;
}

bool ComboList::RemoveItem(std::optional<int> index)
{
    int pos;
    if (!index) {
        if (items_.isEmpty())
            return false;
        pos = ListCount() - 1;
    } else {
        pos = std::max(*index, 0);
    }
    // Checked before codes_ or items_ is touched, so the error leaves both as they were.
    if (pos > ListCount() - 1)
        Raise(errInvalidCall);
    // Moves the later codes down by one: with codes A, B, C, removing position 1 puts C into slot
    // 1.
    if (tagCode_ && lastCoded_ >= 1 && pos <= lastCoded_)
        for (int i = pos; i <= lastCoded_; ++i)
            codes_[std::size_t(i)] = i + 1 < kCodes ? codes_[std::size_t(i + 1)] : QString();
    items_.removeAt(pos);
    // An index past the new end moves back to the last item, or to -1 when the list is now empty.
    // Removing an item before the current one leaves the number alone, so it then names the item
    // that followed.
    if (listIndex_ >= ListCount())
        listIndex_ = ListCount() - 1;
    return true;
}

// Tag-code mode is kept, so items added afterwards are split as before.
void ComboList::Clear()
{
    items_.clear();
    listIndex_ = -1;
    lastCoded_ = 0;
}

QString ComboList::GetTagCode() const
{
    if (!tagCode_ || listIndex_ < 0 || listIndex_ >= kCodes)
        return {};
    return codes_[std::size_t(listIndex_)];
}

// Compares without regard to case and moves startingFromIndex past a hit, so repeated calls step
// through equal codes. With codes A, B, A and start 0, "a" hits 0 and leaves 1, then hits 2 and
// leaves 0. A miss makes no item current and leaves the start as it was.
bool ComboList::SetTagCode(const QString& tgCode, int& startingFromIndex)
{
    const int last = std::min(ListCount() - 1, kCodes - 1);
    int s = startingFromIndex;
    // A start past the end begins again at 0. In an empty list last is -1, so a start of 0
    // searches nothing.
    if (s > last)
        s = 0;
    const QString c = tgCode.trimmed().toUpper();
    if (!c.isEmpty()) {
        if (s < 0)
            Raise(errSubscript);
        for (int i = s; i <= last; ++i)
            if (codes_[std::size_t(i)].toUpper() == c) {
                listIndex_ = i;
                startingFromIndex = i + 1 > last ? 0 : i + 1;
                return true;
            }
    }
    listIndex_ = -1;
    return false;
}

QByteArray ComboList::FileBytes() const
{
    QString text;
    for (int i = 0; i < ListCount(); ++i) {
        // Items from position 100 on have no code slot and are written as text alone.
        if (tagCode_ && i < kCodes)
            text += codes_[std::size_t(i)] + QLatin1Char('=');
        text += items_[i] + QStringLiteral("\r\n");
    }
    return Ansi::Encode(text);
}

bool ComboList::LoadFileBytes(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return false;
    ListFileLines lines(Ansi::Decode(bytes));
    std::optional<QString> first = lines.Next();
    // This also passes over comment lines, which Next returns as a single ";". The minimum of two
    // characters applies to the first item only; a later line of one character is accepted.
    while (first && first->size() < 2)
        first = lines.Next();
    if (!first)
        return false;
    // Read into a fresh list, so that the one in use changes only as a whole.
    ComboList fresh;
    fresh.codes_ = codes_;
    // The first item decides for the whole file: "12=Coal" turns the mode on, while "Coal" or
    // "=Coal" leaves it off.
    fresh.tagCode_ = SplitTagItem(*first).hasCode;
    fresh.AddListEntry(*first, std::nullopt);
    while (const std::optional<QString> line = lines.Next()) {
        if (*line == QLatin1String(";") || line->trimmed().isEmpty())
            continue;
        fresh.AddListEntry(*line, std::nullopt);
    }
    fresh.listIndex_ = -1;
    *this = std::move(fresh);
    return true;
}

}  // namespace zeltan
