/*
 * Draws lines, figures, text, pictures and blits in software, in the manner of the Windows device
 * context, onto a 32-bit RGB image the context holds. Pens, brushes and fonts are plain values
 * copied in when selected. Figures become spans of pixels, and drawing ends in a few primitives
 * (FillSpan, Plot, PaintTextLine, DrawImage, Blit) that keep to the bitmap and the clipping
 * region. They share the image, its cached size and a per-row table of clip spans, which must be
 * rebuilt by UpdateClipRows whenever the clip or the bitmap changes. Lines also share a current
 * position and a dash counter that runs on from segment to segment.
 */
#include "platform/ui/Gdi.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QRawFont>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <utility>

namespace platform {

namespace {

// 8 x 8 hatch patterns, one byte per row, the leftmost pixel in the high bit.
constexpr unsigned char kHatch[6][8] = {
    {0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},   // HS_HORIZONTAL
    {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80},   // HS_VERTICAL
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},   // HS_FDIAGONAL
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},   // HS_BDIAGONAL
    {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80},   // HS_CROSS
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},   // HS_DIAGCROSS
};

// Dash patterns of the styled pens: alternating on and off lengths in pixels.
const std::vector<int>& DashPattern(int style)
{
    // The lists are static, so the returned reference stays valid. Entries at even indices are
    // drawn and those at odd indices are gaps, which DashOn relies on. An empty list means "not
    // dashed", and the drawing methods test for it to choose their shortcuts. PS_NULL gets the
    // empty list too, so callers must deal with the null pen before they ask for a pattern.
    static const std::vector<int> none;
    static const std::vector<int> dash{18, 6};
    static const std::vector<int> dot{3, 3};
    static const std::vector<int> dashDot{9, 6, 3, 6};
    static const std::vector<int> dashDotDot{9, 3, 3, 3, 3, 3};
    switch (style) {
    case PS_DASH: return dash;
    case PS_DOT: return dot;
    case PS_DASHDOT: return dashDot;
    case PS_DASHDOTDOT: return dashDotDot;
    default: return none;
    }
}

// Whether step number `step` of a dash pattern is drawn (true for solid pens).
bool DashOn(int style, int step)
{
    // The step is reduced modulo the pattern's length, then the lengths are taken off one by one
    // until the entry that holds it is found. For PS_DASHDOT (9, 6, 3, 6, total 24) step 16 leaves
    // 7 after the first dash and 1 after the gap, which falls in entry 2, so it is drawn; step 10
    // leaves 1 in entry 1, a gap. Steps are expected to count up from 0.
    const std::vector<int>& pattern = DashPattern(style);
    if (pattern.empty())
        return true;
    int total = 0;
    for (int len : pattern)
        total += len;
    int pos = step % total;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pos < pattern[i])
            return i % 2 == 0;
        pos -= pattern[i];
    }
    return true;
}

// Remainder in 0 to m - 1 for a positive m. The % operator keeps the sign of the left operand, so
// -1 % 8 is -1, which becomes 7 here and stays a valid index into a pattern tile.
int Mod(int a, int m)
{
    const int r = a % m;
    return r < 0 ? r + m : r;
}

// The raster operation's result: each bit is the function (the operation's index byte) of the
// pattern, source and destination bits.
COLORREF Rop3(quint32 rop, COLORREF p, COLORREF s, COLORREF d)
{
    // Bits 16 to 23 hold the truth table: bit i is the result for the pattern, source and
    // destination bits that spell i in binary, the pattern highest. 0xCC is 1 exactly where the
    // source bit is 1 and 0xF0 exactly where the pattern bit is 1, so these two return their
    // operand at once.
    const unsigned f = (rop >> 16) & 0xFF;
    switch (f) {
    case 0xCC: return s;
    case 0xF0: return p;
    default: break;
    }
    // Builds the result as the OR of one term per set bit of the table, working on all colour bits
    // at once. For index byte 0x88, bits 3 and 7 are set: the terms are (~p & s & d) and (p & s &
    // d), which together make s & d.
    COLORREF result = 0;
    for (unsigned i = 0; i < 8; ++i) {
        if (!(f & (1u << i)))
            continue;
        const COLORREF pp = (i & 4) ? p : ~p;
        const COLORREF ss = (i & 2) ? s : ~s;
        const COLORREF dd = (i & 1) ? d : ~d;
        result |= pp & ss & dd;
    }
    // The complements above also set the top byte, which is not part of a colour, so it is cut
    // off.
    return result & 0x00FFFFFF;
}

// Compares the half of the truth table where the source bit is 1 (entries 2, 3, 6, 7, shifted down
// by two) with the half where it is 0 (entries 0, 1, 4, 5). Equal halves mean that the source
// makes no difference. 0xCC gives 0x33 against 0x00, so it needs a source; 0xF0 gives 0x30 against
// 0x30, so it does not.
bool RopUsesSource(quint32 rop)
{
    const unsigned f = (rop >> 16) & 0xFF;
    return ((f >> 2) & 0x33) != (f & 0x33);
}

// The same test for the pattern, whose bit splits the table into its high and low four bits. 0xF0
// gives F against 0 and needs a brush; 0xCC gives C against C and does not.
bool RopUsesPattern(quint32 rop)
{
    const unsigned f = (rop >> 16) & 0xFF;
    return ((f >> 4) & 0x0F) != (f & 0x0F);
}

// Pixel rows are read and written as QRgb, so images pass through here first. An image already in
// the format comes back as a shared copy without duplicated pixels; callers that need pixels of
// their own add copy(). A null image stays null.
QImage ToRgb32(const QImage& image)
{
    if (image.isNull() || image.format() == QImage::Format_RGB32)
        return image;
    return image.convertToFormat(QImage::Format_RGB32);
}

// The font the layer renders: pixel-sized, without antialiasing.
QFont RenderFont(const QFont& font)
{
    // Measuring and painting must both start from this font, because the caches below are keyed by
    // it and the positions of characters come from its advances. The pixel size makes the result
    // independent of the screen's resolution, and without antialiasing a glyph's pixels are either
    // the text colour or untouched.
    QFont f = font;
    f.setPixelSize(FontPixelHeight(font));
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferQuality));
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

// The cell of a rendered font: ascent and descent as the system measures them. Scalable fonts
// take them from the Windows metrics of their OS/2 table (which makes Tahoma 8.25 pt 11 + 2
// pixels high, as on the original platform); bitmap faces take the face's own metrics.
struct CellMetrics {
    // The ascent is the distance from the top of the cell to the base line, the descent the part
    // below it. PaintTextLine is given the top of the cell and adds the ascent, while DrawText
    // steps from line to line by the sum.
    int ascent = 0;
    int descent = 0;
    int Height() const { return ascent + descent; }
};

CellMetrics MetricsOf(const QFont& renderFont)
{
    // Keyed by the font itself: its hash and comparison cost far less than its key text.
    static QHash<QFont, CellMetrics> cache;
    // Reading a font table for each piece of text would be slow, so a font is measured once and
    // its entry is kept for the life of the program.
    const auto found = cache.constFind(renderFont);
    if (found != cache.constEnd())
        return *found;
    CellMetrics m;
    const QFontMetrics fm(renderFont);
    m.ascent = fm.ascent();
    m.descent = fm.descent();
    const QRawFont raw = QRawFont::fromFont(renderFont);
    const QByteArray os2 = raw.isValid() ? raw.fontTable("OS/2") : QByteArray();
    // Both values are big-endian 16-bit numbers at offsets 74 and 76, so the table must have at
    // least 78 bytes. The lower bound on the units per em also keeps the division below from
    // dividing by zero. At 11 pixels and 2048 units per em, 1000 units scale to 5.37 and round to
    // 5. A face that fails the test keeps the values from QFontMetrics.
    if (os2.size() >= 78 && raw.unitsPerEm() >= 64) {
        const double scale = raw.pixelSize() / raw.unitsPerEm();
        const int winAscent = qFromBigEndian<quint16>(os2.constData() + 74);
        const int winDescent = qFromBigEndian<quint16>(os2.constData() + 76);
        m.ascent = int(std::lround(winAscent * scale));
        m.descent = int(std::lround(winDescent * scale));
    }
    cache.insert(renderFont, m);
    return m;
}

// Whether bold text in a rendered font is drawn emboldened: when the face's bold glyphs carry no
// more ink than its regular ones at this size (the hinted bold Tahoma of fonts-wine draws the
// regular strokes from 13 pixels up), each glyph is drawn a second time one pixel to the right,
// as the system emboldens a face that has no bold of its own, which widens each character's
// advance by that pixel (Advances), so that the strokes of neighbours never run together.
bool Embolden(const QFont& renderFont)
{
    // The question arises for bold fonts alone. The answer needs two test drawings, so it is kept
    // per font.
    if (!renderFont.bold())
        return false;
    static QHash<QFont, bool> cache;
    const auto found = cache.constFind(renderFont);
    if (found != cache.constEnd())
        return *found;
    // Draws a sample word in black on white and counts the pixels that are no longer white. The
    // spare 8 pixels each way leave room for strokes that reach outside the measured box.
    const auto ink = [](const QFont& font) {
        const QString sample = QStringLiteral("HOnamwelt");
        const QFontMetrics fm(font);
        QImage image(fm.horizontalAdvance(sample) + 8, fm.height() + 8, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The painter lives in a block of its own so that it has finished with the image
            // before the rows are read.
            QPainter painter(&image);
            painter.setRenderHint(QPainter::TextAntialiasing, false);
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(QPoint(4, 4 + fm.ascent()), sample);
        }
        int n = 0;
        for (int y = 0; y < image.height(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                n += line[x] != qRgb(255, 255, 255);
        }
        return n;
    };
    QFont regular = renderFont;
    regular.setBold(false);
    // An equal count also means emboldening: the bold face then adds nothing that can be seen at
    // this size.
    const bool result = ink(renderFont) <= ink(regular);
    cache.insert(renderFont, result);
    return result;
}

// The advances of a rendered font's characters as QFontMetrics gives them, a pixel more each where
// the font is drawn emboldened; those of Latin-1 kept once measured: QFontMetrics looks the font's
// engine up and works a glyph's advance out again at every measurement.
class Advances {
public:
    // The extra pixel is part of the advance itself, so that layout, alignment, clipping and
    // painting agree on the width of emboldened text. The table starts at -1, "not measured yet",
    // since 0 is a possible advance.
    explicit Advances(const QFont& renderFont) : fm_(renderFont), extra_(Embolden(renderFont) ? 1 : 0)
    {
        latin1_.fill(-1);
    }
    int Of(QChar c) const
    {
        if (c.unicode() >= latin1_.size())
            return fm_.horizontalAdvance(c) + extra_;
        // Measured on first use and stored through the mutable table, so the method can stay
        // const. Characters above 0xFF are measured at each call.
        int& advance = latin1_[c.unicode()];
        if (advance < 0)
            advance = fm_.horizontalAdvance(c) + extra_;
        return advance;
    }
    // A character beyond the basic plane, as its surrogate pair.
    int Of(const QString& pair) const { return fm_.horizontalAdvance(pair) + extra_; }

private:
    QFontMetrics fm_;
    int extra_;
    mutable std::array<int, 256> latin1_;
};

// Entries are held through a shared pointer, so the returned reference stays valid when the hash
// grows and moves its entries; nothing removes an entry. The first request for a font also runs
// the Embolden test, through the constructor.
const Advances& AdvancesOf(const QFont& renderFont)
{
    static QHash<QFont, std::shared_ptr<const Advances>> cache;
    std::shared_ptr<const Advances>& advances = cache[renderFont];
    if (!advances)
        advances = std::make_shared<const Advances>(renderFont);
    return *advances;
}

// The width of text as the sum of its characters' advances (no kerning, no ligatures).
int TextWidth(const Advances& advances, const QString& text)
{
    // A surrogate pair is measured as one character and its second half skipped; a lone surrogate
    // is measured by itself. Line breaking, alignment, underlines and extents all use this sum,
    // which is why they match the positions at which the characters are painted.
    int width = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size()) {
            width += advances.Of(text.mid(i, 2));
            ++i;
        } else {
            width += advances.Of(text[i]);
        }
    }
    return width;
}

