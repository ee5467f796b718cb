// Constituent controls (units, stacking, mouse events, drawing), picture objects and the shared
// pictures, the tick count with its pauses, and moving a window by the pointer.
#include "platform/runtime/RunError.h"
#include "platform/ui/Intrinsics.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/Picture.h"
#include "platform/ui/TickCount.h"
#include "platform/ui/WindowDrag.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

using namespace platform;

namespace {

// Stands in for a container under test. Its MouseDown override writes to the log, so an empty log
// proves that a press on a constituent did not travel on to the container.
class Host : public UserControl {
    Q_OBJECT
public:
    using UserControl::UserControl;
    QStringList log;

protected:
    void UserControl_MouseDown(int Button, int Shift, float X, float Y) override { log << QStringLiteral("host down"); }
};

// Runs f and turns the outcome into a number for EXPECT_EQ: the RunError's own number, or 0 when f
// returns normally. An exception of another type passes through to the test framework.
int RaisedError(const std::function<void()>& f)
{
    try {
        f();
    } catch (const RunError& e) {
        return e.number();
    }
    return 0;
}

// Builds a mouse event from a position in the widget's own pixels and delivers it at once.
// sendEvent goes straight to w without looking up the widget under the pointer, so a position
// outside w still reaches it. The defaults describe a left button event with no button held
// afterwards, which suits a release.
void Send(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton,
          Qt::MouseButtons buttons = Qt::NoButton, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, mods);
    QApplication::sendEvent(w, &e);
}

// grab() renders the widget and its children anew, so each call sees the current state and also
// causes a paint. Tests that count paints or rely on a paint clearing the drawing depend on this.
QColor PixelOf(QWidget* w, int x, int y)
{
    return w->grab().toImage().pixelColor(x, y);
}

// A host 100 x 60 pixels in pixel scale on a white ground, shown.
struct Shown {
    // The window must stay declared before the host: the host takes its address as parent, and
    // being destroyed first it leaves the window's child list before the window deletes its
    // remaining children.
    QWidget window;
    Host host{&window};
    Shown()
    {
        window.resize(200, 100);
        // The plain window measures in twips, 15 to a pixel, so 1500 by 900 twips give the 100 by
        // 60 pixels the tests count on.
        host.Move(0, 0, 100 * 15, 60 * 15);
        host.SetBackColor(RGB(255, 255, 255));
        window.show();
    }
};

const QColor kWhite(255, 255, 255);
const QColor kRed(255, 0, 0);

}  // namespace

// ---- Units and stacking -------------------------------------------------------------------------

TEST(Intrinsics, PositionsAreInTheContainersScaleWithHalvesToEven)
{
    QWidget window;
    Host pixels(&window);
    Host twips(&window);
    twips.SetScaleMode(vbTwips);
    // Controls made with new belong to their parent widget, which deletes them, so the tests never
    // delete them.
    auto* inPixels = new Image(&pixels);
    auto* inTwips = new Image(&twips);
    // A half pixel goes to the even neighbour: 7.5 becomes 8, but 12.5 becomes 12. Rounding halves
    // up would give a height of 13.
    inPixels->Move(5, 7.5, 20, 12.5);
    // In twips the same rule applies after dividing by 15: 112.5 / 15 = 7.5 gives 8, 187.5 / 15 =
    // 12.5 gives 12, and 150 by 300 twips give 10 by 20 pixels.
    inTwips->Move(112.5, 187.5, 150, 300);
    EXPECT_EQ(inPixels->geometry(), QRect(5, 8, 20, 12));
    EXPECT_EQ(inTwips->geometry(), QRect(8, 12, 10, 20));
    EXPECT_DOUBLE_EQ(inPixels->Top(), 7.5);   // kept as set
    EXPECT_DOUBLE_EQ(inTwips->Left(), 112.5);
    twips.SetScaleMode(vbPixels);            // the same place read in the new scale
    // The conversion starts from the exact value and not from the rounded pixel position: 112.5
    // twips read as 7.5 pixels, while the widget itself stays at 8.
    EXPECT_DOUBLE_EQ(inTwips->Left(), 7.5);
    EXPECT_EQ(inTwips->geometry().topLeft(), QPoint(8, 12));
    EXPECT_EQ(RaisedError([&] { inPixels->SetWidth(-1); }), 380);

    // Inside a bordered picture box the origin lies inside the border; the picture box's own scale
    // measures its children.
    auto* box = new PictureBox(&pixels);
    box->Move(0, 0, 50, 50);
    box->SetScaleMode(vbTwips);
    auto* label = new Label(box);
    // 150 / 15 = 10 and 30 / 15 = 2 pixels, each moved on by the 2 pixel border, put the label at
    // 12, 4. Its size of 20 by 10 takes no share of the border.
    label->Move(150, 30, 300, 150);
    EXPECT_EQ(label->geometry(), QRect(12, 4, 20, 10));
    // Taking the border away moves the origin, so the child must be placed again without a Move of
    // its own: from 12, 4 to 10, 2.
    box->SetBorderStyle(0);
    EXPECT_EQ(label->geometry(), QRect(10, 2, 20, 10));
    // Without a border the whole width of 50 pixels is inside: 50 * 15 = 750 twips.
    EXPECT_DOUBLE_EQ(box->ScaleWidth(), 750);

    // Moved into another widget, a control keeps its first container's units.
    auto* content = new PictureBox(&window);   // a form-like container: twips
    auto* view = new PictureBox(&pixels);
    view->SetBorderStyle(0);
    view->SetScaleMode(vbPixels);
    // Only Qt's parent changes here. Container() still names the window, so the Move below counts
    // in twips although the new parent's scale is pixels: -300 / 15 = -20 and -150 / 15 = -10.
    content->setParent(view);
    content->Move(-300, -150);
    EXPECT_EQ(content->Container(), &window);
    EXPECT_EQ(content->pos(), QPoint(-20, -10));
}

