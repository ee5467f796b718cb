// The common-dialog control through the scripted dialogs: the case manager's folder browse, the
// cancel rule, file results, custom colours, font sizes, the print dialog, help and the bag.
#include "RecordingShell.h"
#include "controls/inputs/commondialog/CDlg.h"

#include "ScriptedDialogs.h"
#include "platform/runtime/HostPath.h"
#include "platform/runtime/RunError.h"
#include "platform/runtime/Shell.h"
#include "platform/ui/CurrentPrinter.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

using namespace platform;
using zeltan::CDlg;

namespace {

// Runs f and returns the number of the RunError it threw, or 0 if it threw nothing. Other
// exceptions pass through and fail the test.
int ErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const RunError& e) {
        return e.number();
    }
    return 0;
}

}  // namespace

// Answers are queued on the scripted dialogs first and used up by the Show calls in order; what
// the control asked for is read back from the double afterwards.
TEST(CDlg, CaseManagerBrowseAndTheCancelRule)
{
    QWidget host;
    auto* dlg = new CDlg(&host);
    ScriptedDialogs dialogs;
    dialogs.ExpectBrowseFolder(QStringLiteral("/data/cases"));
    dlg->SetDialogTitle(QStringLiteral("Select Folder With ZELTAN Files ..."));
    dlg->SetFolderPath(QString());
    dlg->SetFlags(16);
    // The owner stays 0 until a dialog is shown, and then holds the handle of the window that
    // contains the control.
    EXPECT_EQ(dlg->OwnerHwnd(), 0);
    dlg->ShowBrowseForFolder();
    EXPECT_EQ(dlg->FolderPath(), "/data/cases");
    EXPECT_EQ(dialogs.asked().back().prompt, "Select Folder With ZELTAN Files ...");
    EXPECT_EQ(dlg->OwnerHwnd(), WindowHandle(&host));

    // Cancelled: the path is emptied, or with CancelError the error and the path kept.
    dialogs.ExpectBrowseFolder(std::nullopt).ExpectBrowseFolder(std::nullopt);
    // Two cancels are queued, one for each setting. The error case has to come first: it proves
    // the path is kept, which could not be seen once the second cancel had emptied it.
    dlg->SetCancelError(true);
    EXPECT_EQ(ErrorOf([&] { dlg->ShowBrowseForFolder(); }), 32755);
    EXPECT_EQ(dlg->FolderPath(), "/data/cases");
    dlg->SetCancelError(false);
    dlg->ShowBrowseForFolder();
    EXPECT_EQ(dlg->FolderPath(), "");
}

