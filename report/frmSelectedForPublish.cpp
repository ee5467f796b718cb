/*
 * Lets the user tick the input sections that go into the case report, then starts the report. The
 * constructor builds the tree and the button panel; Form_Load() fills the tree from
 * reportSources() and ticks it from the stored flags. Those flags, theApp().PublishSection,
 * outlive the window, and the handlers that change a tick write both flag and box. This holds only
 * while tree index, node number and section number are the same, which rests on the order in which
 * FillTree() adds the nodes.
 */
#include "report/frmSelectedForPublish.h"

#include "casemodel/CaseModel.h"
#include "controls/buttons/DialogButtons.h"
#include "platform/ui/Twips.h"
#include "platform/ui/TreeView.h"
#include "report/PublishSelection.h"
#include "utils/ProgramPictures.h"
#include "utils/modFunction.h"

#include <QPalette>

namespace zeltan {

namespace {

// Design sizes in twips. The tree ends at 7455 and the panel starts at 8505 - 975 = 7530, which
// leaves a gap of 75 between them.
constexpr double kClientWidth = 5670, kClientHeight = 8505;
constexpr double kTreeWidth = 5655, kTreeHeight = 7455;
constexpr double kPanelHeight = 975;

int Px(double twips) { return platform::TwipsToPixels(twips); }

}  // namespace

frmSelectedForPublish::frmSelectedForPublish() : Form(QStringLiteral("frmSelectedForPublish"), nullptr, Qt::Dialog)
{
    TreeViewExplanatoryG1 = new platform::TreeView(this);
    TreeViewExplanatoryG1->setObjectName(QStringLiteral("TreeViewExplanatoryG1"));
    TreeViewExplanatoryG1->SetCheckBoxes(true);
    QFont treeFont(QStringLiteral("Arial"));
    treeFont.setPointSizeF(8.25);
    TreeViewExplanatoryG1->setFont(treeFont);
    connect(TreeViewExplanatoryG1, &platform::TreeView::NodeCheck, this,
            [this](int n) { TreeViewExplanatoryG1_NodeCheck(n); });

    Picture1 = new QWidget(this);
    Picture1->setAutoFillBackground(true);
    const quint32 face = 0x8000000F;
    QFont buttonFont(QStringLiteral("MS Sans Serif"));
    buttonFont.setPointSizeF(8.25);
    struct Spec {
        StdButton** button;
        const char* name;
        const char* caption;
        double left, top, width, height;
        void (frmSelectedForPublish::*click)();
    };
    // One row per button, placed in twips within the panel: OK reaches furthest right, to 4680 +
    // 975 = 5655, the tree's width. The address of the member is kept so that the loop can fill
    // it.
    const Spec specs[] = {
        {&cmdSelectAll, "cmdSelectAll", "&Select All", 120, 120, 1215, 375, &frmSelectedForPublish::cmdSelectAll_Click},
        {&cmdSelectLast, "cmdSelectLast", "Select &Last", 1620, 120, 1215, 375,
         &frmSelectedForPublish::cmdSelectLast_Click},
        {&cmddeselectAll, "cmddeselectAll", "&Deselect All", 3120, 120, 1215, 375,
         &frmSelectedForPublish::cmddeselectAll_Click},
        {&cmdExpandAll, "cmdExpandAll", "&Expand All", 120, 560, 1215, 375, &frmSelectedForPublish::cmdExpandAll_Click},
        {&cmdCollapseAll, "cmdCollapseAll", "&Collapse All", 1620, 560, 1215, 375,
         &frmSelectedForPublish::cmdCollapseAll_Click},
        {&cmdOK, "cmdOK", "&OK", 4680, 360, 975, 495, &frmSelectedForPublish::cmdOK_Click},
    };
    for (const Spec& s : specs) {
        StdButton* b = NewDialogButton(Picture1, QLatin1String(s.name), QLatin1String(s.caption), face,
                                       s.click == &frmSelectedForPublish::cmdOK_Click ? TickPicture() : platform::Picture());
        b->SetFont(buttonFont);
        b->Move(s.left, s.top, s.width, s.height);
        // The handler pointer is copied because the lambda outlives specs, the local array that s
        // refers into.
        const auto click = s.click;
        connect(b, &StdButton::Click, this, [this, click] { (this->*click)(); });
        *s.button = b;
    }
    setFixedSize(Px(kClientWidth), Px(kClientHeight));
    // Must follow setFixedSize(), because the panel is placed from the window's height().
    Form_Resize();
}

void frmSelectedForPublish::Form_Load()
{
    SetCaption(QStringLiteral("Case Report Sections to Print"));
    setWindowIcon(AppIcon());
    CenterForm(*this);
    FillTree();
}

void frmSelectedForPublish::Form_Resize()
{
    TreeViewExplanatoryG1->setGeometry(0, 0, Px(kTreeWidth), Px(kTreeHeight));
    Picture1->setGeometry(0, height() - Px(kPanelHeight), width(), Px(kPanelHeight));
}

void frmSelectedForPublish::FillTree()
{
    platform::TreeView& tree = *TreeViewExplanatoryG1;
    tree.clear();
    const std::vector<ReportTreeNode>& nodes = reportSources().nodes;
    // Nodes are added in number order, each under its parent found by key, so that a node's
    // number is its section number.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const ReportTreeNode& n = nodes[i];
        // A parent must stand earlier in the list, or its key is not in the tree yet. Parent
        // numbers count from 1, so parent 3 is looked up by the key of nodes[2]; 0 makes a root.
        const int parent = n.parent == 0 ? 0 : tree.IndexOfKey(nodes[std::size_t(n.parent - 1)].key);
        const int k = tree.AddNode(parent, n.key, n.text, TreeIcon(n.imageKey, n.imageIndex));
        if (n.parent == 0) {
            tree.SetExpanded(k, true);
            tree.SetBold(k, true);
        }
    }
    ShowLastSelection();
}