TEST(Intrinsics, WindowedConstituentsLieAboveWindowlessOnesAndEachGroupInDesignOrder)
{
    Shown s;
    auto* image = new Image(&s.host);
    auto* box = new PictureBox(&s.host);
    auto* label = new Label(&s.host);
    auto* later = new Image(&s.host);
    AddConstituents(&s.host, {image, box, label, later});
    // One shared rectangle for the four makes childAt a test of stacking alone: it returns the
    // topmost visible one, and hiding that one uncovers the next.
    for (IntrinsicControl* c : std::initializer_list<IntrinsicControl*>{image, box, label, later})
        c->setGeometry(0, 0, 20, 20);

    EXPECT_EQ(s.host.childAt(5, 5), box);
    box->SetVisible(false);
    EXPECT_EQ(s.host.childAt(5, 5), image);
    image->SetVisible(false);
    EXPECT_EQ(s.host.childAt(5, 5), label);
    // The list runs from the top down. The picture box comes first though it was second in design
    // order, and the other three keep their order among themselves, the earlier above the later.
    EXPECT_EQ(s.host.Constituents(), (QList<QWidget*>{box, image, label, later}));

    // A hidden control stays hidden when moved into a container; a visible one shows there.
    auto* store = new Image;
    store->SetVisible(false);
    auto* shown = new Image;
    // The box is hidden at this moment. isVisible() is true only when the ancestors show as well,
    // so the result can be read only after the box is shown again.
    AddConstituents(box, {shown, store});
    box->SetVisible(true);
    EXPECT_FALSE(store->isVisible());
    EXPECT_TRUE(shown->isVisible());
}

// ---- Mouse events -------------------------------------------------------------------------------

