#pragma once
// The items of the combo box without its window: the item list with its current position, the
// table of tag codes kept beside it, and the list file.
//
// In tag-code mode each item may carry a short code, given and returned as the code, "=" and the
// item text ("12=Coal"); codes exist for list positions 0 to 99 only. The list file is plain
// Windows-1252 text, one item per line.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace zeltan {

// An item text split into its code and text part (SplitTagItem).
struct TagItem {
    QString item;       // the trimmed text, a lone leading or trailing "=" dropped
    QString code;       // the part before the first "=", or the whole item
    QString text;       // the part after it, or the whole item
    bool hasCode = false;
};
TagItem SplitTagItem(const QString& s);

// The line reader of the list file (NextFileLine): the line feeds are dropped, each CR ends a
// line, a line that starts with ";" comes back as ";" alone and longer lines are cut to their
// first 80 characters.
class ListFileLines {
public:
    explicit ListFileLines(QString buffer);
    // The next line, or nullopt at the end.
    std::optional<QString> Next();

private:
    QString buffer_;
    qsizetype pos_ = 0;
};

class ComboList {
public:
    static constexpr int kCodes = 100;

    const QStringList& Items() const { return items_; }
    int ListCount() const { return int(items_.size()); }
    int ListIndex() const { return listIndex_; }
    // -1 for none; any other value outside the list raises error 380.
    void SetListIndex(int index);
    // The text of the current item; empty when none is current.
    QString CurrentText() const;

    bool TagCode() const { return tagCode_; }
    void SetTagCode(bool on) { tagCode_ = on; }
    QString Code(int position) const;   // empty outside 0..99
    int LastCoded() const { return lastCoded_; }
    int WorkPosition() const { return workPos_; }

    // The shared add step: the item (split in tag-code mode) appended, or inserted at position
    // when given (0 .. ListCount - 1); an empty item adds nothing. Returns whether it added.
    bool AddListEntry(const QString& item, std::optional<int> position);
    // AddItem: Index below 0 is 0, beyond the last item appends; the work position becomes
    // current (kept within the list).
    void AddItem(const QString& item, std::optional<int> index);
    // Returns false (nothing changed) for an index outside the list.
    bool UpdateItem(const QString& item, int index);
    // The item text, with its code and "=" in front in tag-code mode. Error 9 for a position
    // above 99 in tag-code mode.
    QString GetItem(std::optional<int> index) const;
    // Returns false when an empty list had nothing to remove; error 5 for a position past the
    // last item (nothing changes).
    bool RemoveItem(std::optional<int> index);
    void Clear();
    QString GetTagCode() const;
    // Find-next over the codes from startingFromIndex; see the control.
    bool SetTagCode(const QString& tgCode, int& startingFromIndex);

    // The list file's bytes: one line per item, each ended by CR LF.
    QByteArray FileBytes() const;
    // Reads a list file; false (the list untouched) when it holds no line of 2 characters or
    // more. Tag-code mode follows the first such line.
    bool LoadFileBytes(const QByteArray& bytes);

private:
    QStringList items_;
    int listIndex_ = -1;
    bool tagCode_ = false;
    std::array<QString, kCodes> codes_;
    int lastCoded_ = 0;
    int workPos_ = 0;
};

}  // namespace zeltan
