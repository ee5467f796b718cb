#include "platform/ui/QtDialogs.h"

#include "platform/ui/FocusRect.h"
#include "platform/ui/PrintSupport.h"
#include "platform/ui/ScreenFit.h"
#include "platform/ui/SysColors.h"

#include <QApplication>
#include <QColorDialog>
#include <QFontDialog>
#include <QPageSize>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QKeySequence>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QLayout>
#include <QListView>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QShowEvent>
#include <QTextLayout>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

namespace {

QWidget* DialogParent()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

struct ButtonDef {
    QMessageBox::StandardButton button;
    int answer;
};

std::vector<ButtonDef> ButtonsOf(int set)
{
    switch (set) {
    case vbOKCancel: return {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}};
    case vbAbortRetryIgnore:
        return {{QMessageBox::Abort, vbAbort}, {QMessageBox::Retry, vbRetry}, {QMessageBox::Ignore, vbIgnore}};
    case vbYesNoCancel:
        return {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
    case vbYesNo: return {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}};
    case vbRetryCancel: return {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}};
    default: return {{QMessageBox::Ok, vbOK}};
    }
}

QMessageBox::Icon IconOf(int style)
{
    switch (style & 0x70) {
    case vbCritical: return QMessageBox::Critical;
    case vbQuestion: return QMessageBox::Question;
    case vbExclamation: return QMessageBox::Warning;
    case vbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// Cancel gets an access letter, as Yes and No have theirs: the first letter of its text that no
// other button of the box has. A theme's text that has one keeps it.
void GiveCancelALetter(QMessageBox& box)
{
    QAbstractButton* cancel = box.button(QMessageBox::Cancel);
    if (!cancel || !QKeySequence::mnemonic(cancel->text()).isEmpty())
        return;
    QList<QKeySequence> taken;
    for (QAbstractButton* b : box.buttons())
        if (b != cancel)
            taken << QKeySequence::mnemonic(b->text());
    const QString text = cancel->text();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QString marked = text.left(i) + QLatin1Char('&') + text.mid(i);
        if (text[i].isLetterOrNumber() && !taken.contains(QKeySequence::mnemonic(marked))) {
            cancel->setText(marked);
            return;
        }
    }
}

bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// The widest run of characters other than blanks in text (a path, a long word).
qreal WidestRun(const QString& text, const QFontMetricsF& metrics)
{
    qreal widest = 0;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype end = i;
        while (end < text.size() && !IsBlank(text[end]))
            ++end;
        if (end > i)
            widest = std::max(widest, metrics.horizontalAdvance(text.mid(i, end - i)));
        i = end + 1;
    }
    return widest;
}

