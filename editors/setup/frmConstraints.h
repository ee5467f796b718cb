#pragma once
// The constraint pages: a child window of the main window that edits the constraint settings of
// the open case on nine pages, one shown at a time (AppState::ConstraintPage): 1 the demands each
// selected technology serves and the peak demands, 3 the availability factors, 4 to 7 grids by
// technology and by year (renewables potential, fuel bounds, emission limits, balance of one
// sector and demand kind), 8 the wind series with the wind constraint's switch and sign, 9 the
// technology-share constraint. Page 2 is empty. Every edit goes into the case at once.

#include "editors/setup/ConstraintRules.h"
#include "platform/ui/Form.h"

#include <array>
#include <vector>

namespace platform {
class FlexGrid;
class Label;
class TextBox;
}  // namespace platform

namespace zeltan {

class CaptionFrame;
class chChildTitleBar;
class chContainer;
class chSContainer;
class FlatText;
class ImageCheck;
class OwnerListBox;
class StdButton;

class frmConstraints : public platform::Form {
    Q_OBJECT
public:
    frmConstraints();
    ~frmConstraints() override;
    static frmConstraints& instance();
    // The window when it is loaded, else nullptr; never creates it.
    static frmConstraints* loaded();

    // The child-window contract. ShowForm shows the window (first call) or brings it forward, and
    // lays out the page of ConstraintPage when it is not the one shown.
    Q_INVOKABLE void ShowForm();
    Q_INVOKABLE void ReArrangeControls();
    Q_INVOKABLE QString Form_Description() const { return QStringLiteral("Shows Constraints"); }
    Q_INVOKABLE QString Form_Tip() const
    {
        return QStringLiteral("Select appropriate constraint from the list of constraint and than tailor the parameters.");
    }
    Q_INVOKABLE bool Form_CanAddEntry() const { return true; }
    Q_INVOKABLE bool Form_CanEditEntry() const { return false; }
    Q_INVOKABLE bool Form_CanDeleteEntry() const { return false; }
    Q_INVOKABLE bool Form_CanReloadEntry() const { return false; }
    Q_INVOKABLE bool Form_CanShowListOption() const { return false; }
    Q_INVOKABLE bool Form_CanResizeListFont() const { return false; }
    Q_INVOKABLE bool Form_CanChangeListFont() const { return false; }

    // Page 3: build, refill the values, read every row back.
    Q_INVOKABLE void FillGrids();
    Q_INVOKABLE void FillG1Y();
    Q_INVOKABLE void FromGridToArrayG2_C3();
    // Pages 4 to 7 (C4..C7): build both grids; refill the by-technology (G1T) or by-year (G1Y)
    // grid; read the by-technology (G1) or by-year (G2) grid back. A cell without a number, or of
    // a read-only row, keeps its case value and shows it again; as in every read-back after a paste
    // (pages 3 to 8), one message names the cells without a number, and the case is marked changed
    // only when a value changed.
    Q_INVOKABLE void FillGrids1();
    Q_INVOKABLE void FillGrids2();
    Q_INVOKABLE void FillGrids3();
    Q_INVOKABLE void FillGrids4();
    Q_INVOKABLE void FillG1T_C4() { FillValues(4, true); }
    Q_INVOKABLE void FillG1T_C5() { FillValues(5, true); }
    Q_INVOKABLE void FillG1T_C6() { FillValues(6, true); }
    Q_INVOKABLE void FillG1T_C7() { FillValues(7, true); }
    Q_INVOKABLE void FillG1Y_C4() { FillValues(4, false); }
    Q_INVOKABLE void FillG1Y_C5() { FillValues(5, false); }
    Q_INVOKABLE void FillG1Y_C6() { FillValues(6, false); }
    Q_INVOKABLE void FillG1Y_C7() { FillValues(7, false); }
    Q_INVOKABLE void FromGridToArrayG1_C4() { ReadBack(4, true); }
    Q_INVOKABLE void FromGridToArrayG1_C5() { ReadBack(5, true); }
    Q_INVOKABLE void FromGridToArrayG1_C6() { ReadBack(6, true); }
    Q_INVOKABLE void FromGridToArrayG1_C7() { ReadBack(7, true); }
    Q_INVOKABLE void FromGridToArrayG2_C4() { ReadBack(4, false); }
    Q_INVOKABLE void FromGridToArrayG2_C5() { ReadBack(5, false); }
    Q_INVOKABLE void FromGridToArrayG2_C6() { ReadBack(6, false); }
    Q_INVOKABLE void FromGridToArrayG2_C7() { ReadBack(7, false); }
    // Page 8.
    Q_INVOKABLE void FillGrids5();
    Q_INVOKABLE void FromGridToArrayG1_C8();

    // The page laid out last (0 before the first layout).
    int LaidOutPage() const { return laidOut_; }
    // The grid of pages 4 to 7: by technology or by year.
    platform::FlexGrid* Grid(int page, bool byTechnology) const;
    platform::TextBox* Editor(int page, bool byTechnology) const;

    chContainer* chcMain = nullptr;
    QWidget* bgMain = nullptr;
    chChildTitleBar* chTitle = nullptr;
    chSContainer* pbBGButton = nullptr;
    platform::Label* lblVariableName = nullptr;
    chSContainer* pbBGButton1 = nullptr;
    QWidget* picSector = nullptr;
    QWidget* picDemand = nullptr;
    std::array<StdButton*, 11> cmdSector{};   // 1..10
    std::array<StdButton*, 4> cmdDemand{};    // 1..3
    platform::Label* lblConstraintName = nullptr;
    // The page's note, on as many lines as it needs: what of the page the model is not given, that
    // page 6 is not saved, and why some cells are read-only.
    platform::Label* lblPageNote = nullptr;
    std::array<QWidget*, 10> ConstraintPic{};  // 1..9

