/*
 * Wraps a Qt list and an editable combo box as intrinsic controls: calls go on to the inner
 * widget, and its signals come out as Click, DblClick and Change through Dispatch. The inner
 * widget is the focus proxy and fills the control, at construction and again in SizeChanged.
 * AddItem and Clear of the combo box keep its text and raise no Change, while SetText and
 * SetListIndex can raise it.
 */
#include "platform/ui/ListControls.h"

#include "platform/ui/Dispatch.h"
#include "platform/ui/ItemViewButtons.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

namespace platform {

// ---- ListBox ----------------------------------------------------------------------------------

ListBox::ListBox(QWidget* parent) : IntrinsicControl(parent), list_(new QListWidget(this))
{
    setFocusProxy(list_);
    setFocusPolicy(Qt::StrongFocus);
    list_->setGeometry(rect());
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    LeftButtonChooses(list_);
    connect(list_, &QListWidget::itemClicked, this, [this] { Dispatch([this] { emit Click(); }); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // Done before DblClick goes out, so that a handler reading ListIndex or Text gets the
        // double-clicked item.
        list_->setCurrentItem(item);
        Dispatch([this] { emit DblClick(); });
    });
}

void ListBox::AddItem(const QString& item) { list_->addItem(item); }
void ListBox::Clear() { list_->clear(); }
int ListBox::ListCount() const { return list_->count(); }

QString ListBox::List(int index) const
{
    // item() gives null for an index outside the list, -1 included, so Text without a current item
    // is empty.
    const QListWidgetItem* item = list_->item(index);
    return item ? item->text() : QString();
}

int ListBox::ListIndex() const { return list_->currentRow(); }
void ListBox::SetListIndex(int index) { list_->setCurrentRow(index); }
QString ListBox::Text() const { return List(ListIndex()); }
void ListBox::SizeChanged() { list_->setGeometry(rect()); }

// ---- ComboBox ---------------------------------------------------------------------------------

ComboBox::ComboBox(QWidget* parent) : IntrinsicControl(parent), combo_(new QComboBox(this))
{
    combo_->setEditable(true);
    // Typed formulas stay texts of the box; they are not added to the list.
    combo_->setInsertPolicy(QComboBox::NoInsert);
    setFocusProxy(combo_);
    setFocusPolicy(Qt::StrongFocus);
    combo_->setGeometry(rect());
    connect(combo_, &QComboBox::editTextChanged, this, [this] { Dispatch([this] { emit Change(); }); });
}

void ComboBox::AddItem(const QString& item)
{
    // Adding to an empty list would show the item in the box: the text stays as it was.
    const QString text = combo_->currentText();
    // The first item and the text put back can each pass through editTextChanged; blocked, neither
    // raises Change.
    const QSignalBlocker block(combo_);
    combo_->addItem(item);
    combo_->setEditText(text);
}

void ComboBox::Clear()
{
    // Clearing an editable box also empties its edit line, so the text is kept aside and put back.
    const QString text = combo_->currentText();
    const QSignalBlocker block(combo_);
    combo_->clear();
    combo_->setEditText(text);
}

int ComboBox::ListCount() const { return combo_->count(); }
QString ComboBox::List(int index) const { return index >= 0 && index < combo_->count() ? combo_->itemText(index) : QString(); }
int ComboBox::ListIndex() const { return combo_->currentIndex(); }
void ComboBox::SetListIndex(int index) { combo_->setCurrentIndex(index); }
QString ComboBox::Text() const { return combo_->currentText(); }
void ComboBox::SetText(const QString& text) { combo_->setEditText(text); }
void ComboBox::SizeChanged() { combo_->setGeometry(rect()); }

}  // namespace platform