// Whether shaping hides a character of the basic plane: Unicode's default-ignorable code points
// (soft hyphen, zero-width spaces and joiners, direction marks, word joiner, variation selectors,
// byte order mark...). Drawn on its own such a character shows nothing, whatever glyph the face
// has for it; the Hangul fillers, default-ignorable too, are shown.
bool HiddenByShaping(char16_t c)
{
    // The high byte picks the few ranges worth comparing, so ordinary letters fall out after one
    // test. In the 0xFE case the single upper bound stands for 0xFE00 to 0xFE0F, because the high
    // byte is known already.
    switch (c >> 8) {
    case 0x00: return c == 0x00AD;
    case 0x03: return c == 0x034F;
    case 0x06: return c == 0x061C;
    case 0x17: return c == 0x17B4 || c == 0x17B5;
    case 0x18: return c >= 0x180B && c <= 0x180E;
    case 0x20: return (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F);
    case 0xFE: return c <= 0xFE0F || c == 0xFEFF;
    case 0xFF: return c >= 0xFFF0 && c <= 0xFFF8;
    default: return false;
    }
}

// Draws text as one run of the face's own glyphs, each at the sum of the advances before it, as
// the character-by-character drawing places them but without laying each character out on its
// own. A character that shaping hides keeps its advance and draws nothing, as drawn on its own.
// False, with nothing drawn, when the font is underlined, struck out or overlined (their lines
// are drawn per character), when the text holds a surrogate, or when the face lacks one of its
// characters (Qt then finds another face for it).
bool DrawGlyphRun(QPainter& painter, const QFont& font, const Advances& advances, const QString& text, int x,
                  int baseline, bool embolden)
{
    if (font.underline() || font.strikeOut() || font.overline())
        return false;
    // The loop below pairs glyph i with character i, which holds only while each UTF-16 unit is a
    // character of its own.
    for (const QChar c : text)
        if (c.isSurrogate())
            return false;
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid())
        return false;
    QList<quint32> glyphs = raw.glyphIndexesForString(text);
    if (glyphs.size() != text.size())
        return false;
    QList<QPointF> positions;
    positions.reserve(text.size());
    int pen = x;
    qsizetype shown = 0;
    // The glyph list is compacted in place: shown never runs ahead of i, so no index is
    // overwritten before it is read. A hidden character is left out of the list but still moves
    // the pen. Glyph 0 is the face's "missing" glyph, and returning there, before anything is
    // painted, lets the caller draw the whole text its own way.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!HiddenByShaping(text[i].unicode())) {
            if (glyphs[i] == 0)
                return false;
            glyphs[shown++] = glyphs[i];
            positions.append(QPointF(pen, baseline));
        }
        pen += advances.Of(text[i]);
    }
    glyphs.resize(shown);
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter.drawGlyphRun(QPointF(0, 0), run);
    // The second pass, one pixel to the right, thickens the strokes; the advances already hold
    // room for it.
    if (embolden)
        painter.drawGlyphRun(QPointF(1, 0), run);
    return true;
}

// Removes the prefix marks of a line: "&x" gives x underlined, "&&" one "&"; a final "&" is
// dropped. Returns the text shown; the underlined positions go to underline.
QString StripPrefix(const QString& text, QList<int>* underline)
{
    // For "&Save && E&xit" the result is "Save & Exit" with positions 0 and 8. Positions count in
    // the text without its marks, which is what PaintTextLine measures from.
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'&') {
            out += text[i];
            continue;
        }
        if (i + 1 >= text.size())
            break;
        ++i;
        // Taken before the character is appended, so the current length of the output is that
        // character's index. The second "&" of a pair is copied without a position.
        if (text[i] != u'&' && underline)
            underline->append(int(out.size()));
        out += text[i];
    }
    return out;
}

}  // namespace

// ---- Objects ------------------------------------------------------------------------------------

Pen CreatePen(int style, int width, COLORREF color)
{
    // The colour is resolved here and once more when the pen is selected, so a Pen filled in by
    // hand works as well.
    return Pen{style, width, OleToRgb(color)};
}

Pen NullPen()
{
    return Pen{PS_NULL, 1, 0};
}

Brush CreateSolidBrush(COLORREF color)
{
    Brush b;
    b.kind = Brush::Solid;
    b.color = OleToRgb(color);
    return b;
}

Brush CreateHatchBrush(int hatchStyle, COLORREF color)
{
    // Starts as a solid brush and stays one when the style is out of range. The range test is also
    // what keeps BrushPixel's index inside the table of hatch patterns.
    Brush b = CreateSolidBrush(color);
    if (hatchStyle >= HS_HORIZONTAL && hatchStyle <= HS_DIAGCROSS) {
        b.kind = Brush::Hatched;
        b.hatch = hatchStyle;
    }
    return b;
}

Brush CreatePatternBrush(const QImage& pattern)
{
    // A null image would have no width or height to take a remainder by in BrushPixel, so it gives
    // the brush that paints nothing.
    if (pattern.isNull())
        return NullBrush();
    Brush b;
    b.kind = Brush::Pattern;
    b.pattern = ToRgb32(pattern);
    return b;
}

Brush NullBrush()
{
    Brush b;
    b.kind = Brush::Null;
    return b;
}

void LoadClassicFonts()
{
    // Runs its work once. A call made before the application object exists leaves the flag unset,
    // because fonts cannot be registered yet, and a later call then does the work.
    static bool loaded = false;
    if (loaded || !QGuiApplication::instance())
        return;
    loaded = true;
    const QDir dir(QStringLiteral("/usr/share/wine/fonts"));
    for (const char* file : {"tahoma.ttf", "tahomabd.ttf", "ms_sans_serif.ttf"}) {
        const QString path = dir.filePath(QString::fromLatin1(file));
        if (QFileInfo::exists(path))
            QFontDatabase::addApplicationFont(path);
    }
    // Looked up after the files were added, so a face just registered counts as present. A face
    // found nowhere is replaced by DejaVu Sans, which keeps requests for its name working.
    const QStringList families = QFontDatabase::families();
    for (const QString& face : {QStringLiteral("Tahoma"), QStringLiteral("MS Sans Serif")})
        if (!families.contains(face, Qt::CaseInsensitive))
            QFont::insertSubstitution(face, QStringLiteral("DejaVu Sans"));
}

QFont MakeFont(const QString& name, double points, bool bold, bool italic, bool underline, bool strikeOut)
{
    // Must come before the QFont is used, so that the name finds the registered face or its
    // substitute. A size of zero or less leaves the default size of QFont in place.
    LoadClassicFonts();
    QFont font(name);
    if (points > 0)
        font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikeOut);
    return font;
}

TextRendering TextRenderingOf(const QFont& font)
{
    // These are the three values PaintTextLine itself works with: the font as rendered, the
    // distance from the top of the cell to the base line, and whether each glyph is drawn a second
    // time one pixel to the right.
    const QFont render = RenderFont(font);
    return {render, MetricsOf(render).ascent, Embolden(render)};
}

// True when the text comes wholly from the font's own face and that face has no colour glyphs, so
// that its pixels are plain text colour. The test for colour tables is kept per font, since
// loading tables is costly.
bool DrawsSolidText(const QFont& textFont, const QString& text)
{
    const QFont font = RenderFont(textFont);
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid())
        return false;
    // Colour glyphs (bitmaps or layers) are blended with what lies below.
    static QHash<QFont, bool> colourFaces;
    auto found = colourFaces.constFind(font);
    if (found == colourFaces.constEnd()) {
        bool colour = false;
        for (const char* table : {"CBDT", "sbix", "COLR", "SVG "})
            colour = colour || !raw.fontTable(table).isEmpty();
        found = colourFaces.insert(font, colour);
    }
    if (*found)
        return false;
    // Line breaks and hidden characters draw nothing and cannot spoil the answer. A character the
    // face lacks would come from another face, about which nothing is known here, so the answer is
    // false; surrogates are treated alike.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\r' || u == u'\n' || HiddenByShaping(u))
            continue;
        if (c.isSurrogate() || !raw.supportsCharacter(c))
            return false;
    }
    return true;
}

int FontPixelHeight(const QFont& font)
{
    // A font sized in points reports no positive pixel size and is converted at 96 pixels per
    // inch, whatever the screen: 8.25 points give exactly 11 pixels, and 8 points give 10.67,
    // rounded to 11. A font without either size counts as 8.25 points. The result is at least 1,
    // as a pixel size must be positive.
    if (font.pixelSize() > 0)
        return font.pixelSize();
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : 8.25;
    return std::max(1, int(std::lround(points * 96.0 / 72.0)));
}

// ---- The device context ---------------------------------------------------------------------------

struct Gdi::TextLine {
    // One line ready to be painted: the prefix marks are gone, the positions in underline are
    // indices into text, and width is the sum of its advances, an emboldened font's extra pixels
    // included.
    QString text;
    QList<int> underline;
    int width = 0;
};

Gdi::Gdi(int width, int height)
{
    LoadClassicFonts();
    // Every context starts with the same font: made once the window system runs, each context
    // holds a copy.
    if (QGuiApplication::instance()) {
        // The static font is made only once the application object exists. Made earlier, it would
        // have been created before the classic fonts could be registered, and later contexts would
        // copy it. A context built that early gets a font of its own instead.
        static const QFont initial = MakeFont(QStringLiteral("MS Sans Serif"), 8.25);
        font_ = initial;
    } else {
        font_ = MakeFont(QStringLiteral("MS Sans Serif"), 8.25);
    }
    // A size of zero or less leaves the image null; the primitives then find nothing inside the
    // bitmap. The fill is needed because a new QImage has undefined contents.
    if (width > 0 && height > 0) {
        SetBitmap(QImage(width, height, QImage::Format_RGB32));
        image_.fill(ToQRgb(0));
    }
}

