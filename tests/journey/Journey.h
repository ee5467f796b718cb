#pragma once
// What the journey carries from step to step: the user's folder, the cases made on the way, the
// values typed (to compare with what the windows and the case file show later), the windows seen
// and the pictures taken. Each step lives in its own file and only touches widgets as a user does.

#include "ScriptedDialogs.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

class QAction;
class QMenuBar;
class QWidget;

namespace journey {

struct Journey {
    QString folder;            // the user's own folder for cases, exports and reports
    QString casePath;          // the case set up in steps 2 to 4
    QStringList solvedCases;   // the case and its variants, solved (step 6 ranks these)
    QString analysisPath;      // the analysis saved in step 6
    // Values typed on the way, by a name the step chooses ("demand/1/2" ...), as the user typed them.
    QMap<QString, QString> typed;
    QSet<QString> windowsSeen; // names of every window shown
    int pictures = 0;

    // Writes journey-NN-<what>.png of the widget into the working folder (the build folder).
    void Shot(QWidget* window, const QString& what);
};

// The steps, in the order a user walks them.
void StartWithNoCase(Journey& j);    // 1: the program starts, no case open; New
void SetUpCase(Journey& j);          // 2: horizon, intervals, technologies, catalogues, fuels, tables
void FillInputs(Journey& j);         // 3: the inputs through the tree
void SaveAndReopen(Journey& j);      // 4: save under a name, New, open: everything shown again
void SolveAndRead(Journey& j);       // 5: solve, results, decimals, PDF, spreadsheet
void CompareAndRank(Journey& j);     // 6: two variants, the analysis, the ranking, the manager
void PublishReport(Journey& j);      // 7: the report, saved as HTML
void ExitProgram(Journey& j);        // 8: exit, answering as a user would

// Solves the open case as a user does (the Results panel's Show, then Update Results in the results
// window), waits for the run to end, checks that the run report tells of a solution and closes it.
void SolveOpenCase(Journey& j);

// Input the steps share -------------------------------------------------------------------------

// Lets events run a few turns.
void Settle();
// Opens a menu of the menu bar by a click on its title and clicks the item `path` names
// ({"File", "Open"}; a submenu by one more name).
void ChooseMenu(QMenuBar* bar, const QStringList& path);
// The main window's menu bar.
QMenuBar* MainMenuBar();
// The item of `actions` whose caption, without its access-letter mark, is `text`; nullptr if none.
QAction* ActionNamed(const QList<QAction*>& actions, const QString& text);

}  // namespace journey
