// The flat text box: its frame, layout, focus colours, value, keys and bag.
#include "controls/buttons/StdButton.h"
#include "controls/inputs/textbox/FlatText.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform;
using zeltan::FlatText;

namespace {

// Drives a FlatText from outside: by pixels read from its surface, by its inner MyTxt box and by
// keys sent to that box's line edit. Placed shows the control beside a plain line edit, and the
// two trade the focus. Sizes given to Move are in twips, 15 to a pixel here, while Qt geometry and
// pixel reads are in pixels. Pending events are run after a focus change where the effect might
// not show before. The Enter test builds a Form with a default button instead, and the property
// bag test needs no shown window.
struct Placed {
    QWidget host;
    // Both controls are children of host, which deletes them, so the struct frees nothing itself.
    FlatText* text = new FlatText(&host);
    QLineEdit* other = new QLineEdit(&host);   // where the focus goes when it leaves
    Placed(double w = 1500, double h = 330)
    {
        host.resize(300, 100);
        text->Move(0, 0, w, h);
        // This is Qt's own move, in pixels: y 60 lies well below a box of 330 twips, which ends at
        // pixel 22.
        other->move(0, 60);
        host.show();
        QApplication::setActiveWindow(&host);
        // The focus starts on the other edit, so the box is first seen in its unfocused colours
        // and a later SetFocus is a real gain.
        other->setFocus();
        QApplication::processEvents();
    }
    COLORREF At(int x, int y) const { return text->Surface().GetPixel(x, y); }
};

}  // namespace

TEST(FlatText, FrameAndInnerBoxLayout)
{
    Placed p;   // 100 x 22 pixels
    const COLORREF border = OleToRgb(FlatText::kBorderColor);
    // The four corners and the middle of each edge. The last column is 99 and the last row 21, so
    // a frame drawn one pixel too far out or in fails here.
    for (const QPoint pt : {QPoint(0, 0), QPoint(99, 0), QPoint(0, 21), QPoint(99, 21), QPoint(50, 0), QPoint(50, 21),
                            QPoint(0, 10), QPoint(99, 10)})
        EXPECT_EQ(p.At(pt.x(), pt.y()), border) << pt.x() << "," << pt.y();
    EXPECT_EQ(p.At(1, 1), RGB(255, 255, 255));
    // The inner box is inset by 60 twips, or 4 pixels, on each side: 100 - 8 = 92 wide and 22 - 8
    // = 14 high.
    EXPECT_EQ(p.text->MyTxt->geometry(), QRect(4, 4, 92, 14));

    // The focus colour while the box has the focus, the border colour after.
    p.text->MyTxt->SetFocus();
    QApplication::processEvents();
    EXPECT_EQ(p.At(0, 0), OleToRgb(FlatText::kBorderColorFocus));
    p.other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(p.At(0, 0), border);

    // Disabled: the fixed disabled colour over a white ground; enabled again: the fixed colour
    // even when BorderColor holds another.
    p.text->SetBorderColor(0x000000FF);
    p.text->SetEnabled(false);
    EXPECT_EQ(p.At(0, 0), OleToRgb(FlatText::kDisabledBorder));
    EXPECT_EQ(p.At(1, 1), RGB(255, 255, 255));
    p.text->SetEnabled(true);
    EXPECT_EQ(p.At(0, 0), border);

    // Too narrow for the box: it keeps its width, but its left and top are set.
    p.text->Move(0, 0, 100, 330);
    // The inner width would be 100 - 120 = -20 twips, so the 1380 from the first layout stays.
    EXPECT_EQ(p.text->MyTxt->Width(), 1500 - 120);
    EXPECT_EQ(p.text->MyTxt->Left(), 60);
}

TEST(FlatText, ResizesKeepTheHostsLockedAndEnabled)
{
    Placed p;
    p.text->SetText(QStringLiteral("42"));
    p.text->SetLocked(true);
    // Widths go both down and up, and the height changes with them (530, 420, 500, 570 twips), so
    // each pass lays out and paints anew. Neither may reset the lock or the colours.
    for (const double w : {2000.0, 900.0, 1700.0, 2400.0}) {
        p.text->Move(0, 0, w, 330 + w / 10);
        QApplication::processEvents();
    }
    EXPECT_TRUE(p.text->Locked());
    EXPECT_EQ(p.At(1, 1), RGB(255, 255, 255));
    EXPECT_EQ(p.At(0, 0), OleToRgb(FlatText::kBorderColor));
    p.text->MyTxt->SetFocus();
    QApplication::processEvents();
    // The keys go straight to the inner line edit, where a lost lock would let them in. Backspace
    // is tried as well because it changes the text without typing a character.
    QTest::keyClicks(p.text->MyTxt->Edit(), QStringLiteral("7x"));
    QTest::keyClick(p.text->MyTxt->Edit(), Qt::Key_Backspace);
    EXPECT_EQ(p.text->Text(), QStringLiteral("42"));

    // A disabled box stays disabled, and keeps its disabled frame, through resizes and a new
    // border colour.
    p.other->setFocus();
    p.text->SetEnabled(false);
    p.text->Move(0, 0, 1500, 330);
    p.text->SetBorderColor(0x000000FF);
    EXPECT_FALSE(p.text->Enabled());
    // The outer control and the inner edit each have an enabled state, and a resize must leave
    // both off.
    EXPECT_FALSE(p.text->MyTxt->Edit()->isEnabled());
    EXPECT_EQ(p.At(0, 0), OleToRgb(FlatText::kDisabledBorder));
    EXPECT_EQ(p.At(1, 1), RGB(255, 255, 255));
}

