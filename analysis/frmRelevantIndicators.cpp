/*
 * Presents the criteria as check boxes in a scrolling panel and keeps the case's choice in step
 * with them. Form_Load builds the controls from the group table and then copies the stored marks
 * into the boxes. From then on a click stores its mark and, for an indicator that has an input
 * window, opens that window modally. The contaminant dialog writes names to the case as they are
 * typed and finds this window through loaded() to renew the matching caption. The form pointer
 * behind loaded() is set in the constructor, while the controls exist only after loading.
 */
#include "analysis/frmRelevantIndicators.h"

#include "analysis/IndicatorRules.h"
#include "analysis/frmAddedValue.h"
#include "analysis/frmProtectedArea.h"
#include "analysis/frmRateOfDeforestation.h"
#include "analysis/frmRelevantIndicatorsTables.h"
#include "casemodel/CaseModel.h"
#include "controls/buttons/StdButton.h"
#include "controls/chrome/ScrollPanel.h"
#include "controls/chrome/chChildTitleBar.h"
#include "controls/chrome/chContainer.h"
#include "controls/chrome/chLine.h"
#include "controls/inputs/checkbox/ImageCheck.h"
#include "controls/inputs/textbox/FlatText.h"
#include "platform/runtime/RunError.h"
#include "platform/ui/Intrinsics.h"
#include "platform/ui/Twips.h"
#include "utils/MainServices.h"
#include "utils/ProgramPictures.h"
#include "utils/modFunction.h"
#include "utils/modUtilsForms.h"

#include <QEvent>
#include <QPointer>

#include <algorithm>

