/*
 * Paints the program's pictures in code with QPainter, each into a QImage of its own, and packs
 * them into one byte array. DrawBuiltPictures pairs each picture it draws with the name it is
 * later looked up by, and PictureBundle turns those pairs into bytes. MissingPictureFaces reads
 * the same face functions and text constants as the drawing, so a changed face or text is checked
 * as well. The shared helpers paint with the caller's painter and leave their pen set on it, so
 * callers set their own again afterwards. Nothing but constants is shared between calls.
 */
#include "utils/PictureDrawing.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>

namespace zeltan {

namespace {

const QColor kGreen(0, 128, 0);
const QColor kDarkBlue(34, 44, 128);
const QColor kSun(240, 180, 30);

// The faces of the pictures' text. The build draws with them only where each is on the machine
// (MissingPictureFaces), so that no fallback face goes into the program.
QFont TitleFace() { return QFont(QStringLiteral("DejaVu Sans"), 40, QFont::Bold); }
QFont SubtitleFace() { return QFont(QStringLiteral("DejaVu Sans"), 11); }
QFont FormulaFace() { return QFont(QStringLiteral("DejaVu Serif"), 13, QFont::Normal, true); }

// These three are read with fromLatin1, the formulas with fromUtf8; a title or subtitle with
// characters beyond ASCII would need the latter too.
const char* const kTitle = "ZELTAN";
const char* const kSplashSubtitle = "Planning the energy supply of a region with renewable sources";
const char* const kAboutSubtitle = "Decision support for regional energy planning";
// The welcome page's formulas.
const char* const kFormulas[] = {
    "min  \u03A3 c\u2c7c x\u2c7c\u209c + \u03A3 f\u1d62 q\u1d62\u209c",
    "\u03A3 x\u2c7c\u209c \u2265 D\u209c  for every year t",
    "x\u2c7c\u209c \u2264 P\u2c7c  (renewable potential)",
    "E = \u03A3 e\u1d63 q\u1d62  \u2264  E\u2098\u2090\u2093",
    "NPV = \u03A3 C\u209c / (1 + r)\u1d57",
};

QImage Blank(int w, int h)
{
    // A new QImage has undefined pixels, so the fill has to come before any painting.
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A wind turbine; a pen width of 0 scales the lines with the height.
void DrawTurbine(QPainter& p, QPointF base, double height, const QColor& colour, double penWidth = 0)
{
    // At height 110 the scaled lines are 2.75 pixels wide.
    p.setPen(QPen(colour, penWidth > 0 ? penWidth : height / 40, Qt::SolidLine, Qt::RoundCap));
    const QPointF hub(base.x(), base.y() - height);
    p.drawLine(base, hub);
    for (int k = 0; k < 3; ++k) {
        // The blades point at 90, 210 and 330 degrees, the first straight up. The sine is negated
        // because y grows downwards in the image.
        const double a = (90 + 120 * k) * M_PI / 180;
        p.drawLine(hub, hub + QPointF(std::cos(a), -std::sin(a)) * height * 0.45);
    }
}

void DrawSun(QPainter& p, QPointF centre, double r)
{
    // Everything scales with the radius: at r = 26 the rays run from 33.8 to 46.8 pixels from the
    // centre. The same pen outlines the disc, which therefore reaches r / 12 beyond r.
    p.setPen(QPen(kSun, r / 6));
    for (int k = 0; k < 12; ++k) {
        const double a = k * M_PI / 6;
        const QPointF d(std::cos(a), std::sin(a));
        p.drawLine(centre + d * r * 1.3, centre + d * r * 1.8);
    }
    p.setBrush(kSun);
    p.drawEllipse(centre, r, r);
}

}  // namespace

// Both states share their outlines; the disabled one replaces each colour with a grey through ink
// and fill, so a new shape has to choose its colours by the flag as well. Filled shapes cover what
// was painted before them, which makes the order within a case matter.
QImage DrawToolIcon(ToolIcon kind, bool disabled)
{
    QImage image = Blank(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = disabled ? QColor(190, 190, 190) : kDarkBlue;
    const QColor fill = disabled ? QColor(235, 235, 235) : QColor(255, 255, 255);
    p.setPen(QPen(ink, 1.5));
    switch (kind) {
    case ToolIcon::New:
        p.setBrush(fill);
        p.drawPolygon(QPolygonF({{7, 3}, {20, 3}, {26, 9}, {26, 29}, {7, 29}}));
        p.drawLine(QPointF(20, 3), QPointF(20, 9));
        p.drawLine(QPointF(20, 9), QPointF(26, 9));
        break;
    case ToolIcon::Open:
        p.setBrush(disabled ? fill : QColor(250, 215, 110));
        p.drawPolygon(QPolygonF({{3, 8}, {12, 8}, {14, 11}, {28, 11}, {28, 27}, {3, 27}}));
        break;
    case ToolIcon::Save:
        p.setBrush(disabled ? fill : QColor(90, 120, 200));
        p.drawRoundedRect(QRectF(4, 4, 24, 24), 3, 3);
        p.setBrush(fill);
        p.drawRect(QRectF(9, 4, 14, 9));
        p.drawRect(QRectF(8, 18, 16, 10));
        break;
    case ToolIcon::Export:
        p.setBrush(fill);
        p.drawRect(QRectF(4, 5, 20, 22));
        // Lines at y = 10.5, 16 and 21.5 cut the sheet, 22 high, into four equal rows.
        for (int k = 1; k < 4; ++k)
            p.drawLine(QPointF(4, 5 + 5.5 * k), QPointF(24, 5 + 5.5 * k));
        p.drawLine(QPointF(11, 5), QPointF(11, 27));
        p.setPen(QPen(disabled ? ink : kGreen, 2.5));
        p.drawLine(QPointF(18, 17), QPointF(29, 17));
        p.drawLine(QPointF(25, 13), QPointF(29, 17));
        p.drawLine(QPointF(25, 21), QPointF(29, 17));
        break;
    case ToolIcon::Print:
        p.setBrush(fill);
        p.drawRect(QRectF(9, 3, 14, 10));
        p.setBrush(disabled ? fill : QColor(180, 190, 205));
        p.drawRoundedRect(QRectF(3, 12, 26, 12), 2, 2);
        p.setBrush(fill);
        p.drawRect(QRectF(9, 20, 14, 9));
        break;
    case ToolIcon::Show:
        p.setBrush(disabled ? fill : kGreen);
        // Bars of height 5, 10, 15 and 20 that all end at y = 26: the first has its top at 21, the
        // last at 6.
        for (int k = 0; k < 4; ++k)
            p.drawRect(QRectF(5 + 6 * k, 26 - 5 * (k + 1), 4, 5 * (k + 1)));
        break;
    case ToolIcon::Analysis:
        p.setBrush(fill);
        p.drawEllipse(QPointF(16, 16), 12, 12);
        p.setBrush(disabled ? fill : kSun);
        // drawPie counts in sixteenths of a degree from three o'clock, anticlockwise when
        // positive: the slice starts at twelve o'clock and sweeps 130 degrees clockwise.
        p.drawPie(QRectF(4, 4, 24, 24), 90 * 16, -130 * 16);
        break;
    case ToolIcon::Inputs:
        // The width is given because the scaled one, 17 / 40, would be under half a pixel.
        DrawTurbine(p, {16, 30}, 17, disabled ? ink : kDarkBlue, 2.2);
        break;
    }
    return image;
}

QImage DrawTreeIcon(const QString& key, int index)
{
    QImage image = Blank(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (!key.isEmpty()) {
        // The last character picks the colour: "Tree3" gives 3 and so entry 2. A character that is
        // no digit converts to 0; the clamp below turns that into entry 0 and a digit above 5 into
        // entry 4, so the array is not read out of range.
        const int root = key.right(1).toInt();
        const QColor colours[] = {kGreen, kDarkBlue, QColor(160, 90, 20), QColor(110, 110, 110), QColor(170, 30, 90)};
        p.setBrush(colours[std::clamp(root - 1, 0, 4)]);
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(1, 2, 14, 12), 2, 2);
        p.setPen(Qt::white);
        p.drawLine(4, 6, 12, 6);
        p.drawLine(4, 10, 10, 10);
    } else {
        // Steps of 37 degrees set neighbouring indexes well apart in colour: index 7 gives hue
        // 259, 8 gives 296 and 10 wraps round to 10.
        const int hue = (index * 37) % 360;
        p.setPen(QPen(QColor::fromHsv(hue, 160, 150), 1));
        p.setBrush(QColor::fromHsv(hue, 70, 250));
        p.drawEllipse(QRectF(3, 3, 10, 10));
    }
    return image;
}

QImage DrawAppIcon(int size)
{
    QImage image = Blank(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(216, 233, 236));
    p.setPen(QPen(kGreen, size / 16.0));
    // The half-pixel inset puts the outline on pixel centres: at size 16 the pen is 1 wide and
    // fills just the outermost row of pixels on each side.
    p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 6.0, size / 6.0);
    DrawSun(p, {size * 0.7, size * 0.3}, size * 0.09);
    DrawTurbine(p, {size * 0.38, size * 0.92}, size * 0.55, kDarkBlue);
    p.end();
    return image;
}

namespace {

QImage Landscape(const QString& title, const QString& subtitle)
{
    // Opaque, and not filled first, because the sky below covers the whole picture. Each later
    // layer covers the earlier ones, so the text comes last.
    QImage image(500, 300, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 300);
    sky.setColorAt(0, QColor(150, 200, 240));
    sky.setColorAt(1, QColor(235, 245, 250));
    p.fillRect(image.rect(), sky);
    DrawSun(p, {410, 70}, 26);
    QPainterPath hills;
    // The curve crosses the full width; the two lower corners then close the shape down to the
    // picture's bottom edge.
    hills.moveTo(0, 240);
    hills.cubicTo(120, 190, 260, 260, 500, 210);
    hills.lineTo(500, 300);
    hills.lineTo(0, 300);
    p.fillPath(hills, QColor(120, 175, 90));
    DrawTurbine(p, {330, 225}, 110, Qt::white);
    DrawTurbine(p, {420, 215}, 80, Qt::white);
    p.setPen(QPen(kDarkBlue, 2));
    p.setBrush(QColor(40, 60, 120));
    // Four slanted panels, 42 pixels apart and 34 wide, the upper edge shifted 10 to the right:
    // the first spans x from 40 to 84, the last from 166 to 210.
    for (int k = 0; k < 4; ++k)
        p.drawPolygon(QPolygonF({{40.0 + 42 * k, 268}, {74.0 + 42 * k, 268}, {84.0 + 42 * k, 248}, {50.0 + 42 * k, 248}}));
    p.setPen(kDarkBlue);
    p.setFont(TitleFace());
    p.drawText(QRect(30, 40, 400, 60), Qt::AlignLeft | Qt::AlignVCenter, title);
    p.setFont(SubtitleFace());
    p.drawText(QRect(32, 100, 360, 60), Qt::AlignLeft | Qt::TextWordWrap, subtitle);
    return image;
}

}  // namespace

QImage DrawSplashArtwork()
{
    return Landscape(QString::fromLatin1(kTitle), QString::fromLatin1(kSplashSubtitle));
}

QImage DrawAboutArtwork()
{
    return Landscape(QString::fromLatin1(kTitle), QString::fromLatin1(kAboutSubtitle));
}

QImage DrawWelcomeArtwork()
{
    QImage image(600, 480, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The loop below is written for the five entries of kFormulas, so its bound has to change with
    // that list. The points are text baselines, stepping from (14, 130) to (62, 362).
    p.setFont(FormulaFace());
    // In the blue of the welcome page's subtitle, as dark against the white as its other texts.
    p.setPen(QColor(0x22, 0x44, 0x7f));
    // Down the page's left column, below its moving rows and beside its moving panel, so that no
    // text of the page runs over them.
    for (int k = 0; k < 5; ++k)
        p.drawText(QPointF(14 + 12 * k, 130 + 58 * k), QString::fromUtf8(kFormulas[k]));
    return image;
}

QImage DrawArrow(bool up)
{
    QImage image = Blank(25, 17);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    if (up)
        p.drawPolygon(QPolygonF({{12.5, 3}, {20, 13}, {5, 13}}));
    else
        p.drawPolygon(QPolygonF({{5, 4}, {20, 4}, {12.5, 14}}));
    return image;
}

QString ToolIconName(ToolIcon kind, bool disabled)
{
    // The number is the enumerator's position, as in "tool0" or "tool0-disabled", so reordering
    // ToolIcon renames the pictures and calls for a newly drawn bundle.
    return QStringLiteral("tool%1%2").arg(int(kind)).arg(disabled ? QStringLiteral("-disabled") : QString());
}

QString AppIconName(int size) { return QStringLiteral("app%1").arg(size); }

QString ArrowName(bool up) { return up ? QStringLiteral("arrow-up") : QStringLiteral("arrow-down"); }

QString TreeIconName(const QString& key, int index)
{
    // With a key the index plays no part: "Tree3" gives "tree-Tree3", while an empty key with
    // index 7 gives "tree7".
    return key.isEmpty() ? QStringLiteral("tree%1").arg(index) : QStringLiteral("tree-") + key;
}

// Names have to be unique, because the lookup stops at the first match, and have to equal those
// ProgramPictures.cpp asks for; a picture under another name is simply drawn at run time.
std::vector<std::pair<QString, QImage>> DrawBuiltPictures()
{
    std::vector<std::pair<QString, QImage>> pictures;
    pictures.emplace_back(QStringLiteral("splash"), DrawSplashArtwork());
    pictures.emplace_back(QStringLiteral("about"), DrawAboutArtwork());
    pictures.emplace_back(QStringLiteral("welcome"), DrawWelcomeArtwork());
    for (int size : {16, 32, 48})
        pictures.emplace_back(AppIconName(size), DrawAppIcon(size));
    // Counts on Inputs being the last enumerator: one added after it would be left out of the
    // bundle.
    for (int k = 0; k <= int(ToolIcon::Inputs); ++k)
        for (bool disabled : {false, true})
            pictures.emplace_back(ToolIconName(ToolIcon(k), disabled), DrawToolIcon(ToolIcon(k), disabled));
    // The roots of the input tree and the report's tree, and the indexes of their other nodes.
    for (int root = 1; root <= 5; ++root) {
        const QString key = QStringLiteral("Tree%1").arg(root);
        pictures.emplace_back(TreeIconName(key, 0), DrawTreeIcon(key, 0));
    }
    for (int index = 7; index <= 15; ++index)
        pictures.emplace_back(TreeIconName(QString(), index), DrawTreeIcon(QString(), index));
    for (bool up : {true, false})
        pictures.emplace_back(ArrowName(up), DrawArrow(up));
    return pictures;
}

QStringList MissingPictureFaces()
{
    QString formulas;
    for (const char* line : kFormulas)
        formulas += QString::fromUtf8(line);
    // Each face goes with all the text drawn in it, so that one pass checks both the face and its
    // characters.
    const struct {
        QFont face;
        QString text;
    } uses[] = {
        {TitleFace(), QString::fromLatin1(kTitle)},
        {SubtitleFace(), QString::fromLatin1(kSplashSubtitle) + QString::fromLatin1(kAboutSubtitle)},
        {FormulaFace(), formulas},
    };
    QStringList missing;
    for (const auto& use : uses) {
        const QFont& face = use.face;
        const QString asked = QStringLiteral("%1 %2 pt%3%4")
                                  .arg(face.family())
                                  .arg(face.pointSize())
                                  .arg(face.bold() ? QStringLiteral(" bold") : QString())
                                  .arg(face.italic() ? QStringLiteral(" italic") : QString());
        // The face fontconfig hands out for the font; a synthesised bold or slant keeps the
        // upright face's style name.
        const QRawFont got = QRawFont::fromFont(face);
        const QString style = got.styleName();
        const bool slanted = style.contains(QLatin1String("Italic")) || style.contains(QLatin1String("Oblique"));
        // The family and both style traits must match what was asked, since a substitute may share
        // the family and differ only in weight or slant. Such a face is reported once and its
        // characters are not looked at.
        if (!got.isValid() || got.familyName() != face.family() || style.contains(QLatin1String("Bold")) != face.bold() ||
            slanted != face.italic()) {
            missing << QStringLiteral("%1 (this machine gives %2 %3)").arg(asked, got.familyName(), style);
            continue;
        }
        // Goes by whole code points, not UTF-16 units. Only the first character lacking is
        // reported, in at least four hexadecimal digits, such as U+03a3.
        for (const uint c : use.text.toUcs4()) {
            if (c != ' ' && !got.supportsCharacter(c)) {
                missing << QStringLiteral("%1 with U+%2").arg(asked).arg(c, 4, 16, QLatin1Char('0'));
                break;
            }
        }
    }
    return missing;
}

QByteArray PictureBundle(const std::vector<std::pair<QString, QImage>>& pictures)
{
    // The length is passed because the text holds zero bytes, at which a plain C string would end.
    QByteArray bundle("ZPICS1\0\0", 8);
    const auto put32 = [&bundle](quint32 v) { bundle.append(reinterpret_cast<const char*>(&v), 4); };
    for (const auto& [name, picture] : pictures) {
        // Both formats that can result take four bytes a pixel, which the row copy below and the
        // reader's size calculation rely on.
        const QImage image = picture.format() == QImage::Format_RGB32 ? picture
                                                                      : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QByteArray latin = name.toLatin1();
        const quint16 length = quint16(latin.size());
        bundle.append(reinterpret_cast<const char*>(&length), 2);
        bundle.append(latin);
        put32(quint32(image.width()));
        put32(quint32(image.height()));
        put32(quint32(image.format()));
        // Rows follow each other without padding, nor is there any between pictures, so pixels may
        // start at an address that is no multiple of 4. "arrow-up", 25 by 17, takes 2 + 8 + 12 +
        // 1700 = 1722 bytes.
        for (int y = 0; y < image.height(); ++y)
            bundle.append(reinterpret_cast<const char*>(image.constScanLine(y)), image.width() * 4);
    }
    return bundle;
}

}  // namespace zeltan
