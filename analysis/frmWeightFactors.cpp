#include "analysis/frmWeightFactors.h"

#include "analysis/AnalysisModel.h"
#include "analysis/IndicatorRules.h"
#include "analysis/WeightModel.h"
#include "casemodel/CaseModel.h"
#include "casemodel/IndicatorTable.h"
#include "controls/buttons/CaptionFrame.h"
#include "controls/buttons/GradientButton.h"
#include "controls/buttons/StdButton.h"
#include "controls/inputs/checkbox/ImageCheck.h"
#include "platform/ui/Intrinsics.h"
#include "platform/ui/ScreenFit.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/UserControl.h"
#include "utils/MainServices.h"
#include "utils/ProgramPictures.h"
#include "utils/modFunction.h"

#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

namespace zeltan {

using namespace platform;

namespace {

double Px(double pixels) { return pixels * 15; }

constexpr int kRowHeight = 20;
constexpr int kHeadingHeight = 22;
constexpr int kFirstRow = 96;
constexpr int kCaptionWidth = 470;
constexpr int kWeightLeft = 490;
constexpr int kTargetLeft = 580;
constexpr int kBoxWidth = 80;
constexpr int kDirectionLeft = 680;
constexpr quint32 kRed = 0x0000FF;
constexpr quint32 kWindowText = 0x80000008;
constexpr quint32 kGrayText = 0x80000011;
// The balancing weight's box is shown, not typed into: it has the face of the dialog's buttons.
constexpr quint32 kReadOnlyBack = 0x8000000F;
constexpr int kNoteHeight = 30;

// The arrows of the direction column: up for larger-is-better, down for smaller-is-better.
Picture DirectionPicture(bool up)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(up ? QColor(0, 150, 60) : QColor(200, 40, 40));
    if (up) {
        p.drawPolygon(QPolygon({QPoint(8, 1), QPoint(15, 8), QPoint(1, 8)}));
        p.drawRect(5, 8, 6, 7);
    } else {
        p.drawRect(5, 1, 6, 7);
        p.drawPolygon(QPolygon({QPoint(1, 8), QPoint(15, 8), QPoint(8, 15)}));
    }
    return Picture(image, PictureKind::Icon);
}

Label* MakeLabel(QWidget* parent, const QString& caption, bool bold)
{
    auto* label = new Label(parent);
    label->SetBackStyle(0);
    label->SetFont(MakeFont(QStringLiteral("Tahoma"), 8.25, bold));
    label->SetCaption(caption);
    return label;
}

void ShowHelp(const QString& topic)
{
    if (MainServices* main = MainWindow())
        main->ShowHelpTopic(topic);
}

// The first indicator of each group and its heading.
struct Group {
    int first;
    const char* heading;
};
constexpr Group kGroups[] = {{1, "Resource indicators"},
                             {3, "Social indicators"},
                             {6, "Economic indicators"},
                             {11, "Environmental indicators"}};

}  // namespace

frmWeightFactors::frmWeightFactors() : Form(QStringLiteral("frmWeightFactors"), nullptr, Qt::Dialog) {}

frmWeightFactors& frmWeightFactors::instance() { return platform::instance<frmWeightFactors>(); }