namespace zeltan {

using platform::PixelsToTwips;

namespace {

// QPointer turns null by itself when the form is deleted, so the destructor has nothing to clear.
QPointer<frmRelevantIndicators>& Shared()
{
    static QPointer<frmRelevantIndicators> form;
    return form;
}

// Design places in twips: the boxes, and the groups with the top of their caption and first box.
constexpr double kBoxLeft = 450, kBoxWidth = 6750, kBoxHeight = 255, kBoxStep = 300;
// first and last are indicator numbers, both included. The four ranges must cover 1 to
// MaxIndicators without a gap, because Form_Load later sets the mark of every number without
// testing that its box exists.
struct Group {
    const char* caption;
    double captionTop;
    double firstBoxTop;
    int first;
    int last;
};
constexpr Group kGroups[4] = {
    {"Resource indicators", 0, 450, 1, 2},
    {"Social indicators", 1200, 1650, 3, 5},
    {"Economic indicators", 2640, 3090, 6, 10},
    {"Environmental indicators", 4770, 5190, 11, 26},
};
// Must hold the last row: box 26 starts at 5190 + 15 * 300 = 9690 and ends at 9945, within the
// 10200. More rows need a taller picture.
constexpr double kPictureWidth = 7500, kPictureHeight = 10200;
// In pixels, unlike the sizes above. At 15 twips to the pixel this is 8775 twips, less than the
// picture's height, so the panel has to scroll even at its full height.
constexpr int kPanelHeightPixels = 585;

void ShowTopic(const QString& topic)
{
    if (MainServices* main = MainWindow())
        main->ShowHelpTopic(topic);
}

}  // namespace

frmRelevantIndicators::frmRelevantIndicators() : Form(QStringLiteral("frmRelevantIndicators")) { Shared() = this; }
frmRelevantIndicators::~frmRelevantIndicators() = default;

// Gives null both when no form exists and when one exists but is not loaded, and never creates
// one. Callers must test the result.
frmRelevantIndicators* frmRelevantIndicators::loaded()
{
    frmRelevantIndicators* f = Shared();
    return f && f->IsLoaded() ? f : nullptr;
}

void frmRelevantIndicators::ShowForm()
{
    ShowChildWindow(*this, shown_);
}

// Creates every control here, so the other methods test for null before they touch one. The order
// matters: the picture is filled before it is attached to the panel, and the marks are set once
// all boxes exist.
void frmRelevantIndicators::Form_Load()
{
    SetCaption(QStringLiteral("Sustainability indicators (criteria)"));
    setWindowIcon(QIcon(QPixmap::fromImage(ToolIconImage(ToolIcon::Analysis))));
    SetBackColor(0xFFFFFF);
    chcMain = new chContainer(this);
    chcMain->InitProperties();
    bgMain = new QWidget(this);
    bgMain->setAutoFillBackground(true);
    QPalette white = bgMain->palette();
    white.setColor(QPalette::Window, Qt::white);
    bgMain->setPalette(white);
    chTitle = new chChildTitleBar(bgMain);
    chTitle->InitProperties();
    chTitle->SetCaption(QStringLiteral("Sustainability indicators (criteria) needed for multi-criteria analysis "));
    chTitle->SetFont(QFont(QStringLiteral("Tahoma"), 8, QFont::Bold));
    ispContents = new ScrollPanel(bgMain);
    ispContents->setObjectName(QStringLiteral("ispContents"));
    ispContents->InitProperties();
    ispContents->SetBackColor(0xFFFFFF);

    Picture1 = new platform::PictureBox(bgMain);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->SetBorderStyle(0);
    Picture1->SetBackColor(0xFFFFFF);
    Picture1->Move(0, 0, kPictureWidth, kPictureHeight);
    const CaseModel& m = theCase();
    QFont font(QStringLiteral("Tahoma"), 8);
    QFont bold(QStringLiteral("Tahoma"), 8, QFont::Bold);
    for (int g = 0; g < 4; ++g) {
        const Group& group = kGroups[g];
        auto* label = new platform::Label(Picture1);
        label->setObjectName(QStringLiteral("Label%1").arg(g + 1));
        label->SetCaption(QString::fromLatin1(group.caption));
        label->SetFont(bold);
        label->SetForeColor(0x000000C0);
        label->SetBackStyle(0);
        label->Move(kBoxLeft, group.captionTop, kBoxWidth, 255);
        connect(label, &platform::Label::Click, this, [g] { ShowTopic(IndicatorGroupTopic(g)); });
        GroupLabel[std::size_t(g)] = label;
        auto* line = new chLine(Picture1);
        line->Move(kBoxLeft - 330, group.captionTop + 270, kBoxWidth + 330, 15);
        for (int n = group.first; n <= group.last; ++n) {
            auto* box = new ImageCheck(Picture1);
            box->setObjectName(QStringLiteral("chG1_%1").arg(n));
            box->InitProperties();
            box->SetFont(font);
            box->SetCaption(IndicatorBoxCaption(m, n));
            // Rows are counted within the group: indicator 8 is the third of the group that starts
            // at 6, so its top is 3090 + 2 * 300 = 3690.
            box->Move(kBoxLeft, group.firstBoxTop + (n - group.first) * kBoxStep, kBoxWidth, kBoxHeight);
            connect(box, &ImageCheck::Click, this, [this, n] { chG1_Click(n); });
            // Lets a box take the keyboard by Tab as well as by a click.
            box->setFocusPolicy(Qt::StrongFocus);
            // Brings the box's mouse events through eventFilter below, which shows the help topic.
            box->installEventFilter(this);
            chG1[std::size_t(n)] = box;
        }
    }
    btnConNames = new StdButton(Picture1);
    btnConNames->setObjectName(QStringLiteral("btnConNames"));
    btnConNames->InitProperties();
    btnConNames->SetCaption(QStringLiteral("..."));
    btnConNames->SetToolTipText(QStringLiteral("Names of the contaminants"));
    // Beside the first contaminant, centred on its row and no higher than its caption needs: its
    // caption shows wherever that row shows whole, never a grey piece of a taller button at the
    // panel's edge.
    constexpr double kNamesHeight = 330;
    // Indicator 23 is the first contaminant. Its row starts at 5190 + 12 * 300 = 8790, and half
    // the difference in height, 37.5, puts the button at 8752.5.
    btnConNames->Move(120, kGroups[3].firstBoxTop + (23 - kGroups[3].first) * kBoxStep - (kNamesHeight - kBoxHeight) / 2, 315,
                      kNamesHeight);
    connect(btnConNames, &StdButton::Click, this,
            [] { frmContaminantDlg::instance().Show(platform::vbModal); });

    ispContents->Attach(Picture1);

    // The marks of the case; setting a box raises no click, and the flag turns any away.
    loading_ = true;
    // An indicator beyond the end of the stored marks is shown as not chosen.
    for (int n = 1; n <= MaxIndicators; ++n)
        chG1[std::size_t(n)]->Setvalue(short(n <= m.IndicatorChosen.UBound(1) && m.IndicatorChosen(n) ? 1 : 0));
    loading_ = false;
    for (int k = 1; k <= 3; ++k)
        RefreshContaminantCaption(k);
}

// Shows an indicator's help topic when a mouse button is released over its box. The event then
// goes on to the base class and is not swallowed here, so the box can still act on the click. A
// box toggled from the keyboard sends no mouse release and so brings up no topic.
bool frmRelevantIndicators::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease)
        for (int n = 1; n <= MaxIndicators; ++n)
            if (watched == chG1[std::size_t(n)]) {
                ShowTopic(theApp().IndicatorHelpKeys(n));
                break;
            }
    return Form::eventFilter(watched, event);
}

void frmRelevantIndicators::Form_Activate()
{
    if (MainServices* main = MainWindow())
        main->RegMDIChild(this);
}