// The text of a message box as its label shows it, but laid out by MessageRows: broken at
// blanks only, so that a path stays whole where the label would break it after a "/". It asks
// for the width of its longest run, up to the most the screen leaves it. Lines end at CR, LF and
// CR LF, as in the label. The text itself stays the label's.
//
// The box's layout asks for the text's sizes many times while it is shown, each time at one of a
// few widths: the text's measure and its rows laid out at each of the last widths asked are kept
// until the text or the font changes, and the painting draws the rows kept.
class MessageText : public QLabel {
public:
    explicit MessageText(const QLabel& shown) : QLabel(shown.text())
    {
        setTextFormat(Qt::PlainText);
        // Drawn here, not by the label: nothing to select (Ctrl+C copies the box's whole text).
        setTextInteractionFlags(Qt::NoTextInteraction);
        setFont(shown.font());
        setPalette(shown.palette());
        setAlignment(shown.alignment());
        setContentsMargins(shown.contentsMargins());
        setMargin(shown.margin());
        setIndent(shown.indent());
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    // The widest the text may ask for, frame included (0: no bound).
    void SetMostWidth(int most)
    {
        if (most == most_)
            return;
        most_ = most;
        updateGeometry();
    }

    bool hasHeightForWidth() const override { return true; }
    // The box is never shown narrower than the text's least width (MessageBox widens it to that):
    // the box's own sizing, which narrows it to a limit of its own before it is widened, is
    // answered at the least width, without laying the text out at widths it never shows.
    int heightForWidth(int width) const override
    {
        const QMargins m = Frame();
        return LaidOut(std::max(width, LeastWidth()) - m.left() - m.right()).height + m.top() + m.bottom();
    }
    QSize minimumSizeHint() const override
    {
        const int width = LeastWidth();
        return {width, heightForWidth(width)};
    }
    QSize sizeHint() const override { return minimumSizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QRect area = rect().marginsRemoved(Frame());
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        const Laid& laid = LaidOut(area.width());
        int top = area.top();
        if (alignment() & Qt::AlignVCenter)
            top += std::max(0, (area.height() - laid.height) / 2);
        else if (alignment() & Qt::AlignBottom)
            top += std::max(0, area.height() - laid.height);
        for (const std::unique_ptr<QTextLayout>& row : laid.rows)
            row->draw(&painter, QPoint(area.left(), top));
    }

private:
    // As wide as the longest line, up to some 80 characters (more for a line that would leave a
    // short tail on a row of its own) or the widest run when wider (a path is never broken), and
    // up to the most the screen leaves; frame included.
    int LeastWidth() const
    {
        const QMargins m = Frame();
        const Measure& measured = Measured();
        const int width = int(std::ceil(std::min(measured.natural, std::max(measured.run, measured.usual)))) + m.left() + m.right();
        return most_ > 0 ? std::min(width, most_) : width;
    }

    // What the text measures in the font: its lines, the widths of its widest line and of its
    // widest run, and the usual width of a box's text (some 80 characters, or a line's that would
    // leave a short tail on a row of its own).
    struct Measure {
        QString text;
        QFont font;
        QStringList lines;
        qreal natural = 0, run = 0, usual = 0;
    };
    // The rows of the lines laid out in a width (aligned as the label is), and their height.
    struct Laid {
        int width = 0;
        Qt::Alignment alignment;
        std::vector<std::unique_ptr<QTextLayout>> rows;
        int height = 0;
    };
    static constexpr std::size_t kWidthsKept = 4;

    const Measure& Measured() const
    {
        if (measure_ && measure_->text == text() && measure_->font == font())
            return *measure_;
        static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
        Measure measured{text(), font(), text().split(lineEnd)};
        // A line padded with blanks at both ends (a heading the text centred by hand for a box of
        // another width) shows without them, so that its padding neither indents it nor breaks it.
        for (QString& line : measured.lines) {
            qsizetype start = 0, end = line.size();
            while (start < end && IsBlank(line[start]))
                ++start;
            while (end > start && IsBlank(line[end - 1]))
                --end;
            if (start > 0 && end < line.size() && start < end)
                line = line.mid(start, end - start);
        }
        const QFontMetricsF metrics(font());
        for (const QString& line : measured.lines) {
            measured.natural = std::max(measured.natural, metrics.horizontalAdvance(line));
            measured.run = std::max(measured.run, WidestRun(line, metrics));
        }
        measured.usual = QFontMetrics(font()).averageCharWidth() * 80;
        // A line the usual width would break into a row and a short tail (a fifth of a row at
        // most: its last word or two) is kept whole, so that it reads as one sentence.
        const qreal usual = std::max(measured.run, measured.usual);
        for (const QString& line : measured.lines) {
            const qreal natural = metrics.horizontalAdvance(line);
            if (natural <= usual)
                continue;
            const QStringList rows = MessageRows(line, metrics, usual);
            if (rows.size() == 2 && metrics.horizontalAdvance(rows.back()) <= usual / 5)
                measured.usual = std::max(measured.usual, natural);
        }
        measure_ = std::move(measured);
        laid_.clear();
        return *measure_;
    }

    // The margins around the text: the contents margins, the margin and the indent on the side
    // the text is aligned to (a label without a frame has none unless one is set).
    QMargins Frame() const
    {
        QMargins m = contentsMargins() + QMargins(margin(), margin(), margin(), margin());
        const int in = std::max(0, indent());
        if (alignment() & Qt::AlignLeft)
            m.setLeft(m.left() + in);
        else if (alignment() & Qt::AlignRight)
            m.setRight(m.right() + in);
        return m;
    }

    // The rows laid out in width, from those kept when they were laid out at that width.
    const Laid& LaidOut(int width) const
    {
        width = std::max(width, 1);
        const Measure& measured = Measured();
        const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
        for (const std::unique_ptr<Laid>& kept : laid_)
            if (kept->width == width && kept->alignment == horizontal)
                return *kept;
        auto laid = std::make_unique<Laid>();
        laid->width = width;
        laid->alignment = horizontal;
        QTextOption option(horizontal);
        option.setWrapMode(QTextOption::NoWrap);
        const QFontMetricsF metrics(measured.font);
        qreal y = 0;
        for (const QString& line : measured.lines) {
            for (const QString& text : MessageRows(line, metrics, width)) {
                auto layout = std::make_unique<QTextLayout>(text, measured.font);
                layout->setTextOption(option);
                layout->beginLayout();
                for (QTextLine row = layout->createLine(); row.isValid(); row = layout->createLine()) {
                    row.setLineWidth(width);
                    row.setPosition(QPointF(0, y));
                    y += row.height();
                }
                layout->endLayout();
                laid->rows.push_back(std::move(layout));
            }
        }
        laid->height = int(std::ceil(y));
        if (laid_.size() >= kWidthsKept)
            laid_.erase(laid_.begin());
        laid_.push_back(std::move(laid));
        return *laid_.back();
    }

    int most_ = 0;
    mutable std::optional<Measure> measure_;
    mutable std::vector<std::unique_ptr<Laid>> laid_;
};

// A message box whose text is a MessageText, which widens the box past the box's own limit when
// a line needs it (a path is never broken), up to the screen's available width. The box is fitted
// inside the screen when it is shown and when the window manager has framed it (ScreenFit); a box
// the user then moves stays where he puts it.
class MessageBox : public QMessageBox {
public:
    explicit MessageBox(QWidget* parent) : QMessageBox(parent), fit_(*this, [this] { Widen(true); }) {}

