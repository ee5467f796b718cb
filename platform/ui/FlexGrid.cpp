#include "platform/ui/FlexGrid.h"

#include "platform/runtime/RunError.h"
#include "platform/runtime/VbText.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/FocusRect.h"
#include "platform/ui/ScrollIntoView.h"
#include "platform/ui/SysColors.h"
#include "platform/ui/Twips.h"
#include "platform/ui/UserControl.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>

namespace platform {

namespace {

constexpr int kDefaultColWidth = 960;   // twips
constexpr int kDefaultRowHeight = 240;  // twips
constexpr int kTextMargin = 2;          // pixels between a cell's edge and its text

[[noreturn]] void BadIndex()
{
    Raise(381, QStringLiteral("Subscript out of range"));
}

QColor Colour(quint32 ole)
{
    return ToQColor(ole);
}

// Qt alignment flags of an alignment code; general (9) depends on the text.
Qt::Alignment AlignmentFlags(int code, const QString& text)
{
    if (code == 9 || code < 0 || code > 9)
        return Qt::AlignVCenter | (IsCellNumber(text, QLocale()) ? Qt::AlignRight : Qt::AlignLeft);
    const Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    const Qt::Alignment vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    return horizontal[code / 3] | vertical[code % 3];
}

// True when the painter maps the control's pixels one to one onto the device's (no scale, a whole
// pixel offset).
bool OnePixelToOne(const QPainter& p)
{
    const QTransform& device = p.deviceTransform();
    return device.type() <= QTransform::TxTranslate && device.dx() == std::floor(device.dx()) &&
           device.dy() == std::floor(device.dy());
}

// A horizontal or vertical line from (x1, y1) to (x2, y2), both ends lit, in the colour. Where the
// painter maps pixels one to one it is filled as a span of one pixel: the pixels the pen's line
// lights, at a fraction of its cost. Elsewhere (a high-density screen) it is the pen's line.
void PixelLine(QPainter& p, bool spans, int x1, int y1, int x2, int y2, const QColor& colour)
{
    if (spans) {
        p.fillRect(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2))),
                   colour);
        return;
    }
    p.setPen(colour);
    p.drawLine(x1, y1, x2, y2);
}

template <class T>
void MoveElement(std::vector<T>& v, int from, int to)
{
    T item = std::move(v[std::size_t(from)]);
    v.erase(v.begin() + from);
    v.insert(v.begin() + to, std::move(item));
}

}  // namespace

QString FittedCellText(const QString& text, const QFontMetrics& metrics, int width, const QLocale& locale)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    if (!IsCellNumber(text, locale))
        return metrics.elidedText(text, Qt::ElideRight, width);
    const QString mark(QChar(0x2026));
    // The exponent form with 15 significant digits, trailing zeros dropped, as the value text of a
    // number writes it.
    const QString e = QString::number(LocaleCDbl(text, locale), 'E', 14);
    const qsizetype at = e.indexOf(QLatin1Char('E'));
    QString digits = e.left(at);
    const QString exponent = e.mid(at);
    while (digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    if (digits.endsWith(QLatin1Char('.')))
        digits.chop(1);
    digits.replace(QLatin1Char('.'), locale.decimalPoint());
    if (metrics.horizontalAdvance(digits + exponent) <= width)
        return digits + exponent;
    // At least the sign and the first digit stay; a cut never ends on the separator.
    const qsizetype least = digits.startsWith(QLatin1Char('-')) ? 2 : 1;
    for (qsizetype n = digits.size() - 1; n >= least; --n) {
        QString cut = digits.left(n);
        if (cut.endsWith(locale.decimalPoint()))
            continue;
        cut += mark + exponent;
        if (metrics.horizontalAdvance(cut) <= width)
            return cut;
    }
    const QChar hash(QLatin1Char('#'));
    qsizetype count = std::max(1, width / std::max(1, metrics.horizontalAdvance(hash)));
    while (count > 1 && metrics.horizontalAdvance(QString(count, hash)) > width)
        --count;
    return QString(count, hash);
}

CellTextFitter::CellTextFitter(const QFontMetrics& metrics, const QLocale& locale) : metrics_(metrics), locale_(locale)
{
    advance_.fill(-1);
}

bool CellTextFitter::SurelyFits(const QString& text, int width)
{
    qreal sum = 0;
    for (const QChar ch : text) {
        const char16_t code = ch.unicode();
        if (code < 0x20 || (code >= 0x7F && code < 0xA0) || code > 0xFF)
            return false;
        qreal& advance = advance_[code];
        if (advance < 0)
            advance = QFontMetricsF(metrics_).horizontalAdvance(ch);
        sum += advance;
    }
    // A sixteenth more and a pixel: room for kerning between the characters and for rounding.
    return sum + sum / 16 + 1 <= width;
}

QString CellTextFitter::Fitted(const QString& text, int width)
{
    return SurelyFits(text, width) ? text : FittedCellText(text, metrics_, width, locale_);
}

FlexGrid::FlexGrid(QWidget* parent) : QAbstractScrollArea(parent)
{
    font_ = QFont(QStringLiteral("MS Sans Serif"));
    font_.setPointSizeF(8.25);
    text_.resize(std::size_t(rows_ * cols_));
    colWidth_.assign(std::size_t(cols_), -1);
    colAlignment_.assign(std::size_t(cols_), 9);
    mergeCol_.assign(std::size_t(cols_), 0);
    rowHeight_.assign(std::size_t(rows_), -1);
    mergeRow_.assign(std::size_t(rows_), 0);
    setFrameStyle(QFrame::NoFrame);
    setViewportMargins(2, 2, 2, 2);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The grid paints every pixel of its viewport; what it does not paint (Redraw off) stays.
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(true);
    setMouseTracking(true);
    resize(320, 160);
}

FlexGrid::~FlexGrid() = default;

template <class F>
void FlexGrid::Fire(F&& f)
{
    Dispatch(std::forward<F>(f));
}

// ---- Checks and notifications ----------------------------------------------------------------

void FlexGrid::CheckRow(int row) const
{
    if (row < 0 || row >= rows_)
        platform::Raise(30009, QStringLiteral("Invalid Row value"));
}

void FlexGrid::CheckCol(int col) const
{
    if (col < 0 || col >= cols_)
        platform::Raise(30010, QStringLiteral("Invalid Column value"));
}

void FlexGrid::CheckCell(int row, int col) const
{
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_)
        BadIndex();
}

void FlexGrid::SetColour(quint32& field, quint32 value)
{
    field = value;
    Changed();
}

void FlexGrid::Changed()
{
    if (redraw_)
        viewport()->update();
}

void FlexGrid::LayoutChanged()
{
    layoutDirty_ = true;
    if (redraw_)
        UpdateScrollBars();
    Changed();
}

// ---- Structure ---------------------------------------------------------------------------------

void FlexGrid::SetRows(int rows)
{
    if (rows < 0)
        platform::Raise(30009, QStringLiteral("Invalid Row value"));
    if (rows == rows_)
        return;
    text_.resize(std::size_t(rows) * std::size_t(cols_));
    rowHeight_.resize(std::size_t(rows), -1);
    mergeRow_.resize(std::size_t(rows), 0);
    if (rows < rows_)
        for (auto it = styles_.begin(); it != styles_.end();)
            it = int(it.key() >> 32) >= rows ? styles_.erase(it) : std::next(it);
    const bool hadScrollingRow = rows_ > fixedRows_;
    rows_ = rows;
    fixedRows_ = std::min(fixedRows_, rows_);
    const int row = std::clamp(row_, 0, std::max(rows_ - 1, 0));
    rowSel_ = std::clamp(rowSel_, 0, std::max(rows_ - 1, 0));
    row_ = row;
    // A grid that had only fixed rows gains its first scrolling row: the current cell moves to it,
    // as it would have been had the rows been there first.
    if (!hadScrollingRow && row_ < fixedRows_ && fixedRows_ < rows_)
        row_ = rowSel_ = fixedRows_;
    topRow_ = std::clamp(topRow_, fixedRows_, std::max(fixedRows_, rows_ - 1));
    LayoutChanged();
}

