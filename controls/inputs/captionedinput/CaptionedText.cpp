/*
 * Builds the input box from a frame, a text box, an outline and an off-view button, and wires
 * their events together. A typed key goes out as KeyPress and then through filter_, whose answer
 * is handed back to the text box; a change of text may queue a Tab. The focus events switch
 * between the looks normal_ and focus_, and losing the focus also checks and reformats the text.
 * The property setters store or forward a value and report it through PropertyChanged, while
 * loading from the bag writes the fields and parts directly and applies the look and the layout at
 * the end.
 */
#include "controls/inputs/captionedinput/CaptionedText.h"

#include "platform/runtime/Dialogs.h"
#include "platform/runtime/VbText.h"
#include "platform/ui/Twips.h"

#include <QLocale>
#include <type_traits>

namespace zeltan {

using namespace platform;

namespace {

// The static is built at the first call and not at program start, so the font takes the
// application's default font as it stands then. Later calls return the same object.
const QFont& NewDefaultFont()
{
    static const QFont font;
    return font;
}

}  // namespace

// The text box and the button start as null because they are children of the frame and are made in
// the body, once the frame has its designed settings. Being children of the frame, they are placed
// relative to it and not to the control.
CaptionedText::CaptionedText(QWidget* parent)
    : UserControl(parent), CaptionFrame1(new CaptionFrame(this)), txttext(nullptr), CommandButton1(nullptr),
      shpShape(new Shape(this))
{
    // Layout reckons in twips, so Width and Height have to be in that scale before the first
    // layout.
    SetScaleMode(vbTwips);
    // The constituents as designed.
    CaptionFrame1->SetName(QStringLiteral("CaptionFrame1"));
    CaptionFrame1->InitProperties();
    CaptionFrame1->SetFillColor(0x00D8E9EC);
    CaptionFrame1->SetRoundedCornerTxtBox(true);
    CaptionFrame1->SetFont(MakeFont(QStringLiteral("MS Sans Serif"), 8.25));
    CaptionFrame1->SetThemeColor(2);
    CaptionFrame1->SetHeaderStyle(1);
    CaptionFrame1->SetGradientHeaderStyle(2);
    txttext = new TextBox(CaptionFrame1);
    txttext->SetName(QStringLiteral("txttext"));
    txttext->SetText(QStringLiteral("retrter"));
    CommandButton1 = new CommandButton(CaptionFrame1);
    CommandButton1->SetName(QStringLiteral("CommandButton1"));
    // Twips turned to pixels at 15 to the pixel: left -333.3, top 72, width 25, height 33. The
    // button lies wholly left of the frame's edge and cannot be seen, yet it is not hidden, so it
    // can still take the focus.
    CommandButton1->Move(-5000 / 15.0, 1080 / 15.0, 375 / 15.0, 495 / 15.0);
    shpShape->SetName(QStringLiteral("shpShape"));
    shpShape->SetBorderColor(0x00808080);
    AddConstituents(this, {CaptionFrame1});
    AddConstituents(this, {shpShape});
    shpShape->raise();   // the focus border lies over the frame
    // The button follows the text box directly, so a Tab out of the box lands on it, and its
    // GotFocus handler below queues a further Tab that moves on to the next control.
    setTabOrder(txttext, CommandButton1);

    // The key code comes by reference, so what KeyFilterPress leaves in it goes back to the text
    // box.
    connect(txttext, &TextBox::KeyPress, this, [this](int& k) { KeyFilterPress(k); });
    connect(txttext, &TextBox::KeyDown, this, [this](int& k, int& s) { emit KeyDown(k, s); });
    connect(txttext, &TextBox::KeyUp, this, [this](int& k, int& s) { emit KeyUp(k, s); });
    connect(txttext, &TextBox::MouseDown, this, [this](int& b, int& s, float& x, float& y) { emit MouseDown(b, s, x, y); });
    connect(txttext, &TextBox::MouseMove, this, [this](int& b, int& s, float& x, float& y) { emit MouseMove(b, s, x, y); });
    connect(txttext, &TextBox::MouseUp, this, [this](int& b, int& s, float& x, float& y) { emit MouseUp(b, s, x, y); });
    connect(txttext, &TextBox::Change, this, [this] { TextChanged(); });
    connect(txttext, &TextBox::GotFocus, this, [this] { BoxGotFocus(); });
    connect(txttext, &TextBox::LostFocus, this, [this] { BoxLostFocus(); });
    // A click on the frame moves the focus into the box. If SetFocus raises a RunError the click
    // has no effect, and the error does not reach the event loop.
    connect(CaptionFrame1, &CaptionFrame::Click, this, [this] {
        try {
            txttext->SetFocus();
        } catch (const RunError&) {
        }
    });
    connect(CommandButton1, &CommandButton::GotFocus, this, [] { QueueTab(); });

    // Start-up.
    normal_.font = MakeFont(QStringLiteral("Arial"), 8);
    focus_.font = MakeFont(QStringLiteral("Arial"), 8, true);
    // From here the control's own setters overrule the designed values above: the rounded text box
    // corner, set to true on the frame before, ends up false.
    SetColorFrom(0x009E9EFF);
    SetColorTo(0x00F0F0FF);
    SetRoundedCorner(false);
    SetRoundedCornerTxtBox(false);
    textBoxTop_ = 0;
    enabledAll_ = true;
    enabled_ = true;
    // The outline stays hidden until BoxGotFocus shows it; BoxLostFocus hides it again.
    shpShape->SetVisible(false);
}

// ---- Key filter, automatic tab and focus --------------------------------------------------------

void CaptionedText::KeyFilterPress(int& KeyAscii)
{
    // The event comes before the filter, so a handler that changes KeyAscii decides which code the
    // filter sees. The filter has the last word, since its result overwrites the code.
    emit KeyPress(KeyAscii);
    // The filter does not see the text box itself, only whether it is empty before this key is
    // applied.
    const KeyFilter::Result r = filter_.Filter(KeyAscii, txttext->Text().isEmpty());
    KeyAscii = r.code;
    if (r.beep)
        Beep();
    if (r.tab)
        QueueTab();
}

// Change goes out first, so the length test sees the text as the handlers left it. With AutoTab on
// and a MaxLength of 25, the change that brings the text to 25 characters queues the Tab, with no
// further key needed.
void CaptionedText::TextChanged()
{
    emit Change();
    if (autoTab_ && txttext->Text().size() >= txttext->MaxLength())
        QueueTab();
}

void CaptionedText::BoxGotFocus()
{
    focusLook_ = true;
    shpShape->SetVisible(true);
    // The selection starts at 0 and covers the whole length, so typing replaces the old text. With
    // OnFocusSelect off the selection is left as it was.
    if (onFocusSelect_) {
        txttext->SetSelStart(0);
        txttext->SetSelLength(int(txttext->Text().size()));
    }
    ShowLook(focus_);
}

// Uses the default locale, the same one BoxLostFocus gives IsNumeric, so the check and the
// formatting agree on the decimal and group separators.
QString CaptionedText::Formatted(const QString& text) const
{
    return Format(text, textFormat_, QLocale());
}

// The numeric check has to come before the formatting, so that the replacement is formatted as
// well: with numbers only and the pattern 0.00, the text abc becomes 0 and then 0.00. Both steps
// write to the text box, so whatever reads Text afterwards gets the formatted text.
void CaptionedText::BoxLostFocus()
{
    // The filter keeps its state between keys; setting this here makes the next visit to the box
    // start with the flag on.
    filter_.CapitalizeNext = true;
    focusLook_ = false;
    ShowLook(normal_);
    if (filter_.InputType == NumbersOnly && !IsNumeric(txttext->Text(), QLocale()))
        txttext->SetText(QStringLiteral("0"));
    txttext->SetText(Formatted(txttext->Text()));
    shpShape->SetVisible(false);
}

// The control has no input of its own, so focus that arrives on it is handed to the text box,
// whose GotFocus event then runs BoxGotFocus.
void CaptionedText::UserControl_GotFocus()
{
    txttext->SetFocus();
    txttext->SetSelText(QString());
}

// ---- Layout -------------------------------------------------------------------------------------

void CaptionedText::Layout()
{
    // The minimum size of 325 by 190 twips keeps the box's size positive further down: at the
    // smallest it is 190 - 100 = 90 twips wide and 325 - 50 = 275 high.
    if (Height() < 325)
        SetHeight(325);   // lays out again
    if (Width() < 190)
        SetWidth(190);
    // Read only after the minimum has been applied, because the calls above may have changed the
    // size.
    const double W = Width();
    const double H = Height();
    shpShape->Move(0, 0, W, H);
    CaptionFrame1->Move(0, 0, W, H);
    // The frame gives its header height in pixels, while the sum below is in twips. At 15 twips to
    // the pixel a header of 22 gives 330, and with textBoxTop_ at 0 the box's top is 330 + 0 + 100
    // = 430 twips, or about 28.7 pixels.
    const double header = double(CaptionFrame1->TextBoxHeight()) * TwipsPerPixelY;
    // The box's place in the frame, whose scale is pixels.
    const double top = header + textBoxTop_ + 100;
    // 50 twips stay free on each side: a control 3000 twips wide gives a box at 3.3 pixels with a
    // width of 2900 / 15 = 193.3 pixels.
    txttext->Move(50.0 / TwipsPerPixelX, top / TwipsPerPixelY, (W - 100) / TwipsPerPixelX, (H - 50) / TwipsPerPixelY);
}

void CaptionedText::UserControl_Resize()
{
    Layout();
}

// Applies all five values of a look together, so nothing of the former look stays behind. Whether
// the outline is visible is left to the focus handlers.
void CaptionedText::ShowLook(const Look& look)
{
    txttext->SetBackColor(look.back);
    txttext->SetForeColor(look.fore);
    shpShape->SetBorderColor(look.border);
    shpShape->SetBorderStyle(look.pattern);
    txttext->SetFont(look.font);
}

// The member pointer names the field, and the address of the look tells whether to show the value
// at once. A value of focus_ is only stored and appears at the next BoxGotFocus.
template <class T>
void CaptionedText::StoreLook(Look& look, T Look::*part, const T& value, const char* property)
{
    look.*part = value;
    if (&look == &normal_) {
        // The type alone finds the font and the pattern, each being the one field of its type. The
        // three colours share quint32, so the member pointer tells them apart: SetNormalFontColor
        // passes &Look::fore and reaches SetForeColor. The branches must be if constexpr, since a
        // QFont or a short would not compile in the colour calls and comparisons.
        if constexpr (std::is_same_v<T, QFont>)
            txttext->SetFont(value);
        else if constexpr (std::is_same_v<T, short>)
            shpShape->SetBorderStyle(value);
        else if (part == &Look::back)
            txttext->SetBackColor(value);
        else if (part == &Look::fore)
            txttext->SetForeColor(value);
        else
            shpShape->SetBorderColor(value);
    }
    PropertyChanged(QString::fromLatin1(property));
}

// ---- Properties ---------------------------------------------------------------------------------

void CaptionedText::SetInputType(short type)
{
    filter_.InputType = type;
    // The old text is dropped, as it may not fit the new type. Numbers start from 0, the same
    // value BoxLostFocus falls back to, and the next line brings it into the current pattern.
    txttext->SetText(type == NumbersOnly ? QStringLiteral("0") : QString());
    txttext->SetText(Formatted(txttext->Text()));
    PropertyChanged(QStringLiteral("InputType"));
}

void CaptionedText::SetCharCase(short charCase)
{
    filter_.CharCase = charCase;
    PropertyChanged(QStringLiteral("CharCase"));
}

QString CaptionedText::Caption() const
{
    return CaptionFrame1->Caption();
}

void CaptionedText::SetCaption(const QString& caption)
{
    CaptionFrame1->SetCaption(caption);
    PropertyChanged(QStringLiteral("Caption"));
}

void CaptionedText::SetOnFocusSelect(bool on)
{
    onFocusSelect_ = on;
    PropertyChanged(QStringLiteral("OnFocusSelect"));
}

void CaptionedText::SetNormalBackColor(quint32 color)
{
    StoreLook(normal_, &Look::back, color, "NormalBackColor");
}

void CaptionedText::SetFocusBackColor(quint32 color)
{
    StoreLook(focus_, &Look::back, color, "FocusBackColor");
}

void CaptionedText::SetNormalFontColor(quint32 color)
{
    StoreLook(normal_, &Look::fore, color, "NormalFontColor");
}

void CaptionedText::SetFocusFontColor(quint32 color)
{
    StoreLook(focus_, &Look::fore, color, "FocusFontColor");
}

void CaptionedText::SetNormalFont(const QFont& font)
{
    StoreLook(normal_, &Look::font, font, "NormalFont");
}

qint32 CaptionedText::TextAlign() const
{
    return txttext->TextAlign();
}

void CaptionedText::SetTextAlign(qint32 align)
{
    txttext->SetTextAlign(align);
    PropertyChanged(QStringLiteral("TextAlign"));
}

// The header's properties live in the frame.
#define ZELTAN_FRAME_PROPERTY(Type, Name, FrameName)                                                                   \
    Type CaptionedText::Name() const { return Type(CaptionFrame1->FrameName()); }                                      \
    void CaptionedText::Set##Name(Type value)                                                                          \
    {                                                                                                                  \
        CaptionFrame1->Set##FrameName(value);                                                                          \
        PropertyChanged(QStringLiteral(#Name));                                                                        \
    }
// Each row makes a getter and a setter. The second name is the property's own, used for
// PropertyChanged, and the third is the frame's member, which may differ: SetHeaderHeight(30)
// calls SetTextBoxHeight(30) on the frame and reports HeaderHeight. The getter converts the
// frame's value to the type in the row.
ZELTAN_FRAME_PROPERTY(qint32, ThemeColor, ThemeColor)
ZELTAN_FRAME_PROPERTY(qint32, Style, Style)
ZELTAN_FRAME_PROPERTY(qint32, HeaderHeight, TextBoxHeight)
ZELTAN_FRAME_PROPERTY(quint32, ColorFrom, ColorFrom)
ZELTAN_FRAME_PROPERTY(quint32, ColorTo, ColorTo)
ZELTAN_FRAME_PROPERTY(quint32, BackColor, BackColor)
ZELTAN_FRAME_PROPERTY(quint32, FillColor, FillColor)
ZELTAN_FRAME_PROPERTY(quint32, FrameColor, FrameColor)
ZELTAN_FRAME_PROPERTY(qint32, GradientHeaderStyle, GradientHeaderStyle)
ZELTAN_FRAME_PROPERTY(qint32, HeaderStyle, HeaderStyle)
ZELTAN_FRAME_PROPERTY(qint32, IconAlignment, IconAlignment)
ZELTAN_FRAME_PROPERTY(short, IconSize, IconSize)
ZELTAN_FRAME_PROPERTY(qint32, HeaderTextAlignment, Alignment)
ZELTAN_FRAME_PROPERTY(bool, RoundedCorner, RoundedCorner)
ZELTAN_FRAME_PROPERTY(bool, RoundedCornerTxtBox, RoundedCornerTxtBox)
ZELTAN_FRAME_PROPERTY(quint32, HeaderBoxColor, TextBoxColor)
ZELTAN_FRAME_PROPERTY(quint32, HeaderTxtColor, TextColor)
ZELTAN_FRAME_PROPERTY(qint32, HeaderBoxShadow, TxtBoxShadow)
#undef ZELTAN_FRAME_PROPERTY

Picture CaptionedText::Picture() const
{
    return CaptionFrame1->Picture();
}

void CaptionedText::SetPicture(const platform::Picture& value)
{
    CaptionFrame1->SetPicture(value);
    PropertyChanged(QStringLiteral("Picture"));
}

QFont CaptionedText::HeaderFont() const
{
    return CaptionFrame1->Font();
}

void CaptionedText::SetHeaderFont(const QFont& font)
{
    CaptionFrame1->SetFont(font);
    PropertyChanged(QStringLiteral("HeaderFont"));
}

// The value is added to the header height and the fixed gap of 100 twips, so with a 22 pixel
// header 150 puts the box at 330 + 150 + 100 = 580 twips. Layout runs here because no resize
// follows to move the box.
void CaptionedText::SetTextBoxTop(qint32 twips)
{
    textBoxTop_ = twips;
    PropertyChanged(QStringLiteral("TextBoxTop"));
    Layout();
}

// Switches frame and box together but leaves enabled_ alone, so switching back on restores the
// box's own state: a box disabled before is still disabled afterwards.
void CaptionedText::SetEnabledAll(bool on)
{
    enabledAll_ = on;
    if (on) {
        CaptionFrame1->SetEnabled(true);
        txttext->SetEnabled(enabled_);
    } else {
        CaptionFrame1->SetEnabled(false);
        txttext->SetEnabled(false);
    }
    PropertyChanged(QStringLiteral("EnabledAll"));
}

void CaptionedText::SetFocusFont(const QFont& font)
{
    StoreLook(focus_, &Look::font, font, "FocusFont");
}

QString CaptionedText::Text() const
{
    return txttext->Text();
}

void CaptionedText::SetText(const QString& text)
{
    txttext->SetText(text);
    PropertyChanged(QStringLiteral("Text"));
}

void CaptionedText::SetEnterExitKey(bool on)
{
    filter_.EnterExitKey = on;
    PropertyChanged(QStringLiteral("EnterExitKey"));
}

void CaptionedText::SetEnabled(bool on)
{
    // While the frame is disabled the request is dropped and enabled_ keeps its former value, so
    // SetEnabledAll(true) later restores that one.
    if (CaptionFrame1->Enabled()) {
        txttext->SetEnabled(on);
        enabled_ = on;
    }
    PropertyChanged(QStringLiteral("Enabled"));
}

bool CaptionedText::Locked() const
{
    return txttext->Locked();
}

void CaptionedText::SetLocked(bool on)
{
    txttext->SetLocked(on);
    PropertyChanged(QStringLiteral("Locked"));
}

void CaptionedText::SetNormalBorderPattern(short style)
{
    StoreLook(normal_, &Look::pattern, style, "NormalBorderPattern");
}

void CaptionedText::SetFocusBorderPattern(short style)
{
    StoreLook(focus_, &Look::pattern, style, "FocusBorderPattern");
}

void CaptionedText::SetNormalBorderColor(quint32 color)
{
    StoreLook(normal_, &Look::border, color, "NormalBorderColor");
}

void CaptionedText::SetFocusBorderColor(quint32 color)
{
    StoreLook(focus_, &Look::border, color, "FocusBorderColor");
}

QString CaptionedText::PasswordChar() const
{
    return txttext->PasswordChar();
}

void CaptionedText::SetPasswordChar(const QString& ch)
{
    // The size counts UTF-16 units, so a symbol that needs a surrogate pair counts as two and is
    // refused. A refusal returns early: the old character stays and no change is reported.
    if (ch.size() > 1) {
        MsgBox(QStringLiteral("Invalid Character Value"), vbCritical, QStringLiteral("Captioned Text"));
        return;
    }
    txttext->SetPasswordChar(ch);
    PropertyChanged(QStringLiteral("PasswordChar"));
}

void CaptionedText::SetSpecialCharacter(const QString& chars)
{
    filter_.SpecialCharacter = chars;
    PropertyChanged(QStringLiteral("SpecialCharacter"));
}

QString CaptionedText::Tag() const
{
    return txttext->Tag();
}

void CaptionedText::SetTag(const QString& tag)
{
    txttext->SetTag(tag);
    PropertyChanged(QStringLiteral("Tag"));
}

void CaptionedText::SetTextFormat(const QString& pattern)
{
    textFormat_ = pattern;
    // The pattern is applied to the text as shown, because no unformatted copy is kept. Digits
    // lost to one pattern do not come back: 12.6 under the pattern 0 becomes 13, and 0.00 after
    // that gives 13.00.
    txttext->SetText(Formatted(txttext->Text()));
    PropertyChanged(QStringLiteral("TextFormat"));
}

short CaptionedText::MaxLength() const
{
    return short(txttext->MaxLength());
}

void CaptionedText::SetMaxLength(short length)
{
    txttext->SetMaxLength(length);
    PropertyChanged(QStringLiteral("MaxLength"));
}

void CaptionedText::SetAutoTab(bool on)
{
    autoTab_ = on;
    PropertyChanged(QStringLiteral("AutoTab"));
}

// ---- Bag ----------------------------------------------------------------------------------------

void CaptionedText::UserControl_InitProperties()
{
    // A newly placed control blends in with its container by taking the container's colour and
    // font; a stored one gets its values from UserControl_ReadProperties.
    SetBackColor(Ambient().BackColor);
    SetFillColor(Ambient().BackColor);
    SetFrameColor(Ambient().BackColor);
    SetHeaderFont(Ambient().Font);
}

void CaptionedText::UserControl_ReadProperties(const PropertyBag& PropBag)
{
    const auto read = [&](const char* key, const auto& def) { return PropBag.ReadProperty(QString::fromLatin1(key), def); };
    // Written straight to the filter, not through SetInputType, which would replace the text and
    // report a change while loading.
    filter_.InputType = read("InputType", qint16(0));
    filter_.CharCase = read("CharCase", qint16(0));
    onFocusSelect_ = read("OnFocusSelect", true);
    txttext->SetTextAlign(read("TextAlign", qint32(1)));
    CaptionFrame* f = CaptionFrame1;
    f->SetCaption(read("Caption", QStringLiteral("TexBoxCaption")));
    f->SetStyle(read("Style", qint32(1)));
    f->SetTextBoxHeight(read("HeaderHeight", qint32(22)));
    f->SetColorFrom(read("ColorFrom", quint32(0x009E9EFF)));
    f->SetColorTo(read("ColorTo", quint32(0x00F0F0FF)));
    f->SetBackColor(read("BackColor", Ambient().BackColor));
    f->SetFillColor(read("FillColor", Ambient().BackColor));
    f->SetFrameColor(read("FrameColor", Ambient().BackColor));
    f->SetAlignment(read("HeaderTextAlignment", qint32(0)));
    f->SetFont(read("HeaderFont", Ambient().Font));
    f->SetGradientHeaderStyle(read("GradientHeaderStyle", qint32(0)));
    f->SetHeaderStyle(read("HeaderStyle", qint32(1)));
    f->SetIconAlignment(read("IconAlignment", qint32(0)));
    f->SetIconSize(read("IconSize", qint16(16)));
    f->SetPicture(read("Picture", platform::Picture()));
    f->SetRoundedCorner(read("RoundedCorner", false));
    f->SetRoundedCornerTxtBox(read("RoundedCornerTxtBox", false));
    f->SetTextBoxColor(read("HeaderBoxColor", quint32(0x00B0EFF0)));
    f->SetTextColor(read("HeaderTxtColor", quint32(0)));
    f->SetTxtBoxShadow(read("HeaderBoxShadow", qint32(0)));
    textBoxTop_ = read("TextBoxTop", qint32(0));
    enabledAll_ = read("EnabledAll", true);
    normal_.back = read("NormalBackColor", quint32(0x00FFFFFF));
    focus_.back = read("FocusBackColor", quint32(0x00C0FFFF));
    normal_.fore = read("NormalFontColor", quint32(0));
    focus_.fore = read("FocusFontColor", quint32(0x00C00000));
    // Without a stored font the application's default replaces the Arial fonts set in the
    // constructor.
    normal_.font = read("NormalFont", NewDefaultFont());
    focus_.font = read("FocusFont", NewDefaultFont());
    // The text goes in as it was stored and is not formatted here. autoTab_ is read further down,
    // so on a fresh control it is still off and filling the box cannot queue a Tab.
    txttext->SetText(read("Text", QString()));
    filter_.EnterExitKey = read("EnterExitKey", false);
    enabled_ = read("Enabled", true);
    txttext->SetLocked(read("Locked", false));
    normal_.pattern = read("NormalBorderPattern", qint16(1));
    focus_.pattern = read("FocusBorderPattern", qint16(1));
    focus_.border = read("FocusBorderColor", quint32(0x00800000));
    normal_.border = read("NormalBorderColor", quint32(0x00800000));
    txttext->SetMaxLength(read("MaxLength", qint16(25)));
    autoTab_ = read("AutoTab", false);
    txttext->SetPasswordChar(read("PasswordChar", QString()));
    txttext->SetTag(read("Tag", QString()));
    textFormat_ = read("TextFormat", QString());
    filter_.SpecialCharacter = read("SpecialCharacter", QString());
    // Has to wait until all five fields of normal_ are read, or the box would show a mixture of
    // old and stored values.
    ShowLook(normal_);
    f->SetThemeColor(read("ThemeColor", qint32(2)));
    if (enabledAll_) {
        f->SetEnabled(true);
        txttext->SetEnabled(enabled_);
    } else {
        f->SetEnabled(false);
    }
    // The header height and textBoxTop_ may have changed above, and both decide where the box
    // lies.
    Layout();
}

void CaptionedText::UserControl_WriteProperties(PropertyBag& PropBag)
{
    // A value equal to its default is left out of the bag, and the reader then supplies its own
    // default: a MaxLength of 25 is not stored and comes back as 25. The casts give value and
    // default the same type.
    const auto write = [&](const char* key, const auto& value, const auto& def) {
        PropBag.WriteProperty(QString::fromLatin1(key), value, def);
    };
    const auto always = [&](const char* key, const auto& value) { PropBag.WriteProperty(QString::fromLatin1(key), value); };
    const CaptionFrame* f = CaptionFrame1;
    write("InputType", qint16(filter_.InputType), qint16(0));
    write("CharCase", qint16(filter_.CharCase), qint16(0));
    write("OnFocusSelect", onFocusSelect_, true);
    write("TextAlign", qint32(txttext->TextAlign()), qint32(0));
    write("Caption", f->Caption(), QStringLiteral("TexBoxCaption"));
    write("Style", qint32(f->Style()), qint32(1));
    write("HeaderHeight", qint32(f->TextBoxHeight()), qint32(22));
    write("ColorFrom", f->ColorFrom(), quint32(0x009E9EFF));
    write("ColorTo", f->ColorTo(), quint32(0x00F0F0FF));
    // Compared with the container's colour at the time of saving. A control that matches stores
    // nothing and takes the container's colour of the day when it is loaded.
    write("BackColor", f->BackColor(), Ambient().BackColor);
    write("FillColor", f->FillColor(), Ambient().BackColor);
    write("FrameColor", f->FrameColor(), Ambient().BackColor);
    write("HeaderTextAlignment", qint32(f->Alignment()), qint32(0));
    write("HeaderFont", f->Font(), Ambient().Font);
    write("GradientHeaderStyle", qint32(f->GradientHeaderStyle()), qint32(0));
    write("HeaderStyle", qint32(f->HeaderStyle()), qint32(1));
    write("IconAlignment", qint32(f->IconAlignment()), qint32(0));
    write("IconSize", qint16(f->IconSize()), qint16(16));
    write("Picture", f->Picture(), platform::Picture());
    write("RoundedCorner", f->RoundedCorner(), false);
    write("RoundedCornerTxtBox", f->RoundedCornerTxtBox(), false);
    write("HeaderBoxColor", f->TextBoxColor(), quint32(0x00B0EFF0));
    write("HeaderTxtColor", f->TextColor(), quint32(0));
    write("HeaderBoxShadow", qint32(f->TxtBoxShadow()), qint32(0));
    write("TextBoxTop", textBoxTop_, qint32(0));
    write("EnabledAll", enabledAll_, true);
    write("ThemeColor", qint32(f->ThemeColor()), qint32(2));
    write("NormalBackColor", normal_.back, quint32(0x00FFFFFF));
    write("FocusBackColor", focus_.back, quint32(0x00C0FFFF));
    write("NormalFontColor", normal_.fore, quint32(0));
    write("FocusFontColor", focus_.fore, quint32(0x00C00000));
    // Stored without a default to compare with, so a loaded control does not depend on the
    // application's default font at that time.
    always("NormalFont", normal_.font);
    always("FocusFont", focus_.font);
    write("Text", txttext->Text(), QString());
    write("EnterExitKey", filter_.EnterExitKey, false);
    write("Enabled", enabled_, true);
    write("Locked", txttext->Locked(), false);
    write("NormalBorderPattern", normal_.pattern, qint16(1));
    write("FocusBorderPattern", focus_.pattern, qint16(1));
    write("NormalBorderColor", normal_.border, quint32(0x00800000));
    write("FocusBorderColor", focus_.border, quint32(0x00800000));
    always("PasswordChar", txttext->PasswordChar());
    always("Tag", txttext->Tag());
    always("TextFormat", textFormat_);
    write("MaxLength", qint16(txttext->MaxLength()), qint16(25));
    write("AutoTab", autoTab_, false);
    always("SpecialCharacter", filter_.SpecialCharacter);
    // The normal look the box shows stays the normal look: a box saved while it has the focus
    // keeps its own normal colours and font, not the focus look it shows for the moment.
}

}  // namespace zeltan