Gdi::Gdi(const QImage& image) : Gdi(0, 0)
{
    // The copy gives the context pixels of its own from the start, since ToRgb32 may hand back the
    // caller's image unchanged.
    SetBitmap(ToRgb32(image).copy());
}

Gdi::Gdi(QImage&& image) : Gdi(0, 0)
{
    // Takes the image over without duplicating its pixels when the format fits already, which
    // suits large pictures that the caller no longer needs.
    if (!image.isNull() && image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    SetBitmap(std::move(image));
}

void Gdi::SetBitmap(QImage image)
{
    // The size is cached for the bounds test made at each pixel, so image and size must change
    // together, here. The clip table is not touched: the constructors have no clip yet, and the
    // other callers rebuild it afterwards.
    image_ = std::move(image);
    size_ = image_.size();
}

QImage Gdi::SelectBitmap(const QImage& image)
{
    // Returns the former bitmap so that the caller can select it again. The clipping region stays
    // in force, and its table has one entry per bitmap row, so it must be rebuilt for the new
    // height.
    QImage old = image_;
    SetBitmap(ToRgb32(image).copy());
    UpdateClipRows();
    return old;
}

void Gdi::ResizeBitmap(int width, int height, COLORREF fill)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    // An unchanged size keeps the contents and does not apply the fill colour.
    if (width == image_.width() && height == image_.height())
        return;
    QImage resized;
    if (width > 0 && height > 0) {
        // The new image is filled whole, then the common top-left part is copied over it. Going
        // from 100 x 50 to 80 x 70 keeps 80 x 50 pixels and leaves the 20 rows below in the fill
        // colour. With a zero width or height the bitmap becomes null.
        resized = QImage(width, height, QImage::Format_RGB32);
        resized.fill(ToQRgb(OleToRgb(fill)));
        const int w = std::min(width, image_.width());
        const int h = std::min(height, image_.height());
        for (int y = 0; y < h; ++y)
            std::copy_n(reinterpret_cast<const QRgb*>(image_.constScanLine(y)), w,
                        reinterpret_cast<QRgb*>(resized.scanLine(y)));
    }
    SetBitmap(std::move(resized));
    UpdateClipRows();
}

Pen Gdi::SelectObject(const Pen& pen)
{
    // Selecting copies the pen and returns the former one, so callers save it and select it back;
    // there are no handles to free. The dash counter is left alone, so a change of pen in the
    // middle of a path goes on from the same count.
    Pen old = pen_;
    pen_ = pen;
    pen_.color = OleToRgb(pen.color);
    return old;
}

Brush Gdi::SelectObject(const Brush& brush)
{
    Brush old = brush_;
    brush_ = brush;
    brush_.color = OleToRgb(brush.color);
    return old;
}

QFont Gdi::SelectObject(const QFont& font)
{
    QFont old = font_;
    font_ = font;
    return old;
}

COLORREF Gdi::SetTextColor(COLORREF color)
{
    const COLORREF old = textColor_;
    textColor_ = OleToRgb(color);
    return old;
}

COLORREF Gdi::SetBkColor(COLORREF color)
{
    const COLORREF old = bkColor_;
    bkColor_ = OleToRgb(color);
    return old;
}

int Gdi::SetBkMode(int mode)
{
    const int old = bkMode_;
    bkMode_ = mode;
    return old;
}

int Gdi::SetPolyFillMode(int mode)
{
    const int old = polyFillMode_;
    // Other values are ignored, so the mode handed to PolygonSpans is one of these two; the
    // current mode is returned either way.
    if (mode == ALTERNATE || mode == WINDING)
        polyFillMode_ = mode;
    return old;
}

// ---- Pixels and spans -----------------------------------------------------------------------------

void FillPixels(QRgb* line, int count, QRgb value)
{
    // Fills the first 16 pixels singly, then copies the finished part onto what follows, doubling
    // it each time. For 100 pixels the filled length goes 16, 32, 64, 100. A copy is never longer
    // than the part already done, so source and target do not overlap, as memcpy requires. A zero
    // or negative count writes nothing.
    constexpr int kSetOneByOne = 16;
    const int first = std::min(count, kSetOneByOne);
    std::fill_n(line, std::max(first, 0), value);
    for (int done = first; done < count;) {
        const int n = std::min(done, count - done);
        std::memcpy(line + done, line, size_t(n) * sizeof(QRgb));
        done += n;
    }
}

void Gdi::UpdateClipRows()
{
    // Turns the region into a list of half-open spans [x0, x1) for each bitmap row, which is
    // quicker to search than the region. The rectangles of a QRegion do not overlap, so the spans
    // of a row are disjoint; blending and inverting operations depend on that to touch a pixel
    // once. Spans may reach past the sides of the bitmap, so users cut them to their own range.
    // Without a clip or a bitmap the table is empty and must not be indexed.
    clipRows_.clear();
    if (!clip_ || image_.isNull())
        return;
    clipRows_.resize(size_t(image_.height()));
    for (const QRect& r : *clip_) {
        const int y0 = std::max(r.top(), 0);
        const int y1 = std::min(r.top() + r.height(), image_.height());
        for (int y = y0; y < y1; ++y)
            clipRows_[size_t(y)].push_back({r.left(), r.left() + r.width()});
    }
    for (auto& row : clipRows_)
        std::sort(row.begin(), row.end());
}

bool Gdi::Visible(int x, int y) const
{
    // The bounds come first because y is used as an index into the table of clip rows.
    if (x < 0 || y < 0 || x >= size_.width() || y >= size_.height())
        return false;
    if (!clip_)
        return true;
    for (const auto& [x0, x1] : clipRows_[size_t(y)])
        if (x >= x0 && x < x1)
            return true;
    return false;
}

void Gdi::Plot(int x, int y, COLORREF color)
{
    // The colour must already be a plain RGB value: system colours are resolved by the callers.
    // Asking scanLine for the row also gives the image its own pixels if it still shares them with
    // another QImage, for instance one returned by SelectBitmap.
    if (Visible(x, y))
        reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = ToQRgb(color);
}

COLORREF Gdi::BrushPixel(const Brush& brush, int x, int y, bool* draw) const
{
    *draw = true;
    // Patterns are anchored at the bitmap's origin and not at the figure, so neighbouring fills
    // join without a seam.
    switch (brush.kind) {
    case Brush::Solid: return brush.color;
    case Brush::Null: *draw = false; return 0;
    case Brush::Hatched:
        // Rows and columns repeat every 8 pixels, the leftmost in the high bit. For HS_FDIAGONAL
        // at (10, 2) the row byte is 0x20 and the shift is 7 - 2 = 5, which gives 1: the hatch
        // colour. A clear bit shows the background colour in OPAQUE mode and leaves the pixel
        // alone otherwise.
        if ((kHatch[brush.hatch][y & 7] >> (7 - (x & 7))) & 1)
            return brush.color;
        *draw = bkMode_ == OPAQUE;
        return bkColor_;
    case Brush::Pattern:
        return FromQRgb(brush.pattern.pixel(Mod(x, brush.pattern.width()), Mod(y, brush.pattern.height())));
    }
    *draw = false;
    return 0;
}

void Gdi::FillSpan(int y, int x0, int x1, const Brush& brush)
{
    // The span runs from x0 up to but not including x1. It may lie partly or wholly outside the
    // bitmap, or be empty; what remains after cutting is filled. The brush colour must be resolved
    // already.
    if (brush.kind == Brush::Null || y < 0 || y >= size_.height())
        return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, size_.width());
    if (x1 <= x0)
        return;
    QRgb* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
    auto fill = [&](int a, int b) {
        if (brush.kind == Brush::Solid) {
            // A clip span that lies wholly to one side of the requested range arrives here with b
            // not greater than a.
            if (b > a)
                FillPixels(line + a, b - a, ToQRgb(brush.color));
            return;
        }
        for (int x = a; x < b; ++x) {
            bool draw = false;
            const COLORREF c = BrushPixel(brush, x, y, &draw);
            if (draw)
                line[x] = ToQRgb(c);
        }
    };
    if (!clip_) {
        fill(x0, x1);
        return;
    }
    for (const auto& [c0, c1] : clipRows_[size_t(y)])
        fill(std::max(x0, c0), std::min(x1, c1));
}

COLORREF Gdi::SetPixel(int x, int y, COLORREF color)
{
    // A pixel outside the bitmap or the clip is not written, and CLR_INVALID says so. GetPixel
    // looks at the bitmap's bounds alone and so can read pixels that the clip hides from drawing.
    if (!Visible(x, y))
        return CLR_INVALID;
    const COLORREF c = OleToRgb(color);
    reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = ToQRgb(c);
    return c;
}

COLORREF Gdi::GetPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height())
        return CLR_INVALID;
    return FromQRgb(reinterpret_cast<const QRgb*>(image_.constScanLine(y))[x]);
}

// ---- Lines ----------------------------------------------------------------------------------------

void Gdi::StampPen(int x, int y)
{
    const int w = std::max(pen_.width, 1);
    if (w == 1) {
        Plot(x, y, pen_.color);
        return;
    }
    // A square nib around the pixel, its odd pixel to the right and below: width 3 covers offsets
    // -1 to 1, width 2 covers 0 to 1 and width 4 covers -1 to 2. Neighbouring stamps overlap,
    // which is harmless as they set the same colour.
    const int from = -(w - 1) / 2;
    for (int dy = from; dy < from + w; ++dy)
        for (int dx = from; dx < from + w; ++dx)
            Plot(x + dx, y + dy, pen_.color);
}