    // The box's text, shown by a MessageText in the place of the box's own label in its layout.
    // The label keeps the text (the box's text, what Ctrl+C copies and the accessible value) but is
    // hidden; it takes no selection, so that setting the text builds no text control to lay it out.
    void SetText(const QString& prompt)
    {
        auto* shown = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        const bool replaced = shown && layout();
        if (replaced)
            shown->setTextInteractionFlags(Qt::NoTextInteraction);
        setText(prompt);
        if (replaced)
            WrapLongRuns(*shown);
    }

private:
    // The box's own label gives way to MessageText in the same place of its layout.
    void WrapLongRuns(QLabel& shown)
    {
        auto* text = new MessageText(shown);
        text->setObjectName(QStringLiteral("platform_msgbox_text"));
        if (QLayoutItem* old = layout()->replaceWidget(&shown, text)) {
            delete old;
            shown.hide();
            text_ = text;
        } else {
            delete text;
        }
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        LimitText();
        QMessageBox::showEvent(event);  // sizes the box, up to a limit of its own
        if (!event->spontaneous())
            fit_.Shown();
    }
    void hideEvent(QHideEvent* event) override
    {
        centred_ = false;
        fit_.Hidden();
        QMessageBox::hideEvent(event);
    }
    // The box sizes itself again on each change of its contents' layout. Once shown with its text
    // widened past the box's own limit, the box's own sizing is left out: it would narrow the box to
    // that limit, for this to widen it again, two requests to the window manager each time. Each
    // request carries the place the program last heard of, which a busy window manager may carry
    // out after the fit's move.
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::LayoutRequest)
            return QMessageBox::event(event);
        const bool handled = text_ && isVisible() ? QDialog::event(event) : QMessageBox::event(event);
        Widen(false);
        return handled;
    }

