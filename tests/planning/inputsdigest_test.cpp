// The inputs digest follows exactly what the modelling system receives: every value of the case
// file is changed in turn (a clear change, and for numbers a change past the 15 digits the input
// files hold), the case read back, its input folder written, and the digest must change exactly
// when the folder's bytes do.
#include "DataFolder.h"
#include "LimitCase.h"
#include "TestEnv.h"
#include "casemodel/CaseFile.h"
#include "casemodel/ResultsMark.h"
#include "casemodel/NewCase.h"
#include "casemodel/TechnologySet.h"
#include "planning/IncludeFiles.h"
#include "platform/runtime/Ansi.h"
#include "platform/runtime/HostPath.h"
#include "platform/runtime/RunError.h"
#include "platform/runtime/VbText.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <vector>

using namespace zeltan;

namespace {

// A small case (two years, one interval) that leaves much unused: four of the twenty
// technologies selected (steam turbine, wind turbine, CHP plant and the Diesel engine's role; the
// Otto engine's role not selected), a distributed and a grouped centralised load, a district
// heating load and the desalination sector, two fuels of one element, one of another and one
// unused, a product fuel beyond the case's fuels, some indicators chosen and others not, and
// every stored value filled, the constraint pages' too.
void FillRichCase(CaseModel& m)
{
    fixtures::Gen g(20250105);
    m.YearCount = 2;
    m.IntervalCount = 1;
    m.FuelCount = 4;
    m.PrimaryFormCount = 3;
    m.ProtectedSourceCount = 2;
    m.ProductFuelCount = 2;
    const int selected[] = {1, 4, 14, 16};
    m.SelectedTechnologyCount = 4;
    SizeSelectionArrays(m);
    for (int k = 1; k <= 4; ++k) {
        const int t = selected[k - 1];
        m.SelectedTechnologyNumbers(k) = t;
        m.SelectedTechnologyNames(k) = m.TechnologyTable(t).Name;
        m.TechnologyTable(t).Selected = true;
    }
    m.ElectricAssignment(1, 1, 1) = {2, 1};
    m.ElectricAssignment(1, 2, 1) = {1, 2};
    m.ElectricAssignment(1, 5, 1) = {1, 2};
    m.ThermalAssignment(1, 1, 2) = {1, 1};
    m.ElectricAssignment(4, 1, 1) = {2, 1};
    m.OtherAssignment(14, 3) = {1, 2};
    m.DieselTechnology = 16;
    m.OttoTechnology = 17;
    m.DesalinationSector = 5;
    m.WindTechnology = 4;
    m.SolarTechnology = 9;
    m.PhotovoltaicTechnology = 5;
    BuildTechnologySet(m);
    m.SectorHasDiesel(2) = true;
    m.SectorHasDiesel(4) = true;
    m.SectorHasOtto(3) = true;
    m.PrimaryForms(1) = {1, 2, 7.5, 1};
    m.PrimaryForms(2) = {2, 3, 12.25, 2};
    m.PrimaryForms(3) = {1, 9, 3.5, 0};
    m.ProductFuels(1) = 2;
    m.ProductFuels(2) = 3;

    // Values of every form but small whole numbers, which the test takes for counts and indexes.
    auto num = [&] {
        const double v = g.Num();
        return v == std::floor(v) && std::fabs(v) < 1e9 ? v + 0.25 : v;
    };
    for (double* v : {&m.DiscountRate, &m.InflationRate, &m.InterestRate, &m.CorrectiveFactor, &m.DemandGrowthRate,
                      &m.AnnualSolarRadiation, &m.SolarCollectorEfficiency, &m.AnnualSolarRadiationPV,
                      &m.PhotovoltaicEfficiency, &m.PVTransmissionLosses, &m.TemperatureCorrection, &m.ResultValue,
                      &m.SharePercentage, &m.ForestAreaEndYear, &m.ForestAreaPresentYear, &m.ElectricEnergyPrice,
                      &m.ThermalEnergyPrice, &m.MeanSalary, &m.ImportedElectricityPrice, &m.ImportedThermalPrice})
        *v = num();
    m.WindConstraintOn = true;
    m.WindConstraintSign = 2;
    m.ShareConstraintOn = true;
    m.ShareConstraintSign = 1;
    m.ShareTechnology = 1;
    m.ShareListIndex = 1;
    m.ShareDemandKind = 1;
    m.TransportSector = 4;
    m.CaseRegion = 2;
    m.CaseDescription = "rich case";
    m.CaseComments = "comments";
    for (int f = 1; f <= MaxFuels; ++f)
        m.FuelNames(f) = QString("Fuel %1").arg(f);
    m.FuelIsBiofuel(2) = true;
    m.FuelIsBiofuel(4) = true;
    for (int i : {1, 3, 5, 21, 26})
        m.IndicatorChosen(i) = true;

    fixtures::FillStoredSeries(m, num, [&] { return g.Bit(); }, [&] { return FuelUseRecord{false, num()}; });
    // The steam turbine's distributed element burns fuels 1 and 2, the CHP plant fuel 3.
    for (int j = 1; j <= m.GamsTechnologyCount; ++j) {
        const int t = m.ElementTechnologyCode(j);
        if (t == 1 && m.ElementNames(j).startsWith("distr")) {
            m.TechnologyFuel(j, 1).Used = true;
            m.TechnologyFuel(j, 2).Used = true;
        }
        if (t == 14)
            m.TechnologyFuel(j, 3).Used = true;
    }
    // A share of 0 is written as 100.
    m.TechnologyPercentage(1) = 0;
}

struct Record {
    qsizetype offset;  // of its length byte
    qsizetype size;    // of its text
};

std::vector<Record> Records(const QByteArray& bytes)
{
    std::vector<Record> out;
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype n = static_cast<unsigned char>(bytes[at]);
        out.push_back({at, n});
        at += 1 + n;
    }
    return out;
}