void FlexGrid::SetCols(int cols)
{
    if (cols < 0)
        platform::Raise(30010, QStringLiteral("Invalid Column value"));
    if (cols == cols_)
        return;
    std::vector<QString> next(std::size_t(rows_) * std::size_t(cols));
    const int keep = std::min(cols, cols_);
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < keep; ++c)
            next[std::size_t(r) * cols + c] = std::move(text_[std::size_t(r) * cols_ + c]);
    text_ = std::move(next);
    colWidth_.resize(std::size_t(cols), -1);
    ColumnsChanged();
    colAlignment_.resize(std::size_t(cols), 9);
    mergeCol_.resize(std::size_t(cols), 0);
    if (cols < cols_)
        for (auto it = styles_.begin(); it != styles_.end();)
            it = int(it.key() & 0xFFFFFFFFu) >= cols ? styles_.erase(it) : std::next(it);
    const bool hadScrollingCol = cols_ > fixedCols_;
    cols_ = cols;
    fixedCols_ = std::min(fixedCols_, cols_);
    col_ = std::clamp(col_, 0, std::max(cols_ - 1, 0));
    colSel_ = std::clamp(colSel_, 0, std::max(cols_ - 1, 0));
    if (!hadScrollingCol && col_ < fixedCols_ && fixedCols_ < cols_)
        col_ = colSel_ = fixedCols_;
    leftCol_ = std::clamp(leftCol_, fixedCols_, std::max(fixedCols_, cols_ - 1));
    leftCut_ = 0;
    LayoutChanged();
}

void FlexGrid::SetFixedRows(int rows)
{
    if (rows < 0 || rows > rows_)
        platform::Raise(380, QStringLiteral("Invalid property value"));
    // A grid not scrolled stays so: its first scrolling row is at the top.
    const bool unscrolled = topRow_ == fixedRows_;
    fixedRows_ = rows;
    if (row_ < fixedRows_ && fixedRows_ < rows_)
        row_ = rowSel_ = fixedRows_;
    topRow_ = unscrolled ? fixedRows_ : std::max(topRow_, fixedRows_);
    LayoutChanged();
}

void FlexGrid::SetFixedCols(int cols)
{
    if (cols < 0 || cols > cols_)
        platform::Raise(380, QStringLiteral("Invalid property value"));
    const bool unscrolled = leftCol_ == fixedCols_ && leftCut_ == 0;
    fixedCols_ = cols;
    if (col_ < fixedCols_ && fixedCols_ < cols_)
        col_ = colSel_ = fixedCols_;
    leftCol_ = unscrolled ? fixedCols_ : std::max(leftCol_, fixedCols_);
    leftCut_ = 0;
    LayoutChanged();
}

// ---- Current cell and selection ------------------------------------------------------------

void FlexGrid::SetCurrent(int row, int col, bool collapse, bool fromUser)
{
    const bool moved = row != row_ || col != col_;
    if (moved) {
        if (fromUser)
            Fire([this] { emit LeaveCell(); });
        else
            emit LeaveCell();
    }
    row_ = row;
    col_ = col;
    if (collapse) {
        rowSel_ = row;
        colSel_ = col;
    }
    Changed();
    if (moved) {
        if (fromUser)
            Fire([this] { emit EnterCell(); });
        else
            emit EnterCell();
    }
}

void FlexGrid::SetRow(int row)
{
    CheckRow(row);
    SetCurrent(row, col_, true, false);
}

void FlexGrid::SetCol(int col)
{
    CheckCol(col);
    SetCurrent(row_, col, true, false);
}

void FlexGrid::SetRowSel(int row)
{
    CheckRow(row);
    rowSel_ = row;
    Changed();
}

void FlexGrid::SetColSel(int col)
{
    CheckCol(col);
    colSel_ = col;
    Changed();
}

void FlexGrid::MoveCurrentCell(int row, int col)
{
    CheckRow(row);
    CheckCol(col);
    SetCurrent(row, col, true, false);
    EnsureVisible(row, col);
}

// ---- Texts --------------------------------------------------------------------------------------

QString FlexGrid::TextMatrix(int row, int col) const
{
    CheckCell(row, col);
    return text_[std::size_t(row) * cols_ + col];
}

void FlexGrid::SetTextMatrix(int row, int col, const QString& text)
{
    CheckCell(row, col);
    text_[std::size_t(row) * cols_ + col] = text;
    Changed();
}

void FlexGrid::SetRedraw(bool on)
{
    if (on == redraw_)
        return;
    redraw_ = on;
    if (on) {
        UpdateScrollBars();
        viewport()->update();
    }
}

void FlexGrid::Refresh()
{
    if (layoutDirty_)
        UpdateScrollBars();
    viewport()->repaint();
}

// ---- Layout ---------------------------------------------------------------------------------------

int FlexGrid::ColWidth(int col) const
{
    if (col < 0 || col >= cols_)
        BadIndex();
    return colWidth_[std::size_t(col)] < 0 ? kDefaultColWidth : colWidth_[std::size_t(col)];
}

void FlexGrid::SetColWidth(int col, int twips)
{
    if (col < 0 || col >= cols_)
        BadIndex();
    const int before = ColPx(col);
    colWidth_[std::size_t(col)] = twips < 0 ? -1 : twips;
    if (const int change = ColPx(col) - before; change != 0 && !colTree_.empty())
        for (std::size_t i = std::size_t(col) + 1; i < colTree_.size(); i += i & (~i + 1))
            colTree_[i] += change;
    LayoutChanged();
}

int FlexGrid::RowHeight(int row) const
{
    if (row < 0 || row >= rows_)
        BadIndex();
    return rowHeight_[std::size_t(row)] < 0 ? kDefaultRowHeight : rowHeight_[std::size_t(row)];
}

void FlexGrid::SetRowHeight(int row, int twips)
{
    if (row < 0 || row >= rows_)
        BadIndex();
    rowHeight_[std::size_t(row)] = twips < 0 ? -1 : twips;
    LayoutChanged();
}

int FlexGrid::ColAlignment(int col) const
{
    if (col < 0 || col >= cols_)
        BadIndex();
    return colAlignment_[std::size_t(col)];
}

void FlexGrid::SetColAlignment(int col, int alignment)
{
    if (col < 0 || col >= cols_)
        BadIndex();
    if (alignment < 0 || alignment > 9)
        platform::Raise(380, QStringLiteral("Invalid property value"));
    colAlignment_[std::size_t(col)] = alignment;
    Changed();
}

