// The start-up benchmark's baseline program that shows what the program's main window shows at
// start, built from plain Qt Widgets and QPainter: a window of the program's size with the same
// menus; the beige top bar with the case name "New Case" in green, the white strip of tool buttons
// (a light gradient each, the program's 32-pixel pictures and captions); the side bar with its
// arrows, its blue edge lines and its three panels (Info and Results closed, Model Formulation open,
// each under a white on green or green on light green caption bar) holding the label, the set-up
// picture, the description, the "..." button, the check box and the input tree (every node, the
// top ones bold and expanded, with the program's tree pictures, in the program's size); the tab of
// the welcome page and the welcome page with its picture in a QTextBrowser. The captions are in the
// program's faces rendered as it renders them: pixel-sized, without antialiasing. The splash shows
// first and fades out in the program's steps. The pictures are read from the program's picture file
// of the build (ZELTAN_PICTURE_BUNDLE). It paints the window once and ends, as the program does under
// the benchmark's switch; with ZELTAN_SAME_WINDOW_STAY set it stays open (for screenshots).
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QUrl>
#include <QWindow>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <utility>

namespace {

// The program's pictures by name, read in place from its picture file: "ZPICS1" and two zero
// bytes, then per picture a 16-bit name length, the name, the 32-bit width, height and QImage
// format and the pixels. Read here rather than through the program's reader, so that this window
// links Qt alone and loads none of the program's libraries.
class Pictures {
public:
    explicit Pictures(const QString& path) : file_(path)
    {
        if (!file_.open(QIODevice::ReadOnly))
            return;
        const uchar* data = file_.map(0, file_.size());
        const qint64 size = file_.size();
        if (!data || size < 8 || std::memcmp(data, "ZPICS1\0\0", 8) != 0)
            return;
        qint64 at = 8;
        while (size - at >= 2) {
            quint16 length;
            std::memcpy(&length, data + at, 2);
            at += 2;
            if (size - at < qint64(length) + 12)
                return;
            const QString name = QString::fromLatin1(reinterpret_cast<const char*>(data + at), length);
            at += length;
            quint32 head[3];
            std::memcpy(head, data + at, 12);
            at += 12;
            const qint64 bytes = qint64(head[0]) * head[1] * 4;
            if (size - at < bytes)
                return;
            images_.insert(name, QImage(data + at, int(head[0]), int(head[1]), qsizetype(head[0]) * 4,
                                        QImage::Format(head[2])));
            at += bytes;
        }
    }
    QImage Image(const QString& name) const { return images_.value(name); }
    QPixmap Pixmap(const QString& name) const { return QPixmap::fromImage(Image(name)); }

private:
    QFile file_;
    QHash<QString, QImage> images_;
};

// A face as the program renders it: pixel-sized (8 points are 11 pixels), without antialiasing.
QFont Face(const char* family, bool bold = false)
{
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(11);
    font.setBold(bold);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferQuality));
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// The program sets a line's baseline at the face's ascent in its Windows metrics, 11 pixels for
// these faces; the pixels between that and Qt's ascent move a caption down.
int Drop(const QFont& font) { return 11 - QFontMetrics(font).ascent(); }

QColor Beige() { return QColor(236, 233, 216); }
QColor Green() { return QColor(0, 128, 0); }

// A widget that paints itself with a function.
class Painted : public QWidget {
public:
    Painted(QWidget* parent, QRect geometry, std::function<void(QPainter&, const QRect&)> paint)
        : QWidget(parent), paint_(std::move(paint))
    {
        setGeometry(geometry);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paint_(painter, rect());
    }

private:
    std::function<void(QPainter&, const QRect&)> paint_;
};

QWidget* Fill(QWidget* parent, QRect geometry, QColor colour)
{
    auto* w = new QWidget(parent);
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, colour);
    w->setPalette(palette);
    w->setAutoFillBackground(true);
    w->setGeometry(geometry);
    return w;
}

QLabel* Text(QWidget* parent, QRect geometry, const QString& text, const QFont& font, QColor colour,
             Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop, bool wrap = false)
{
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setAlignment(align);
    label->setWordWrap(wrap);
    label->setGeometry(geometry.translated(0, Drop(font)));
    return label;
}