void frmWeightFactors::Form_Load()
{
    AppState& app = theApp();
    loading_ = true;
    SetCaption(QStringLiteral("Weight Factors"));
    setWindowIcon(AppIcon());
    SetBackColor(0xFFFFFF);
    // The rows lie on a page in a scroll area: on a screen lower than the dialog every indicator
    // can still be reached.
    rows_ = new QScrollArea(this);
    rows_->setObjectName(QStringLiteral("rows"));
    // The area only holds the rows: it takes no keyboard itself (it would hold it unmarked when the
    // dialog opens, and again on the way round); its boxes and buttons do, and the area scrolls to
    // the one that has it.
    rows_->setFocusPolicy(Qt::NoFocus);
    rows_->setFrameShape(QFrame::NoFrame);
    rows_->setPalette(palette());
    rows_->viewport()->setPalette(palette());
    page_ = new QWidget;
    page_->setObjectName(QStringLiteral("page"));
    page_->setPalette(palette());
    page_->setAutoFillBackground(true);

    Frame1 = new CaptionFrame(page_);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->InitProperties();
    Frame1->SetFont(QFont(QStringLiteral("Tahoma"), 8, QFont::Bold));
    Frame1->SetCaption(QStringLiteral("Method"));
    Frame1->Move(Px(10), Px(8), Px(330), Px(56));
    const char* const methods[] = {"", "Weight Factors", "Target Levels"};
    for (int k = 1; k <= 2; ++k) {
        auto* b = new StdButton(Frame1);
        b->setObjectName(QStringLiteral("Option1_%1").arg(k));
        b->InitProperties();
        b->SetMode(2);
        b->SetFont(QFont(QStringLiteral("Tahoma"), 8));
        b->SetCaption(QString::fromLatin1(methods[k]));
        b->Move(Px(12 + (k - 1) * 156), Px(22), Px(150), Px(26));
        connect(b, &StdButton::Click, this, [this, k] { Option1_Click(k); });
        Option1[k] = b;
    }
    btnValues = new GradientButton(page_);
    btnValues->setObjectName(QStringLiteral("btnValues"));
    // The button's design values: a button given none stays disabled and unpainted.
    PropertyBag design;
    design.SetEntry(QStringLiteral("Caption"), QStringLiteral("..."));
    btnValues->ReadProperties(design);
    btnValues->SetToolTipText(QStringLiteral("The indicator values of the scenarios in Excel"));
    btnValues->Move(Px(kDirectionLeft - 10), Px(24), Px(40), Px(26));
    connect(btnValues, &GradientButton::Click, this, [this] { btnValues_Click(); });

    Label5 = MakeLabel(page_, QStringLiteral("Weight factors    "), true);
    Label6 = MakeLabel(page_, QStringLiteral("Target level"), true);
    Label7 = MakeLabel(page_, QStringLiteral("Direction"), true);
    Label5->Move(Px(kWeightLeft), Px(72), Px(kBoxWidth + 10), Px(16));
    Label6->Move(Px(kTargetLeft), Px(72), Px(kBoxWidth + 10), Px(16));
    Label7->Move(Px(kDirectionLeft - 12), Px(72), Px(70), Px(16));
    connect(Label5, &Label::Click, this, [] { ShowHelp(QStringLiteral("weights")); });
    connect(Label6, &Label::Click, this, [] { ShowHelp(QStringLiteral("target")); });
    connect(Label7, &Label::Click, this, [] { ShowHelp(QStringLiteral("direction")); });

    // The rows, group by group under their headings.
    int top = kFirstRow;
    for (int i = 1; i <= MaxIndicators; ++i) {
        for (const Group& g : kGroups)
            if (g.first == i) {
                Label* heading = MakeLabel(page_, QString::fromLatin1(g.heading), true);
                heading->SetForeColor(0x804000);
                heading->Move(Px(10), Px(top + 4), Px(300), Px(16));
                top += kHeadingHeight;
            }
        auto* check = new ImageCheck(page_);
        check->setObjectName(QStringLiteral("chG1_%1").arg(i));
        check->InitProperties();
        check->SetFont(QFont(QStringLiteral("Tahoma"), 8));
        check->SetCaption(IndicatorCaption(i));
        check->Move(Px(20), Px(top + 2), Px(kCaptionWidth - 20), Px(17));
        connect(check, &ImageCheck::Click, this, [this, i] { chG1_Click(i); });
        chG1[i] = check;

        auto box = [this, i, top](int left, const char* name) {
            auto* t = new TextBox(page_);
            t->setObjectName(QStringLiteral("%1_%2").arg(QString::fromLatin1(name)).arg(i));
            t->SetFont(QFont(QStringLiteral("Tahoma"), 8));
            t->SetAlignment(1);
            t->Move(Px(left), Px(top), Px(kBoxWidth), Px(kRowHeight - 2));
            return t;
        };
        txtWeight[i] = box(kWeightLeft, "txtWeight");
        txtTargetLevel[i] = box(kTargetLeft, "txtTargetLevel");
        connect(txtWeight[i], &TextBox::Change, this, [this, i] { txtWeight_Change(i); });
        connect(txtTargetLevel[i], &TextBox::Change, this, [this, i] { txtTargetLevel_Change(i); });
        connect(txtWeight[i], &TextBox::Validate, this, [this, i](bool&) { txtWeight_Validate(i); });
        connect(txtWeight[i], &TextBox::KeyDown, this, [this, i](int& KeyCode, int&) {
            if (KeyCode == 13)
                txtWeight_Validate(i);
        });
        connect(txtTargetLevel[i], &TextBox::Validate, this, [this, i](bool&) { txtTargetLevel_Validate(i); });
        connect(txtTargetLevel[i], &TextBox::KeyDown, this, [this, i](int& KeyCode, int&) {
            if (KeyCode == 13)
                txtTargetLevel_Validate(i);
        });
        imgDirection[i] = new Image(page_);
        imgDirection[i]->setObjectName(QStringLiteral("imgDirection_%1").arg(i));
        imgDirection[i]->Move(Px(kDirectionLeft), Px(top + 1), Px(16), Px(16));
        top += kRowHeight;
    }
    // The balancing weight's caption beside its box (the target column is empty under the weight
    // method) and the note below the rows that tells what the weight is.
    lblRest = MakeLabel(page_, QStringLiteral("= 1 - the others"), false);
    lblRest->setObjectName(QStringLiteral("lblRest"));
    lblNote = MakeLabel(page_, QString(), false);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->SetWordWrap(true);
    lblNote->SetUseMnemonic(false);
    lblNote->Move(Px(10), Px(top + 6), Px(kDirectionLeft + 40), Px(kNoteHeight));
    page_->resize(kDirectionLeft + 60, top + 12 + kNoteHeight);
    rows_->setWidget(page_);
    resize(page_->size());
    // Tab goes down the weight column, then the target column, then the captions: the boxes of
    // the method in use follow one another (the hidden ones are passed over), with no caption
    // between them to take what is typed for the next box.
    QList<QWidget*> order;
    for (const auto* column : {&txtWeight, &txtTargetLevel})
        for (int i = 1; i <= MaxIndicators; ++i)
            order << (*column)[std::size_t(i)]->Edit();
    for (int i = 1; i <= MaxIndicators; ++i)
        order << chG1[std::size_t(i)];
    for (qsizetype k = 1; k < order.size(); ++k)
        QWidget::setTabOrder(order[k - 1], order[k]);

    // 1. Centred.
    CenterForm(*this);
    // 2. The method: 1 stays, any other value is target levels.
    Option1_Click(DialogMethod(app.MAMethod));
    // 3. The contaminants' own names.
    for (int n = 1; n <= 3; ++n)
        chG1[22 + n]->SetCaption(ContaminantCaption(n, theCase().ContaminantName(n), QStringLiteral("kg")));
    // 4. The rows: boxes of the taking-part indicators, with the stored values in "." text.
    selectedCount_ = 0;
    for (int i = 1; i <= MaxIndicators; ++i) {
        const bool takesPart = app.IndicatorSelected(i);
        txtWeight[i]->SetVisible(takesPart);
        txtTargetLevel[i]->SetVisible(takesPart);
        imgDirection[i]->SetVisible(takesPart);
        txtWeight[i]->SetText(NumberBoxText(app.IndicatorWeight(i)));
        txtTargetLevel[i]->SetText(NumberBoxText(app.IndicatorTarget(i)));
        chG1[i]->Setvalue(takesPart ? 1 : 0);
        selectedCount_ += takesPart ? 1 : 0;
    }
    // 5. The last taking-part row balances the others and cannot be typed into. Its box looks
    // read-only and says what it holds; a click on it takes the focus like any box, so that keys
    // typed then go nowhere unseen, and Tab passes it by.
    lastSelected_ = LastSelectedIndicator(app);
    if (lastSelected_ > 0) {
        TextBox* rest = txtWeight[lastSelected_];
        rest->SetLocked(true);
        rest->SetBackColor(kReadOnlyBack);
        rest->Edit()->setFocusPolicy(Qt::ClickFocus);
        rest->SetToolTipText(QStringLiteral("The rest: 1 minus the other weights, so that all of them add up to 1"));
        lblRest->Move(Px(kTargetLeft + 4), Px(rest->geometry().top() + 2), Px(kDirectionLeft - kTargetLeft - 8), Px(16));
        if (selectedCount_ == 1)
            rest->SetText(QStringLiteral("1"));
        BalanceResult shown;
        shown.done = true;
        shown.row = lastSelected_;
        shown.rest = app.IndicatorWeight(lastSelected_);
        ShowRest(shown);
    }
    // 6. The direction of every indicator.
    for (int i = 1; i <= MaxIndicators; ++i)
        imgDirection[i]->SetPicture(DirectionPicture(Indicator(i).largerIsBetter));
    // 7. The method once more: step 4 showed both boxes of every taking-part row.
    ApplyMethod();
    loading_ = false;
}

