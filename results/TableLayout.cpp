// The layout and drawing of a clsTablePrint: row heights measured once, then page by page the
// header rows, the body rows that fit above the bottom margin and, after the last body row, the
// footer. Cell geometry is in whole device pixels; row heights and y in the working unit.

#include "results/TablePrint.h"

#include "platform/runtime/RunError.h"
#include "platform/runtime/VbText.h"

#include <algorithm>
#include <limits>

namespace zeltan {

using platform::DrawTarget;
using platform::FontRef;
using platform::PixelRect;

namespace {

// Switches the target's font to `font` unless it is the current font object already.
void SwitchFont(DrawTarget& target, FontRef& current, const FontRef& font)
{
    if (font.get() == current.get() && current)
        return;
    current = font;
    if (!font)
        platform::Raise(platform::errObjectNotSet);
    target.SetFont(font);
}

// Pixel edges are whole numbers of the int range: an edge beyond it raises "Overflow".
int Checked(qint64 v)
{
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        platform::Raise(platform::errOverflow);
    return int(v);
}

int Sum(qint64 a, qint64 b) { return Checked(a + b); }

// The height of a text in pixels: its lines, each one line of the target's current font high.
// One line's height is measured once for each font object (a text's width is never needed).
class TextHeights {
public:
    explicit TextHeights(DrawTarget& target) : target_(target) {}
    int Of(const QString& text)
    {
        const platform::FontObject* font = target_.Font().get();
        if (!measured_ || font != font_) {
            PixelRect measure;
            line_ = target_.DrawText(QString(), measure, platform::TF_CALCRECT | platform::TF_NOPREFIX);
            font_ = font;
            measured_ = true;
        }
        return Checked(qint64(line_) * platform::TextLineCount(text));
    }
    // The target may have changed (a new page): measure again.
    void Forget() { measured_ = false; }

private:
    DrawTarget& target_;
    bool measured_ = false;
    const platform::FontObject* font_ = nullptr;
    int line_ = 0;
};

// Moves the rectangle's top down so that the text's lines sit in its middle.
void CenterTextVertically(TextHeights& heights, PixelRect& rect, const QString& text)
{
    const qint64 height = heights.Of(text);
    rect.Top = Checked(rect.Top + (qint64(rect.Bottom) - rect.Top - height) / 2);
}

// An outline in pixels: the target's scale switches to pixels and back around it.
void PixelBox(DrawTarget& target, int unit, int x1, int y1, int x2, int y2)
{
    target.SetScaleMode(platform::dsPixels);
    target.Line(x1, y1, x2, y2, true);
    target.SetScaleMode(unit);
}

// A cell's picture: cut to the column's inner width and the box's height, centred vertically in
// the box, placed by the column's alignment (left at the text, centred, or right inside the cell
// offset) and painted from its top-left corner without scaling. Other alignments place no picture.
void PaintCellPicture(DrawTarget& target, const platform::PictureRef& pic, int alignment, double cw, double xc,
                      int textLeftPx, double boxTop, double boxHeight, double cellX)
{
    const int unit = target.ScaleMode();
    double pw = target.ScaleX(pic->Width(), platform::dsHimetric, unit);
    double ph = target.ScaleY(pic->Height(), platform::dsHimetric, unit);
    if (pw > cw - 2 * cellX)
        pw = cw - 2 * cellX;
    double oy = (boxHeight - ph) / 2;
    if (oy < 0) {
        ph += 2 * oy;
        oy = 0;
    }
    double left;
    switch (alignment) {
    case 0: left = target.ScaleX(textLeftPx, platform::dsPixels, unit); break;
    case 1: left = xc + (cw - pw) / 2; break;
    case 2: left = xc + cw - cellX - pw; break;
    default: return;
    }
    target.PaintPicture(pic, left, boxTop + oy, pw, ph);
}

}  // namespace

clsTablePrint::Heights clsTablePrint::Measure(DrawTarget& target, FontRef& current, double* right) const
{
    Heights h{MinRowHeight - 2 * cellYOffset_, MinHeaderRowHeight - 2 * cellYOffset_,
              MinFooterHeight - 2 * cellYOffset_};
    const int unit = target.ScaleMode();
    double xR = marginLeft_;
    for (int k = 0; k < cols_; ++k) {
        for (int r = 0; r < rows_; ++r) {
            SwitchFont(target, current, FontMatrix(r, k));
            h.body = std::max(h.body, target.TextHeight(TextMatrix(r, k)));
            const platform::PictureRef pic = PictureMatrix(r, k);
            if (RowsFitPictures && pic && pic->Handle() != 0)
                h.body = std::max(h.body, target.ScaleY(pic->Height(), platform::dsHimetric, unit));
        }
        for (int r = 0; r < headerRows_; ++r) {
            SwitchFont(target, current, HeaderFont(r, k));
            h.header = std::max(h.header, target.TextHeight(HeaderText(r, k)));
        }
        if (hasFooter_) {
            SwitchFont(target, current, FooterFont(k));
            h.footer = std::max(h.footer, target.TextHeight(FooterText(k)));
        }
        xR += ColWidth(k);
    }
    h.body += 2 * cellYOffset_;
    h.header += 2 * cellYOffset_;
    if (h.footer > 0)
        h.footer += 2 * cellYOffset_;
    if (right)
        *right = xR;
    return h;
}

void clsTablePrint::DrawTable(DrawTarget& Target, int FirstRow, int Page) const
{
    using platform::CLng;
    const FontRef ownFont = Target.Font();
    FontRef current = ownFont;
    const int unit = Target.ScaleMode();
    const auto pxX = [&](double v) { return CLng(Target.ScaleX(v, unit, platform::dsPixels)); };
    const auto pxY = [&](double v) { return CLng(Target.ScaleY(v, unit, platform::dsPixels)); };

    double xR = 0;
    const Heights h = Measure(Target, current, &xR);
    const double hB = h.body, hH = h.header, hF = h.footer;
    std::vector<int> w(static_cast<size_t>(cols_));
    for (int k = 0; k < cols_; ++k)
        w[size_t(k)] = pxX(ColWidth(k));
    const int L = pxX(marginLeft_);
    const int d = pxX(cellXOffset_);
    TextHeights heights(Target);
    Target.SetFillStyle(platform::vbFSTransparent);

    int page = Page;
    // The page that carries the header when it is not repeated: the first, or the next one when
    // the first is given up, so that a header is never lost.
    int headerPage = 1;
    int last = FirstRow - 1;
    double y = 0;
    // Open vertical header runs by column (-1: none) and horizontal body runs by row (their
    // text-left pixel; unset: none).
    std::vector<int> headerRun(static_cast<size_t>(cols_), -1);

    for (;;) {
        // A page that a NewPage began has nothing on it yet: it always takes the header it carries
        // and at least one body row, so that every page moves the table on.
        const bool freshPage = page != Page;
        const bool rowsRemain = last < rows_ - 1;
        const bool withHeader = RepeatHeader || page == headerPage;
        double a = Target.ScaleHeight() - Target.CurrentY() - marginBottom_;
        // Not even one row fits below the start of the first page: the page is given up.
        if (a < hB && !freshPage && rowsRemain) {
            if (page == headerPage)
                headerPage = page + 1;
        } else {
            if (freshPage && withHeader && rowsRemain && hH * headerRows_ > a)
                platform::Raise(platform::errInvalidCall, QStringLiteral("The header rows do not fit on a page."));
            if (last >= rows_)
                a -= hF;
            if (withHeader)
                a -= hH * headerRows_;
            const int first = last + 1;
            if (rowsRemain) {
                // A header taller than the room left gives a negative count: no row, never a step back.
                int count = hB > 0 ? int(std::clamp(platform::Int(a / hB), 0.0, double(rows_))) : rows_;
                if (freshPage)
                    count = std::max(count, 1);
                last += count;
            }
            if (last > rows_ - 1)
                last = rows_ - 1;

            const double y0 = Target.CurrentY();
            y = y0;
            if (withHeader) {
                Target.SetDrawWidth(headerLineThickness_);
                for (int r = 0; r < headerRows_; ++r) {
                    int t = Sum(L, d);
                    int u = Sum(L, -qint64(d));
                    bool close = false, merged = false;
                    for (int k = 0; k < cols_; ++k) {
                        bool finished = true;
                        if (MergeHeaderCol(k) && r < headerRows_ - 1 && HeaderText(r + 1, k) == HeaderText(r, k)) {
                            if (headerRun[size_t(k)] < 0)
                                headerRun[size_t(k)] = r;
                            finished = false;
                        } else if (!MergeHeaderCol(k)) {
                            headerRun[size_t(k)] = -1;
                        }
                        u = Sum(u, w[size_t(k)]);
                        if (finished) {
                            int top, bottom;
                            const int s = headerRun[size_t(k)];
                            if (s < 0) {
                                top = pxY(y0 + hH * r);
                                bottom = Sum(top, pxY(hH));
                            } else {
                                top = pxY(y0 + hH * s);
                                bottom = Sum(top, pxY(hH * (r - s + 1)));
                                headerRun[size_t(k)] = -1;
                            }
                            SwitchFont(Target, current, HeaderFont(r, k));
                            if (MergeHeaderRow(r) && k < cols_ - 1 && HeaderText(r, k + 1) == HeaderText(r, k)) {
                                close = false;
                                merged = true;
                            } else {
                                if (merged && close)
                                    merged = false;
                                close = true;
                            }
                            if (close) {
                                PixelBox(Target, unit, Sum(t, -qint64(d)), top, Sum(u, d), bottom);
                                PixelRect rect{t, top, u, bottom};
                                const QString text = HeaderText(r, k);
                                CenterTextVertically(heights, rect, text);
                                const unsigned align =
                                    CenterMergedHeader && merged ? platform::TF_CENTER : unsigned(ColAlignment(k));
                                Target.DrawText(text, rect, align | platform::TF_NOPREFIX);
                            }
                        }
                        if (close)
                            t = Sum(u, 2 * qint64(d));
                    }
                }
                y = y0 + hH * headerRows_;
            }

            // Body rows first..last, column by column.
            const double bT = y;
            const int T = pxY(bT);
            const int p = pxY(hB);
            const int drawn = std::max(0, last - first + 1);
            if (drawn > 0) {
                Target.SetDrawWidth(lineThickness_);
                std::vector<std::optional<int>> rowRun(static_cast<size_t>(drawn));
                int t = Sum(L, d);
                double xc = marginLeft_;
                for (int k = 0; k < cols_; ++k) {
                    double yr = bT;
                    double runTopY = bT;   // y of the first row of the box being built downward
                    const int u = Checked(qint64(t) + w[size_t(k)] - 2 * qint64(d));
                    int tp = T, bp = T;
                    for (int r = first; r <= last; ++r) {
                        std::optional<int>& run = rowRun[size_t(r - first)];
                        SwitchFont(Target, current, FontMatrix(r, k));
                        bp = Sum(bp, p);
                        const QString text = TextMatrix(r, k);
                        const bool continuesDown = MergeCol(k) && r != last && TextMatrix(r + 1, k) == text;
                        if (!continuesDown) {
                            if (MergeRow(r) && k < cols_ - 1 && TextMatrix(r, k + 1) == text) {
                                if (!run)
                                    run = t;
                                tp = bp;
                                runTopY = yr + hB;
                            } else {
                                if (!MergeRow(r))
                                    run.reset();
                                const int textLeft = run ? *run : t;
                                const platform::PictureRef pic = PictureMatrix(r, k);
                                if (pic && pic->Handle() != 0) {
                                    try {
                                        PaintCellPicture(Target, pic, ColAlignment(k), ColWidth(k), xc,
                                                         textLeft, runTopY,
                                                         Target.ScaleY(bp - tp, platform::dsPixels, unit),
                                                         cellXOffset_);
                                    } catch (...) {
                                        // a picture that cannot be painted leaves the cell's text and box
                                    }
                                }
                                PixelBox(Target, unit, Sum(textLeft, -qint64(d)), tp, Sum(u, d), bp);
                                PixelRect rect{textLeft, tp, u, bp};
                                CenterTextVertically(heights, rect, text);
                                Target.DrawText(text, rect, unsigned(ColAlignment(k)) | platform::TF_NOPREFIX);
                                run.reset();
                                tp = bp;
                                runTopY = yr + hB;
                            }
                        }
                        yr += hB;
                    }
                    t = Sum(u, 2 * qint64(d));
                    xc += ColWidth(k);
                }
            }
            y = bT + hB * drawn;

            if (last >= rows_ - 1 && hasFooter_) {
                Target.SetDrawWidth(footerLineThickness_);
                Target.Line(marginLeft_, y, xR, y + hF, true);
                const int ft = Checked(T + qint64(p) * drawn);
                const int fb = Sum(ft, pxY(hF));
                int t = Sum(L, d);
                double x = marginLeft_;
                for (int k = 0; k < cols_; ++k) {
                    SwitchFont(Target, current, FooterFont(k));
                    const int u = Checked(qint64(t) + w[size_t(k)] - 2 * qint64(d));
                    PixelRect rect{t, ft, u, fb};
                    const QString text = FooterText(k);
                    CenterTextVertically(heights, rect, text);
                    Target.DrawText(text, rect, unsigned(ColAlignment(k)) | platform::TF_NOPREFIX);
                    t = Sum(u, 2 * qint64(d));
                    if (k > 0)
                        Target.Line(x, y, x, y + hF);
                    x += ColWidth(k);
                }
                y += hF;
            }
        }
        Target.SetCurrentY(y);
        if (last >= rows_ - 1)
            break;
        bool topSet = false, cancel = false;
        if (NewPage)
            NewPage(Target, topSet, cancel, last);
        heights.Forget();
        if (cancel)
            break;
        if (!topSet)
            Target.SetCurrentY(marginTop_);
        ++page;
        std::fill(headerRun.begin(), headerRun.end(), -1);
    }
    Target.SetFont(ownFont);
}

float clsTablePrint::CalcNumRowsPerPage(DrawTarget& Target, bool WithHeader, std::optional<bool> WithFooter) const
{
    const bool withFooter = WithFooter.value_or(hasFooter_);
    FontRef current;
    const Heights h = Measure(Target, current, nullptr);
    double a = Target.ScaleHeight() - marginBottom_ - marginTop_;
    if (WithHeader)
        a -= h.header * headerRows_;
    if (withFooter)
        a -= h.footer;
    if (h.body <= 0)
        platform::Raise(platform::errDivisionByZero);
    return float(platform::Int(a / h.body));
}

}  // namespace zeltan
