// The text box and command button constituents: writable key codes, Change, selection,
// alignment numbering, the beep and the queued Tab.
#include "platform/ui/TextBox.h"
#include "platform/ui/UserControl.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform;

TEST(TextBox, KeyPressCodesSwallowOrReplaceCharacters)
{
    QWidget host;
    auto* box = new TextBox(&host);
    box->Move(0, 0, 1500, 300);
    host.show();
    QStringList keys;
    QObject::connect(box, &TextBox::KeyPress, box, [&](int& k) {
        keys << QString::number(k);
        if (k == 'x')
            k = 0;                 // swallowed
        else if (k >= 'a' && k <= 'z')
            k -= 32;               // upper case instead
        else if (k == '1')
            k = 0xE9;              // an ANSI code beyond ASCII
    });
    int changes = 0;
    QObject::connect(box, &TextBox::Change, box, [&] { ++changes; });
    QTest::keyClicks(box->Edit(), QStringLiteral("axb1"));
    EXPECT_EQ(box->Text(), QString::fromUtf8("AB\u00e9"));
    EXPECT_EQ(keys.join(','), QStringLiteral("97,120,98,49"));
    EXPECT_EQ(changes, 3);
    QTest::keyClick(box->Edit(), Qt::Key_Backspace);
    EXPECT_EQ(keys.last(), QStringLiteral("8"));
    EXPECT_EQ(box->Text(), QStringLiteral("AB"));

    // KeyDown with the code set to 0 keeps the key from the box.
    QObject::connect(box, &TextBox::KeyDown, box, [](int& code, int&) {
        if (code == 46)
            code = 0;
    });
    box->SetSelStart(0);
    QTest::keyClick(box->Edit(), Qt::Key_Delete);
    EXPECT_EQ(box->Text(), QStringLiteral("AB"));
}

TEST(TextBox, TextSelectionAndAlignment)
{
    TextBox box;
    int changes = 0;
    QObject::connect(&box, &TextBox::Change, &box, [&] { ++changes; });
    box.SetText(QStringLiteral("hello world"));
    box.SetText(QStringLiteral("hello world"));   // the same text: no Change
    EXPECT_EQ(changes, 1);
    box.SetSelStart(6);
    box.SetSelLength(50);
    EXPECT_EQ(box.SelLength(), 5);
    EXPECT_EQ(box.SelText(), QStringLiteral("world"));
    box.SetSelText(QStringLiteral("there"));
    EXPECT_EQ(box.Text(), QStringLiteral("hello there"));
    EXPECT_EQ(changes, 2);
    box.SetMaxLength(5);
    EXPECT_EQ(box.Text(), QStringLiteral("hello"));

    const struct {
        int textAlign;
        int alignment;
    } align[] = {{1, 0}, {2, 2}, {3, 1}};
    for (const auto& a : align) {
        box.SetTextAlign(a.textAlign);
        EXPECT_EQ(box.Alignment(), a.alignment);
        EXPECT_EQ(box.TextAlign(), a.textAlign);
    }
    box.SetTextAlign(4);   // ignored
    EXPECT_EQ(box.TextAlign(), 3);
}

TEST(TextBox, QueuedTabMovesTheFocusAndBeepsAreCounted)
{
    QWidget host;
    auto* a = new TextBox(&host);
    auto* b = new CommandButton(&host);
    a->Move(0, 0, 1500, 300);
    b->Move(0, 400, 1500, 300);
    host.show();
    QApplication::setActiveWindow(&host);
    a->SetFocus();
    int got = 0;
    QObject::connect(b, &CommandButton::GotFocus, b, [&] { ++got; });
    QueueTab();
    EXPECT_TRUE(a->Edit()->hasFocus());   // not yet: the Tab is only posted
    QApplication::processEvents();
    EXPECT_TRUE(b->Button()->hasFocus());
    EXPECT_EQ(got, 1);

    int beeps = 0;
    SetBeepHandler([&] { ++beeps; });
    Beep();
    SetBeepHandler({});
    EXPECT_EQ(beeps, 1);
}

// A control whose box reports to it is destroyed while the box holds the focus: Qt takes the focus
// on the way out, after the control's own part is gone, so no Validate or LostFocus may reach it.
namespace {
struct BoxOwner : UserControl {
    TextBox* box;
    bool* gone;
    int* lateEvents;
    BoxOwner(QWidget* parent, bool* g, int* late) : UserControl(parent), box(new TextBox(this)), gone(g), lateEvents(late)
    {
        box->Move(0, 0, 1500, 300);
        setFocusProxy(box);
        connect(box, &TextBox::LostFocus, this, [this] { *lateEvents += *gone; });
        connect(box, &TextBox::Validate, this, [this](bool&) { *lateEvents += *gone; });
    }
    ~BoxOwner() override { *gone = true; }
};
}  // namespace

TEST(TextBox, DestroyingTheOwnerOfAFocusedBoxRaisesNoEventIntoIt)
{
    QWidget host;
    bool gone = false;
    int late = 0;
    auto* owner = new BoxOwner(&host, &gone, &late);
    host.show();
    QApplication::setActiveWindow(&host);
    owner->box->SetFocus();
    ASSERT_TRUE(owner->box->Edit()->hasFocus());
    delete owner;
    EXPECT_TRUE(gone);
    EXPECT_EQ(late, 0);
}