void Gdi::PenLine(int x0, int y0, int x1, int y1)
{
    // The pixel at the end point is never part of the line's path, so the segments of a path meet
    // without drawing their joint twice and the dash counter advances once per pixel. A line from
    // a point to itself draws nothing.
    if (pen_.style == PS_NULL)
        return;
    // The pixel nearest the ideal line in each column (flat lines) or row (steep lines). A line
    // passing exactly midway between two pixels lights the upper one (flat) or the left one
    // (steep), whichever way it is drawn, as the system's diamond rule does.
    const long long dx = x1 - x0, dy = y1 - y0;
    if (dy == 0 && dx != 0 && std::max(pen_.width, 1) == 1 && DashPattern(pen_.style).empty()) {
        // A solid horizontal line of one pixel: its pixels as one span, the end point left out.
        Brush ink;
        ink.kind = Brush::Solid;
        ink.color = pen_.color;
        // Drawn leftwards, the span is shifted by one so that it is still the end point that is
        // left out: from 5 to 2 it covers 3, 4 and 5. The dash counter below advances as if each
        // pixel had been walked.
        FillSpan(y0, dx > 0 ? x0 : x1 + 1, dx > 0 ? x1 : x0 + 1, ink);
        styleStep_ += int(std::abs(dx));
        return;
    }
    if (dx == 0 && dy != 0 && std::max(pen_.width, 1) == 1 && DashPattern(pen_.style).empty()) {
        // A solid vertical line of one pixel: the column's pixels set in place, the end point
        // left out.
        const QRgb ink = ToQRgb(pen_.color);
        const int top = int(dy > 0 ? y0 : y1 + 1);
        const int bottom = int(dy > 0 ? y1 : y0 + 1);
        if (x0 >= 0 && x0 < size_.width() && !image_.isNull()) {
            // Fetched once for the column: bits() separates shared pixels from their other owners
            // as scanLine does, and the rows are then reached by adding the stride.
            uchar* const bits = image_.bits();
            const qsizetype stride = image_.bytesPerLine();
            for (int y = std::max(top, 0); y < std::min(bottom, size_.height()); ++y)
                if (Visible(x0, y))
                    reinterpret_cast<QRgb*>(bits + y * stride)[x0] = ink;
        }
        styleStep_ += int(std::abs(dy));
        return;
    }
    // The longer direction advances by one pixel per step and the other is computed. A diagonal
    // counts as flat.
    const bool flat = std::abs(dx) >= std::abs(dy);
    const long long n = flat ? std::abs(dx) : std::abs(dy);
    // num / n rounded to nearest, halves towards minus infinity: ceil((2 num - n) / 2n).
    auto nearest = [n](long long num) {
        // For (0, 0) to (2, 1) the second pixel has the exact height 0.5: a is 0 and b is 4, which
        // gives 0. Drawn back from (2, 1), the offset is -0.5: a is -4, which gives -1, and so row
        // 0 again. Plain integer division would cut towards zero and make the two directions
        // differ. The arithmetic is 64-bit because i * dx can exceed an int.
        const long long a = 2 * num - n, b = 2 * n;
        return a >= 0 ? (a + b - 1) / b : -((-a) / b);
    };
    for (long long i = 0; i < n; ++i) {
        const int x = int(flat ? x0 + (dx > 0 ? i : -i) : x0 + nearest(i * dx));
        const int y = int(flat ? y0 + nearest(i * dy) : y0 + (dy > 0 ? i : -i));
        if (DashOn(pen_.style, styleStep_))
            StampPen(x, y);
        else if (bkMode_ == OPAQUE) {
            // StampPen takes its colour from the selected pen, so the pen is recoloured for the
            // gap and put back at once.
            const Pen pen = pen_;
            pen_.color = bkColor_;
            StampPen(x, y);
            pen_ = pen;
        }
        ++styleStep_;
    }
}

QPoint Gdi::MoveToEx(int x, int y)
{
    // Starts a new path: the dash pattern begins again at its first dash. LineTo does not reset
    // it, so the pattern runs on round the corners of a path.
    const QPoint old = pos_;
    pos_ = QPoint(x, y);
    styleStep_ = 0;
    return old;
}

bool Gdi::LineTo(int x, int y)
{
    PenLine(pos_.x(), pos_.y(), x, y);
    pos_ = QPoint(x, y);
    return true;
}

void Gdi::Line(int x1, int y1, int x2, int y2, COLORREF color)
{
    // Draws with a solid one-pixel pen of its own and puts back both the selected pen and the dash
    // counter. The current position does move to the end of the line, as after LineTo.
    const Pen pen = pen_;
    const int step = styleStep_;
    pen_ = Pen{PS_SOLID, 1, OleToRgb(color)};
    PenLine(x1, y1, x2, y2);
    pen_ = pen;
    styleStep_ = step;
    pos_ = QPoint(x2, y2);
}

bool Gdi::Polyline(const QList<QPoint>& points)
{
    if (points.size() < 2)
        return false;
    // The pattern starts afresh and then runs through the corners. The last point itself is left
    // out, as each segment leaves out its end. The current position is neither used nor moved.
    styleStep_ = 0;
    for (qsizetype i = 1; i < points.size(); ++i)
        PenLine(points[i - 1].x(), points[i - 1].y(), points[i].x(), points[i].y());
    return true;
}

// ---- Filled figures -------------------------------------------------------------------------------

namespace {

// A pixel mask over the bounding box of spans.
struct Mask {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<char> bits;

    // Finds the smallest box round the spans, then marks their pixels. When no span holds a pixel,
    // width stays 0 and bits stays empty, and the users of a mask test width before going on.
    explicit Mask(const detail::Spans& spans)
    {
        top = spans.top;
        height = int(spans.rows.size());
        int l = INT_MAX;
        int r = INT_MIN;
        for (const auto& row : spans.rows)
            for (const auto& [x0, x1] : row) {
                l = std::min(l, x0);
                r = std::max(r, x1);
            }
        if (l >= r)
            return;
        left = l;
        width = r - l;
        bits.assign(size_t(width) * size_t(height), 0);
        for (int i = 0; i < height; ++i)
            for (const auto& [x0, x1] : spans.rows[size_t(i)])
                for (int x = x0; x < x1; ++x)
                    bits[size_t(i) * size_t(width) + size_t(x - left)] = 1;
    }
    bool At(int x, int y) const
    {
        x -= left;
        y -= top;
        return x >= 0 && y >= 0 && x < width && y < height && bits[size_t(y) * size_t(width) + size_t(x)];
    }
    // Has no bounds test, unlike At: the point must lie inside the box.
    void Clear(int x, int y) { bits[size_t(y - top) * size_t(width) + size_t(x - left)] = 0; }
    // The pixels with a left, right, upper or lower neighbour outside the mask; removed from it.
    std::vector<QPoint> PeelBoundary()
    {
        // The ring is collected in full before anything is cleared. Cleared during the scan, each
        // removed pixel would turn its neighbour into a boundary pixel and the whole figure would
        // be eaten away. A 5 x 4 rectangle loses 14 pixels and leaves 3 x 2. Repeated calls
        // therefore give an outline that grows inwards.
        std::vector<QPoint> ring;
        for (int j = 0; j < height; ++j) {
            const char* row = bits.data() + size_t(j) * size_t(width);
            const char* up = j > 0 ? row - width : nullptr;
            const char* down = j + 1 < height ? row + width : nullptr;
            for (int i = 0; i < width; ++i)
                if (row[i] && (i == 0 || !row[i - 1] || i + 1 == width || !row[i + 1] || !up || !up[i] || !down || !down[i]))
                    ring.push_back(QPoint(left + i, top + j));
        }
        for (const QPoint& p : ring)
            Clear(p.x(), p.y());
        return ring;
    }
};

// The angle of (x, y) seen from (cx, cy), counter-clockwise on screen from the positive x axis,
// in [0, 2 pi).
double ScreenAngle(double x, double y, double cx, double cy)
{
    // The vertical difference is negated because rows count downwards on screen: a point straight
    // above the centre gets pi / 2. atan2 gives negative angles for the lower half, which move up
    // by a full turn.
    double a = std::atan2(-(y - cy), x - cx);
    if (a < 0)
        a += 2 * std::numbers::pi;
    return a;
}

}  // namespace

QRect Gdi::ShapeLimit() const
{
    // A pen of width w decides the pixels up to w beyond the bitmap; a shape need not be
    // computed further out.
    const int margin = std::max(pen_.width, 1) + 1;
    // The margin is one more than the pen's width so that a figure cut off at this limit shows no
    // false outline. With a pen of 3 the cut edge lies at column -4; peeling three layers takes
    // columns -4 to -2 and never reaches column 0.
    return QRect(-margin, -margin, Width() + 2 * margin, Height() + 2 * margin);
}

void Gdi::DrawShape(const detail::Spans& spans, const detail::Spans& nullPenSpans)
{
    // Without an outline the figure is filled from the second set of spans, which Rectangle,
    // RoundRect and Ellipse compute one pixel smaller to the right and below.
    if (pen_.style == PS_NULL) {
        for (size_t i = 0; i < nullPenSpans.rows.size(); ++i)
            for (const auto& [x0, x1] : nullPenSpans.rows[i])
                FillSpan(nullPenSpans.top + int(i), x0, x1, brush_);
        return;
    }
    // The rectangle shortcut knows no order along the outline, so it serves undashed pens alone.
    // It draws nothing when it returns false, and the general way follows.
    if (DashPattern(pen_.style).empty() && DrawSolidRectangle(spans))
        return;
    Mask mask(spans);
    if (mask.width == 0)
        return;
    std::vector<QPoint> ring;
    // Each layer takes one more pixel off the shape all round, so a wide pen thickens inwards and
    // the figure keeps its outer size. What is left in the mask afterwards is the inside.
    for (int layer = 0; layer < std::max(pen_.width, 1); ++layer) {
        std::vector<QPoint> peeled = mask.PeelBoundary();
        ring.insert(ring.end(), peeled.begin(), peeled.end());
    }
    // The inside (nothing to do with a hollow brush).
    for (int y = mask.top; brush_.kind != Brush::Null && y < mask.top + mask.height; ++y) {
        int x = mask.left;
        while (x < mask.left + mask.width) {
            if (!mask.At(x, y)) {
                ++x;
                continue;
            }
            // Gathers the longest run of inside pixels so that it is filled as one span.
            const int start = x;
            while (x < mask.left + mask.width && mask.At(x, y))
                ++x;
            FillSpan(y, start, x, brush_);
        }
    }
    // The outline; a styled pen walks it in order of angle round the centre.
    if (!DashPattern(pen_.style).empty()) {
        // The peeled pixels come row by row, an order in which dashes would make no sense. Sorting
        // them by the angle of each pixel's centre makes neighbours along the outline follow one
        // another; the stable sort keeps pixels of equal angle in the order in which they were
        // peeled.
        const double cx = mask.left + mask.width / 2.0;
        const double cy = mask.top + mask.height / 2.0;
        std::stable_sort(ring.begin(), ring.end(), [&](const QPoint& a, const QPoint& b) {
            return ScreenAngle(a.x() + 0.5, a.y() + 0.5, cx, cy) < ScreenAngle(b.x() + 0.5, b.y() + 0.5, cx, cy);
        });
    }
    int step = 0;
    for (const QPoint& p : ring) {
        if (DashOn(pen_.style, step++))
            Plot(p.x(), p.y(), pen_.color);
        else if (bkMode_ == OPAQUE)
            Plot(p.x(), p.y(), bkColor_);
    }
}