void frmRelevantIndicators::Form_Resize()
{
    // Before Form_Load has built the controls there is nothing to lay out.
    if (!bgMain)
        return;
    // Every step on its own: an error in one (a minimised window) leaves the others to run.
    const int W = width(), H = height();
    // The container lies one pixel inside the window and the white area four. At a width of 800
    // they are 798 and 792 wide, and the limit of 0 keeps a tiny window from giving negative
    // sizes.
    platform::IgnoreErrors([&] { chcMain->Move(PixelsToTwips(1), PixelsToTwips(1), PixelsToTwips(std::max(W - 2, 0)), PixelsToTwips(std::max(H - 2, 0))); });
    platform::IgnoreErrors([&] { bgMain->setGeometry(4, 4, std::max(0, W - 8), std::max(0, H - 8)); });
    platform::IgnoreErrors([&] { chTitle->Move(0, 0, PixelsToTwips(bgMain->width())); });
    // The panel keeps its design height where the window has room and ends at the window's bottom
    // in a lower one; it scrolls its boxes, the one with the keyboard into view.
    platform::IgnoreErrors([&] {
        // With a title bar of 25 pixels, an area 700 high leaves 675 and the panel takes 585; an
        // area 400 high gives it 375.
        const int panel = std::clamp(bgMain->height() - chTitle->height(), 0, kPanelHeightPixels);
        ispContents->Move(0, chTitle->Height(), PixelsToTwips(bgMain->width()), PixelsToTwips(panel));
    });
}

void frmRelevantIndicators::Form_Unload(int&)
{
    // An error while detaching is dropped, so that the unload goes on and shown_ is still cleared
    // for the next ShowForm.
    try {
        if (ispContents && ispContents->Content())
            ispContents->Detach();
    } catch (...) {
    }
    shown_ = false;
}

// Maps contaminants 1 to 3 to boxes 23 to 25. Other numbers, and a call made before the boxes
// exist, do nothing.
void frmRelevantIndicators::RefreshContaminantCaption(int k)
{
    if (k < 1 || k > 3 || !chG1[std::size_t(22 + k)])
        return;
    chG1[std::size_t(22 + k)]->SetCaption(IndicatorBoxCaption(theCase(), 22 + k));
}

// Stores the mark before any input window opens, so that window already works on a case with the
// indicator chosen. Clearing a box stores only the mark; this handler leaves the indicator's
// entered values alone.
void frmRelevantIndicators::chG1_Click(int n)
{
    if (loading_ || n < 1 || n > MaxIndicators)
        return;
    CaseModel& m = theCase();
    const bool chosen = chG1[std::size_t(n)]->value() != 0;
    m.IndicatorChosen(n) = chosen;
    if (chosen && !IndicatorInputWindow(n).isEmpty())
        OpenInputWindow(n, chG1[std::size_t(n)]->Caption());
}

// Turns the window name given by IndicatorInputWindow into the shared instance of that form. A new
// input window needs a branch here too, since a name without one opens nothing.
void frmRelevantIndicators::OpenInputWindow(int n, const QString& caption)
{
    const QString name = IndicatorInputWindow(n);
    frmIndicatorInput* window = nullptr;
    if (name == QLatin1String("frmRelevantIndicatorsTables"))
        window = &frmRelevantIndicatorsTables::instance();
    else if (name == QLatin1String("frmAddedValue"))
        window = &frmAddedValue::instance();
    else if (name == QLatin1String("frmProtectedArea"))
        window = &frmProtectedArea::instance();
    else if (name == QLatin1String("frmRateOfDeforestation"))
        window = &frmRateOfDeforestation::instance();
    if (!window)
        return;
    window->SetCaption(caption);
    // Set before formatGrid, so that anything the refill reads from it belongs to this indicator.
    // The refill in turn comes before Show, which is modal and returns only when the window is
    // closed.
    theApp().CurrentIndicator = n;
    window->formatGrid();
    window->Show(platform::vbModal);
}

// ---- Contaminant names ----------------------------------------------------------------------------

frmContaminantDlg::frmContaminantDlg() : Form(QStringLiteral("frmContaminantDlg"), nullptr, Qt::Dialog)
{
    SetBackColor(0x8000000F);
    SetCaption(QString());
    for (int k = 1; k <= 3; ++k) {
        auto* label = new platform::Label(this);
        label->SetCaption(QStringLiteral("Contaminant %1:").arg(k));
        label->Move(240, 240 + (k - 1) * 600, 1500, 255);
        Label1[std::size_t(k)] = label;
        auto* box = new FlatText(this);
        box->setObjectName(QStringLiteral("txtcontaminant%1").arg(k));
        box->InitProperties();
        box->Move(1800, 120 + (k - 1) * 600, 7335, 345);
        // Each change of the text goes straight to the case, so this dialog has no cancel step. k
        // and box are captured by value because both are locals of the loop.
        connect(box, &FlatText::Change, this, [this, k, box] {
            if (loading_)
                return;
            theCase().ContaminantName(k) = box->Text();
            if (frmRelevantIndicators* f = frmRelevantIndicators::loaded())
                f->RefreshContaminantCaption(k);
        });
        txtcontaminant[std::size_t(k)] = box;
    }
    Move(Left(), Top(), 9600, 2400);
}

void frmContaminantDlg::Form_Load()
{
    CenterForm(*this);
    // Filling the boxes can raise Change; the flag makes the handler ignore it, so loading neither
    // writes to the case nor renews captions.
    loading_ = true;
    for (int k = 1; k <= 3; ++k)
        txtcontaminant[std::size_t(k)]->SetText(theCase().ContaminantName(k));
    loading_ = false;
}

}  // namespace zeltan