void FlexGrid::SetColPosition(int col, int pos)
{
    CheckCol(col);
    CheckCol(pos);
    if (col == pos)
        return;
    for (int r = 0; r < rows_; ++r) {
        auto first = text_.begin() + std::ptrdiff_t(r) * cols_;
        if (col < pos)
            std::rotate(first + col, first + col + 1, first + pos + 1);
        else
            std::rotate(first + pos, first + col, first + col + 1);
    }
    MoveElement(colWidth_, col, pos);
    ColumnsChanged();
    MoveElement(colAlignment_, col, pos);
    MoveElement(mergeCol_, col, pos);
    // Cell styles follow their column.
    QHash<quint64, CellStyle> moved;
    for (auto it = styles_.cbegin(); it != styles_.cend(); ++it) {
        const int r = int(it.key() >> 32);
        int c = int(it.key() & 0xFFFFFFFFu);
        if (c == col)
            c = pos;
        else if (col < pos && c > col && c <= pos)
            --c;
        else if (pos < col && c >= pos && c < col)
            ++c;
        moved.insert(Key(r, c), it.value());
    }
    styles_ = std::move(moved);
    LayoutChanged();
}

void FlexGrid::SetMergeCells(int mode)
{
    if (mode < 0 || mode > 4)
        platform::Raise(380, QStringLiteral("Invalid property value"));
    mergeCells_ = mode;
    Changed();
}

bool FlexGrid::MergeCol(int col) const
{
    if (col < 0 || col >= cols_)
        BadIndex();
    return mergeCol_[std::size_t(col)];
}

void FlexGrid::SetMergeCol(int col, bool on)
{
    if (col < 0 || col >= cols_)
        BadIndex();
    mergeCol_[std::size_t(col)] = on;
    Changed();
}

bool FlexGrid::MergeRow(int row) const
{
    if (row < 0 || row >= rows_)
        BadIndex();
    return mergeRow_[std::size_t(row)];
}

void FlexGrid::SetMergeRow(int row, bool on)
{
    if (row < 0 || row >= rows_)
        BadIndex();
    mergeRow_[std::size_t(row)] = on;
    Changed();
}

void FlexGrid::SetTopRow(int row)
{
    CheckRow(row);
    SetTopLeft(row, leftCol_, leftCut_, false);
}

void FlexGrid::SetLeftCol(int col)
{
    CheckCol(col);
    SetTopLeft(topRow_, col, 0, false);
}

void FlexGrid::SetBorderStyle(int style)
{
    borderStyle_ = style == 0 ? 0 : 1;
    const int m = borderStyle_ ? 2 : 0;
    setViewportMargins(m, m, m, m);
    LayoutChanged();
    update();
}

void FlexGrid::SetFont(const QFont& font)
{
    font_ = font;
    Changed();
}

// ---- Geometry ------------------------------------------------------------------------------------

int FlexGrid::RowPx(int row) const
{
    const int h = rowHeight_[std::size_t(row)];
    return TwipsToPixels(h < 0 ? kDefaultRowHeight : h);
}

int FlexGrid::ColPx(int col) const
{
    const int w = colWidth_[std::size_t(col)];
    return TwipsToPixels(w < 0 ? kDefaultColWidth : w);
}

int FlexGrid::FixedRowsPx() const
{
    int h = 0;
    for (int r = 0; r < fixedRows_; ++r)
        h += RowPx(r);
    return h;
}

int FlexGrid::FixedColsPx() const
{
    int w = 0;
    for (int c = 0; c < fixedCols_; ++c)
        w += ColPx(c);
    return w;
}

int FlexGrid::RowY(int row) const
{
    if (row < fixedRows_) {
        int y = 0;
        for (int r = 0; r < row; ++r)
            y += RowPx(r);
        return y;
    }
    int y = FixedRowsPx();
    if (row >= topRow_) {
        for (int r = topRow_; r < row; ++r)
            y += RowPx(r);
    } else {
        for (int r = row; r < topRow_; ++r)
            y -= RowPx(r);
    }
    return y;
}

int FlexGrid::ColX(int col) const
{
    if (col < fixedCols_) {
        int x = 0;
        for (int c = 0; c < col; ++c)
            x += ColPx(c);
        return x;
    }
    int x = FixedColsPx() - leftCut_;
    if (col >= leftCol_) {
        for (int c = leftCol_; c < col; ++c)
            x += ColPx(c);
    } else {
        for (int c = col; c < leftCol_; ++c)
            x -= ColPx(c);
    }
    return x;
}

double FlexGrid::CellLeft() const
{
    return PixelsToTwips(ColX(col_) + viewport()->x());
}

double FlexGrid::CellTop() const
{
    return PixelsToTwips(RowY(row_) + viewport()->y());
}

double FlexGrid::CellWidth() const
{
    return PixelsToTwips(ColPx(col_));
}

double FlexGrid::CellHeight() const
{
    return PixelsToTwips(RowPx(row_));
}

bool FlexGrid::CellAt(const QPoint& pos, int& row, int& col) const
{
    if (rows_ == 0 || cols_ == 0)
        return false;
    auto find = [](int p, int fixed, int first, int count, int fixedPx, int cut, auto size) {
        int edge = 0;
        if (p < fixedPx) {
            for (int i = 0; i < fixed; ++i) {
                edge += size(i);
                if (p < edge)
                    return i;
            }
        }
        edge = fixedPx - cut;
        int last = std::max(fixed - 1, 0);
        for (int i = std::max(first, fixed); i < count; ++i) {
            edge += size(i);
            last = i;
            if (p < edge)
                return i;
        }
        return last;
    };
    row = find(pos.y(), fixedRows_, topRow_, rows_, FixedRowsPx(), 0, [this](int r) { return RowPx(r); });
    col = find(pos.x(), fixedCols_, leftCol_, cols_, FixedColsPx(), leftCut_, [this](int c) { return ColPx(c); });
    return true;
}

bool FlexGrid::CellUnder(const QPoint& pos, int& row, int& col) const
{
    return viewport()->rect().contains(pos) && CellAt(pos, row, col) && pos.x() < ColX(col) + ColPx(col) &&
           pos.y() < RowY(row) + RowPx(row);
}

int FlexGrid::MaxTopRow() const
{
    const int available = viewport()->height() - FixedRowsPx();
    int used = 0;
    int top = rows_;
    while (top > fixedRows_ && used + RowPx(top - 1) <= available) {
        used += RowPx(top - 1);
        --top;
    }
    return std::max(fixedRows_, std::min(top, rows_ - 1));
}

int FlexGrid::MaxLeftCol() const
{
    const int available = viewport()->width() - FixedColsPx();
    int used = 0;
    int left = cols_;
    while (left > fixedCols_ && used + ColPx(left - 1) <= available) {
        used += ColPx(left - 1);
        --left;
    }
    return std::max(fixedCols_, std::min(left, cols_ - 1));
}

int FlexGrid::PrefixPx(int col) const
{
    if (colTree_.empty()) {
        colTree_.assign(std::size_t(cols_) + 1, 0);
        for (std::size_t i = 1; i < colTree_.size(); ++i) {
            colTree_[i] += ColPx(int(i) - 1);
            if (const std::size_t up = i + (i & (~i + 1)); up < colTree_.size())
                colTree_[up] += colTree_[i];
        }
    }
    int x = 0;
    for (std::size_t i = std::size_t(col); i > 0; i &= i - 1)
        x += colTree_[i];
    return x;
}

int FlexGrid::ColStartPx(int col) const
{
    return col > fixedCols_ ? PrefixPx(col) - PrefixPx(fixedCols_) : 0;
}

int FlexGrid::MaxLeftPx() const
{
    // Every whole-column position the columns allow, and beyond that as far as needed to show the
    // right edge of the last column when it does not fit (a column wider than the room left).
    const int available = viewport()->width() - FixedColsPx();
    const int total = ColStartPx(cols_);
    return std::max({0, ColStartPx(MaxLeftCol()), total - std::max(available, 0)});
}