bool Gdi::DrawSolidRectangle(const detail::Spans& spans)
{
    // Spans of one run per row, the same on every row: a plain rectangle. Peeling its boundary
    // w times takes exactly the pixels less than w from an edge, so the outline of a solid pen
    // and the inside are known without the mask.
    if (spans.rows.empty())
        return false;
    const auto& first = spans.rows.front();
    // Rows with gaps, several runs or an empty run go back to the general method, as do shapes
    // whose rows differ.
    if (first.size() != 1 || first[0].first >= first[0].second)
        return false;
    for (const auto& row : spans.rows)
        if (row.size() != 1 || row[0] != first[0])
            return false;
    const int x0 = first[0].first;
    const int x1 = first[0].second;
    const int height = int(spans.rows.size());
    const int w = std::max(pen_.width, 1);
    // The outline's pixels as spans in the pen's colour.
    Brush ink;
    ink.kind = Brush::Solid;
    ink.color = pen_.color;
    for (int j = 0; j < height; ++j) {
        const int y = spans.top + j;
        // Rows less than w from the top or bottom belong to the outline over their whole length.
        if (j < w || j >= height - w) {
            FillSpan(y, x0, x1, ink);
            continue;
        }
        // The clamping covers rectangles too narrow for an inside. From 0 to 5 with a pen of 3,
        // inner0 is 3 and inner1 would be 2 but is raised to 3: the inside is empty and the two
        // ink spans, 0 to 3 and 3 to 5, cover the row once.
        const int inner0 = std::min(x0 + w, x1);
        const int inner1 = std::max(x1 - w, inner0);
        FillSpan(y, inner0, inner1, brush_);
        FillSpan(y, x0, inner0, ink);
        FillSpan(y, inner1, x1, ink);
    }
    return true;
}

bool Gdi::Rectangle(int left, int top, int right, int bottom)
{
    // Corners may come in either order. The second set of spans is for the null pen: Rectangle(0,
    // 0, 10, 5) passes on 9 and 4 there.
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    const QRect limit = ShapeLimit();
    DrawShape(detail::RoundRectSpans(left, top, right, bottom, 0, 0, &limit),
              detail::RoundRectSpans(left, top, right - 1, bottom - 1, 0, 0, &limit));
    return true;
}

bool Gdi::RoundRect(int left, int top, int right, int bottom, int width, int height)
{
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    const QRect limit = ShapeLimit();
    DrawShape(detail::RoundRectSpans(left, top, right, bottom, width, height, &limit),
              detail::RoundRectSpans(left, top, right - 1, bottom - 1, width, height, &limit));
    return true;
}

bool Gdi::Ellipse(int left, int top, int right, int bottom)
{
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    // An ellipse is a rounded rectangle whose corner ellipse is as large as the box. For the null
    // pen both the box and that corner size shrink by one, so that they still match.
    const QRect limit = ShapeLimit();
    DrawShape(detail::RoundRectSpans(left, top, right, bottom, right - left, bottom - top, &limit),
              detail::RoundRectSpans(left, top, right - 1, bottom - 1, right - left - 1, bottom - top - 1, &limit));
    return true;
}

bool Gdi::Polygon(const QList<QPoint>& points)
{
    if (points.size() < 2)
        return false;
    const QRect limit = ShapeLimit();
    const detail::Spans spans = detail::PolygonSpans(points, polyFillMode_, &limit);
    // The inside is filled first and the outline drawn over it, since the lines run along pixels
    // that the fill may cover. The null pen gets the same fill and no lines.
    for (size_t i = 0; i < spans.rows.size(); ++i)
        for (const auto& [x0, x1] : spans.rows[i])
            FillSpan(spans.top + int(i), x0, x1, brush_);
    styleStep_ = 0;
    // The index wraps round, so the last point joins the first. Each side leaves out its end
    // point, which the next side draws as its start. The dash pattern runs on from side to side.
    for (qsizetype i = 0; i < points.size(); ++i) {
        const QPoint a = points[i];
        const QPoint b = points[(i + 1) % points.size()];
        PenLine(a.x(), a.y(), b.x(), b.y());
    }
    return true;
}

bool Gdi::Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    if (pen_.style == PS_NULL)
        return true;
    const QRect limit = ShapeLimit();
    // Peels the outline of the whole ellipse exactly as DrawShape does, then keeps the pixels
    // within the arc's angles, so an arc lies on the same pixels as the ellipse in the same box.
    Mask mask(detail::RoundRectSpans(left, top, right, bottom, right - left, bottom - top, &limit));
    if (mask.width == 0)
        return true;
    std::vector<QPoint> ring;
    for (int layer = 0; layer < std::max(pen_.width, 1); ++layer) {
        std::vector<QPoint> peeled = mask.PeelBoundary();
        ring.insert(ring.end(), peeled.begin(), peeled.end());
    }
    const double cx = (left + right) / 2.0;
    const double cy = (top + bottom) / 2.0;
    // The start and end points need not lie on the ellipse; their direction from the centre is all
    // that counts. The arc runs counter-clockwise from start to end: from the right to the top
    // spans pi / 2, and from the top to the right gives -pi / 2, which becomes 3 pi / 2.
    const double a0 = ScreenAngle(xStart, yStart, cx, cy);
    double span = ScreenAngle(xEnd, yEnd, cx, cy) - a0;
    if (span <= 0)
        span += 2 * std::numbers::pi;   // the same radial twice draws the whole ellipse
    struct Item {
        double offset;
        QPoint p;
    };
    std::vector<Item> items;
    for (const QPoint& p : ring) {
        // Angles are measured onwards from the start of the arc, so an arc across the positive x
        // axis needs no special case. The tiny allowance keeps a pixel exactly on the end radial
        // from being lost to rounding.
        double off = ScreenAngle(p.x() + 0.5, p.y() + 0.5, cx, cy) - a0;
        if (off < 0)
            off += 2 * std::numbers::pi;
        if (off <= span + 1e-12)
            items.push_back({off, p});
    }
    // Sorted from the start of the arc onwards, so that the dash pattern begins there.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.offset < b.offset; });
    int step = 0;
    for (const Item& item : items) {
        if (DashOn(pen_.style, step++))
            Plot(item.p.x(), item.p.y(), pen_.color);
        else if (bkMode_ == OPAQUE)
            Plot(item.p.x(), item.p.y(), bkColor_);
    }
    return true;
}

bool Gdi::FillRect(const Rect& rect, const Brush& brush)
{
    if (rect.IsEmpty())
        return false;
    Brush b = brush;
    b.color = OleToRgb(brush.color);
    // The rows are cut to the bitmap beforehand so that a huge rectangle does not loop over rows
    // that FillSpan would only reject. The colour is resolved in a copy, as this brush comes
    // straight from the caller and was never selected.
    for (int y = std::max(rect.top, 0); y < std::min(rect.bottom, Height()); ++y)
        FillSpan(y, rect.left, rect.right, b);
    return true;
}

bool Gdi::FrameRect(const Rect& rect, const Brush& brush)
{
    if (rect.IsEmpty())
        return false;
    Brush b = brush;
    b.color = OleToRgb(brush.color);
    FillSpan(rect.top, rect.left, rect.right, b);
    // The tests for a height and a width above 1 avoid drawing the same line twice when the
    // rectangle is a single row or column.
    if (rect.Height() > 1)
        FillSpan(rect.bottom - 1, rect.left, rect.right, b);
    for (int y = std::max(rect.top + 1, 0); y < std::min(rect.bottom - 1, Height()); ++y) {
        FillSpan(y, rect.left, rect.left + 1, b);
        if (rect.Width() > 1)
            FillSpan(y, rect.right - 1, rect.right, b);
    }
    return true;
}

// ---- Edges and focus ------------------------------------------------------------------------------

bool Gdi::DrawEdge(Rect& rect, unsigned edge, unsigned flags)
{
    // The working rectangle shrinks as each line is drawn, so the inner edge, then the middle
    // fill, lie inside what came before. The caller's rectangle changes only through BF_ADJUST at
    // the end.
    Rect rc = rect;
    // One line of the edge; light is the top/left colour, dark the bottom/right one.
    auto line = [&](COLORREF light, COLORREF dark) {
        const Brush lb = CreateSolidBrush(light);
        const Brush db = CreateSolidBrush(dark);
        if (rc.IsEmpty())
            return;
        // Where the top line meets a drawn right side, or the left line a drawn bottom side, it
        // stops one pixel short, which leaves the corner to the dark colour.
        const int rightCut = (flags & BF_RIGHT) ? 1 : 0;
        const int bottomCut = (flags & BF_BOTTOM) ? 1 : 0;
        if (flags & BF_TOP)
            FillSpan(rc.top, rc.left, rc.right - rightCut, lb);
        if (flags & BF_LEFT)
            for (int y = std::max(rc.top, 0); y < std::min(rc.bottom - bottomCut, Height()); ++y)
                FillSpan(y, rc.left, rc.left + 1, lb);
        if (flags & BF_BOTTOM)
            FillSpan(rc.bottom - 1, rc.left, rc.right, db);
        if (flags & BF_RIGHT)
            for (int y = std::max(rc.top, 0); y < std::min(rc.bottom, Height()); ++y)
                FillSpan(y, rc.right - 1, rc.right, db);
        // Shrinks only on the sides that were drawn. With all four sides and both an outer and an
        // inner edge, a 20 x 10 rectangle ends as 16 x 6.
        if (flags & BF_LEFT)
            ++rc.left;
        if (flags & BF_TOP)
            ++rc.top;
        if (flags & BF_RIGHT)
            --rc.right;
        if (flags & BF_BOTTOM)
            --rc.bottom;
    };
    // At most one outer and one inner line are drawn. If both the raised and the sunken bit of a
    // pair are set, raised wins.
    if (edge & BDR_RAISEDOUTER)
        line(GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW));
    else if (edge & BDR_SUNKENOUTER)
        line(GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DHILIGHT));
    if (edge & BDR_RAISEDINNER)
        line(GetSysColor(COLOR_3DHILIGHT), GetSysColor(COLOR_3DSHADOW));
    else if (edge & BDR_SUNKENINNER)
        line(GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT));
    if (flags & BF_MIDDLE)
        FillRect(rc, CreateSolidBrush(GetSysColor(COLOR_3DFACE)));
    if (flags & BF_ADJUST)
        rect = rc;
    return true;
}

bool Gdi::DrawFocusRect(const Rect& rect)
{
    if (rect.IsEmpty())
        return false;
    // Inverts every second pixel, counted from the bitmap's origin, so drawing the same rectangle
    // again restores the picture. This works only if a pixel is inverted once per call, which is
    // why the columns below leave out the first and last row and single rows or columns are tested
    // for.
    auto invert = [this](int x, int y) {
        if ((x + y) % 2 == 0 && Visible(x, y)) {
            QRgb& px = reinterpret_cast<QRgb*>(image_.scanLine(y))[x];
            px = ToQRgb(FromQRgb(px) ^ 0x00FFFFFF);
        }
    };
    for (int x = std::max(rect.left, 0); x < std::min(rect.right, Width()); ++x) {
        invert(x, rect.top);
        if (rect.Height() > 1)
            invert(x, rect.bottom - 1);
    }
    for (int y = std::max(rect.top + 1, 0); y < std::min(rect.bottom - 1, Height()); ++y) {
        invert(rect.left, y);
        if (rect.Width() > 1)
            invert(rect.right - 1, y);
    }
    return true;
}

