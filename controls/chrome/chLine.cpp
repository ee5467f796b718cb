/*
 * Draws a horizontal rule of fixed height with three Line constituents. Line1 carries the first
 * colour and style; Line2 and Line3 are a pair, whose setters write both lines and whose getters
 * ask Line2 alone. The lines hold all the property values, so the bag code loads into them and
 * saves from them. A resize restores the height and stretches the lines to the current width.
 */
#include "controls/chrome/chLine.h"

#include "platform/ui/Twips.h"

namespace zeltan {

using namespace platform;

namespace {

// These serve both as the constructor's colours and as the bag defaults, so a bag without the
// entries gives the colours the control was built with. Changing one also changes how controls
// saved without that entry look.
constexpr quint32 kMiddle = 0x00ACD0D7;
constexpr quint32 kOuter = 0x00F6F8F8;

}  // namespace

chLine::chLine(QWidget* parent) : UserControl(parent), Line2(new Line(this)), Line1(new Line(this)), Line3(new Line(this))
{
    // A drawn line: no Tab stop.
    SetCanGetFocus(false);
    Line2->SetName(QStringLiteral("Line2"));
    Line1->SetName(QStringLiteral("Line1"));
    Line3->SetName(QStringLiteral("Line3"));
    Line2->SetBorderColor(kOuter);
    Line1->SetBorderColor(kMiddle);
    Line3->SetBorderColor(kOuter);
    AddConstituents(this, {Line2, Line1, Line3});
    UserControl::SetBackColor(0x00D8E9EC);
}

quint32 chLine::BorderColor1() const
{
    return Line1->BorderColor();
}

void chLine::SetBorderColor1(quint32 oleColor)
{
    Line1->SetBorderColor(oleColor);
    PropertyChanged(QStringLiteral("BorderColor1"));
}

quint32 chLine::BorderColor2() const
{
    return Line2->BorderColor();
}

void chLine::SetBorderColor2(quint32 oleColor)
{
    Line2->SetBorderColor(oleColor);
    Line3->SetBorderColor(oleColor);
    PropertyChanged(QStringLiteral("BorderColor2"));
}

qint32 chLine::BorderStyle1() const
{
    return Line1->BorderStyle();
}

void chLine::SetBorderStyle1(qint32 style)
{
    Line1->SetBorderStyle(style);
    PropertyChanged(QStringLiteral("BorderStyle1"));
}

qint32 chLine::BorderStyle2() const
{
    return Line2->BorderStyle();
}

void chLine::SetBorderStyle2(qint32 style)
{
    Line2->SetBorderStyle(style);
    Line3->SetBorderStyle(style);
    PropertyChanged(QStringLiteral("BorderStyle2"));
}

void chLine::UserControl_ReadProperties(const PropertyBag& PropBag)
{
    Line1->SetBorderColor(PropBag.ReadProperty(QStringLiteral("BorderColor1"), kMiddle));
    Line2->SetBorderColor(PropBag.ReadProperty(QStringLiteral("BorderColor2"), kOuter));
    // This colour has a bag key of its own but no property; SetBorderColor2 is what changes it
    // afterwards.
    Line3->SetBorderColor(PropBag.ReadProperty(QStringLiteral("BorderColor3"), kOuter));
    Line1->SetBorderStyle(PropBag.ReadProperty(QStringLiteral("BorderStyle1"), qint32(1)));
    // One entry serves both outer lines: Line3 has no style key.
    const qint32 outer = PropBag.ReadProperty(QStringLiteral("BorderStyle2"), qint32(1));
    Line2->SetBorderStyle(outer);
    Line3->SetBorderStyle(outer);
}

void chLine::UserControl_WriteProperties(PropertyBag& PropBag)
{
    // The lower outer line is saved with the upper one's colour: they are set together.
    PropBag.WriteProperty(QStringLiteral("BorderColor1"), Line1->BorderColor(), kMiddle);
    PropBag.WriteProperty(QStringLiteral("BorderColor2"), Line2->BorderColor(), kOuter);
    PropBag.WriteProperty(QStringLiteral("BorderColor3"), Line2->BorderColor(), kOuter);
    PropBag.WriteProperty(QStringLiteral("BorderStyle1"), Line1->BorderStyle(), qint32(1));
    PropBag.WriteProperty(QStringLiteral("BorderStyle2"), Line2->BorderStyle(), qint32(1));
}

void chLine::UserControl_Resize()
{
    // Whatever height the host gives, the control goes back to 4 pixels, which is 60 twips at 15
    // twips a pixel. The width remains the host's choice.
    SetHeight(4.0 * TwipsPerPixelY);
    // At 15 twips a pixel, 1000 twips give 66.67, so the lines reach the true right edge rather
    // than a rounded one.
    const double W = Width() / TwipsPerPixelX;   // with its fraction
    const struct {
        Line* line;
        int row;
    } rows[] = {{Line1, 2}, {Line2, 1}, {Line3, 3}};
    // Both ends of a line get the same row, which keeps it level.
    for (const auto& r : rows) {
        r.line->SetX1(0);
        r.line->SetX2(W);
        r.line->SetY1(r.row);
        r.line->SetY2(r.row);
    }
}

}  // namespace zeltan