void FlexGrid::UpdateScrollBars()
{
    if (updatingBars_)
        return;
    updatingBars_ = true;
    layoutDirty_ = false;
    // A bar that appears or goes changes the room for the cells, and so the ranges: again until
    // the viewport keeps its size.
    for (int pass = 0; pass < 3; ++pass) {
        const QSize before = viewport()->size();
        scrolling_ = true;
        const int maxTop = MaxTopRow(), maxLeftPx = MaxLeftPx();
        verticalScrollBar()->setRange(fixedRows_, maxTop);
        horizontalScrollBar()->setRange(0, maxLeftPx);
        verticalScrollBar()->setPageStep(std::max(1, (viewport()->height() - FixedRowsPx()) / std::max(1, TwipsToPixels(kDefaultRowHeight))));
        horizontalScrollBar()->setPageStep(std::max(1, viewport()->width() - FixedColsPx()));
        horizontalScrollBar()->setSingleStep(std::max(1, TwipsToPixels(kDefaultRowHeight)));
        scrolling_ = false;
        const int top = std::clamp(topRow_, fixedRows_, maxTop);
        int left = std::clamp(leftCol_, fixedCols_, std::max(fixedCols_, cols_ - 1));
        int cut = leftCut_ < ColPx(left) ? leftCut_ : 0;
        const int offset = ColStartPx(left) + cut;
        if (offset > maxLeftPx)
            LeftAtOffset(maxLeftPx, left, cut);
        SetTopLeft(top, left, cut, false);
        scrolling_ = true;
        verticalScrollBar()->setValue(topRow_);
        horizontalScrollBar()->setValue(ScrollLeftPx());
        scrolling_ = false;
        if (viewport()->size() == before)
            break;
    }
    updatingBars_ = false;
}

void FlexGrid::LeftAtOffset(int offset, int& col, int& cut) const
{
    // The first column from the first scrolling one whose right edge lies past the offset (the
    // last column at most): the last partial sum not past it, found down the tree.
    col = fixedCols_;
    if (col < cols_ - 1 && offset >= 0) {
        const int target = PrefixPx(fixedCols_) + offset;
        std::size_t at = 0;
        int sum = 0;
        for (std::size_t step = std::bit_floor(colTree_.size() - 1); step > 0; step >>= 1)
            if (at + step < colTree_.size() && sum + colTree_[at + step] <= target) {
                at += step;
                sum += colTree_[at];
            }
        col = std::clamp(int(at), fixedCols_, cols_ - 1);
        offset = target - PrefixPx(col);
    }
    cut = col < cols_ ? std::clamp(offset, 0, std::max(ColPx(col) - 1, 0)) : 0;
}

void FlexGrid::SetTopLeft(int top, int left, int cut, bool fromUser)
{
    if (top == topRow_ && left == leftCol_ && cut == leftCut_)
        return;
    topRow_ = top;
    leftCol_ = left;
    leftCut_ = cut;
    scrolling_ = true;
    verticalScrollBar()->setValue(topRow_);
    horizontalScrollBar()->setValue(ScrollLeftPx());
    scrolling_ = false;
    Changed();
    Fire([this] { emit Scroll(); });
    if (sink_)
        Fire([this] {
            if (sink_)
                sink_->GridScroll();
        });
}

void FlexGrid::EnsureVisible(int row, int col)
{
    if (layoutDirty_)
        UpdateScrollBars();
    int top = topRow_, left = leftCol_, cut = leftCut_;
    if (row >= fixedRows_) {
        if (row < top) {
            top = row;
        } else {
            const int available = viewport()->height() - FixedRowsPx();
            int used = 0;
            for (int r = top; r <= row; ++r)
                used += RowPx(r);
            while (used > available && top < row)
                used -= RowPx(top++);
        }
    }
    if (col >= fixedCols_) {
        if (col < left || (col == left && cut > 0)) {
            left = col;
            cut = 0;
        } else {
            // Whole columns scroll in, the column partly cut on the left first.
            const int available = viewport()->width() - FixedColsPx();
            int used = -cut;
            for (int c = left; c <= col; ++c)
                used += ColPx(c);
            while (used > available && left < col) {
                used -= ColPx(left++) - cut;
                cut = 0;
            }
        }
    }
    SetTopLeft(top, left, cut, true);
    // A grid larger than what shows of it (inside a scrolling panel or window) has its current
    // cell brought into view there as well.
    if (hasFocus())
        ShowFocusInView(*this);
}

void FlexGrid::SetScrollLeftPx(int pixels)
{
    if (cols_ <= fixedCols_)
        return;
    if (layoutDirty_)
        UpdateScrollBars();
    int left = 0, cut = 0;
    LeftAtOffset(std::clamp(pixels, 0, MaxLeftPx()), left, cut);
    SetTopLeft(topRow_, left, cut, false);
}

void FlexGrid::scrollContentsBy(int, int)
{
    if (scrolling_)
        return;
    int left = 0, cut = 0;
    LeftAtOffset(horizontalScrollBar()->value(), left, cut);
    SetTopLeft(verticalScrollBar()->value(), left, cut, true);
}

void FlexGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void FlexGrid::SetScrollBars(int bars)
{
    if (bars < 0 || bars > 3)
        platform::Raise(380, QStringLiteral("Invalid property value"));
    scrollBars_ = bars;
    setHorizontalScrollBarPolicy(bars & 1 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(bars & 2 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    LayoutChanged();
}

// ---- The current cell's style ---------------------------------------------------------------------

const FlexGrid::CellStyle* FlexGrid::StyleOf(int row, int col) const
{
    auto it = styles_.constFind(Key(row, col));
    return it == styles_.cend() ? nullptr : &it.value();
}

FlexGrid::CellStyle& FlexGrid::CurrentStyle()
{
    CheckCell(row_, col_);
    Changed();
    return styles_[Key(row_, col_)];
}

QFont FlexGrid::CellQFont(int row, int col) const
{
    const CellStyle* s = StyleOf(row, col);
    if (!s)
        return font_;
    QFont f = font_;
    if (s->fontName)
        f.setFamily(*s->fontName);
    if (s->fontSize)
        f.setPointSizeF(*s->fontSize);
    if (s->bold)
        f.setBold(*s->bold);
    if (s->italic)
        f.setItalic(*s->italic);
    if (s->underline)
        f.setUnderline(*s->underline);
    if (s->strike)
        f.setStrikeOut(*s->strike);
    return f;
}

int FlexGrid::CellAlignment() const
{
    const CellStyle* s = StyleOf(row_, col_);
    return s && s->alignment ? *s->alignment : ColAlignment(col_);
}

void FlexGrid::SetCellAlignment(int alignment)
{
    if (alignment < 0 || alignment > 9)
        platform::Raise(380, QStringLiteral("Invalid property value"));
    CurrentStyle().alignment = alignment;
}

quint32 FlexGrid::CellForeColor() const
{
    const CellStyle* s = StyleOf(row_, col_);
    return s && s->fore ? *s->fore : 0;
}

void FlexGrid::SetCellForeColor(quint32 oleColor)
{
    CurrentStyle().fore = oleColor;
}

quint32 FlexGrid::CellBackColor() const
{
    const CellStyle* s = StyleOf(row_, col_);
    return s && s->back ? *s->back : 0;
}

void FlexGrid::SetCellBackColor(quint32 oleColor)
{
    CurrentStyle().back = oleColor;
}

QString FlexGrid::CellFontName() const
{
    return CellQFont(row_, col_).family();
}

void FlexGrid::SetCellFontName(const QString& name)
{
    CurrentStyle().fontName = name;
}

float FlexGrid::CellFontSize() const
{
    return float(CellQFont(row_, col_).pointSizeF());
}

void FlexGrid::SetCellFontSize(float points)
{
    CurrentStyle().fontSize = points;
}

bool FlexGrid::CellFontBold() const
{
    return CellQFont(row_, col_).bold();
}

void FlexGrid::SetCellFontBold(bool on)
{
    CurrentStyle().bold = on;
}

bool FlexGrid::CellFontItalic() const
{
    return CellQFont(row_, col_).italic();
}

void FlexGrid::SetCellFontItalic(bool on)
{
    CurrentStyle().italic = on;
}

bool FlexGrid::CellFontUnderline() const
{
    return CellQFont(row_, col_).underline();
}

void FlexGrid::SetCellFontUnderline(bool on)
{
    CurrentStyle().underline = on;
}

bool FlexGrid::CellFontStrikeThrough() const
{
    return CellQFont(row_, col_).strikeOut();
}

void FlexGrid::SetCellFontStrikeThrough(bool on)
{
    CurrentStyle().strike = on;
}

platform::Picture FlexGrid::CellPicture() const
{
    const CellStyle* s = StyleOf(row_, col_);
    return s ? s->picture : platform::Picture();
}

void FlexGrid::SetCellPicture(const platform::Picture& picture)
{
    CurrentStyle().picture = picture;
}

int FlexGrid::CellPictureAlignment() const
{
    const CellStyle* s = StyleOf(row_, col_);
    return s ? s->pictureAlignment : 0;
}

void FlexGrid::SetCellPictureAlignment(int alignment)
{
    if (alignment < 0 || alignment > 9)
        platform::Raise(380, QStringLiteral("Invalid property value"));
    CurrentStyle().pictureAlignment = alignment;
}

// ---- Extender ------------------------------------------------------------------------------------

double FlexGrid::Left() const
{
    return PixelsToTwips(x());
}

double FlexGrid::Top() const
{
    return PixelsToTwips(y());
}

double FlexGrid::Width() const
{
    return PixelsToTwips(width());
}

double FlexGrid::Height() const
{
    return PixelsToTwips(height());
}

void FlexGrid::Move(double left, std::optional<double> top, std::optional<double> width, std::optional<double> height)
{
    setGeometry(TwipsToPixels(left), top ? TwipsToPixels(*top) : y(), width ? TwipsToPixels(*width) : this->width(),
                height ? TwipsToPixels(*height) : this->height());
}

void FlexGrid::SetVisible(bool visible)
{
    visible_ = visible;
    if (parentWidget() || !visible)
        QWidget::setVisible(visible);
}

void FlexGrid::SetFocus()
{
    setFocus(Qt::OtherFocusReason);
}

bool FlexGrid::KeyboardOnAnotherControl() const
{
    const QWidget* focus = QApplication::focusWidget();
    return focus && focus != this && focus->window() == window();
}

void FlexGrid::BeginDrag()
{
    dragging_ = true;
}

// ---- Painting ------------------------------------------------------------------------------------

bool FlexGrid::MergesDown(int row, int col) const
{
    if (mergeCells_ == 0 || row + 1 >= rows_ || !mergeCol_[std::size_t(col)])
        return false;
    if (text_[std::size_t(row) * cols_ + col] != text_[std::size_t(row + 1) * cols_ + col])
        return false;
    const bool restricted = mergeCells_ == 3 || mergeCells_ == 4;
    return !restricted || col == 0 || MergesDown(row, col - 1);
}

bool FlexGrid::MergesRight(int row, int col) const
{
    if (mergeCells_ == 0 || col + 1 >= cols_ || !mergeRow_[std::size_t(row)])
        return false;
    if (text_[std::size_t(row) * cols_ + col] != text_[std::size_t(row) * cols_ + col + 1])
        return false;
    const bool restricted = mergeCells_ == 2 || mergeCells_ == 4;
    return !restricted || row == 0 || MergesRight(row - 1, col);
}

void FlexGrid::PaintCells(QPainter& p, const QRect& area)
{
    p.fillRect(area, Colour(backColorBkg_));
    // The rows and columns in view: the fixed ones, then the scrolled ones from TopRow / LeftCol.
    struct Span {
        int index, pos, size;
    };
    std::vector<Span> rows, cols;
    int y = 0;
    for (int r = 0; r < fixedRows_ && y < area.height(); ++r) {
        rows.push_back({r, y, RowPx(r)});
        y += RowPx(r);
    }
    for (int r = topRow_; r < rows_ && y < area.height(); ++r) {
        rows.push_back({r, y, RowPx(r)});
        y += RowPx(r);
    }
    int x = 0;
    for (int c = 0; c < fixedCols_ && x < area.width(); ++c) {
        cols.push_back({c, x, ColPx(c)});
        x += ColPx(c);
    }
    // The scrolling columns start under the fixed ones by the part of LeftCol scrolled out; what
    // lies left of the fixed columns' edge is clipped away.
    const int scrollEdge = x;
    const QRect scrollArea(scrollEdge, 0, std::max(area.width() - scrollEdge, 0), area.height());
    x -= leftCut_;
    for (int c = leftCol_; c < cols_ && x < area.width(); ++c) {
        cols.push_back({c, x, ColPx(c)});
        x += ColPx(c);
    }
    const int selTop = std::min(row_, rowSel_), selBottom = std::max(row_, rowSel_);
    const int selLeft = std::min(col_, colSel_), selRight = std::max(col_, colSel_);
    const bool singleCell = selTop == selBottom && selLeft == selRight;
    const bool focusCell = FocusRectShown();
    const QColor back = Colour(backColor_), fore = Colour(foreColor_);
    const QColor backFixed = Colour(backColorFixed_), foreFixed = Colour(foreColorFixed_);
    const QColor backSel = Colour(backColorSel_), foreSel = Colour(foreColorSel_);
    const QColor grid = Colour(gridColor_), gridFixed = Colour(gridColorFixed_);
    const bool pixelSpans = OnePixelToOne(p);
    p.setFont(font_);
    QFont current = font_;
    // The cells' texts are fitted to their cells by font, each font's fitter made when its first
    // text is drawn.
    std::vector<std::pair<QFont, CellTextFitter>> fitters;
    CellTextFitter* fitter = nullptr;
    // What shows of the viewport in the window, found at the first cell the edge cuts.
    std::optional<QRect> visible;

    for (std::size_t ri = 0; ri < rows.size(); ++ri) {
        for (std::size_t ci = 0; ci < cols.size(); ++ci) {
            const int r = rows[ri].index, c = cols[ci].index;
            // A cell merged into the one left of it or above it is drawn by that one.
            if (ci > 0 && cols[ci - 1].index == c - 1 && MergesRight(r, c - 1))
                continue;
            // A cell merged across with columns out of view (scrolled out on the left, or past
            // the right edge) is drawn whole, clipped at the fixed columns' edge and the grid's,
            // so that its text stays whole and in its place.
            int hiddenPx = 0;
            if (c == leftCol_)
                for (int k = c - 1; k >= fixedCols_ && MergesRight(r, k); --k)
                    hiddenPx += ColPx(k);
            const bool nextInView = ci + 1 < cols.size() && cols[ci + 1].index == c + 1;
            const bool lastInView = ci + 1 == cols.size() && c + 1 < cols_;
            const bool mergedAcross = hiddenPx > 0 || ((nextInView || lastInView) && MergesRight(r, c));
            if (!mergedAcross && ri > 0 && rows[ri - 1].index == r - 1 && MergesDown(r - 1, c) &&
                !(ci > 0 && cols[ci - 1].index == c - 1 && MergesRight(r - 1, c - 1)))
                continue;
            QRect cell(cols[ci].pos, rows[ri].pos, cols[ci].size, rows[ri].size);
            if (mergedAcross) {
                std::size_t k = ci;
                for (; k + 1 < cols.size() && cols[k + 1].index == cols[k].index + 1 && MergesRight(r, cols[k].index); ++k)
                    cell.setRight(cols[k + 1].pos + cols[k + 1].size - 1);
                if (k + 1 == cols.size())
                    for (int m = cols[k].index; m + 1 < cols_ && MergesRight(r, m); ++m)
                        cell.setRight(cell.right() + ColPx(m + 1));
                cell.setLeft(cell.left() - hiddenPx);
            } else {
                for (std::size_t k = ri; k + 1 < rows.size() && rows[k + 1].index == rows[k].index + 1 &&
                                         MergesDown(rows[k].index, c);
                     ++k)
                    cell.setBottom(rows[k + 1].pos + rows[k + 1].size - 1);
            }
            if (cell.width() <= 0 || cell.height() <= 0)
                continue;
            const bool fixed = r < fixedRows_ || c < fixedCols_;
            const bool clipped = c >= fixedCols_ && cell.left() < scrollEdge;
            if (clipped)
                p.setClipRect(scrollArea);
            struct ClipEnd {
                QPainter& p;
                bool on;   // clipping was set for this cell
                ~ClipEnd()
                {
                    if (on)
                        p.setClipping(false);
                }
            } clipEnd{p, clipped};
            const bool selected = !fixed && !singleCell && r >= selTop && r <= selBottom && c >= selLeft &&
                                  c <= selRight && !(r == row_ && c == col_);
            const CellStyle* style = StyleOf(r, c);
            QColor cellBack = fixed ? backFixed : selected ? backSel : back;
            QColor cellFore = fixed ? foreFixed : selected ? foreSel : fore;
            if (style && !selected) {
                if (style->back)
                    cellBack = Colour(*style->back);
                if (style->fore)
                    cellFore = Colour(*style->fore);
            }
            const QRect inner(cell.left(), cell.top(), cell.width() - 1, cell.height() - 1);
            const QColor& line = fixed ? gridFixed : grid;
            if (pixelSpans) {
                // The grid lines are the cell's right and bottom pixels: the cell in their colour,
                // then its inside.
                p.fillRect(cell, line);
                p.fillRect(inner, cellBack);
            } else {
                p.fillRect(inner, cellBack);
                PixelLine(p, false, cell.right(), cell.top(), cell.right(), cell.bottom(), line);
                PixelLine(p, false, cell.left(), cell.bottom(), cell.right(), cell.bottom(), line);
            }
            if (style && !style->picture.IsNull()) {
                const QImage& image = style->picture.Image();
                if (style->pictureAlignment == 9) {
                    p.drawImage(inner, image);
                } else {
                    const QRect placed = QStyle::alignedRect(Qt::LeftToRight,
                                                             AlignmentFlags(style->pictureAlignment, QString()),
                                                             image.size(), inner);
                    p.save();
                    p.setClipRect(inner, clipped ? Qt::IntersectClip : Qt::ReplaceClip);
                    p.drawImage(placed.topLeft(), image);
                    p.restore();
                }
            }
            const QString& text = text_[std::size_t(r) * cols_ + c];
            if (text.isEmpty())
                continue;
            const QFont f = style ? CellQFont(r, c) : font_;
            if (f != current) {
                p.setFont(f);
                current = f;
                fitter = nullptr;
            }
            if (!fitter) {
                const auto known = std::find_if(fitters.begin(), fitters.end(),
                                                [&](const auto& entry) { return entry.first == current; });
                fitter = known != fitters.end() ? &known->second
                                                : &fitters.emplace_back(current, CellTextFitter(p.fontMetrics())).second;
            }
            const int alignment = style && style->alignment ? *style->alignment : colAlignment_[std::size_t(c)];
            if (p.pen().color() != cellFore)
                p.setPen(cellFore);
            // The cell with the keyboard's mark lays its text out inside the mark (of what shows of
            // the cell), its margin measured from the mark, so that the mark never runs into it; a
            // text that reads whole only with the cell's own margins keeps them, up to the mark.
            QRect textRect = inner.adjusted(kTextMargin, 0, -kTextMargin, 0);
            if (focusCell && r == row_ && c == col_ && cell.size() == QSize(cols[ci].size, rows[ri].size)) {
                const QRect mark = FocusMarkRect(inner & (clipped ? scrollArea : area) & VisiblePart(*viewport()));
                const QRect interior = mark.adjusted(kFocusMarkWidth, kFocusMarkWidth, -kFocusMarkWidth, -kFocusMarkWidth);
                const QRect inside(interior.left() + kTextMargin, inner.top(), interior.width() - 2 * kTextMargin, inner.height());
                if (fitter->Fitted(text, inside.width()) == text || fitter->Fitted(text, textRect.width()) != text)
                    textRect = inside;
                p.setClipRect(interior, clipped ? Qt::IntersectClip : Qt::ReplaceClip);
                clipEnd.on = true;
            } else if (!fixed) {
                // A cell the window's edge or the fixed cells cut keeps its text clear of where
                // its mark goes on the cut sides, so that the mark there never lies on text.
                if (!visible)
                    visible = VisiblePart(*viewport());
                const QRect shown = inner & (clipped ? scrollArea : area) & *visible;
                if (shown != inner && !shown.isEmpty()) {
                    const QRect mark = FocusMarkRect(shown, r, c);
                    QRect keep = shown;
                    const int clear = kFocusMarkWidth + 1;
                    if (shown.left() > inner.left())
                        keep.setLeft(mark.left() + clear);
                    if (shown.top() > inner.top())
                        keep.setTop(mark.top() + clear);
                    if (shown.right() < inner.right())
                        keep.setRight(mark.right() - clear);
                    if (shown.bottom() < inner.bottom())
                        keep.setBottom(mark.bottom() - clear);
                    p.setClipRect(keep, clipped ? Qt::IntersectClip : Qt::ReplaceClip);
                    clipEnd.on = true;
                }
            }
            p.drawText(textRect, int(AlignmentFlags(alignment, text)) | Qt::TextSingleLine,
                       fitter->Fitted(text, textRect.width()));
        }
    }
    // The keyboard's mark around the current cell while the grid has the focus, on the cell's
    // outermost pixels inside its grid lines, standing out from the cell and its lines.
    QList<QRgb> around;
    if (const QRect mark = FocusMarkPlace(area, around); !mark.isEmpty())
        DrawFocusMark(p, mark, around);
}

QRect FlexGrid::FocusMarkPlace(const QRect& paintedArea, QList<QRgb>& around) const
{
    // What shows of the cells in the window (the window's edge may cut the grid).
    const QRect area = paintedArea & VisiblePart(*viewport());
    const QColor back = Colour(backColor_), backFixed = Colour(backColorFixed_);
    const QColor grid = Colour(gridColor_), gridFixed = Colour(gridColorFixed_);
    if (FocusRectShown()) {
        // Round what shows of the cell: one the grid's edge or the fixed cells cut is marked up to
        // them.
        int scrollEdge = 0;
        for (int c = 0; c < fixedCols_; ++c)
            scrollEdge += ColPx(c);
        const QRect scrollArea(scrollEdge, 0, std::max(area.width() - scrollEdge, 0), area.height());
        const QRect cell(ColX(col_), RowY(row_), ColPx(col_) - 1, RowPx(row_) - 1);
        const CellStyle* style = StyleOf(row_, col_);
        around = {(style && style->back ? Colour(*style->back) : back).rgb(), grid.rgb()};
        const QRect shown = cell & (cell.left() < scrollEdge ? scrollArea : area);
        // A cell the grid's edge cuts has its text under the mark's side there.
        if (shown != cell)
            around << (style && style->fore ? Colour(*style->fore) : Colour(foreColor_)).rgb();
        return FocusMarkRect(shown);
    }
    if (hasFocus() && area.width() > 4 && area.height() > 4) {
        // No scrolling cell in view to mark (none at all, a fixed one current, or the current one
        // scrolled away): the mark goes round the cells' area, a pixel inside the grid's edge, so
        // the keyboard still shows.
        around = {back.rgb(), backFixed.rgb(), grid.rgb(), gridFixed.rgb()};
        return area.adjusted(1, 1, -1, -1);
    }
    return {};
}

QRect FlexGrid::FocusMarkRect(const QRect& cell, int row, int col) const
{
    // The first scrolling row and column border on the fixed cells' dark lines or the grid's edge:
    // a pixel of the cell's own ground keeps the mark off them. (A cell the grid's far edge cuts
    // is marked up to the edge, whose light lines stand apart from it.)
    QRect mark = cell.adjusted(col == leftCol_ ? 1 : 0, row == topRow_ ? 1 : 0, 0, 0);
    // What the window lays over the grid (a bar along a row of headers) hides or darkens the side
    // of the cell it lies across or along: the mark goes a pixel clear of it.
    QWidget* parent = parentWidget();
    if (!parent)
        return mark;
    const QObjectList& siblings = parent->children();
    for (qsizetype i = siblings.indexOf(const_cast<FlexGrid*>(this)) + 1; i > 0 && i < siblings.size(); ++i) {
        auto* over = qobject_cast<QWidget*>(siblings[i]);
        if (!over || over->isWindow() || !over->isVisible())
            continue;
        const QRect bar(viewport()->mapFrom(parent, over->pos()), over->size());
        const auto reaches = [](int low, int high, int from, int to) { return low <= to && high >= from; };
        if (bar.left() <= mark.left() && bar.right() >= mark.right()) {
            if (reaches(bar.top(), bar.bottom(), mark.top() - 1, mark.top() + kFocusMarkWidth))
                mark.setTop(bar.bottom() + 2);
            else if (reaches(bar.top(), bar.bottom(), mark.bottom() - kFocusMarkWidth, mark.bottom() + 1))
                mark.setBottom(bar.top() - 2);
        } else if (bar.top() <= mark.top() && bar.bottom() >= mark.bottom()) {
            if (reaches(bar.left(), bar.right(), mark.left() - 1, mark.left() + kFocusMarkWidth))
                mark.setLeft(bar.right() + 2);
            else if (reaches(bar.left(), bar.right(), mark.right() - kFocusMarkWidth, mark.right() + 1))
                mark.setRight(bar.left() - 2);
        }
    }
    return mark;
}

bool FlexGrid::FocusRectShown() const
{
    return hasFocus() && row_ >= fixedRows_ && col_ >= fixedCols_ && row_ < rows_ && col_ < cols_ &&
           row_ >= topRow_ && col_ >= leftCol_;
}

void FlexGrid::PaintEdge(QPainter& p)
{
    const QRect r = rect();
    if (borderStyle_ == 0 || r.width() < 4 || r.height() < 4)
        return;
    // A sunken edge two pixels wide: shadow and dark shadow outside-in at the top and left,
    // highlight and light at the bottom and right.
    const bool spans = OnePixelToOne(p);
    const QColor shadow = Colour(0x80000010), dark = Colour(0x80000015);
    const QColor highlight = Colour(0x80000014), light = Colour(0x80000016);
    PixelLine(p, spans, r.left(), r.top(), r.right() - 1, r.top(), shadow);
    PixelLine(p, spans, r.left(), r.top(), r.left(), r.bottom() - 1, shadow);
    PixelLine(p, spans, r.left() + 1, r.top() + 1, r.right() - 2, r.top() + 1, dark);
    PixelLine(p, spans, r.left() + 1, r.top() + 1, r.left() + 1, r.bottom() - 2, dark);
    PixelLine(p, spans, r.left(), r.bottom(), r.right(), r.bottom(), highlight);
    PixelLine(p, spans, r.right(), r.top(), r.right(), r.bottom(), highlight);
    PixelLine(p, spans, r.left() + 1, r.bottom() - 1, r.right() - 1, r.bottom() - 1, light);
    PixelLine(p, spans, r.right() - 1, r.top() + 1, r.right() - 1, r.bottom() - 1, light);
}

void FlexGrid::paintEvent(QPaintEvent* event)
{
    if (!redraw_)
        return;
    if (layoutDirty_)
        UpdateScrollBars();
    QPainter p(viewport());
    PaintCells(p, viewport()->rect());
}

bool FlexGrid::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Paint: {
        // The control's own surface: the edge and the corner between the scroll bars.
        QPainter p(this);
        p.fillRect(rect(), Colour(0x8000000F));
        PaintEdge(p);
        return true;
    }
    case QEvent::KeyPress: {
        // Tab is the grid's key first: a handler that takes it (the cell editor moving the cell)
        // keeps the focus in the grid; otherwise the focus moves on as from any control.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            const QPointer<FlexGrid> self(this);
            keyPressEvent(key);
            if (self && !keyTaken_ && hasFocus())
                focusNextPrevChild(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QAbstractScrollArea::event(event);
}

bool FlexGrid::viewportEvent(QEvent* event)
{
    // The tip of a cell that cannot show its text as it stands (cut, or a number in another form)
    // is the text whole; elsewhere the grid's own tip, if any.
    if (event->type() == QEvent::ToolTip) {
        const QPoint pos = static_cast<QHelpEvent*>(event)->pos();
        int r = 0, c = 0;
        if (CellUnder(pos, r, c)) {
            const QString& text = text_[std::size_t(r) * cols_ + c];
            const int width = ColPx(c) - 1 - 2 * kTextMargin;
            if (!text.isEmpty() && FittedCellText(text, QFontMetrics(CellQFont(r, c)), width) != text) {
                QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text, viewport());
                return true;
            }
        }
    }
    const bool result = QAbstractScrollArea::viewportEvent(event);
    if (event->type() == QEvent::Resize && !updatingBars_ && redraw_)
        UpdateScrollBars();
    return result;
}

QImage FlexGrid::Snapshot()
{
    if (layoutDirty_)
        UpdateScrollBars();
    QImage image(size(), QImage::Format_RGB32);
    image.fill(Colour(0x8000000F));
    render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return image;
}

// ---- Keyboard ----------------------------------------------------------------------------------

namespace {

// The point of the current cell while the menu key's right press is raised.
std::optional<QPoint> keyPopupPoint;

bool IsMenuKey(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    return (event->key() == Qt::Key_Menu && mods == Qt::NoModifier) ||
           (event->key() == Qt::Key_F10 && mods == Qt::ShiftModifier);
}

}  // namespace

QPoint FlexGrid::PopupPoint()
{
    return keyPopupPoint.value_or(QCursor::pos());
}

void FlexGrid::RightPressByKey()
{
    if (rows_ <= 0 || cols_ <= 0)
        return;
    EnsureVisible(row_, col_);
    mouseRow_ = row_;
    mouseCol_ = col_;
    const QPoint middle(ColX(col_) + ColPx(col_) / 2, RowY(row_) + RowPx(row_) / 2);
    int button = 2, shift = 0;
    float x = float(PixelsToTwips(middle.x() + viewport()->x())), y = float(PixelsToTwips(middle.y() + viewport()->y()));
    // The window's handlers only: the attached editor's press begins a column's move, which no
    // key does.
    keyPopupPoint = viewport()->mapToGlobal(middle);
    Fire([&] { emit MouseDown(button, shift, x, y); });
    keyPopupPoint.reset();
}

void FlexGrid::keyPressEvent(QKeyEvent* event)
{
    if (IsMenuKey(event)) {
        event->accept();
        if (!event->isAutoRepeat())
            RightPressByKey();
        return;
    }
    int keyCode = KeyCodeOf(event);
    int shift = ShiftCode(event->modifiers());
    if (keyCode) {
        Fire([&] { emit KeyDown(keyCode, shift); });
        if (sink_)
            Fire([&] {
                if (sink_)
                    sink_->GridKeyDown(keyCode, shift);
            });
    }
    keyTaken_ = KeyCodeOf(event) != 0 && keyCode == 0;
    // The grid's own movement keys, unless a handler took the key.
    if (keyCode && rows_ > 0 && cols_ > 0) {
        const bool extend = shift & 1;
        int r = extend ? rowSel_ : row_, c = extend ? colSel_ : col_;
        const int minRow = std::min(fixedRows_, rows_ - 1), minCol = std::min(fixedCols_, cols_ - 1);
        const int page = std::max(1, verticalScrollBar()->pageStep());
        bool move = true;
        switch (keyCode) {
        case 37: c = std::max(c - 1, minCol); break;
        case 38: r = std::max(r - 1, minRow); break;
        case 39: c = std::min(c + 1, cols_ - 1); break;
        case 40: r = std::min(r + 1, rows_ - 1); break;
        case 36: c = minCol; if (shift & 2) r = minRow; break;
        case 35: c = cols_ - 1; if (shift & 2) r = rows_ - 1; break;
        case 33: r = std::max(r - page, minRow); break;
        case 34: r = std::min(r + page, rows_ - 1); break;
        default: move = false; break;
        }
        if (move) {
            if (extend) {
                rowSel_ = r;
                colSel_ = c;
                Changed();
            } else {
                SetCurrent(r, c, true, true);
            }
            EnsureVisible(r, c);
        }
    }
    const QString text = event->text();
    int ascii = -1;
    if (!text.isEmpty() && text[0].unicode() != 127 && !(event->modifiers() & Qt::AltModifier)) {
        ascii = text[0].unicode();
        if (ascii > 0) {
            Fire([&] { emit KeyPress(ascii); });
            if (sink_ && ascii)
                Fire([&] {
                    if (sink_)
                        sink_->GridKeyPress(ascii);
                });
        }
    }
    // Esc means nothing to the grid itself: unless a handler took it, the window gets it (a
    // dialog closes).
    if (event->key() == Qt::Key_Escape && keyCode != 0 && ascii != 0)
        event->ignore();
    else
        event->accept();
}

void FlexGrid::keyReleaseEvent(QKeyEvent* event)
{
    int keyCode = KeyCodeOf(event);
    int shift = ShiftCode(event->modifiers());
    if (keyCode)
        Fire([&] { emit KeyUp(keyCode, shift); });
    event->accept();
}

void FlexGrid::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    Changed();
}

void FlexGrid::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    Changed();
}

