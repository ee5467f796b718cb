// Steps 7 and 8: the report published and saved as HTML; the program left.
#include "Journey.h"
#include "StepInput.h"

#include "casemodel/CaseFile.h"
#include "casemodel/CaseModel.h"
#include "controls/buttons/StdButton.h"
#include "platform/runtime/Dialogs.h"
#include "platform/ui/TreeView.h"
#include "report/frmSelectedForPublish.h"
#include "results/frmHTML.h"
#include "shell/mdiMain.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTimer>
#include <QTreeWidgetItem>
#include <gtest/gtest.h>
#include <gumbo.h>
#include <optional>

namespace journey {

using namespace zeltan;

namespace {

// The sections ticked for the report: two per-element inputs, a rate, and a branch whose
// sections come with it.
const QStringList kTicked = {QStringLiteral("Investment cost"), QStringLiteral("Fixed cost"),
                             QStringLiteral("Interest Rate"), QStringLiteral("Demands")};
// Sections left out.
const QStringList kLeftOut = {QStringLiteral("Stripping cost"), QStringLiteral("Inflation Rate"),
                              QStringLiteral("Renewables potential")};

int NodeNamed(platform::TreeView& tree, const QString& text)
{
    for (int n = 1; n <= tree.Count(); ++n)
        if (tree.Text(n) == text)
            return n;
    return 0;
}

// A click on the node's text, then Space: its box changes.
void Tick(platform::TreeView& tree, int n)
{
    QTreeWidgetItem* item = tree.Item(n);
    tree.scrollToItem(item);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(item).center());
    QTest::keyClick(&tree, Qt::Key_Space);
}

// An HTML document as an HTML5 parser reads it: the headings (h2) in order, and the texts of
// the elements below each heading up to the next one.
struct Sections {
    QStringList headings;
    QMap<QString, QStringList> texts;
    QString current;
};

QString TextOf(const GumboNode* node)
{
    if (node->type == GUMBO_NODE_TEXT)
        return QString::fromUtf8(node->v.text.text);
    QString text;
    if (node->type == GUMBO_NODE_ELEMENT) {
        const GumboVector& children = node->v.element.children;
        for (unsigned i = 0; i < children.length; ++i)
            text += TextOf(static_cast<const GumboNode*>(children.data[i]));
    }
    return text;
}

void Walk(const GumboNode* node, Sections& out)
{
    if (node->type == GUMBO_NODE_ELEMENT) {
        if (node->v.element.tag == GUMBO_TAG_H2) {
            out.current = TextOf(node).simplified();
            out.headings << out.current;
            return;
        }
        const GumboVector& children = node->v.element.children;
        for (unsigned i = 0; i < children.length; ++i)
            Walk(static_cast<const GumboNode*>(children.data[i]), out);
    } else if (node->type == GUMBO_NODE_TEXT) {
        out.texts[out.current] << QString::fromUtf8(node->v.text.text).simplified();
    }
}

Sections ParseHtml(const QByteArray& windows1252)
{
    // The saved page is in the Windows code page; the parser reads UTF-8. The texts checked here
    // are ASCII, the same in both.
    const QByteArray utf8 = QString::fromLatin1(windows1252).toUtf8();
    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, utf8.constData(), std::size_t(utf8.size()));
    Sections sections;
    Walk(output->root, sections);
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    return sections;
}

}  // namespace

