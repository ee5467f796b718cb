// The HTML viewer window: its start state, the progress panel, the close guard, the layout with
// its minimum size, saving (bytes, code page, replacing, failures) and printing to a PDF file.

#include "FileSizeLimit.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "casemodel/CaseFile.h"
#include "casemodel/CaseModel.h"
#include "casemodel/NewCase.h"
#include "controls/buttons/StdButton.h"
#include "controls/chrome/FlatProgressBar.h"
#include "platform/runtime/Files.h"
#include "platform/ui/Form.h"
#include "platform/ui/HtmlView.h"
#include "platform/ui/Twips.h"
#include "results/HtmlViewer.h"
#include "results/ResultsExport.h"
#include "results/ResultsWindows.h"
#include "results/frmHTML.h"
#include "utils/WindowOpeners.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTest>
#include <QTextDocument>
#include <cerrno>
#include <cstring>

#include <gtest/gtest.h>

using namespace zeltan;

namespace {

QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class HtmlViewerWindow : public ::testing::Test {
protected:
    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    void SetUp() override
    {
        theApp().PublishedPagePath.clear();
        RegisterResultsWindows();
    }
    void TearDown() override
    {
        if (platform::FindLoadedForm("frmHTML")) {
            frmHTML::instance().SetQuitEnabled(true);
            frmHTML::instance().Unload();
        }
    }
    // The viewer filled as the report fills it: panel, progress, page, buttons.
    frmHTML& Filled(const QString& html)
    {
        HtmlViewer* v = ShowHtmlViewer();
        EXPECT_NE(v, nullptr);
        v->SetProgress(5);
        v->SetProgressVisible(false);
        v->SetProgressVisible(true);
        v->SetProgress(100);
        v->SetProgressVisible(false);
        v->SetDocument(html);
        v->SetQuitEnabled(true);
        v->SetPrintEnabled(true);
        v->SetSaveEnabled(true);
        return frmHTML::instance();
    }
};

}  // namespace

TEST(HtmlViewerRules, LayoutFollowsTheOuterSizeWithItsMinimum)
{
    // At the minimum outer size.
    HtmlViewerLayout l = LayoutHtmlViewer(9000, 9000);
    EXPECT_DOUBLE_EQ(l.quitLeft, 7537.5);
    EXPECT_DOUBLE_EQ(l.printLeft, 4008.75);
    EXPECT_DOUBLE_EQ(l.browserWidth, 8900);
    EXPECT_DOUBLE_EQ(l.browserHeight, 7525);
    EXPECT_DOUBLE_EQ(l.panelLeft, 1252.5);
    EXPECT_DOUBLE_EQ(l.panelTop, 2855);
    // Below the minimum each dimension snaps back on its own.
    l = LayoutHtmlViewer(5000, 12000);
    EXPECT_DOUBLE_EQ(l.width, 9000);
    EXPECT_DOUBLE_EQ(l.height, 12000);
    EXPECT_DOUBLE_EQ(l.browserHeight, 12000 - 975 - 500);
}

