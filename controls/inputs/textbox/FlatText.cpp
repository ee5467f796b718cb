/*
 * Wraps an inner text box in a control that paints its own frame and passes the box's events on to
 * the host. Text, font, selection and the other box properties live in MyTxt alone; the control
 * itself keeps only the two frame colours and the AutoSelect flag. The frame is redrawn when the
 * focus moves, on a resize, and when the enabled state or the normal frame colour changes. A
 * resize first lays the box out and then repaints, and stored properties are read straight into
 * the box without change notices.
 */
#include "controls/inputs/textbox/FlatText.h"

#include "platform/runtime/RunError.h"
#include "platform/runtime/VbText.h"
#include "platform/ui/FocusRect.h"

#include <QApplication>
#include <QLocale>

namespace zeltan {

using namespace platform;

// The box is a child widget of the control, so Qt deletes it together with the control. The
// in-class values of the flag and the colours are already set when the handlers are connected.
FlatText::FlatText(QWidget* parent) : UserControl(parent), MyTxt(new TextBox(this))
{
    // RePos counts in twips, so its numbers hold only while this scale is set.
    SetScaleMode(vbTwips);
    SetAutoRedraw(true);
    MyTxt->SetName(QStringLiteral("MyTxt"));
    MyTxt->SetBorderStyle(0);
    AddConstituents(this, {MyTxt});
    // Focus given to the control goes on to the box, whose GotFocus and LostFocus then drive the
    // frame.
    setFocusProxy(MyTxt);
    connect(MyTxt, &TextBox::Change, this, [this] { emit Change(); });
    connect(MyTxt, &TextBox::Click, this, [this] { emit Click(); });
    connect(MyTxt, &TextBox::DblClick, this, [this] { emit DblClick(); });
    // The argument goes on by reference, so a host that changes KeyAscii changes the value the box
    // handed out; the same holds for the four MouseMove arguments.
    connect(MyTxt, &TextBox::KeyPress, this, [this](int& KeyAscii) { emit KeyPress(KeyAscii); });
    connect(MyTxt, &TextBox::MouseMove, this,
            [this](int& Button, int& Shift, float& X, float& Y) { emit MouseMove(Button, Shift, X, Y); });
    // The frame takes the focus colour and the keyboard mark before any selection is made, and
    // AutoSelect is looked up at each focus change, so a new setting works from the next one.
    connect(MyTxt, &TextBox::GotFocus, this, [this] {
        DrawFrame(borderColorFocus_, true);
        if (autoSelect_)
            SelectAll();
    });
    connect(MyTxt, &TextBox::LostFocus, this, [this] { DrawFrame(borderColor_); });
}

// Leaves 60 twips on each side, which is 4 pixels at 15 twips a pixel: a control 330 high holds a
// box 210 high.
void FlatText::RePos()
{
    const double W = Width();
    const double H = Height();
    // A size the box refuses (a negative one) keeps that dimension as it was.
    TryStep([&] { MyTxt->SetWidth(W - 120); });
    // A step of its own, so that a refused width does not keep the height from being set.
    TryStep([&] { MyTxt->SetHeight(H - 120); });
    MyTxt->SetLeft(60);
    MyTxt->SetTop(60);
}

// Draws on the control's surface, not on the box. Callers choose the colour, and marked says
// whether the keyboard is here; a call without it also wipes an earlier mark.
void FlatText::DrawFrame(quint32 oleColor, bool marked)
{
    Gdi& dc = Surface();
    const int w = dc.Width();
    const int h = dc.Height();
    const COLORREF c = OleToRgb(oleColor);
    dc.Line(0, 0, w, 0, c);
    dc.Line(0, 0, 0, h, c);
    // The last column is w - 1: on a surface 100 pixels wide the right edge lies at 99.
    dc.Line(w - 1, 0, w - 1, h, c);
    dc.Line(0, h - 1, w, h - 1, c);
    // With the keyboard the keyboard's mark lies inside the frame, on the ground round the box;
    // without it the ground shows there.
    const Rect inside{1, 1, w - 1, h - 1};
    if (marked) {
        // The mark gets the colours it lies on: those round the control and the control's own
        // ground.
        QList<QRgb> around = Ground();
        around << ToQRgb(OleToRgb(BackColor()));
        dc.DrawFocusMark(inside, around);
    } else if (!inside.IsEmpty()) {
        dc.FillFocusMark(inside, OleToRgb(BackColor()));
    }
    // The drawing went to the surface; this asks Qt to bring it to the screen.
    update();
}

// The ground colour comes before DrawFrame, which reads it for the area of the mark.
void FlatText::NormalRepaint()
{
    UserControl::SetBackColor(0x00FFFFFF);
    MyTxt->SetBorderStyle(0);
    // A disabled box keeps its disabled frame. The repaint restores only the ground and the
    // frame: the box's Locked and Enabled stay as the host set them, since a window lays out and
    // resizes its controls at any time and a locked box must not become editable by itself.
    const bool keyboard = MyTxt->Enabled() && isAncestorOf(QApplication::focusWidget());
    // Disabled outranks focus, and focus outranks the normal colour. isAncestorOf gives false when
    // no widget has the focus, so the plain frame is drawn then.
    DrawFrame(!MyTxt->Enabled() ? kDisabledBorder : keyboard ? borderColorFocus_ : borderColor_, keyboard);
    MyTxt->SetBackColor(0x00FFFFFF);
}

// The start goes first because the length counts from it: "abc" gives start 0 and length 3.
void FlatText::SelectAll()
{
    MyTxt->SetSelStart(0);
    MyTxt->SetSelLength(int(MyTxt->Text().size()));
}

short FlatText::Alignment() const
{
    return short(MyTxt->Alignment());
}

// Like most setters here, this hands the value to the box and then reports the property by name.
// No copy is kept, so the getter cannot differ from what the box holds.
void FlatText::SetAlignment(short alignment)
{
    MyTxt->SetAlignment(alignment > 2 ? 0 : alignment);
    PropertyChanged(QStringLiteral("Alignment"));
}

void FlatText::SetAutoSelect(bool on)
{
    // Changes nothing in the present selection; the flag is read when the box next gets the focus
    // or the properties are loaded.
    autoSelect_ = on;
    PropertyChanged(QStringLiteral("AutoSelect"));
}

bool FlatText::Enabled() const
{
    return MyTxt->Enabled();
}

void FlatText::SetEnabled(bool enabled)
{
    MyTxt->SetEnabled(enabled);
    PropertyChanged(QStringLiteral("Enabled"));
    DrawFrame(enabled ? kBorderColor : kDisabledBorder);
}

QFont FlatText::Font() const
{
    return MyTxt->Font();
}

void FlatText::SetFont(const QFont& font)
{
    MyTxt->SetFont(font);
    PropertyChanged(QStringLiteral("Font"));
}

quint32 FlatText::ForeColor() const
{
    return MyTxt->ForeColor();
}

void FlatText::SetForeColor(quint32 oleColor)
{
    MyTxt->SetForeColor(oleColor);
    PropertyChanged(QStringLiteral("ForeColor"));
}

bool FlatText::Locked() const
{
    return MyTxt->Locked();
}

void FlatText::SetLocked(bool locked)
{
    MyTxt->SetLocked(locked);
    PropertyChanged(QStringLiteral("Locked"));
}

qint32 FlatText::MaxLength() const
{
    return MyTxt->MaxLength();
}

void FlatText::SetMaxLength(qint32 length)
{
    MyTxt->SetMaxLength(length);
    PropertyChanged(QStringLiteral("MaxLength"));
}

QString FlatText::PasswordChar() const
{
    return MyTxt->PasswordChar();
}

void FlatText::SetPasswordChar(const QString& ch)
{
    MyTxt->SetPasswordChar(ch);
    PropertyChanged(QStringLiteral("PasswordChar"));
}

qint32 FlatText::SelStart() const
{
    return MyTxt->SelStart();
}

void FlatText::SetSelStart(qint32 start)
{
    MyTxt->SetSelStart(start);
    PropertyChanged(QStringLiteral("SelStart"));
}

QString FlatText::SelText() const
{
    return MyTxt->SelText();
}

void FlatText::SetSelText(const QString& text)
{
    MyTxt->SetSelText(text);
    PropertyChanged(QStringLiteral("SelText"));
}

qint32 FlatText::SelLength() const
{
    return MyTxt->SelLength();
}

void FlatText::SetSelLength(qint32 length)
{
    MyTxt->SetSelLength(length);
    PropertyChanged(QStringLiteral("SelLength"));
}

QString FlatText::Text() const
{
    return MyTxt->Text();
}

void FlatText::SetText(const QString& text)
{
    MyTxt->SetText(text);
    PropertyChanged(QStringLiteral("Text"));
}

QString FlatText::ToolTipText() const
{
    return MyTxt->ToolTipText();
}

void FlatText::SetToolTipText(const QString& text)
{
    MyTxt->SetToolTipText(text);
    PropertyChanged(QStringLiteral("ToolTipText"));
}

double FlatText::value() const
{
    return Val(MyTxt->Text());
}

void FlatText::Setvalue(double v)
{
    // The text of the number in the user's locale, so a comma locale writes a decimal comma.
    QString text = ValueText(v);
    const QString point = QLocale().decimalPoint();
    // The number's text has a point, so 2.5 turns into "2,5" only where the locale's sign is a
    // comma.
    if (point != QLatin1String("."))
        text.replace(QLatin1Char('.'), point);
    MyTxt->SetText(text);
    PropertyChanged(QStringLiteral("Value"));
}

void FlatText::SetBorderColor(quint32 oleColor)
{
    borderColor_ = oleColor;
    PropertyChanged(QStringLiteral("BorderColor"));
    // Repaints at once, and a box that is disabled or has the focus still shows the colour for
    // that state.
    NormalRepaint();
}

// No repaint here: the colour shows at the next focus change or repaint. The property is reported
// and stored as "BorderColorOver", and the name must stay the same in all three places for saved
// forms to load.
void FlatText::SetBorderColorFocus(quint32 oleColor)
{
    borderColorFocus_ = oleColor;
    PropertyChanged(QStringLiteral("BorderColorOver"));
}

// Sets up a newly placed control. The height has to be set before RePos, which derives the box's
// size from it, and the font is copied and changed in its family alone, so size and style stay.
void FlatText::UserControl_InitProperties()
{
    MyTxt->SetText(Ambient().DisplayName);
    SetHeight(330);
    QFont font = MyTxt->Font();
    font.setFamily(QStringLiteral("Verdana"));
    MyTxt->SetFont(font);
    borderColor_ = kBorderColor;
    borderColorFocus_ = kBorderColorFocus;
    RePos();
    NormalRepaint();
}

// Each default stands in for an entry the bag does not hold, so it must equal the one in
// UserControl_WriteProperties. Values go to the box directly, past the setters, so loading reports
// no property as changed and draws no frame.
void FlatText::UserControl_ReadProperties(const PropertyBag& PropBag)
{
    MyTxt->SetAlignment(PropBag.ReadProperty(QStringLiteral("Alignment"), qint16(0)));
    autoSelect_ = PropBag.ReadProperty(QStringLiteral("AutoSelect"), false);
    MyTxt->SetBackColor(PropBag.ReadProperty(QStringLiteral("BackColor"), quint32(0x80000005)));
    MyTxt->SetEnabled(PropBag.ReadProperty(QStringLiteral("Enabled"), true));
    MyTxt->SetFont(PropBag.ReadProperty(QStringLiteral("Font"), Ambient().Font));
    MyTxt->SetForeColor(PropBag.ReadProperty(QStringLiteral("ForeColor"), quint32(0x80000008)));
    MyTxt->SetLocked(PropBag.ReadProperty(QStringLiteral("Locked"), false));
    MyTxt->SetMaxLength(PropBag.ReadProperty(QStringLiteral("MaxLength"), qint32(0)));
    MyTxt->SetPasswordChar(PropBag.ReadProperty(QStringLiteral("PasswordChar"), QString()));
    MyTxt->SetSelStart(PropBag.ReadProperty(QStringLiteral("SelStart"), qint32(0)));
    MyTxt->SetSelText(PropBag.ReadProperty(QStringLiteral("SelText"), QString()));
    MyTxt->SetSelLength(PropBag.ReadProperty(QStringLiteral("SelLength"), qint32(0)));
    MyTxt->SetText(PropBag.ReadProperty(QStringLiteral("Text"), QStringLiteral("Text1")));
    MyTxt->SetToolTipText(PropBag.ReadProperty(QStringLiteral("ToolTipText"), QString()));
    borderColor_ = PropBag.ReadProperty(QStringLiteral("BorderColor"), kBorderColor);
    borderColorFocus_ = PropBag.ReadProperty(QStringLiteral("BorderColorOver"), kBorderColorFocus);
    // Has to follow the text, since SelectAll takes its length from it.
    if (autoSelect_)
        SelectAll();
}

// Reads the present values from the box, since the control has no copies of them; only AutoSelect
// and the two frame colours come from its own fields.
void FlatText::UserControl_WriteProperties(PropertyBag& PropBag)
{
    PropBag.WriteProperty(QStringLiteral("Alignment"), qint16(MyTxt->Alignment()), qint16(0));
    PropBag.WriteProperty(QStringLiteral("AutoSelect"), autoSelect_, false);
    PropBag.WriteProperty(QStringLiteral("BackColor"), MyTxt->BackColor(), quint32(0x80000005));
    PropBag.WriteProperty(QStringLiteral("Enabled"), MyTxt->Enabled(), true);
    PropBag.WriteProperty(QStringLiteral("Font"), MyTxt->Font(), Ambient().Font);
    PropBag.WriteProperty(QStringLiteral("ForeColor"), MyTxt->ForeColor(), quint32(0x80000008));
    PropBag.WriteProperty(QStringLiteral("Locked"), MyTxt->Locked(), false);
    PropBag.WriteProperty(QStringLiteral("MaxLength"), qint32(MyTxt->MaxLength()), qint32(0));
    PropBag.WriteProperty(QStringLiteral("PasswordChar"), MyTxt->PasswordChar(), QString());
    PropBag.WriteProperty(QStringLiteral("SelStart"), qint32(MyTxt->SelStart()), qint32(0));
    PropBag.WriteProperty(QStringLiteral("SelText"), MyTxt->SelText(), QString());
    PropBag.WriteProperty(QStringLiteral("SelLength"), qint32(MyTxt->SelLength()), qint32(0));
    PropBag.WriteProperty(QStringLiteral("Text"), MyTxt->Text(), QStringLiteral("Text1"));
    PropBag.WriteProperty(QStringLiteral("ToolTipText"), MyTxt->ToolTipText(), QString());
    PropBag.WriteProperty(QStringLiteral("Value"), value(), 0.0);
    PropBag.WriteProperty(QStringLiteral("BorderColor"), borderColor_, kBorderColor);
    PropBag.WriteProperty(QStringLiteral("BorderColorOver"), borderColorFocus_, kBorderColorFocus);
}

void FlatText::UserControl_Resize()
{
    // The box is fitted to the new size first; the frame is then drawn along the new edges.
    RePos();
    NormalRepaint();
}

// Any access key leads to the box, and its GotFocus handler then draws the focus frame.
void FlatText::UserControl_AccessKeyPress(int)
{
    MyTxt->SetFocus();
}

}  // namespace zeltan
