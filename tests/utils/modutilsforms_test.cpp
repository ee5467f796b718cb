// The shared helpers that act on windows.
#include "platform/runtime/Dialogs.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/Settings.h"
#include "platform/ui/Form.h"
#include "platform/ui/Twips.h"
#include "support/FolderWatch.h"
#include "support/LockHolder.h"
#include "utils/modFunction.h"
#include "utils/modUtilsForms.h"

#include <gtest/gtest.h>

using namespace zeltan;

namespace {

class frmBook : public platform::Form {
public:
    frmBook() : Form(QStringLiteral("frmBook")) {}
    static frmBook& instance() { return platform::instance<frmBook>(); }
};

QString Stored(const QString& section, const QString& key)
{
    return platform::GetSetting("ZELTAN", section, key, "<absent>");
}

}  // namespace

TEST(FormSettings, KeysAndRoundTrip)
{
    platform::DeleteSetting("ZELTAN");
    frmBook& book = frmBook::instance();
    book.Move(1500, 3000, 6000, 4500);
    const double left = book.Left(), top = book.Top(), width = book.Width(), height = book.Height();

    // Never saved: nothing changes.
    LoadFormSettings(book, true, true, false, false);
    EXPECT_EQ(book.Left(), left);
    EXPECT_EQ(book.Width(), width);

    {
        // The window's values go into the settings file in one write.
        testfiles::FolderWatch watch(platform::SettingsFolder());
        SaveFormSettings(book, true, true, false, false);
        EXPECT_EQ(watch.Take("ZELTAN.ini").writes, 1);
    }
    EXPECT_EQ(Stored("Position", "frmBook_X"), QString::number(left));
    EXPECT_EQ(Stored("Position", "frmBook_Y"), QString::number(top));
    EXPECT_EQ(Stored("Dimensions", "frmBook_Width"), QString::number(width));
    EXPECT_EQ(Stored("Dimensions", "frmBook_Height"), QString::number(height));
    EXPECT_EQ(Stored("Colors", "frmBook_Forecolor"), "<absent>");
    EXPECT_EQ(Stored("Captions", "frmBook_Caption"), "<absent>");

    book.Move(0, 0, 3000, 3000);
    LoadFormSettings(book, true, true, false, false);
    EXPECT_EQ(book.Left(), left);
    EXPECT_EQ(book.Top(), top);
    EXPECT_EQ(book.Width(), width);
    EXPECT_EQ(book.Height(), height);
    book.Unload();
}

TEST(FormSettings, ColoursAndCaptionAndPartialFailure)
{
    platform::DeleteSetting("ZELTAN");
    frmBook& book = frmBook::instance();
    book.SetCaption("Help");
    book.SetForeColor(0x000000FF);
    book.SetBackColor(0x8000000F);
    SaveFormSettings(book, false, false, true, true);
    EXPECT_EQ(Stored("Colors", "frmBook_Forecolor"), "255");
    EXPECT_EQ(Stored("Colors", "frmBook_Backcolor"), QString::number(static_cast<qint32>(0x8000000F)));
    EXPECT_EQ(Stored("Captions", "frmBook_Caption"), "Help");

    book.SetForeColor(0);
    book.SetCaption("Other");
    LoadFormSettings(book, false, false, true, true);
    EXPECT_EQ(book.ForeColor(), 0x000000FFu);
    EXPECT_EQ(book.BackColor(), 0x8000000Fu);
    EXPECT_EQ(book.Caption(), "Help");

    // A width that was never stored stops the restore before the move; the colours applied stay.
    book.Move(600, 600);
    const double left = book.Left();
    platform::SaveSetting("ZELTAN", "Position", "frmBook_X", "9000");
    book.SetForeColor(0);
    LoadFormSettings(book, true, false, false, false);
    EXPECT_EQ(book.Left(), left);
    EXPECT_EQ(book.ForeColor(), 0u);
    EXPECT_EQ(book.BackColor(), 0x8000000Fu);
    // So does a back colour that was never stored: the fore colour read before it is applied
    // and stays, and the window does not move.
    platform::DeleteSetting("ZELTAN", "Colors", "frmBook_Backcolor");
    book.SetBackColor(0x00FFFFFF);
    LoadFormSettings(book, false, false, true, false);
    EXPECT_EQ(book.ForeColor(), 0x000000FFu);
    EXPECT_EQ(book.BackColor(), 0x00FFFFFFu);
    EXPECT_EQ(book.Left(), left);
    // A fraction rounds half to even.
    platform::SaveSetting("ZELTAN", "Position", "frmBook_X", "1502.5");
    LoadFormSettings(book, false, false, false, false);
    EXPECT_EQ(book.Left(), 1500);  // 1502 twips is not a whole pixel; the window snaps to 100 px
    book.Unload();
}