QByteArray WithRecord(const QByteArray& bytes, const Record& r, const QByteArray& text)
{
    QByteArray out = bytes.left(r.offset);
    out.append(static_cast<char>(text.size()));
    out.append(text);
    out.append(bytes.mid(r.offset + 1 + r.size));
    return out;
}

// A new case with the source list, as the program has it before it opens a file.
const CaseModel& NewCaseWithSources()
{
    static const CaseModel model = [] {
        CaseModel m;
        AppState app;
        NewCase(m, app);
        ReadSources(m);
        return m;
    }();
    return model;
}

// The case as the program reads it from bytes.
bool ReadBack(const QByteArray& bytes, CaseModel& m)
{
    m = NewCaseWithSources();
    return ReadCaseFile(m, bytes).status == CaseReadStatus::Ok;
}

// The bytes of every file the write sequence leaves in the input folder; a sequence that stops
// leaves the writer at work. The characters it replaced by "?", which a run tells of, in
// *replaced when given.
std::map<QString, QByteArray> InputFolder(CaseModel& m, int* replaced = nullptr)
{
    static const AppState newApp = [] {
        CaseModel scratch;
        AppState a;
        NewCase(scratch, a);
        return a;
    }();
    AppState app = newApp;
    app.CasePath = "C:\\Zeltan\\cases\\rich.zeltan";
    IncludeSession s(m, app);
    try {
        WriteGamsInputFiles(m, app, &s);
    } catch (const platform::RunError&) {
        return {{"stopped at", s.step.toLatin1()}};
    }
    if (replaced)
        *replaced = s.unmappable;
    std::map<QString, QByteArray> files;
    for (const QString& name : s.written) {
        QByteArray& bytes = files[name];
        if (!bytes.isNull())
            continue;
        QFile f(platform::HostPath(s.InputFilePath(name)));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        bytes = f.readAll();
    }
    return files;
}

