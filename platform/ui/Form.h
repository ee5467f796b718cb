#pragma once
// Forms: the program's windows, their load/show/unload life cycle and the registry of loaded
// forms.
//
// A window class derives from Form, names itself in its constructor and reaches its one shared
// instance through instance<>():
//
//     class frmResults : public platform::Form {
//         Q_OBJECT
//     public:
//         frmResults() : Form(QStringLiteral("frmResults")) {}
//         static frmResults& instance() { return platform::instance<frmResults>(); }
//     protected:
//         void Form_Load() override;        // controls, first values
//         void Form_Resize() override;      // layout
//     };
//
//     frmResults::instance().Show();        // loads on first use, then shows
//     frmResults::instance().Show(platform::vbModal);   // returns when it hides or unloads
//     frmResults::instance().Unload();      // gone; the next instance() loads a new one
//
// Life cycle: Load() registers the form and runs Form_Load (instance() does this on first use).
// Show() loads when needed and shows; Hide() hides and keeps it loaded; Unload() asks
// Form_QueryUnload and Form_Unload (either may cancel), then hides the form, removes it from the
// registry and deletes it later: once the event loop it was unloaded from has returned, once no
// handler of its own may be running (unloaded inside a message box, dialog, menu or DoEvents that a
// handler of its own waits in, it waits for that handler to return, whichever window the loop
// belongs to and whatever called the handler: an event to the form or its controls, its Timer, a
// single-shot timer, a process's signal; HandlingEventsOf, Dispatch.h), and not while a modal
// window or pop-up that took it for its parent (a message box, a dialog, a menu) is still showing,
// whose loop may run on its caller's stack.
// Closing the window from its title bar (or close()) is an Unload with unload mode
// vbFormControlMenu. Esc in a dialog (a top-level window of type Qt::Dialog or Qt::Tool, or any
// form shown modally) closes it the same way, when no control took the key: a grid's cell editor
// or a control whose key handler set the code to 0 keeps it.
//
// Errors: hooks run from code (Load, Show, Unload) pass exceptions to the caller; hooks run from
// window-system events (activation, resize, title-bar close) are entered through Dispatch, so an
// error there is shown and a failed close leaves the form loaded.
//
// Geometry is in twips and is the outer (frame) geometry of the window; ScaleWidth/ScaleHeight
// are the inner area. Set Qt::WindowStaysOnTopHint through setWindowFlag() to keep it on top.
//
// A top-level form is fitted into its screen's free area, its frame counted, each time it is
// shown and once more when the window manager has framed it (ScreenFit.h): shrunk where it is
// larger, not below its minimum size (a form whose contents cannot shrink shows them in a scroll
// area), and moved where its frame lies past an edge. Where it is moved after that, it stays. A
// top-level form the program gave no place (a Move to where it stands only sizes a window not
// shown yet) opens centred on the screen. A top-level form whose caption is blank has the
// program's title in its title bar, so that the window manager's frame names it; Caption() stays
// as set. A shown top-level form smaller than its controls (a small screen, a resize) scrolls
// them, the control with the keyboard always in view (FormScroll.h).

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>
#include <type_traits>

class QEventLoop;

namespace platform {

class ScreenFit;

// Show modes.
enum FormShowConstants : int {
    vbModeless = 0,
    vbModal = 1,
};

// Why a form is being unloaded (the unloadMode of Form_QueryUnload).
enum QueryUnloadConstants : int {
    vbFormControlMenu = 0,   // the window's close button or system menu
    vbFormCode = 1,          // Unload called from code
};

class Form : public QWidget {
    Q_OBJECT
public:
    // name is the window class name ("frmBook"). A form without a parent is a top-level window.
    explicit Form(const QString& name, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::Window);
    ~Form() override;

    const QString& Name() const { return name_; }

    // Life cycle.
    bool IsLoaded() const { return loaded_; }
    // Registers the form as loaded and runs Form_Load; nothing when it is loaded already.
    void Load();
    // modal vbModeless shows and returns; vbModal shows application-modal and returns when the
    // form is hidden or unloaded. Showing a visible form modally raises error 400.
    void Show(int modal = vbModeless);
    void Hide();
    // Unloads the form (unloadMode vbFormCode from code). Returns false when a hook cancelled;
    // true when the form was unloaded or was not loaded.
    bool Unload(int unloadMode = vbFormCode);