// ---- Mouse ---------------------------------------------------------------------------------------

void FlexGrid::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    int r = 0, c = 0;
    if (CellAt(pos, r, c)) {
        mouseRow_ = r;
        mouseCol_ = c;
    }
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    // Only the left button presses a cell, and only a cell under the pointer: the empty area past
    // the last row or column presses none. A right or middle press raises its MouseDown alone,
    // the current cell and the selection staying where they are (a popup menu it opens acts on
    // them).
    if (event->button() == Qt::LeftButton && PressOn(pos, r, c)) {
        if (event->modifiers() & Qt::ShiftModifier) {
            rowSel_ = r;
            colSel_ = c;
            Changed();
        } else {
            SetCurrent(r, c, true, true);
        }
        selecting_ = true;
    }
    int button = MouseButtonCode(event->button());
    int shift = ShiftCode(event->modifiers());
    float x = float(PixelsToTwips(pos.x() + viewport()->x())), y = float(PixelsToTwips(pos.y() + viewport()->y()));
    Fire([&] { emit MouseDown(button, shift, x, y); });
    if (sink_)
        Fire([&] {
            if (sink_)
                sink_->GridMouseDown(button, shift, x, y);
        });
    event->accept();
}

bool FlexGrid::PressOn(const QPoint& pos, int& row, int& col)
{
    const bool valueCell = CellUnder(pos, row, col) && row >= fixedRows_ && col >= fixedCols_;
    pressRow_ = valueCell ? row : -1;
    pressCol_ = valueCell ? col : -1;
    return valueCell;
}