TEST(Intrinsics, MouseEventsReachTheControlInItsUnitsAndNotTheContainer)
{
    Shown s;
    s.host.SetScaleMode(vbTwips);
    auto* image = new Image(&s.host);
    image->Move(150, 150, 300, 300);   // 10, 10, 20, 20 pixels
    QStringList log;
    const auto record = [&log](const char* name) {
        // The handler takes its arguments by reference because the signal passes them so. The name
        // is captured by value, since the parameter of the outer lambda is gone by the time an
        // event arrives.
        return [&log, name](int& Button, int& Shift, float& X, float& Y) {
            log << QStringLiteral("%1 %2 %3 %4 %5").arg(name).arg(Button).arg(Shift).arg(X).arg(Y);
        };
    };
    QObject::connect(image, &Image::MouseDown, record("down"));
    QObject::connect(image, &Image::MouseMove, record("move"));
    QObject::connect(image, &Image::MouseUp, record("up"));
    QObject::connect(image, &Image::Click, [&] { log << QStringLiteral("click"); });
    QObject::connect(image, &Image::DblClick, [&] { log << QStringLiteral("dblclick"); });

    // Gives "down 2 1 45 60": button 2 is the right one, 1 is the Shift key, and 3 and 4 pixels
    // are 45 and 60 twips.
    Send(image, QEvent::MouseButtonPress, QPoint(3, 4), Qt::RightButton, Qt::RightButton, Qt::ShiftModifier);
    // A move has no button of its own, so the 2 in "move 2 0 75 60" comes from the buttons held.
    Send(image, QEvent::MouseMove, QPoint(5, 4), Qt::NoButton, Qt::RightButton);
    Send(image, QEvent::MouseButtonRelease, QPoint(5, 4), Qt::RightButton);   // the right button clicks nothing
    Send(image, QEvent::MouseButtonDblClick, QPoint(5, 4), Qt::MiddleButton, Qt::MiddleButton);   // a press of it
    Send(image, QEvent::MouseButtonRelease, QPoint(5, 4), Qt::MiddleButton);
    Send(image, QEvent::MouseButtonPress, QPoint(5, 4));
    Send(image, QEvent::MouseButtonRelease, QPoint(5, 4));
    // The second press of the left button arrives as a double click and logs "dblclick" in place
    // of "down". The release after it logs "up" without another "click".
    Send(image, QEvent::MouseButtonDblClick, QPoint(5, 4));
    Send(image, QEvent::MouseButtonRelease, QPoint(5, 4));
    Send(image, QEvent::MouseButtonPress, QPoint(5, 4));
    // The image is 20 pixels wide. X is still reported as 40 * 15 = 600, beyond the right edge,
    // but no "click" follows the "up".
    Send(image, QEvent::MouseButtonRelease, QPoint(40, 4));   // released outside: no click
    EXPECT_EQ(log, (QStringList{"down 2 1 45 60", "move 2 0 75 60", "up 2 0 75 60", "down 4 0 75 60", "up 4 0 75 60",
                                "down 1 0 75 60", "up 1 0 75 60", "click", "dblclick", "up 1 0 75 60",
                                "down 1 0 75 60", "up 1 0 600 60"}));
    // Qt hands a mouse event that a widget ignores on to its parent, so this fails if the image
    // leaves the left, right or middle press unaccepted.
    EXPECT_TRUE(s.host.log.isEmpty());

    // A picture box reports positions in its own scale, inside its border.
    auto* box = new PictureBox(&s.host);
    box->SetScaleMode(vbPixels);
    float x = 0;
    float y = 0;
    QObject::connect(box, &PictureBox::MouseDown, [&](int&, int&, float& X, float& Y) { x = X, y = Y; });
    // The event counts from the outer corner and the 2 pixel border is taken off: 5, 6 becomes 3,
    // 4, in pixels although the host's scale is twips.
    Send(box, QEvent::MouseButtonPress, QPoint(5, 6));
    EXPECT_EQ(QPointF(x, y), QPointF(3, 4));

    // Lines and shapes take no mouse input.
    auto* line = new Line(&s.host);
    line->SetY1(900);
    line->SetX2(1500);
    line->SetY2(900);
    auto* shape = new Shape(&s.host);
    shape->Move(0, 1200, 600, 600);
    EXPECT_EQ(s.host.childAt(3, 60), nullptr);
    EXPECT_EQ(s.host.childAt(3, 85), nullptr);
}

// ---- Drawing ------------------------------------------------------------------------------------

TEST(Intrinsics, ImagesTakeThePictureSizeUnlessStretched)
{
    Shown s;
    QImage red(4, 3, QImage::Format_ARGB32);
    red.fill(kRed);
    auto* image = new Image(&s.host);
    image->Move(10, 10, 50, 50);
    // Without Stretch the picture decides the size: the 50 by 50 set before gives way to 4 by 3,
    // and the position stays.
    image->SetPicture(Picture(red));
    EXPECT_EQ(image->geometry(), QRect(10, 10, 4, 3));
    image->SetStretch(true);
    // Stretched, the 4 by 3 picture fills 8 by 6 pixels, columns 10 to 17 and rows 10 to 15. The
    // pixel at 17, 15 is therefore the last red one and 18, 15 already shows the host.
    image->Move(10, 10, 8, 6);
    EXPECT_EQ(PixelOf(&s.host, 17, 15), kRed);
    EXPECT_EQ(PixelOf(&s.host, 18, 15), kWhite);
    image->SetPicture(Picture());   // no picture: the size stays
    EXPECT_EQ(image->size(), QSize(8, 6));
    EXPECT_EQ(PixelOf(&s.host, 12, 12), kWhite);
}

TEST(Intrinsics, StretchedStripsMatchScalingTheWholeArea)
{
    // Strips one pixel wide or high, with opaque and half-transparent pixels, against Qt's own
    // nearest-pixel scaling of the whole area.
    const auto strip = [](int w, int h) {
        QImage image(w, h, QImage::Format_ARGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // One of x and y is 0 throughout a strip, so k is the place along it. The odd
                // factors give each k below 256 its own colour, so a pixel taken from the wrong
                // place shows. For k = 3 the colour is 111, 17, 39 with alpha 128.
                const int k = x + y;
                image.setPixel(x, y, qRgba(k * 37 % 256, k * 91 % 256, k * 13 % 256, k % 3 == 0 ? 128 : 255));
            }
        return image;
    };
    // The sizes both enlarge and shrink the strips, along their length and across it: 46 pixels go
    // to 23, 5 or 100, and a width of 1 goes to 1333.
    for (const QImage& source : {strip(1, 17), strip(1, 23), strip(1, 46), strip(1, 1), strip(17, 1), strip(3, 1)})
        for (const QSize size : {QSize(1333, 41), QSize(78, 23), QSize(2, 5), QSize(5, 2), QSize(196, 23), QSize(1, 40),
                                 QSize(40, 1), QSize(7, 100), QSize(100, 7)}) {
            const QImage expected = source.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
            const QImage got = StretchPicture(source, size);
            // Compared separately so that a wrong format can be told from wrong pixels.
            EXPECT_EQ(got.format(), expected.format());
            EXPECT_TRUE(got == expected) << source.width() << "x" << source.height() << " to " << size.width() << "x"
                                         << size.height();
        }
}

