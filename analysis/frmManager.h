#pragma once
// frmManager, "ZELTAN MANAGER": a modeless window that lists the case files of one folder with
// a summary of each (horizon, intervals, technologies, region, description; solved cases in
// bold), opens a listed case in a new instance of the program (double click or Enter) and adds
// the ticked cases to the multi-criteria analysis (popup menu: right button, Menu key or
// Shift+F10). The folder comes from the folder browser, from typing, or from the recently
// scanned folders kept in the settings store.

#include "analysis/CaseScan.h"
#include "platform/ui/Form.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QAction;
class QTreeWidget;
class QTreeWidgetItem;

namespace zeltan {

class GradientButton;

class frmManager : public platform::Form {
    Q_OBJECT
public:
    frmManager();
    static frmManager& instance() { return platform::instance<frmManager>(); }

    QGroupBox* fraDir = nullptr;
    QComboBox* cmbProjectPath = nullptr;
    QLineEdit* txtDir = nullptr;
    GradientButton* btnBrowse = nullptr;
    GradientButton* btnCollect = nullptr;
    QGroupBox* fraFiles = nullptr;
    QTreeWidget* lstFiles = nullptr;
    QLabel* lblInfo = nullptr;
    QCheckBox* chkOnTop = nullptr;
    QGroupBox* fraComments = nullptr;
    QPlainTextEdit* txtComments = nullptr;
    QMenu* mnuPopScenarioList = nullptr;
    QAction* mnuPopScenarioListAdd = nullptr;

    // The records of the last scan that found files.
    const QList<ScannedFileInfo>& ScannedFiles() const { return scanned_; }

    // Refills the folder list from the settings store.
    void GetScannedFilesFromRegistry();
    // The commands, as the controls run them.
    void btnBrowse_Click();
    void btnCollect_Click();
    void cmbProjectPath_Click(int index);
    void lstFiles_ColumnClick(int column);
    void lstFiles_ItemClick(QTreeWidgetItem* item);
    void lstFiles_DblClick(QTreeWidgetItem* item);
    void mnuPopScenarioListAdd_Click();
    // The sorted column (-1 before the first sort) and its order.
    int SortColumn() const { return sortColumn_; }
    bool SortAscending() const { return sortAscending_; }

protected:
    void Form_Load() override;
    void Form_Resize() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The manager is a window of its own, which Esc closes all the same, as it closes the dialogs.
    bool ClosesOnEscape() const override { return true; }

private:
    // The list's menu, opened from the keyboard beside the row that has it.
    void PopupMenuAtCurrentRow();
    void ScanFolder(const QString& folder);
    void AddToList(int k);
    const ScannedFileInfo* RecordOf(const QTreeWidgetItem* item) const;

    QList<ScannedFileInfo> scanned_;
    int sortColumn_ = -1;
    bool sortAscending_ = true;
};

}  // namespace zeltan
