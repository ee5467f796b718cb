// The publish window headless (ticks, cascades, Select/Deselect All, Expand/Collapse All, OK),
// publishing into a recording viewer (progress, buttons, failures) and into the program's viewer
// (headings, anchors, Save), with the pictures of both windows.
#include "ReportFixture.h"
#include "ScriptedDialogs.h"
#include "UserInput.h"
#include "TestEnv.h"
#include "controls/buttons/StdButton.h"
#include "platform/ui/HtmlView.h"
#include "platform/ui/TreeView.h"
#include "report/PublishSelection.h"
#include "report/ReportWindows.h"
#include "report/frmSelectedForPublish.h"
#include "results/frmHTML.h"
#include "results/ResultsWindows.h"
#include "utils/WindowOpeners.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolTip>
#include <gtest/gtest.h>

using namespace zeltan;
using namespace reporttest;

namespace {

void Settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// A viewer that records what the report does to it.
class RecordingViewer : public HtmlViewer {
public:
    QStringList steps;
    QString document;
    void SetProgress(int percent) override { steps << QString::number(percent); }
    void SetProgressVisible(bool visible) override { steps << (visible ? "shown" : "hidden"); }
    void Refresh() override {}
    void SetDocument(const QString& html) override
    {
        document = html;
        steps << "document";
    }
    bool NavigatePage(const QString&) override { return false; }
    void SetQuitEnabled(bool) override { steps << "quit"; }
    void SetPrintEnabled(bool) override { steps << "print"; }
    void SetSaveEnabled(bool) override { steps << "save"; }
    void ShowBuildFailure(const QString& message) override { steps << "failure: " + message; }
};

class PublishWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterReportWindows(ShellSourcesCopy());
        SetHtmlViewerOpener([this] { return &viewer; });
        MakeFixture(theCase(), theApp());
        ChooseAll(theApp(), false);
    }
    void TearDown() override
    {
        SetHtmlViewerOpener({});
        if (platform::FindLoadedForm("frmSelectedForPublish"))
            frmSelectedForPublish::instance().Unload();
    }
    static ReportSources ShellSourcesCopy() { return Sources(); }

    // Opens the window as the main window does; f runs inside its modal loop.
    void WithWindow(const std::function<void(frmSelectedForPublish&)>& f)
    {
        bool ran = false;
        userinput::Later([&] {
            frmSelectedForPublish& w = frmSelectedForPublish::instance();
            ran = true;
            f(w);
            if (platform::FindLoadedForm("frmSelectedForPublish"))
                w.Unload();
        });
        OpenWindow("frmSelectedForPublish", OpenMode::Modal);
        EXPECT_TRUE(ran);
    }

    static QList<int> Ticked(const frmSelectedForPublish& w)
    {
        QList<int> out;
        for (int i = 1; i <= w.TreeViewExplanatoryG1->Count(); ++i)
            if (w.TreeViewExplanatoryG1->Checked(i))
                out << i;
        return out;
    }
    static QList<int> Chosen()
    {
        QList<int> out;
        for (int i = 0; i <= ReportSectionMax; ++i)
            if (theApp().PublishSection(i))
                out << i;
        return out;
    }
    // A click on the node's check box, as the user does.
    static void Tick(platform::TreeView* tree, int n)
    {
        QTreeWidgetItem* item = tree->Item(n);
        tree->scrollToItem(item);
        const QRect r = tree->visualItemRect(item);
        // The box stands at the left of the row, after the indentation.
        for (int x = r.left(); x < r.left() + 40; x += 2) {
            const bool before = tree->Checked(n);
            userinput::Click(tree->viewport(), QPoint(x, r.center().y()));
            if (tree->Checked(n) != before)
                return;
        }
        ADD_FAILURE() << "no box found for node " << n;
    }

    RecordingViewer viewer;
};

QString SectionTitleOf(int k)
{
    ReportWriter w(theCase(), theApp(), Sources());
    w.SetSectionTitles();
    return w.SectionTitle[std::size_t(k)];
}

QList<int> Range(int from, int to)
{
    QList<int> out;
    for (int i = from; i <= to; ++i)
        out << i;
    return out;
}

}  // namespace

