#include "platform/runtime/Spreadsheet.h"

#include "platform/runtime/Files.h"
#include "platform/runtime/HostPath.h"
#include "platform/runtime/Shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>

#include <xlsxwriter.h>
#include <dlfcn.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kMaxRows = 1048576;
constexpr int kMaxCols = 16384;

bool ValidCell(int row, int col) { return row >= 1 && row <= kMaxRows && col >= 1 && col <= kMaxCols; }

// The default palette of the spreadsheet program, indexes 1 to 56.
constexpr uint32_t kPalette[56] = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,
};

int ColumnNumber(const QString& letters)
{
    int n = 0;
    for (QChar c : letters) {
        n = n * 26 + (c.toUpper().unicode() - 'A' + 1);
        if (n > kMaxCols)
            return 0;
    }
    return n;
}

// Advance widths of the default font (11 pt) in units of 1/2048 em, for the printable ASCII
// characters from the blank on; other characters count as a digit.
constexpr int kAdvance[95] = {
    463,  463,  723,  1014, 1040, 1465, 1400, 452,  621,  621,  1022, 1014, 511,  627,  517,  791,
    1038, 1038, 1038, 1038, 1038, 1038, 1038, 1038, 1038, 1038, 548,  548,  1014, 1014, 1014, 941,
    1823, 1185, 1114, 1092, 1260, 1000, 941,  1292, 1276, 516,  653,  1064, 861,  1751, 1322, 1356,
    1058, 1378, 1112, 941,  998,  1314, 1162, 1822, 1063, 998,  959,  628,  791,  628,  1014, 1018,
    586,  981,  1076, 866,  1076, 1019, 625,  964,  1076, 470,  490,  931,  470,  1636, 1076, 1080,
    1076, 1076, 714,  801,  686,  1076, 925,  1464, 887,  927,  809,  714,  943,  714,  1014,
};

// The width in pixels of a text in the default font at 96 dots per inch.
double TextPixels(const QString& text, bool bold)
{
    double units = 0;
    for (QChar c : text) {
        const ushort u = c.unicode();
        units += (u >= 32 && u < 127) ? kAdvance[u - 32] : 1038;
    }
    const double px = units / 2048.0 * (11.0 * 96.0 / 72.0);
    return bold ? px * 1.06 : px;
}

// The text that the General format shows for a number in a fitted column: at most 11
// characters, fewer significant digits until it fits.
QString GeneralText(double v)
{
    for (int digits = 15; digits >= 1; --digits) {
        QString s = QString::number(v, 'g', digits);
        if (s.size() <= 11)
            return s;
    }
    return QString::number(v, 'E', 2);
}

// A column width in characters for a text of px pixels: the digit width is 7 pixels and the
// cell adds 5 pixels of padding, in steps of 1/256 character.
double WidthForPixels(double px) { return std::floor((std::ceil(px) + 5) / 7.0 * 256.0) / 256.0; }

QByteArray Utf8(const QString& s) { return s.toUtf8(); }

// A character that XML 1.0 cannot hold, as a character or as a reference: the control characters
// but tab, line feed and carriage return, and U+FFFE and U+FFFF. Halves of surrogate pairs are
// handled by the callers.
bool OutsideXml(char16_t u)
{
    return (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0xFFFE || u == 0xFFFF;
}

// Whether a character of a cell's text is written as the format's escape "_x" four hex digits
// "_": those that XML cannot hold, which CellText escapes, and carriage return, which the library
// escapes with the other control characters.
bool WrittenAsEscape(char16_t u) { return OutsideXml(u) || u == u'\r'; }

// Whether the underscore at i would begin an escape as written, "_x" four hex digits and "_",
// which readers turn into the character it names: the closing "_" is the text's own, or the
// first character of the next character's escape.
bool EscapeAt(const QString& text, qsizetype i)
{
    if (i + 7 > text.size() || text[i] != u'_' || text[i + 1] != u'x')
        return false;
    for (qsizetype k = i + 2; k < i + 6; ++k) {
        const char16_t d = text[k].unicode();
        if (!((d >= u'0' && d <= u'9') || (d >= u'a' && d <= u'f') || (d >= u'A' && d <= u'F')))
            return false;
    }
    return text[i + 6] == u'_' || WrittenAsEscape(text[i + 6].unicode());
}

// The most characters a cell holds.
constexpr qsizetype kMaxCellText = 32767;

// The characters of a text, a surrogate pair counting once, as the library counts them.
qsizetype CharacterCount(const QString& text)
{
    qsizetype n = text.size();
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        if (text[i].isHighSurrogate() && text[i + 1].isLowSurrogate())
            --n, ++i;
    return n;
}

// A cell's text as the workbook holds it, so that a reader shows the text as it was set: a
// character XML cannot hold is written in the format's escape (_x0001_), and an underscore that
// would start such an escape in what is written is escaped (_x005F_), as the spreadsheet program
// writes them. The library escapes the control characters that XML can hold as references, in
// the same form; they are left to it, so that its length limit counts each as one character.
// Half of a surrogate pair alone names no character and becomes U+FFFD.
QString CellText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
        } else if (c.isSurrogate()) {
            out += QChar(0xFFFD);
        } else if (u == 0 || u == 0xFFFE || u == 0xFFFF) {
            out += QStringLiteral("_x") + QStringLiteral("%1").arg(uint(u), 4, 16, QLatin1Char('0')).toUpper() +
                   QLatin1Char('_');
        } else if (EscapeAt(text, i)) {
            out += QStringLiteral("_x005F_");
        } else {
            out += c;
        }
    }
    return out;
}

