#pragma once
// The plain list box and combo box that windows hold: windowed intrinsic controls (positions in
// the container's scale, see Intrinsics.h) around a Qt list and an editable combo box, with the
// members and events the windows use.
//
// ListBox: items by index from 0, ListIndex the current item (-1: none), Click when the current
// item changes by the user, DblClick on a double click on an item (the item is current then); the
// left button alone chooses (LeftButtonChooses).
// ComboBox: an editable box with a drop-down list; Text is the box's text, Change is raised
// whenever that text changes (typed, picked from the list or set from code).

#include "platform/ui/Intrinsics.h"

class QComboBox;
class QListWidget;

namespace platform {

class ListBox : public IntrinsicControl {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent = nullptr);

    using IntrinsicControl::Height;
    using IntrinsicControl::Left;
    using IntrinsicControl::Move;
    using IntrinsicControl::SetHeight;
    using IntrinsicControl::SetLeft;
    using IntrinsicControl::SetTop;
    using IntrinsicControl::SetWidth;
    using IntrinsicControl::Top;
    using IntrinsicControl::Width;

    bool Windowed() const override { return true; }

    void AddItem(const QString& item);
    void Clear();
    int ListCount() const;
    // The text of item index; empty outside the list.
    QString List(int index) const;
    int ListIndex() const;
    void SetListIndex(int index);
    // The current item's text; empty without one.
    QString Text() const;

    // The inner list (tests click into it).
    QListWidget* Widget() const { return list_; }

protected:
    void SizeChanged() override;

private:
    QListWidget* list_;
};

class ComboBox : public IntrinsicControl {
    Q_OBJECT
public:
    explicit ComboBox(QWidget* parent = nullptr);

    using IntrinsicControl::Height;
    using IntrinsicControl::Left;
    using IntrinsicControl::Move;
    using IntrinsicControl::SetHeight;
    using IntrinsicControl::SetLeft;
    using IntrinsicControl::SetTop;
    using IntrinsicControl::SetWidth;
    using IntrinsicControl::Top;
    using IntrinsicControl::Width;

    bool Windowed() const override { return true; }

    void AddItem(const QString& item);
    void Clear();
    int ListCount() const;
    QString List(int index) const;
    int ListIndex() const;
    void SetListIndex(int index);
    QString Text() const;
    void SetText(const QString& text);

    QComboBox* Widget() const { return combo_; }

signals:
    void Change();

protected:
    void SizeChanged() override;

private:
    QComboBox* combo_;
};

}  // namespace platform