void Gdi::AddColourAt(int x, int y, QList<QRgb>& colours) const
{
    if (x < 0 || y < 0 || x >= Width() || y >= Height())
        return;
    // The top byte is set so that equal colours compare equal. The list acts as a set: each colour
    // goes in once, however many pixels have it. Points off the bitmap are passed over, and the
    // clip plays no part.
    const QRgb c = image_.pixel(x, y) | 0xFF000000u;
    if (!colours.contains(c))
        colours << c;
}

COLORREF Gdi::FocusMarkColourFor(const Rect& rect, const QList<QRgb>& around) const
{
    // The band is cut to half the rectangle, rounded up, as FillFocusMark cuts it, so the pixels
    // looked at are among those the mark will cover.
    const int w = std::min(kFocusMarkWidth, (rect.Width() + 1) / 2), h = std::min(kFocusMarkWidth, (rect.Height() + 1) / 2);
    QList<QRgb> colours = around;
    const auto look = [&](int x, int y) { AddColourAt(x, y, colours); };
    // The corners are left out: a rounded outline's corner pixels lie there.
    const int corner = kFocusMarkWidth + 1;
    for (int x = rect.left + corner; x < rect.right - corner; ++x)
        for (int d = 0; d < h; ++d) {
            look(x, rect.top + d);
            look(x, rect.bottom - 1 - d);
        }
    for (int y = rect.top + corner; y < rect.bottom - corner; ++y)
        for (int d = 0; d < w; ++d) {
            look(rect.left + d, y);
            look(rect.right - 1 - d, y);
        }
    // The colour is chosen from what lies under the mark together with what the caller found
    // around it, so the picture must be read before the mark is painted.
    return FromQRgb(FocusMarkColour(colours));
}

bool Gdi::DrawFocusMark(const Rect& rect, const QList<QRgb>& around, int width)
{
    if (rect.IsEmpty())
        return false;
    // The colour is the mark's own: a wider band only recolours the outline outside it.
    const int outline = std::max(width - kFocusMarkWidth, 0);
    // The colour is worked out before FillFocusMark changes a pixel. With a width two pixels above
    // kFocusMarkWidth, outline is 2 and the colours are looked up in the rectangle shrunk by 2 on
    // each side.
    FillFocusMark(rect, FocusMarkColourFor({rect.left + outline, rect.top + outline, rect.right - outline, rect.bottom - outline}, around),
                  width);
    return true;
}

void Gdi::FillFocusMark(const Rect& rect, COLORREF colour, int width)
{
    const int w = std::min(width, (rect.Width() + 1) / 2), h = std::min(width, (rect.Height() + 1) / 2);
    for (int y = rect.top; y < rect.bottom; ++y) {
        const bool across = y < rect.top + h || y >= rect.bottom - h;
        // Rows of the top and bottom bands are walked in full; the others jump from the left band
        // to the right one. With columns 0 to 10 and w of 2, the walk goes 0, 1, 8, 9. When the
        // two bands meet or overlap there is no jump, so each pixel is plotted once.
        for (int x = rect.left; x < rect.right; x = across || x >= rect.right - w || x + 1 < rect.left + w ? x + 1 : rect.right - w)
            Plot(x, y, colour);
    }
}

QList<QRgb> Gdi::ColoursAround(const Rect& rect) const
{
    QList<QRgb> colours;
    const auto look = [&](int x, int y) { AddColourAt(x, y, colours); };
    // Looks at the pixels directly outside the four sides, the diagonal corner pixels left out.
    // The result has the form that DrawFocusMark takes as around.
    for (int x = rect.left; x < rect.right; ++x) {
        look(x, rect.top - 1);
        look(x, rect.bottom);
    }
    for (int y = rect.top; y < rect.bottom; ++y) {
        look(rect.left - 1, y);
        look(rect.right, y);
    }
    return colours;
}

// ---- Text -----------------------------------------------------------------------------------------

QList<Gdi::TextLine> Gdi::LayoutText(const QString& text, const Rect& rect, unsigned format) const
{
    QList<TextLine> lines;
    if (text.isEmpty())
        return lines;
    // The advances are those of the rendered font, the same ones PaintTextLine uses, so a line
    // judged to fit also fits when painted.
    const Advances& advances = AdvancesOf(RenderFont(font_));
    const bool prefix = !(format & DT_NOPREFIX);
    QStringList raw;
    if (format & DT_SINGLELINE)
        raw.append(text);
    else {
        QString t = text;
        // Pairs are replaced first; otherwise each "\r\n" would turn into two line breaks.
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        t.replace(u'\r', u'\n');
        raw = t.split(u'\n');
    }
    const int maxWidth = rect.Width();
    for (const QString& r : raw) {
        TextLine whole;
        // The marks go before anything is measured, because they take no room on the line.
        whole.text = prefix ? StripPrefix(r, &whole.underline) : r;
        QList<TextLine> parts;
        if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) {
            // Greedy breaking at spaces; the spaces at a break are dropped.
            qsizetype start = 0;
            const QString& s = whole.text;
            // The comparison includes the end so that an empty line still yields one empty part
            // and keeps its height. With characters 6 pixels wide and 45 pixels of room, "one two
            // three" needs 78; the space at index 7 is the last one that fits, at 42 pixels, so
            // the parts are "one two" and "three".
            while (start <= s.size()) {
                qsizetype end = s.size();
                if (TextWidth(advances, s.mid(start)) > maxWidth) {
                    qsizetype lastBreak = -1;
                    // Starts one past the beginning so that a part holds at least one character
                    // and the loop moves on. The text up to each space only grows, so the search
                    // ends at the first space that no longer fits.
                    for (qsizetype i = start + 1; i < s.size(); ++i) {
                        if (s[i] != u' ')
                            continue;
                        if (TextWidth(advances, s.mid(start, i - start)) <= maxWidth)
                            lastBreak = i;
                        else
                            break;
                    }
                    if (lastBreak < 0) {
                        // The first word does not fit: it stands alone.
                        lastBreak = s.indexOf(u' ', start + 1);
                        if (lastBreak < 0)
                            lastBreak = s.size();
                    }
                    end = lastBreak;
                }
                TextLine part;
                qsizetype cut = end;
                while (cut > start && s[cut - 1] == u' ')
                    --cut;
                part.text = s.mid(start, cut - start);
                // Underline positions are counted in the whole line and must be shifted to the
                // part that now holds the character.
                for (int u : whole.underline)
                    if (u >= start && u < cut)
                        part.underline.append(int(u - start));
                parts.append(part);
                start = end;
                while (start < s.size() && s[start] == u' ')
                    ++start;
                if (start >= s.size())
                    break;
            }
        } else {
            parts.append(whole);
        }
        for (TextLine& part : parts) {
            part.width = TextWidth(advances, part.text);
            // Runs after word breaking, on each line by itself. Characters are dropped from the
            // end until the rest fits together with the dots; when none is left the dots stand
            // alone, even if they are wider than the room. Underlines of dropped characters go
            // too.
            if ((format & DT_END_ELLIPSIS) && part.width > maxWidth) {
                const QString dots = QStringLiteral("...");
                qsizetype n = part.text.size();
                while (n > 0 && TextWidth(advances, part.text.left(n) + dots) > maxWidth)
                    --n;
                part.text = part.text.left(n) + dots;
                part.underline.erase(std::remove_if(part.underline.begin(), part.underline.end(),
                                                    [n](int u) { return u >= n; }),
                                     part.underline.end());
                part.width = TextWidth(advances, part.text);
            }
            lines.append(part);
        }
    }
    return lines;
}

void Gdi::PaintTextLine(const TextLine& line, int x, int y, COLORREF color, bool opaque, const Rect* clip)
{
    if (image_.isNull())
        return;
    const QFont font = RenderFont(font_);
    const Advances& advances = AdvancesOf(font);
    const CellMetrics cell = MetricsOf(font);
    // The bitmap, the selected clip and the caller's rectangle are merged into one region, which
    // the background, the glyphs and the underlines all obey. The part within the bitmap also
    // makes the direct writes to the rows below valid.
    QRegion region(0, 0, image_.width(), image_.height());
    if (clip_)
        region &= *clip_;
    if (clip)
        region &= QRegion(clip->ToQRect());
    if (region.isEmpty())
        return;
    if (opaque) {
        // The background covers the text's own cell and not the whole rectangle, and is written
        // before the painter is opened on the image.
        for (const QRect& r : region.intersected(QRect(x, y, line.width, cell.Height())))
            for (int yy = r.top(); yy < r.top() + r.height(); ++yy) {
                QRgb* px = reinterpret_cast<QRgb*>(image_.scanLine(yy));
                std::fill(px + r.left(), px + r.left() + r.width(), ToQRgb(bkColor_));
            }
    }
    {
        // The painter is closed at the end of this block, before the underlines are written
        // straight into the image's rows.
        QPainter painter(&image_);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setClipRegion(region);
        painter.setFont(font);
        painter.setPen(QColor::fromRgb(ToQRgb(color)));
        // One character at a time, each at the sum of the advances before it: no kerning and no
        // ligatures, as the system's text output.
        const bool embolden = Embolden(font);
        // Most text goes out as a single glyph run. The loop is for what the run declines, and
        // places each character at the same sums of advances, so both ways give the same layout.
        if (!DrawGlyphRun(painter, font, advances, line.text, x, y + cell.ascent, embolden)) {
            int pen = x;
            for (qsizetype i = 0; i < line.text.size(); ++i) {
                // A surrogate pair is drawn and measured as one character of two units.
                const qsizetype n = line.text[i].isHighSurrogate() && i + 1 < line.text.size() ? 2 : 1;
                const QString ch = line.text.mid(i, n);
                painter.drawText(QPoint(pen, y + cell.ascent), ch);
                if (embolden)
                    painter.drawText(QPoint(pen + 1, y + cell.ascent), ch);
                pen += TextWidth(advances, ch);
                i += n - 1;
            }
        }
    }
    // Access-key underlines, one pixel below the base line.
    const int uy = std::min(y + cell.ascent + 1, y + cell.Height() - 1);
    // The row was limited to the last row of the cell: with an ascent of 11 and a descent of 2 it
    // is row 12, the last of 13. Each mark is as wide as its character's advance, and its pixels
    // are tested against the region one by one since the painter's clip no longer applies.
    for (int u : line.underline) {
        const int ux = x + TextWidth(advances, line.text.left(u));
        const int uw = TextWidth(advances, line.text.mid(u, 1));
        for (int xx = ux; xx < ux + uw; ++xx)
            if (region.contains(QPoint(xx, uy)))
                reinterpret_cast<QRgb*>(image_.scanLine(uy))[xx] = ToQRgb(color);
    }
}

