#include "controls/inputs/combobox/FlatCombo.h"

#include "platform/runtime/Files.h"
#include "platform/runtime/HostPath.h"
#include "platform/runtime/RunError.h"
#include "platform/runtime/VbText.h"
#include "platform/ui/FocusRect.h"
#include "platform/ui/SysColors.h"
#include "platform/ui/Twips.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

namespace zeltan {

using namespace platform;

Picture FlatCombo::ButtonPicture(int index)
{
    struct Look {
        COLORREF border, face, chevron;
    };
    static const Look looks[4] = {
        {RGB(127, 157, 185), RGB(193, 211, 251), RGB(77, 97, 133)},   // normal
        {RGB(127, 157, 185), RGB(224, 233, 254), RGB(77, 97, 133)},   // hot
        {RGB(97, 127, 165), RGB(152, 181, 236), RGB(45, 60, 110)},    // pressed
        {RGB(201, 199, 186), RGB(245, 244, 234), RGB(201, 185, 150)}, // disabled
    };
    const Look& l = looks[std::clamp(index, 0, 3)];
    Gdi dc(17, 17);
    dc.FillRect({0, 0, 17, 17}, CreateSolidBrush(l.face));
    dc.FrameRect({0, 0, 17, 17}, CreateSolidBrush(l.border));
    // A chevron pointing down, two pixels thick, rows 6 to 10.
    for (int row = 0; row < 4; ++row) {
        dc.Line(4 + row, 6 + row, 6 + row, 6 + row, l.chevron);
        dc.Line(11 - row, 6 + row, 13 - row, 6 + row, l.chevron);
    }
    dc.SetPixel(8, 10, l.chevron);
    return Picture(dc.Image());
}

FlatCombo::FlatCombo(QWidget* parent)
    : UserControl(parent), BackMain(new PictureBox(this)), JTexto(nullptr), JImgCbo(nullptr), ShapeBorder(nullptr),
      JCombo(new DropDownList(this))
{
    SetScaleMode(vbTwips);
    BackMain->SetName(QStringLiteral("BackMain"));
    BackMain->SetBorderStyle(0);
    BackMain->SetBackColor(0x00FFFFFF);
    BackMain->Move(0, 0, 1200, 465);
    JTexto = new TextBox(BackMain);
    JImgCbo = new PictureBox(BackMain);
    ShapeBorder = new Shape(BackMain);
    JTexto->SetName(QStringLiteral("JTexto"));
    JTexto->SetBorderStyle(0);
    JTexto->Move(75, 60, 800, 195);
    JTexto->SetText(QStringLiteral("0"));
    JImgCbo->SetName(QStringLiteral("JImgCbo"));
    JImgCbo->SetBorderStyle(0);
    JImgCbo->SetBackColor(0x80000005);
    JImgCbo->Move(900, 30, 255, 255);
    ShapeBorder->SetName(QStringLiteral("ShapeBorder"));
    ShapeBorder->SetBorderColor(kFrameColor);
    ShapeBorder->Move(0, 0, 1200, 315);
    AddConstituents(BackMain, {JTexto, JImgCbo, ShapeBorder});
    AddConstituents(this, {BackMain});
    setFocusProxy(JTexto);
    JTexto->Edit()->installEventFilter(this);
    // With the keyboard the mark goes round the box inside its frame, over the text and the
    // picture of the drop-down (which leave no room beside them).
    focusMark_ = new FocusMarkFrame(this, {qRgb(255, 255, 255), ToQRgb(OleToRgb(kFrameColor))});
    ShowPicture(0);

    connect(JTexto, &TextBox::Change, this, [this] { emit Change(); });
    connect(JTexto, &TextBox::Click, this, [this] { emit Click(); });
    connect(JTexto, &TextBox::MouseMove, this, [this](int& b, int& s, float& x, float& y) { emit MouseMove(b, s, x, y); });
    connect(JTexto, &TextBox::MouseDown, this, [this](int& b, int& s, float& x, float& y) { emit MouseDown(b, s, x, y); });
    connect(JTexto, &TextBox::KeyPress, this, [this](int& k) { emit KeyPress(k); });
    // The window's own KeyDown comes first; a key it leaves is the combo's.
    connect(JTexto, &TextBox::KeyDown, this, [this](int& k, int& s) {
        emit KeyDown(k, s);
        ComboKey(k, s);
    });
    connect(JTexto, &TextBox::KeyUp, this, [this](int& k, int& s) { emit KeyUp(k, s); });
    connect(JImgCbo, &PictureBox::MouseMove, this, [this](int& b, int& s, float& x, float& y) {
        if (shown_ != 1 && JTexto->Enabled())
            ShowPicture(1);
        emit MouseMove(b, s, x, y);
    });
    connect(JImgCbo, &PictureBox::MouseDown, this, [this](int&, int&, float&, float&) { ButtonDown(); });
    connect(JCombo, &DropDownList::Picked, this, [this](int index) {
        list_.SetListIndex(index);
        CopyCurrentText();
    });
}

void FlatCombo::ShowPicture(int index)
{
    shown_ = index;
    JImgCbo->SetPicture(ButtonPicture(index));
}

void FlatCombo::ButtonDown()
{
    // A disabled combo keeps its list closed.
    if (!JTexto->Enabled())
        return;
    ShowPicture(2);
    if (JCombo->IsOpen())
        JCombo->hide();
    else
        JCombo->Open(this, list_.Items(), list_.ListIndex());
    ResetPic();
}

// The keys of a desktop combo box: Alt+Down, Alt+Up and F4 open the list (with the current item
// selected in it); Up and Down pick the item before or after the current one as a click on it in
// the list does, so the same events follow (none at either end of the list). Without a current
// item either of them picks the first.
void FlatCombo::ComboKey(int& KeyCode, int Shift)
{
    constexpr int kUp = 38, kDown = 40, kF4 = 115, kAlt = 4;
    const bool arrow = KeyCode == kUp || KeyCode == kDown;
    const bool opens = (arrow && Shift == kAlt) || (KeyCode == kF4 && Shift == 0);
    if (!opens && !(arrow && Shift == 0))
        return;
    const int step = KeyCode == kDown ? 1 : -1;
    KeyCode = 0;
    // A disabled combo keeps its list closed and its item.
    if (!JTexto->Enabled())
        return;
    if (opens) {
        if (!JCombo->IsOpen())
            JCombo->Open(this, list_.Items(), list_.ListIndex());
        return;
    }
    const int count = list_.ListCount();
    if (count == 0)
        return;
    const int now = list_.ListIndex();
    const int next = now < 0 ? 0 : std::clamp(now + step, 0, count - 1);
    if (next != now)
        JCombo->Pick(next);
}

void FlatCombo::ResetPic()
{
    if (shown_ != 0)
        ShowPicture(0);
}

void FlatCombo::CopyCurrentText()
{
    JTexto->SetText(list_.CurrentText());
}

void FlatCombo::MarkFocus()
{
    const bool keyboard = JTexto->Edit()->hasFocus();
    if (keyboard) {
        // Inside the frame, as far as the box shows in its window (a picker's cell may cut it).
        focusMark_->setGeometry(VisiblePart(*this).adjusted(1, 1, -1, -1));
        focusMark_->raise();
    }
    focusMark_->setVisible(keyboard);
}

void FlatCombo::ArrangeParts()
{
    if (arranging_)
        return;
    arranging_ = true;
    if (Width() < 400)
        TryStep([&] { SetWidth(400); });
    const double W = Width();
    ShapeBorder->SetWidth(W);
    BackMain->SetWidth(W);
    JImgCbo->SetLeft(W - 285);
    TryStep([&] { SetHeight(315); });
    TryStep([&] { JTexto->SetWidth(W - 375); });
    double top = 60;
    const double size = JTexto->Font().pointSizeF();
    if (size > 8)
        top -= 15 * RoundHalfEven(size - 8);
    // The text box is as high as the font's cell, so that what lies below the baseline (the
    // underscores of element names) is drawn, plus a pixel above and below it for the selection
    // band (see PaintSelectionBand); the text keeps its place and the box stays inside the frame.
    const double inside = Height() - 15;
    const double cell = PixelsToTwips(QFontMetrics(JTexto->Font()).height());
    const double height = std::max(195.0, std::min(cell + 30, std::max(cell, inside)));
    TryStep([&] { JTexto->SetHeight(height); });
    JTexto->SetTop(std::max(0.0, std::min(top - 15, inside - height)));
    MarkFocus();
    arranging_ = false;
}

bool FlatCombo::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && watched == JTexto->Edit()) {
        // The edit paints itself first; the band then goes round its text.
        static_cast<QObject*>(JTexto->Edit())->event(event);
        PaintSelectionBand(JTexto->Edit());
        return true;
    }
    if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) && watched == JTexto->Edit())
        MarkFocus();
    return UserControl::eventFilter(watched, event);
}