TEST(IsFormLoaded, ExactNameAndNeverCreates)
{
    EXPECT_FALSE(IsFormLoaded("frmBook"));
    EXPECT_EQ(platform::FindLoadedForm("frmBook"), nullptr);
    frmBook::instance();
    EXPECT_TRUE(IsFormLoaded("frmBook"));
    EXPECT_FALSE(IsFormLoaded("frmbook"));
    frmBook::instance().Unload();
    EXPECT_FALSE(IsFormLoaded("frmBook"));
}

TEST(CenterForm, CentredOnTheScreen)
{
    frmBook& book = frmBook::instance();
    book.Move(0, 0, 4500, 3000);
    CenterForm(book);
    EXPECT_NEAR(book.Left(), (platform::Screen::Width() - book.Width()) / 2, platform::TwipsPerPixelX);
    EXPECT_NEAR(book.Top(), (platform::Screen::Height() - book.Height()) / 2, platform::TwipsPerPixelY);
    EXPECT_EQ(book.Width(), 4500);
    EXPECT_EQ(SetTopMost(book, true) != 0, true);
    EXPECT_TRUE(book.windowFlags() & Qt::WindowStaysOnTopHint);
    SetTopMost(book, false);
    EXPECT_FALSE(book.windowFlags() & Qt::WindowStaysOnTopHint);
    book.Unload();
}

// A window's place saved while another copy of the program holds the settings file's lock (inside
// its own save, which ends by writing its version of the file) returns at once, is read from
// memory, and is written once that copy lets go, on the file it left.
TEST(FormSettings, SavedWhileAnotherCopyHoldsTheFileWaitsForItWithoutWaitingTheWindow)
{
    platform::DeleteSetting("ZELTAN");
    platform::SaveSetting("ZELTAN", "Position", "frmOther_X", "1");
    const QString ini = platform::SettingsFolder() + "/ZELTAN.ini";
    frmBook& book = frmBook::instance();
    book.Move(1500, 3000, 6000, 4500);
    {
        testfiles::LockHolder other(ini + ".lock", [&] {
            platform::SaveFileAtomic(ini, "[Position]\nfrmOther_X=\"1\"\nfrmOther_Y=\"2\"\n");
        });
        ASSERT_TRUE(other.Holding());
        const QByteArray before = *platform::ReadFileBytes(ini);
        SaveFormSettings(book, true, true, false, false);
        EXPECT_TRUE(other.Holding()) << "the window waited for the other copy";
        EXPECT_EQ(*platform::ReadFileBytes(ini), before) << "written without the lock";
        EXPECT_EQ(Stored("Position", "frmBook_X"), QString::number(book.Left()));
        other.LetGo();
    }
    EXPECT_TRUE(testfiles::EventLoopUntil([&] {
        return platform::ReadFileBytes(ini).value_or("").contains("frmBook_Height");
    }));
    EXPECT_EQ(Stored("Position", "frmOther_Y"), "2");
    EXPECT_EQ(Stored("Dimensions", "frmBook_Width"), QString::number(book.Width()));
    book.Unload();
}