// The first character of a sheet name that XML cannot hold, or -1.
qsizetype OutsideXmlAt(const QString& text)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate() || OutsideXml(c.unicode()))
            return i;
    }
    return -1;
}

}  // namespace

bool CellStyle::operator<(const CellStyle& o) const
{
    auto key = [](const CellStyle& s) {
        return std::tuple<bool, bool, uint32_t, bool, int, int, const QString&>(
            s.bold, s.fill.has_value(), s.fill.value_or(0), s.thinBorders, int(s.hAlign), int(s.vAlign), s.numberFormat);
    };
    return key(*this) < key(o);
}

std::optional<CellRange> ParseCellRange(const QString& address)
{
    static const QRegularExpression re(
        QStringLiteral("^\\$?([A-Za-z]{1,3})\\$?(\\d{1,7})(?::\\$?([A-Za-z]{1,3})\\$?(\\d{1,7}))?$"));
    const auto m = re.match(address.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    CellRange r;
    r.firstCol = ColumnNumber(m.captured(1));
    r.firstRow = m.captured(2).toInt();
    r.lastCol = m.captured(3).isEmpty() ? r.firstCol : ColumnNumber(m.captured(3));
    r.lastRow = m.captured(4).isEmpty() ? r.firstRow : m.captured(4).toInt();
    if (!ValidCell(r.firstRow, r.firstCol) || !ValidCell(r.lastRow, r.lastCol))
        return std::nullopt;
    if (r.firstRow > r.lastRow)
        std::swap(r.firstRow, r.lastRow);
    if (r.firstCol > r.lastCol)
        std::swap(r.firstCol, r.lastCol);
    return r;
}

QString SpreadsheetColumnLetters(int col)
{
    QString s;
    while (col > 0) {
        const int d = (col - 1) % 26;
        s.prepend(QChar('A' + d));
        col = (col - 1) / 26;
    }
    return s;
}

std::optional<uint32_t> PaletteColor(int index)
{
    if (index < 1 || index > 56)
        return std::nullopt;
    return kPalette[index - 1];
}

// ---- Worksheet ----

void Worksheet::SetText(int row, int col, const QString& text)
{
    Cell& c = cells_[{row, col}];
    c.number = false;
    c.hasValue = true;
    c.text = text;
    c.value = 0;
}

void Worksheet::SetNumber(int row, int col, double value)
{
    Cell& c = cells_[{row, col}];
    c.number = true;
    c.hasValue = true;
    c.text.clear();
    c.value = value;
}

bool Worksheet::HasValue(int row, int col) const
{
    auto it = cells_.find({row, col});
    return it != cells_.end() && it->second.hasValue;
}

bool Worksheet::IsNumber(int row, int col) const
{
    auto it = cells_.find({row, col});
    return it != cells_.end() && it->second.hasValue && it->second.number;
}

QString Worksheet::Text(int row, int col) const
{
    auto it = cells_.find({row, col});
    return it != cells_.end() ? it->second.text : QString();
}

double Worksheet::Number(int row, int col) const
{
    auto it = cells_.find({row, col});
    return it != cells_.end() ? it->second.value : 0;
}

int Worksheet::LastRow() const
{
    int last = 0;
    for (const auto& [key, cell] : cells_)
        if (cell.hasValue)
            last = std::max(last, key.first);
    return last;
}

int Worksheet::LastCol() const
{
    int last = 0;
    for (const auto& [key, cell] : cells_)
        if (cell.hasValue)
            last = std::max(last, key.second);
    return last;
}

template <typename F>
void Worksheet::ForEach(const CellRange& range, F&& f)
{
    if (!ValidCell(range.firstRow, range.firstCol) || !ValidCell(range.lastRow, range.lastCol))
        return;
    for (int r = range.firstRow; r <= range.lastRow; ++r)
        for (int c = range.firstCol; c <= range.lastCol; ++c)
            f(cells_[{r, c}].style);
}

void Worksheet::SetAlignment(const CellRange& range, HAlign h, VAlign v)
{
    ForEach(range, [&](CellStyle& s) {
        s.hAlign = h;
        s.vAlign = v;
    });
}

void Worksheet::Merge(const CellRange& range)
{
    // A single cell merged changes nothing; a range overlapping an earlier merge replaces it.
    if (range.firstRow == range.lastRow && range.firstCol == range.lastCol)
        return;
    if (!ValidCell(range.firstRow, range.firstCol) || !ValidCell(range.lastRow, range.lastCol))
        return;
    std::erase_if(merges_, [&](const CellRange& m) {
        return !(m.lastRow < range.firstRow || m.firstRow > range.lastRow || m.lastCol < range.firstCol ||
                 m.firstCol > range.lastCol);
    });
    merges_.push_back(range);
}

void Worksheet::SetThinBorders(const CellRange& range)
{
    ForEach(range, [](CellStyle& s) { s.thinBorders = true; });
}

void Worksheet::SetFill(const CellRange& range, uint32_t rgb)
{
    ForEach(range, [&](CellStyle& s) { s.fill = rgb & 0xFFFFFF; });
}

bool Worksheet::SetFillIndex(const CellRange& range, int paletteIndex)
{
    const auto rgb = PaletteColor(paletteIndex);
    if (!rgb)
        return false;
    SetFill(range, *rgb);
    return true;
}

void Worksheet::SetBold(const CellRange& range)
{
    ForEach(range, [](CellStyle& s) { s.bold = true; });
}

void Worksheet::SetNumberFormat(const CellRange& range, const QString& format)
{
    ForEach(range, [&format](CellStyle& s) { s.numberFormat = format; });
}

CellStyle Worksheet::Style(int row, int col) const
{
    auto it = cells_.find({row, col});
    return it != cells_.end() ? it->second.style : CellStyle{};
}

void Worksheet::SetColumnWidth(int col, double width)
{
    if (col >= 1 && col <= kMaxCols)
        widths_[col] = std::clamp(width, 0.0, 255.0);
}

std::optional<double> Worksheet::ColumnWidth(int col) const
{
    auto it = widths_.find(col);
    if (it == widths_.end())
        return std::nullopt;
    return it->second;
}

void Worksheet::AutoFitColumns()
{
    // The cells of merges across several columns, looked up once each.
    std::set<std::pair<int, int>> spanning;
    for (const CellRange& m : merges_)
        if (m.firstCol != m.lastCol)
            for (int r = m.firstRow; r <= m.lastRow; ++r)
                for (int c = m.firstCol; c <= m.lastCol; ++c)
                    spanning.emplace(r, c);
    std::map<int, double> widest;
    for (const auto& [key, cell] : cells_) {
        if (!cell.hasValue || spanning.count(key))
            continue;
        const int col = key.second;
        const QString shown = cell.number ? GeneralText(cell.value) : cell.text;
        double px = 0;
        // A text of several lines is as wide as its widest line.
        for (const QString& line : shown.split(QLatin1Char('\n')))
            px = std::max(px, TextPixels(line, cell.style.bold));
        double& w = widest[col];
        w = std::max(w, px);
    }
    for (const auto& [col, px] : widest)
        SetColumnWidth(col, px > 0 ? WidthForPixels(px) : 0.0);
}

void Worksheet::SetMargins(double leftInches, double rightInches)
{
    margins_ = std::pair(leftInches, rightInches);
}

// ---- Spreadsheet ----

Spreadsheet::Spreadsheet() = default;
Spreadsheet::~Spreadsheet() = default;

Worksheet& Spreadsheet::AddSheet(const QString& name)
{
    QString n = name;
    if (n.isEmpty()) {
        for (int i = int(sheets_.size()) + 1;; ++i) {
            n = QStringLiteral("Sheet%1").arg(i);
            bool taken = false;
            for (const auto& s : sheets_)
                taken = taken || s->Name().compare(n, Qt::CaseInsensitive) == 0;
            if (!taken)
                break;
        }
    }
    sheets_.push_back(std::make_unique<Worksheet>(n));
    return *sheets_.back();
}

Worksheet* Spreadsheet::Sheet(int index)
{
    return index >= 1 && index <= int(sheets_.size()) ? sheets_[index - 1].get() : nullptr;
}

const Worksheet* Spreadsheet::Sheet(int index) const
{
    return index >= 1 && index <= int(sheets_.size()) ? sheets_[index - 1].get() : nullptr;
}

namespace {

// The spreadsheet library is loaded with the first workbook written, not with the program: most
// sessions write none, and the library with the ones it needs would add to every start-up. Its
// functions are reached through these pointers of the same names, which the calls below find
// before the library's declarations.
#define ZELTAN_XLSX_FUNCTIONS(X)                                                                             \
    X(workbook_new) X(workbook_add_format) X(workbook_validate_sheet_name) X(workbook_add_worksheet)            \
    X(workbook_add_chart) X(workbook_close) X(format_set_bold) X(format_set_pattern) X(format_set_bg_color)     \
    X(format_set_border) X(format_set_align) X(format_set_num_format) X(lxw_strerror) X(worksheet_set_column) X(worksheet_merge_range)  \
    X(worksheet_write_blank) X(worksheet_write_number) X(worksheet_write_string) X(worksheet_set_margins)       \
    X(worksheet_set_landscape) X(worksheet_set_paper) X(worksheet_insert_chart_opt) X(chart_add_series)        \
    X(chart_series_set_values) X(chart_series_set_categories) X(chart_series_set_labels)                       \
    X(chart_series_set_fill) X(chart_title_off) X(chart_title_set_name) X(chart_legend_set_position)           \
    X(chart_axis_set_name) X(chart_axis_set_reverse) X(chart_axis_set_crossing_max) X(chart_axis_set_position) \
    X(chart_chartarea_set_fill) X(chart_plotarea_set_fill)
#define ZELTAN_XLSX_POINTER(f) decltype(&::f) f = nullptr;
ZELTAN_XLSX_FUNCTIONS(ZELTAN_XLSX_POINTER)
#undef ZELTAN_XLSX_POINTER

// Loads the library once; "" when every function was found, else what went wrong.
const QString& LoadXlsxLibrary()
{
    static const QString problem = [] {
        void* handle = ::dlopen(ZELTAN_XLSXWRITER_SONAME, RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return QStringLiteral("The spreadsheet library could not be loaded: %1").arg(QString::fromLocal8Bit(::dlerror()));
        QStringList missing;
#define ZELTAN_XLSX_RESOLVE(f)                                                   \
    f = reinterpret_cast<decltype(&::f)>(::dlsym(handle, #f));                  \
    if (!f)                                                                      \
        missing << QStringLiteral(#f);
        ZELTAN_XLSX_FUNCTIONS(ZELTAN_XLSX_RESOLVE)
#undef ZELTAN_XLSX_RESOLVE
        if (!missing.isEmpty())
            return QStringLiteral("The spreadsheet library %1 lacks %2.")
                .arg(QStringLiteral(ZELTAN_XLSXWRITER_SONAME), missing.join(QStringLiteral(", ")));
        return QString();
    }();
    return problem;
}
#undef ZELTAN_XLSX_FUNCTIONS

class Writer {
public:
    explicit Writer(lxw_workbook* wb) : wb_(wb) {}

    lxw_format* Format(const CellStyle& s)
    {
        if (s == CellStyle{})
            return nullptr;
        auto it = formats_.find(s);
        if (it != formats_.end())
            return it->second;
        lxw_format* f = workbook_add_format(wb_);
        if (s.bold)
            format_set_bold(f);
        if (s.fill) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, *s.fill);
        }
        if (s.thinBorders)
            format_set_border(f, LXW_BORDER_THIN);
        switch (s.hAlign) {
        case HAlign::Left: format_set_align(f, LXW_ALIGN_LEFT); break;
        case HAlign::Center: format_set_align(f, LXW_ALIGN_CENTER); break;
        case HAlign::Right: format_set_align(f, LXW_ALIGN_RIGHT); break;
        case HAlign::General: break;
        }
        switch (s.vAlign) {
        case VAlign::Center: format_set_align(f, LXW_ALIGN_VERTICAL_CENTER); break;
        case VAlign::Top: format_set_align(f, LXW_ALIGN_VERTICAL_TOP); break;
        case VAlign::Bottom: break;
        }
        if (!s.numberFormat.isEmpty())
            format_set_num_format(f, s.numberFormat.toUtf8().constData());
        formats_[s] = f;
        return f;
    }

private:
    lxw_workbook* wb_;
    std::map<CellStyle, lxw_format*> formats_;
};

QString LibraryError(lxw_error e) { return QString::fromUtf8(lxw_strerror(e)); }

// Whether anything stands at path, a link that leads nowhere included.
bool AnythingAt(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

}  // namespace

bool Spreadsheet::Save(const QString& path, bool replace, QString* error) const
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const QFileInfo target(path);
    if (!replace && AnythingAt(path))
        return fail(QStringLiteral("%1 already exists.").arg(path));
    if (const QString& problem = LoadXlsxLibrary(); !problem.isEmpty())
        return fail(problem);
    // The library writes the whole file at close; it goes to a new file beside the target, the
    // owner's alone until it is complete. The folder may be every user's (the temp folder of the
    // data folder): the library writes to the file made, whatever stands at any name meanwhile.
    SharedFileWriter file(path);
    struct stat made {};
    if (!file.Made() || ::fstat(file.Descriptor(), &made) != 0 || ::fchmod(file.Descriptor(), 0600) != 0)
        return fail(QStringLiteral("Cannot write in %1: %2").arg(target.absolutePath(), file.Failure().isEmpty() ? QString::fromLocal8Bit(std::strerror(errno)) : file.Failure()));

    lxw_workbook* wb = workbook_new(QFile::encodeName(file.DescriptorPath()).constData());
    if (!wb)
        return fail(QStringLiteral("The spreadsheet library could not start a workbook."));
    Writer writer(wb);
    QString problem;
    auto check = [&](lxw_error e, const QString& what) {
        if (e != LXW_NO_ERROR && problem.isEmpty())
            problem = QStringLiteral("%1: %2").arg(what, LibraryError(e));
    };

    const std::vector<std::unique_ptr<Worksheet>>& sheets = sheets_;
    std::vector<const Worksheet*> list;
    for (const auto& s : sheets)
        list.push_back(s.get());
    if (list.empty()) {
        workbook_add_worksheet(wb, nullptr);
    }
    std::vector<std::pair<const Worksheet*, lxw_worksheet*>> written;
    for (const Worksheet* s : list) {
        // The library takes characters that the workbook's XML cannot hold.
        if (const qsizetype bad = OutsideXmlAt(s->Name()); bad >= 0) {
            problem = QStringLiteral("Sheet name \"%1\": the character U+%2 cannot stand in a sheet name.")
                          .arg(s->Name())
                          .arg(uint(s->Name()[bad].unicode()), 4, 16, QLatin1Char('0'));
            break;
        }
        const QByteArray name = Utf8(s->Name());
        const lxw_error valid = workbook_validate_sheet_name(wb, name.constData());
        if (valid != LXW_NO_ERROR) {
            check(valid, QStringLiteral("Sheet name \"%1\"").arg(s->Name()));
            break;
        }
        lxw_worksheet* ws = workbook_add_worksheet(wb, name.constData());
        if (!ws) {
            problem = QStringLiteral("The spreadsheet library could not add the sheet \"%1\".").arg(s->Name());
            break;
        }
        written.emplace_back(s, ws);
    }

    for (const auto& [s, ws] : written) {
        if (!problem.isEmpty())
            break;
        for (const auto& [key, cell] : s->cells_)
            if (!ValidCell(key.first, key.second)) {
                problem = QStringLiteral("The sheet \"%1\" needs more rows or columns than a workbook holds "
                                         "(%2 rows, %3 columns): row %4, column %5.")
                              .arg(s->Name())
                              .arg(kMaxRows)
                              .arg(kMaxCols)
                              .arg(key.first)
                              .arg(key.second);
                break;
            }
        if (!problem.isEmpty())
            break;
        for (const auto& [col, w] : s->widths_)
            check(worksheet_set_column(ws, lxw_col_t(col - 1), lxw_col_t(col - 1), w, nullptr),
                  QStringLiteral("Column width"));
        // Merges first: the library writes an empty first cell and blanks; the cells written
        // after them carry their own values and formats.
        for (const CellRange& m : s->merges_) {
            check(worksheet_merge_range(ws, lxw_row_t(m.firstRow - 1), lxw_col_t(m.firstCol - 1),
                                        lxw_row_t(m.lastRow - 1), lxw_col_t(m.lastCol - 1), "",
                                        writer.Format(s->Style(m.firstRow, m.firstCol))),
                  QStringLiteral("Merge"));
        }
        for (const auto& [key, cell] : s->cells_) {
            const lxw_row_t r = lxw_row_t(key.first - 1);
            const lxw_col_t c = lxw_col_t(key.second - 1);
            lxw_format* f = writer.Format(cell.style);
            if (!cell.hasValue) {
                if (f)
                    check(worksheet_write_blank(ws, r, c, f), QStringLiteral("Cell"));
            } else if (cell.number) {
                check(worksheet_write_number(ws, r, c, cell.value, f), QStringLiteral("Cell"));
            } else if (cell.text.isEmpty()) {
                check(worksheet_write_blank(ws, r, c, f), QStringLiteral("Cell"));
            } else if (const qsizetype length = CharacterCount(cell.text); length > kMaxCellText) {
                if (problem.isEmpty())
                    problem = QStringLiteral("Cell %1%2: the text has %3 characters; a cell holds at most %4.")
                                  .arg(SpreadsheetColumnLetters(key.second))
                                  .arg(key.first)
                                  .arg(length)
                                  .arg(kMaxCellText);
            } else {
                const QByteArray text = Utf8(CellText(cell.text));
                check(worksheet_write_string(ws, r, c, text.constData(), f),
                      QStringLiteral("Cell %1%2").arg(SpreadsheetColumnLetters(key.second)).arg(key.first));
            }
        }
        if (s->margins_)
            worksheet_set_margins(ws, s->margins_->first, s->margins_->second, -1, -1);
        if (s->landscape_)
            worksheet_set_landscape(ws);
        if (s->paper_ > 0 && s->paper_ < 256)
            worksheet_set_paper(ws, uint8_t(s->paper_));

        for (const BarChart& b : s->charts_) {
            lxw_chart* chart = workbook_add_chart(wb, LXW_CHART_BAR);
            if (!chart) {
                problem = QStringLiteral("The spreadsheet library could not add a chart.");
                break;
            }
            const QByteArray sheetName = Utf8(b.sheet.isEmpty() ? s->Name() : b.sheet);
            lxw_chart_series* series = chart_add_series(chart, nullptr, nullptr);
            chart_series_set_values(series, sheetName.constData(), lxw_row_t(b.values.firstRow - 1),
                                    lxw_col_t(b.values.firstCol - 1), lxw_row_t(b.values.lastRow - 1),
                                    lxw_col_t(b.values.lastCol - 1));
            if (b.categories)
                chart_series_set_categories(series, sheetName.constData(), lxw_row_t(b.categories->firstRow - 1),
                                            lxw_col_t(b.categories->firstCol - 1),
                                            lxw_row_t(b.categories->lastRow - 1),
                                            lxw_col_t(b.categories->lastCol - 1));
            const QByteArray title = Utf8(b.title);
            if (b.title.isEmpty())
                chart_title_off(chart);
            else
                chart_title_set_name(chart, title.constData());
            if (!b.legend)
                chart_legend_set_position(chart, LXW_CHART_LEGEND_NONE);
            // In a bar chart the category axis is the chart's y axis, the values its x axis.
            lxw_chart_axis* categoryAxis = chart->y_axis;
            lxw_chart_axis* valueAxis = chart->x_axis;
            const QByteArray catTitle = Utf8(b.categoryAxisTitle);
            const QByteArray valTitle = Utf8(b.valueAxisTitle);
            if (!b.categoryAxisTitle.isEmpty())
                chart_axis_set_name(categoryAxis, catTitle.constData());
            if (!b.valueAxisTitle.isEmpty())
                chart_axis_set_name(valueAxis, valTitle.constData());
            if (b.reverseCategories)
                chart_axis_set_reverse(categoryAxis);
            if (b.valueAxisAtMaximumCategory) {
                chart_axis_set_crossing_max(categoryAxis);
                chart_axis_set_position(categoryAxis, LXW_CHART_AXIS_POSITION_BETWEEN);
            }
            if (b.dataLabels)
                chart_series_set_labels(series);
            if (b.chartAreaColor) {
                lxw_chart_fill fill{};
                fill.color = *b.chartAreaColor;
                chart_chartarea_set_fill(chart, &fill);
            }
            if (b.plotAreaNoFill) {
                lxw_chart_fill fill{};
                fill.none = 1;
                chart_plotarea_set_fill(chart, &fill);
            }
            if (b.seriesColor) {
                lxw_chart_fill fill{};
                fill.color = *b.seriesColor;
                chart_series_set_fill(series, &fill);
            }
            lxw_chart_options opt{};
            opt.x_offset = int32_t(std::lround(b.leftPoints * 96.0 / 72.0));
            opt.y_offset = int32_t(std::lround(b.topPoints * 96.0 / 72.0));
            check(worksheet_insert_chart_opt(ws, 0, 0, chart, &opt), QStringLiteral("Chart"));
        }
    }

    const lxw_error closed = workbook_close(wb);
    if (problem.isEmpty() && closed != LXW_NO_ERROR)
        problem = QStringLiteral("Writing %1 failed: %2").arg(path, LibraryError(closed));
    if (!problem.isEmpty())
        return fail(problem);  // the new file goes with the writer
    // The file gets back the mode the writer made it with, set on the file itself; without
    // replace nothing at the name is ever replaced.
    if (::fchmod(file.Descriptor(), made.st_mode & 07777) != 0 || !file.Publish(replace))
        return fail(QStringLiteral("Cannot write %1: %2")
                        .arg(path, file.Failure().isEmpty() ? QString::fromLocal8Bit(std::strerror(errno)) : file.Failure()));
    return true;
}

QString SheetNameFrom(const QString& text)
{
    QString name;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
            name += c;
            name += text[++i];
        } else if (c.isSurrogate() || OutsideXml(c.unicode()) || c == u'\t' || c == u'\n' || c == u'\r' ||
                   QStringView(u"[]:*?/\\").contains(c)) {
            name += u'_';
        } else {
            name += c;
        }
    }
    name = name.left(31);
    if (!name.isEmpty() && name.back().isHighSurrogate())
        name.chop(1);  // a pair cut in two
    if (name.isEmpty())
        return QStringLiteral("Sheet1");
    if (name.front() == u'\'')
        name.front() = u'_';
    if (name.back() == u'\'')
        name.back() = u'_';
    return name;
}

QString SpreadsheetTempFolder() { return DataFolder() + QStringLiteral("/temp"); }

bool MakeSpreadsheetTempFolder(QString* error)
{
    const QString folder = SpreadsheetTempFolder();
    // Made open to the users of the data folder, keeping its sticky bit; a link of another user
    // in its place, or on the way to it, is refused.
    const QString data = QFileInfo(folder).absolutePath();
    return MakeDirectory(data, error) && MakeSharedDirectory(folder, error);
}

namespace {

// The list of the files this user's program wrote into the exports folder, kept in that folder:
// a line of each, "<device>:<inode> <size> <modification time in nanoseconds since 1970> <name>"
// (earlier versions wrote "<size> <time> <name>", which is still read). A line of another form
// (another version's, sharing the data folder) is kept as it is whenever the list is written. Each
// user of a shared data folder has his own, which no other user's export or start-up reads or
// replaces.
QString ExportListName()
{
    return QStringLiteral(".exports.%1").arg(::geteuid());
}
QString ExportListPath(const QString& folder)
{
    return folder + QLatin1Char('/') + ExportListName();
}
QString ExportListLock(const QString& folder) { return ExportListPath(folder) + QStringLiteral(".lock"); }

// The longest line of the list: four numbers, a colon, three blanks, a file name and the line end.
constexpr qint64 kExportLineMost = 4 * 20 + 4 + NAME_MAX + 1;

struct ExportEntry {
    qint64 size = 0;
    qint64 modified = 0;
    QString name;
    // The file's identity, when the line noted it (all but those of earlier versions).
    std::optional<std::pair<dev_t, ino_t>> identity;
    uid_t owner = 0;  // of the file in the folder; not noted
    // A line of the list that is not read as an entry, without its line end: written back as it is.
    std::optional<QByteArray> unread;
};

// The names the program writes into the list: a file name of the folder itself, nothing that
// leads up or down the folders, and no control character (a line end would make two lines).
bool BareName(QByteArrayView name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') &&
           std::none_of(name.begin(), name.end(), [](char c) { return uchar(c) < 0x20 || c == 0x7f; });
}

// The size, time of change, identity and owner of the regular file name in the folder open as
// folderFd (the name itself is not followed when it is a link); nullopt for anything else.
std::optional<ExportEntry> ExportEntryOf(int folderFd, const QString& name)
{
    const QByteArray bytes = QFile::encodeName(name);
    struct stat st {};
    if (folderFd < 0 || !BareName(bytes) || ::fstatat(folderFd, bytes.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(st.st_mode))
        return std::nullopt;
    return ExportEntry{qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, name,
                       std::pair{st.st_dev, st.st_ino}, st.st_uid, std::nullopt};
}

// Whether current, the file in the folder now, is still the file the entry noted: the user's (me)
// own, of the size and time noted, and the same file when the entry noted which. The file is told
// by its inode: the device number a file system is given may change from one mount to the next
// (a network or user-space file system), and the file is looked at in the folder it was noted in.
bool StillAsNoted(const ExportEntry& noted, const ExportEntry& current, uid_t me)
{
    return current.owner == me && current.size == noted.size && current.modified == noted.modified &&
           (!noted.identity || (current.identity && noted.identity->second == current.identity->second));
}

// The entry of a line of the list (without its line end); nullopt for a line that is none.
std::optional<ExportEntry> ParseExportLine(QByteArrayView line)
{
    // The next field, up to a blank, taken off the line.
    auto next = [&line]() -> std::optional<QByteArrayView> {
        const qsizetype blank = line.indexOf(' ');
        if (blank < 0)
            return std::nullopt;
        const QByteArrayView field = line.first(blank);
        line = line.sliced(blank + 1);
        return field;
    };
    ExportEntry e;
    std::optional<QByteArrayView> size = next();
    // "<device>:<inode>" first, in the lines of this version.
    if (const qsizetype colon = size ? size->indexOf(':') : -1; colon >= 0) {
        bool device = false, inode = false;
        e.identity = std::pair{dev_t(size->first(colon).toULongLong(&device)),
                               ino_t(size->sliced(colon + 1).toULongLong(&inode))};
        if (!device || !inode)
            return std::nullopt;
        size = next();
    }
    const std::optional<QByteArrayView> time = size ? next() : std::nullopt;
    bool sized = false, timed = false;
    if (time) {
        e.size = size->toLongLong(&sized);
        e.modified = time->toLongLong(&timed);
    }
    if (!sized || !timed || !BareName(line))
        return std::nullopt;
    e.name = QString::fromUtf8(line);
    return e;
}

// The first kExportListMost whole lines of the list in the folder open as folderFd: those that name
// a file of the folder as entries, every other line as it is (unread); the rest of a longer list is
// not read. Only
// this user's own regular file at the list's name is his list: it is opened in the folder without
// following a link and without waiting (a FIFO another user put there would hold the start-up up),
// and anything else is no list.
QList<ExportEntry> ReadExportList(int folderFd)
{
    QList<ExportEntry> list;
    const int fd = folderFd < 0 ? -1
                                : ::openat(folderFd, QFile::encodeName(ExportListName()).constData(),
                                           O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        if (fd >= 0)
            ::close(fd);
        return list;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return list;
    }
    const QByteArray bytes = file.read(qint64(kExportListMost) * kExportLineMost);
    // Whole lines only: a line cut by the bound is no line.
    for (QByteArrayView rest(bytes); list.size() < kExportListMost;) {
        const qsizetype end = rest.indexOf('\n');
        if (end < 0)
            break;
        if (std::optional<ExportEntry> e = ParseExportLine(rest.first(end)))
            list.append(std::move(*e));
        else
            list.append(ExportEntry{0, 0, QString(), std::nullopt, 0, rest.first(end).toByteArray()});
        rest = rest.sliced(end + 1);
    }
    return list;
}

void WriteExportList(const QString& folder, const QList<ExportEntry>& list)
{
    QByteArray bytes;
    bytes.reserve(list.size() * 96);
    auto number = [&bytes](auto value, char after) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        bytes.append(digits, end - digits).append(after);
    };
    for (const ExportEntry& e : list) {
        if (e.unread) {
            bytes.append(*e.unread).append('\n');
            continue;
        }
        if (e.identity) {
            number(quint64(e.identity->first), ':');
            number(quint64(e.identity->second), ' ');
        }
        number(e.size, ' ');
        number(e.modified, ' ');
        bytes.append(e.name.toUtf8()).append('\n');
    }
    // The data folder may be shared by users: the list is every user's to read, and another
    // user's list, or a link, is replaced by a new file, as the list's lock file is taken by each.
    // A list not written keeps files, never removes one.
    SaveSharedFile(ExportListPath(folder), bytes, nullptr, 0444, true);
}

// Removes, under the list's lock, the noted files of the folder (open as folderFd) written
// before limit and unchanged since.
void RemoveNotedExports(const QString& folder, int folderFd, qint64 limit)
{
    // Names are looked at and removed in the folder itself: a link is removed as a link, never
    // followed, and no name leads out of the folder.
    if (folderFd < 0)
        return;
    const QList<ExportEntry> list = ReadExportList(folderFd);
    QList<ExportEntry> kept;
    const uid_t me = ::geteuid();
    for (const ExportEntry& e : list) {
        if (e.unread) {
            kept.append(e);  // another version's, which that version looks after
            continue;
        }
        // A file gone, changed or replaced since the program wrote it is no longer the program's.
        const std::optional<ExportEntry> current = ExportEntryOf(folderFd, e.name);
        if (!current || !StillAsNoted(e, *current, me))
            continue;
        if (e.modified >= limit || ::unlinkat(folderFd, QFile::encodeName(e.name).constData(), 0) != 0)
            kept.append(e);  // too new, or it could not go: the next start-up looks again
    }
    if (kept.size() != list.size())
        WriteExportList(folder, kept);
}

// Changes of a folder's list in the order asked for: a file noted, or the old files removed.
struct ExportChange {
    std::optional<ExportEntry> noted;
    qint64 removeBefore = 0;
};

// The changes of each folder's list that wait for its lock, which another copy of the program
// holds (inside its own change of the list, or stopped there), or which cannot be had at all:
// none is made without the lock, where that copy would write its older list over it.
QMutex g_exportsMutex;
std::map<QString, QList<ExportChange>> g_exportChanges;
// Why the lock of a folder's list could not be had at the last attempt, naming the lock file;
// empty while another copy held it.
std::map<QString, QString> g_exportLockFailures;

// Makes the folder's waiting changes on its list as it is, under the lock, asked for waiting at
// most waitMs; false while another copy holds it, or while no lock can be had (its file cannot be
// made or opened): the changes then wait, and a list not changed keeps files, never removes one.
// The folder is the one the caller holds open as heldFolder, else it is reached here.
bool ChangeExportList(const QString& folder, int waitMs, int heldFolder = -1)
{
    QMutexLocker guard(&g_exportsMutex);
    QList<ExportChange>& changes = g_exportChanges[folder];
    if (changes.isEmpty())
        return true;
    const FileLock lock(ExportListLock(folder), waitMs);
    if (!lock.Locked()) {
        g_exportLockFailures[folder] = lock.Failure();
        return false;
    }
    g_exportLockFailures.erase(folder);
    const int folderFd = heldFolder >= 0 ? heldFolder : OpenFolder(folder);
    for (const ExportChange& change : changes) {
        if (!change.noted) {
            RemoveNotedExports(folder, folderFd, change.removeBefore);
            continue;
        }
        QList<ExportEntry> list = ReadExportList(folderFd);
        list.removeIf([&](const ExportEntry& e) { return !e.unread && e.name == change.noted->name; });
        if (list.size() >= kExportListMost)
            list.remove(0, list.size() - kExportListMost + 1);  // the oldest stay in the folder, unnoted
        list.append(*change.noted);
        WriteExportList(folder, list);
    }
    if (folderFd >= 0 && folderFd != heldFolder)
        ::close(folderFd);
    changes.clear();
    return true;
}

// What would be lost should the folder's changes never be made: the files that would stay
// unnoted, and so would not be removed.
QString UnnotedExports(const QString& folder)
{
    QMutexLocker guard(&g_exportsMutex);
    QStringList names;
    for (const ExportChange& change : g_exportChanges[folder])
        if (change.noted)
            names << change.noted->name;
    if (names.isEmpty())
        return {};
    const QString list = QDir::toNativeSeparators(ExportListPath(folder));
    const QString failure = g_exportLockFailures[folder];
    return QStringLiteral("%1: the note of %2, which the program therefore will not remove")
        .arg(failure.isEmpty() ? list : QStringLiteral("%1 (%2)").arg(list, failure), names.join(QStringLiteral(", ")));
}

// Asks for the change on the folder's list: made at once (in the folder the caller holds open as
// heldFolder, when given) when the list's lock is free, else kept and made from the event loop
// once it is.
void ChangeExportListOrKeep(const QString& folder, ExportChange change, int heldFolder = -1)
{
    {
        QMutexLocker guard(&g_exportsMutex);
        g_exportChanges[folder].append(std::move(change));
    }
    if (!ChangeExportList(folder, 0, heldFolder))
        KeepUntilUnlocked(
            ExportListLock(folder), [folder](int waitMs) { return ChangeExportList(folder, waitMs); },
            [folder] { return UnnotedExports(folder); });
}

}  // namespace

QString ExportListPath() { return ExportListPath(SpreadsheetTempFolder()); }

QString ViewerPagePath() { return SpreadsheetTempFolder() + QStringLiteral("/page.%1.html").arg(::geteuid()); }

QString ExportRefusal(const QString& path)
{
    if (QString why = SharedNameRefusal(ExportListPath(SpreadsheetTempFolder())); !why.isEmpty())
        return why;
    return path.isEmpty() ? QString() : SharedNameRefusal(path);
}

void RecordExport(const QString& path)
{
    const QFileInfo file(path);
    const QString folder = SpreadsheetTempFolder();
    if (QDir::cleanPath(file.absolutePath()) != QDir::cleanPath(QFileInfo(folder).absoluteFilePath()))
        return;
    const int folderFd = OpenFolder(folder);
    // Another copy of the program may note its exports too.
    if (const std::optional<ExportEntry> entry = ExportEntryOf(folderFd, file.fileName()))
        ChangeExportListOrKeep(folder, ExportChange{entry, 0}, folderFd);
    if (folderFd >= 0)
        ::close(folderFd);
}

void RemoveOldExports(const QDateTime& now)
{
    const QString path = SpreadsheetTempFolder();
    // The folder is reached as the writers reach it, past no other user's link, and its names are
    // looked at and removed in it: a link in it is never followed.
    const int fd = OpenFolder(path);
    DIR* folder = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!folder) {
        if (fd >= 0)
            ::close(fd);
        return;
    }
    const qint64 limit = now.addDays(-1).toMSecsSinceEpoch() * 1000000;
    ChangeExportListOrKeep(path, ExportChange{std::nullopt, limit}, fd);
    // The hidden temporary files of the program's saves that never ended: ".<name>.<12 hex
    // digits>.tmp", and ".<name>.xlsx.<6 letters or digits>" of earlier workbook saves; only this
    // user's own: another user's in a shared folder may be a save still under way. The whole name
    // must match: such a name with a line end after it is another file.
    static const QRegularExpression unfinished(QRegularExpression::anchoredPattern(
        QStringLiteral("\\..*\\.[0-9a-f]{12}\\.tmp|\\..+\\.xlsx\\.[A-Za-z0-9]{6}")));
    const uid_t me = ::geteuid();
    while (const dirent* entry = ::readdir(folder)) {
        const char* name = entry->d_name;
        struct stat st {};
        if (name[0] != '.' || ::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != me || qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec >= limit ||
            !unfinished.match(QFile::decodeName(name)).hasMatch())
            continue;
        ::unlinkat(fd, name, 0);  // a file that cannot go stays for the next start
    }
    ::closedir(folder);
}