TEST(CDlg, FileDialogsHandTheRequestAndReadTheResult)
{
    QWidget host;
    auto* dlg = new CDlg(&host);
    ScriptedDialogs dialogs;
    dlg->SetFilter(QStringLiteral("ZELTAN files (*.zeltan)|*.zeltan|All Files (*.*)|*.*"));
    // The getter returns the filter with its bars turned into null characters, while the request
    // further down carries the bars again.
    EXPECT_EQ(dlg->Filter(), QStringLiteral("ZELTAN files (*.zeltan)") + QChar(0) + QStringLiteral("*.zeltan") + QChar(0) +
                                 QStringLiteral("All Files (*.*)") + QChar(0) + QStringLiteral("*.*"));
    dlg->SetFlags(0x1000 | 0x200 | 2 | 4);
    dlg->SetInitDir(QStringLiteral("C:\\Zeltan\\input"));
    dlg->SetDefaultExt(QStringLiteral("zeltan"));
    // This name must not reach the dialog: the request's fileName is checked to be empty.
    dlg->SetFileName(QStringLiteral("ignored.zeltan"));
    dialogs.ExpectOpenFile(QStringLiteral("/home/u/cases/region.v2.zeltan"));
    dlg->ShowOpen();
    // r refers to the latest request and is read before the next dialog adds another.
    const FileDialogRequest& r = dialogs.asked().back().request;
    EXPECT_EQ(r.filter, "ZELTAN files (*.zeltan)|*.zeltan|All Files (*.*)|*.*");
    // No index was set, so this is the default, and the result leaves it at 1.
    EXPECT_EQ(r.filterIndex, 1);
    EXPECT_TRUE(r.multiSelect && r.fileMustExist && r.overwritePrompt);
    // The expected value goes through HostPath too, so the check holds for whatever folder the
    // host maps the path to.
    EXPECT_EQ(r.initialDir, HostPath(QStringLiteral("C:\\Zeltan\\input")));
    EXPECT_EQ(r.fileName, "");
    EXPECT_EQ(dlg->FileName(), "/home/u/cases/region.v2.zeltan");
    EXPECT_EQ(dlg->FileTitle(), "region.v2.zeltan");
    // Offsets count from 0: "/home/u/cases/" is 14 characters, so the name starts at 14. The
    // extension starts after the last dot, the one at 23, so the dot before "v2" does not count.
    EXPECT_EQ(dlg->FileOffset(), 14);
    EXPECT_EQ(dlg->ExtensionOffset(), 24);
    EXPECT_EQ(dlg->FilterIndex(), 1);

    // Several files: the folder alone; a name without an extension: the offset is its length.
    dialogs.ExpectOpenFile(QStringLiteral("/tmp") + QChar(0) + QStringLiteral("a") + QChar(0) + QStringLiteral("b"));
    dlg->ShowOpen();
    EXPECT_EQ(dlg->FileName(), "/tmp");
    dialogs.ExpectSaveFile(QStringLiteral("/tmp/README"));
    dlg->ShowSave();
    EXPECT_EQ(dlg->ExtensionOffset(), 11);
    // A path longer than MaxFileSize counts as a cancel; 32767 overflows before any dialog.
    dlg->SetMaxFileSize(5);
    // The path has 11 characters against a limit of 5. CancelError is off, so no error is raised,
    // and the earlier file name stays, unlike the folder path, which a cancel empties.
    dialogs.ExpectSaveFile(QStringLiteral("/tmp/longer"));
    dlg->ShowSave();
    EXPECT_EQ(dlg->FileName(), "/tmp/README");
    dlg->SetMaxFileSize(32767);
    // No answer is queued for this call or the ShowSave below, so the errors must come before a
    // dialog is asked for. 32767 is the largest signed 16-bit value and gives error 6; a negative
    // size gives error 5.
    EXPECT_EQ(ErrorOf([&] { dlg->ShowOpen(); }), 6);
    dlg->SetMaxFileSize(-1);
    EXPECT_EQ(ErrorOf([&] { dlg->ShowSave(); }), 5);
}

TEST(CDlg, ColoursFontsActionAndDesignMode)
{
    QWidget host;
    auto* dlg = new CDlg(&host);
    ScriptedDialogs dialogs;
    QList<quint32> chosen;
    // Sixteen distinct values, 0x007, 0x107 up to 0xF07, so that a lost or misplaced entry would
    // show in the comparison.
    for (int i = 0; i < 16; ++i)
        chosen << quint32(i * 0x100 + 7);
    dialogs.ExpectChooseColor(0x0000FF, chosen).ExpectChooseColor(0x00FF00);
    dlg->SetColor(0x123456);   // not handed in
    dlg->ShowColor();
    EXPECT_EQ(dlg->Color(), 0x0000FFu);
    // The first dialog is handed sixteen zeros. The second is handed the colours the first one
    // returned, so the control keeps them between calls.
    EXPECT_EQ(dialogs.customColorsAsked()[0], QList<quint32>(16, 0));
    // Assigning 3 opens the colour dialog just as ShowColor does, and the number can be read back
    // afterwards.
    dlg->SetAction(3);
    EXPECT_EQ(dlg->Action(), 3);
    EXPECT_EQ(dialogs.customColorsAsked()[1], chosen);
    EXPECT_EQ(dlg->Color(), 0x00FF00u);

    // Heights are negative pixel heights, and the sizes match points at 96 dpi in whole numbers:
    // 16 * 72 / 96 = 12, while 11 gives 8.25 and is expected as 8, and 15 gives 11.25 and is
    // expected as 11.
    const struct {
        int height;
        float size;
    } fonts[] = {{-16, 12}, {-12, 9}, {-11, 8}, {-15, 11}};
    for (const auto& f : fonts) {
        FontChoice font;
        font.faceName = QStringLiteral("Tahoma");
        font.height = f.height;
        font.weight = 700;
        font.italic = true;
        dialogs.ExpectChooseFont(font);
        dlg->ShowFont();
        EXPECT_EQ(dlg->FontSize(), f.size) << f.height;
    }
    EXPECT_TRUE(dlg->FontBold());
    EXPECT_TRUE(dlg->FontItalic());
    EXPECT_EQ(dlg->FontName(), "Tahoma");
    dialogs.ExpectChooseFont(std::nullopt);
    dlg->SetCancelError(true);
    // Action 4 opens the font dialog and follows the same cancel rule, raising the error and
    // leaving the font as it was.
    EXPECT_EQ(ErrorOf([&] { dlg->SetAction(4); }), 32755);
    EXPECT_EQ(dlg->FontName(), "Tahoma");

    // 7 is refused with error 380, while 0 is accepted and opens nothing.
    EXPECT_EQ(ErrorOf([&] { dlg->SetAction(7); }), 380);
    dlg->SetAction(0);
    EXPECT_EQ(dlg->Action(), 0);
    // From here on the control is in design mode. Setting FileTitle or Action now fails with 387,
    // even for the value 0 that was accepted just before.
    AmbientProperties designer = dlg->Ambient();
    designer.UserMode = false;
    dlg->SetAmbient(designer);
    EXPECT_EQ(ErrorOf([&] { dlg->SetFileTitle(QStringLiteral("x")); }), 387);
    EXPECT_EQ(ErrorOf([&] { dlg->SetAction(0); }), 387);
    // The requested 3000 x 100 is ignored in both directions: the control keeps its fixed size of
    // 420 x 420.
    dlg->Move(0, 0, 3000, 100);
    EXPECT_EQ(dlg->Width(), 420);
    EXPECT_EQ(dlg->Height(), 420);
}