TEST_F(PublishWindow, OpensWithTheStoredTicksAndCascadesDownOnly)
{
    WithWindow([&](frmSelectedForPublish& w) {
        platform::TreeView* tree = w.TreeViewExplanatoryG1;
        // The title bar says what the window is for.
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Case Report Sections to Print"));
        ASSERT_EQ(tree->Count(), 67);
        EXPECT_TRUE(Ticked(w).isEmpty()) << "first opening: no ticks";
        for (int root : {1, 2, 3, 4, 66}) {
            EXPECT_TRUE(tree->Bold(root));
            EXPECT_TRUE(tree->Expanded(root));
        }
        EXPECT_FALSE(tree->Expanded(26));
        EXPECT_EQ(tree->Text(42), "Purchased  power for loads of electric power");
        EXPECT_EQ(tree->Item(67)->parent(), tree->Item(1));
        // A caption the tree cuts beside its check box shows whole in a tip; one shown whole
        // has none.
        tree->SetExpanded(4, true);
        tree->SetExpanded(62, true);
        QApplication::processEvents();
        for (const auto& [node, tip] : {std::pair{64, tree->Text(64)}, std::pair{5, QString()}}) {
            const QRect row = tree->visualItemRect(tree->Item(node));
            QHelpEvent help(QEvent::ToolTip, row.center(), tree->viewport()->mapToGlobal(row.center()));
            QApplication::sendEvent(tree->viewport(), &help);
            EXPECT_EQ((help.isAccepted() && QToolTip::isVisible() ? QToolTip::text() : QString()).toStdString(),
                      tip.toStdString());
            QToolTip::hideText();
        }
        tree->SetExpanded(62, false);

        tree->SetExpanded(2, true);
        tree->SetExpanded(26, true);
        tree->SetExpanded(35, true);
        Tick(tree, 26);
        EXPECT_EQ(Chosen(), (QList<int>{26, 35, 36, 37, 38, 39, 40, 41, 42, 43}));
        Tick(tree, 35);
        EXPECT_EQ(Chosen(), (QList<int>{26, 36, 37, 42, 43})) << "unticking 35 leaves 26 ticked";
        EXPECT_EQ(Ticked(w), Chosen());
        // Select Last right after ticking shows the same ticks.
        userinput::Press(w.cmdSelectLast);
        EXPECT_EQ(Ticked(w), Chosen());
    });
    // A later opening shows the ticks of the last one, also after another case was opened.
    MakeFixture(theCase(), theApp());
    WithWindow([&](frmSelectedForPublish& w) {
        EXPECT_EQ(Ticked(w), (QList<int>{26, 36, 37, 42, 43}));
        userinput::Press(w.cmddeselectAll);
        EXPECT_TRUE(Ticked(w).isEmpty());
        EXPECT_TRUE(Chosen().isEmpty());
        platform::TreeView* tree = w.TreeViewExplanatoryG1;
        tree->SetExpanded(20, true);
        Tick(tree, 20);
        EXPECT_EQ(Chosen(), (QList<int>{20, 27}));
        Tick(tree, 21);
        EXPECT_EQ(Chosen(), (QList<int>{20, 21, 27})) << "21 has no children";
        Tick(tree, 1);
        EXPECT_EQ(Chosen(), (QList<int>{1} + Range(5, 21) + QList<int>{27, 67}));
        userinput::Press(w.cmdSelectAll);
        EXPECT_EQ(Ticked(w), Range(1, 67));
        EXPECT_EQ(Chosen(), Range(1, 67));
        userinput::Press(w.cmddeselectAll);
        EXPECT_TRUE(Chosen().isEmpty());

        userinput::Press(w.cmdCollapseAll);
        for (int n : {1, 2, 3, 4, 66})
            EXPECT_TRUE(tree->Expanded(n)) << "the roots stay open";
        EXPECT_FALSE(tree->Expanded(26));
        userinput::Press(w.cmdExpandAll);
        for (int n = 1; n <= 67; ++n)
            EXPECT_TRUE(tree->Expanded(n)) << n;
        // Space on the current node toggles its box like a click.
        tree->setCurrentItem(tree->Item(59));
        userinput::Key(tree, Qt::Key_Space, " ");
        EXPECT_EQ(Chosen(), QList<int>{59});
    });
}