QString WorkbookNotOpenedMessage(const QString& path)
{
    return QStringLiteral("The workbook was written as %1, but no program could be started to open it. "
                          "Open it from that folder with a spreadsheet program.")
        .arg(QDir::toNativeSeparators(path));
}

std::optional<QString> OpenWorkbookOnDesktop(const Spreadsheet& book, const QString& stem, QString* error,
                                             QString* written, std::function<void(const QString& path)> notOpenedLater)
{
    if (written)
        written->clear();
    const QString folder = SpreadsheetTempFolder();
    if (QString why; !MakeSpreadsheetTempFolder(&why)) {
        if (error)
            *error = QStringLiteral("Cannot create the folder %1.\n%2").arg(folder, why);
        return std::nullopt;
    }
    if (const QString why = ExportRefusal(); !why.isEmpty()) {
        if (error)
            *error = why;
        return std::nullopt;
    }
    QString base = stem;
    base.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f\\x7f]")), QStringLiteral("_"));
    if (base.isEmpty())
        base = QStringLiteral("Book");
    QString lastError;
    // The numbers go on for as long as names are taken; a folder holds far fewer files.
    for (qint64 n = 1; n > 0; ++n) {
        const QString path = folder + QLatin1Char('/') + base + (n == 1 ? QString() : QStringLiteral(" %1").arg(n)) +
                             QStringLiteral(".xlsx");
        // Anything at the name takes it, a link that leads nowhere too, which the save would
        // not replace.
        if (AnythingAt(path))
            continue;
        if (!book.Save(path, false, &lastError)) {
            // Another program took the name between the test and the rename: try the next one.
            if (AnythingAt(path))
                continue;
            break;
        }
        RecordExport(path);
        if (written)
            *written = path;
        std::function<void()> failedLater;
        if (notOpenedLater)
            failedLater = [notOpenedLater, path] { notOpenedLater(path); };
        if (!shell().OpenUrlWatched(path, failedLater)) {
            if (error)
                *error = WorkbookNotOpenedMessage(path);
            return std::nullopt;
        }
        return path;
    }
    if (error)
        *error = lastError.isEmpty() ? QStringLiteral("No free file name in %1.").arg(folder) : lastError;
    return std::nullopt;
}

}  // namespace platform