void frmWeightFactors::Option1_Click(int k)
{
    if (!Option1[k]->value())
        Option1[k]->Setvalue(true);
    zeltan::ApplyMethod(theApp(), k);
    ApplyMethod();
}

void frmWeightFactors::ApplyMethod()
{
    const AppState& app = theApp();
    const bool weights = app.MAMethod == kWeightFactors;
    for (int i = 1; i <= MaxIndicators; ++i) {
        if (!txtWeight[i])
            continue;
        const bool takesPart = app.IndicatorSelected(i);
        TextBox* other = weights ? txtTargetLevel[i] : txtWeight[i];
        other->SetText(QStringLiteral("0"));
        other->SetVisible(false);
        (weights ? txtWeight[i] : txtTargetLevel[i])->SetVisible(takesPart);
    }
    // The balancing weight is told of where its box shows.
    if (lblRest) {
        lblRest->SetVisible(weights && lastSelected_ > 0);
        lblNote->SetVisible(weights && lastSelected_ > 0);
    }
    // The change events stored the parsed "0"; the arrays hold exactly 0 as the switch wants.
    zeltan::ApplyMethod(theApp(), app.MAMethod);
}

// Texts the dialog sets while it loads are the stored values already: storing them back would
// only round them to the digits a box shows.
void frmWeightFactors::txtWeight_Change(int i)
{
    if (!loading_)
        theApp().IndicatorWeight(i) = NumberBoxValue(txtWeight[i]->Text());
}