TEST(Intrinsics, LabelsSizeToTheirTextAndDrawOnlyTheTextWhenTransparent)
{
    Shown s;
    auto* label = new Label(&s.host);
    label->Move(5, 5, 90, 40);
    label->SetBackStyle(0);
    label->SetForeColor(RGB(255, 0, 0));
    label->SetCaption(QStringLiteral("Close && go"));
    label->SetAutoSize(true);
    // A surface of one pixel is enough, because it only measures the text in the label's font.
    Gdi dc(1, 1);
    dc.SelectObject(label->Font());
    // The doubled ampersand of the caption stands for a single one, so the text measured here has
    // just one. The label's size must match that and not the caption as written.
    const QSize text = dc.GetTextExtentPoint32(QStringLiteral("Close & go"));
    EXPECT_EQ(label->size(), text);
    EXPECT_EQ(label->pos(), QPoint(5, 5));

    const QImage shot = s.host.grab().toImage();
    int red = 0;
    int foreign = 0;   // neither text nor the host's ground
    for (int y = 5; y < 5 + text.height(); ++y)
        for (int x = 5; x < 5 + text.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            red += c == kRed;
            // Any blended shade at the edge of a letter counts as foreign, so the text must be
            // drawn without smoothing and without a ground of its own.
            foreign += c != kRed && c != kWhite;
        }
    EXPECT_GT(red, 0);
    EXPECT_EQ(foreign, 0);

    label->SetBackStyle(1);
    label->SetBackColor(RGB(0, 0, 255));
    EXPECT_EQ(PixelOf(&s.host, 5, 5), QColor(0, 0, 255));

    // Word wrap keeps the width and grows the height.
    label->SetWordWrap(true);
    label->SetWidth(30);
    EXPECT_EQ(label->width(), 30);
    EXPECT_GT(label->height(), text.height());
    EXPECT_EQ(RaisedError([&] { label->SetAlignment(3); }), 380);
}

// A transparent label shows the pixels its text sets alike on a black and on a white ground, and
// the ground elsewhere: in the face's own glyphs, bold, underlined, with an access key, over two
// lines, in black on black, and with a character that another face draws.
TEST(Intrinsics, TransparentLabelsShowOnlyThePixelsTheirTextSets)
{
    const struct {
        QString caption;
        QFont font;
        quint32 color;
    } cases[] = {
        {QStringLiteral("New"), MakeFont(QStringLiteral("MS Sans Serif"), 8.25), RGB(255, 0, 0)},
        {QStringLiteral("Welcome && &Start"), MakeFont(QStringLiteral("Tahoma"), 8.25, true), RGB(0, 0, 128)},
        {QStringLiteral("Input data"), MakeFont(QStringLiteral("Tahoma"), 8, false, false, true), RGB(0, 0, 0)},
        {QStringLiteral("Two\nlines"), MakeFont(QStringLiteral("Tahoma"), 11), RGB(0, 128, 0)},
        {QStringLiteral("Grid \u4E2D \u03A9"), MakeFont(QStringLiteral("Tahoma"), 8.25), RGB(200, 30, 60)},
    };
    for (const auto& c : cases) {
        for (const quint32 ground : {RGB(0, 0, 0), RGB(255, 255, 255), RGB(128, 128, 128)}) {
            Shown s;
            s.window.resize(300, 100);
            // The window and host are made wider than in Shown, because the longer captions start
            // at x = 4 and must lie within the grabbed picture.
            s.host.Move(0, 0, 300 * 15, 60 * 15);
            s.host.SetBackColor(ground);
            auto* label = new Label(&s.host);
            label->Move(4, 3);
            label->SetBackStyle(0);
            label->SetFont(c.font);
            label->SetForeColor(c.color);
            label->SetCaption(c.caption);
            label->SetAutoSize(true);
            const QSize size = label->size();
            const QPoint at = label->pos();
            // An empty size would leave the loops below nothing to compare, so the test stops
            // here.
            ASSERT_FALSE(size.isEmpty());
            // The text drawn on both grounds by the drawing layer itself.
            QImage drawn[2];
            // The first drawing is on black and the second on white, with the same font, colour
            // and flags. What differs between them can only come from the ground.
            for (int k = 0; k < 2; ++k) {
                Gdi dc(size.width(), size.height());
                dc.FillRect({0, 0, size.width(), size.height()}, CreateSolidBrush(k ? RGB(255, 255, 255) : 0));
                dc.SelectObject(c.font);
                dc.SetTextColor(c.color);
                dc.SetBkMode(TRANSPARENT);
                Rect r{0, 0, size.width(), size.height()};
                dc.DrawText(c.caption, r, DT_LEFT);
                // Both sides are brought to a format without alpha, so the comparison is of
                // colours alone.
                drawn[k] = dc.Image().convertToFormat(QImage::Format_RGB32);
            }
            const QImage shot = s.host.grab().toImage().convertToFormat(QImage::Format_RGB32);
            int text = 0, wrong = 0;
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x) {
                    const QRgb a = drawn[0].pixel(x, y), b = drawn[1].pixel(x, y);
                    // Equal pixels were set by the text whatever lay below, so they must appear
                    // unchanged. A pixel that is black in one and white in the other was not
                    // touched, so on the grey ground it must be grey.
                    const QRgb expected = a == b ? a : ToQRgb(ground);
                    text += a == b;
                    wrong += shot.pixel(at.x() + x, at.y() + y) != expected;
                }
            // Guards against a drawing without text, for which a label showing nothing would pass
            // the count of wrong pixels.
            EXPECT_GT(text, 0) << c.caption.toStdString();
            EXPECT_EQ(wrong, 0) << c.caption.toStdString() << " on " << ground;
        }
    }
}