void PublishReport(Journey& j)
{
    mdiMain* main = mdiMain::loaded();
    ASSERT_NE(main, nullptr);
    const CaseModel& m = theCase();
    ScriptedDialogs noQuestions;   // only the questions scripted below

    // File > Print opens the publish window: everything off, then the chosen sections ticked.
    WithModal(
        QStringLiteral("frmSelectedForPublish"),
        [&](platform::Form& form) {
            auto& w = static_cast<frmSelectedForPublish&>(form);
            platform::TreeView& tree = *w.TreeViewExplanatoryG1;
            ClickMiddle(w.cmddeselectAll);
            for (const QString& section : kTicked) {
                const int n = NodeNamed(tree, section);
                ASSERT_GT(n, 0) << section.toStdString();
                Tick(tree, n);
                EXPECT_TRUE(tree.Checked(n)) << section.toStdString();
            }
            j.Shot(&w, QStringLiteral("publish"));
            ClickMiddle(w.cmdOK);
        },
        [&] { ChooseMenu(MainMenuBar(), {QStringLiteral("File"), QStringLiteral("Print")}); });
    Settle();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // The report in the viewer, saved as HTML in the user's folder.
    auto* viewer = qobject_cast<frmHTML*>(platform::FindLoadedForm(QStringLiteral("frmHTML")));
    ASSERT_TRUE(viewer && viewer->isVisible());
    ASSERT_TRUE(viewer->cmdSaveAsHTML->Enabled());
    j.Shot(viewer, QStringLiteral("report"));
    const QString html = QDir(j.folder).filePath(QStringLiteral("report.html"));
    {
        ScriptedDialogs dialogs;
        dialogs.ExpectSaveFile(html);
        ClickMiddle(viewer->cmdSaveAsHTML);
    }
    QFile file(html);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const Sections report = ParseHtml(file.readAll());
    // The chosen sections follow the catalogues, in the tree's order, a branch by its sections;
    // the total capacity closes the report.
    const qsizetype chosen = report.headings.indexOf(QStringLiteral("Other Table")) + 1;
    ASSERT_GT(chosen, 0) << report.headings.join(" | ").toStdString();
    EXPECT_EQ(report.headings.mid(chosen),
              QStringList({QStringLiteral("Investment cost"), QStringLiteral("Fixed cost"), QStringLiteral("Interest Rate"),
                           QStringLiteral("Demands for LDCs of electric power"),
                           QStringLiteral("Demands for LDCs of thermal power"),
                           QStringLiteral("Demands for other power (diesel engines)"),
                           QStringLiteral("Demands for other power (otto engines)"), QStringLiteral("Total Capacity")}));
    for (const QString& section : kLeftOut)
        EXPECT_FALSE(report.headings.contains(section)) << section.toStdString();
    // Every element of the case in the tables by element.
    for (const QString& section : {QStringLiteral("Investment cost"), QStringLiteral("Fixed cost"), QStringLiteral("Total Capacity")})
        for (int t = 1; t <= m.GamsTechnologyCount; ++t)
            EXPECT_TRUE(report.texts.value(section).contains(m.ElementNames(t)))
                << section.toStdString() << ": " << m.ElementNames(t).toStdString();

    ClickMiddle(viewer->cmdQuit);
    Settle();
    EXPECT_EQ(platform::FindLoadedForm(QStringLiteral("frmHTML")), nullptr);
}

namespace {

// Every file of the folder and below: its bytes' digest and the time it was last written.
QMap<QString, QString> FolderState(const QString& folder)
{
    QMap<QString, QString> state;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        state[QDir(folder).relativeFilePath(path)] =
            QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex()) + QLatin1Char(' ') +
            QString::number(QFileInfo(path).lastModified().toMSecsSinceEpoch());
    }
    return state;
}

QStringList LoadedFormNames()
{
    QStringList names;
    for (const platform::Form* f : platform::LoadedForms())
        names << f->Name();
    return names;
}

}  // namespace

// A code the program never ends its loop with.
constexpr int kStillRunning = 77;

// Chooses File > Exit inside the application's event loop, where the program runs it, answering
// the question about the case with `answer` and, when given, the one about the analysis that
// follows with `analysisAnswer`. Returns the code the loop ended with: the program's own when it
// ended itself, else kStillRunning, with which the journey leaves the loop of a program that
// goes on. That exit is posted twice over, so that it comes after the turn of the loop in which
// the menu was chosen and can never stand in for an end the program asked for in that turn.
int ChooseExit(int answer, std::optional<int> analysisAnswer = std::nullopt)
{
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(answer, QStringLiteral("Would you like to save current document?"));
    if (analysisAnswer)
        dialogs.ExpectMsgBox(*analysisAnswer, QStringLiteral("Would you like to save current analysis?"));
    QTimer::singleShot(0, qApp, [] {
        ChooseMenu(MainMenuBar(), {QStringLiteral("File"), QStringLiteral("Exit")});
        QMetaObject::invokeMethod(
            qApp,
            [] { QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(kStillRunning); }, Qt::QueuedConnection); },
            Qt::QueuedConnection);
    });
    return QApplication::exec();
}

void ExitProgram(Journey& j)
{
    const QMap<QString, QString> before = FolderState(j.folder);
    ASSERT_FALSE(before.isEmpty());
    // The case was saved before its last run; the run read its results into the case, and the
    // case file keeps results, so a save would change the file: the case has changes the user has
    // not saved.
    ASSERT_TRUE(CaseHasUnsavedChanges(theCase(), theApp()));

    // The analysis, too, changed after it was saved: the cases were added to it again from the
    // case manager.

    // Cancel: the program goes on, its windows as they were.
    const QStringList open = LoadedFormNames();
    EXPECT_EQ(ChooseExit(platform::vbCancel), kStillRunning);
    EXPECT_EQ(LoadedFormNames(), open);
    EXPECT_TRUE(CaseHasUnsavedChanges(theCase(), theApp()));
    // No for the case, then Cancel for the analysis: the program goes on as well.
    EXPECT_EQ(ChooseExit(platform::vbNo, platform::vbCancel), kStillRunning);
    EXPECT_EQ(LoadedFormNames(), open);

    // No to both: every window is closed and the program ends at once, with nothing saved.
    EXPECT_EQ(ChooseExit(platform::vbNo, platform::vbNo), 0);
    EXPECT_EQ(LoadedFormNames(), QStringList());
    EXPECT_EQ(FolderState(j.folder), before);
}

}  // namespace journey