TEST(CDlg, PrinterAndHelp)
{
    // The first name in the list becomes the current printer, which is why the dialog is asked
    // with "Office".
    SetInstalledPrinters(QStringList{"Office", "Plotter"});
    QWidget host;
    auto* dlg = new CDlg(&host);
    ScriptedDialogs dialogs;
    PrintChoice choice;
    choice.deviceName = QStringLiteral("Plotter");
    choice.copies = 3;
    choice.orientation = 2;
    choice.paperSize = 9;
    choice.flags = 0x40000;
    // The same choice is queued twice, so the two runs differ in PrinterDefault alone.
    dialogs.ExpectChoosePrinter(choice).ExpectChoosePrinter(choice);
    dlg->SetFromPage(1);
    dlg->SetToPage(4);
    dlg->ShowPrinter();
    EXPECT_EQ(dialogs.printsAsked()[0].printerName, "Office");
    EXPECT_EQ(dialogs.printsAsked()[0].toPage, 4);
    EXPECT_EQ(dlg->PrinterName(), "Plotter");
    EXPECT_EQ(dlg->Copies(), 3);
    EXPECT_EQ(dlg->Orientation(), 2);
    EXPECT_EQ(dlg->Flags(), 0x40000);
    // The names are stored one after another from offset 8, each ended by a null character. The
    // empty driver name takes position 8, "Plotter" starts at 9, and 9 + 7 + 1 puts the output
    // name at 17.
    EXPECT_EQ(dlg->PrinterExtraDriverOffset(), 8);
    EXPECT_EQ(dlg->PrinterExtraDeviceOffset(), 9);
    EXPECT_EQ(dlg->PrinterExtraOutputOffset(), 17);
    EXPECT_EQ(dlg->PrinterExtraExtra().size(), 100);
    EXPECT_TRUE(dlg->PrinterExtraExtra().startsWith(QChar(0) + QStringLiteral("Plotter") + QChar(0)));
    EXPECT_EQ(CurrentPrinter().DeviceName, "Office");   // PrinterDefault False
    dlg->SetPrinterDefault(true);
    dlg->ShowPrinter();
    // With PrinterDefault on, the choice is also carried over to the current printer, including
    // copies and orientation.
    EXPECT_EQ(CurrentPrinter().DeviceName, "Plotter");
    EXPECT_EQ(CurrentPrinter().Copies, 3);
    EXPECT_EQ(CurrentPrinter().Orientation, 2);
    // The printer list lives outside the control, so the test's own list is taken back here to
    // keep it from reaching later tests.
    SetInstalledPrinters(std::nullopt);

    RecordingShell recording;
    dlg->SetHelpFile(QStringLiteral("C:\\Zeltan\\help\\index.html"));
    dlg->SetHelpContext(120);
    dlg->SetHelpKey(QStringLiteral("units"));
    // Command 1 opens the help file at the context number and 257 at the key. Command 2 must open
    // nothing, even with file, context and key all set.
    const struct {
        int command;
        QString anchor;
    } commands[] = {{1, QStringLiteral("#120")}, {257, QStringLiteral("#units")}, {2, QString()}};
    for (const auto& c : commands) {
        // Cleared on each pass, or the entry of the command before would spoil the check that
        // nothing was opened.
        recording.opened.clear();
        dlg->SetHelpCommand(qint16(c.command));
        dlg->ShowHelp();
        if (c.anchor.isEmpty())
            EXPECT_TRUE(recording.opened.isEmpty());
        else
            EXPECT_EQ(recording.opened, QStringList{HostPath(QStringLiteral("C:\\Zeltan\\help\\index.html")) + c.anchor});
    }
}