private:
    // The text asks for no more than the screen's available width leaves it beside the icon, the
    // margins and spacing and the window's frame (known once the box is shown).
    void LimitText()
    {
        if (!text_ || !screen() || !layout())
            return;
        const int around = layout()->totalMinimumSize().width() - text_->minimumSizeHint().width();
        const QMargins margins = platform::FrameMargins(*this);
        const int frame = margins.left() + margins.right();
        text_->SetMostWidth(std::max(1, screen()->availableGeometry().width() - frame - around));
    }

    // As wide as the text asks, up to the screen, where the box's own limit is narrower. When shown
    // the box is centred on the window it belongs to (else on the screen's available area) by the
    // frame it has or is expected to get: Qt's own place for it counts a frame's height twice.
    // Widened later, it keeps its centre. It is moved inside the screen's available area, its frame
    // counted, so that no part of the text lies off the screen.
    // place: placed inside the screen even when its size stays (shown, or framed).
    void Widen(bool place)
    {
        if (!text_ || !isVisible() || !screen() || !layout())
            return;
        const QRect available = screen()->availableGeometry();
        // The box is the size it last fixed. Until the window system has caught up with it (the box
        // on the screen at that size), what it reports of the box's place, size and frame is an
        // earlier state or one measured against it: the box keeps the centre it was given, with the
        // frame it is expected to get.
        const QSize fixed = minimumSize() == maximumSize() ? minimumSize() : size();
        const bool settled = platform::OnScreen(*this) && size() == fixed;
        const QMargins known = platform::FrameMargins(*this);
        const QMargins margins = settled && !known.isNull() ? known : platform::ExpectedFrameMargins(*this);
        QRect frame = QRect(geometry().topLeft(), fixed).marginsAdded(margins);
        if (centred_ && !settled)
            frame.moveCenter(centre_);
        const int frameWidth = margins.left() + margins.right(), frameHeight = margins.top() + margins.bottom();
        LimitText();
        layout()->activate();
        const int width = std::min(available.width() - frameWidth,
                                   std::max({fixed.width(), layout()->totalMinimumSize().width(), TitleWidth()}));
        const int height = std::min(available.height() - frameHeight,
                                    std::max(layout()->totalMinimumSize().height(), layout()->totalHeightForWidth(width)));
        const bool first = place && !centred_;
        if (QSize(width, height) == fixed && !first && (!place || available.contains(frame)))
            return;
        if (QSize(width, height) != fixed) {
            platform::AlignQtWindow(*this);
            setFixedSize(width, height);
        }
        QRect placed(QPoint(), QSize(width + frameWidth, height + frameHeight));
        if (first) {
            const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
            placed.moveCenter(owner && owner->isVisible() && owner->screen() == screen()
                                  ? platform::FrameGeometry(*owner).center()
                                  : available.center());
            centred_ = true;
        } else {
            placed.moveCenter(frame.center());
        }
        placed.moveLeft(std::clamp(placed.left(), available.left(), std::max(available.left(), available.right() + 1 - placed.width())));
        placed.moveTop(std::clamp(placed.top(), available.top(), std::max(available.top(), available.bottom() + 1 - placed.height())));
        centre_ = placed.center();
        if (placed.topLeft() != frame.topLeft())
            platform::MoveClientTo(*this, placed.topLeft() + QPoint(margins.left(), margins.top()));
    }

    // The width the box needs for its whole title in the window manager's title bar: the title in
    // the desktop's title font, taken bold as window managers mostly draw it, and room for the
    // frame's buttons beside it (the window's icon, iconify, maximise and close, and the space
    // around them), each about as wide as the bar is high: the frame's top less its bottom border
    // once framed, else a line of the title font and half as much around it.
    int TitleWidth() const
    {
        QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
        font.setBold(true);
        const QFontMetrics metrics(font);
        const QMargins frame = platform::FrameMargins(*this);
        const int bar = frame.top() > frame.bottom() ? frame.top() - frame.bottom() : metrics.height() * 3 / 2;
        return metrics.horizontalAdvance(windowTitle()) + kTitleBarButtons * bar;
    }
    static constexpr int kTitleBarButtons = 6;

    MessageText* text_ = nullptr;
    bool centred_ = false;  // placed by the program since the box was shown
    QPoint centre_;         // the centre of the frame the program last placed the box at
    ScreenFit fit_;
};

// The pairs of a filter of the system's form, in order; a pair without a pattern is dropped.
struct FilterEntry {
    QString shown;      // the description, with the patterns when it does not show them itself
    QStringList patterns;
};

std::vector<FilterEntry> FilterEntries(const QString& systemFilter)
{
    std::vector<FilterEntry> entries;
    const QStringList parts = systemFilter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        FilterEntry entry;
        for (const QString& pattern : parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (const QString p = pattern.trimmed(); !p.isEmpty())
                entry.patterns << p;
        if (entry.patterns.isEmpty())
            continue;
        // A description that does not name every pattern of its entry gets them after it, so that
        // the list of file types says which files each one lists.
        entry.shown = parts.at(i).trimmed();
        const bool showsPatterns = std::all_of(entry.patterns.cbegin(), entry.patterns.cend(), [&](const QString& p) {
            return entry.shown.contains(p, Qt::CaseInsensitive);
        });
        if (!showsPatterns)
            entry.shown = (entry.shown + QStringLiteral(" (%1)").arg(entry.patterns.join(QLatin1Char(';')))).trimmed();
        entries.push_back(entry);
    }
    return entries;
}

