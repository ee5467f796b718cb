#include "platform/ui/PictureCells.h"

#include "platform/ui/Dispatch.h"
#include "platform/ui/Intrinsics.h"

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>

namespace platform {

PictureCellGroup::PictureCellGroup(const QList<PictureBox*>& cells, Qt::Orientation line, QObject* parent)
    : QObject(parent), line_(line)
{
    for (PictureBox* cell : cells) {
        cells_ << cell;
        cell->installEventFilter(this);
    }
    SetStop(0);
}

void PictureCellGroup::SetStop(int index)
{
    if (cells_.isEmpty())
        return;
    stop_ = std::clamp(index, 0, int(cells_.size()) - 1);
    TakeTab(stop_);
}

void PictureCellGroup::TakeTab(int index)
{
    // One cell takes Tab; the others take the keyboard from the arrows and the mouse.
    for (int k = 0; k < cells_.size(); ++k)
        if (cells_[k])
            cells_[k]->setFocusPolicy(k == index ? Qt::StrongFocus : Qt::ClickFocus);
}

void PictureCellGroup::MoveTo(int index)
{
    const int target = std::clamp(index, 0, int(cells_.size()) - 1);
    if (cells_[target] && cells_[target]->isVisible() && cells_[target]->isEnabled())
        cells_[target]->setFocus(Qt::OtherFocusReason);
}

bool PictureCellGroup::eventFilter(QObject* watched, QEvent* event)
{
    // A cell on its way out is no picture box any more (and a cell gone is a null entry).
    auto* box = qobject_cast<PictureBox*>(watched);
    const int index = box ? int(cells_.indexOf(box)) : -1;
    if (index < 0)
        return false;
    PictureBox* cell = cells_[index];
    switch (event->type()) {
    case QEvent::FocusIn:
        // Tab and Shift+Tab leave the group from the cell with the keyboard.
        TakeTab(index);
        cell->update();
        return false;
    case QEvent::FocusOut:
        // Gone from the group, Tab comes back to the stop.
        if (!cells_.contains(qobject_cast<PictureBox*>(QApplication::focusWidget())))
            TakeTab(stop_);
        cell->update();
        return false;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        const bool down = line_ == Qt::Vertical;
        switch (key->key()) {
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!key->isAutoRepeat())
                Dispatch([cell] { emit cell->Click(); });
            return true;
        case Qt::Key_Up:
        case Qt::Key_Left:
            if ((key->key() == Qt::Key_Up) != down)
                return false;
            MoveTo(index - 1);
            return true;
        case Qt::Key_Down:
        case Qt::Key_Right:
            if ((key->key() == Qt::Key_Down) != down)
                return false;
            MoveTo(index + 1);
            return true;
        case Qt::Key_Home:
            MoveTo(0);
            return true;
        case Qt::Key_End:
            MoveTo(int(cells_.size()) - 1);
            return true;
        default:
            return false;
        }
    }
    default:
        return false;
    }
}

}  // namespace platform