void frmWeightFactors::txtTargetLevel_Change(int i)
{
    if (!loading_)
        theApp().IndicatorTarget(i) = NumberBoxValue(txtTargetLevel[i]->Text());
}

void frmWeightFactors::txtWeight_Validate(int i)
{
    Commit(*txtWeight[i], theApp().IndicatorWeight(i));
    Balance();
}

void frmWeightFactors::txtTargetLevel_Validate(int i)
{
    Commit(*txtTargetLevel[i], theApp().IndicatorTarget(i));
}

// A committed box stores its number and shows it as the dialog shows every value it holds ("0.5"
// for ".5", "0.50" or "5E-1"), so that the column reads alike now and when the dialog is opened
// again. A box that shows its stored value already keeps that value exact: neither leaving it
// again nor the change event of the shown text rounds it to the digits shown.
void frmWeightFactors::Commit(TextBox& box, double& stored)
{
    if (box.Text() != NumberBoxText(stored))
        stored = NumberBoxValue(box.Text());
    const double value = stored;
    const QString shown = NumberBoxText(value);
    if (box.Text() != shown)
        box.SetText(shown);
    stored = value;
}

void frmWeightFactors::Balance()
{
    const BalanceResult r = BalanceWeights(theApp(), [this](int i) { return txtWeight[i]->Text(); });
    if (!r.done)
        return;
    txtWeight[r.row]->SetText(r.text);
    ShowRest(r);
    // The exact value wins over the rounded text that the change event stored.
    theApp().IndicatorWeight(r.row) = r.rest;
}

// A balancing weight below 0 shows red, and the note says why.
void frmWeightFactors::ShowRest(const BalanceResult& r)
{
    const bool negative = r.negative();
    txtWeight[r.row]->SetForeColor(negative ? kRed : kWindowText);
    lblRest->SetForeColor(negative ? kRed : kGrayText);
    lblNote->SetForeColor(negative ? kRed : kGrayText);
    lblNote->SetCaption(BalanceNote(r));
}

void frmWeightFactors::chG1_Click(int i)
{
    // The box only shows whether the indicator takes part; a click asks for its help.
    chG1[i]->Setvalue(theApp().IndicatorSelected(i) ? 1 : 0);
    ShowHelp(theApp().IndicatorHelpKeys(i));
}

void frmWeightFactors::btnValues_Click()
{
    // The workbook reads every scenario's values itself, once.
    const McaActions& calls = McaCalls();
    if (calls.ExportMAToExcel)
        calls.ExportMAToExcel(false);
}

void frmWeightFactors::Form_Unload(int&) { Balance(); }

void frmWeightFactors::Form_Resize()
{
    if (!rows_)
        return;
    rows_->setGeometry(rect());
    // Lower than its rows, the dialog is as much wider as the scroll bar takes, where the screen
    // has room, so that the bar covers no column.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, rows_);
    const int wanted = page_->width() + bar;
    if (height() < page_->height() && width() < wanted && screen()) {
        const int room = screen()->availableGeometry().width() - (platform::FrameGeometry(*this).width() - width());
        if (std::min(wanted, room) > width())
            resize(std::min(wanted, room), height());
    }
}

}  // namespace zeltan