// The extension that an entry's files have: its first pattern "*.ext" without wildcards in ext.
QString EntryExtension(const FilterEntry& entry)
{
    static const QRegularExpression plain(QStringLiteral("^\\*\\.([^*?]+)$"));
    for (const QString& pattern : entry.patterns)
        if (const auto m = plain.match(pattern); m.hasMatch())
            return m.captured(1);
    return {};
}

int ChosenFilterIndex(const FileDialogRequest& request, std::size_t count)
{
    return request.filterIndex >= 1 && std::size_t(request.filterIndex) <= count ? request.filterIndex - 1 : 0;
}

// Sets up the parts of a file dialog that open and save share.
void Prepare(QFileDialog& dialog, const FileDialogRequest& request)
{
    if (!request.title.isEmpty())
        dialog.setWindowTitle(request.title);
    const QStringList filters = QtFileFilters(request.filter);
    if (!filters.isEmpty()) {
        // The list shows each description with its patterns (FilterEntries), not the patterns
        // given to Qt once more.
        dialog.setOption(QFileDialog::HideNameFilterDetails, true);
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(filters.at(ChosenFilterIndex(request, std::size_t(filters.size()))));
    }
    if (!request.initialDir.isEmpty())
        dialog.setDirectory(request.initialDir);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
}

// A name without any dot gets the extension, as the dialog's default suffix does.
QString WithExtension(const QString& path, const QString& extension)
{
    if (extension.isEmpty() || QFileInfo(path).fileName().contains(QLatin1Char('.')))
        return path;
    return path + QLatin1Char('.') + extension;
}

// The views of Qt's own file dialog may look the same with the keyboard as without: its list of
// places marks no current item (the folder shown is only selected), and a folder's files, as a
// list or as details, show nothing while the folder holds none of the chosen type. While a view
// has the keyboard, a frame over its items (the pointer goes through it) draws the focus rectangle
// around its current item, else its selected one, else (none of them in view) around its items'
// whole area.
class ViewFocusMark : public QWidget {
public:
    explicit ViewFocusMark(QAbstractItemView& view) : QWidget(view.viewport()), view_(view)
    {
        setObjectName(QStringLiteral("viewFocusMark"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        view.installEventFilter(this);
        view.viewport()->installEventFilter(this);
        // The mark may move to another item or from the whole area to one.
        if (QItemSelectionModel* selection = view.selectionModel()) {
            connect(selection, &QItemSelectionModel::currentChanged, this, [this] { update(); });
            connect(selection, &QItemSelectionModel::selectionChanged, this, [this] { update(); });
        }
        Follow();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut || event->type() == QEvent::Resize)
            Follow();
        return QWidget::eventFilter(watched, event);
    }
    void paintEvent(QPaintEvent*) override
    {
        const QRect area = rect();
        QModelIndex item = view_.currentIndex();
        if (!item.isValid() && view_.selectionModel() && !view_.selectionModel()->selectedIndexes().isEmpty())
            item = view_.selectionModel()->selectedIndexes().front();
        const QRect itemRect = item.isValid() ? view_.visualRect(item) : QRect();
        QPainter painter(this);
        DrawKeyboardFocusRect(view_, painter, itemRect.intersects(area) ? itemRect : area.adjusted(1, 1, -1, -1));
    }

private:
    // Covers the view's items while the view has the keyboard, else hidden.
    void Follow()
    {
        setGeometry(view_.viewport()->rect());
        setVisible(view_.hasFocus());
        update();
    }

    QAbstractItemView& view_;
};

// Qt's own file dialog opens the columns of its detail view at widths of its own, which may shorten
// the files' sizes and dates or put them past the view's edge: shown, and again each time a
// folder's listing has loaded, it widens the columns after the name to their values, widens
// itself (up to the screen's free area) where the names need more room beside them, and gives the
// names the room left, so that the sizes, types and dates show whole in view. Its views get a
// focus mark (ViewFocusMark). A dialog of the desktop that stands in for it has neither.
class FileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

protected:
    void showEvent(QShowEvent* event) override
    {
        QFileDialog::showEvent(event);
        // Centred on the window it belongs to (else on the screen's free area) by the frame it has
        // or is expected to get: Qt's own place for a dialog counts a frame's height twice.
        if (!event->spontaneous() && screen() && IsQtOwnFileDialog(*this)) {
            const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
            CentreFrameOn(*this, owner && owner->isVisible() && owner->screen() == screen() ? FrameGeometry(*owner)
                                                                                             : screen()->availableGeometry());
        }
        for (const char* name : {"sidebar", "listView", "treeView"})
            if (auto* view = findChild<QAbstractItemView*>(QString::fromLatin1(name));
                view && !view->findChild<QWidget*>(QStringLiteral("viewFocusMark")))
                new ViewFocusMark(*view);
        auto* model = findChild<QFileSystemModel*>();
        if (!model)
            return;
        if (!watching_) {
            watching_ = true;
            connect(model, &QFileSystemModel::directoryLoaded, this, [this] { FitColumns(); });
        }
        FitColumns();
    }

private:
    void FitColumns()
    {
        for (QTreeView* view : findChildren<QTreeView*>()) {
            QHeaderView* header = view->header();
            if (!header || header->count() < 2)
                continue;
            int others = 0;
            for (int column = 1; column < header->count(); ++column) {
                view->resizeColumnToContents(column);
                if (!header->isSectionHidden(column))
                    others += header->sectionSize(column);
            }
            if (!view->isVisible())
                continue;
            const int names = static_cast<QAbstractItemView*>(view)->sizeHintForColumn(0);
            int room = view->viewport()->width() - others;
            if (names > room)
                room += Widen(names - room);
            header->resizeSection(0, std::max(kLeastNameWidth, room));
        }
    }

