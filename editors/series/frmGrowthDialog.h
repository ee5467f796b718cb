#pragma once
// The growth-rate dialogs of the two child series editors: frmGrowthDialogG1 fills one element's
// row of the technology-and-year table shown by frmExplanatory1, frmGrowthDialogF1 one fuel's row
// of the fuel costs shown by frmFuelCosts. The row is GrowthRow, recorded by the editor's popup.
// The base box starts with the row's year-1 value; OK fills every year of the horizon from the
// base and the yearly rate (each year stored rounded to three decimals, the running value kept
// unrounded), marks the case changed, refills the editor and closes. Any other close stores
// nothing.

#include "casemodel/CaseModel.h"
#include "platform/ui/Form.h"

namespace platform {
class Label;
}

namespace zeltan {

class chSContainer;
class FlatText;
class StdButton;

class frmGrowthDialog : public platform::Form {
    Q_OBJECT
public:
    explicit frmGrowthDialog(const QString& name);

    void cmdOK_Click();

    platform::Label* lblBaseYear = nullptr;
    FlatText* txtBaseYear = nullptr;
    platform::Label* lblGrowthRate = nullptr;
    FlatText* txtGrowthRate = nullptr;
    chSContainer* chSContainer1 = nullptr;
    StdButton* cmdOK = nullptr;

protected:
    void Form_Load() override;
    void Form_Resize() override;

    // The table the dialog writes and its kind, the caption of a row, and the editor it refills.
    virtual VbArray<double, 3>& Table() const = 0;
    virtual int Kind() const = 0;
    virtual QString RowName(int row) const = 0;
    virtual void RefillEditor() const = 0;
};

class frmGrowthDialogG1 : public frmGrowthDialog {
    Q_OBJECT
public:
    frmGrowthDialogG1() : frmGrowthDialog(QStringLiteral("frmGrowthDialogG1")) {}
    static frmGrowthDialogG1& instance() { return platform::instance<frmGrowthDialogG1>(); }

protected:
    VbArray<double, 3>& Table() const override;
    int Kind() const override;
    QString RowName(int row) const override;
    void RefillEditor() const override;
};

class frmGrowthDialogF1 : public frmGrowthDialog {
    Q_OBJECT
public:
    frmGrowthDialogF1() : frmGrowthDialog(QStringLiteral("frmGrowthDialogF1")) {}
    static frmGrowthDialogF1& instance() { return platform::instance<frmGrowthDialogF1>(); }

protected:
    VbArray<double, 3>& Table() const override;
    int Kind() const override;
    QString RowName(int row) const override;
    void RefillEditor() const override;
};

}  // namespace zeltan