// The edit highlights a selection over the line's cell only (ascent + descent), and the
// underscores lie on the cell's last row: drawn in the highlighted-text colour (white) they would
// border straight on the white box and vanish. The highlight is continued over the rows of the
// box above and below the cell, under the selected characters, so the selection covers the text
// box's whole height.
void FlatCombo::PaintSelectionBand(QLineEdit* edit)
{
    if (!edit->hasSelectedText())
        return;
    // Both rectangles are the caret's at either end of the selection: as high as the cell plus
    // one row, centred on the caret's x.
    const QRect anchor = edit->inputMethodQuery(Qt::ImAnchorRectangle).toRect();
    const QRect cursor = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const int left = std::min(anchor.center().x(), cursor.center().x()) + 1;
    const int right = std::max(anchor.center().x(), cursor.center().x()) + 1;
    const int cellTop = cursor.top();
    const int cellBottom = cursor.top() + cursor.height() - 1;
    const QRect contents = edit->contentsRect().marginsRemoved(edit->textMargins());
    const QBrush brush = edit->palette().brush(QPalette::Highlight);
    QPainter p(edit);
    p.setClipRect(contents);
    p.fillRect(QRect(QPoint(left, contents.top()), QPoint(right - 1, cellTop - 1)), brush);
    p.fillRect(QRect(QPoint(left, cellBottom), QPoint(right - 1, contents.bottom())), brush);
}