int Gdi::DrawText(const QString& text, Rect& rect, unsigned format)
{
    const QList<TextLine> lines = LayoutText(text, rect, format);
    const int lineHeight = MetricsOf(RenderFont(font_)).Height();
    const int textHeight = int(lines.size()) * lineHeight;
    // Measures without drawing: the right and bottom edges are set to the longest line and to the
    // sum of the lines. With DT_WORDBREAK the width passed in decides where the lines break, so it
    // must be set before the call.
    if (format & DT_CALCRECT) {
        int width = 0;
        for (const TextLine& line : lines)
            width = std::max(width, line.width);
        rect.right = rect.left + width;
        rect.bottom = rect.top + textHeight;
        return textHeight;
    }
    int y = rect.top;
    // Vertical placement applies to single lines alone. The return value then reaches from the top
    // of the rectangle to the bottom of the text: in a height of 21 with a 13-pixel line,
    // DT_VCENTER starts 4 down and returns 17. Otherwise the height of the text is returned.
    const bool placed = (format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM));
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = rect.top + (rect.Height() - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            y = rect.bottom - lineHeight;
    }
    const Rect clip = rect;
    for (const TextLine& line : lines) {
        // Each line is aligned by its own width. A line wider than the rectangle gets a negative
        // offset when centred and sticks out on both sides, where the clip cuts it unless
        // DT_NOCLIP is given. Centring wins over right alignment.
        int x = rect.left;
        if (format & DT_CENTER)
            x = rect.left + (rect.Width() - line.width) / 2;
        else if (format & DT_RIGHT)
            x = rect.right - line.width;
        PaintTextLine(line, x, y, textColor_, bkMode_ == OPAQUE, (format & DT_NOCLIP) ? nullptr : &clip);
        y += lineHeight;
    }
    return placed ? y - rect.top : textHeight;
}

bool Gdi::TextOut(int x, int y, const QString& text)
{
    // No layout takes place: "&" and line breaks are treated as characters, and the selected clip
    // is the only limit. The position is the top left of the cell. GetTextExtentPoint32 measures
    // by the same rules.
    TextLine line;
    line.text = text;
    line.width = TextWidth(AdvancesOf(RenderFont(font_)), text);
    PaintTextLine(line, x, y, textColor_, bkMode_ == OPAQUE, nullptr);
    return true;
}

QSize Gdi::GetTextExtentPoint32(const QString& text) const
{
    const QFont font = RenderFont(font_);
    return QSize(TextWidth(AdvancesOf(font), text), MetricsOf(font).Height());
}

bool Gdi::DrawState(const QString& text, int x, int y, int cx, int cy, unsigned flags, const Brush* brush)
{
    // The low four bits name the kind of content and the others the state. Kinds that this
    // overload does not draw return false.
    const unsigned kind = flags & 0xF;
    if (kind != DST_TEXT && kind != DST_PREFIXTEXT)
        return false;
    // An empty rectangle is enough, because a single line without an ellipsis is measured without
    // regard to the room it has. Empty text gives no line and counts as done.
    Rect probe{0, 0, 0, 0};
    const unsigned format = DT_SINGLELINE | (kind == DST_PREFIXTEXT ? 0u : unsigned(DT_NOPREFIX));
    const QList<TextLine> lines = LayoutText(text, probe, format);
    if (lines.isEmpty())
        return true;
    const QSize extent(lines[0].width, MetricsOf(RenderFont(font_)).Height());
    if (cx <= 0)
        cx = extent.width();
    if (cy <= 0)
        cy = extent.height();
    // The light copy, one pixel to the right and below, goes first so that the dark text lies on
    // top of it. Each copy has its own clip, moved along with it; otherwise the light one would
    // lose its last row and column.
    if (flags & DSS_DISABLED) {
        const Rect shadowClip{x + 1, y + 1, x + 1 + cx, y + 1 + cy};
        PaintTextLine(lines[0], x + 1, y + 1, GetSysColor(COLOR_3DHILIGHT), false, &shadowClip);
        const Rect clip{x, y, x + cx, y + cy};
        PaintTextLine(lines[0], x, y, GetSysColor(COLOR_3DSHADOW), false, &clip);
        return true;
    }
    COLORREF color = textColor_;
    if ((flags & DSS_MONO) && brush && brush->kind == Brush::Solid)
        color = OleToRgb(brush->color);
    const Rect clip{x, y, x + cx, y + cy};
    PaintTextLine(lines[0], x, y, color, false, &clip);
    return true;
}

// ---- Pictures ---------------------------------------------------------------------------------

void Gdi::PaintInk(const QImage& ink, int x, int y, COLORREF color)
{
    for (int j = 0; j < ink.height(); ++j)
        for (int i = 0; i < ink.width(); ++i)
            if (ink.pixelIndex(i, j))
                Plot(x + i, y + j, color);
}

bool Gdi::DrawState(const QImage& picture, int x, int y, unsigned flags, const Brush* brush)
{
    const unsigned kind = flags & 0xF;
    if ((kind != DST_ICON && kind != DST_BITMAP) || picture.isNull())
        return false;
    const bool icon = kind == DST_ICON;
    // In the normal state an icon is blended by its alpha at its own size, while a bitmap is
    // copied with its alpha ignored.
    if (!(flags & (DSS_DISABLED | DSS_MONO))) {
        if (icon)
            return DrawImage(x, y, 0, 0, picture);
        return BitBlt(x, y, picture.width(), picture.height(), picture, 0, 0, SRCCOPY);
    }
    // The ink: pixels that are not white on a white background.
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    // Serves as a mask with indices 0 and 1. The colour count must be set before setPixel, which
    // accepts only indices within the colour table.
    QImage ink(picture.size(), QImage::Format_Indexed8);
    ink.setColorCount(2);
    for (int j = 0; j < argb.height(); ++j) {
        const QRgb* src = reinterpret_cast<const QRgb*>(argb.constScanLine(j));
        for (int i = 0; i < argb.width(); ++i) {
            const QRgb p = src[i];
            const int a = icon ? qAlpha(p) : 255;
            // Lays the colour over white by its alpha, rounded. Fully transparent pixels come to
            // (0 + 65025 + 127) / 255 = 255 and are no ink; black at alpha 128 comes to 127 and is
            // ink. A bitmap counts as opaque.
            auto onWhite = [a](int c) { return (c * a + 255 * (255 - a) + 127) / 255; };
            const bool white = onWhite(qRed(p)) == 255 && onWhite(qGreen(p)) == 255 && onWhite(qBlue(p)) == 255;
            ink.setPixel(i, j, white ? 0 : 1);
        }
    }
    if (flags & DSS_DISABLED) {
        PaintInk(ink, x + 1, y + 1, GetSysColor(COLOR_3DHILIGHT));
        PaintInk(ink, x, y, GetSysColor(COLOR_3DSHADOW));
    } else {
        const COLORREF color = brush && brush->kind == Brush::Solid ? OleToRgb(brush->color) : textColor_;
        PaintInk(ink, x, y, color);
    }
    return true;
}

bool Gdi::DrawImage(int x, int y, int w, int h, const QImage& picture)
{
    if (picture.isNull())
        return false;
    // If either size is missing, both are replaced by the picture's own.
    if (w <= 0 || h <= 0) {
        w = picture.width();
        h = picture.height();
    }
    const QImage src = picture.convertToFormat(QImage::Format_ARGB32);
    // Only the columns that land on the bitmap are visited: a picture placed at x = -3 starts with
    // its column 3.
    const int i0 = std::max(0, -x), i1 = std::min(w, Width() - x);
    if (i0 >= i1)
        return true;
    // The source column of each column drawn, worked out once for every row.
    std::vector<int> column(size_t(i1 - i0));
    // Takes the source pixel at or before the exact position, with no smoothing: a picture 4 wide
    // drawn 8 wide uses source column 2 for target column 5. The product is 64-bit so that large
    // pictures do not overflow it.
    for (int i = i0; i < i1; ++i)
        column[size_t(i - i0)] = int(qint64(i) * src.width() / w);
    for (int j = std::max(0, -y); j < std::min(h, Height() - y); ++j) {
        const int sy = int(qint64(j) * src.height() / h);
        const QRgb* sl = reinterpret_cast<const QRgb*>(src.constScanLine(sy));
        QRgb* dl = nullptr;   // the row drawn on, looked up with its first pixel drawn
        // Columns a to b of the picture: each pixel over what lies below by its alpha.
        const auto span = [&](int a, int b) {
            for (int i = a; i < b; ++i) {
                const QRgb s = sl[column[size_t(i - i0)]];
                const int alpha = qAlpha(s);
                if (alpha == 0)
                    continue;
                if (!dl)
                    dl = reinterpret_cast<QRgb*>(image_.scanLine(y + j));
                QRgb& d = dl[x + i];
                if (alpha == 255) {
                    d = s | 0xFF000000u;
                    continue;
                }
                // Weighted mean of the two colours, with 127 added for rounding: 200 over 100 at
                // alpha 128 is (25600 + 12700 + 127) / 255 = 150. Fully opaque and fully
                // transparent pixels were dealt with above and need no arithmetic.
                auto mix = [alpha](int sc, int dc) { return (sc * alpha + dc * (255 - alpha) + 127) / 255; };
                d = qRgb(mix(qRed(s), qRed(d)), mix(qGreen(s), qGreen(d)), mix(qBlue(s), qBlue(d)));
            }
        };
        // The clipping region's spans of the row (disjoint), or the whole row.
        if (!clip_) {
            span(i0, i1);
            continue;
        }
        // The spans of a row must not overlap, or a half-transparent pixel would be blended twice.
        for (const auto& [c0, c1] : clipRows_[size_t(y + j)])
            span(std::max(i0, c0 - x), std::min(i1, c1 - x));
    }
    return true;
}

// ---- Blits ----------------------------------------------------------------------------------------