// Where a record lies, as the reader tells of a file that ends before it ("within field 59
// (DemandLDC)").
std::string FieldOf(const QByteArray& bytes, const Record& r)
{
    CaseModel m = NewCaseWithSources();
    const CaseReadResult read = ReadCaseFile(m, bytes.left(r.offset));
    const qsizetype at = read.message.indexOf("ends ");
    return at < 0 ? std::string("?") : read.message.mid(at + 5).section(')', 0, 0).toStdString() + ")";
}

// A record changed: which, and its new text.
struct Change {
    std::size_t record;
    QByteArray text;
};

// The number a record's text is, if it is one.
std::optional<double> Number(const QByteArray& text)
{
    char* end = nullptr;
    const double v = std::strtod(text.constData(), &end);
    if (text.isEmpty() || end != text.constData() + text.size())
        return std::nullopt;
    return v;
}

// A whole number that may be a count, an index, a flag or a choice rather than a value.
bool Small(double v)
{
    return v == std::floor(v) && std::fabs(v) < 1e9;
}

// A clear change of a record's text: another text, the other Boolean, a number one more (a
// small whole number) or a quarter more.
QByteArray ClearChange(const QByteArray& text)
{
    if (text == "True")
        return "False";
    if (text == "False")
        return "True";
    const std::optional<double> v = Number(text);
    if (!v)
        return text.size() < 255 ? text + "x" : text.left(254) + "y";
    return platform::ValueText(Small(*v) ? *v + 1 : *v * 1.25).toLatin1();
}

// The counts that lay out the records after them.
std::vector<int> Layout(const CaseModel& m)
{
    return {m.YearCount, m.IntervalCount, m.SelectedTechnologyCount, m.GamsTechnologyCount, m.FuelCount,
            m.PrimaryFormCount, m.ProductFuelCount, m.ProtectedSourceCount};
}

}  // namespace

