/*
 * Paints a tool-bar ground from one back colour and four line children. The constructor fixes the
 * line colours, and a later change of BackColor leaves them alone. Each resize announces itself
 * first and then lays the lines out again from the current size.
 */
#include "controls/chrome/chToolBar.h"

#include "platform/runtime/RunError.h"

namespace zeltan {

using namespace platform;

namespace {

}  // namespace

chToolBar::chToolBar(QWidget* parent)
    : UserControl(parent), Line1(new Line(this)), Line2(new Line(this)), Line3(new Line(this)), Line4(new Line(this))
{
    const struct {
        Line* line;
        const char* name;
        quint32 colour;
    } lines[] = {
        {Line1, "Line1", 0x00D8E9EC},
        {Line2, "Line2", 0x00CCE2E6},
        {Line3, "Line3", 0x00C3DADE},
        {Line4, "Line4", 0x00BBCACD},
    };
    for (const auto& l : lines) {
        l.line->SetName(QString::fromLatin1(l.name));
        l.line->SetBorderColor(l.colour);
    }
    // The shadow lies above the top line, which it covers on a bar three pixels high or less.
    AddConstituents(this, {Line2, Line3, Line4, Line1});
    UserControl::SetBackColor(0x00D8E9EC);
}

quint32 chToolBar::BackColor() const
{
    return UserControl::BackColor();
}

void chToolBar::SetBackColor(quint32 oleColor)
{
    UserControl::SetBackColor(oleColor);
    PropertyChanged(QStringLiteral("BackColor"));
}

void chToolBar::UserControl_ReadProperties(const PropertyBag& PropBag)
{
    // Without a stored value this default replaces the colour set in the constructor. It must
    // equal the default in WriteProperties.
    UserControl::SetBackColor(PropBag.ReadProperty(QStringLiteral("BackColor"), quint32(0x8000000F)));
}

void chToolBar::UserControl_WriteProperties(PropertyBag& PropBag)
{
    PropBag.WriteProperty(QStringLiteral("BackColor"), BackColor(), quint32(0x8000000F));
}

void chToolBar::UserControl_Resize()
{
    // The size is read only after the signal, so a change made by a handler is taken into account.
    emit Resize();
    const qint16 W = qint16(TwipsToPixelsX(Width()));
    const qint16 H = qint16(TwipsToPixelsY(Height()));
    const struct {
        Line* line;
        qint16 row;
    } rows[] = {{Line1, 0}, {Line2, qint16(H - 3)}, {Line3, qint16(H - 2)}, {Line4, qint16(H - 1)}};
    // At H = 30 the shadow takes rows 27, 28 and 29 and the top line row 0. Equal Y1 and Y2 keep
    // each line level.
    for (const auto& r : rows) {
        TryStep([&] { r.line->SetX1(0); });
        TryStep([&] { r.line->SetX2(W); });
        TryStep([&] { r.line->SetY1(r.row); });
        TryStep([&] { r.line->SetY2(r.row); });
    }
}

}  // namespace zeltan