TEST(Intrinsics, LinesLeaveOutTheirEndPointAndShapesDrawInsideTheirRectangle)
{
    Shown s;
    auto* line = new Line(&s.host);
    line->SetBorderColor(RGB(255, 0, 0));
    line->SetY1(2);
    // With X1 left at 0 the line runs from 0, 2 to 10, 2 and sets the ten pixels 0 to 9. The end
    // point itself keeps the ground.
    line->SetX2(10);
    line->SetY2(2);
    EXPECT_EQ(PixelOf(&s.host, 0, 2), kRed);
    EXPECT_EQ(PixelOf(&s.host, 9, 2), kRed);
    EXPECT_EQ(PixelOf(&s.host, 10, 2), kWhite);
    EXPECT_EQ(PixelOf(&s.host, 5, 1), kWhite);
    line->SetX2(30);
    line->SetBorderStyle(3);   // dotted: the gaps show the ground
    const QImage dots = s.host.grab().toImage();
    EXPECT_EQ(dots.pixelColor(0, 2), kRed);
    EXPECT_EQ(dots.pixelColor(3, 2), kWhite);

    auto* shape = new Shape(&s.host);
    shape->SetBorderColor(RGB(255, 0, 0));
    // The rectangle covers columns 20 to 29 and rows 10 to 15, so 29, 15 is the far corner of the
    // outline and column 30 is outside.
    shape->Move(20, 10, 10, 6);
    const QImage outline = s.host.grab().toImage();
    EXPECT_EQ(outline.pixelColor(20, 10), kRed);
    EXPECT_EQ(outline.pixelColor(29, 15), kRed);
    EXPECT_EQ(outline.pixelColor(25, 12), kWhite);   // transparent inside
    EXPECT_EQ(outline.pixelColor(30, 12), kWhite);
    // A wide outline on a coloured ground: the border width inside the rectangle, the ground
    // through the rest, against the same shape drawn with a (transparent) fill of its own.
    shape->SetBorderWidth(3);
    shape->Move(20, 10, 12, 9);
    s.host.SetBackColor(RGB(0, 0, 255));
    const QImage wide = s.host.grab().toImage();
    // The loops take in one pixel more on each side than the shape's columns 20 to 31 and rows 10
    // to 18, so an outline that spills over its rectangle is caught too.
    for (int y = 9; y < 20; ++y)
        for (int x = 19; x < 33; ++x) {
            const bool in = x >= 20 && x < 32 && y >= 10 && y < 19;
            // The distance to the nearest side, 0 on the outermost ring. At 22, 14 it is 2 and the
            // pixel is red; at 23, 14 it is 3 and the ground shows. Outside it turns negative,
            // hence the separate test for being inside.
            const int edge = std::min({x - 20, 31 - x, y - 10, 18 - y});
            EXPECT_EQ(wide.pixelColor(x, y), in && edge < 3 ? kRed : QColor(0, 0, 255)) << x << "," << y;
        }
    // An opaque back in the colour of the host's ground must give the same picture as a
    // transparent one, pixel for pixel.
    shape->SetBackStyle(1);
    shape->SetBackColor(RGB(0, 0, 255));
    EXPECT_EQ(s.host.grab().toImage(), wide);
    shape->SetBackStyle(0);
    s.host.SetBackColor(RGB(255, 255, 255));
    shape->SetBorderWidth(1);
    shape->Move(20, 10, 10, 6);
    // The fill has its own style and shows inside the outline even though the back style was just
    // set to transparent.
    shape->SetFillStyle(0);
    shape->SetFillColor(RGB(0, 255, 0));
    EXPECT_EQ(PixelOf(&s.host, 25, 12), QColor(0, 255, 0));
    EXPECT_EQ(RaisedError([&] { shape->SetBorderWidth(0); }), 380);
}

