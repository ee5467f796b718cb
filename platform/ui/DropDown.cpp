#include "platform/ui/DropDown.h"

#include "platform/ui/Dispatch.h"
#include "platform/ui/ItemViewButtons.h"

#include <QVBoxLayout>

namespace platform {

DropDownList::DropDownList(QWidget* owner) : QWidget(owner, Qt::Popup), list_(new QListWidget(this))
{
    setAttribute(Qt::WA_NoMouseReplay);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);
    list_->setFrameShape(QFrame::Box);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list is as high as Open makes it, one row included: not the list widget's own minimum,
    // which is that of a scroll area with room for its scroll bar.
    list_->setMinimumSize(1, 1);
    LeftButtonChooses(list_);
    const auto pick = [this](QListWidgetItem* item) { Pick(list_->row(item)); };
    connect(list_, &QListWidget::itemClicked, this, pick);
    connect(list_, &QListWidget::itemActivated, this, pick);
}

void DropDownList::Pick(int row)
{
    hide();
    Dispatch([this, row] { emit Picked(row); });
}

void DropDownList::Open(QWidget* anchor, const QStringList& items, int current)
{
    list_->clear();
    list_->addItems(items);
    list_->setFont(anchor->font());
    if (current >= 0 && current < items.size())
        list_->setCurrentRow(current);
    const int rowHeight = std::max(list_->sizeHintForRow(0), list_->fontMetrics().height());
    const int rows = std::clamp<int>(int(items.size()), 1, kRows);
    const int frame = 2 * list_->frameWidth();
    resize(anchor->width(), rows * rowHeight + frame);
    move(anchor->mapToGlobal(QPoint(0, anchor->height())));
    show();
    list_->setFocus(Qt::PopupFocusReason);
}

}  // namespace platform