    // Widens the shown dialog by up to `more` pixels, as far as the screen's free area allows, its
    // centre kept; the pixels it grew by.
    int Widen(int more)
    {
        if (!isVisible() || !screen())
            return 0;
        const QRect frame = FrameGeometry(*this);
        const int grown = std::max(0, std::min(more, screen()->availableGeometry().width() - frame.width()));
        if (grown > 0) {
            ResizeWindow(*this, size() + QSize(grown, 0));
            CentreFrameOn(*this, frame);
        }
        return grown;
    }

    // The names give way no further than this, in pixels.
    static constexpr int kLeastNameWidth = 120;

    bool watching_ = false;
};

}  // namespace

int QtDialogs::MsgBox(const QString& prompt, int buttons, const QString& title)
{
    MessageBox box(DialogParent());
    box.setWindowTitle(title.isEmpty() ? AppTitle() : title);
    // Prompts carry file names and other outside text: never interpret them as markup.
    box.setTextFormat(Qt::PlainText);
    // The icon first: setting it lays the box out anew with its own label.
    box.setIcon(IconOf(buttons));
    box.SetText(prompt);

    const std::vector<ButtonDef> defs = ButtonsOf(buttons & 7);
    std::vector<QPushButton*> added;
    for (const ButtonDef& def : defs)
        added.push_back(box.addButton(def.button));
    GiveCancelALetter(box);
    const std::size_t defaultIndex = std::size_t((buttons >> 8) & 3);
    box.setDefaultButton(added.at(defaultIndex < added.size() ? defaultIndex : 0));

    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    for (std::size_t i = 0; i < added.size(); ++i)
        if (added[i] == clicked)
            return defs[i].answer;
    // Closed without a button: the box's cancel answer when it has one.
    for (const ButtonDef& def : defs)
        if (def.answer == vbCancel)
            return vbCancel;
    return defs.front().answer;
}