// Each button has an access letter of its own, underlined in its caption: Alt with it presses the
// button from the tree as a click does; Alt+O publishes.
TEST_F(PublishWindow, EveryButtonAnswersItsOwnAccessLetter)
{
    WithWindow([&](frmSelectedForPublish& w) {
        platform::TreeView* tree = w.TreeViewExplanatoryG1;
        QStringList letters;
        for (StdButton* b : {w.cmdSelectAll, w.cmdSelectLast, w.cmddeselectAll, w.cmdExpandAll, w.cmdCollapseAll, w.cmdOK})
            letters << b->AccessKeys();
        EXPECT_EQ(letters.join(' '), "s l d e c o");
        QApplication::setActiveWindow(&w);
        tree->setFocus();
        const auto alt = [&](Qt::Key key) {
            QTest::keyClick(tree, key, Qt::AltModifier);
            QApplication::processEvents();
        };
        alt(Qt::Key_S);
        EXPECT_EQ(Chosen(), Range(1, 67));
        alt(Qt::Key_D);
        EXPECT_TRUE(Chosen().isEmpty());
        theApp().PublishSection(59) = true;
        alt(Qt::Key_L);
        EXPECT_EQ(Ticked(w), QList<int>{59});
        alt(Qt::Key_C);
        EXPECT_FALSE(tree->Expanded(26));
        alt(Qt::Key_E);
        EXPECT_TRUE(tree->Expanded(26));
        alt(Qt::Key_O);
        EXPECT_FALSE(platform::FindLoadedForm("frmSelectedForPublish"));
    });
    EXPECT_TRUE(viewer.steps.contains("document")) << viewer.steps.join(' ').toStdString();
}

TEST_F(PublishWindow, OkPublishesIntoTheViewerInOrder)
{
    WithWindow([&](frmSelectedForPublish& w) { userinput::Press(w.cmdOK); });
    EXPECT_FALSE(platform::FindLoadedForm("frmSelectedForPublish"));
    EXPECT_EQ(viewer.steps.join(' '), "5 hidden shown 0 10 20 30 40 100 hidden document quit print save");
    EXPECT_EQ(viewer.document, ReportHTML());
    EXPECT_TRUE(viewer.document.contains("<A name=\"C68\">"));
    EXPECT_FALSE(viewer.document.contains("<A name=\"C5\">")) << "nothing chosen: the fixed parts only";
}

TEST_F(PublishWindow, AnErrorInTheBuildLeavesTheViewerClosable)
{
    theCase().SelectedTechnologyNumbers(1) = 25;  // no such technology slot
    PublishReport(theCase(), theApp(), reportSources());
    ASSERT_FALSE(viewer.steps.isEmpty());
    EXPECT_TRUE(viewer.steps.last().startsWith("failure: ")) << viewer.steps.join(' ').toStdString();
    EXPECT_FALSE(viewer.steps.contains("document"));
}

TEST_F(PublishWindow, Picture)
{
    theApp().PublishSection(26) = true;
    theApp().PublishSection(38) = true;
    WithWindow([&](frmSelectedForPublish& w) {
        w.TreeViewExplanatoryG1->SetExpanded(26, true);
        Settle();
        EXPECT_TRUE(w.grab().toImage().save("publish-window.png"));
    });
}

// ---- The program's viewer ----

class ReportViewer : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterResultsWindows();
        RegisterReportWindows(Sources());
        MakeFixture(theCase(), theApp());
        ChooseAll(theApp(), true);
    }
    void TearDown() override
    {
        if (platform::Form* f = platform::FindLoadedForm("frmHTML"))
            f->Unload();
        SetHtmlViewerOpener({});
    }
};

TEST_F(ReportViewer, ShowsTheReportWithItsAnchorsAndSavesIt)
{
    PublishReport(theCase(), theApp(), reportSources());
    Settle();
    platform::Form* viewer = platform::FindLoadedForm("frmHTML");
    ASSERT_NE(viewer, nullptr);
    auto* view = viewer->findChild<platform::HtmlView*>();
    ASSERT_NE(view, nullptr);
    const QString shown = view->toPlainText();
    for (int k : {5, 6, 7, 10, 12, 13, 29, 30, 33, 37, 38, 40, 59, 60, 66, 67, 68, 72, 73, 77})
        EXPECT_TRUE(shown.contains(SectionTitleOf(k))) << k;
    // The head's declarations show nothing; the page starts with its title line.
    EXPECT_TRUE(shown.trimmed().startsWith("ZELTAN Report")) << shown.left(80).toStdString();

    QStringList anchors;
    for (QTextBlock b = view->document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            anchors << it.fragment().charFormat().anchorNames();
    EXPECT_TRUE(anchors.contains("C68"));
    EXPECT_TRUE(anchors.contains("C73"));

    StdButton* save = qobject_cast<frmHTML*>(viewer)->cmdSaveAsHTML;
    EXPECT_TRUE(save->Enabled());
    const QString path = testenv::FreshDir("saved") + "/report.html";
    {
        ScriptedDialogs dialogs;
        dialogs.ExpectSaveFile(path);
        userinput::Press(save);
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), HtmlSaveBytes(ReportHTML()));

    viewer->resize(900, 700);
    view->scrollToAnchor("C73");
    Settle();
    EXPECT_TRUE(viewer->grab().toImage().save(QStringLiteral("report-viewer.png")));
}

