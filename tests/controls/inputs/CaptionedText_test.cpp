// The captioned input box: layout, typing through the key filter, automatic tab, focus relays,
// the focus look, formatting on leaving, and its bag.
#include "controls/inputs/captionedinput/CaptionedText.h"

#include "ScriptedDialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform;
using zeltan::CaptionedText;

namespace {

struct Placed {
    QWidget host;
    CaptionedText* box = new CaptionedText(&host);
    QLineEdit* next = new QLineEdit(&host);   // the host's next control
    int beeps = 0;
    Placed()
    {
        host.resize(400, 200);
        box->Move(0, 0, 3000, 1200);
        next->move(250, 150);
        PropertyBag empty;
        box->ReadProperties(empty);
        host.show();
        QApplication::setActiveWindow(&host);
        Leave();
        SetBeepHandler([this] { ++beeps; });
    }
    ~Placed() { SetBeepHandler({}); }
    void Focus()
    {
        box->txttext->SetFocus();
        QApplication::processEvents();
    }
    void Leave()
    {
        next->setFocus();
        QApplication::processEvents();
    }
    void Type(const QString& keys)
    {
        QTest::keyClicks(box->txttext->Edit(), keys);
        QApplication::processEvents();
    }
};

}  // namespace

TEST(CaptionedText, LayoutBelowTheHeader)
{
    Placed p;
    p.box->Move(0, 0, 100, 100);
    EXPECT_EQ(p.box->Width(), 190);
    EXPECT_EQ(p.box->Height(), 325);
    p.box->Move(0, 0, 3000, 1200);
    EXPECT_DOUBLE_EQ(p.box->txttext->Top() * 15, 430);   // 22 pixels of header, 100 twips
    EXPECT_DOUBLE_EQ(p.box->txttext->Left() * 15, 50);
    EXPECT_DOUBLE_EQ(p.box->txttext->Width() * 15, 2900);
    p.box->SetTextBoxTop(200);
    EXPECT_DOUBLE_EQ(p.box->txttext->Top() * 15, 630);
    EXPECT_EQ(p.box->CaptionFrame1->width(), 200);
}

TEST(CaptionedText, TypingThroughTheFilter)
{
    Placed p;
    p.box->SetInputType(2);
    EXPECT_EQ(p.box->Text(), "0");
    p.Focus();
    p.Type(QStringLiteral("12.5-,"));   // OnFocusSelect: the first key replaces the 0
    EXPECT_EQ(p.box->Text(), "12.5");
    EXPECT_EQ(p.beeps, 2);
    p.box->SetText(QStringLiteral("1.2.3"));
    p.Leave();
    EXPECT_EQ(p.box->Text(), "0");

    // Proper case capitalises each word, and again after the focus came back.
    p.box->SetInputType(0);
    p.box->SetCharCase(3);
    p.Focus();
    p.Type(QStringLiteral("new york"));
    EXPECT_EQ(p.box->Text(), "New York");
    p.Leave();
    p.Focus();
    p.box->txttext->SetSelStart(8);
    p.Type(QStringLiteral(" x"));
    EXPECT_EQ(p.box->Text(), "New York X");

    // A host that zeroes the code in type 1 still hears the beep.
    p.box->SetInputType(1);
    p.box->SetCharCase(0);
    p.beeps = 0;
    QObject::connect(p.box, &CaptionedText::KeyPress, p.box, [](int& k) {
        if (k == 'q')
            k = 0;
    });
    p.Focus();
    p.Type(QStringLiteral("aqb"));
    EXPECT_EQ(p.box->Text(), "ab");
    EXPECT_EQ(p.beeps, 1);
}

TEST(CaptionedText, TabsAndFocusRelays)
{
    Placed p;
    // Enter moves on with EnterExitKey.
    p.box->SetEnterExitKey(true);
    p.Focus();
    QTest::keyClick(p.box->txttext->Edit(), Qt::Key_Return);
    for (int i = 0; i < 3; ++i)   // the Tab, then the hidden button's Tab
        QApplication::processEvents();
    EXPECT_FALSE(p.box->txttext->Edit()->hasFocus());

    // AutoTab: the fifth character of five moves the focus on.
    p.box->SetEnterExitKey(false);
    p.box->SetAutoTab(true);
    p.box->SetMaxLength(5);
    p.box->SetText(QString());
    p.Focus();
    p.Type(QStringLiteral("abcd"));
    EXPECT_TRUE(p.box->txttext->Edit()->hasFocus());
    p.Type(QStringLiteral("e"));
    EXPECT_FALSE(p.box->txttext->Edit()->hasFocus());

    // A click on the header gives the box the focus; the hidden button passes it on.
    p.box->SetAutoTab(false);
    p.Leave();
    emit p.box->CaptionFrame1->Click();
    QApplication::processEvents();
    EXPECT_TRUE(p.box->txttext->Edit()->hasFocus());
    p.box->CommandButton1->SetFocus();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_FALSE(p.box->CommandButton1->Button()->hasFocus());
}