TEST(FlatText, ValueAlignmentKeysAndAutoSelect)
{
    Placed p;
    // The value is the number the text begins with: reading stops at the first character that does
    // not fit, leading blanks are passed over, and a text without a number gives 0. Exponents and
    // &H hexadecimal count as numbers.
    const struct {
        const char* text;
        double value;
    } values[] = {{"12.5abc", 12.5}, {"abc", 0}, {"", 0}, {" 3e2", 300}, {"&H10", 16}};
    for (const auto& v : values) {
        p.text->SetText(QString::fromLatin1(v.text));
        EXPECT_DOUBLE_EQ(p.text->value(), v.value) << v.text;
    }
    p.text->Setvalue(2.5);
    EXPECT_EQ(p.text->Text(), "2.5");
    // Writing a value follows the default locale but reading one does not: 2.5 is shown as "2,5",
    // and reading that stops at the comma and gives 2. The default locale is shared by the whole
    // process, so it is put back before the checks.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    p.text->Setvalue(2.5);
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(p.text->Text(), "2,5");
    EXPECT_DOUBLE_EQ(p.text->value(), 2);

    p.text->SetAlignment(5);
    EXPECT_EQ(p.text->Alignment(), 0);

    int changes = 0;
    QObject::connect(p.text, &FlatText::Change, p.text, [&] { ++changes; });
    // The handler gets the key by reference, and setting it to 0 swallows the character. The "z"
    // therefore neither enters the text nor raises Change.
    QObject::connect(p.text, &FlatText::KeyPress, p.text, [](int& k) {
        if (k == 'z')
            k = 0;
    });
    p.text->SetText(QString());
    QTest::keyClicks(p.text->MyTxt->Edit(), QStringLiteral("azb"));
    EXPECT_EQ(p.text->Text(), "ab");
    EXPECT_EQ(changes, 3);   // the set and two typed characters

    // AutoSelect selects the whole text on focus gain; an empty text selects nothing.
    p.text->SetAutoSelect(true);
    // The caret is put inside "ab" first, so a selection of 2 can only come from the focus gain
    // selecting from the start.
    p.text->MyTxt->SetSelStart(1);
    p.text->MyTxt->SetFocus();
    QApplication::processEvents();
    EXPECT_EQ(p.text->SelLength(), 2);
}

TEST(FlatText, TakingTheFocusSelectsTheShownValueSoThatTypingReplacesIt)
{
    Placed p;
    QLineEdit* edit = p.text->MyTxt->Edit();
    // Given by the program (a dialog opening on the box), by the window coming back and by Tab.
    for (const Qt::FocusReason reason : {Qt::OtherFocusReason, Qt::ActiveWindowFocusReason, Qt::TabFocusReason}) {
        // The focus has to leave on each pass, or setFocus would change nothing and the reason
        // would go untested. With "0" selected, typing 2 gives "2"; with a bare caret it would
        // give "02" or "20".
        p.other->setFocus();
        p.text->SetText("0");
        edit->setFocus(reason);
        QApplication::processEvents();
        QTest::keyClicks(edit, QStringLiteral("2"));
        EXPECT_EQ(p.text->Text(), "2") << reason;
    }
    // A click leaves the caret where it lands.
    p.other->setFocus();
    p.text->SetText("10");
    // The click lands near the right edge, past the short text, so the caret goes to the end and
    // the 5 is appended to "10".
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 2, edit->height() / 2));
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(p.text->SelLength(), 0);
    QTest::keyClicks(edit, QStringLiteral("5"));
    EXPECT_EQ(p.text->Text(), "105");
}