TEST(HtmlViewerRules, SaveBytesAreWindows1252WithAFinalCrLf)
{
    // The report's own lines end in CR LF, so the file ends with two.
    const QString text = QString::fromUtf8("<p>Caf\u00e9 \u2022 x\u00a0</p>\r\n");
    EXPECT_EQ(HtmlSaveBytes(text), QByteArray("<p>Caf\xe9 \x95 x\xa0</p>\r\n\r\n"));
    // What the code page cannot hold is written as numeric character references, one per
    // character (a character beyond the 16-bit range too); the bytes stay in the code page.
    const struct {
        const char16_t* text;
        const char* bytes;
    } cases[] = {
        {u"\u0410\u0431", "&#1040;&#1073;\r\n"},
        {u"<b>\u03a9</b> \u00e9", "<b>&#937;</b> \xe9\r\n"},
        {u"\u4e2d\U0001F600", "&#20013;&#128512;\r\n"},
        {u"?&#65;", "?&#65;\r\n"},
        // A reference to a C1 control character is read as the code page's letter of that byte
        // ("&#128;" as the euro sign): such a character is shown as what no character is.
        {u"a\u0080b\u0085c\u009f", "a&#65533;b&#65533;c&#65533;\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HtmlSaveBytes(QString::fromUtf16(c.text)), QByteArray(c.bytes)) << c.bytes;
}

TEST_F(HtmlViewerWindow, StartsBusyAndCannotBeClosedUntilQuitIsEnabled)
{
    ASSERT_TRUE(HasWindowOpener("frmHTML"));
    OpenWindow("frmHTML", OpenMode::Modeless);
    frmHTML& f = frmHTML::instance();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.Caption(), "Zeltan");
    EXPECT_TRUE(f.Picture2->isVisible());
    EXPECT_EQ(f.Label1->text(), "Please wait ...");
    EXPECT_EQ(f.FlatProgressBar1->value(), 0);
    EXPECT_EQ(f.FlatProgressBar1->Color(), 7777923u);
    for (StdButton* b : {f.cmdQuit, f.cmdPrint, f.cmdSaveAsHTML})
        EXPECT_FALSE(b->Enabled()) << b->Caption().toStdString();
    EXPECT_GE(f.Width(), kHtmlViewerMinimum);
    EXPECT_GE(f.Height(), kHtmlViewerMinimum);

    // A click on the disabled Quit and the close box both leave the window open.
    QTest::mouseClick(f.cmdQuit, Qt::LeftButton);
    f.close();
    QApplication::processEvents();
    ASSERT_TRUE(platform::FindLoadedForm("frmHTML"));
    EXPECT_TRUE(f.isVisible());

    // A build that fails: Quit comes back, the error is shown, the window closes.
    {
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox(platform::vbOK, "Subscript out of range");
        f.ShowBuildFailure("Run-time error 9: Subscript out of range");
    }
    EXPECT_FALSE(f.Picture2->isVisible());
    EXPECT_TRUE(f.cmdQuit->Enabled());
    EXPECT_FALSE(f.cmdSaveAsHTML->Enabled());
    QTest::mouseClick(f.cmdQuit, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(platform::FindLoadedForm("frmHTML"));
}

TEST_F(HtmlViewerWindow, ShowsTheDocumentWithItsAnchorsAndSnapsToItsMinimumSize)
{
    frmHTML& f = Filled("<html><body><h1><a name=\"C1\">One</a></h1><table><tr><td bgcolor=\"#FFCC99\">cell</td>"
                        "</tr></table><p style=\"margin-top:2000px\"><a name=\"C68\">Far</a></p></body></html>");
    EXPECT_TRUE(f.WebBrowser1->toPlainText().contains("cell"));
    EXPECT_TRUE(f.WebBrowser1->toPlainText().contains("Far"));
    EXPECT_FALSE(f.Picture2->isVisible());
    f.WebBrowser1->scrollToAnchor("C68");
    QApplication::processEvents();

    f.resize(200, 200);
    QApplication::processEvents();
    // Outer size in twips, frame included.
    EXPECT_DOUBLE_EQ(f.Width(), kHtmlViewerMinimum);
    EXPECT_DOUBLE_EQ(f.Height(), kHtmlViewerMinimum);
    const HtmlViewerLayout l = LayoutHtmlViewer(f.Width(), f.Height());
    EXPECT_DOUBLE_EQ(f.cmdQuit->Left(), l.quitLeft);
    EXPECT_DOUBLE_EQ(f.cmdPrint->Left(), l.printLeft);
    EXPECT_EQ(f.WebBrowser1->width(), platform::TwipsToPixels(l.browserWidth));
    // The button bar lies along the bottom edge.
    EXPECT_EQ(f.Picture1->geometry().bottom(), f.height() - 1);

    f.SetProgressVisible(true);
    f.SetProgress(40);
    EXPECT_EQ(f.FlatProgressBar1->value(), 40);
    QApplication::processEvents();
    EXPECT_TRUE(f.grab().save("frmHTML.png"));
    f.SetProgressVisible(false);
}

TEST_F(HtmlViewerWindow, SavesTheGivenTextReplacingOnlyAfterYes)
{
    const QString dir = testenv::FreshDir("viewer-save");
    const QString report = QString::fromUtf8("<h1>Case \u2022 r\u00e9sum\u00e9</h1>\r\n<td>\u00a0</td>\r\n");
    frmHTML& f = Filled(report);
    const QByteArray expected = QByteArray("<h1>Case \x95 r\xe9sum\xe9</h1>\r\n<td>\xa0</td>\r\n\r\n");
    const QString first = dir + "/report.html";
    const QString second = dir + "/copy.html";
    {
        ScriptedDialogs dialogs;
        dialogs.ExpectSaveFile(first).ExpectSaveFile(second);
        QTest::mouseClick(f.cmdSaveAsHTML, Qt::LeftButton);
        QTest::mouseClick(f.cmdSaveAsHTML, Qt::LeftButton);
        EXPECT_EQ(dialogs.asked()[0].prompt, "Save as HTML file");
        EXPECT_EQ(dialogs.asked()[0].request.filter.toStdString(), "HTML files (*.html)|*.html|All Files (*.*)|*.*");
        // A name typed without an extension is saved as a page, whichever file type is chosen.
        EXPECT_EQ(dialogs.asked()[0].request.defaultExt, "html");
    }
    EXPECT_EQ(Read(first), expected);
    EXPECT_EQ(Read(second), expected);
    EXPECT_EQ(theApp().SavePath, second);

    // No keeps the old file; Yes replaces it. The question is the window's own.
    Write(first, "old");
    {
        ScriptedDialogs dialogs;
        dialogs.ExpectSaveFile(first).ExpectMsgBox(platform::vbNo, "Do you want to overwrite the existing file?");
        QTest::mouseClick(f.cmdSaveAsHTML, Qt::LeftButton);
        EXPECT_EQ(dialogs.asked()[1].buttons, 52);
        EXPECT_EQ(dialogs.asked()[1].title, "The file with this name already exists");
        EXPECT_EQ(dialogs.asked()[1].prompt,
                  "           File already exists !!!  \r\rDo you want to overwrite the existing file?");
    }
    EXPECT_EQ(Read(first), "old");
    EXPECT_EQ(theApp().MsgAnswer, "7");
    {
        ScriptedDialogs dialogs;
        dialogs.ExpectSaveFile(first).ExpectMsgBox(platform::vbYes);
        QTest::mouseClick(f.cmdSaveAsHTML, Qt::LeftButton);
    }
    EXPECT_EQ(Read(first), expected);
    EXPECT_EQ(theApp().MsgAnswer, "6");

    // A cancelled dialog writes nothing and leaves the path empty.
    {
        ScriptedDialogs dialogs;
        dialogs.ExpectSaveFile(std::nullopt);
        QTest::mouseClick(f.cmdSaveAsHTML, Qt::LeftButton);
    }
    EXPECT_EQ(theApp().SavePath, "");
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST_F(HtmlViewerWindow, ASaveThatFailsIsReportedAndKeepsTheOldFile)
{
    const QString dir = testenv::FreshDir("viewer-fail");
    frmHTML& f = Filled("<p>new</p>");
    {
        // A folder that does not exist.
        ScriptedDialogs dialogs;
        dialogs.ExpectSaveFile(dir + "/missing/report.html").ExpectMsgBox(platform::vbOK, "could not be saved");
        QTest::mouseClick(f.cmdSaveAsHTML, Qt::LeftButton);
    }
    // A read-only folder: Yes to replacing, the write fails, the old file is still there.
    const QString locked = dir + "/locked";
    ASSERT_TRUE(QDir().mkpath(locked));
    Write(locked + "/report.html", "old");
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    const bool writable = QFileInfo(locked).isWritable();  // root writes anywhere
    {
        ScriptedDialogs dialogs;
        dialogs.ExpectSaveFile(locked + "/report.html").ExpectMsgBox(platform::vbYes);
        if (!writable)
            dialogs.ExpectMsgBox(platform::vbOK, "could not be saved");
        QTest::mouseClick(f.cmdSaveAsHTML, Qt::LeftButton);
    }
    if (!writable) {
        EXPECT_EQ(Read(locked + "/report.html"), "old");
    }
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A name taken by a folder: Yes to replacing, the rename fails, the folder and what it holds
    // stay (nothing is deleted before the new file is complete).
    {
        ScriptedDialogs dialogs;
        dialogs.ExpectSaveFile(locked).ExpectMsgBox(platform::vbYes).ExpectMsgBox(platform::vbOK, "could not be saved");
        QTest::mouseClick(f.cmdSaveAsHTML, Qt::LeftButton);
    }
    EXPECT_EQ(Read(locked + "/report.html"), writable ? QByteArray("<p>new</p>\r\n") : QByteArray("old"));
    EXPECT_EQ(QDir(locked).entryList(QDir::Files | QDir::Hidden).size(), 1);

    // A character outside the code page is written as a character reference, with no word.
    f.SetDocument(QString::fromUtf8("<p>\u4e2d \u0416</p>"));
    {
        ScriptedDialogs dialogs;
        dialogs.ExpectSaveFile(dir + "/cjk.html");
        QTest::mouseClick(f.cmdSaveAsHTML, Qt::LeftButton);
    }
    EXPECT_EQ(Read(dir + "/cjk.html"), "<p>&#20013; &#1046;</p>\r\n");
}

TEST_F(HtmlViewerWindow, PrintsToAPdfFileWithoutAPrinterAndDeletesThePublishedPageOnClose)
{
    const QString dir = testenv::FreshDir("viewer-print");
    const QString page = dir + "/page.html";
    Write(page, "<html><body><table border=1><tr><td>Hydro</td><td>12.5</td></tr></table></body></html>");
    HtmlViewer* v = ShowHtmlViewer();
    ASSERT_TRUE(v->NavigatePage(page));
    theApp().PublishedPagePath = page;
    v->SetQuitEnabled(true);
    v->SetPrintEnabled(true);
    v->SetSaveEnabled(true);
    frmHTML& f = frmHTML::instance();
    EXPECT_TRUE(f.WebBrowser1->toPlainText().contains("Hydro"));
    {
        // The print dialog's "print to file" names the file: it is written, nothing more is asked.
        platform::PrintChoice choice;
        choice.outputFileName = dir + "/page.pdf";
        ScriptedDialogs dialogs;
        dialogs.ExpectChoosePrinter(choice);
        QTest::mouseClick(f.cmdPrint, Qt::LeftButton);
        EXPECT_EQ(dialogs.asked().size(), 1u);
    }
    EXPECT_TRUE(Read(dir + "/page.pdf").startsWith("%PDF"));
    {
        platform::PrintChoice choice;  // names neither an installed printer nor a file
        ScriptedDialogs dialogs;
        dialogs.ExpectChoosePrinter(choice).ExpectSaveFile(dir + "/asked.pdf");
        QTest::mouseClick(f.cmdPrint, Qt::LeftButton);
        EXPECT_EQ(dialogs.asked()[1].prompt, "Print to PDF file");
    }
    EXPECT_TRUE(Read(dir + "/asked.pdf").startsWith("%PDF"));
    {
        ScriptedDialogs dialogs;
        dialogs.ExpectChoosePrinter(std::nullopt);  // cancelled: nothing more is asked
        QTest::mouseClick(f.cmdPrint, Qt::LeftButton);
    }
    // Save as HTML writes the page's own text.
    {
        ScriptedDialogs dialogs;
        dialogs.ExpectSaveFile(dir + "/saved.html");
        QTest::mouseClick(f.cmdSaveAsHTML, Qt::LeftButton);
    }
    EXPECT_EQ(Read(dir + "/saved.html"), Read(page) + "\r\n");
    QTest::mouseClick(f.cmdQuit, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(platform::FindLoadedForm("frmHTML"));
    EXPECT_FALSE(QFileInfo::exists(page));
    theApp().PublishedPagePath.clear();
    // A page that does not exist shows the error page.
    v = ShowHtmlViewer();
    EXPECT_FALSE(v->NavigatePage(dir + "/none.html"));
}

// Printed into a PDF on a full disk (a file size limit in a child process), named in the print
// dialog or in the save dialog after it: the message says the file was not written and why, and
// the file that stood at the name stays as it was.
TEST_F(HtmlViewerWindow, APdfOnAFullDiskIsToldAndKeepsTheOldFile)
{
    QString html = QStringLiteral("<h1>Capacities</h1><table border=1>");
    for (int row = 0; row < 400; ++row)
        html += QStringLiteral("<tr><td>Hydro %1</td><td>%2.5</td></tr>").arg(row).arg(row * 37);
    frmHTML& f = Filled(html + QStringLiteral("</table>"));
    const QString dir = testenv::FreshDir("viewer-full");
    const QString path = dir + "/page.pdf";
    const QByteArray old("old page");
    for (const bool inPrintDialog : {true, false}) {
        for (const rlim_t room : {rlim_t(0), rlim_t(6000)}) {
            Write(path, old);
            const int outcome = testfiles::RunWithFileSizeLimit(room, [&] {
                platform::PrintChoice choice;
                if (inPrintDialog)
                    choice.outputFileName = path;
                ScriptedDialogs dialogs;
                dialogs.ExpectChoosePrinter(choice);
                if (!inPrintDialog)
                    dialogs.ExpectSaveFile(path);
                dialogs.ExpectMsgBox(platform::vbOK, "could not be written");
                QTest::mouseClick(f.cmdPrint, Qt::LeftButton);
                const QStringList told = dialogs.prompts();
                if (told.isEmpty())
                    return 1;
                return told.join(QString()).contains(QString::fromLocal8Bit(std::strerror(EFBIG))) ? 0 : 2;
            });
            EXPECT_EQ(outcome, 0) << inPrintDialog << " " << room
                                  << " bytes of room (1: nothing told, 2: no reason given)";
            EXPECT_EQ(Read(path), old) << inPrintDialog << " " << room;
            EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("page.pdf")});
        }
    }
}

TEST_F(HtmlViewerWindow, CapacityPageShowsTheTableAndGoesWithTheWindow)
{
    CaseModel m;
    AppState& app = theApp();
    NewCase(m, app);
    m.GamsTechnologyCount = 2;
    m.YearCount = 2;
    m.ElementNames.ReDim(2);
    m.ElementNames(1) = "distr_Steam_turbine_1_1";
    m.ElementNames(2) = QString::fromUtf8("\u0412\u0435\u0442\u0435\u0440_1_1");  // Cyrillic
    m.ResultsMatrix.ReDim(2, 2);
    m.ResultsMatrix(1, 1) = 421.6875;
    m.ResultsMatrix(2, 2) = 228.3125;
    MarkResultsCurrent(m, app);
    app.ResultDecimals = 3;
    const ExportStatus status = ExportCapacityWorkbook(m, app, ShowHtmlViewer());
    ASSERT_TRUE(status.ok) << status.message.toStdString();
    frmHTML& f = frmHTML::instance();
    EXPECT_FALSE(f.Picture2->isVisible());
    EXPECT_EQ(f.FlatProgressBar1->value(), 100);
    for (StdButton* b : {f.cmdQuit, f.cmdPrint, f.cmdSaveAsHTML})
        EXPECT_TRUE(b->Enabled());
    const QString text = f.WebBrowser1->toPlainText();
    for (const char* word : {"Technology", "Total Capacity (kW)", "distr_Steam_turbine_1_1", "421.688", "228.312"})
        EXPECT_TRUE(text.contains(word)) << word;
    // A name outside the page's code page is shown, and the page file holds it as references.
    EXPECT_TRUE(text.contains(m.ElementNames(2))) << text.toStdString();
    EXPECT_TRUE(Read(status.path).contains("&#1042;&#1077;&#1090;&#1077;&#1088;_1_1"));
    Settle();
    EXPECT_TRUE(f.grab().save("frmHTML-capacity.png"));
    ASSERT_TRUE(QFileInfo::exists(status.path));
    QTest::mouseClick(f.cmdQuit, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(QFileInfo::exists(status.path));
    app.PublishedPagePath.clear();
}

// The capacity page holds the plan it shows: once the case is solved again with another plan,
// Save as HTML and Print tell so and write nothing; a page put in its place holds no plan.
TEST_F(HtmlViewerWindow, TheCapacityPageOfAnEarlierPlanIsNeitherSavedNorPrinted)
{
    CaseModel& m = theCase();
    AppState& app = theApp();
    NewCase(m, app);
    m.GamsTechnologyCount = 1;
    m.YearCount = 2;
    m.ElementNames.ReDim(1);
    m.ElementNames(1) = "distr_Steam_turbine_1_1";
    m.ResultsMatrix.ReDim(1, 2);
    m.ResultsMatrix(1, 1) = 421.6875;
    MarkResultsCurrent(m, app);
    ASSERT_TRUE(ExportCapacityWorkbook(m, app, ShowHtmlViewer()).ok);
    frmHTML& f = frmHTML::instance();
    m.ResultsMatrix(1, 1) = 500;
    ScriptedDialogs dialogs;
    for (StdButton* b : {f.cmdSaveAsHTML, f.cmdPrint}) {
        dialogs.ExpectMsgBox(platform::vbOK, "an earlier plan of the case");
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_TRUE(dialogs.asked().back().prompt.contains("Make the capacity page again"));
    }
    f.SetDocument("<p>another page</p>");
    dialogs.ExpectSaveFile(std::nullopt);
    QTest::mouseClick(f.cmdSaveAsHTML, Qt::LeftButton);
    NewCase(m, app);
}

// The keyboard does not stay in the page: Tab walks the page's links, Ctrl+Tab and Ctrl+Shift+Tab
// leave the page for the first and the last enabled button, Enter presses the focused button, and
// Esc and Ctrl+W close the window as Quit does (the published page goes with it), but not while
// the page is being produced.
TEST_F(HtmlViewerWindow, TheKeysLeaveThePageForTheButtonsAndCloseTheWindowAsQuitDoes)
{
    QString links;
    for (int i = 1; i <= 4; ++i)
        links += QStringLiteral("<p><a href=\"#s%1\">Section %1</a></p>").arg(i);
    const auto focus = [] { return QApplication::focusWidget(); };
    const auto shown = [&](frmHTML& w) {
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        w.WebBrowser1->setFocus();
    };
    frmHTML* w = &Filled(links);
    shown(*w);
    for (int i = 0; i < 12; ++i)
        QTest::keyClick(focus(), Qt::Key_Tab);
    EXPECT_EQ(focus(), w->WebBrowser1) << "Tab stays with the links";
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        StdButton* button;
    } moves[] = {
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, w->cmdSaveAsHTML},
        {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, w->cmdQuit},
        {"Ctrl+Shift+Tab, Tab key", Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, w->cmdQuit},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.name);
        w->WebBrowser1->setFocus();
        QTest::keyClick(focus(), m.key, m.modifiers);
        EXPECT_EQ(focus(), m.button);
    }
    // Save as HTML disabled, Ctrl+Tab goes to Print.
    w->SetSaveEnabled(false);
    w->WebBrowser1->setFocus();
    QTest::keyClick(focus(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(focus(), w->cmdPrint);
    w->SetSaveEnabled(true);
    // Enter on the button the keys reached presses it.
    {
        ScriptedDialogs dialogs;
        dialogs.ExpectSaveFile(std::nullopt);
        w->WebBrowser1->setFocus();
        QTest::keyClick(focus(), Qt::Key_Tab, Qt::ControlModifier);
        QTest::keyClick(focus(), Qt::Key_Return);
        EXPECT_EQ(dialogs.asked().size(), 1u);
    }
    w->WebBrowser1->setFocus();
    QTest::keyClick(focus(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(focus(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(platform::FindLoadedForm("frmHTML")) << "Enter on Quit";

    const QString page = testenv::FreshDir("viewer-keys") + "/page.html";
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } closers[] = {
        {"Esc", Qt::Key_Escape, Qt::NoModifier},
        {"Ctrl+W", Qt::Key_W, Qt::ControlModifier},
    };
    for (const auto& c : closers)
        for (const bool inPage : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (inPage ? " in the page" : " on a button"));
            Write(page, "<p>page</p>");
            theApp().PublishedPagePath = page;
            w = &Filled(links);
            shown(*w);
            if (!inPage)
                w->cmdPrint->setFocus();
            // While the page is being produced the window stays.
            w->SetQuitEnabled(false);
            QTest::keyClick(focus(), c.key, c.modifiers);
            QApplication::processEvents();
            ASSERT_TRUE(platform::FindLoadedForm("frmHTML"));
            w->SetQuitEnabled(true);
            QTest::keyClick(focus(), c.key, c.modifiers);
            QApplication::processEvents();
            EXPECT_FALSE(platform::FindLoadedForm("frmHTML"));
            EXPECT_FALSE(QFileInfo::exists(page));
        }
    theApp().PublishedPagePath.clear();
}
