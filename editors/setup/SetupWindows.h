#pragma once
// Registers the openers of the case set-up windows in the program's table of windows: the set-up
// window and the catalogues, the constraint pages, the assignment tables and primary-energy
// sources, and the coefficient dialogs.

namespace zeltan {

void RegisterSetupWindows();

// Each group of windows registers its own.
void RegisterSetupCatalogueWindows();
void RegisterSetupConstraintWindows();
void RegisterSetupTableWindows();
void RegisterSetupCoefficientWindows();

}  // namespace zeltan