TEST(Intrinsics, PictureBoxesClearToTheirPictureAndKeepDrawingWithAutoRedraw)
{
    Shown s;
    auto* box = new PictureBox(&s.host);
    box->SetBorderStyle(0);
    box->SetScaleMode(vbPixels);
    int resizes = 0;
    QObject::connect(box, &PictureBox::Resize, [&] { ++resizes; });
    box->Move(0, 0, 20, 20);
    EXPECT_EQ(resizes, 1);
    // A Move that gives only a position keeps the size and must not raise Resize; the count stays
    // at the 1 from the Move before.
    box->Move(5, 5);
    EXPECT_EQ(resizes, 1);

    QImage red(4, 4, QImage::Format_ARGB32);
    red.fill(kRed);
    box->SetAutoRedraw(true);
    box->SetBackColor(RGB(0, 0, 255));
    box->SetPicture(Picture(red));
    box->Surface().SetPixel(10, 10, RGB(0, 255, 0));
    // The 4 by 4 picture covers columns and rows 0 to 3, so 4, 4 is the first pixel of the back
    // colour. The pixel set on the surface must survive the paints these grabs cause.
    EXPECT_EQ(PixelOf(box, 3, 3), kRed);
    EXPECT_EQ(PixelOf(box, 4, 4), QColor(0, 0, 255));
    EXPECT_EQ(PixelOf(box, 10, 10), QColor(0, 255, 0));
    box->Cls();
    EXPECT_EQ(PixelOf(box, 10, 10), QColor(0, 0, 255));

    int paints = 0;
    QObject::connect(box, &PictureBox::Paint, [&] { ++paints; });
    box->SetAutoRedraw(false);
    box->Surface().SetPixel(10, 10, RGB(0, 255, 0));
    EXPECT_EQ(PixelOf(box, 10, 10), QColor(0, 0, 255));   // a paint clears
    // At least one, because how often a grab paints is not fixed here.
    EXPECT_GE(paints, 1);
}

// ---- Scroll bars --------------------------------------------------------------------------------

TEST(Intrinsics, ScrollBarsRaiseChangeForNewValuesAndScrollWhileTheThumbIsDragged)
{
    Shown s;
    // A local object, unlike the controls made with new. Declared after s, it is destroyed first
    // and is no longer a child when the window goes.
    VScrollBar bar(&s.host);
    bar.Move(80, 0, 17, 60);
    QStringList log;
    QObject::connect(&bar, &ScrollBar::Change, [&] { log << QStringLiteral("change %1").arg(bar.Value()); });
    QObject::connect(&bar, &ScrollBar::Scroll, [&] { log << QStringLiteral("scroll %1").arg(bar.Value()); });

    bar.SetMax(100);
    bar.SetLargeChange(30);
    bar.SetValue(50);
    bar.SetValue(50);   // unchanged: no event
    // Steps by LargeChange: 50 + 30 = 80.
    bar.Bar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    bar.SetMax(60);     // the value moves into the range
    // While the thumb is held, each new position raises Scroll and no Change, and Value() already
    // follows it. Letting go raises a single Change with the last position, 10.
    bar.Bar()->setSliderDown(true);
    bar.Bar()->setSliderPosition(20);
    bar.Bar()->setSliderPosition(10);
    bar.Bar()->setSliderDown(false);
    EXPECT_EQ(log, (QStringList{"change 50", "change 80", "change 60", "scroll 20", "scroll 10", "change 10"}));

    for (const auto& [set, error] : std::initializer_list<std::pair<std::function<void()>, int>>{
             {[&] { bar.SetValue(61); }, 380},
             {[&] { bar.SetMax(40000); }, 6},
             {[&] { bar.SetSmallChange(0); }, 380},
         })
        EXPECT_EQ(RaisedError(set), error);
    // The refused settings must leave the value as it was after the drag.
    EXPECT_EQ(bar.Value(), 10);
}