    // Page 1.
    platform::FlexGrid* MSFlexGrid1 = nullptr;
    platform::FlexGrid* MSFlexGrid2 = nullptr;
    std::array<QWidget*, 11> picSepLine{};
    platform::TextBox* txtEditar = nullptr;
    // Page 3.
    CaptionFrame* FrameYear = nullptr;
    platform::FlexGrid* msfConstraint3Y = nullptr;
    platform::TextBox* txtEditar2 = nullptr;
    // Page 7.
    platform::Label* lblVariableName1 = nullptr;
    // Page 8.
    QWidget* picC8 = nullptr;
    ImageCheck* ImageCheckInclC8 = nullptr;
    std::array<StdButton*, 3> cmdC8{};   // 1..2
    platform::Label* lblC8 = nullptr;
    CaptionFrame* FrameYear5 = nullptr;
    platform::FlexGrid* msfConstraint8 = nullptr;
    platform::TextBox* txtEditar11 = nullptr;
    // Page 9.
    OwnerListBox* lstPowerDemand = nullptr;
    OwnerListBox* lstTechnologies = nullptr;
    platform::Label* Label1 = nullptr;
    platform::Label* Label2 = nullptr;
    platform::Label* Label3 = nullptr;
    QWidget* Picture1 = nullptr;
    ImageCheck* ImageCheckInclC9 = nullptr;
    std::array<StdButton*, 4> cmdC9{};   // 1..3
    CaptionFrame* InputPercent = nullptr;
    FlatText* txtInputPercentage = nullptr;
    StdButton* btnIL = nullptr;
    StdButton* btnIR = nullptr;
    StdButton* btnFL = nullptr;
    StdButton* btnFR = nullptr;

    int BalanceSector() const { return balanceSector_; }
    int BalanceDemandKind() const { return balanceKind_; }
    // The slots of page 9's technology list, by list position.
    const std::vector<int>& ShareListSlots() const { return shareSlots_; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_Unload(int& cancel) override;

private:
    struct GridPage {
        CaptionFrame* frameT = nullptr;
        CaptionFrame* frameY = nullptr;
        platform::FlexGrid* gridT = nullptr;
        platform::FlexGrid* gridY = nullptr;
        platform::TextBox* boxT = nullptr;
        platform::TextBox* boxY = nullptr;
        std::vector<ConstraintRow> rowsT, rowsY;
        int listedCount = 0;
        int intervals = 0;   // 0: rows without periods
    };
    GridPage& Page(int page) { return gridPages_[std::size_t(page - 4)]; }
    const GridPage& Page(int page) const { return gridPages_[std::size_t(page - 4)]; }

    void BuildPageControls();
    platform::FlexGrid* MakeGrid(QWidget* parent, const QString& name, int cols, int fixedCols, int rows = 0,
                                 int fixedRows = 0);
    platform::TextBox* MakeEditor(platform::FlexGrid* grid, const QString& name);
    void InitConstraintControls();
    // The sector and demand-kind buttons of page 7 across the strip's width.
    void PlaceBalanceButtons();
    void SetUpPage(int page);
    void SetUpPage1();
    void SetUpPage9();
    void LayoutPage(int page, int W);
    // The column widths of a page's grids, from their widths and texts (on pages 4 to 7 after
    // placing their frames by the texts, PlaceGridFrames).
    void FitPageColumns(int page);
    void PlaceGridFrames(int page);
    // Twips of a grid's width that its frame and the bar of its rows take.
    static double GridEdges(const platform::FlexGrid& g);
    void GiveBackValueRoom(platform::FlexGrid& g);
    // Page 1's column widths in pixels: every caption of both grids whole (SectorColumnWidths),
    // measured in the grids' fonts; room: the matrix's width inside its edge and its vertical bar.
    SectorColumns Page1ColumnWidths(int& room) const;
    // Page 1's grids scroll across together, so that a sector's columns stay one above the other;
    // the sector lines over the matrix go with them.
    void ScrollSectorsWith(platform::FlexGrid& from, platform::FlexGrid& to);
    void PlaceSectorLines();
    // The note of a page (ConstraintPageNote with the technologies the page lists), and where the
    // page begins below the note.
    QString PageNote(int page) const;
    int PageTop(int buttonBottom) const;
    // Shows the note of the page laid out, laying the page out again when the note's height changed.
    void ShowNote();

    void BuildGridPage(int page);
    void FillValues(int page, bool byTechnology);
    void ReadBack(int page, bool byTechnology);
    void CommitGridCell(int page, bool byTechnology);
    bool RowEditable(int page, const ConstraintRow& r) const;
    void GridMouseDown(int id, platform::FlexGrid* grid, int button, bool recordColumn);
    // The grid editor may edit and clear the current row only when it is editable.
    void GuardRow(int page, bool byTechnology);

    void MatrixClick();
    void CommitPeakDemand();
    void CommitAvailabilityFactor();
    void CommitWind();
    void FillShareTechnologyList();
    void StepPercent(PercentButton button, int mouseButton);
    void SetDirty();

    bool formShown_ = false;
    int laidOut_ = 0;
    int balanceSector_ = 0;
    int balanceKind_ = 0;
    int shareListKind_ = 0;
    std::vector<int> shareSlots_;
    std::vector<int> matrixSlots_;
    bool settingUp_ = false;
    bool arranging_ = false;
    bool scrollingSectors_ = false;
    int page1Room_ = 0;   // Page1ColumnWidths' room at the last layout of page 1
    std::array<GridPage, 4> gridPages_{};
};

}  // namespace zeltan
