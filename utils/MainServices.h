#pragma once
// What a window of the program needs of the main window: placing its child windows and their
// tabs, the case name and run status lines, the popup menus of the grids, help and book topics,
// the technology-details popup and the run observer. The main window implements it; every other
// window reaches the main window only through MainWindow(), so that no subsystem depends on the
// shell.

#include <QString>
#include <QtGlobal>

class QPoint;

namespace platform {
class Form;
}

namespace zeltan {

class RunObserver;

class MainServices {
public:
    virtual ~MainServices() = default;

    // ---- Child windows ----
    // Makes the window a child of the main window, fitted into the client area beside the side
    // bar, shown and brought to the front.
    virtual void AddChild(platform::Form* child) = 0;
    // Keeps the window's tab in the strip of open windows and shows its description and tip.
    virtual void RegMDIChild(platform::Form* child) = 0;
    // Sizes the loaded window of that name again as AddChild does and brings it to the front.
    virtual void RefitAndActivateChild(const QString& name) = 0;
    // Asks the active child window to refresh itself.
    virtual void RefreshActiveForm() = 0;
    // The active child window, or nullptr.
    virtual platform::Form* ActiveChild() const = 0;

    // Enables or disables the Export and Print tool buttons and File menu items (nothing where
    // there are none).
    virtual void EnableExportPrint(bool enabled) {}

    // ---- Case name and run status lines ----
    virtual void ShowCaseName(const QString& text) = 0;
    virtual QString StatusText() const = 0;
    virtual quint32 StatusColor() const = 0;
    virtual void ClearStatus() = 0;

    // ---- Popup menus of the grids ----
    // The Edit menu at the pointer (Paste enabled as the clipboard holds text).
    virtual void PopupEditMenu() = 0;
    // The Edit1 menu of the modal series dialogs and the data maker at a screen point.
    virtual void PopupEdit1At(const QPoint& globalPos) = 0;
    // The Paste item of either menu as if chosen (Ctrl+V on a grid): of the Edit menu on the grid
    // ActiveGrid names, of the Edit1 menu on the dialog the program state names.
    virtual void PasteFromEditMenu() {}
    virtual void PasteFromEdit1Menu() {}

    // ---- Help ----
    // A topic of the program's help pages, and a topic of the help book beside the main window.
    virtual void ShowHelpTopic(const QString& topic) = 0;
    virtual void ShowBookTopic(const QString& topic) = 0;

    // ---- Technology details of an element (shown while a label is pressed) ----
    virtual void ShowTechDetails(int element) = 0;
    virtual void HideTechDetails() = 0;

    // ---- Model runs ----
    // The observer of a model run: status line, busy state, stop request and the run report.
    virtual RunObserver& Runner() = 0;
};

// The main window while it is loaded, else nullptr; never creates it.
MainServices* MainWindow();
// Set by the main window when it loads, cleared when it goes.
void SetMainWindow(MainServices* main);

}  // namespace zeltan
