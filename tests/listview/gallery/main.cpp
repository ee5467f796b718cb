// Places the list view in its states on one window (empty, a report with its header, check
// boxes, pictures, selection and focus, callback colours, scrolled with its bars, the analysis
// window's design) and saves it as listview-gallery.png in the folder named on the command line.
#include "listview/control/ListView.h"

#include <QApplication>
#include <QDir>
#include <QFocusEvent>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <cstdio>

using namespace lorvax;

namespace {

// All sizes are in pixels. The caption strip adds to a tile's height, so tiles repeat every 312
// pixels across and every 200 down: tile (1, 1) has its caption at (324, 212) and its list at
// (324, 230).
constexpr int kTileWidth = 300, kTileHeight = 170, kCaption = 18, kGap = 12;

// One list on the canvas at tile (column, row), its stored design read from the bag.
ListView* Tile(QWidget* canvas, int column, int row, const char* caption, const platform::PropertyBag& bag = {})
{
    const int x = kGap + column * (kTileWidth + kGap), y = kGap + row * (kTileHeight + kCaption + kGap);
    auto* label = new QLabel(QString::fromLatin1(caption), canvas);
    label->setGeometry(x, y, kTileWidth, kCaption);
    // The canvas is the Qt parent and deletes the list and its label with itself, so callers only
    // borrow the returned pointer.
    auto* lv = new ListView(canvas);
    // The design is read before any column or row exists, so a caller that wants check boxes or
    // another font must put it in the bag and not set it after Fill.
    lv->ReadProperties(bag);
    // Move takes fifteenths of a pixel, hence the factor 15: the width of 300 pixels is passed as
    // 4500.
    lv->Move(x * 15.0, (y + kCaption) * 15.0, kTileWidth * 15.0, kTileHeight * 15.0);
    lv->show();
    lv->Refresh();
    return lv;
}

// Adds the columns under the keys c0, c1 and so on, then the rows. A column without an entry in
// aligns gets 0, one without an entry in widths gets 80.
void Fill(ListView* lv, const QStringList& captions, const QList<int>& widths, const QList<QStringList>& rows,
          const QList<int>& aligns = {})
{
    // Painting stays off while columns and cells are added, and the matching call at the end turns
    // it on again over the finished content.
    lv->SetRedraw(false);
    for (int i = 0; i < captions.size(); ++i)
        lv->AddColumn(QStringLiteral("c%1").arg(i), captions[i], aligns.value(i, 0), widths.value(i, 80));
    for (const QStringList& cells : rows) {
        // The first cell is the item's own text, and the returned index addresses the remaining
        // cells. value(0) gives an empty string for a row without cells, where an index would be
        // out of range.
        const int at = lv->AddItem(cells.value(0));
        for (int c = 1; c < cells.size(); ++c)
            lv->SetItemText(at, c, cells[c]);
    }
    lv->SetRedraw(true);
}

// Runs the list's focus handling directly, without moving the real focus. Qt gives the focus to
// one widget at a time, but three tiles must look focused in the same picture, and the canvas is
// not even shown yet.
void GiveFocus(ListView* lv)
{
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(lv, &in);
}

// Cells are name, path, score and note. Rows stand in falling order of score, which Host relies
// on, and the tiles address rows up to index 4, so at least five are needed. The ampersand in a
// path, the long note and the empty notes are there to be drawn.
const QList<QStringList> kScenarios = {
    {"Base case", "C:\\Zeltan\\input\\base.zeltan", "0.812", "reference"},
    {"High wind", "C:\\Zeltan\\input\\wind & sun.zeltan", "0.774", "more wind farms along the coast line"},
    {"Low demand", "C:\\Zeltan\\input\\low.zeltan", "0.655", ""},
    {"Gas phase-out", "C:\\Zeltan\\input\\gas.zeltan", "0.601", "no new gas plants"},
    {"Hydro", "C:\\Zeltan\\input\\hydro.zeltan", "0.588", ""},
    {"Imports", "C:\\Zeltan\\input\\imports.zeltan", "0.512", "interconnector"},
};

// Pictures of 13 x 13 with soft edges: a disc, a square and a triangle.
QStringList WritePictures(const QString& dir)
{
    // Creates missing parents too, so the output folder itself exists from here on, and an
    // existing folder is no error.
    QDir().mkpath(dir);
    QStringList files;
    const QColor colours[] = {QColor(200, 40, 40), QColor(40, 140, 60), QColor(40, 80, 200)};
    for (int i = 0; i < 3; ++i) {
        QImage image(13, 13, QImage::Format_ARGB32);
        // A new QImage has undefined pixels; without this fill the area around the shape would
        // show leftovers instead of being transparent.
        image.fill(Qt::transparent);
        QPainter p(&image);
        // Antialiasing produces the partly transparent edge pixels that show how the list blends a
        // picture with its background.
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(colours[i]);
        if (i == 0)
            p.drawEllipse(QRectF(0.5, 0.5, 12, 12));
        else if (i == 1)
            p.drawRoundedRect(QRectF(1, 1, 11, 11), 2, 2);
        else
            p.drawPolygon(QPolygonF({QPointF(6.5, 0.5), QPointF(12.5, 12.5), QPointF(0.5, 12.5)}));
        // Painting is ended before the save, as the painter would otherwise stay active on the
        // image until the end of the loop body.
        p.end();
        // The order of this list becomes the picture index when callers add the files one by one:
        // 0 disc, 1 square, 2 triangle.
        files << QDir(dir).filePath(QStringLiteral("picture%1.png").arg(i));
        image.save(files.last());
    }
    return files;
}

// Colours as a host does: the score column by value, one cell marked red, text of a column blue.
struct Host : ICustomDraw {
    // Colours are 0xBBGGRR, so 0x0000FF is red and 0xA00000 a dark blue. The result is true where
    // a colour was set and false for a cell left alone; a colour that is not written keeps the
    // value the list passed in.
    bool CustomDraw(std::int32_t row, std::int32_t column, std::int32_t& BackColor, std::int32_t& ForeColor) override
    {
        if (column == 2) {
            // The row index stands for the score here: rows 0 and 1 hold 0.812 and 0.774 and turn
            // green, the lower scores from row 2 on turn light orange.
            BackColor = row < 2 ? 0xC0F0C0 : 0xC0E0FF;
            return true;
        }
        if (row == 3 && column == 0) {
            BackColor = 0x0000FF;
            ForeColor = 0xFFFFFF;
            return true;
        }
        if (column == 1) {
            ForeColor = 0xA00000;
            return true;
        }
        return false;
    }
};

}  // namespace