bool Gdi::Blit(int x, int y, int w, int h, const QImage& source, int xSrc, int ySrc, int wSrc, int hSrc, quint32 rop)
{
    if (w <= 0 || h <= 0 || image_.isNull())
        return false;
    // The truth table decides which operands matter. A null source is accepted when the operation
    // ignores it, which is how PatBlt gets by without one; a null brush makes an operation that
    // needs the pattern fail.
    const bool useSource = RopUsesSource(rop);
    const bool usePattern = RopUsesPattern(rop);
    if (useSource && (source.isNull() || wSrc <= 0 || hSrc <= 0))
        return false;
    if (usePattern && brush_.kind == Brush::Null)
        return false;
    if (((rop >> 16) & 0xFF) == 0xCC && wSrc == w && hSrc == h) {
        // A copy of the same size, row by row: the source's pixels made opaque, over the part of
        // each row inside the bitmap, the source and the clipping region.
        const int x0 = std::max({0, -x, -xSrc}), x1 = std::min({w, Width() - x, source.width() - xSrc});
        for (int j = std::max({0, -y, -ySrc}); j < std::min({h, Height() - y, source.height() - ySrc}); ++j) {
            const QRgb* srcLine = reinterpret_cast<const QRgb*>(source.constScanLine(ySrc + j));
            QRgb* dstLine = reinterpret_cast<QRgb*>(image_.scanLine(y + j));
            // Turns a target column into a source column: with x = 10 and xSrc = 3 the shift is
            // -7, so column 10 reads column 3. Parts of the request that lie outside the source
            // leave the target unchanged.
            const int shift = xSrc - x;
            auto copy = [&](int a, int b) {
                for (int dx = a; dx < b; ++dx)
                    dstLine[dx] = srcLine[dx + shift] | 0xFF000000u;
            };
            if (!clip_) {
                copy(x + x0, x + x1);
                continue;
            }
            for (const auto& [c0, c1] : clipRows_[size_t(y + j)])
                copy(std::max(x + x0, c0), std::min(x + x1, c1));
        }
        return true;
    }
    // The general way, pixel by pixel, for other operations and for stretching. Source positions
    // are scaled down to the pixel at or before the exact one, in 64 bits. Pixels whose source
    // falls outside the image are skipped.
    for (int j = std::max(0, -y); j < std::min(h, Height() - y); ++j) {
        const int dy = y + j;
        if (dy < 0 || dy >= size_.height())
            continue;
        const int sy = ySrc + int(qint64(j) * hSrc / h);
        const QRgb* srcLine = nullptr;
        if (useSource) {
            if (sy < 0 || sy >= source.height())
                continue;
            srcLine = reinterpret_cast<const QRgb*>(source.constScanLine(sy));
        }
        QRgb* dstLine = reinterpret_cast<QRgb*>(image_.scanLine(dy));
        for (int i = std::max(0, -x); i < std::min(w, Width() - x); ++i) {
            const int dx = x + i;
            if (!Visible(dx, dy))
                continue;
            COLORREF s = 0;
            if (useSource) {
                const int sx = xSrc + int(qint64(i) * wSrc / w);
                if (sx < 0 || sx >= source.width())
                    continue;
                s = FromQRgb(srcLine[sx]);
            }
            COLORREF p = 0;
            if (usePattern) {
                bool draw = false;
                p = BrushPixel(brush_, dx, dy, &draw);
                // A clear hatch bit in transparent mode leaves the target as it is, even though
                // the operation might have changed it.
                if (!draw)
                    continue;
            }
            dstLine[dx] = ToQRgb(Rop3(rop, p, s, FromQRgb(dstLine[dx])));
        }
    }
    return true;
}

bool Gdi::BitBlt(int x, int y, int w, int h, const Gdi& source, int xSrc, int ySrc, quint32 rop)
{
    // A copy keeps an overlapping copy within one bitmap correct.
    const QImage src = &source == this ? image_.copy() : source.image_;
    // The source size equals the target size, so nothing is stretched. Blit reads rows as 32-bit
    // pixels, which the image of another context already has; the overload for a plain QImage
    // converts first.
    return Blit(x, y, w, h, src, xSrc, ySrc, w, h, rop);
}

bool Gdi::BitBlt(int x, int y, int w, int h, const QImage& source, int xSrc, int ySrc, quint32 rop)
{
    return Blit(x, y, w, h, ToRgb32(source), xSrc, ySrc, w, h, rop);
}

// Scales by picking source pixels. A width or height of zero or less returns false, so nothing is
// mirrored. Drawing from the context itself reads a copy, as stretched pixels could otherwise be
// read after being overwritten.
bool Gdi::StretchBlt(int x, int y, int w, int h, const Gdi& source, int xSrc, int ySrc, int wSrc, int hSrc,
                     quint32 rop)
{
    const QImage src = &source == this ? image_.copy() : source.image_;
    return Blit(x, y, w, h, src, xSrc, ySrc, wSrc, hSrc, rop);
}

bool Gdi::StretchBlt(int x, int y, int w, int h, const QImage& source, int xSrc, int ySrc, int wSrc, int hSrc,
                     quint32 rop)
{
    return Blit(x, y, w, h, ToRgb32(source), xSrc, ySrc, wSrc, hSrc, rop);
}

bool Gdi::PatBlt(int x, int y, int w, int h, quint32 rop)
{
    // There is no source here, so an operation that needs one is refused. The others work on the
    // selected brush and the pixels already there.
    if (RopUsesSource(rop))
        return false;
    return Blit(x, y, w, h, QImage(), 0, 0, 0, 0, rop);
}

// ---- Regions --------------------------------------------------------------------------------------

int Gdi::SelectClipRgn(const Region* region)
{
    // A null pointer lifts the clip, whereas an empty region hides all drawing. The region is
    // taken over by value, so later changes to the caller's object have no effect here. The row
    // table must follow each change, because the primitives read the table and not the region.
    if (!region) {
        clip_.reset();
        UpdateClipRows();
        return SIMPLEREGION;
    }
    clip_ = region->ToQRegion();
    UpdateClipRows();
    return region->Type();
}

std::optional<Region> Gdi::GetClipRgn() const
{
    // An empty optional means that there is no clip, which differs from a clip with an empty
    // region. To restore a saved state, pass a pointer to the region or a null pointer
    // accordingly.
    if (!clip_)
        return std::nullopt;
    return Region(*clip_);
}

bool Gdi::FillRgn(const Region& region, const Brush& brush)
{
    Brush b = brush;
    b.color = OleToRgb(brush.color);
    // The rectangles of the region do not overlap, so each pixel is filled once. The coordinates
    // are the bitmap's, and the selected clip still applies.
    for (const QRect& r : region.ToQRegion())
        for (int y = std::max(r.top(), 0); y < std::min(r.top() + r.height(), Height()); ++y)
            FillSpan(y, r.left(), r.left() + r.width(), b);
    return true;
}

bool Gdi::FrameRgn(const Region& region, const Brush& brush, int w, int h)
{
    const QRegion& rgn = region.ToQRegion();
    QRegion inner = rgn;
    // Shrinks the region by keeping the pixels whose neighbours up to w to the left and right, and
    // then up to h above and below, are all inside. Each distance is tested, not just the largest,
    // so that a hole narrower than the frame is framed too. A 10 x 6 rectangle with w = 2 and h =
    // 1 leaves 6 x 4 inside and a frame of 36 pixels.
    for (int k = 1; k <= w; ++k)
        inner &= rgn.translated(k, 0) & rgn.translated(-k, 0);
    for (int k = 1; k <= h; ++k)
        inner &= rgn.translated(0, k) & rgn.translated(0, -k);
    return FillRgn(Region(rgn.subtracted(inner)), brush);
}

// ---- Device-independent pixels ------------------------------------------------------------------

QByteArray Gdi::GetDIBits24(int x, int y, int w, int h) const
{
    if (w <= 0 || h <= 0)
        return {};
    // Rows are padded to a multiple of four bytes, as the bitmap format demands: 5 pixels take 15
    // bytes and a stride of 16.
    const int stride = (w * 3 + 3) & ~3;
    QByteArray bits(qsizetype(stride) * h, '\0');
    for (int row = 0; row < h; ++row) {
        // The first row of the data is the lowest row of the picture. Each pixel is stored as
        // blue, green, red, and pixels outside the bitmap keep the zero bytes the array began
        // with.
        const int sy = y + (h - 1 - row);   // bottom-up
        char* out = bits.data() + qsizetype(row) * stride;
        for (int i = 0; i < w; ++i) {
            const COLORREF c = GetPixel(x + i, sy);
            if (c == CLR_INVALID)
                continue;
            out[i * 3] = char(GetBValue(c));
            out[i * 3 + 1] = char(GetGValue(c));
            out[i * 3 + 2] = char(GetRValue(c));
        }
    }
    return bits;
}

int Gdi::SetDIBitsToDevice24(int x, int y, int w, int h, const QByteArray& bits)
{
    if (w <= 0 || h <= 0)
        return 0;
    const int stride = (w * 3 + 3) & ~3;
    // Counts the complete rows in the data and ignores an unfinished one. Since the data begins
    // with the lowest row, two rows for a height of 4 fill the two lowest lines of the area. The
    // number of rows used is returned, and Plot applies the clip to each pixel.
    const int rows = std::min(h, int(bits.size() / stride));
    for (int row = 0; row < rows; ++row) {
        const int dy = y + (h - 1 - row);
        const unsigned char* in = reinterpret_cast<const unsigned char*>(bits.constData()) + qsizetype(row) * stride;
        for (int i = 0; i < w; ++i)
            Plot(x + i, dy, RGB(in[i * 3 + 2], in[i * 3 + 1], in[i * 3]));
    }
    return rows;
}

bool Gdi::AlphaBlend(int x, int y, int w, int h, const QImage& source, int xSrc, int ySrc, int wSrc, int hSrc,
                     int constantAlpha, bool perPixelAlpha)
{
    if (source.isNull() || w <= 0 || h <= 0 || wSrc <= 0 || hSrc <= 0 || constantAlpha < 0 || constantAlpha > 255)
        return false;
    // The source rectangle must lie wholly inside the image: the loops below rely on this and do
    // not test source positions again. The sums are 64-bit so that large values cannot wrap round
    // and pass.
    if (xSrc < 0 || ySrc < 0 || qint64(xSrc) + wSrc > source.width() || qint64(ySrc) + hSrc > source.height())
        return false;
    const QImage src = source.format() == QImage::Format_ARGB32_Premultiplied
                           ? source
                           : source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    auto div255 = [](int v) { return (v + 127) / 255; };
    const int k = constantAlpha;
    for (int j = std::max(0, -y); j < h && y + j < Height(); ++j) {
        const int sy = ySrc + int(qint64(j) * hSrc / h);
        const QRgb* sl = reinterpret_cast<const QRgb*>(src.constScanLine(sy));
        for (int i = std::max(0, -x); i < w && x + i < Width(); ++i) {
            if (!Visible(x + i, y + j))
                continue;
            const QRgb s = sl[xSrc + int(qint64(i) * wSrc / w)];
            // The weight taken from the target: the pixel's alpha scaled by the constant one, or
            // the constant alone. An opaque pixel with a constant of 128 gives 128.
            const int sa = perPixelAlpha ? div255(qAlpha(s) * k) : k;
            if (k == 0)
                continue;
            QRgb& d = reinterpret_cast<QRgb*>(image_.scanLine(y + j))[x + i];
            // The source colour is already multiplied by its own alpha, so it is scaled by the
            // constant alone. With a constant of 128, an opaque 200 over 100 gives 100 + 50 = 150.
            // The two parts are rounded separately, and the sum is capped to stay within a byte.
            auto mix = [&](int sc, int dc) { return std::min(255, div255(sc * k) + div255(dc * (255 - sa))); };
            d = qRgb(mix(qRed(s), qRed(d)), mix(qGreen(s), qGreen(d)), mix(qBlue(s), qBlue(d)));
        }
    }
    return true;
}

}  // namespace platform