QStringList MessageRows(const QString& line, const QFontMetricsF& metrics, qreal width)
{
    QStringList rows;
    QString row;         // the row being filled
    qreal rowWidth = 0;  // its width: its words and blanks, each measured once, side by side
    auto fits = [&](const QString& text) { return metrics.horizontalAdvance(text) <= width; };
    for (qsizetype i = 0; i < line.size();) {
        qsizetype start = i;
        while (start < line.size() && IsBlank(line[start]))
            ++start;
        qsizetype end = start;
        while (end < line.size() && !IsBlank(line[end]))
            ++end;
        // The blanks before the first word of the line stay (an indented line); those at a break go.
        const QString blanks = row.isEmpty() && !rows.isEmpty() ? QString() : line.mid(i, start - i);
        const QString word = line.mid(start, end - start);
        i = end;
        const qreal wordWidth = metrics.horizontalAdvance(word);
        // A tab reaches the next tab stop of the row, wherever it starts: measured with the row.
        const qreal gapEnd = blanks.contains(QLatin1Char('\t')) ? metrics.horizontalAdvance(row + blanks)
                                                                 : rowWidth + metrics.horizontalAdvance(blanks);
        const qreal joinedWidth = gapEnd + wordWidth;
        if (joinedWidth <= width) {
            row += blanks + word;
            rowWidth = joinedWidth;
            continue;
        }
        if (word.isEmpty())
            break;  // blanks that end the line
        QString rest = row.isEmpty() ? blanks + word : word;
        qreal restWidth = row.isEmpty() ? joinedWidth : wordWidth;
        if (!row.isEmpty())
            rows << row;
        // A run wider than a row alone fills rows, a character at least in each: the longest head
        // that fits, since a head is no narrower than a shorter one. The search starts where the
        // run's mean character width puts the row's end, steps from there by steps that double
        // until it passes the end, and halves what is left: a few heads measured, where halving the
        // whole run measures a head for each doubling of its length.
        while (restWidth > width && rest.size() > 1) {
            // The answer lies in cut..longest: cut fits (or is the one character a row takes at
            // least), longest + 1 does not (or is the whole run).
            qsizetype cut = 1, longest = rest.size() - 1;
            const qsizetype guess = std::clamp(qsizetype(qreal(rest.size()) * width / restWidth), cut, longest);
            if (fits(rest.left(guess))) {
                cut = guess;
                for (qsizetype step = 1; cut < longest; step *= 2) {
                    const qsizetype next = std::min(cut + step, longest);
                    if (!fits(rest.left(next))) {
                        longest = next - 1;
                        break;
                    }
                    cut = next;
                }
            } else {
                longest = guess - 1;
                for (qsizetype step = 1; cut < longest; step *= 2) {
                    const qsizetype next = longest - step + 1;
                    if (next <= cut)
                        break;
                    if (fits(rest.left(next))) {
                        cut = next;
                        break;
                    }
                    longest = next - 1;
                }
            }
            while (cut < longest) {
                const qsizetype middle = (cut + longest + 1) / 2;
                if (fits(rest.left(middle)))
                    cut = middle;
                else
                    longest = middle - 1;
            }
            if (cut < rest.size() && rest[cut].isLowSurrogate())
                cut += cut > 1 ? -1 : 1;
            rows << rest.left(cut);
            rest = rest.mid(cut);
            restWidth = metrics.horizontalAdvance(rest);
        }
        row = rest;
        rowWidth = restWidth;
    }
    rows << row;
    return rows;
}

std::optional<QString> QtDialogs::OpenFile(const FileDialogRequest& request)
{
    FileDialog dialog(DialogParent());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (request.multiSelect)
        dialog.setFileMode(QFileDialog::ExistingFiles);
    else
        dialog.setFileMode(request.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    Prepare(dialog, request);
    if (!request.defaultExt.isEmpty())
        dialog.setDefaultSuffix(request.defaultExt);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return std::nullopt;
    return request.multiSelect ? JoinMultiSelect(files) : files.front();
}

std::optional<QString> QtDialogs::SaveFile(const FileDialogRequest& request)
{
    FileDialog dialog(DialogParent());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    Prepare(dialog, request);
    // A name typed without an extension gets that of the file type chosen in the dialog, before
    // the dialog asks about replacing a file of that name.
    const std::vector<FilterEntry> entries = FilterEntries(request.filter);
    QString extension = SaveExtension(request, ChosenFilterIndex(request, entries.size()) + 1);
    dialog.setDefaultSuffix(extension);
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        const QStringList qtFilters = QtFileFilters(request.filter);
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (filter == entries[i].shown || filter == qtFilters.value(qsizetype(i)))
                extension = SaveExtension(request, int(i) + 1);
        dialog.setDefaultSuffix(extension);
    });
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return std::nullopt;
    // Qt's own dialog asked about the name with the extension. A dialog of the desktop asked
    // about the name as typed; the extension comes after it.
    if (!IsQtOwnFileDialog(dialog)) {
        dialog.setDefaultSuffix(QString());
        if (const QStringList typed = dialog.selectedFiles(); !typed.isEmpty())
            files = typed;
    }
    return CompletedSaveName(files.front(), extension, request.overwritePrompt, *this);
}

bool IsQtOwnFileDialog(const QFileDialog& dialog)
{
    // Qt builds its own dialog's widgets only when it shows that dialog: while a dialog of the
    // desktop stands in for it, the dialog has no item delegate (nor layout).
    return dialog.testOption(QFileDialog::DontUseNativeDialog) || dialog.itemDelegate() != nullptr;
}

