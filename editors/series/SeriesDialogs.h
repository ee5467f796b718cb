#pragma once
// Entries of the single-value dialog (frmFactors) and the one-series dialog (frmFactors1) for the
// input tree and the main window's Edit1 menu, and Ctrl+V on the grids of the Edit menu. The tree
// sets CurrentVariable and CurrentVariableText, then calls the opener with the node's number.

#include <QPoint>

namespace zeltan {

// Shows frmFactors modally for the variables 13, 14, 15, 27 and 50 to 55; returns false, and
// opens nothing, for any other number.
bool OpenFactors(int variable);
// Shows frmFactors1 modally for the variables 6, 28, 56, 57, 58, 61, 64 and 65 (28 and 64 only
// while the case has a technology set); returns false when nothing opens.
bool OpenFactors1(int variable);

// The Edit1 items on SharedGridHelper for the one-series dialog that is open: 0 "Copy" selects
// every value and copies it; 1 "Paste" pastes a list down the current column, reads the grid back
// (RefreshData) and, for variable 6, derives the last interval again. Nothing without an open
// one-series dialog.
void SeriesDialogEdit1(int item);

// The main window's Edit1 popup menu at a screen position; without a main window, a popup menu
// with "Copy" and "Paste" acting through SeriesDialogEdit1.
void PopupEdit1(const QPoint& globalPos);

class GridEditor;
// Ctrl+V on the grid of the editor, the grid gridId of the main window's Edit menu: that grid
// becomes the active one and the Edit menu's Paste runs on it.
void PasteKeyToEditMenu(GridEditor& editor, int gridId);

}  // namespace zeltan