// ---- Pictures -----------------------------------------------------------------------------------

// The editable combo box of the windows (the data maker's equations) takes the keys of a desktop
// combo box: Up and Down choose the item before or after with the Change of a choice in the list,
// Alt+Down opens the list.
TEST(Intrinsics, ComboBoxesStepByTheArrowKeysAndOpenByAltDown)
{
    QWidget host;
    host.resize(300, 200);
    auto* combo = new ComboBox(&host);
    combo->Move(0, 0, 2000, 315);
    for (const char* item : {"sin(", "cos(", "exp("})
        combo->AddItem(QString::fromLatin1(item));
    host.show();
    int changes = 0;
    QObject::connect(combo, &ComboBox::Change, combo, [&changes] { ++changes; });
    // A choice in the list, for comparison.
    combo->Widget()->showPopup();
    QAbstractItemView* view = combo->Widget()->view();
    ASSERT_TRUE(view->isVisible());
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Return);
    // The steps below start from this item, so the test stops if the list did not choose it.
    ASSERT_EQ(combo->Text(), "cos(");
    // How many Change events one choice raises is measured and not assumed. The arrow keys must
    // raise exactly as many.
    const int listChanges = changes;
    ASSERT_GT(listChanges, 0);

    host.activateWindow();
    // Without an active window there is no focus widget to send the keys to.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    combo->setFocus();
    QWidget* keys = QApplication::focusWidget();
    ASSERT_TRUE(keys == combo->Widget() || keys == combo->Widget()->lineEdit());
    const struct {
        Qt::Key key;
        const char* text;
        // From "cos(" Down reaches the last item. A second Down has nowhere to go: the text stays
        // and no Change is raised. The two Ups then walk back to the first item.
        int changes;
    } steps[] = {{Qt::Key_Down, "exp(", listChanges}, {Qt::Key_Down, "exp(", 0}, {Qt::Key_Up, "cos(", listChanges},
                 {Qt::Key_Up, "sin(", listChanges}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.text);
        changes = 0;
        QTest::keyClick(keys, s.key);
        EXPECT_EQ(combo->Text(), s.text);
        EXPECT_EQ(changes, s.changes);
    }
    QTest::keyClick(keys, Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(view->isVisible());
    combo->Widget()->hidePopup();
}

TEST(Pictures, SizesAreHiMetricAndPicturesKeepTheirValueInABag)
{
    QImage image(16, 32, QImage::Format_RGB32);
    image.fill(kRed);
    const Picture picture(image);
    // Hundredths of a millimetre at 96 pixels to the inch: 16 * 2540 / 96 = 423.3 gives 423, and
    // 32 pixels, 846.7, give 847.
    EXPECT_EQ(picture.Width(), 423);
    EXPECT_EQ(picture.Height(), 847);
    EXPECT_EQ(Picture().Width(), 0);
    EXPECT_TRUE(LoadPicture(QString()).IsNull());
    EXPECT_EQ(RaisedError([] { LoadPicture(QStringLiteral("/nonexistent/x.bmp")); }), 481);

    PropertyBag bag;
    bag.WriteProperty(QStringLiteral("Picture"), Picture(), Picture());   // equal to the default
    EXPECT_FALSE(bag.Contains(QStringLiteral("Picture")));
    bag.WriteProperty(QStringLiteral("Picture"), picture, Picture());
    // Written as "Picture" and read as "picture": the bag finds names without regard to case.
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("picture"), Picture()), picture);
}

TEST(Pictures, SharedPicturesHaveTheirSizesAndLooks)
{
    const QImage hand = HandPicture().Image();
    ASSERT_EQ(hand.size(), QSize(32, 32));
    EXPECT_EQ(qAlpha(hand.pixel(0, 0)), 0);
    EXPECT_EQ(hand.pixelColor(12, 8), kWhite);         // inside the finger
    EXPECT_EQ(hand.pixelColor(10, 8), QColor(0, 0, 0));   // its outline

    const QImage normal = ClosePicture(false).Image();
    const QImage hover = ClosePicture(true).Image();
    ASSERT_EQ(normal.size(), QSize(18, 19));
    ASSERT_EQ(hover.size(), QSize(18, 19));
    EXPECT_NE(normal, hover);
    EXPECT_EQ(normal.pixelColor(5, 6), QColor(60, 80, 56));   // the cross
    EXPECT_EQ(hover.pixelColor(12, 6), kWhite);

    const QImage up = ArrowPicture(true).Image();
    const QImage down = ArrowPicture(false).Image();
    ASSERT_EQ(up.size(), QSize(16, 16));
    // Down must be up turned over top to bottom, so checking the colours of one of them covers
    // both.
    EXPECT_EQ(up.mirrored(false, true), down);
    EXPECT_EQ(up.pixelColor(7, 5), QColor(64, 64, 64));
    EXPECT_EQ(up.pixelColor(6, 5), QColor(250, 250, 250));
}