    // Whether Esc closes the form as its close box does (see above): dialogs, tool windows and
    // modal forms; a window of its own that closes on Esc too says so by overriding this.
    virtual bool ClosesOnEscape() const;
    // Whether the window, shown with no place given by the program, opens centred on the screen
    // (see above); the program's main window, which the window manager places as it places any
    // program's, says no.
    virtual bool OpensCentred() const { return true; }

    QString Caption() const;
    void SetCaption(const QString& caption);
    // A form embedded in the main window's client area became the active child window: runs
    // Form_Activate as a top-level window's activation does.
    void NotifyChildActivated();
    bool Visible() const;
    // true is Show() (modeless), false is Hide().
    void SetVisible(bool visible);

    // Outer geometry in twips, relative to the screen (or the parent for an embedded form).
    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    void SetLeft(double twips);
    void SetTop(double twips);
    void SetWidth(double twips);
    void SetHeight(double twips);
    // Moves and sizes in one step; omitted values keep their current value.
    void Move(double left, std::optional<double> top = std::nullopt, std::optional<double> width = std::nullopt,
              std::optional<double> height = std::nullopt);
    // Inner (client) area in twips.
    double ScaleWidth() const;
    double ScaleHeight() const;

    // OLE colours (&H00BBGGRR, or &H800000nn for a system colour), returned as set.
    // BackColor paints the form's background; ForeColor is kept for the form's own drawing.
    quint32 BackColor() const { return backColor_; }
    void SetBackColor(quint32 oleColor);
    quint32 ForeColor() const { return foreColor_; }
    void SetForeColor(quint32 oleColor);

protected:
    // Hooks of the window class; the defaults do nothing.
    virtual void Form_Load() {}
    // The form became the application's active window (not on returns from other programs).
    virtual void Form_Activate() {}
    // Set cancel non-zero to keep the form loaded. unloadMode is a QueryUnloadConstants value.
    virtual void Form_QueryUnload(int& cancel, int unloadMode) {}
    virtual void Form_Unload(int& cancel) {}
    // The form's size changed (also when it is first shown).
    virtual void Form_Resize() {}

    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void ApplyPendingOuterSize();
    // The outer size given while the frame was not known, the part not given as the window has it
    // with the frame it has or is expected to get; nullopt when none was given.
    std::optional<QSize> PendingOuterSize() const;
    // A shown top-level window smaller than its controls scrolls them (FormScroll.h).
    void FitControlsInWindow();
    // The title bar's text for the caption: the program's title for a blank one.
    void ShowCaption();

    QString name_;
    QString caption_;
    bool programTitleShown_ = false;  // the title bar shows the program's title for a blank caption_
    std::unique_ptr<ScreenFit> screenFit_;
    bool loaded_ = false;
    bool unloading_ = false;
    quint32 backColor_ = 0x8000000F;  // button face
    quint32 foreColor_ = 0x80000012;  // button text
    QEventLoop* modalLoop_ = nullptr;
    // An outer size given while the window's frame was not known yet (before it was first shown, or
    // shown and not yet framed): the inner size is set again from it once the frame is known.
    std::optional<QSize> pendingOuter_;
};

// The loaded forms in load order.
const QList<Form*>& LoadedForms();
// The first loaded form whose Name equals name exactly (letter case counts); never loads one.
Form* FindLoadedForm(const QString& name);
// Unloads every loaded form except `except`, in load order; a form whose hooks cancel stays.
void UnloadAllForms(Form* except = nullptr);

// The one shared instance of window class F: created and loaded on first use, the same object
// afterwards, a new one after it was unloaded.
template <class F>
F& instance()
{
    static_assert(std::is_base_of_v<Form, F>, "instance<F>() needs a platform::Form");
    static QPointer<F> shared;
    if (!shared || !shared->IsLoaded()) {
        F* created = new F();
        shared = created;   // set before Form_Load runs, which may use instance() itself
        created->Load();
    }
    return *shared;
}

}  // namespace platform