// Every value of a rich case, changed in turn: the digest changes exactly when the input folder
// does. Each change is read back and digested on its own; the folders are written so:
// - a change whose digest stays, the layout of the records too, with all such changes: the folder
//   must stay (else it is sought out half by half);
// - a change of a value (a number other than a small whole one) whose digest changes, by a value
//   of its own, with all such changes: each of these values must be in the folder;
// - any other change on its own.
// A change past the 15th significant digit of every such value, all together, must leave both.
TEST(InputsDigest, ChangesExactlyWhenTheInputFolderChanges)
{
    // Some 500 input folders are written: in memory where the system offers a folder there.
    QTemporaryDir memory(QStringLiteral("/dev/shm/zeltan-digest-XXXXXX"));
    DataFolder data(memory.isValid() ? memory.path() : testenv::FreshDir("digest-data"));
    CaseModel scratch = NewCaseWithSources();
    FillRichCase(scratch);
    QByteArray base;
    ASSERT_TRUE(BuildCaseBytes(scratch, &base));
    const QByteArray inMemory = InputsDigest(scratch);
    ASSERT_TRUE(ReadBack(base, scratch));
    const QByteArray baseDigest = InputsDigest(scratch);
    // A run marks its results with the digest of the inputs in memory, the case manager compares
    // it with the digest of the case file it reads: both are the same for the same inputs.
    EXPECT_EQ(inMemory, baseDigest);
    EXPECT_EQ(CaseFileInputsDigest(base), baseDigest);
    const std::vector<int> baseLayout = Layout(scratch);
    const std::map<QString, QByteArray> baseFolder = InputFolder(scratch);
    ASSERT_FALSE(baseFolder.count("stopped at")) << baseFolder.at("stopped at").toStdString();
    const std::vector<Record> records = Records(base);
    auto textOf = [&](std::size_t i) { return base.mid(records[i].offset + 1, records[i].size); };
    auto applied = [&](std::vector<const Change*> changes) {
        std::sort(changes.begin(), changes.end(), [](const Change* a, const Change* b) { return a->record > b->record; });
        QByteArray bytes = base;
        for (const Change* c : changes)
            bytes = WithRecord(bytes, records[c->record], c->text);
        return bytes;
    };

    std::vector<std::string> offenders;
    auto check = [&](const Change& c, bool digestChanged, bool folderChanged) {
        if (digestChanged == folderChanged)
            return;
        offenders.push_back(FieldOf(base, records[c.record]) + ", record " + std::to_string(c.record) + " \"" +
                            textOf(c.record).toStdString() + "\" -> \"" + c.text.toStdString() +
                            (folderChanged ? "\": the folder changed, the digest did not"
                                           : "\": the digest changed, the folder did not"));
    };
    // Changes checked together: when the folder or the digest changed, each half on its own.
    std::function<void(const std::vector<const Change*>&)> together = [&](const std::vector<const Change*>& group) {
        if (group.empty())
            return;
        ASSERT_TRUE(ReadBack(applied(group), scratch));
        const bool digestChanged = InputsDigest(scratch) != baseDigest;
        const bool folderChanged = InputFolder(scratch) != baseFolder;
        if (group.size() == 1)
            return check(*group.front(), digestChanged, folderChanged);
        if (!digestChanged && !folderChanged)
            return;
        const auto mid = group.begin() + static_cast<std::ptrdiff_t>(group.size() / 2);
        together({group.begin(), mid});
        together({mid, group.end()});
    };

    std::vector<Change> clear, marked, fine;
    for (std::size_t i = 0; i < records.size(); ++i)
        clear.push_back({i, ClearChange(textOf(i))});
    std::vector<const Change*> kept, shown;
    int changedDigests = 0, refused = 0;
    for (const Change& c : clear) {
        if (!ReadBack(applied({&c}), scratch)) {
            ++refused;  // a count or an index the reader refuses
            continue;
        }
        const bool digestChanged = InputsDigest(scratch) != baseDigest;
        changedDigests += digestChanged ? 1 : 0;
        const std::optional<double> v = Number(textOf(c.record));
        if (Layout(scratch) == baseLayout && !digestChanged)
            kept.push_back(&c);
        else if (v && !Small(*v) && digestChanged)
            shown.push_back(&c);
        else
            check(c, digestChanged, InputFolder(scratch) != baseFolder);
        if (v && !Small(*v)) {
            char buf[40];
            std::snprintf(buf, sizeof buf, "%.17g", std::nextafter(*v, 1e308));
            fine.push_back({c.record, buf});
        }
    }
    together(kept);

    // Each value that changed the digest, given a number of its own: found in the folder.
    for (const Change* c : shown)
        marked.push_back({c->record, platform::ValueText(271828.1828 + 0.0001 * double(c->record)).toLatin1()});
    std::vector<const Change*> markedChanges;
    for (const Change& c : marked)
        markedChanges.push_back(&c);
    ASSERT_TRUE(ReadBack(applied(markedChanges), scratch));
    QByteArray folderBytes;
    for (const auto& [name, bytes] : InputFolder(scratch))
        folderBytes += bytes + '\n';
    for (std::size_t k = 0; k < marked.size(); ++k) {
        const QByteArray& mark = marked[k].text;
        const bool found = folderBytes.contains(" " + mark + " ") || folderBytes.contains("/" + mark + "/") ||
                           folderBytes.contains(" " + mark + ",") || folderBytes.contains(" " + mark + "/") ||
                           folderBytes.contains(" " + mark + "\r");
        check(*shown[k], true, found);
    }

    std::vector<const Change*> fineChanges;
    for (const Change& c : fine)
        fineChanges.push_back(&c);
    together(fineChanges);

    std::string list;
    for (const std::string& o : offenders)
        list += "\n  " + o;
    EXPECT_TRUE(offenders.empty()) << offenders.size() << " values disagree:" << list;
    // Both directions were put to the test.
    EXPECT_GT(changedDigests, 500);
    EXPECT_GT(shown.size(), 250u);
    EXPECT_GT(kept.size(), 2000u);
    EXPECT_GT(fine.size(), 2000u);
    EXPECT_LT(refused, 50);
}