QString FlatCombo::Text() const
{
    return JTexto->Text();
}

void FlatCombo::SetText(const QString& text)
{
    JTexto->SetText(text);
    PropertyChanged(QStringLiteral("Text"));
}

void FlatCombo::SetFileName(const QString& path)
{
    fileName_ = path;
    PropertyChanged(QStringLiteral("FileName"));
}

void FlatCombo::UpdateItem(const QString& Item, int Index)
{
    if (!list_.UpdateItem(Item, Index))
        return;
    CopyCurrentText();
    emit Change();
}

void FlatCombo::AddItem(const QString& Item, std::optional<int> Index)
{
    list_.AddItem(Item, Index);
    CopyCurrentText();
    emit Change();
}

QString FlatCombo::GetItem(std::optional<int> Index) const
{
    return list_.GetItem(Index);
}

void FlatCombo::RemoveItem(std::optional<int> Index)
{
    if (list_.RemoveItem(Index))
        emit Change();
}

QString FlatCombo::ListFilePath() const
{
    const QString name = fileName_.trimmed();
    if (name.isEmpty())
        return ProgramFolder() + QStringLiteral("/FlatCombo.Txt");
    return HostPath(name);
}

void FlatCombo::SaveToFile()
{
    const QString path = ListFilePath();
    QString why;
    if (!SaveFileAtomic(path, list_.FileBytes(), &why))
        Raise(errPathFileAccess, QStringLiteral("The list file %1 could not be written: %2").arg(path, why));
}

bool FlatCombo::LoadedFromFile()
{
    const std::optional<QByteArray> bytes = ReadFileBytes(ListFilePath());
    return bytes && list_.LoadFileBytes(*bytes);
}

QString FlatCombo::GetTagCode() const
{
    return list_.GetTagCode();
}

bool FlatCombo::SetTagCode(const QString& TgCode, int& StartingFromIndex)
{
    const bool found = list_.SetTagCode(TgCode, StartingFromIndex);
    CopyCurrentText();
    emit Change();
    return found;
}

quint32 FlatCombo::BackColor() const
{
    return JTexto->BackColor();
}

void FlatCombo::SetBackColor(quint32 oleColor)
{
    JTexto->SetBackColor(oleColor);
    BackMain->SetBackColor(oleColor);
    PropertyChanged(QStringLiteral("BackColor"));
}

void FlatCombo::Clear()
{
    list_.Clear();
}

QFont FlatCombo::Font() const
{
    return JTexto->Font();
}

void FlatCombo::SetFont(const QFont& font)
{
    JTexto->SetFont(font);
    PropertyChanged(QStringLiteral("Font"));
    ArrangeParts();
}

quint32 FlatCombo::ForeColor() const
{
    return JTexto->ForeColor();
}

void FlatCombo::SetForeColor(quint32 oleColor)
{
    JTexto->SetForeColor(oleColor);
    PropertyChanged(QStringLiteral("ForeColor"));
}

HWND FlatCombo::hwnd()
{
    return WindowHandle(this);
}

short FlatCombo::ListIndex() const
{
    return short(list_.ListIndex());
}

void FlatCombo::SetListIndex(short index)
{
    list_.SetListIndex(index);
    if (index >= 0)
        CopyCurrentText();
    PropertyChanged(QStringLiteral("ListIndex"));
}

short FlatCombo::ListCount() const
{
    return short(list_.ListCount());
}

bool FlatCombo::Locked() const
{
    return JTexto->Locked();
}

void FlatCombo::SetLocked(bool locked)
{
    JTexto->SetLocked(locked);
    PropertyChanged(QStringLiteral("Locked"));
}

qint32 FlatCombo::MaxLength() const
{
    return JTexto->MaxLength();
}

void FlatCombo::SetMaxLength(qint32 length)
{
    JTexto->SetMaxLength(length);
    PropertyChanged(QStringLiteral("MaxLength"));
}

QString FlatCombo::ToolTipText() const
{
    return JTexto->ToolTipText();
}

