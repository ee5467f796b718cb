#include "results/frmResults.h"

#include "casemodel/CaseModel.h"
#include "controls/chrome/chChildTitleBar.h"
#include "controls/chrome/chContainer.h"
#include "planning/ModelRunner.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/Twips.h"
#include "shell/mdiMain.h"
#include "shell/mdiOpeners.h"
#include "shell/mdiPictures.h"
#include "utils/modUtils.h"

#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

namespace zeltan {

using namespace platform;

namespace {
QPointer<frmResults>& Shared()
{
    static QPointer<frmResults> form;
    return form;
}
}  // namespace

frmResults::frmResults() : Form(QStringLiteral("frmResults")) { Shared() = this; }
frmResults::~frmResults() = default;

frmResults& frmResults::instance() { return platform::instance<frmResults>(); }

frmResults* frmResults::loaded()
{
    frmResults* f = Shared();
    return f && f->IsLoaded() ? f : nullptr;
}

void frmResults::ShowForm()
{
    mdiMain& main = mdiMain::instance();
    if (!shown_) {
        shown_ = true;
        main.AddChild(this);
    } else {
        main.RefitAndActivateChild(Name());
    }
}

QString frmResults::ResultText(double value, int decimals)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(RoundTo(value, decimals), 'g', 15);
}

void frmResults::Form_Load()
{
    SetCaption(QStringLiteral("Results"));
    setWindowIcon(QIcon(QPixmap::fromImage(ToolIconImage(ToolIcon::Show))));
    SetBackColor(0xFFFFFF);
    chcMain = new chContainer(this);
    chcMain->InitProperties();
    bgMain = new QWidget(this);
    chTitle = new chChildTitleBar(bgMain);
    chTitle->InitProperties();
    chTitle->SetCaption(QStringLiteral("Results"));
    chTitle->SetFont(QFont(QStringLiteral("Tahoma"), 8, QFont::Bold));
    pbBGButton = new QWidget(bgMain);
    cmdUpdateResults = new QPushButton(QStringLiteral("Update Results"), pbBGButton);
    cmdUpdateResults->setGeometry(8, 6, 140, 28);
    cmdImportToExcel = new QPushButton(QStringLiteral("Show All Output Results in Excel"), pbBGButton);
    cmdImportToExcel->setGeometry(156, 6, 220, 28);
    connect(cmdUpdateResults, &QPushButton::clicked, this, [this] { Dispatch([this] { cmdUpdateResults_Click(); }); });
    connect(cmdImportToExcel, &QPushButton::clicked, this,
            [] { Dispatch([] { OpenWindow(QStringLiteral("ExportResultsToExcel"), OpenMode::Modeless); }); });
    FrameTotalCapacity = new QWidget(bgMain);
    auto* caption = new QLabel(QStringLiteral("Total Capacity (kW)"), FrameTotalCapacity);
    caption->setFont(QFont(QStringLiteral("Tahoma"), 8, QFont::Bold));
    caption->move(8, 2);
    msfExplainedVariablesG1 = new QTableWidget(FrameTotalCapacity);
    msfExplainedVariablesG1->setObjectName(QStringLiteral("msfExplainedVariablesG1"));
    msfExplainedVariablesG1->setColumnCount(3);
    msfExplainedVariablesG1->horizontalHeader()->hide();
    msfExplainedVariablesG1->verticalHeader()->hide();
    msfExplainedVariablesG1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    msfExplainedVariablesG1->setStyleSheet(QStringLiteral("QTableWidget { gridline-color: #C0C0C0; }"));
    msfExplainedVariablesG1->viewport()->installEventFilter(this);
    FormatRslt1 = new QPushButton(QStringLiteral("0.0"), bgMain);
    FormatRslt1->setToolTip(QStringLiteral("Number of decimals"));
    connect(FormatRslt1, &QPushButton::clicked, this, [] {
        Dispatch([] {
            theApp().FormatForResults = 1;
            OpenWindow(QStringLiteral("frmFormatDlg"), OpenMode::Modal);
        });
    });
    FillGrids();
}