// Copies the stored flags into the boxes and stores nothing itself; it serves both the first fill
// and the Select Last button.
void frmSelectedForPublish::ShowLastSelection()
{
    const AppState& app = theApp();
    for (int i = 1; i <= TreeViewExplanatoryG1->Count(); ++i)
        TreeViewExplanatoryG1->SetChecked(i, app.PublishSection(i));
}

// Goes over every node by number, so no cascade to descendants is needed.
void frmSelectedForPublish::SetAll(bool value)
{
    AppState& app = theApp();
    for (int i = 1; i <= TreeViewExplanatoryG1->Count(); ++i) {
        app.PublishSection(i) = value;
        TreeViewExplanatoryG1->SetChecked(i, value);
    }
}

// Flag and box change together for each descendant; the caller has already stored the flag of the
// node itself.
void frmSelectedForPublish::CheckDescendants(int node, bool value)
{
    AppState& app = theApp();
    for (int d : DescendantNodes(reportSources().nodes, node)) {
        TreeViewExplanatoryG1->SetChecked(d, value);
        app.PublishSection(d) = value;
    }
}

void frmSelectedForPublish::SetDescendantsExpanded(int node, bool value)
{
    for (int d : DescendantNodes(reportSources().nodes, node))
        TreeViewExplanatoryG1->SetExpanded(d, value);
}

void frmSelectedForPublish::TreeViewExplanatoryG1_NodeCheck(int n)
{
    const bool value = TreeViewExplanatoryG1->Checked(n);
    theApp().PublishSection(n) = value;
    CheckDescendants(n, value);
}

void frmSelectedForPublish::cmdSelectAll_Click() { SetAll(true); }
void frmSelectedForPublish::cmddeselectAll_Click() { SetAll(false); }
void frmSelectedForPublish::cmdSelectLast_Click() { ShowLastSelection(); }

void frmSelectedForPublish::cmdExpandAll_Click()
{
    // Only roots are looked up here, since each one passes the change on to its whole branch.
    const std::vector<ReportTreeNode>& nodes = reportSources().nodes;
    for (int k = 1; k <= int(nodes.size()); ++k)
        if (nodes[std::size_t(k - 1)].parent == 0)
            SetDescendantsExpanded(k, true);
}

void frmSelectedForPublish::cmdCollapseAll_Click()
{
    const std::vector<ReportTreeNode>& nodes = reportSources().nodes;
    for (int k = 1; k <= int(nodes.size()); ++k)
        if (nodes[std::size_t(k - 1)].parent == 0)
            SetDescendantsExpanded(k, false);
}

void frmSelectedForPublish::cmdOK_Click()
{
    // The window goes first. The choice survives because it is kept in theApp(), and the call
    // below uses program-wide objects, nothing of this form.
    Unload();
    PublishReport(theCase(), theApp(), reportSources());
}

}  // namespace zeltan
