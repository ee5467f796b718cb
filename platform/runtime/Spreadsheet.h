#pragma once
// Spreadsheet workbooks written as .xlsx files. A workbook is built in memory the way the program
// drives a spreadsheet program (values first, then alignment, merges, borders, fills and bold over
// ranges, then column fitting) and written out in one go by Save. Rows and columns count from 1,
// as the spreadsheet program counts them (column 1 is "A"). Needs no window system.

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

// A block of cells, both corners included.
struct CellRange {
    int firstRow = 1;
    int firstCol = 1;
    int lastRow = 1;
    int lastCol = 1;
    bool Contains(int row, int col) const
    {
        return row >= firstRow && row <= lastRow && col >= firstCol && col <= lastCol;
    }
};

// "A1:C9", "B10" or "$A$1:$C$9" as a range with its corners ordered; nullopt when the text is no
// address.
std::optional<CellRange> ParseCellRange(const QString& address);
// The letters of a column number (1 "A", 27 "AA"); empty below 1.
QString SpreadsheetColumnLetters(int col);

// The colour (0xRRGGBB) of an index of the spreadsheet's default 56-colour palette (40 is
// 0xFFCC99); nullopt outside 1 to 56.
std::optional<uint32_t> PaletteColor(int index);

enum class HAlign : uint8_t { General, Left, Center, Right };
enum class VAlign : uint8_t { Bottom, Center, Top };

// A clustered bar chart of one series, placed on a worksheet. Gradient fills are written as
// solid fills of their first colour.
struct BarChart {
    QString title;                // empty: no title
    bool legend = false;
    QString categoryAxisTitle;
    QString valueAxisTitle;
    QString sheet;                // the sheet that holds the values and categories
    CellRange values;
    std::optional<CellRange> categories;
    bool reverseCategories = false;          // the first category at the top
    bool valueAxisAtMaximumCategory = false; // the value axis crosses at the last category
    bool dataLabels = false;
    std::optional<uint32_t> chartAreaColor;  // 0xRRGGBB
    bool plotAreaNoFill = false;
    std::optional<uint32_t> seriesColor;     // 0xRRGGBB
    double leftPoints = 0;                   // place of the chart's top left corner on the sheet
    double topPoints = 0;
};

struct CellStyle {
    bool bold = false;
    std::optional<uint32_t> fill;  // solid fill 0xRRGGBB
    bool thinBorders = false;      // thin lines on all four sides of the cell
    HAlign hAlign = HAlign::General;
    VAlign vAlign = VAlign::Bottom;
    QString numberFormat;          // the spreadsheet's number format ("0.000"); empty: General
    bool operator<(const CellStyle& o) const;
    bool operator==(const CellStyle& o) const = default;
};

class Worksheet {
public:
    explicit Worksheet(QString name) : name_(std::move(name)) {}

    QString Name() const { return name_; }

    // Cell values. A text cell holds the text as given; a number cell a double.
    void SetText(int row, int col, const QString& text);
    void SetNumber(int row, int col, double value);
    bool HasValue(int row, int col) const;
    bool IsNumber(int row, int col) const;
    QString Text(int row, int col) const;     // "" for a number or an empty cell
    double Number(int row, int col) const;    // 0 for a text or an empty cell
    int LastRow() const;                      // 0 for an empty sheet
    int LastCol() const;

    // Formatting over a range; each adds to what the cells already have.
    void SetAlignment(const CellRange& range, HAlign h, VAlign v);
    void Merge(const CellRange& range);
    // Thin continuous lines on every edge and every inside line of the range, no diagonals.
    void SetThinBorders(const CellRange& range);
    void SetFill(const CellRange& range, uint32_t rgb);
    // False (nothing changed) for an index outside the palette.
    bool SetFillIndex(const CellRange& range, int paletteIndex);
    void SetBold(const CellRange& range);
    // The number format in the spreadsheet program's notation ("0.###", "0;0"), with which a
    // number cell shows its value; empty restores General.
    void SetNumberFormat(const CellRange& range, const QString& format);
    CellStyle Style(int row, int col) const;
    const std::vector<CellRange>& Merges() const { return merges_; }

    // Column widths in characters of the default font's digits.
    void SetColumnWidth(int col, double width);
    std::optional<double> ColumnWidth(int col) const;
    // Fits every column that holds a value to its widest text, as the spreadsheet program's
    // column fitting does: a cell merged across several columns does not count.
    void AutoFitColumns();

    // Page set-up.
    void SetMargins(double leftInches, double rightInches);
    void SetLandscape() { landscape_ = true; }
    void SetPaper(int paperCode) { paper_ = paperCode; }  // 9 is A4
    void ClearPrintArea() {}  // a new sheet has no print area; kept for the callers' sequence

    void AddBarChart(const BarChart& chart) { charts_.push_back(chart); }
    const std::vector<BarChart>& Charts() const { return charts_; }

private:
    friend class Spreadsheet;
    struct Cell {
        bool number = false;
        bool hasValue = false;
        QString text;
        double value = 0;
        CellStyle style;
    };
    template <typename F>
    void ForEach(const CellRange& range, F&& f);

    QString name_;
    std::map<std::pair<int, int>, Cell> cells_;
    std::vector<CellRange> merges_;
    std::map<int, double> widths_;
    std::optional<std::pair<double, double>> margins_;
    bool landscape_ = false;
    int paper_ = 0;
    std::vector<BarChart> charts_;
};

