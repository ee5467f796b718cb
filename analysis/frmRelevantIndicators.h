#pragma once
// The relevant indicators: a child window of the main window with a box per sustainability
// indicator, in four groups, that marks which indicators are relevant for the open case. Checking
// the box of an indicator that needs case data opens that indicator's input window; unchecking
// only clears the mark. The names of the three user-named contaminants are given in a small
// dialog. Nothing here marks the case as changed.

#include "platform/ui/Form.h"

#include <array>

namespace platform {
class Label;
class PictureBox;
}  // namespace platform

namespace zeltan {

class ImageCheck;
class chChildTitleBar;
class chContainer;
class chLine;
class FlatText;
class ScrollPanel;
class StdButton;

class frmRelevantIndicators : public platform::Form {
    Q_OBJECT
public:
    frmRelevantIndicators();
    ~frmRelevantIndicators() override;
    static frmRelevantIndicators& instance() { return platform::instance<frmRelevantIndicators>(); }
    // The window when it is loaded, else nullptr; never creates it.
    static frmRelevantIndicators* loaded();

    // The child-window contract.
    Q_INVOKABLE void ShowForm();
    Q_INVOKABLE QString Form_Description() const { return QStringLiteral("Sustainability indicators (criteria)"); }
    Q_INVOKABLE QString Form_Tip() const
    {
        return QStringLiteral("Enter different indicators needed for multi-criteria analysis.\r\nHappy optimizing.");
    }
    Q_INVOKABLE bool Form_CanPrint() const { return false; }

    // Box n clicked: the mark follows the box; a newly marked indicator with inputs opens its window.
    void chG1_Click(int n);
    // Box 22 + k shows the caption of contaminant k as named now.
    void RefreshContaminantCaption(int k);
    // Opens the input window of indicator n, titled caption, modally.
    static void OpenInputWindow(int n, const QString& caption);

    chContainer* chcMain = nullptr;
    QWidget* bgMain = nullptr;
    chChildTitleBar* chTitle = nullptr;
    ScrollPanel* ispContents = nullptr;
    platform::PictureBox* Picture1 = nullptr;
    std::array<ImageCheck*, 27> chG1{};   // 1..26
    std::array<platform::Label*, 4> GroupLabel{};  // Label1..Label4
    StdButton* btnConNames = nullptr;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_Unload(int& cancel) override;
    // A mouse button released over an indicator box shows the indicator's help topic; Space on a
    // focused box switches it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool shown_ = false;
    bool loading_ = false;
};

// The names of the three user-named contaminants; every keystroke is stored and shown on the
// matching indicator box at once.
class frmContaminantDlg : public platform::Form {
    Q_OBJECT
public:
    frmContaminantDlg();
    static frmContaminantDlg& instance() { return platform::instance<frmContaminantDlg>(); }

    std::array<platform::Label*, 4> Label1{};          // 1..3
    std::array<FlatText*, 4> txtcontaminant{};          // 1..3

protected:
    void Form_Load() override;

private:
    bool loading_ = false;
};

}  // namespace zeltan
