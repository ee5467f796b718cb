#pragma once
// The input tree: the 67 nodes of case inputs in the order the tree is built (a node's position
// from 1 is its explanatory-variable number), the unit labels and help anchors indexed by that
// number, the kind maps of the editors, and what a click on a node does.

#include "casemodel/CaseModel.h"

#include <QString>
#include <array>

namespace zeltan {

struct InputNode {
    const char* key;     // with its literal "?"
    const char* text;
    int parent;          // number of the parent node; 0 for a root
    const char* iconKey; // roots: "Tree1".."Tree5"; empty for the others
    int iconIndex;       // the others: index into the main window's image list
    const char* unit;    // unit label; empty when none
    const char* anchor;  // help anchor; empty for node 66
    const char* editor;  // window the click opens; empty when it opens nothing
};

inline constexpr int InputNodeCount = 67;

// Row n - 1 is node n.
extern const std::array<InputNode, InputNodeCount> InputTreeNodes;

const InputNode& InputTreeNode(int n);
// The number of the node with that key, 0 when none has it.
int NodeIndexByKey(const QString& key);

// UnitLabels 5..70 (entries without a label empty).
void InitUnits(AppState& app);
// HelpKeys of the nodes and IndicatorHelpKeys of the 26 indicators.
void FillHelpKeys(AppState& app);

// The kind maps: each sets its kind for the nodes it knows and leaves it for any other n.
void SetExplanatory1Kind(AppState& app, int n);
void SetFuelCostKind(AppState& app, int n);
void SetExplanatory3Kind(AppState& app, int n);
void SetExplanatory4Kind(AppState& app, int n);

// What the main window does after a click on a node.
struct TreeClickAction {
    enum Kind {
        Nothing,       // a root or group node, or a precondition not met
        ShowChild,     // ShowForm of a child window (refill first when refillMember is set)
        ShowModal,     // the window shown as a modal dialog
    };
    Kind kind = Nothing;
    QString window;
    // For a loaded series child whose caption differs: "FillGrids" or "FillGridsR", called before
    // ShowForm.
    QString refillMember;
    // The help book follows: the topic of the case-input help page (nodes other than 66).
    bool followBook = false;
    QString bookTopic;
    // Node 66: the topic of the multi-criteria help page, shown after the window.
    QString maHelpTopic;
};

// A click on node n with the node's text: sets CurrentVariableText, CurrentVariable, the kind and
// caption variables (ConstraintPage for the constraint nodes), and decides what opens; a click
// that opens a window sets CaseDirty (the window edits the case), one that opens nothing (a root
// or group node, a precondition not met) leaves it as it was.
// childLoaded says whether the node's child window (frmExplanatory1 or frmFuelCosts) is loaded.
TreeClickAction ClickInputNode(int n, const QString& text, const CaseModel& m, AppState& app, bool childLoaded);

}  // namespace zeltan
