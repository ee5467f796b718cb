#pragma once
// frmSelectedForPublish: the modal choice of the input sections that go into the case report.
// A check-box tree with the input tree's 67 nodes (node number = section number); every tick is
// stored at once in PublishSection and cascades to the node's descendants, never to its parent.
// OK closes the window and publishes the report in the HTML viewer.

#include "platform/ui/Form.h"

class QWidget;

namespace platform {
class TreeView;
}

namespace zeltan {

class StdButton;

class frmSelectedForPublish : public platform::Form {
    Q_OBJECT
public:
    frmSelectedForPublish();
    static frmSelectedForPublish& instance() { return platform::instance<frmSelectedForPublish>(); }

    // Builds the tree and shows the stored choice.
    void FillTree();

    void cmdSelectAll_Click();
    void cmdSelectLast_Click();
    void cmddeselectAll_Click();
    void cmdExpandAll_Click();
    void cmdCollapseAll_Click();
    void cmdOK_Click();
    // The user changed the box of node n.
    void TreeViewExplanatoryG1_NodeCheck(int n);

    platform::TreeView* TreeViewExplanatoryG1 = nullptr;
    QWidget* Picture1 = nullptr;
    StdButton* cmdSelectAll = nullptr;
    StdButton* cmdSelectLast = nullptr;
    StdButton* cmddeselectAll = nullptr;
    StdButton* cmdExpandAll = nullptr;
    StdButton* cmdCollapseAll = nullptr;
    StdButton* cmdOK = nullptr;

protected:
    void Form_Load() override;
    void Form_Resize() override;

private:
    void ShowLastSelection();
    void CheckDescendants(int node, bool value);
    void SetAll(bool value);
    void SetDescendantsExpanded(int node, bool value);
};

}  // namespace zeltan