TEST(CaptionedText, FocusLookAndFormatOnLeaving)
{
    Placed p;
    p.box->SetInputType(2);
    p.box->SetTextFormat(QStringLiteral("0.00"));
    EXPECT_EQ(p.box->Text(), "0.00");
    p.box->SetText(QStringLiteral("7"));
    p.box->SetTextFormat(QStringLiteral("0.00"));
    EXPECT_EQ(p.box->Text(), "7.00");
    EXPECT_FALSE(p.box->shpShape->Visible());
    p.Focus();
    EXPECT_TRUE(p.box->shpShape->Visible());
    EXPECT_EQ(p.box->txttext->BackColor(), 0x00C0FFFFu);
    EXPECT_TRUE(p.box->txttext->Font().bold() == p.box->FocusFont().bold());
    p.box->SetText(QStringLiteral("5"));
    p.Leave();
    EXPECT_EQ(p.box->Text(), "5.00");
    EXPECT_FALSE(p.box->shpShape->Visible());
    EXPECT_EQ(p.box->txttext->BackColor(), 0x00FFFFFFu);

    // The minus sign listed as special passes, and -5 stays a number.
    p.box->SetSpecialCharacter(QStringLiteral("-"));
    p.box->SetTextFormat(QString());
    p.Focus();
    p.Type(QStringLiteral("-5"));
    p.Leave();
    EXPECT_EQ(p.box->Text(), "-5");
}

TEST(CaptionedText, BagKeysDefaultsAndTheFocusedSave)
{
    Placed p;
    EXPECT_EQ(p.box->Caption(), "TexBoxCaption");
    EXPECT_EQ(p.box->MaxLength(), 25);
    EXPECT_EQ(p.box->ThemeColor(), 2);
    const QFont focusFont = p.box->FocusFont();
    EXPECT_EQ(p.box->FocusFont(), focusFont);

    p.box->SetTextFormat(QStringLiteral("0.0"));
    p.box->SetSpecialCharacter(QStringLiteral("-+"));
    p.box->SetPasswordChar(QStringLiteral("*"));
    p.box->SetTag(QStringLiteral("row 3"));
    p.box->SetThemeColor(3);
    p.box->SetEnabledAll(false);
    p.box->SetEnabledAll(true);
    {
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox(vbOK, QStringLiteral("Invalid Character Value"));
        p.box->SetPasswordChar(QStringLiteral("ab"));
        EXPECT_EQ(dialogs.asked().back().title, "Captioned Text");
        EXPECT_EQ(dialogs.asked().back().buttons, vbCritical);
    }
    EXPECT_EQ(p.box->PasswordChar(), "*");

    // Saved with the focus: the normal look is written, and stays the normal look.
    p.Focus();
    PropertyBag first;
    p.box->WriteProperties(first);
    PropertyBag second;
    p.box->WriteProperties(second);
    for (const char* key : {"NormalBackColor", "NormalFontColor", "NormalFont"})
        EXPECT_EQ(first.ReadProperty(QString::fromLatin1(key)), second.ReadProperty(QString::fromLatin1(key))) << key;
    EXPECT_FALSE(second.Contains(QStringLiteral("NormalBackColor")));   // still the default white
    const QStringList always = {"TextAlign", "NormalFont", "FocusFont", "PasswordChar", "Tag", "TextFormat", "SpecialCharacter"};
    for (const QString& k : always)
        EXPECT_TRUE(first.Contains(k)) << k.toStdString();
    const QStringList order = first.Keys();
    EXPECT_LT(order.indexOf("EnabledAll"), order.indexOf("ThemeColor"));
    EXPECT_LT(order.indexOf("ThemeColor"), order.indexOf("NormalFont"));
    EXPECT_EQ(order.last(), "SpecialCharacter");

    Placed q;
    q.box->ReadProperties(first);
    EXPECT_EQ(q.box->TextFormat(), "0.0");
    EXPECT_EQ(q.box->SpecialCharacter(), "-+");
    EXPECT_EQ(q.box->PasswordChar(), "*");
    EXPECT_EQ(q.box->Tag(), "row 3");

    // EnabledAll False disables header and box; Enabled is then refused.
    q.box->SetEnabledAll(false);
    EXPECT_FALSE(q.box->CaptionFrame1->Enabled());
    EXPECT_FALSE(q.box->txttext->Enabled());
    EXPECT_FALSE(q.box->txttext->isEnabled());
    q.box->SetEnabled(false);
    EXPECT_TRUE(q.box->Enabled());
    q.box->SetEnabledAll(true);
    EXPECT_TRUE(q.box->txttext->isEnabled());
}