// Returns 0 once the picture is saved and 1 if it could not be taken or written, so a script can
// test the exit status.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    const QStringList report = {QStringLiteral("Scenario"), QStringLiteral("Case file"), QStringLiteral("Score"),
                                QStringLiteral("Notes")};

    // Declared after the application object, so the canvas and its tiles are destroyed while the
    // application still exists.
    QWidget canvas;
    canvas.setAutoFillBackground(true);
    QPalette palette = canvas.palette();
    palette.setColor(QPalette::Window, QColor(212, 208, 200));
    canvas.setPalette(palette);
    // Room for four columns and three rows of tiles with a gap on every side: 12 + 4 * 312 = 1260
    // by 12 + 3 * 200 = 612 pixels.
    canvas.resize(kGap + 4 * (kTileWidth + kGap), kGap + 3 * (kTileHeight + kCaption + kGap));

    Tile(&canvas, 0, 0, "Empty, no columns");
    Fill(Tile(&canvas, 1, 0, "Empty with columns"), report, {90, 90, 50, 60}, {});

    ListView* filled = Tile(&canvas, 2, 0, "Report with header (Score right, Notes centred)");
    Fill(filled, report, {80, 90, 45, 80}, kScenarios, {0, 0, 1, 2});

    ListView* pushed = Tile(&canvas, 3, 0, "Pushed header button");
    Fill(pushed, report, {80, 90, 45, 80}, kScenarios, {0, 0, 1, 2});
    // x 120 lies in the second column, which runs from about 80 to 170, and y 8 in the header. No
    // release follows, so the button is still down when the picture is taken.
    pushed->HandleMouseDown(1, 0, 120, 8);

    platform::PropertyBag checks;
    checks.SetEntry(QStringLiteral("Checkboxes"), true);
    ListView* boxes = Tile(&canvas, 0, 1, "Check boxes (row 3 selected)", checks);
    Fill(boxes, report, {110, 170, 45, 80}, kScenarios);
    // Row 3 is both checked and selected, so the picture shows a ticked box on the selection
    // colour too.
    for (int r : {0, 2, 3})
        boxes->SetItemChecked(r, true);
    boxes->SetItemSelected(3, true);

    const QStringList pictures = WritePictures(dir + QStringLiteral("/pictures"));
    ListView* pics = Tile(&canvas, 1, 1, "Pictures 13 x 13 (row 4: failed load)");
    for (const QString& f : pictures)
        pics->AddPicture(f);
    // WritePictures makes no file of this name, so the load fails. It is the fourth picture added,
    // and row 4 refers to it by index 3.
    pics->AddPicture(dir + QStringLiteral("/pictures/missing.png"));
    // Filled by hand because Fill passes no picture index to AddItem.
    pics->SetRedraw(false);
    pics->AddColumn(QStringLiteral("a"), QStringLiteral("Scenario"), 0, 130);
    pics->AddColumn(QStringLiteral("b"), QStringLiteral("Score"), 1, 60);
    for (int r = 0; r < kScenarios.size(); ++r) {
        // Starts at -1 for every row, which appends, so the new row has index r and the text call
        // below can use r.
        int at = -1;
        // Rows 0 to 5 get the pictures 0, 1, 2, 0, 3, 2.
        pics->AddItem(at, kScenarios[r][0], r == 4 ? 3 : r % 3);
        pics->SetItemText(r, 1, kScenarios[r][2]);
    }
    pics->SetRedraw(true);

    platform::PropertyBag both;
    both.SetEntry(QStringLiteral("Checkboxes"), true);
    ListView* picsBoxes = Tile(&canvas, 2, 1, "Pictures and check boxes", both);
    for (const QString& f : pictures)
        picsBoxes->AddPicture(f);
    Fill(picsBoxes, report, {150, 120, 45, 80}, kScenarios);
    picsBoxes->SetItemChecked(1, true);
    // Fill adds its rows without a picture, so the indices are written into the rows afterwards
    // and the list is then refreshed to show them.
    for (int r = 0; r < kScenarios.size(); ++r)
        picsBoxes->Rows().Item(r).PictureIndex = r % 3;
    picsBoxes->Refresh();

    ListView* solid = Tile(&canvas, 3, 1, "Selection, solid focus &HFDD98E (row 4)");
    Fill(solid, report, {80, 90, 45, 60}, kScenarios, {0, 0, 1, 0});
    // Read as 0xBBGGRR this is a light blue: red 8E, green D9, blue FD.
    solid->SetFocusRectColor(0xFDD98E);
    solid->SetItemSelected(1, true);
    solid->SetItemSelected(2, true);
    // The focus goes to row 4 while rows 1 and 2 are selected, so the two markings can be told
    // apart.
    solid->SetSelectedItem(4);
    GiveFocus(solid);

    platform::PropertyBag dottedBag;
    dottedBag.SetEntry(QStringLiteral("SolidFocusRect"), false);
    ListView* dotted = Tile(&canvas, 0, 2, "Dotted focus on a selected row", dottedBag);
    Fill(dotted, report, {80, 90, 45, 60}, kScenarios, {0, 0, 1, 0});
    dotted->SetItemSelected(2, true);
    dotted->SetSelectedItem(2);
    GiveFocus(dotted);

    // Static, so that it outlives the canvas; the list holds a plain pointer to it and may still
    // paint until the canvas is destroyed.
    static Host host;
    ListView* coloured = Tile(&canvas, 1, 2, "Callback colours (row 1 selected)");
    Fill(coloured, report, {80, 90, 45, 60}, kScenarios, {0, 0, 1, 0});
    coloured->SetItemSelected(1, true);
    coloured->SetDrawCallback(&host);

    ListView* scrolled = Tile(&canvas, 2, 2, "Scrolled with bars (row 10, x 120)");
    QList<QStringList> many;
    for (int r = 0; r < 40; ++r)
        many.append({QStringLiteral("Row %1").arg(r), QStringLiteral("cell %1.1").arg(r), QStringLiteral("%1").arg(r * 7),
                     QStringLiteral("cell %1.3").arg(r), QStringLiteral("cell %1.4").arg(r)});
    Fill(scrolled, {QStringLiteral("Name"), QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three"),
                    QStringLiteral("Four")},
         {100, 100, 100, 100, 100}, many, {0, 0, 1, 0, 0});
    // Bar 1 is the vertical one and counts rows, bar 0 the horizontal one and counts pixels. They
    // are set after Fill, when 500 pixels of columns and 40 rows exceed the 300 x 170 tile and
    // there is something to scroll.
    scrolled->Bars().SetValue(1, 10);
    scrolled->Bars().SetValue(0, 120);
    scrolled->DrawList();

    // The analysis window's list: no header, columns fitted to the width, rows of the font plus
    // 4 + 4, Tahoma 8.25 bold on white, its focus colour.
    platform::PropertyBag mca;
    mca.SetEntry(QStringLiteral("ColumnsVisible"), false);
    mca.SetEntry(QStringLiteral("ColumnsAutoSize"), true);
    mca.SetEntry(QStringLiteral("ItemsAutoSize"), false);
    mca.SetEntry(QStringLiteral("PictureWidth"), 16);
    mca.SetEntry(QStringLiteral("PictureHeight"), 16);
    mca.SetEntry(QStringLiteral("BackColor"), qlonglong(0xFFFFFF));
    mca.SetEntry(QStringLiteral("Font"), platform::MakeFont(QStringLiteral("Tahoma"), 8.25, true));
    ListView* analysis = Tile(&canvas, 3, 2, "Analysis window design", mca);
    analysis->SetFocusRectColor(0xFDD98E);
    QList<QStringList> ranked;
    // Spreads three fields over seven columns: name in 0, path in 3, score in 6, the others blank.
    for (const QStringList& s : kScenarios)
        ranked.append({s[0], QString(), QString(), s[1], QString(), QString(), s[2]});
    Fill(analysis, {"", "", "", "", "", "", ""}, {120, 20, 20, 0, 20, 20, 50}, ranked);
    // Columns 0, 1, 2 and 6 remain, 210 pixels as given, which the automatic sizing has to fit to
    // the 300 of the tile. The path keeps its text although its column is hidden.
    for (int c : {3, 4, 5})
        analysis->SetColumnVisible(c, false);
    analysis->SetSelectedItem(0);
    analysis->SetItemSelected(0, true);
    GiveFocus(analysis);

    canvas.show();
    // Handles the events that showing the window has queued before the picture is taken.
    QApplication::processEvents();
    const QImage picture = canvas.grab().toImage();
    const QString path = QDir(dir).filePath(QStringLiteral("listview-gallery.png"));
    // A null picture is caught first; save itself returns false when the file cannot be written.
    if (picture.isNull() || !picture.save(path)) {
        std::fprintf(stderr, "cannot save %s\n", qPrintable(path));
        return 1;
    }
    std::printf("saved %s (%dx%d)\n", qPrintable(path), picture.width(), picture.height());
    return 0;
}