void VerticalGradient(QPainter& painter, const QRect& r, QColor top, QColor bottom)
{
    QLinearGradient gradient(r.topLeft(), r.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.fillRect(r, gradient);
}

// A side-bar panel: its caption bar (white on green when open, green on light green when closed),
// a green border and a white body.
QWidget* Panel(QWidget* parent, QRect geometry, const QString& caption, bool open)
{
    auto* panel = new Painted(parent, geometry, [caption, open](QPainter& p, const QRect& r) {
        p.fillRect(r, Qt::white);
        p.setPen(Green());
        p.drawRect(r.adjusted(1, 0, 0, -1));
        const QColor strip(58, 130, 48);
        p.fillRect(QRect(0, 0, 1, r.height()), strip);
        p.fillRect(QRect(r.width() - 1, 0, 1, r.height()), strip);
        const QRect bar(1, 0, r.width() - 2, 23);
        const QColor line = open ? QColor(36, 104, 30) : QColor(60, 130, 50);
        p.fillRect(QRect(bar.left(), 0, bar.width(), 1), line);
        p.fillRect(QRect(bar.left(), 22, bar.width(), 1), line);
        VerticalGradient(p, bar.adjusted(0, 1, 0, -1), open ? QColor(126, 194, 104) : QColor(240, 248, 236),
                         open ? QColor(62, 146, 48) : QColor(204, 228, 194));
        const QFont face = Face("Tahoma", true);
        p.setFont(face);
        p.setPen(open ? QColor(192, 255, 192) : Green());
        p.drawText(QRect(2, 4 + Drop(face), r.width(), 13), Qt::AlignHCenter | Qt::AlignTop, caption);
    });
    return panel;
}

// The input tree's nodes: caption and the index of the parent in this list (-1 for a top node).
const struct {
    const char* caption;
    int parent;
} kNodes[] = {
    {"General inputs", -1},
    {"Inputs related to general constraints applied for all cases", -1},
    {"Inputs related to specific technologies and activities", -1},
    {"Optional Inputs", -1},
    {"Already installed capacity", 0},
    {"Operation time fraction of the Load Duration Curves", 0},
    {"Investment cost", 0},
    {"Stripping cost", 0},
    {"Fixed cost", 0},
    {"Fuel cost", 0},
    {"External costs", 0},
    {"Cost of primary energy form production", 0},
    {"Interest Rate", 0},
    {"Inflation Rate", 0},
    {"Discount Rate", 0},
    {"External cost for operation", 10},
    {"External cost for installation", 10},
    {"External cost for stripping", 10},
    {"External cost for fuel consumption", 10},
    {"Peak demand satisfaction", 1},
    {"Plant facility operation limits", 1},
    {"Limits on energy generation", 1},
    {"Limits on renewable energy potentials", 1},
    {"Primary energy consumption", 1},
    {"Emission limits", 1},
    {"Power generation and consumption balancing", 1},
    {"Corrective factor", 19},
    {"Availability factor", 21},
    {"Renewables potential", 22},
    {"Specific fuel consumption", 23},
    {"Fuel mixes / biofuels share", 23},
    {"Lower and upper fuel bounds", 23},
    {"Pollutant factors of fuels", 24},
    {"Pollutants tolerance", 24},
    {"Demands", 25},
    {"Purchased power", 25},
    {"Transmission losses factor", 25},
    {"Demands for LDCs of electric power", 34},
    {"Demands for LDCs of thermal power", 34},
    {"Demands for other power (diesel engines)", 34},
    {"Demands for other power (otto engines)", 34},
    {"Purchased  power for loads of electric power", 35},
    {"Purchased  power for loads of thermal power", 35},
    {"Surface of installed Solar collectors", 2},
    {"Surface of installed Photovoltaics", 2},
    {"Annual energy production from wind turbines", 2},
    {"Combined Heat and Power technologies", 2},
    {"Primary energy forms production", 2},
    {"Mechanical or thermal desalination", 2},
    {"Annual solar radiation", 43},
    {"Efficiency of solar collectors", 43},
    {"Annual solar radiation", 44},
    {"Efficiency of photovoltaics", 44},
    {"Electric transmission losses in the system", 44},
    {"Coefficient of temperature correction", 44},
    {"Annual factor of wind availability", 45},
    {"Mean coefficient of wind power", 45},
    {"Heat to Power ratio for CHP technologies", 46},
    {"Demand level of the primary energy form", 47},
    {"Energy consumption for mechanical and/or thermal desalination", 48},
    {"Level of fresh water demand", 48},
    {"Share of one technology to satisfaction of specific load level", 3},
    {"Share of Renewable Energy produced in the system", 3},
    {"Percentage of technology to load number and kind of power demand", 61},
    {"Minimum Res share in the planning horizon", 62},
    {"Sustainability indicators (criteria)", -1},
    {"Price of imported energy", 0},
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QDir fonts(QStringLiteral("/usr/share/wine/fonts"));
    for (const char* file : {"tahoma.ttf", "tahomabd.ttf", "ms_sans_serif.ttf"})
        if (QFileInfo::exists(fonts.filePath(QString::fromLatin1(file))))
            QFontDatabase::addApplicationFont(fonts.filePath(QString::fromLatin1(file)));
    const Pictures pictures(QStringLiteral(ZELTAN_PICTURE_BUNDLE));
    const QFont sans = Face("MS Sans Serif");

    // The splash: the program's picture in a frameless window at the middle of the screen, painted
    // once and closed before the main window shows.
    {
        const QPixmap picture = pictures.Pixmap(QStringLiteral("splash"));
        Painted splash(nullptr, QRect(0, 0, 500, 300), [&picture](QPainter& p, const QRect&) { p.drawPixmap(0, 0, picture); });
        splash.setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
        splash.move(splash.screen()->availableGeometry().center() - QPoint(250, 150));
        splash.show();
        splash.repaint();
        QCoreApplication::processEvents();
        // Then it fades out as the program's splash does: its opacity lowered from opaque to clear
        // in 128 steps, the events delivered after each (a window system without a screen, such as
        // offscreen, cannot set an opacity: there the steps run without it).
        const QString platform = QGuiApplication::platformName();
        const bool opacity = platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
        for (int alpha = 255; alpha >= 0; alpha -= 2) {
            if (opacity)
                splash.setWindowOpacity(alpha / 255.0);
            QCoreApplication::processEvents();
        }
    }

    QWidget window;
    window.setWindowTitle(QStringLiteral("ZELTAN"));
    QIcon appIcon;
    for (const char* size : {"app16", "app32", "app48"})
        appIcon.addPixmap(pictures.Pixmap(QString::fromLatin1(size)));
    window.setWindowIcon(appIcon);
    QPalette white = window.palette();
    white.setColor(QPalette::Window, Qt::white);
    window.setPalette(white);
    window.setAutoFillBackground(true);
    // As large as the program's main window opens: 1024 x 740, or the screen's free area less the
    // window's frame where that is smaller.
    window.winId();
    const QMargins frame = window.windowHandle() ? window.windowHandle()->frameMargins() : QMargins();
    const QRect room = window.screen()->availableGeometry();
    const int width = std::max(700, std::min(1024, room.width() - frame.left() - frame.right()));
    const int windowHeight = std::max(480, std::min(740, room.height() - frame.top() - frame.bottom()));
    window.resize(width, windowHeight);

    auto* menus = new QMenuBar(&window);
    QMenu* file = menus->addMenu(QStringLiteral("&File"));
    for (const char* item : {"&New", "&Open", "&Save", "&Export", "&Print", "P&roperties", "E&xit"})
        file->addAction(QString::fromLatin1(item));
    QMenu* inputs = menus->addMenu(QStringLiteral("&Inputs"));
    inputs->addAction(QStringLiteral("&Model Formulation"));
    inputs->addAction(QStringLiteral("&Results"));
    menus->addMenu(QStringLiteral("&Window"));
    QMenu* help = menus->addMenu(QStringLiteral("&Help"));
    for (const char* item : {"Ask ZELTAN &Support", "&Visit ZELTAN Home Page", "&About ZELTAN"})
        help->addAction(QString::fromLatin1(item));
    const int menuHeight = menus->sizeHint().height();
    menus->setGeometry(0, 0, width, menuHeight);

    // The top bar: case name, tool buttons, side-bar arrows and the tab of the welcome page.
    const int top = menuHeight, topHeight = 73, body = top + topHeight;
    QWidget* bar = Fill(&window, QRect(0, top, width, topHeight), Beige());
    Text(bar, QRect(7, 6, 562, 17), QStringLiteral("New Case"), Face("Tahoma", true), Green());
    QWidget* tools = Fill(bar, QRect(width - 447, 0, 447, 47), Qt::white);
    const char* captions[] = {"New", "Open", "Save", "Export", "Print"};
    const int lefts[] = {38, 120, 198, 278, 356};
    for (int i = 0; i < 5; ++i) {
        const QPixmap icon = pictures.Pixmap(QStringLiteral("tool%1").arg(i));
        const QString caption = QString::fromLatin1(captions[i]);
        new Painted(tools, QRect(lefts[i], 2, 78, 41), [icon, caption, sans](QPainter& p, const QRect& r) {
            VerticalGradient(p, r, QColor(247, 247, 243), Beige());
            p.drawPixmap(5, 5, icon);
            p.setFont(sans);
            p.drawText(QPoint(40, 14 + 11), caption);
        });
    }
    QWidget* tabBack = Fill(bar, QRect(210, 48, 1333, 29), QColor(192, 192, 192));
    QWidget* tabStrip = Fill(tabBack, QRect(1, 1, 1333, 29), Beige());
    const QPixmap tabIcon = appIcon.pixmap(16, 16);
    new Painted(tabStrip, QRect(0, 0, 228, 28), [tabIcon](QPainter& p, const QRect& r) {
        p.fillRect(r, Qt::white);
        p.fillRect(QRect(r.width() - 1, 0, 1, r.height()), QColor(128, 128, 128));
        p.drawPixmap(4, 6, tabIcon);
        p.setFont(Face("Tahoma", true));
        p.setPen(QColor(128, 128, 128));
        p.drawText(QPoint(24, 19), QStringLiteral("Welcome"));
    });
    for (const auto& [left, name] : {std::pair{8, "arrow-up"}, std::pair{176, "arrow-down"}}) {
        auto* arrow = new QLabel(bar);
        arrow->setPixmap(pictures.Pixmap(QString::fromLatin1(name)));
        arrow->setGeometry(left, 56, 25, 17);
    }

    // The side bar: its blue edge, the three panels and what the open one holds.
    const int height = windowHeight - body;
    auto* side = new Painted(&window, QRect(0, body, 210, height), [](QPainter& p, const QRect& r) {
        p.fillRect(r, Beige());
        const QColor edge[] = {{197, 218, 244}, {184, 208, 238}, {166, 194, 230}, {43, 109, 209}, {24, 84, 194}};
        for (int k = 0; k < 5; ++k)
            p.fillRect(QRect(205 + k, 0, 1, r.height()), edge[k]);
    });
    Panel(side, QRect(0, 0, 198, 23), QStringLiteral("Info"), false);
    QWidget* model = Panel(side, QRect(0, 22, 198, 389), QStringLiteral("Model Formulation"), true);
    Panel(side, QRect(0, 410, 198, 23), QStringLiteral("Results"), false);
    Text(model, QRect(14, 26, 167, 17), QStringLiteral("Select a category..."), sans, Qt::black);
    auto* setUp = new QLabel(model);
    setUp->setPixmap(pictures.Pixmap(QStringLiteral("tool7")));
    setUp->setAlignment(Qt::AlignCenter);
    setUp->setGeometry(80, 48, 33, 49);
    Text(model, QRect(8, 96, 183, 40), QStringLiteral("Description of scenario to be optimised"), sans, Qt::black,
         Qt::AlignHCenter | Qt::AlignTop, true);
    (new QPushButton(QStringLiteral("..."), model))->setGeometry(8, 144, 25, 17);
    auto* book = new QCheckBox(QStringLiteral("Read about ZELTAN"), model);
    book->setFont(QFont(QStringLiteral("Tahoma"), 8));
    book->setGeometry(56, 144, 133, 17);
    auto* tree = new QTreeWidget(model);
    tree->setHeaderHidden(true);
    tree->setIndentation(14);
    tree->setUniformRowHeights(true);
    tree->setGeometry(8, 176, 185, 217);
    QIcon tops[5], others[9];
    for (int k = 0; k < 5; ++k)
        tops[k] = QIcon(pictures.Pixmap(QStringLiteral("tree-Tree%1").arg(k + 1)));
    for (int k = 0; k < 9; ++k)
        others[k] = QIcon(pictures.Pixmap(QStringLiteral("tree%1").arg(k + 7)));
    std::vector<QTreeWidgetItem*> items;
    int topCount = 0;
    for (const auto& node : kNodes) {
        const QString caption = QString::fromLatin1(node.caption);
        QTreeWidgetItem* item;
        if (node.parent < 0) {
            item = new QTreeWidgetItem(tree, {caption});
            item->setIcon(0, tops[topCount++]);
            QFont bold = tree->font();
            bold.setBold(true);
            item->setFont(0, bold);
            item->setExpanded(true);
        } else {
            QTreeWidgetItem* parent = items[std::size_t(node.parent)];
            item = new QTreeWidgetItem(parent, {caption});
            item->setIcon(0, others[(parent->childCount() - 1) % 9]);
        }
        items.push_back(item);
    }
    Fill(&window, QRect(210, body, 1, height), QColor(192, 192, 192));

    // The welcome page, its picture from the program's picture file.
    QWidget* client = Fill(&window, QRect(211, body, width - 211, height), Qt::white);
    auto* page = new QTextBrowser(client);
    page->setFrameShape(QFrame::NoFrame);
    page->setGeometry(0, 0, width - 209, height + 2);
    page->document()->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("zeltan.png")),
                                  pictures.Image(QStringLiteral("welcome")));
    QFile html(QStringLiteral(ZELTAN_WELCOME_PAGE));
    if (html.open(QIODevice::ReadOnly))
        page->setHtml(QString::fromLatin1(html.readAll())
                          .replace(QStringLiteral("{samples}"),
                                   QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../samples"))
                                       .toHtmlEscaped()));

    window.show();
    window.repaint();
    QCoreApplication::processEvents();
    if (qEnvironmentVariableIsSet("ZELTAN_SAME_WINDOW_STAY"))
        return app.exec();
    return 0;
}