TEST(CDlg, BagHoldsThirtySevenKeysInOrder)
{
    QWidget host;
    auto* dlg = new CDlg(&host);
    // An empty bag gives the defaults, and saving those writes no entries, so a property is stored
    // only when it differs from its default.
    PropertyBag empty;
    dlg->ReadProperties(empty);
    EXPECT_EQ(dlg->Orientation(), 1);
    EXPECT_EQ(dlg->MaxFileSize(), 260);
    EXPECT_EQ(dlg->FontSize(), 8.0f);
    EXPECT_EQ(dlg->Copies(), 1);
    PropertyBag none;
    dlg->WriteProperties(none);
    EXPECT_EQ(none.Count(), 0);

    // Every key set away from its default, then saved and read back.
    const QStringList keys = {"Color", "CancelError", "Flags", "DefaultExt", "FileName", "Filter", "InitDir",
                              "DialogTitle", "FileTitle", "Copies", "FilterIndex", "MaxFileSize", "FileOffset",
                              "ExtensionOffset", "FontBold", "FontName", "FontSize", "FontStrikeThru", "FontUnderLine",
                              "FontCharSet", "FontItalic", "hDC", "PrinterDefault", "Min", "Max", "FromPage", "ToPage",
                              "Orientation", "Action", "HelpCommand", "HelpContext", "HelpFile", "HelpKey",
                              "PrinterName", "PrinterDefaultSource", "FolderPath", "BrowseSpecialFolder"};
    // Stops the test if the list is edited wrongly. Its order matters as well, since it is
    // compared with the order in which WriteProperties stores the keys.
    ASSERT_EQ(keys.size(), 37);
    PropertyBag full;
    for (const QString& k : keys) {
        // The value's type follows the key: true for flags, the key plus "?" for texts, 9.5 for
        // the font size and 3 for the rest, FontCharSet included. Each has to differ from its
        // default, or the key would be left out on saving and the comparison of keys would fail.
        QVariant v;
        if (k.startsWith("Font") && (k.endsWith("Bold") || k.endsWith("Thru") || k.endsWith("Line") || k.endsWith("Italic")))
            v = true;
        else if (k == "CancelError" || k == "PrinterDefault")
            v = true;
        else if (k == "DefaultExt" || k == "FileName" || k == "Filter" || k == "InitDir" || k == "DialogTitle" ||
                 k == "FileTitle" || k == "FontName" || k == "HelpFile" || k == "HelpKey" || k == "PrinterName" ||
                 k == "FolderPath")
            v = k + QStringLiteral("?");
        else if (k == "FontSize")
            v = 9.5f;
        else
            v = 3;
        full.SetEntry(k, v);
    }
    dlg->ReadProperties(full);
    EXPECT_EQ(dlg->Action(), 3);   // stored only: no dialog was asked (the double would fail)
    PropertyBag written;
    dlg->WriteProperties(written);
    EXPECT_EQ(written.Keys(), keys);
    // Equal text is accepted too, because a value may come back in another type than the one put
    // in, such as a number stored with a different width.
    for (const QString& k : keys)
        EXPECT_TRUE(PropertyBag::SameValue(written.ReadProperty(k), full.ReadProperty(k)) ||
                    written.ReadProperty(k).toString() == full.ReadProperty(k).toString())
            << k.toStdString();
}
