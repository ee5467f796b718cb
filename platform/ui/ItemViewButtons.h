#pragma once
// Trees and lists that the left button alone works. Qt's item views make the item under a right or
// middle press current and selected, and report a double click of any button (as a double click
// and an activation). A view given to LeftButtonChooses takes presses, releases and double clicks
// of the left button only: a right or middle press leaves its current item and its selection, and
// no double click of another button reaches it. The window still sees those presses through event
// filters on the view's viewport installed after this call (a popup menu, for one), and the
// context-menu event of a right press comes as before.

class QAbstractItemView;

namespace platform {

void LeftButtonChooses(QAbstractItemView* view);

}  // namespace platform