void FlexGrid::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    int r = 0, c = 0;
    if (CellAt(pos, r, c)) {
        mouseRow_ = r;
        mouseCol_ = c;
        if (selecting_ && (event->buttons() & Qt::LeftButton)) {
            const int rs = std::max(r, std::min(fixedRows_, rows_ - 1)), cs = std::max(c, std::min(fixedCols_, cols_ - 1));
            if (rs != rowSel_ || cs != colSel_) {
                rowSel_ = rs;
                colSel_ = cs;
                Changed();
            }
        }
    }
    int button = MouseButtonCode(event->buttons());
    int shift = ShiftCode(event->modifiers());
    float x = float(PixelsToTwips(pos.x() + viewport()->x())), y = float(PixelsToTwips(pos.y() + viewport()->y()));
    Fire([&] { emit MouseMove(button, shift, x, y); });
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    selecting_ = false;
    int r = 0, c = 0;
    if (CellAt(pos, r, c)) {
        mouseRow_ = r;
        mouseCol_ = c;
    }
    // A click: the left button's release on the value cell its press was on, when that cell is
    // the current one the handlers work on (a Shift press left another).
    const bool click = event->button() == Qt::LeftButton && pressRow_ >= 0 && CellUnder(pos, r, c) &&
                       r == pressRow_ && c == pressCol_ && r == row_ && c == col_;
    if (event->buttons() == Qt::NoButton)
        pressRow_ = pressCol_ = -1;
    float x = float(PixelsToTwips(pos.x() + viewport()->x())), y = float(PixelsToTwips(pos.y() + viewport()->y()));
    if (dragging_) {
        dragging_ = false;
        if (viewport()->rect().contains(pos)) {
            Fire([&] { emit DragDrop(x, y); });
            if (sink_)
                Fire([&] {
                    if (sink_)
                        sink_->GridDragDrop(x, y);
                });
        }
    }
    int button = MouseButtonCode(event->button());
    int shift = ShiftCode(event->modifiers());
    Fire([&] { emit MouseUp(button, shift, x, y); });
    if (click)
        Fire([&] { emit Click(); });
    event->accept();
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click is the left button's; the second press of another button is a press of it.
    if (event->button() != Qt::LeftButton) {
        mousePressEvent(event);
        return;
    }
    // The second press of a double click presses its cell too: its release clicks again.
    int r = 0, c = 0;
    PressOn(event->position().toPoint(), r, c);
    Fire([&] { emit DblClick(); });
    event->accept();
}

}  // namespace platform