// A name with characters the code page cannot hold: each such character is one "?" in the case
// file, in the input folder and in the digest alike (a surrogate pair is one character, a
// surrogate without its other half one too), so the digest changes exactly when the folder does;
// and the count a save or a run tells of is the count of "?" it wrote.
TEST(InputsDigest, NamesOutsideTheCodePageAreOneQuestionMarkForEachCharacterEverywhere)
{
    const struct {
        const char16_t* name;
        const char* stored;
        int replaced;
    } rows[] = {
        {u"Lignite", "Lignite", 0},
        {u"Lignite?", "Lignite?", 0},
        {u"Lignite??", "Lignite??", 0},
        {u"Lignite\u00E9", "Lignite\xE9", 0},
        {u"Lignite\u20AC", "Lignite\x80", 0},
        {u"Lignite\u0141", "Lignite?", 1},
        {u"Lignite\u4E2D", "Lignite?", 1},
        {u"Lignite\U0001F525", "Lignite?", 1},
        {u"Lignite\U00020000", "Lignite?", 1},
        {u"Lignite\U0001F525\U0001F525", "Lignite??", 2},
        {u"Lignite\U0001F525\u00E9", "Lignite?\xE9", 1},
        {u"Lignite" u"\xD83D", "Lignite?", 1},
        {u"Lignite" u"\xDD25", "Lignite?", 1},
        {u"Lignite" u"\xD83D" u"x", "Lignite?x", 1},
        {u"Lignite" u"\xDD25\xD83D", "Lignite??", 2},
        {u"Lignite" u"\xD83D\xD83D\xDD25", "Lignite??", 2},
    };
    QTemporaryDir memory(QStringLiteral("/dev/shm/zeltan-names-XXXXXX"));
    DataFolder data(memory.isValid() ? memory.path() : testenv::FreshDir("names-data"));
    CaseModel m = NewCaseWithSources();
    FillRichCase(m);
    std::vector<QByteArray> digests;
    std::vector<std::map<QString, QByteArray>> folders;
    for (const auto& row : rows) {
        const QString name = QString::fromUtf16(row.name);
        const QByteArray stored(row.stored);
        SCOPED_TRACE(name.toStdString());
        m.FuelNames(1) = name;
        QByteArray bytes;
        UnmappableText unmappable;
        ASSERT_TRUE(BuildCaseBytes(m, &bytes, nullptr, &unmappable));
        EXPECT_TRUE(bytes.contains(char(stored.size()) + stored));
        EXPECT_EQ(unmappable.count, row.replaced);
        const QByteArray digest = InputsDigest(m);
        int told = 0;
        const std::map<QString, QByteArray> folder = InputFolder(m, &told);

        // The name as the case file holds it gives the same folder and digest, in memory and
        // read from the file.
        m.FuelNames(1) = platform::Ansi::Decode(stored);
        const std::map<QString, QByteArray> asStored = InputFolder(m);
        EXPECT_TRUE(folder == asStored);
        EXPECT_EQ(digest, InputsDigest(m));
        EXPECT_EQ(CaseFileInputsDigest(bytes), digest);
        int times = 0;
        for (const auto& [file, text] : asStored)
            times += static_cast<int>(text.count("Lignite"));
        EXPECT_GT(times, 0);
        EXPECT_EQ(told, row.replaced * times);
        digests.push_back(digest);
        folders.push_back(folder);
    }
    for (std::size_t a = 0; a < folders.size(); ++a)
        for (std::size_t b = a + 1; b < folders.size(); ++b)
            EXPECT_EQ(digests[a] == digests[b], folders[a] == folders[b])
                << QString::fromUtf16(rows[a].name).toStdString() << " and "
                << QString::fromUtf16(rows[b].name).toStdString();
}