// The keyboard in the viewer of a report with its many links. Once the report is ready the keyboard
// is on the first button; Tab goes through the buttons and then into the page, whose links it walks,
// and Shift+Tab before the first link goes back to the buttons. The focused button is framed so that
// it stands out from the bar, and Alt with a button's letter presses it from the page.
TEST_F(ReportViewer, TheKeyboardStartsOnTheMarkedButtonsWhichHaveLetters)
{
    PublishReport(theCase(), theApp(), reportSources());
    Settle();
    auto* viewer = qobject_cast<frmHTML*>(platform::FindLoadedForm("frmHTML"));
    ASSERT_NE(viewer, nullptr);
    viewer->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(viewer));
    Settle();
    const auto focus = [] { return QApplication::focusWidget(); };
    platform::HtmlView* page = viewer->WebBrowser1;
    EXPECT_EQ(focus(), viewer->cmdSaveAsHTML);
    const struct {
        Qt::Key key;
        QWidget* to;
    } walk[] = {{Qt::Key_Tab, viewer->cmdPrint}, {Qt::Key_Tab, viewer->cmdQuit}, {Qt::Key_Tab, page},
                {Qt::Key_Tab, page},          {Qt::Key_Tab, page},           {Qt::Key_Backtab, page},
                {Qt::Key_Backtab, viewer->cmdQuit}};
    for (const auto& step : walk) {
        QTest::keyClick(focus(), step.key);
        EXPECT_EQ(focus(), step.to) << focus()->objectName().toStdString();
    }

    // The mark: a frame of two pixels around the focused button, all of it far from the bar's
    // own colour, and on no other button.
    const auto bar = [&] {
        Settle();
        return viewer->Picture1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    page->setFocus();
    const QImage plain = bar();
    const auto framed = [&](const QImage& image, StdButton* b) {
        const QRect r = b->geometry();
        int marked = 0, ring = 0;
        for (int y = r.top() - 2; y <= r.bottom() + 2; ++y)
            for (int x = r.left() - 2; x <= r.right() + 2; ++x) {
                if (r.contains(x, y))
                    continue;
                ++ring;
                const QColor now(image.pixel(x, y)), was(plain.pixel(x, y));
                marked += std::abs(now.lightness() - was.lightness()) >= 96;
            }
        return marked == ring;
    };
    for (StdButton* b : {viewer->cmdSaveAsHTML, viewer->cmdPrint, viewer->cmdQuit}) {
        SCOPED_TRACE(b->Caption().toStdString());
        b->setFocus(Qt::TabFocusReason);
        const QImage image = bar();
        for (StdButton* other : {viewer->cmdSaveAsHTML, viewer->cmdPrint, viewer->cmdQuit})
            EXPECT_EQ(framed(image, other), other == b) << other->Caption().toStdString();
    }

    // The letters, pressed in the page: S saves, P prints, Q quits.
    {
        ScriptedDialogs dialogs;
        dialogs.ExpectSaveFile(std::nullopt);
        dialogs.ExpectChoosePrinter(std::nullopt);
        for (Qt::Key letter : {Qt::Key_S, Qt::Key_P}) {
            page->setFocus();
            QTest::keyClick(page, letter, Qt::AltModifier);
            Settle();
        }
        ASSERT_EQ(dialogs.asked().size(), 2u);
        EXPECT_EQ(dialogs.asked()[0].kind, ScriptedDialogs::Kind::SaveFile);
        EXPECT_EQ(dialogs.asked()[1].kind, ScriptedDialogs::Kind::ChoosePrinter);
    }
    // The keys of the X display check: a click in the page, three links, Ctrl+Tab to the buttons
    // and Enter press Save as HTML.
    {
        ScriptedDialogs dialogs;
        dialogs.ExpectSaveFile(std::nullopt);
        QTest::mouseClick(page->viewport(), Qt::LeftButton, {}, QPoint(256, 61));
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(focus(), Qt::Key_Tab);
        EXPECT_EQ(focus(), page);
        QTest::keyClick(focus(), Qt::Key_Tab, Qt::ControlModifier);
        QTest::keyClick(focus(), Qt::Key_Return);
        Settle();
        EXPECT_EQ(dialogs.asked().size(), 1u);
    }
    page->setFocus();
    QTest::keyClick(page, Qt::Key_Q, Qt::AltModifier);
    Settle();
    EXPECT_EQ(platform::FindLoadedForm("frmHTML"), nullptr);
}