void FlatCombo::SetToolTipText(const QString& text)
{
    JTexto->SetToolTipText(text);
    PropertyChanged(QStringLiteral("ToolTipText"));
}

QString FlatCombo::FieldName() const
{
    return JTexto->DataField();
}

void FlatCombo::SetFieldName(const QString& name)
{
    JTexto->SetDataField(name);
    PropertyChanged(QStringLiteral("FieldName"));
}

qint32 FlatCombo::SelStart() const
{
    return JTexto->SelStart();
}

qint32 FlatCombo::SelLength() const
{
    return JTexto->SelLength();
}

QString FlatCombo::SelText() const
{
    return JTexto->SelText();
}

void FlatCombo::SetTagCode(bool on)
{
    list_.SetTagCode(on);
    PropertyChanged(QStringLiteral("TagCode"));
}

void FlatCombo::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    PropertyChanged(QStringLiteral("Enabled"));
    JTexto->SetEnabled(enabled);
    if (enabled) {
        ResetPic();
        ShapeBorder->SetBorderColor(kFrameColor);
    } else {
        ShowPicture(3);
        ShapeBorder->SetBorderColor(kDisabledFrame);
    }
}

void FlatCombo::UserControl_InitProperties()
{
    ArrangeParts();
}

void FlatCombo::UserControl_ReadProperties(const PropertyBag& PropBag)
{
    JTexto->SetText(PropBag.ReadProperty(QStringLiteral("Text"), QStringLiteral("0")));
    JTexto->SetBackColor(PropBag.ReadProperty(QStringLiteral("BackColor"), quint32(0x00FFFFFF)));
    JTexto->SetFont(PropBag.ReadProperty(QStringLiteral("Font"), Ambient().Font));
    JTexto->SetForeColor(PropBag.ReadProperty(QStringLiteral("ForeColor"), quint32(0x80000008)));
    // A saved position would select in a list that is still empty: it is ignored.
    (void)PropBag.ReadProperty(QStringLiteral("ListIndex"), qint16(-1));
    JTexto->SetLocked(PropBag.ReadProperty(QStringLiteral("Locked"), false));
    JTexto->SetMaxLength(PropBag.ReadProperty(QStringLiteral("MaxLength"), qint32(0)));
    JTexto->SetToolTipText(PropBag.ReadProperty(QStringLiteral("ToolTipText"), QString()));
    JTexto->SetDataField(PropBag.ReadProperty(QStringLiteral("FieldName"), QString()));
    ArrangeParts();
    enabled_ = PropBag.ReadProperty(QStringLiteral("Enabled"), false);
    list_.SetTagCode(PropBag.ReadProperty(QStringLiteral("TagCode"), false));
    fileName_ = PropBag.ReadProperty(QStringLiteral("FileName"), QString());
}

void FlatCombo::UserControl_WriteProperties(PropertyBag& PropBag)
{
    PropBag.WriteProperty(QStringLiteral("Text"), JTexto->Text(), QStringLiteral("0"));
    PropBag.WriteProperty(QStringLiteral("BackColor"), JTexto->BackColor(), quint32(0x00FFFFFF));
    PropBag.WriteProperty(QStringLiteral("Font"), JTexto->Font(), Ambient().Font);
    PropBag.WriteProperty(QStringLiteral("ForeColor"), JTexto->ForeColor(), quint32(0x80000008));
    PropBag.WriteProperty(QStringLiteral("ListIndex"), qint16(list_.ListIndex()), qint16(-1));
    PropBag.WriteProperty(QStringLiteral("Locked"), JTexto->Locked(), false);
    PropBag.WriteProperty(QStringLiteral("MaxLength"), qint32(JTexto->MaxLength()), qint32(0));
    PropBag.WriteProperty(QStringLiteral("ToolTipText"), JTexto->ToolTipText(), QString());
    PropBag.WriteProperty(QStringLiteral("FieldName"), JTexto->DataField(), QString());
    PropBag.WriteProperty(QStringLiteral("Enabled"), enabled_, false);
    PropBag.WriteProperty(QStringLiteral("TagCode"), list_.TagCode(), false);
    PropBag.WriteProperty(QStringLiteral("SelStart"), qint32(JTexto->SelStart()), qint32(0));
    PropBag.WriteProperty(QStringLiteral("SelLength"), qint32(JTexto->SelLength()), qint32(0));
    PropBag.WriteProperty(QStringLiteral("SelText"), JTexto->SelText(), QString());
    PropBag.WriteProperty(QStringLiteral("FileName"), fileName_, QString());
}

void FlatCombo::UserControl_Resize()
{
    ArrangeParts();
}

void FlatCombo::UserControl_MouseMove(int Button, int Shift, float X, float Y)
{
    emit MouseMove(Button, Shift, X, Y);
}

}  // namespace zeltan