class Spreadsheet {
public:
    Spreadsheet();
    ~Spreadsheet();
    Spreadsheet(const Spreadsheet&) = delete;
    Spreadsheet& operator=(const Spreadsheet&) = delete;

    // Adds a sheet; an empty name gives "Sheet" and the next free number.
    Worksheet& AddSheet(const QString& name = {});
    int SheetCount() const { return int(sheets_.size()); }
    // Sheets count from 1; nullptr outside.
    Worksheet* Sheet(int index);
    const Worksheet* Sheet(int index) const;

    // Writes the workbook to path: into a new file in the same folder (SharedFileWriter, whose
    // mode it keeps: the umask's, or that of the user's own file it replaces), then renamed over
    // path (replace) or only when nothing stands at that name, a link included (!replace); a link
    // at path is replaced, never followed. False with *error on
    // any failure (a sheet name the spreadsheet program refuses is one); an existing file is then
    // left as it was. Texts are written so that a reader shows them as they were set, whatever
    // characters they hold.
    bool Save(const QString& path, bool replace = true, QString* error = nullptr) const;

private:
    std::vector<std::unique_ptr<Worksheet>> sheets_;
};

// A sheet name made from any text (a file name, a case name): the characters a sheet name
// cannot hold ([ ] : * ? / \, those XML cannot hold, an apostrophe first or last) become "_",
// and the name is cut to 31 characters; an empty text gives "Sheet1".
QString SheetNameFrom(const QString& text);

// The folder where workbooks handed to the desktop are written: <data folder>/temp.
QString SpreadsheetTempFolder();

// Makes SpreadsheetTempFolder() when it is missing, open to the users of the data folder and
// keeping its sticky bit (MakeSharedDirectory); true when it is a folder afterwards (a link of
// another user in its place, or on the way to it, is not: *error, when given, then names it and
// its owner and says what to do; else it says why the folder could not be made).
bool MakeSpreadsheetTempFolder(QString* error = nullptr);

// The program's own bookkeeping in SpreadsheetTempFolder(), one of each for every user of a shared
// data folder, named by the user id: the list of this user's exports (".exports.<user id>", its
// lock file the same name with ".lock" added), and the page for the viewer that the capacity
// export writes ("page.<user id>.html").
QString ExportListPath();
QString ViewerPagePath();

// Why an export into SpreadsheetTempFolder() is refused before anything is written: this user's
// list of exports there, or the file path (when given), is another user's that this user may not
// replace (in a sticky folder). Names the file and says what to do; empty when nothing stands in
// the way.
QString ExportRefusal(const QString& path = {});

// The most lines the list of exports holds and its reader reads: a file noted past it (the
// oldest lines go first) is left in the folder.
inline constexpr int kExportListMost = 4096;

// Notes the file at path, which the program has just written into SpreadsheetTempFolder() (a
// workbook, a page for the viewer), as its own, with its identity (device and inode), size and
// time of change, in this user's list (ExportListPath). A file elsewhere is not noted. A line of
// the list that this version does not read (another version's) is kept as it is. The list is
// changed under its lock, as it is then; while another copy of the program holds the lock, or no lock can be had at all (its
// file cannot be made or opened), the note (and the removal below) waits in memory and is made
// once the lock can be had (KeepUntilUnlocked); the program's end names a note never made, with
// the lock's failure (FinishLockedWrites). A lock file of another user is locked read-only.
void RecordExport(const QString& path);

// Removes from SpreadsheetTempFolder() the files this user's program wrote there (those
// RecordExport noted in his list) when written more than a day before now and unchanged since,
// and the temporary files
// of its own saves that never ended when left more than a day before now. The list is read only
// when it is this user's own regular file (opened without following a link or waiting for a
// writer), and a noted file goes only while it is still his own and the very file noted (its inode:
// the file system's device number may change from one mount to the next); lines it does not read
// stay as they are. Every
// other file, a noted file changed or replaced since (a workbook edited and saved in place) and
// other users' temporaries among them, and folders and links stay; a failure leaves the file. The
// folder is reached as the writers reach it, once: past another user's link nothing is removed.
void RemoveOldExports(const QDateTime& now = QDateTime::currentDateTime());

// What the user is told when the workbook at path was written but no program could be started
// to open it: the file is there, where it is, and that nothing opened it.
QString WorkbookNotOpenedMessage(const QString& path);

// Writes the workbook as a new file "<stem>.xlsx" (or "<stem> 2.xlsx", "<stem> 3.xlsx" ...) in
// SpreadsheetTempFolder(), at the first name where nothing stands (a link that leads nowhere
// takes its name too), never over anything, and opens it with the desktop's default
// program through platform::shell(). Returns the file's path, or nullopt with *error. *written
// is the path of the file written, also when no program opened it (*error is then
// WorkbookNotOpenedMessage), and empty when nothing was written. When the desktop's opener, still
// running when this returned, fails later, notOpenedLater is called with the file's path.
std::optional<QString> OpenWorkbookOnDesktop(const Spreadsheet& book, const QString& stem,
                                             QString* error = nullptr, QString* written = nullptr,
                                             std::function<void(const QString& path)> notOpenedLater = {});

}  // namespace platform
