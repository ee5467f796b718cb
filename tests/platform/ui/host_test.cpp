// What hosts give their controls beyond the base: the extender's Default and Cancel on a form,
// Enabled reaching a control's own setter, window regions that let the host show through, and
// the kinds of picture.
#include "platform/ui/Form.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Region.h"
#include "platform/ui/UserControl.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform;

namespace {

class KeyControl : public UserControl {
public:
    using UserControl::UserControl;
    QList<int> accessKeys;
    QStringList ambientChanges;
    bool ownEnabled = true;

    bool Enabled() const override { return ownEnabled; }
    void SetEnabled(bool enabled) override { ownEnabled = enabled; }

protected:
    void UserControl_AccessKeyPress(int KeyAscii) override { accessKeys.append(KeyAscii); }
    void UserControl_AmbientChanged(const QString& name) override { ambientChanges.append(name); }
};

}  // namespace

TEST(Host, DefaultAndCancelTakeEnterAndEscOnTheirForm)
{
    Form form(QStringLiteral("frmHostTest"));
    form.resize(200, 100);
    auto* ok = new KeyControl(&form);
    auto* other = new KeyControl(&form);
    auto* cancel = new KeyControl(&form);
    form.show();
    QApplication::setActiveWindow(&form);

    ok->SetDefault(true);
    EXPECT_TRUE(ok->Ambient().DisplayAsDefault);
    EXPECT_EQ(ok->ambientChanges, QStringList{QStringLiteral("DisplayAsDefault")});
    // One default a form: the next one takes over.
    other->SetDefault(true);
    EXPECT_FALSE(ok->Default());
    EXPECT_FALSE(ok->Ambient().DisplayAsDefault);
    other->SetDefault(false);
    ok->SetDefault(true);
    cancel->SetCancel(true);

    QTest::keyClick(&form, Qt::Key_Return);
    QTest::keyClick(&form, Qt::Key_Escape);
    QTest::keyClick(&form, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(ok->accessKeys, (QList<int>{13, 13}));
    EXPECT_EQ(cancel->accessKeys, QList<int>{27});
    EXPECT_TRUE(other->accessKeys.isEmpty());

    // Outside a form the values are only kept.
    QWidget plain;
    KeyControl loose(&plain);
    loose.SetDefault(true);
    EXPECT_TRUE(loose.Default());
    EXPECT_FALSE(loose.Ambient().DisplayAsDefault);
    QApplication::setActiveWindow(nullptr);
}

TEST(Host, EnabledReachesTheControlsOwnSetter)
{
    KeyControl control;
    UserControl& base = control;
    base.SetEnabled(false);
    EXPECT_FALSE(control.ownEnabled);
    EXPECT_FALSE(base.Enabled());
    EXPECT_TRUE(control.isEnabled());   // the window stays enabled: the control decides
}

TEST(Host, AWindowRegionLetsTheHostShowThroughAndTakeTheInput)
{
    QWidget host;
    host.setAutoFillBackground(true);
    QPalette palette = host.palette();
    palette.setColor(QPalette::Window, Qt::red);
    host.setPalette(palette);
    host.resize(60, 40);
    UserControl control(&host);
    control.SetBackColor(0x00FF0000);   // blue
    control.setGeometry(10, 10, 40, 20);
    const Region ellipse = CreateEllipticRgn(0, 0, 40, 20);
    SetWindowRgn(&control, &ellipse, true);
    host.show();

    const QImage shot = host.grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(10, 10)), QColor(Qt::red)) << "the corner outside the region";
    EXPECT_EQ(QColor(shot.pixel(30, 20)), QColor(Qt::blue)) << "the middle";
    EXPECT_EQ(WidgetFromPoint(host.mapToGlobal(QPoint(10, 10))), &host);
    EXPECT_EQ(WidgetFromPoint(host.mapToGlobal(QPoint(30, 20))), &control);

    // Without a region the whole rectangle is the control's again.
    SetWindowRgn(&control, nullptr, true);
    EXPECT_EQ(WidgetFromPoint(host.mapToGlobal(QPoint(10, 10))), &control);
    EXPECT_EQ(WindowFromPoint(host.mapToGlobal(QPoint(10, 10))), WindowHandle(&control));
}

// A region reaching past the control (the buttons' regions run one pixel beyond their right and
// bottom edges) masks only the control's own rectangle, as the system clips it; a mask beyond
// the edges left a faint outline on an X server where a hidden button had been.
TEST(Host, AWindowRegionIsClippedToItsControlAndFollowsItsSize)
{
    QWidget host;
    host.resize(80, 60);
    UserControl control(&host);
    control.setGeometry(10, 10, 40, 20);
    const Region beyond = CreateRectRgn(0, 0, 41, 21);
    SetWindowRgn(&control, &beyond, true);
    host.show();
    EXPECT_EQ(control.mask(), QRegion(0, 0, 40, 20));
    EXPECT_EQ(GetWindowRgn(&control)->Box(), (Rect{0, 0, 41, 21})) << "the region stays as set";

    // Grown, the control shows the rest of its region; shrunk, it is clipped again.
    control.resize(50, 30);
    EXPECT_EQ(control.mask(), QRegion(0, 0, 41, 21));
    control.resize(30, 10);
    EXPECT_EQ(control.mask(), QRegion(0, 0, 30, 10));

    // A region wholly outside still hides the whole control; removed, nothing is masked.
    const Region outside = CreateRectRgn(35, 15, 45, 25);
    SetWindowRgn(&control, &outside, true);
    EXPECT_TRUE((control.mask() & control.rect()).isEmpty());
    SetWindowRgn(&control, nullptr, true);
    control.resize(60, 30);
    EXPECT_TRUE(control.mask().isEmpty());
}

TEST(Host, PicturesKnowTheirKind)
{
    QTemporaryDir dir;
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(Qt::green);
    const QString bmp = dir.filePath(QStringLiteral("a.bmp"));
    ASSERT_TRUE(image.save(bmp, "BMP"));

    struct Case {
        const char* what;
        Picture picture;
        PictureKind kind;
        int type;
        bool null;
    };
    const Case cases[] = {
        {"nothing", Picture(), PictureKind::None, vbPicTypeNone, true},
        {"LoadPicture(\"\")", LoadPicture(QString()), PictureKind::Empty, vbPicTypeNone, true},
        {"a bitmap file", LoadPicture(bmp), PictureKind::Bitmap, vbPicTypeBitmap, false},
        {"an icon image", Picture(image, PictureKind::Icon), PictureKind::Icon, vbPicTypeIcon, false},
        {"a null image", Picture(QImage(), PictureKind::Icon), PictureKind::None, vbPicTypeNone, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.picture.Kind(), c.kind) << c.what;
        EXPECT_EQ(c.picture.Type(), c.type) << c.what;
        EXPECT_EQ(c.picture.IsNull(), c.null) << c.what;
    }
    if (QImageWriter::supportedImageFormats().contains("ico")) {
        const QString ico = dir.filePath(QStringLiteral("a.ico"));
        ASSERT_TRUE(image.save(ico, "ICO"));
        EXPECT_EQ(LoadPicture(ico).Kind(), PictureKind::Icon);
    }
}
