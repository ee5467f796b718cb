#pragma once
// A tab of the main window's strip of open child windows: a standard button with the strip's
// design settings (caption in the middle, grey text, white face, style 4, no focus rectangle).
// The selected tab takes style 4 with the active window's icon, a white face, the caption at the
// left and bold; the others style 5, the top bar's colour and regular text. Every tab shows the
// icon of its own window. A tab shows its caption on one line: the selected tab drops the bold when
// the bold caption would not fit its width, and a caption that does not fit even in regular type
// is shortened with "..." (the tooltip holds it whole), so that no wrapped line is cut off. A tab
// is fitted while it is shown: one changed while hidden is fitted as it shows.

#include "controls/buttons/StdButton.h"

#include <QIcon>
#include <QString>

namespace zeltan {

class TabButton : public StdButton {
    Q_OBJECT
public:
    explicit TabButton(QWidget* parent = nullptr);
    // The window's caption, whole; the button may show it shortened.
    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    bool Selected() const { return selected_; }
    void SetSelected(bool selected, const QIcon& icon);
    // The icon of the tab's window, 16 x 16; drawn again only when it changes.
    void SetIcon(const QIcon& icon);

protected:
    void UserControl_Resize() override;
    void UserControl_Show() override;

private:
    // Chooses the weight and the shown text that fit the tab's width on one line.
    void FitCaption();

    QString caption_;
    bool selected_ = false;
    // Changed while not shown: fitted when it shows.
    bool fitPending_ = false;
};

}  // namespace zeltan