namespace {

struct EnterSink : EditBoxEvents {
    QList<int> keys;
    // The key code is recorded but left as it is, so the sink itself does not cancel the key.
    void BoxKeyDown(int& KeyCode, int&) override { keys.append(KeyCode); }
    void BoxLostFocus() override {}
};

}  // namespace

TEST(FlatText, EnterPressesTheWindowsDefaultButtonButStaysInACellEditor)
{
    Form form(QStringLiteral("frmEnterTest"), nullptr, Qt::Dialog);
    form.resize(300, 120);
    auto* text = new FlatText(&form);
    text->InitProperties();
    text->Move(0, 0, 1500, 330);
    auto* cell = new TextBox(&form);
    cell->Move(0, 600, 1500, 330);
    auto* ok = new zeltan::StdButton(&form);
    ok->InitProperties();
    ok->Move(0, 1200, 1125, 345);
    ok->SetDefault(true);
    int clicks = 0;
    QObject::connect(ok, &zeltan::StdButton::Click, &form, [&] { ++clicks; });
    form.show();
    QApplication::setActiveWindow(&form);

    text->MyTxt->SetFocus();
    QApplication::processEvents();
    // Return and the keypad's Enter are different keys in Qt, and each must press the default
    // button once.
    QTest::keyClick(text->MyTxt->Edit(), Qt::Key_Return);
    QTest::keyClick(text->MyTxt->Edit(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(clicks, 2);

    // A grid's cell editor keeps Enter for its grid editor.
    EnterSink sink;
    cell->SetEventSink(&sink);
    cell->SetFocus();
    QApplication::processEvents();
    QTest::keyClick(cell->Edit(), Qt::Key_Return);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(sink.keys, QList<int>{13});
    // The sink is declared after the form and so is destroyed before it. The cell must let go of
    // it first, also because clearing the active window next can take the focus from the cell.
    cell->SetEventSink(nullptr);
    QApplication::setActiveWindow(nullptr);
}

TEST(FlatText, BagOrderDefaultsAndNewInstance)
{
    QWidget host;
    auto* t = new FlatText(&host);
    t->SetName(QStringLiteral("txtName"));
    t->InitProperties();
    // A newly placed control takes its own name as its text, so the name has to be set before
    // InitProperties.
    EXPECT_EQ(t->Text(), "txtName");
    EXPECT_EQ(t->Height(), 330);
    EXPECT_EQ(t->Font().family(), "Verdana");

    PropertyBag empty;
    auto* d = new FlatText(&host);
    d->ReadProperties(empty);
    EXPECT_EQ(d->Text(), "Text1");
    EXPECT_EQ(d->BorderColorFocus(), FlatText::kBorderColorFocus);
    PropertyBag none;
    d->WriteProperties(none);
    // A control read from an empty bag holds the defaults, and writing it back must store nothing:
    // the defaults used for reading and writing have to agree.
    EXPECT_TRUE(none.Keys().isEmpty()) << none.Keys().join(',').toStdString();

    t->SetText(QStringLiteral("7.5"));
    t->SetAlignment(2);
    t->SetAutoSelect(true);
    t->SetMaxLength(9);
    t->SetSelStart(2);
    t->SetToolTipText(QStringLiteral("tip"));
    t->SetBorderColor(0x00112233);
    t->SetBorderColorFocus(0x00445566);
    t->SetForeColor(0x000000FF);
    PropertyBag bag;
    t->WriteProperties(bag);
    // The order of the keys is checked as well as their presence. The focus colour is stored under
    // BorderColorOver, so renaming that key would lose the colour in saved bags.
    EXPECT_EQ(bag.Keys().join(',').toStdString(),
              "Alignment,AutoSelect,BackColor,Font,ForeColor,MaxLength,SelStart,Text,ToolTipText,Value,BorderColor,BorderColorOver");
    EXPECT_DOUBLE_EQ(bag.ReadProperty(QStringLiteral("Value")).toDouble(), 7.5);

    // Value is never read back: the text is.
    bag.SetEntry(QStringLiteral("value"), 99.0);
    auto* r = new FlatText(&host);
    r->ReadProperties(bag);
    EXPECT_EQ(r->Text(), "7.5");
    EXPECT_EQ(r->Alignment(), 2);
    EXPECT_TRUE(r->AutoSelect());
    EXPECT_EQ(r->MaxLength(), 9);
    EXPECT_EQ(r->ToolTipText(), "tip");
    EXPECT_EQ(r->BorderColor(), 0x00112233u);
    EXPECT_EQ(r->BorderColorFocus(), 0x00445566u);
    EXPECT_EQ(r->ForeColor(), 0x000000FFu);
    // All of "7.5" is selected although the bag also holds a SelStart of 2.
    EXPECT_EQ(r->SelLength(), 3);   // AutoSelect selects the text read
}