std::optional<QString> CompletedSaveName(const QString& asked, const QString& extension, bool overwritePrompt,
                                         Dialogs& dialogs)
{
    const QString path = WithExtension(asked, extension);
    if (!overwritePrompt || path == asked || !QFileInfo::exists(path))
        return path;
    const int answer = dialogs.MsgBox(QStringLiteral("           File already exists !!!  ") + QChar(13) + QChar(13) +
                                          QDir::toNativeSeparators(path) + QChar(13) + QChar(13) +
                                          QStringLiteral("Do you want to overwrite the existing file?"),
                                      vbYesNo + vbExclamation + vbDefaultButton2,
                                      QStringLiteral("The file with this name already exists"));
    if (answer != vbYes)
        return std::nullopt;
    return path;
}

std::optional<QString> QtDialogs::BrowseFolder(const QString& title, const QString& initialDir)
{
    FileDialog dialog(DialogParent(), title, initialDir);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.front().isEmpty())
        return std::nullopt;
    return chosen.front();
}

std::optional<quint32> QtDialogs::ChooseColor(quint32 initialColor, QList<quint32>& customColors)
{
    // The dialog's custom colours are shared by every colour dialog of the program: hand in
    // the caller's set and read it back, so that each caller keeps its own.
    const int n = std::min<int>(int(customColors.size()), QColorDialog::customCount());
    for (int i = 0; i < n; ++i)
        QColorDialog::setCustomColor(i, QColor::fromRgb(ToQRgb(customColors[i] & 0xFFFFFF)));
    QColorDialog dialog(QColor::fromRgb(ToQRgb(initialColor & 0xFFFFFF)), DialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    for (int i = 0; i < n; ++i)
        customColors[i] = FromQColor(QColorDialog::customColor(i));
    return FromQColor(dialog.selectedColor());
}

std::optional<FontChoice> QtDialogs::ChooseFont(const FontRequest& request)
{
    QFont start = request.faceName.isEmpty() ? QApplication::font() : QFont(request.faceName);
    QFontDialog dialog(start, DialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QFont f = dialog.selectedFont();
    FontChoice choice;
    choice.faceName = f.family();
    choice.height = -(f.pixelSize() > 0 ? f.pixelSize() : int(std::lround(f.pointSizeF() * 96.0 / 72.0)));
    choice.weight = f.bold() ? 700 : 400;
    choice.italic = f.italic();
    choice.underline = f.underline();
    choice.strikeOut = f.strikeOut();
    return choice;
}

std::optional<PrintChoice> QtDialogs::ChoosePrinter(const PrintRequest& request)
{
    return Printing().ChoosePrinter(request, DialogParent());
}

void InstallQtDialogs()
{
    static QtDialogs dialogs;
    setDialogs(&dialogs);
}

QStringList QtFileFilters(const QString& systemFilter)
{
    QStringList result;
    for (const FilterEntry& entry : FilterEntries(systemFilter)) {
        QStringList patterns;
        // "*.*" in the system's filters means every file, also names without a dot.
        for (const QString& p : entry.patterns)
            patterns << (p == QLatin1String("*.*") ? QStringLiteral("*") : p);
        result << QStringLiteral("%1 (%2)").arg(entry.shown, patterns.join(QLatin1Char(' ')));
    }
    return result;
}

QString SaveExtension(const FileDialogRequest& request, int filterIndex)
{
    const std::vector<FilterEntry> entries = FilterEntries(request.filter);
    auto extensionAt = [&](int index) {
        return index >= 1 && std::size_t(index) <= entries.size() ? EntryExtension(entries[std::size_t(index - 1)]) : QString();
    };
    if (const QString own = extensionAt(filterIndex); !own.isEmpty())
        return own;
    if (!request.defaultExt.isEmpty())
        return request.defaultExt;
    return extensionAt(ChosenFilterIndex(request, entries.size()) + 1);
}

QString JoinMultiSelect(const QStringList& paths)
{
    if (paths.size() <= 1)
        return paths.isEmpty() ? QString() : paths.front();
    QString out = QFileInfo(paths.front()).absolutePath();
    for (const QString& path : paths)
        out += QChar(u'\0') + QFileInfo(path).fileName();
    return out;
}

}  // namespace platform
