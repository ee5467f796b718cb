#pragma once
// The standard buttons of the program's dialogs, made the same way everywhere: the painted look
// most of the program's buttons share (ButtonStyle 2: a light face shaded towards the bottom with a
// dark blue outline), the caption centred, an optional 16-pixel picture at its left, and the
// colour of the container behind the cut corners. The pictures the dialogs put on them are drawn
// here, so that they need no files.

#include "controls/buttons/StdButton.h"

namespace zeltan {

// A new standard button in container, named name (its ambient display name), with the caption
// and picture given. containerBackColor is the OLE colour the container paints behind it.
StdButton* NewDialogButton(QWidget* container, const QString& name, const QString& caption,
                           quint32 containerBackColor, const platform::Picture& picture = {});

// 16 x 16 icons on a transparent ground: a green tick (the OK buttons) and a blue arrow turning
// back to the left (the buttons that restore what a dialog opened with).
platform::Picture TickPicture();
platform::Picture UndoPicture();

}  // namespace zeltan
