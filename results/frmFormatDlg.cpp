#include "results/frmFormatDlg.h"

#include "casemodel/CaseModel.h"
#include "controls/buttons/StdButton.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/Intrinsics.h"
#include "platform/ui/Twips.h"
#include "utils/modFunction.h"
#include "utils/modUtilsForms.h"

#include <QMetaObject>
#include <QPainter>
#include <QSlider>

#include <algorithm>

namespace zeltan {

using namespace platform;

frmFormatDlg::frmFormatDlg()
    : Form(QStringLiteral("frmFormatDlg"), nullptr,
           Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
}

namespace {

// The decimals slider: with the keyboard a focus rectangle goes around it, as the style draws the
// handle alike either way.
class DecimalsSlider : public QSlider {
public:
    using QSlider::QSlider;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QSlider::paintEvent(event);
        if (!hasFocus())
            return;
        QPainter painter(this);
        DrawKeyboardFocusRect(*this, painter, rect());
    }
};

StdButton* MakeButton(QWidget* parent, const QString& caption)
{
    auto* b = new StdButton(parent);
    b->InitProperties();
    b->SetFont(QFont(QStringLiteral("Tahoma"), 8));
    b->SetCaption(caption);
    return b;
}

QString DecimalsLine(int value)
{
    return QStringLiteral("Number of decimals of the capacity values: %1").arg(value);
}

// The width of the decimals line with its widest number, as the line draws it.
int DecimalsLineWidth(const QFont& font)
{
    Gdi dc(1, 1);
    dc.SelectObject(font);
    Rect r{0, 0, 0, 0};
    dc.DrawText(DecimalsLine(10), r, DT_CALCRECT | DT_SINGLELINE);
    return r.Width();
}
}  // namespace

void frmFormatDlg::Form_Load()
{
    SetCaption(QStringLiteral("ZELTAN"));
    SetBackColor(0xFFFFFF);

    // The line above the slider names what it sets and shows the number chosen.
    lblDecimals = new Label(this);
    lblDecimals->setObjectName(QStringLiteral("lblDecimals"));
    lblDecimals->SetBackStyle(0);
    lblDecimals->SetFont(QFont(QStringLiteral("Tahoma"), 8));
    // The line is one line as wide as its longest text (ten decimals) in the face it is drawn in.
    // A face wider than the design's (Tahoma drawn in a fallback face) widens the line, the slider
    // and the dialog by what it lacks and moves the buttons along, so that the number shows.
    const int lacking = std::max(0, DecimalsLineWidth(lblDecimals->Font()) - TwipsToPixels(3720));
    const double wider = PixelsToTwips(lacking);
    setFixedSize(TwipsToPixels(4200) + lacking, TwipsToPixels(2160));
    lblDecimals->Move(240, 180, 3720 + wider, 255);

    Slider1 = new DecimalsSlider(Qt::Horizontal, this);
    Slider1->setObjectName(QStringLiteral("Slider1"));
    Slider1->setGeometry(TwipsToPixels(240), TwipsToPixels(480), TwipsToPixels(3720 + wider), TwipsToPixels(600));
    Slider1->setTickPosition(QSlider::TicksBelow);
    Slider1->setTickInterval(1);
    Slider1->setPageStep(1);
    Slider1->setMaximum(10);
    Slider1->setMinimum(0);
    const AppState& app = theApp();
    connect(Slider1, &QSlider::valueChanged, this, [this](int value) { ShowDecimals(value); });
    Slider1->setValue(app.FormatForResults == 1 ? app.ResultDecimals : app.DefaultDecimals);
    ShowDecimals(Slider1->value());

    cmdOK = MakeButton(this, QStringLiteral("OK"));
    cmdOK->Move(1320 + wider, 1440, 1215, 420);
    cmdCancel = MakeButton(this, QStringLiteral("Cancel"));
    cmdCancel->Move(2700 + wider, 1440, 1215, 420);
    connect(cmdOK, &StdButton::Click, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &StdButton::Click, this, [this] { cmdCancel_Click(); });
    // Enter presses OK.
    cmdOK->SetDefault(true);
    setTabOrder(Slider1, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
    CenterForm(*this);
}

void frmFormatDlg::ShowDecimals(int value)
{
    lblDecimals->SetCaption(DecimalsLine(value));
}

void frmFormatDlg::cmdOK_Click()
{
    theApp().ResultDecimals = Slider1->value();
    if (Form* results = FindLoadedForm(QStringLiteral("frmResults")))
        QMetaObject::invokeMethod(results, "FillG1R", Qt::DirectConnection);
    Unload();
}

void frmFormatDlg::cmdCancel_Click() { Unload(); }

}  // namespace zeltan