void frmResults::FillGrids()
{
    const CaseModel& m = theCase();
    QTableWidget* g = msfExplainedVariablesG1;
    g->setUpdatesEnabled(false);
    rowsElements_ = m.GamsTechnologyCount;
    rowsYears_ = m.YearCount;
    g->setRowCount(rowsYears_ * rowsElements_);
    const QColor fixed(0xEC, 0xE9, 0xD8);
    int r = 0;
    for (int t = 1; t <= rowsElements_; ++t)
        for (int y = 1; y <= rowsYears_; ++y) {
            auto* year = new QTableWidgetItem(QStringLiteral(" Year ") + QString::number(y));
            auto* name = new QTableWidgetItem(t <= m.ElementNames.UBound(1) ? m.ElementNames(t) : QString());
            year->setBackground(fixed);
            name->setBackground(fixed);
            g->setItem(r, 1, year);
            g->setItem(r, 0, name);
            ++r;
        }
    FillG1R();
    g->setUpdatesEnabled(true);
}

void frmResults::FillG1R()
{
    const CaseModel& m = theCase();
    if (m.GamsTechnologyCount != rowsElements_ || m.YearCount != rowsYears_) {
        FillGrids();
        return;
    }
    const int decimals = theApp().ResultDecimals;
    int r = 0;
    for (int t = 1; t <= rowsElements_; ++t)
        for (int y = 1; y <= rowsYears_; ++y) {
            // Years beyond the matrix (a horizon lengthened since the last run) stay empty.
            const bool inside = t <= m.ResultsMatrix.UBound(1) && y <= m.ResultsMatrix.UBound(2);
            auto* item = new QTableWidgetItem(inside ? ResultText(m.ResultsMatrix(t, y), decimals) : QString());
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            msfExplainedVariablesG1->setItem(r, 2, item);
            ++r;
        }
}

void frmResults::cmdUpdateResults_Click()
{
    RunObserver fallback;
    mdiMain* main = mdiMain::loaded();
    RunGamsModel(theCase(), theApp(), main ? static_cast<RunObserver&>(*main) : fallback);
    theApp().CaseDirty = true;
}

void frmResults::Form_Activate()
{
    if (mdiMain* main = mdiMain::loaded())
        main->RegMDIChild(this);
    cmdImportToExcel->setVisible(!theApp().CaseTextPath.isEmpty() && ResultsFileExists(theApp()));
}

void frmResults::Form_Resize()
{
    if (!bgMain)
        return;
    try {
        const int SW = width(), SH = height();
        chcMain->Move(PixelsToTwips(1), PixelsToTwips(1), PixelsToTwips(SW - 2), PixelsToTwips(SH - 2));
        bgMain->setGeometry(4, 4, std::max(0, SW - 8), std::max(0, SH - 8));
        const int B = bgMain->width();
        chTitle->Move(0, 0, PixelsToTwips(B));
        pbBGButton->setGeometry(0, TwipsToPixels(chTitle->Height()), B, 40);
        const int frameTop = pbBGButton->y() + pbBGButton->height() + TwipsToPixels(500);
        FrameTotalCapacity->setGeometry(34, frameTop, std::max(0, B - 220), TwipsToPixels(7500));
        QTableWidget* g = msfExplainedVariablesG1;
        g->setGeometry(1, 20, std::max(0, FrameTotalCapacity->width() - 4), std::max(0, FrameTotalCapacity->height() - 24));
        const double W = PixelsToTwips(g->viewport()->width());
        const double c2 = RoundTo(W / 3 - 1200, 0);
        const double c1 = RoundTo(W / 6, 0);
        const double c0 = W - c2 - c1 + 10 - 250;
        g->setColumnWidth(2, std::max(20, TwipsToPixels(c2)));
        g->setColumnWidth(1, std::max(20, TwipsToPixels(c1)));
        g->setColumnWidth(0, std::max(20, TwipsToPixels(c0)));
        FormatRslt1->setGeometry(FrameTotalCapacity->x() + FrameTotalCapacity->width() - 34, frameTop - 24, 30, 22);
    } catch (...) {
    }
}

void frmResults::Form_Unload(int&) { shown_ = false; }

bool frmResults::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == msfExplainedVariablesG1->viewport() && event->type() == QEvent::MouseButtonPress) {
        theApp().ActiveGrid = 5;
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::RightButton && theCase().GamsTechnologyCount >= 1)
            if (mdiMain* main = mdiMain::loaded())
                main->PopupEditMenu();
    }
    return Form::eventFilter(watched, event);
}

}  // namespace zeltan
