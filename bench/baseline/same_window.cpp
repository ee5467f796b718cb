// The start-up benchmark's baseline program that shows what the program's main window shows, built
// from plain Qt Widgets: a main window of the program's size with the same menus, a tool bar with
// the same captions and 32-pixel icons, the case name, the side bar's captions and texts, the input
// tree's top captions (bold, expanded) with their children and 16-pixel icons, the tab of the
// welcome page and the welcome page (ZELTAN_WELCOME_PAGE) with a 600 x 480 picture in a
// QTextBrowser, in the program's faces and sizes. It paints the window once and ends, as the
// program does under the benchmark's switch.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QPixmap Square(int size, QColor colour)
{
    QPixmap pixmap(size, size);
    pixmap.fill(colour);
    return pixmap;
}

QLabel* Caption(const QString& text, QWidget* parent, bool bold = true)
{
    auto* label = new QLabel(text, parent);
    label->setFont(QFont(QStringLiteral("Tahoma"), 8, bold ? QFont::Bold : QFont::Normal));
    return label;
}

// The input tree's top captions, each with its children.
const struct {
    const char* caption;
    std::initializer_list<const char*> children;
} kTree[] = {
    {"General inputs",
     {"Already installed capacity", "Operation time fraction of the Load Duration Curves", "Investment cost",
      "Stripping cost", "Fixed cost", "Fuel cost", "External costs", "Cost of primary energy form production",
      "Interest Rate", "Inflation Rate", "Discount Rate", "Price of imported energy"}},
    {"Inputs related to general constraints applied for all cases",
     {"Peak demand satisfaction", "Plant facility operation limits", "Limits on energy generation",
      "Limits on renewable energy potentials", "Primary energy consumption", "Emission limits",
      "Power generation and consumption balancing"}},
    {"Inputs related to specific technologies and activities",
     {"Surface of installed Solar collectors", "Surface of installed Photovoltaics",
      "Annual energy production from wind turbines", "Combined Heat and Power technologies",
      "Primary energy forms production", "Mechanical or thermal desalination"}},
    {"Optional Inputs",
     {"Share of one technology to satisfaction of specific load level", "Share of Renewable Energy produced in the system"}},
    {"Sustainability indicators (criteria)", {}},
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QDir fonts(QStringLiteral("/usr/share/wine/fonts"));
    for (const char* file : {"tahoma.ttf", "tahomabd.ttf", "ms_sans_serif.ttf"})
        if (QFileInfo::exists(fonts.filePath(QString::fromLatin1(file))))
            QFontDatabase::addApplicationFont(fonts.filePath(QString::fromLatin1(file)));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("ZELTAN"));
    QMenuBar* menus = window.menuBar();
    QMenu* file = menus->addMenu(QStringLiteral("&File"));
    for (const char* item : {"New", "Open", "Save", "Export", "Print", "Properties", "Exit"})
        file->addAction(QString::fromLatin1(item));
    QMenu* inputs = menus->addMenu(QStringLiteral("&Inputs"));
    inputs->addAction(QStringLiteral("Model Formulation"));
    inputs->addAction(QStringLiteral("Results"));
    menus->addMenu(QStringLiteral("&Window"));
    QMenu* help = menus->addMenu(QStringLiteral("&Help"));
    for (const char* item : {"Ask ZELTAN Support", "Visit ZELTAN Home Page", "About ZELTAN"})
        help->addAction(QString::fromLatin1(item));

    QToolBar* tools = window.addToolBar(QStringLiteral("Tools"));
    tools->setIconSize(QSize(32, 32));
    tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tools->addWidget(Caption(QStringLiteral("New Case"), tools));
    for (const char* caption : {"New", "Open", "Save", "Export", "Print"})
        tools->addAction(Square(32, QColor(90, 120, 200)), QString::fromLatin1(caption));

    auto* central = new QWidget;
    auto* row = new QHBoxLayout(central);
    auto* side = new QWidget;
    side->setFixedWidth(198);
    auto* sideColumn = new QVBoxLayout(side);
    sideColumn->addWidget(Caption(QStringLiteral("Info"), side));
    sideColumn->addWidget(Caption(QStringLiteral("Model Formulation"), side));
    sideColumn->addWidget(new QLabel(QStringLiteral("Select a category..."), side));
    auto* setUp = new QLabel(side);
    setUp->setPixmap(Square(32, QColor(34, 44, 128)));
    sideColumn->addWidget(setUp);
    sideColumn->addWidget(new QLabel(QStringLiteral("Description of scenario to be optimised"), side));
    sideColumn->addWidget(new QPushButton(QStringLiteral("..."), side));
    auto* book = new QCheckBox(QStringLiteral("Read about ZELTAN"), side);
    book->setFont(QFont(QStringLiteral("Tahoma"), 8));
    sideColumn->addWidget(book);
    auto* tree = new QTreeWidget(side);
    tree->setHeaderHidden(true);
    const QIcon node(Square(16, QColor(200, 160, 230)));
    for (const auto& top : kTree) {
        auto* item = new QTreeWidgetItem(tree, {QString::fromLatin1(top.caption)});
        item->setIcon(0, QIcon(Square(16, QColor(0, 128, 0))));
        QFont bold = item->font(0);
        bold.setBold(true);
        item->setFont(0, bold);
        for (const char* child : top.children)
            (new QTreeWidgetItem(item, {QString::fromLatin1(child)}))->setIcon(0, node);
        item->setExpanded(true);
    }
    sideColumn->addWidget(tree, 1);
    sideColumn->addWidget(Caption(QStringLiteral("Results"), side));
    row->addWidget(side);

    auto* pageColumn = new QVBoxLayout;
    pageColumn->addWidget(Caption(QStringLiteral("Welcome"), central), 0, Qt::AlignLeft);
    auto* page = new QTextBrowser;
    QImage picture(600, 480, QImage::Format_RGB32);
    picture.fill(Qt::white);
    page->document()->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("zeltan.png")), picture);
    QFile html(QStringLiteral(ZELTAN_WELCOME_PAGE));
    if (html.open(QIODevice::ReadOnly))
        page->setHtml(QString::fromLatin1(html.readAll()));
    pageColumn->addWidget(page, 1);
    row->addLayout(pageColumn, 1);
    window.setCentralWidget(central);

    window.resize(1024, 740);
    window.show();
    window.repaint();
    QCoreApplication::processEvents();
    return 0;
}
