// The input tree against the node table written from the design, its tables by node number, the
// kind maps and what a click decides.
#include "casemodel/CaseModel.h"
#include "shell/InputTree.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace zeltan;

namespace {

struct Row {
    QStringList f;
};

std::vector<QStringList> DesignRows()
{
    QFile file(QStringLiteral(ZELTAN_TEST_DATA "/input_tree.tsv"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    std::vector<QStringList> rows;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.isEmpty() && !line.startsWith('#'))
            rows.push_back(QString::fromUtf8(line).split(u'\t'));
    return rows;
}

}  // namespace

TEST(InputTree, EveryNodeAsDesigned)
{
    const std::vector<QStringList> rows = DesignRows();
    ASSERT_EQ(rows.size(), std::size_t(InputNodeCount));
    for (int n = 1; n <= InputNodeCount; ++n) {
        const QStringList& r = rows[std::size_t(n - 1)];
        const InputNode& node = InputTreeNode(n);
        SCOPED_TRACE(n);
        EXPECT_EQ(r[0].toInt(), n);
        EXPECT_EQ(QString::fromLatin1(node.key), r[1]);
        EXPECT_EQ(QString::fromLatin1(node.text), r[2]);
        EXPECT_EQ(node.parent, r[3].toInt());
        if (node.parent == 0)
            EXPECT_EQ(QString::fromLatin1(node.iconKey), r[4]);
        else
            EXPECT_EQ(node.iconIndex, r[4].toInt());
        EXPECT_EQ(QString::fromLatin1(node.unit), r[5]);
        EXPECT_EQ(QString::fromLatin1(node.anchor), r[6]);
        EXPECT_EQ(QString::fromLatin1(node.editor), r.value(7));
        // A parent is always added before its children.
        EXPECT_LT(node.parent, n == 67 ? 67 : n);
        EXPECT_EQ(NodeIndexByKey(r[1]), n);
    }
    EXPECT_EQ(NodeIndexByKey(QStringLiteral("node_1_1")), 0);   // the "?" is part of the key
}

TEST(InputTree, UnitLabelsAndHelpKeys)
{
    AppState app;
    InitUnits(app);
    FillHelpKeys(app);
    const std::vector<QStringList> rows = DesignRows();
    for (int n = 5; n <= InputNodeCount; ++n)
        EXPECT_EQ(app.UnitLabels(n), rows[std::size_t(n - 1)][5]) << n;
    for (int n = 68; n <= 70; ++n)
        EXPECT_TRUE(app.UnitLabels(n).isEmpty());
    for (int n = 1; n <= InputNodeCount; ++n)
        EXPECT_EQ(app.HelpKeys(n), rows[std::size_t(n - 1)][6]) << n;
    EXPECT_TRUE(app.HelpKeys(66).isEmpty());
    const QStringList indicators = {"r1", "r2", "s2", "s3", "s3", "ec1", "ec2", "ec3", "ec4", "ec5", "en1", "en2", "en3",
                                    "en4", "en4", "en4", "en4", "en4", "en4", "en5", "en6", "en7", "en8", "en8", "en8", "en9"};
    for (int k = 1; k <= 26; ++k)
        EXPECT_EQ(app.IndicatorHelpKeys(k), indicators[k - 1]) << k;
}

TEST(InputTree, KindMapsSetTheirNodesAndLeaveOthers)
{
    struct Case {
        void (*set)(AppState&, int);
        int AppState::*kind;
        std::vector<std::pair<int, int>> map;
    };
    const Case cases[] = {
        {SetExplanatory1Kind, &AppState::Explanatory1Kind, {{5, 1}, {7, 2}, {8, 3}, {9, 4}, {16, 5}, {17, 6}, {18, 7}, {29, 8}}},
        {SetFuelCostKind, &AppState::FuelCostKind, {{10, 1}, {19, 2}}},
        {SetExplanatory3Kind, &AppState::Explanatory3Kind, {{38, 1}, {39, 2}, {42, 3}, {43, 4}}},
        {SetExplanatory4Kind, &AppState::Explanatory4Kind, {{40, 1}, {41, 2}}},
    };
    for (const Case& c : cases)
        for (int n = 0; n <= 70; ++n) {
            AppState app;
            app.*c.kind = 99;
            c.set(app, n);
            int expected = 99;
            for (auto [node, kind] : c.map)
                if (node == n)
                    expected = kind;
            EXPECT_EQ(app.*c.kind, expected) << n;
        }
}

TEST(InputTree, ClicksDecideAsDesigned)
{
    CaseModel m;
    AppState app;
    FillHelpKeys(app);

    // Node 5 opens the series child; a second click with the same caption only brings it forward.
    TreeClickAction a = ClickInputNode(5, "Already installed capacity", m, app, false);
    EXPECT_EQ(a.kind, TreeClickAction::ShowChild);
    EXPECT_EQ(a.window, "frmExplanatory1");
    EXPECT_TRUE(a.refillMember.isEmpty());
    EXPECT_EQ(app.Explanatory1Kind, 1);
    app.Explanatory1Kind = 42;
    a = ClickInputNode(5, "Already installed capacity", m, app, true);
    EXPECT_TRUE(a.refillMember.isEmpty());
    EXPECT_EQ(app.Explanatory1Kind, 42);
    // Node 7 refills the open window with kind 2; node 29 with its renewable grids.
    a = ClickInputNode(7, "Investment cost", m, app, true);
    EXPECT_EQ(a.refillMember, "FillGrids");
    EXPECT_EQ(app.Explanatory1Kind, 2);
    EXPECT_EQ(app.Explanatory1Caption, "Investment cost");
    a = ClickInputNode(29, "Renewables potential", m, app, true);
    EXPECT_EQ(a.refillMember, "FillGridsR");
    EXPECT_EQ(app.Explanatory1Kind, 8);
    a = ClickInputNode(19, "External cost for fuel consumption", m, app, true);
    EXPECT_EQ(a.window, "frmFuelCosts");
    EXPECT_EQ(a.refillMember, "FillGrids");
    EXPECT_EQ(app.FuelCostKind, 2);

    // Node 28 in a case without a technology set opens nothing and changes nothing.
    app.CaseDirty = false;
    a = ClickInputNode(28, "Availability factor", m, app, false);
    EXPECT_EQ(a.kind, TreeClickAction::Nothing);
    EXPECT_EQ(app.CurrentVariable, 28);
    EXPECT_EQ(app.CurrentVariableText, "Availability factor");
    EXPECT_FALSE(app.CaseDirty);
    EXPECT_TRUE(a.followBook);
    EXPECT_EQ(a.bookTopic, "availability_factor");
    // Once it opens its dialog, which edits the case, the click counts as a change.
    m.GamsTechnologyCount = 1;
    EXPECT_EQ(ClickInputNode(28, "Availability factor", m, app, false).kind, TreeClickAction::ShowModal);
    EXPECT_TRUE(app.CaseDirty);
    for (int n : {30, 31, 64})
        EXPECT_EQ(ClickInputNode(n, "x", m, app, false).kind, TreeClickAction::ShowModal) << n;
    EXPECT_EQ(ClickInputNode(59, "x", m, app, false).kind, TreeClickAction::Nothing);
    m.ProductFuelCount = 1;
    EXPECT_EQ(ClickInputNode(59, "x", m, app, false).window, "frmDemandLevel");

    // A root or group node follows the book, opens nothing and leaves the flag as it was.
    for (const bool dirty : {false, true})
        for (int n : {1, 11, 21, 49}) {
            app.CaseDirty = dirty;
            a = ClickInputNode(n, "x", m, app, false);
            EXPECT_EQ(a.kind, TreeClickAction::Nothing) << n;
            EXPECT_TRUE(a.followBook);
            EXPECT_EQ(app.CaseDirty, dirty) << n;
        }
    // Node 66 opens the indicators with the analysis help page, never the input help page.
    a = ClickInputNode(66, "Sustainability indicators (criteria)", m, app, false);
    EXPECT_EQ(a.kind, TreeClickAction::ShowChild);
    EXPECT_EQ(a.window, "frmRelevantIndicators");
    EXPECT_FALSE(a.followBook);
    EXPECT_EQ(a.maHelpTopic, "sust_ind");
    // Nodes 50 and 52 share text and dialog; number and anchor differ.
    const TreeClickAction a50 = ClickInputNode(50, "Annual solar radiation", m, app, false);
    const TreeClickAction a52 = ClickInputNode(52, "Annual solar radiation", m, app, false);
    EXPECT_EQ(a50.window, a52.window);
    EXPECT_NE(a50.bookTopic, a52.bookTopic);
    EXPECT_EQ(app.CurrentVariable, 52);
    // Demand and purchase nodes set their kind before the dialog opens.
    EXPECT_EQ(ClickInputNode(42, "x", m, app, false).window, "frmExplanatory3");
    EXPECT_EQ(app.Explanatory3Kind, 3);
    EXPECT_EQ(ClickInputNode(41, "x", m, app, false).window, "frmExplanatory4");
    EXPECT_EQ(app.Explanatory4Kind, 2);
}