// ---- Tick count and pauses ----------------------------------------------------------------------

TEST(TickCount, PausesAdvanceTheManualClockAcrossTheWrap)
{
    // Two ticks before the 32-bit count wraps: 40 later it reads 38, then 42 after 4 more and 50
    // after another 8.
    SetManualTickCount(true, 0xFFFFFFFEu);
    EXPECT_EQ(GetTickCount(), 0xFFFFFFFEu);
    bool ran = false;
    // A timer of 0 runs as soon as events are processed, which makes it a sign of whether a pause
    // pumped.
    QTimer::singleShot(0, [&] { ran = true; });
    Pause(40, false);
    EXPECT_EQ(GetTickCount(), 38u);
    EXPECT_FALSE(ran);   // no events without pumping
    Pause(4, true);
    EXPECT_EQ(GetTickCount(), 42u);
    EXPECT_TRUE(ran);
    AdvanceTickCount(8);
    EXPECT_EQ(GetTickCount(), 50u);
    // The manual clock is shared by the whole process, so it must be given back; the next test
    // requires the system's clock.
    SetManualTickCount(false);
    EXPECT_FALSE(ManualTickCount());
    Pause(0, true);   // returns at once on the system's clock
}

namespace {

// Counts the CPU time of the calling thread alone, so work on other threads does not disturb the
// measurement.
double PauseThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

}  // namespace

// On the system's clock a pause lasts at least its time, lets pending events run only when it
// pumps, and sleeps instead of spinning: its CPU time stays far below its length.
TEST(TickCount, PausesOnTheSystemClockWaitWithoutSpinning)
{
    ASSERT_FALSE(ManualTickCount());
    for (const bool pump : {true, false}) {
        SCOPED_TRACE(pump ? "pumping events" : "blocking");
        bool ran = false;
        QTimer::singleShot(0, [&] { ran = true; });
        const auto start = std::chrono::steady_clock::now();
        // Read after the wall clock at the start and before it at the end, so the CPU interval
        // lies within the wall interval.
        const double cpuStart = PauseThreadCpuSeconds();
        Pause(50, pump);
        const double cpu = PauseThreadCpuSeconds() - cpuStart;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_GE(wall, 0.050);
        EXPECT_EQ(ran, pump);
        // A loop that spins would use about as much CPU time as the pause lasts. For a pause of 50
        // ms the limit is 12.5 ms.
        EXPECT_LT(cpu, wall / 4) << "CPU " << cpu << " s in a pause of " << wall << " s";
        // It must run before this round ends, since its handler refers to the local variable ran.
        QCoreApplication::processEvents();   // the timer of the blocking pause
        EXPECT_TRUE(ran);
    }
}

// ---- Window drag --------------------------------------------------------------------------------

TEST(WindowDrag, TheWindowFollowsThePointerUntilTheButtonIsReleased)
{
    QWidget window;
    EXPECT_FALSE(BeginWindowDrag(&window));   // not shown
    window.setGeometry(100, 100, 200, 50);
    auto* bar = new QWidget(&window);
    bar->setGeometry(0, 0, 200, 20);
    window.show();
    // Read back after showing, because the window system may place the window elsewhere than
    // asked. The checks are relative to it.
    const QPoint start = window.pos();
    // Fixes the pointer at 150, 110 for the start of the drag, independent of the real one. It is
    // removed again afterwards, and the moves carry their own global positions.
    SetCursorPosProvider([] { return QPoint(150, 110); });
    // Called with a child, the drag moves the window that holds it.
    ASSERT_TRUE(BeginWindowDrag(bar));
    SetCursorPosProvider({});

    const auto move = [&](QPoint global, Qt::MouseButtons buttons) {
        QMouseEvent e(QEvent::MouseMove, QPointF(5, 5), QPointF(global), Qt::NoButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(bar, &e);
    };
    // The pointer went from 150, 110 to 170, 140, so the window must move by 20, 30. The local
    // position stays at 5, 5 and plays no part.
    move(QPoint(170, 140), Qt::LeftButton);
    EXPECT_EQ(window.pos(), start + QPoint(20, 30));
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(170, 140), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(bar, &release);
    // This move still reports the left button as held, so the window stays put because the release
    // ended the drag and not because of the button state.
    move(QPoint(300, 300), Qt::LeftButton);
    EXPECT_EQ(window.pos(), start + QPoint(20, 30));
}

#include "intrinsics_test.moc"
