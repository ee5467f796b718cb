#include "casemodel/CaseFile.h"

#include "casemodel/CaseTextPath.h"
#include "casemodel/IndicatorTable.h"
#include "casemodel/NewCase.h"
#include "casemodel/TechnologySet.h"
#include "casemodel/UnknownEntries.h"
#include "platform/runtime/Ansi.h"
#include "platform/runtime/Dialogs.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/HostPath.h"
#include "platform/runtime/RunError.h"
#include "platform/runtime/VbText.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include <xxhash.h>
#if defined(__x86_64__)
// The library's own choice of the widest vector instructions the processor has (the same hash).
#include <xxh_x86dispatch.h>
#endif

namespace zeltan {

namespace {

// ============================================================================================
// Writing
// ============================================================================================

// A value the file cannot hold; the message is for the user.
struct WriteRefusal {
    QString message;
};

// An integer field outside the 16-bit range the file holds.
void CheckInt(int v, const char* name)
{
    if (v < -32768 || v > 32767)
        throw WriteRefusal{QStringLiteral("The case cannot be saved: %1 holds %2, outside the range -32768 to "
                                          "32767 that the case file can hold.")
                               .arg(QLatin1String(name))
                               .arg(v)};
}

// A text field as the file holds it (code page bytes, "?" for what it cannot hold), refused
// beyond the 255 bytes of a record; *bad counts the characters written as "?".
QByteArray TextBytes(const QString& v, const QString& what, int* bad)
{
    QByteArray bytes = platform::Ansi::Encode(v, bad);
    if (bytes.size() > 255)
        throw WriteRefusal{QStringLiteral("The case cannot be saved: %1 is %2 characters long, and the case file "
                                          "holds at most 255 characters in one text. Shorten it and save again.")
                               .arg(what)
                               .arg(bytes.size())};
    return bytes;
}

// Writes the fields as the bytes of the case file, noting where the capacities of the plan lie:
// each record its length byte and its bytes, a number formatted straight into its place.
class CaseWriter {
public:
    // buffer: one to write into, when it is large enough (see SpareSaveBuffer).
    explicit CaseWriter(qsizetype reserve, QByteArray buffer = {}) : bytes_(std::move(buffer))
    {
        bytes_.resize(std::max<qsizetype>(reserve, 4 * kRecordRoom));
        data_ = bytes_.data();
    }

    void Num(double v)
    {
        static_assert(platform::kValueTextMax < kRecordRoom);
        char* at = Room();
        const std::size_t n = platform::ValueTextChars(v, at + 1);
        *at = static_cast<char>(n);
        used_ += 1 + qsizetype(n);
    }

    void Int(int v, const char* name)
    {
        CheckInt(v, name);
        char* at = Room();
        const auto r = std::to_chars(at + 1, at + kRecordRoom, v);
        *at = static_cast<char>(r.ptr - (at + 1));
        used_ = r.ptr - data_;
    }

    void Bool(bool v) { Record(v ? std::string_view("True") : std::string_view("False")); }

    void Flag(bool v) { Record(v ? std::string_view("1") : std::string_view("0")); }

    // A record of plain ASCII text (at most 255 characters).
    void Ascii(const QByteArray& text) { Record(std::string_view(text.constData(), std::size_t(text.size()))); }

    // what names the text in a sentence ("the name of sector 3"), field in a list ("sector 3").
    void Text(const QString& v, const QString& what, const QString& field)
    {
        int bad = 0;
        const QByteArray bytes = TextBytes(v, what, &bad);
        Record(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        if (bad > 0) {
            unmappable_.count += bad;
            unmappable_.fields << field + QStringLiteral(", ") + ShortText(v);
        }
    }

    // Values of the arrays given, which body writes in the file's order into the writer it is
    // handed (a hasher takes the arrays whole instead); body writes nothing else.
    template <typename F, typename... A>
    void Arrays(F&& body, const A&...)
    {
        body(*this);
    }

    // A capacity of the plan: a record of its own, noted so that a save can write it as a case
    // never solved has it.
    void Result(double v)
    {
        const qsizetype start = used_;
        Num(v);
        results_.push_back({start, used_ - start});
    }
    // The bytes written.
    const QByteArray& Bytes()
    {
        bytes_.resize(used_);
        data_ = bytes_.data();
        return bytes_;
    }
    const UnmappableText& Unmappable() const { return unmappable_; }
    // Offset and length of each capacity record in Bytes.
    const std::vector<std::pair<qsizetype, qsizetype>>& Results() const { return results_; }
    // The buffer, for another writer; this one is done.
    QByteArray Release()
    {
        used_ = 0;
        data_ = nullptr;
        return std::move(bytes_);
    }

private:
    // The longest record: its length byte and 255 bytes.
    static constexpr qsizetype kRecordRoom = 256;

    // Where the next record goes, with room for the longest. Positions in the file are 32-bit,
    // as the binary file's are: a file beyond them overflows.
    char* Room()
    {
        if (bytes_.size() - used_ < kRecordRoom) {
            if (used_ + kRecordRoom > std::numeric_limits<std::int32_t>::max())
                platform::Raise(platform::errOverflow);
            bytes_.resize(std::min<qsizetype>(2 * bytes_.size(), std::numeric_limits<std::int32_t>::max()));
            data_ = bytes_.data();
        }
        return data_ + used_;
    }

    void Record(std::string_view text)
    {
        if (text.size() > 255)
            platform::Raise(platform::errOverflow);
        char* at = Room();
        *at = static_cast<char>(static_cast<unsigned char>(text.size()));
        std::memcpy(at + 1, text.data(), text.size());
        used_ += 1 + qsizetype(text.size());
    }

    // A text on one line, cut after 40 characters.
    static QString ShortText(const QString& text)
    {
        QString line = text.simplified();
        return line.size() > 40 ? line.left(40) + QStringLiteral("...") : line;
    }

    QByteArray bytes_;
    char* data_ = nullptr;
    qsizetype used_ = 0;
    UnmappableText unmappable_;
    std::vector<std::pair<qsizetype, qsizetype>> results_;
};

// A 128-bit hash (XXH3) of a stream of 64-bit words and bytes. It is not cryptographic: it tells
// the case a save would write from the case last saved. Its state only accumulates what it is
// given, so no word of the data, whatever its bits, can clear or cancel what came before it; a
// changed byte leaves the hash as it was with a chance of about 2^-128. The words are gathered in
// a buffer and handed over in bulk, as are the bytes of whole arrays.
class FastHash {
public:
    FastHash() : state_(XXH3_createState())
    {
        if (!state_ || XXH3_128bits_reset(state_) != XXH_OK)
            throw std::bad_alloc();
    }
    ~FastHash() { XXH3_freeState(state_); }
    FastHash(const FastHash&) = delete;
    FastHash& operator=(const FastHash&) = delete;

    void Word(std::uint64_t w)
    {
        if (used_ + sizeof w > sizeof buf_)
            Drain();
        std::memcpy(buf_ + used_, &w, sizeof w);
        used_ += sizeof w;
    }

    void Bytes(std::span<const std::byte> bytes)
    {
        Drain();
        XXH3_128bits_update(state_, bytes.data(), bytes.size());
    }

    QByteArray Result()
    {
        Drain();
        XXH128_canonical_t out;
        XXH128_canonicalFromHash(&out, XXH3_128bits_digest(state_));
        return QByteArray(reinterpret_cast<const char*>(out.digest), sizeof out.digest);
    }

private:
    void Drain()
    {
        if (used_ == 0)
            return;
        XXH3_128bits_update(state_, buf_, used_);
        used_ = 0;
    }

    XXH3_state_t* state_;
    alignas(8) unsigned char buf_[8192];
    std::size_t used_ = 0;
};

// Takes the fields as CaseWriter writes them into one hash, without formatting them: a number
// by its bits, a capacity of the plan by the key of its value text, an array that WriteFields
// hands over whole (Arrays) by its shape and the bits of all its elements, any other record by
// its bytes. Two cases whose files would differ hash apart; cases whose files would be alike
// may too (a number kept by other bits with the same text, a value of an array beyond what the
// file holds), so that the question may ask in a few more cases, never in fewer. A capacity
// is taken as a case never solved has it unless the plan is written; it is keyed by its text,
// so that a run solving the saved plan again leaves the hash as it was.
class CaseHasher {
public:
    explicit CaseHasher(bool plan) : plan_(plan) {}

    void Num(double v) { hash_.Word(std::bit_cast<std::uint64_t>(v)); }
    void Int(int v, const char* name)
    {
        CheckInt(v, name);
        hash_.Word(std::uint64_t(std::int64_t(v)));
    }
    void Bool(bool v) { hash_.Word(v ? 1 : 0); }
    void Flag(bool v) { hash_.Word(v ? 1 : 0); }
    void Word(std::uint64_t w) { hash_.Word(w); }
    void Text(const QString& v, const QString& what, const QString&)
    {
        int bad = 0;
        Ascii(TextBytes(v, what, &bad));
    }
    void Result(double v) { hash_.Word(plan_ ? ValueTextKey(v) : 0); }
    void Ascii(const QByteArray& bytes)
    {
        hash_.Word(std::uint64_t(bytes.size()));
        hash_.Bytes(std::as_bytes(std::span<const char>(bytes.constData(), std::size_t(bytes.size()))));
    }
    template <typename F, typename... A>
    void Arrays(F&&, const A&... arrays)
    {
        (Array(arrays), ...);
    }
    QByteArray Hash() { return hash_.Result(); }

private:
    template <typename T, int N>
    void Array(const platform::VbArray<T, N>& a)
    {
        hash_.Word(a.IsAllocated() ? N : ~std::uint64_t(0));
        if (!a.IsAllocated())
            return;
        for (int d = 1; d <= N; ++d)
            hash_.Word(std::uint64_t(a.UBound(d)));
        // The runs of zero bytes that open and close the array by their lengths, the bytes between
        // them as they are: with the shape before them, that tells the array as its bytes do, and
        // the mostly empty arrays of a case are hashed at the speed of a comparison.
        const std::span<const std::byte> bytes = a.Bytes();
        const std::size_t head = ZeroRun(bytes, false);
        const std::size_t tail = head == bytes.size() ? 0 : ZeroRun(bytes, true);
        hash_.Word(head);
        hash_.Word(tail);
        hash_.Bytes(bytes.subspan(head, bytes.size() - head - tail));
    }

    // The number of zero bytes at the start (or the end) of bytes: compared a page at a time with
    // zeros, then byte by byte.
    static std::size_t ZeroRun(std::span<const std::byte> bytes, bool fromEnd)
    {
        static constexpr std::array<std::byte, 4096> zeros{};
        const std::size_t size = bytes.size();
        std::size_t n = 0;
        while (size - n >= zeros.size()
               && std::memcmp(bytes.data() + (fromEnd ? size - n - zeros.size() : n), zeros.data(), zeros.size()) == 0)
            n += zeros.size();
        while (n < size && bytes[fromEnd ? size - 1 - n : n] == std::byte{0})
            ++n;
        return n;
    }

    bool plan_;
    FastHash hash_;
};

// Writes the fields as the bytes of the case file and hashes them as CaseHasher does, in the one
// walk of a save: an array handed over whole is hashed whole and its values written by the writer
// alone, so that the hash is the one a walk of the hasher alone gives.
class HashingWriter {
public:
    HashingWriter(CaseWriter& w, CaseHasher& h) : w_(w), h_(h) {}

    void Num(double v)
    {
        w_.Num(v);
        h_.Num(v);
    }
    // The writer has checked the range.
    void Int(int v, const char* name)
    {
        w_.Int(v, name);
        h_.Word(std::uint64_t(std::int64_t(v)));
    }
    void Bool(bool v)
    {
        w_.Bool(v);
        h_.Word(v ? 1 : 0);
    }
    void Flag(bool v)
    {
        w_.Flag(v);
        h_.Word(v ? 1 : 0);
    }
    void Text(const QString& v, const QString& what, const QString& field)
    {
        w_.Text(v, what, field);
        h_.Text(v, what, field);
    }
    void Result(double v)
    {
        w_.Result(v);
        h_.Result(v);
    }
    void Ascii(const QByteArray& bytes)
    {
        w_.Ascii(bytes);
        h_.Ascii(bytes);
    }
    // Inlined into the walk, as the writer's own is: a loop of the writer called out of line reads
    // its bounds again for each value.
    template <typename F, typename... A>
    [[gnu::always_inline]] void Arrays(F&& body, const A&... arrays)
    {
        h_.Arrays(body, arrays...);
        w_.Arrays(body, arrays...);
    }

private:
    CaseWriter& w_;
    CaseHasher& h_;
};

// The record a case never solved has for each capacity: the value text of 0.
constexpr char kNoResult[] = {1, '0'};

// The bytes with every capacity record as a case never solved has it.
QByteArray WithoutResults(const QByteArray& bytes, const std::vector<std::pair<qsizetype, qsizetype>>& results)
{
    QByteArray out;
    out.reserve(bytes.size());
    qsizetype at = 0;
    for (const auto& [offset, length] : results) {
        out.append(bytes.constData() + at, offset - at);
        out.append(kNoResult, sizeof kNoResult);
        at = offset + length;
    }
    out.append(bytes.constData() + at, bytes.size() - at);
    return out;
}

// The record after the last field of a file that holds a plan solved from the inputs it holds:
// this label and the digest of those inputs in lower-case hexadecimal. Readers stop after the
// last field and pass it over. The plan of a file with nothing after its last field (of an
// earlier version) counts as solved from the inputs the file holds.
constexpr char kPlanInputsLabel[] = "Plan solved from inputs ";
constexpr qsizetype kPlanInputsLabelSize = sizeof kPlanInputsLabel - 1;
constexpr qsizetype kDigestSize = 32;
constexpr qsizetype kPlanInputsSize = kPlanInputsLabelSize + 2 * kDigestSize;
static_assert(kPlanInputsSize <= 255);

// What ResultsDigest holds for a plan of no known inputs: no digest is this short, so it is
// never the digest of any inputs.
constexpr char kUnknownPlanInputs[] = "no known inputs";
static_assert(sizeof kUnknownPlanInputs - 1 != kDigestSize);

QByteArray PlanInputsText(const QByteArray& digest)
{
    return QByteArray(kPlanInputsLabel) + digest.toHex();
}

// The inputs the plan a file holds was solved from, by what follows its last field (fieldsEnd:
// the offset after it, negative when the file ends within its fields). Nothing: the inputs the
// file holds (fileInputs). One record, alone or followed by the one line end a text editor adds
// (LF or CR LF): the digest it names. Anything else (a record cut, of another length or with
// other characters, bytes after it or in its place, a file cut within its fields) tells no
// inputs: kUnknownPlanInputs.
QByteArray PlanInputsOf(const QByteArray& bytes, qint64 fieldsEnd, const QByteArray& fileInputs)
{
    if (fieldsEnd < 0 || fieldsEnd > bytes.size())
        return QByteArray(kUnknownPlanInputs);
    QByteArrayView tail = QByteArrayView(bytes).sliced(fieldsEnd);
    if (tail.isEmpty())
        return fileInputs;
    if (tail.endsWith("\r\n"))
        tail.chop(2);
    else if (tail.endsWith('\n'))
        tail.chop(1);
    if (tail.size() != kPlanInputsSize + 1 || static_cast<unsigned char>(tail[0]) != kPlanInputsSize)
        return QByteArray(kUnknownPlanInputs);
    const QByteArrayView text = tail.sliced(1);
    if (!text.startsWith(QByteArrayView(kPlanInputsLabel)))
        return QByteArray(kUnknownPlanInputs);
    const QByteArrayView hex = text.sliced(kPlanInputsLabelSize);
    for (const char c : hex)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return QByteArray(kUnknownPlanInputs);
    return QByteArray::fromHex(hex.toByteArray());
}

// Bytes enough for the whole file, so that the buffer is allocated once and never grows: the
// count of records (within a few hundred of the true one) times the longest record, a length
// byte and a value text of at most 22 characters ("-1.23456789012345E-300"), plus the few texts
// of up to 255. A buffer reserved too small grows by reallocation, copying everything written so
// far; those copies grew faster than the file (a 20-year case was copied 1.3 times over).
qsizetype EstimatedSize(const CaseModel& m)
{
    const qint64 n = m.GamsTechnologyCount, y = m.YearCount, i = m.IntervalCount;
    const qint64 records = 2000 + n * (9 * y + 4 * y * i + 30 + 3 * y + 36 + 30 * y * i + MaxFuels * y + 12) +
                           400 * y * i + 20 * y * i + 60 * y + 120 * y;
    constexpr qint64 longestRecord = 1 + 22;
    constexpr qint64 texts = 64 * 256;
    return static_cast<qsizetype>(std::min<qint64>(records * longestRecord + texts, qint64(1) << 30));
}

// The fields in their order, into a CaseWriter (the file's bytes), a CaseHasher (their hash) or a
// HashingWriter (both). The large series go through Arrays, which the hasher takes whole.
template <typename W>
void WriteFields(const CaseModel& m, W& w)
{
    const int years = m.YearCount;
    const int intervals = m.IntervalCount;
    const int fuels = m.FuelCount;
    const int forms = m.PrimaryFormCount;
    const int elements = m.GamsTechnologyCount;

    // 1-11
    w.Num(m.DiscountRate);
    w.Num(m.InflationRate);
    w.Num(m.InterestRate);
    w.Num(m.CorrectiveFactor);
    w.Num(m.DemandGrowthRate);
    w.Num(m.AnnualSolarRadiation);
    w.Num(m.SolarCollectorEfficiency);
    w.Num(m.AnnualSolarRadiationPV);
    w.Num(m.PhotovoltaicEfficiency);
    w.Num(m.PVTransmissionLosses);
    w.Num(m.TemperatureCorrection);
    // 12-14
    for (int s = 1; s <= MaxSectors; ++s)
        w.Num(m.PeakDemandElectric(s));
    for (int s = 1; s <= MaxSectors; ++s)
        w.Num(m.PeakDemandThermal(s));
    for (int s = 1; s <= MaxSectors; ++s)
        w.Num(m.PeakDemandOther(s));
    // 15-20
    w.Int(m.YearCount, "YearCount");
    w.Int(m.IntervalCount, "IntervalCount");
    w.Int(m.SelectedTechnologyCount, "SelectedTechnologyCount");
    w.Int(m.RenewableElementCount, "RenewableElementCount");
    w.Int(m.FuelCount, "FuelCount");
    w.Int(m.PrimaryFormCount, "PrimaryFormCount");
    // 21
    for (int k = 1; k <= m.SelectedTechnologyCount; ++k)
        w.Int(m.SelectedTechnologyNumbers(k), "SelectedTechnologyNumbers");
    // 22-24
    for (int t = 1; t <= MaxTechnologies; ++t)
        w.Text(m.TechnologyTable(t).Name, QStringLiteral("the name of technology %1").arg(t),
               QStringLiteral("technology %1").arg(t));
    for (int t = 1; t <= MaxTechnologies; ++t)
        w.Bool(m.TechnologyTable(t).Renewable);
    for (int t = 1; t <= MaxTechnologies; ++t)
        w.Bool(m.TechnologyTable(t).Selected);
    // 25-27
    for (int s = 1; s <= MaxSectors; ++s)
        w.Text(m.SectorNames(s), QStringLiteral("the name of sector %1").arg(s), QStringLiteral("sector %1").arg(s));
    for (int f = 1; f <= MaxFuels; ++f)
        w.Text(m.FuelNames(f), QStringLiteral("the name of fuel %1").arg(f), QStringLiteral("fuel %1").arg(f));
    for (int f = 1; f <= MaxFuels; ++f)
        w.Bool(m.FuelIsBiofuel(f));
    // 28-39
    w.Int(m.TransportSector, "TransportSector");
    w.Int(m.DieselTechnology, "DieselTechnology");
    w.Int(m.OttoTechnology, "OttoTechnology");
    w.Int(m.DieselSelIndex, "DieselSelIndex");
    w.Int(m.OttoSelIndex, "OttoSelIndex");
    w.Int(m.DesalinationSector, "DesalinationSector");
    w.Int(m.WindTechnology, "WindTechnology");
    w.Int(m.SolarTechnology, "SolarTechnology");
    w.Int(m.PhotovoltaicTechnology, "PhotovoltaicTechnology");
    w.Int(m.WindSelIndex, "WindSelIndex");
    w.Int(m.SolarSelIndex, "SolarSelIndex");
    w.Int(m.PhotovoltaicSelIndex, "PhotovoltaicSelIndex");
    // 40-45
    for (int k = 1; k <= m.SelectedTechnologyCount; ++k) {
        const int t = m.SelectedTechnologyNumbers(k);
        for (int s = 1; s <= MaxSectors; ++s) {
            for (int slot = 1; slot <= 2; ++slot) {
                w.Int(m.ElectricAssignment(t, s, slot).Kind, "ElectricAssignment.Kind");
                w.Int(m.ElectricAssignment(t, s, slot).Load, "ElectricAssignment.Load");
                w.Int(m.ThermalAssignment(t, s, slot).Kind, "ThermalAssignment.Kind");
                w.Int(m.ThermalAssignment(t, s, slot).Load, "ThermalAssignment.Load");
            }
            w.Int(m.OtherAssignment(t, s).Kind, "OtherAssignment.Kind");
            w.Int(m.OtherAssignment(t, s).Load, "OtherAssignment.Load");
        }
    }
    // 46-47
    for (int s = 1; s <= MaxSectors; ++s) {
        w.Bool(m.SectorHasDiesel(s));
        w.Bool(m.SectorHasOtto(s));
    }
    // 48-53
    w.Int(m.PrimaryFormCount, "PrimaryFormCount");
    for (int r = 1; r <= forms; ++r) {
        const PrimarySourceRecord& p = m.PrimaryForms(r);
        w.Int(p.Source, "PrimaryForms.Source");
        w.Int(p.Product, "PrimaryForms.Product");
        w.Num(p.Productivity);
        w.Int(p.Unit, "PrimaryForms.Unit");
    }
    for (int r = 1; r <= forms; ++r)
        for (int y = 1; y <= years; ++y)
            w.Num(m.PrimaryProductionCost(r, y));
    // 54-56
    w.Int(m.GamsTechnologyCount, "GamsTechnologyCount");
    for (int j = 1; j <= elements; ++j)
        for (int y = 1; y <= years; ++y) {
            for (int k = 1; k <= 8; ++k)
                w.Num(m.TechYearData(k, j, y));
            // Years and elements beyond the matrix (the horizon lengthened after a run) have no
            // capacity.
            w.Result(m.ResultsMatrix.InBounds(j, y) ? m.ResultsMatrix(j, y) : 0.0);
        }
    // 57
    for (int k = 1; k <= 2; ++k)
        for (int f = 1; f <= fuels; ++f)
            for (int y = 1; y <= years; ++y)
                w.Num(m.FuelCosts(k, f, y));
    // 58
    w.Arrays(
        [&](auto& out) {
            for (int j = 1; j <= elements; ++j)
                for (int y = 1; y <= years; ++y)
                    for (int i = 1; i <= intervals; ++i)
                        for (int k = 1; k <= 4; ++k)
                            out.Num(m.TechYearIntervalData(k, j, y, i));
        },
        m.TechYearIntervalData);
    // 59
    w.Arrays(
        [&](auto& out) {
            for (int k = 1; k <= 4; ++k)
                for (int l = 1; l <= MaxLoads; ++l)
                    for (int s = 1; s <= MaxSectors; ++s)
                        for (int y = 1; y <= years; ++y)
                            for (int i = 1; i <= intervals; ++i)
                                out.Num(m.DemandLDC(k, l, s, y, i));
        },
        m.DemandLDC);
    // 60
    w.Arrays(
        [&](auto& out) {
            for (int k = 1; k <= 2; ++k)
                for (int s = 1; s <= MaxSectors; ++s)
                    for (int y = 1; y <= years; ++y)
                        for (int i = 1; i <= intervals; ++i)
                            out.Num(m.OtherDemand(k, s, y, i));
        },
        m.OtherDemand);
    // 61
    w.Arrays(
        [&](auto& out) {
            for (int j = 1; j <= elements; ++j)
                for (int s = 1; s <= MaxSectors; ++s)
                    for (int k = 1; k <= 3; ++k)
                        out.Bool(m.TechnologyServesDemand(j, s, k));
        },
        m.TechnologyServesDemand);
    // 62-64
    for (int i = 1; i <= intervals; ++i) {
        w.Num(m.OperationTimeFraction(i));
        w.Num(m.HeatToPowerRatio(i));
    }
    w.Num(m.ResultValue);
    // 65-71
    for (int j = 1; j <= elements; ++j)
        w.Num(m.AvailabilityFactor(j));
    for (int j = 1; j <= elements; ++j)
        for (int y = 1; y <= years; ++y)
            w.Num(m.ConstraintResPotential(j, y));
    for (int j = 1; j <= elements; ++j)
        for (int y = 1; y <= years; ++y) {
            w.Num(m.ConstraintFuelLower(j, y));
            w.Num(m.ConstraintFuelUpper(j, y));
        }
    for (int j = 1; j <= elements; ++j)
        for (int f = 1; f <= MaxFuels; ++f) {
            w.Bool(m.TechnologyFuel(j, f).Used);
            w.Num(m.TechnologyFuel(j, f).SpecificConsumption);
        }
    w.Arrays(
        [&](auto& out) {
            for (int j = 1; j <= elements; ++j)
                for (int y = 1; y <= years; ++y)
                    for (int i = 1; i <= intervals; ++i)
                        for (int s = 1; s <= MaxSectors; ++s)
                            for (int k = 1; k <= 3; ++k)
                                out.Num(m.ConstraintBalance(j, y, i, s, k));
        },
        m.ConstraintBalance);
    // 72-83
    w.Bool(m.WindConstraintOn);
    w.Int(m.WindConstraintSign, "WindConstraintSign");
    for (int y = 1; y <= years; ++y) {
        w.Num(m.WindAvailability(y));
        w.Num(m.WindPowerCoefficient(y));
        w.Num(m.FreshWaterDemand(y));
        w.Num(m.MinResShare(y));
    }
    w.Bool(m.ShareConstraintOn);
    w.Int(m.ShareConstraintSign, "ShareConstraintSign");
    w.Num(m.SharePercentage);
    w.Int(m.ShareTechnology, "ShareTechnology");
    w.Int(m.ShareListIndex, "ShareListIndex");
    w.Int(m.ShareDemandKind, "ShareDemandKind");
    // 84-87
    w.Int(m.ProductFuelCount, "ProductFuelCount");
    for (int k = 1; k <= m.ProductFuelCount; ++k)
        w.Int(m.ProductFuels(k), "ProductFuels");
    for (int r = 1; r <= forms; ++r)
        for (int y = 1; y <= years; ++y)
            w.Num(m.PrimaryDemandLevel(r, y));
    for (int k = 1; k <= 3; ++k)
        w.Num(m.DesalinationConsumption(k));
    // 88-94
    w.Arrays(
        [&](auto& out) {
            for (int f = 1; f <= fuels; ++f)
                for (int j = 1; j <= elements; ++j)
                    for (int y = 1; y <= years; ++y)
                        out.Num(m.FuelMixPercent(f, j, y));
        },
        m.FuelMixPercent);
    for (int f = 1; f <= fuels; ++f)
        for (int y = 1; y <= years; ++y) {
            w.Num(m.FuelBounds(f, y, 1));
            w.Num(m.FuelBounds(f, y, 2));
        }
    for (int f = 1; f <= fuels; ++f)
        for (int p = 1; p <= MaxPollutants; ++p)
            w.Num(m.PollutantFactors(f, p));
    for (int p = 1; p <= MaxPollutants; ++p)
        for (int y = 1; y <= MaxYears; ++y)
            w.Num(m.PollutantTolerance(p, y));
    for (int l = 1; l <= MaxLoads; ++l)
        for (int k = 1; k <= 2; ++k)
            w.Num(m.TransmissionLosses(l, k));
    for (int j = 1; j <= elements; ++j)
        w.Num(m.TechnologyPercentage(j));
    // 95-99
    w.Int(m.CaseRegion, "CaseRegion");
    w.Text(m.CaseDescription, QStringLiteral("the case description"), QStringLiteral("case description"));
    w.Text(m.CaseComments, QStringLiteral("the case comments"), QStringLiteral("case comments"));
    for (int k = 1; k <= MaxIndicators; ++k)
        w.Flag(m.IndicatorChosen(k));
    for (int k = 1; k <= 3; ++k)
        w.Text(m.ContaminantName(k), QStringLiteral("the name of contaminant %1").arg(k),
               QStringLiteral("contaminant %1").arg(k));
    // 100-111
    for (int f = 1; f <= fuels; ++f)
        for (int y = 1; y <= years; ++y)
            w.Num(m.ResourceRemaining(f, y));
    for (int j = 1; j <= elements; ++j) {
        w.Num(m.JobCreation(j));
        w.Num(m.CapitalProduced(j));
    }
    for (int y = 1; y <= years; ++y) {
        w.Num(m.RegionGDP(y));
        w.Num(m.RegionPopulation(y));
    }
    for (int j = 1; j <= elements; ++j)
        w.Num(m.SolidWasteRatio(j));
    for (int j = 1; j <= elements; ++j) {
        w.Num(m.Contaminant1Discharge(j));
        w.Num(m.Contaminant2Discharge(j));
        w.Num(m.Contaminant3Discharge(j));
    }
    for (int j = 1; j <= elements; ++j)
        w.Num(m.ProtectedAreaPerCapacity(j));
    w.Int(m.ProtectedSourceCount, "ProtectedSourceCount");
    for (int k = 1; k <= m.ProtectedSourceCount; ++k)
        w.Num(m.ProtectedAreaPerSource(k));
    // 112-121
    w.Num(m.ForestAreaEndYear);
    w.Num(m.ForestAreaPresentYear);
    for (int y = 1; y <= years; ++y) {
        w.Num(m.FuelwoodProduction(y));
        w.Num(m.ForestFellings(y));
    }
    w.Num(m.ElectricEnergyPrice);
    w.Num(m.ThermalEnergyPrice);
    w.Num(m.MeanSalary);
    for (int j = 1; j <= elements; ++j)
        w.Num(m.EmployeesPerMWh(j));
    w.Num(m.ImportedElectricityPrice);
    w.Num(m.ImportedThermalPrice);
}

// ============================================================================================
// Reading
// ============================================================================================

// The file cannot be taken as a case; the reason completes "This file cannot be opened as a
// case: ...".
struct ReadRefusal {
    QString reason;
};

QString Quoted(const QString& text)
{
    return QLatin1Char('"') + (text.size() > 40 ? text.left(40) + QStringLiteral("...") : text) + QLatin1Char('"');
}

// The records of the file read in order straight from its bytes (each a length byte and that
// many bytes): numbers are parsed from the bytes, and only texts are decoded.
class CaseReader {
public:
    explicit CaseReader(const QByteArray& bytes) : data_(bytes.constData()), size_(bytes.size()) {}

    // The bytes of the next record that lie in the file. A record is missing when any of its bytes
    // lies past the end of the file; it reads as empty, so its number is 0, its Boolean false, and
    // a count of it makes an empty loop.
    std::string_view Record(int field, const char* name)
    {
        const qint64 start = next_ + 1;
        const qint64 length = next_ < size_ ? static_cast<unsigned char>(data_[next_]) : 0;
        // Positions in the file are 32-bit, as the binary file's are: a record beyond them overflows.
        if (start + length >= std::numeric_limits<std::int32_t>::max())
            platform::Raise(platform::errOverflow);
        next_ = start + length;
        lastMissing_ = next_ > size_;
        if (!lastMissing_)
            return {data_ + start, static_cast<std::size_t>(length)};
        if (firstMissingField_ == 0) {
            firstMissingField_ = field;
            firstMissingName_ = QLatin1String(name);
        }
        return {};
    }

    QString Text(int field, const char* name) { return Decoded(Record(field, name)); }

    double Num(int field, const char* name)
    {
        const std::string_view record = Record(field, name);
        try {
            return CaseRecordNumber(record);
        } catch (const platform::RunError&) {
            throw ReadRefusal{QStringLiteral("field %1 (%2) holds %3, a number too large for the case")
                                  .arg(field)
                                  .arg(QLatin1String(name), Quoted(Decoded(record)))};
        }
    }

    int Int(int field, const char* name)
    {
        const std::string_view record = Record(field, name);
        try {
            return platform::CInt(CaseRecordNumber(record));
        } catch (const platform::RunError&) {
            throw ReadRefusal{QStringLiteral("field %1 (%2) holds %3, which is not a whole number from -32768 to 32767")
                                  .arg(field)
                                  .arg(QLatin1String(name), Quoted(Decoded(record)))};
        }
    }

    // An integer that is a count or an index of the case: it must lie in lo..hi before it is used.
    // A missing record gives 0, which the caller takes as "nothing" (an empty loop, no role).
    int Ranged(int field, const char* name, int lo, int hi)
    {
        const int v = Int(field, name);
        if (lastMissing_)
            return 0;
        if (v < lo || v > hi) {
            throw ReadRefusal{QStringLiteral("field %1 (%2) holds %3, but it must lie between %4 and %5")
                                  .arg(field)
                                  .arg(QLatin1String(name))
                                  .arg(v)
                                  .arg(lo)
                                  .arg(hi)};
        }
        return v;
    }

    bool Bool(int field, const char* name) { return Record(field, name) == std::string_view("True"); }

    bool Flag(int field, const char* name) { return Num(field, name) == 1.0; }

    // A dimension of the case (fields 15 to 20): without it nothing after it can be read, so a
    // file that ends before it is refused.
    int Dimension(int field, const char* name, int lo, int hi)
    {
        const int v = Ranged(field, name, lo, hi);
        if (lastMissing_)
            throw ReadRefusal{QStringLiteral("the file ends before field %1 (%2)").arg(field).arg(QLatin1String(name))};
        return v;
    }

    bool LastMissing() const { return lastMissing_; }
    // The offset after the last record read.
    qint64 Offset() const { return next_; }
    int FirstMissingField() const { return firstMissingField_; }
    const QString& FirstMissingName() const { return firstMissingName_; }

private:
    static QString Decoded(std::string_view record)
    {
        return platform::Ansi::Decode(QByteArrayView(record.data(), static_cast<qsizetype>(record.size())));
    }

    const char* data_;
    qint64 size_;
    qint64 next_ = 0;   // offset of the next record's length byte
    bool lastMissing_ = false;
    int firstMissingField_ = 0;
    QString firstMissingName_;
};

// A 16-bit product of counts (raises error 6 beyond the range, which checked counts never reach).
int Product16(int a, int b)
{
    return platform::CInt(static_cast<double>(a) * static_cast<double>(b));
}

struct ReadOutcome {
    bool elementsSkipped = false;
    int storedElements = 0;
    int builtElements = 0;
};

void ReadFields(CaseModel& m, CaseReader& r, ReadOutcome& out)
{
    // 1-11
    m.DiscountRate = r.Num(1, "DiscountRate");
    m.InflationRate = r.Num(2, "InflationRate");
    m.InterestRate = r.Num(3, "InterestRate");
    m.CorrectiveFactor = r.Num(4, "CorrectiveFactor");
    m.DemandGrowthRate = r.Num(5, "DemandGrowthRate");
    m.AnnualSolarRadiation = r.Num(6, "AnnualSolarRadiation");
    m.SolarCollectorEfficiency = r.Num(7, "SolarCollectorEfficiency");
    m.AnnualSolarRadiationPV = r.Num(8, "AnnualSolarRadiationPV");
    m.PhotovoltaicEfficiency = r.Num(9, "PhotovoltaicEfficiency");
    m.PVTransmissionLosses = r.Num(10, "PVTransmissionLosses");
    m.TemperatureCorrection = r.Num(11, "TemperatureCorrection");
    // 12-14
    for (int s = 1; s <= MaxSectors; ++s)
        m.PeakDemandElectric(s) = r.Num(12, "PeakDemandElectric");
    for (int s = 1; s <= MaxSectors; ++s)
        m.PeakDemandThermal(s) = r.Num(13, "PeakDemandThermal");
    for (int s = 1; s <= MaxSectors; ++s)
        m.PeakDemandOther(s) = r.Num(14, "PeakDemandOther");
    // 15-20: the dimensions, checked against the limits of a case before any loop uses them.
    m.YearCount = r.Dimension(15, "YearCount", 1, MaxYears);
    m.IntervalCount = r.Dimension(16, "IntervalCount", 1, MaxIntervals);
    const int selectedCount = r.Dimension(17, "SelectedTechnologyCount", 0, MaxTechnologies);
    m.RenewableElementCount = r.Dimension(18, "RenewableElementCount", -32768, 32767);  // rebuilt at field 54
    m.FuelCount = r.Dimension(19, "FuelCount", 1, MaxFuels);
    m.PrimaryFormCount = r.Dimension(20, "PrimaryFormCount", 1, MaxPrimaryForms);

    const int years = m.YearCount;
    const int intervals = m.IntervalCount;
    const int fuels = m.FuelCount;

    // 21: the ticked slots, ascending and each once, as the set-up window stores them. A file
    // that ends within the list selects the slots it lists.
    int listedSlots[MaxTechnologies + 1] = {};
    int listed = 0;
    for (int k = 1; k <= selectedCount; ++k) {
        const int t = r.Ranged(21, "SelectedTechnologyNumbers", 1, MaxTechnologies);
        if (r.LastMissing())
            break;
        if (t <= listedSlots[listed])
            throw ReadRefusal{QStringLiteral("field 21 (SelectedTechnologyNumbers) lists technology %1 after "
                                             "technology %2, but it must list them in ascending order, each once")
                                  .arg(t)
                                  .arg(listedSlots[listed])};
        listedSlots[++listed] = t;
    }
    m.SelectedTechnologyCount = listed;
    m.YearElementRows = Product16(m.SelectedTechnologyCount, years);
    m.YearElementIntervalRows = Product16(m.YearElementRows, intervals);
    SizeSelectionArrays(m);
    // The names of the selection are taken from the slot names below.
    for (int k = 1; k <= listed; ++k) {
        m.SelectedTechnologyNumbers(k) = listedSlots[k];
        m.TechnologyTable(listedSlots[k]).Selected = true;
        m.SelectedTechnologyNames(k) = m.TechnologyTable(listedSlots[k]).Name;
    }
    // 22, then the selected names again from the names just read.
    for (int t = 1; t <= MaxTechnologies; ++t)
        m.TechnologyTable(t).Name = r.Text(22, "TechnologyTable.Name");
    int next = 0;
    for (int t = 1; t <= MaxTechnologies; ++t)
        if (m.TechnologyTable(t).Selected && ++next <= m.SelectedTechnologyCount)
            m.SelectedTechnologyNames(next) = m.TechnologyTable(t).Name;
    // 23-27
    for (int t = 1; t <= MaxTechnologies; ++t)
        m.TechnologyTable(t).Renewable = r.Bool(23, "TechnologyTable.Renewable");
    // A file that ends before its Selected flags keeps the ticks of the selection list.
    for (int t = 1; t <= MaxTechnologies; ++t) {
        const bool selected = r.Bool(24, "TechnologyTable.Selected");
        if (!r.LastMissing())
            m.TechnologyTable(t).Selected = selected;
    }
    for (int s = 1; s <= MaxSectors; ++s)
        m.SectorNames(s) = r.Text(25, "SectorNames");
    for (int f = 1; f <= MaxFuels; ++f)
        m.FuelNames(f) = r.Text(26, "FuelNames");
    for (int f = 1; f <= MaxFuels; ++f)
        m.FuelIsBiofuel(f) = r.Bool(27, "FuelIsBiofuel");
    // 28-39
    m.TransportSector = r.Int(28, "TransportSector");
    // 29-39: the technology roles, their selection positions and the desalination sector are
    // slot-sized numbers (0 for none); the technology set and the windows look slots up by them.
    m.DieselTechnology = r.Ranged(29, "DieselTechnology", 0, MaxTechnologies);
    m.OttoTechnology = r.Ranged(30, "OttoTechnology", 0, MaxTechnologies);
    m.DieselSelIndex = r.Ranged(31, "DieselSelIndex", 0, MaxTechnologies);
    m.OttoSelIndex = r.Ranged(32, "OttoSelIndex", 0, MaxTechnologies);
    m.DesalinationSector = r.Ranged(33, "DesalinationSector", 0, MaxTechnologies);
    m.WindTechnology = r.Ranged(34, "WindTechnology", 0, MaxTechnologies);
    m.SolarTechnology = r.Ranged(35, "SolarTechnology", 0, MaxTechnologies);
    m.PhotovoltaicTechnology = r.Ranged(36, "PhotovoltaicTechnology", 0, MaxTechnologies);
    m.WindSelIndex = r.Ranged(37, "WindSelIndex", 0, MaxTechnologies);
    m.SolarSelIndex = r.Ranged(38, "SolarSelIndex", 0, MaxTechnologies);
    m.PhotovoltaicSelIndex = r.Ranged(39, "PhotovoltaicSelIndex", 0, MaxTechnologies);
    // 40-45: the kinds index the keyword tables of the technology set. Load numbers are kept as
    // stored, also beyond 1..10 (the windows show such a load empty); the open tells of them and
    // a run refuses them, for the include files would name groups of loads that do not exist.
    for (int k = 1; k <= m.SelectedTechnologyCount; ++k) {
        const int t = m.SelectedTechnologyNumbers(k);
        for (int s = 1; s <= MaxSectors; ++s) {
            for (int slot = 1; slot <= 2; ++slot) {
                LoadAssignment& e = m.ElectricAssignment(t, s, slot);
                e.Kind = r.Ranged(40, "ElectricAssignment.Kind", 0, 2);
                e.Load = r.Ranged(41, "ElectricAssignment.Load", 0, 32767);
                LoadAssignment& h = m.ThermalAssignment(t, s, slot);
                h.Kind = r.Ranged(42, "ThermalAssignment.Kind", 0, 6);
                h.Load = r.Ranged(43, "ThermalAssignment.Load", 0, 32767);
            }
            LoadAssignment& o = m.OtherAssignment(t, s);
            o.Kind = r.Int(44, "OtherAssignment.Kind");
            o.Load = r.Int(45, "OtherAssignment.Load");
        }
    }
    // 46-47
    for (int s = 1; s <= MaxSectors; ++s) {
        m.SectorHasDiesel(s) = r.Bool(46, "SectorHasDiesel");
        m.SectorHasOtto(s) = r.Bool(47, "SectorHasOtto");
    }
    // 48-53: the second PrimaryFormCount is the one the loops use; a file that ends before it
    // keeps the first.
    const int secondFormCount = r.Ranged(48, "PrimaryFormCount", 1, MaxPrimaryForms);
    if (!r.LastMissing())
        m.PrimaryFormCount = secondFormCount;
    const int forms = m.PrimaryFormCount;
    for (int k = 1; k <= forms; ++k) {
        PrimarySourceRecord& p = m.PrimaryForms(k);
        p.Source = r.Ranged(49, "PrimaryForms.Source", 0, 32767);
        p.Product = r.Ranged(50, "PrimaryForms.Product", 0, MaxFuels);
        p.Productivity = r.Num(51, "PrimaryForms.Productivity");
        p.Unit = r.Ranged(52, "PrimaryForms.Unit", 0, 2);
    }
    for (int k = 1; k <= forms; ++k)
        for (int y = 1; y <= years; ++y)
            m.PrimaryProductionCost(k, y) = r.Num(53, "PrimaryProductionCost");

    // 54: the stored element count steps through the per-element fields; their values are kept
    // only when the technology set rebuilt from the selection has the same count.
    const int stored = r.Ranged(54, "GamsTechnologyCount", 0, MaxElements);
    const bool storedMissing = r.LastMissing();
    BuildTechnologySet(m);
    SizeResultsMatrix(m);
    const bool keep = stored == m.GamsTechnologyCount;
    out.storedElements = stored;
    out.builtElements = m.GamsTechnologyCount;
    out.elementsSkipped = !keep && !storedMissing;
    const int elements = stored;

    // 55-56
    for (int j = 1; j <= elements; ++j)
        for (int y = 1; y <= years; ++y) {
            for (int k = 1; k <= 8; ++k) {
                const double v = r.Num(55, "TechYearData");
                if (keep)
                    m.TechYearData(k, j, y) = v;
            }
            const double v = r.Num(56, "ResultsMatrix");
            if (keep)
                m.ResultsMatrix(j, y) = v;
        }
    // 57
    for (int k = 1; k <= 2; ++k)
        for (int f = 1; f <= fuels; ++f)
            for (int y = 1; y <= years; ++y)
                m.FuelCosts(k, f, y) = r.Num(57, "FuelCosts");
    // 58
    for (int j = 1; j <= elements; ++j)
        for (int y = 1; y <= years; ++y)
            for (int i = 1; i <= intervals; ++i)
                for (int k = 1; k <= 4; ++k) {
                    const double v = r.Num(58, "TechYearIntervalData");
                    if (keep)
                        m.TechYearIntervalData(k, j, y, i) = v;
                }
    // 59
    for (int k = 1; k <= 4; ++k)
        for (int l = 1; l <= MaxLoads; ++l)
            for (int s = 1; s <= MaxSectors; ++s)
                for (int y = 1; y <= years; ++y)
                    for (int i = 1; i <= intervals; ++i)
                        m.DemandLDC(k, l, s, y, i) = r.Num(59, "DemandLDC");
    // 60
    for (int k = 1; k <= 2; ++k)
        for (int s = 1; s <= MaxSectors; ++s)
            for (int y = 1; y <= years; ++y)
                for (int i = 1; i <= intervals; ++i)
                    m.OtherDemand(k, s, y, i) = r.Num(60, "OtherDemand");
    // 61
    for (int j = 1; j <= elements; ++j)
        for (int s = 1; s <= MaxSectors; ++s)
            for (int k = 1; k <= 3; ++k) {
                const bool v = r.Bool(61, "TechnologyServesDemand");
                if (keep)
                    m.TechnologyServesDemand(j, s, k) = v;
            }
    // 62-64
    for (int i = 1; i <= intervals; ++i) {
        m.OperationTimeFraction(i) = r.Num(62, "OperationTimeFraction");
        m.HeatToPowerRatio(i) = r.Num(63, "HeatToPowerRatio");
    }
    m.ResultValue = r.Num(64, "ResultValue");
    // 65-71
    for (int j = 1; j <= elements; ++j) {
        const double v = r.Num(65, "AvailabilityFactor");
        if (keep)
            m.AvailabilityFactor(j) = v;
    }
    for (int j = 1; j <= elements; ++j)
        for (int y = 1; y <= years; ++y) {
            const double v = r.Num(66, "ConstraintResPotential");
            if (keep)
                m.ConstraintResPotential(j, y) = v;
        }
    for (int j = 1; j <= elements; ++j)
        for (int y = 1; y <= years; ++y) {
            const double lower = r.Num(67, "ConstraintFuelLower");
            const double upper = r.Num(68, "ConstraintFuelUpper");
            if (keep) {
                m.ConstraintFuelLower(j, y) = lower;
                m.ConstraintFuelUpper(j, y) = upper;
            }
        }
    for (int j = 1; j <= elements; ++j)
        for (int f = 1; f <= MaxFuels; ++f) {
            const bool used = r.Bool(69, "TechnologyFuel.Used");
            const double consumption = r.Num(70, "TechnologyFuel.SpecificConsumption");
            if (keep)
                m.TechnologyFuel(j, f) = FuelUseRecord{used, consumption};
        }
    for (int j = 1; j <= elements; ++j)
        for (int y = 1; y <= years; ++y)
            for (int i = 1; i <= intervals; ++i)
                for (int s = 1; s <= MaxSectors; ++s)
                    for (int k = 1; k <= 3; ++k) {
                        const double v = r.Num(71, "ConstraintBalance");
                        if (keep)
                            m.ConstraintBalance(j, y, i, s, k) = v;
                    }
    // 72-83
    m.WindConstraintOn = r.Bool(72, "WindConstraintOn");
    m.WindConstraintSign = r.Int(73, "WindConstraintSign");
    for (int y = 1; y <= years; ++y) {
        m.WindAvailability(y) = r.Num(74, "WindAvailability");
        m.WindPowerCoefficient(y) = r.Num(75, "WindPowerCoefficient");
        m.FreshWaterDemand(y) = r.Num(76, "FreshWaterDemand");
        m.MinResShare(y) = r.Num(77, "MinResShare");
    }
    m.ShareConstraintOn = r.Bool(78, "ShareConstraintOn");
    m.ShareConstraintSign = r.Int(79, "ShareConstraintSign");
    m.SharePercentage = r.Num(80, "SharePercentage");
    m.ShareTechnology = r.Int(81, "ShareTechnology");
    m.ShareListIndex = r.Int(82, "ShareListIndex");
    m.ShareDemandKind = r.Int(83, "ShareDemandKind");
    // 84-87
    m.ProductFuelCount = r.Ranged(84, "ProductFuelCount", 0, MaxFuels);
    for (int k = 1; k <= m.ProductFuelCount; ++k)
        m.ProductFuels(k) = r.Ranged(85, "ProductFuels", 0, MaxFuels);
    for (int k = 1; k <= forms; ++k)
        for (int y = 1; y <= years; ++y)
            m.PrimaryDemandLevel(k, y) = r.Num(86, "PrimaryDemandLevel");
    for (int k = 1; k <= 3; ++k)
        m.DesalinationConsumption(k) = r.Num(87, "DesalinationConsumption");
    // 88-94
    for (int f = 1; f <= fuels; ++f)
        for (int j = 1; j <= elements; ++j)
            for (int y = 1; y <= years; ++y) {
                const double v = r.Num(88, "FuelMixPercent");
                if (keep)
                    m.FuelMixPercent(f, j, y) = v;
            }
    for (int f = 1; f <= fuels; ++f)
        for (int y = 1; y <= years; ++y) {
            m.FuelBounds(f, y, 1) = r.Num(89, "FuelBounds");
            m.FuelBounds(f, y, 2) = r.Num(90, "FuelBounds");
        }
    for (int f = 1; f <= fuels; ++f)
        for (int p = 1; p <= MaxPollutants; ++p)
            m.PollutantFactors(f, p) = r.Num(91, "PollutantFactors");
    for (int p = 1; p <= MaxPollutants; ++p)
        for (int y = 1; y <= MaxYears; ++y)
            m.PollutantTolerance(p, y) = r.Num(92, "PollutantTolerance");
    for (int l = 1; l <= MaxLoads; ++l)
        for (int k = 1; k <= 2; ++k)
            m.TransmissionLosses(l, k) = r.Num(93, "TransmissionLosses");
    for (int j = 1; j <= elements; ++j) {
        const double v = r.Num(94, "TechnologyPercentage");
        if (keep)
            m.TechnologyPercentage(j) = v;
    }
    // 95-99
    m.CaseRegion = r.Int(95, "CaseRegion");
    m.CaseDescription = r.Text(96, "CaseDescription");
    m.CaseComments = r.Text(97, "CaseComments");
    for (int k = 1; k <= MaxIndicators; ++k)
        m.IndicatorChosen(k) = r.Flag(98, "IndicatorChosen");
    for (int k = 1; k <= 3; ++k)
        m.ContaminantName(k) = r.Text(99, "ContaminantName");
    // 100-111
    for (int f = 1; f <= fuels; ++f)
        for (int y = 1; y <= years; ++y)
            m.ResourceRemaining(f, y) = r.Num(100, "ResourceRemaining");
    for (int j = 1; j <= elements; ++j) {
        const double jobs = r.Num(101, "JobCreation");
        const double capital = r.Num(102, "CapitalProduced");
        if (keep) {
            m.JobCreation(j) = jobs;
            m.CapitalProduced(j) = capital;
        }
    }
    for (int y = 1; y <= years; ++y) {
        m.RegionGDP(y) = r.Num(103, "RegionGDP");
        m.RegionPopulation(y) = r.Num(104, "RegionPopulation");
    }
    for (int j = 1; j <= elements; ++j) {
        const double v = r.Num(105, "SolidWasteRatio");
        if (keep)
            m.SolidWasteRatio(j) = v;
    }
    for (int j = 1; j <= elements; ++j) {
        const double c1 = r.Num(106, "Contaminant1Discharge");
        const double c2 = r.Num(107, "Contaminant2Discharge");
        const double c3 = r.Num(108, "Contaminant3Discharge");
        if (keep) {
            m.Contaminant1Discharge(j) = c1;
            m.Contaminant2Discharge(j) = c2;
            m.Contaminant3Discharge(j) = c3;
        }
    }
    for (int j = 1; j <= elements; ++j) {
        const double v = r.Num(109, "ProtectedAreaPerCapacity");
        if (keep)
            m.ProtectedAreaPerCapacity(j) = v;
    }
    m.ProtectedSourceCount = r.Ranged(110, "ProtectedSourceCount", 0, MaxPrimaryForms);
    for (int k = 1; k <= m.ProtectedSourceCount; ++k)
        m.ProtectedAreaPerSource(k) = r.Num(111, "ProtectedAreaPerSource");
    RecordProtectedSources(m);
    // 112-121
    m.ForestAreaEndYear = r.Num(112, "ForestAreaEndYear");
    m.ForestAreaPresentYear = r.Num(113, "ForestAreaPresentYear");
    for (int y = 1; y <= years; ++y) {
        m.FuelwoodProduction(y) = r.Num(114, "FuelwoodProduction");
        m.ForestFellings(y) = r.Num(115, "ForestFellings");
    }
    m.ElectricEnergyPrice = r.Num(116, "ElectricEnergyPrice");
    m.ThermalEnergyPrice = r.Num(117, "ThermalEnergyPrice");
    m.MeanSalary = r.Num(118, "MeanSalary");
    for (int j = 1; j <= elements; ++j) {
        const double v = r.Num(119, "EmployeesPerMWh");
        if (keep)
            m.EmployeesPerMWh(j) = v;
    }
    m.ImportedElectricityPrice = r.Num(120, "ImportedElectricityPrice");
    m.ImportedThermalPrice = r.Num(121, "ImportedThermalPrice");
}

void Tell(const QString& message)
{
    platform::MsgBox(message, platform::vbOKOnly + platform::vbExclamation);
}

}  // namespace

double CaseRecordNumber(std::string_view record)
{
    return platform::LeadingDecimalOfBytes(record);
}

QString BoolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

namespace {

// Whether the matrix holds a plan: a case never solved holds 0 for every capacity.
bool HoldsPlan(const CaseModel& m)
{
    const auto& r = m.ResultsMatrix;
    if (!r.IsAllocated())
        return false;
    for (int j = 1; j <= std::min(m.GamsTechnologyCount, r.UBound(1)); ++j)
        for (int y = 1; y <= std::min(m.YearCount, r.UBound(2)); ++y)
            if (r(j, y) != 0)
                return true;
    return false;
}

}  // namespace

ResultsState CaseResultsState(const CaseModel& m, const AppState& app)
{
    if (app.ResultsDigest.isEmpty())
        return ResultsState::None;
    return CaseResultsState(InputsDigest(m), app);
}

ResultsState CaseResultsState(const QByteArray& inputs, const AppState& app)
{
    if (app.ResultsDigest.isEmpty())
        return ResultsState::None;
    return app.ResultsDigest == inputs ? ResultsState::Current : ResultsState::OutOfDate;
}

void MarkResultsCurrent(const CaseModel& m, AppState& app)
{
    app.ResultsDigest = InputsDigest(m);
}

void MarkRunResultsCurrent(const CaseModel& m, AppState& app)
{
    app.ResultsDigest = app.RunDigest.isEmpty() ? InputsDigest(m) : app.RunDigest;
    app.RunDigest.clear();
}

void MarkNoRunResults(AppState& app)
{
    app.ResultsDigest.clear();
    app.RunDigest.clear();
}

bool PlanOfUnknownInputs(const AppState& app)
{
    return app.ResultsDigest == QByteArrayView(kUnknownPlanInputs);
}

int AskAboutUnsavedCase(AppState& app, const QString& question)
{
    app.MsgTitle = QStringLiteral("You have made changes on the current document");
    app.MsgPrompt = QStringLiteral("           You have made changes on the current document, but you have not saved them !!!  ")
                    + QChar(13) + QChar(13) + question;
    const int answer = platform::MsgBox(app.MsgPrompt, platform::vbYesNoCancel + platform::vbExclamation +
                                                           platform::vbDefaultButton1, app.MsgTitle);
    app.MsgAnswer = QString::number(answer);
    return answer;
}

namespace {

// Writes every field of the case as the file holds it into w; false (with the reason in *error)
// when a value cannot be stored.
template <typename W>
bool WriteCase(const CaseModel& m, W& w, QString* error)
{
    try {
        WriteFields(m, w);
    } catch (const WriteRefusal& refusal) {
        if (error)
            *error = refusal.message;
        return false;
    }
    return true;
}

// Whether a save of m writes its plan: only while the plan is current. digest: InputsDigest(m),
// taken here when it is needed and empty.
bool PlanIsWritten(const CaseModel& m, const AppState& app, QByteArray& digest)
{
    if (app.ResultsDigest.isEmpty())
        return false;
    if (digest.isEmpty())
        digest = InputsDigest(m);
    return app.ResultsDigest == digest;
}

// Whether the record of the plan's inputs follows the fields.
bool PlanInputsFollow(const CaseModel& m, bool planWritten, const QByteArray& digest)
{
    return planWritten && HoldsPlan(m) && digest.size() == kDigestSize;
}

// The buffer of this thread's last save, kept for its next. A case at the limits reserves more
// than the C library lends from its heap (32 MB): each save's buffer was mapped afresh and every
// page written was faulted in by the kernel, which took more CPU time than formatting the file
// (a save at 20 years cost four times one at 10).
thread_local QByteArray spareSaveBuffer;

// Keeps bytes no one else holds as the next save's buffer, the larger one if there are two.
void KeepForNextSave(QByteArray&& bytes)
{
    if (bytes.isDetached() && bytes.capacity() > spareSaveBuffer.capacity())
        spareSaveBuffer = std::move(bytes);
}

std::atomic<std::uint64_t> baselinesTaken{0};

// What a save of the case writes.
struct SaveOutcome {
    QByteArray bytes;
    UnmappableText unmappable;
    QByteArray digest;   // InputsDigest of the case; taken only when the plan needs it, unless given
    QByteArray baseline; // SaveBaselineOf the case, taken as the bytes are written
};

// The bytes a save of m writes: every field, the plan only while it is current (an out-of-date
// plan is written as a case never solved has it), and after a plan the record of the inputs it
// was solved from; with them their hash, as SaveBaselineOf takes it. False, with the reason in
// *error, when a value cannot be stored.
bool SaveBytes(const CaseModel& m, const AppState& app, SaveOutcome& out, QString* error)
{
    const bool plan = PlanIsWritten(m, app, out.digest);
    CaseWriter w(EstimatedSize(m), std::exchange(spareSaveBuffer, {}));
    CaseHasher h(plan);
    HashingWriter both(w, h);
    if (!WriteCase(m, both, error)) {
        KeepForNextSave(w.Release());
        return false;
    }
    if (PlanInputsFollow(m, plan, out.digest))
        both.Ascii(PlanInputsText(out.digest));
    ++baselinesTaken;
    out.baseline = h.Hash();
    out.unmappable = w.Unmappable();
    if (plan) {
        out.bytes = w.Bytes();
    } else {
        out.bytes = WithoutResults(w.Bytes(), w.Results());
        KeepForNextSave(w.Release());
    }
    return true;
}

// What a save baseline holds for a case that cannot be saved (no hash is this short).
constexpr char kCannotSave[] = "cannot be saved";

// The hash of what a save of m writes now (the same fields, plan and record as SaveBytes, hashed
// without being formatted); digest as for PlanIsWritten.
QByteArray SaveBaselineOf(const CaseModel& m, const AppState& app, QByteArray digest = {})
{
    ++baselinesTaken;
    const bool plan = PlanIsWritten(m, app, digest);
    CaseHasher h(plan);
    try {
        WriteFields(m, h);
    } catch (const WriteRefusal&) {
        return QByteArray(kCannotSave);
    }
    if (PlanInputsFollow(m, plan, digest))
        h.Ascii(PlanInputsText(digest));
    return h.Hash();
}

}  // namespace

void RememberSavedCase(const CaseModel& m, AppState& app)
{
    app.SaveBaseline = SaveBaselineOf(m, app);
}

std::uint64_t SaveBaselinesTaken()
{
    return baselinesTaken.load();
}

bool CaseHasUnsavedChanges(const CaseModel& m, const AppState& app)
{
    if (app.CaseDirty)
        return true;
    return !app.SaveBaseline.isEmpty() && SaveBaselineOf(m, app) != app.SaveBaseline;
}

bool BuildCaseBytes(const CaseModel& m, QByteArray* bytes, QString* error, UnmappableText* unmappable)
{
    CaseWriter w(EstimatedSize(m));
    if (!WriteCase(m, w, error))
        return false;
    if (bytes)
        *bytes = w.Bytes();
    if (unmappable)
        *unmappable = w.Unmappable();
    return true;
}

bool WriteCaseFile(const CaseModel& m, AppState& app, QString* error, bool* changedMeanwhile)
{
    if (changedMeanwhile)
        *changedMeanwhile = false;
    QString why;
    SaveOutcome saved;
    saved.digest = InputsDigest(m);
    if (!SaveBytes(m, app, saved, &why)) {
        Tell(why);
        if (error)
            *error = why;
        return false;
    }
    const QByteArray& digest = saved.digest;
    const UnmappableText& unmappable = saved.unmappable;
    QString ioError;
    const QString hostPath = platform::HostPath(app.SavePath);
    // The held file is looked at once more just before the new one takes its place, so that a
    // change made while the save was being written is not overwritten unasked.
    bool changed = false;
    const bool written = platform::SaveFileAtomic(hostPath, saved.bytes, &ioError, false, [&] {
        changed = !StillAsAgreed(&app.CaseFileHeld, hostPath);
        return !changed;
    });
    if (written) {
        // The file is held with the bytes written; those held before serve the next save's buffer.
        KeepForNextSave(std::exchange(app.CaseFileHeld, HeldAfterWrite(hostPath, std::move(saved.bytes))).bytes);
    } else if (changed) {
        KeepForNextSave(std::move(saved.bytes));
        why = QStringLiteral("The case was not saved: %1 was changed by another program while it was being saved.")
                  .arg(app.SavePath);
        if (changedMeanwhile)
            *changedMeanwhile = true;
        else
            Tell(why);
        if (error)
            *error = why;
        return false;
    } else {
        KeepForNextSave(std::move(saved.bytes));
        why = QStringLiteral("The case could not be saved to %1:\n%2").arg(app.SavePath, ioError);
        Tell(why);
        if (error)
            *error = why;
        return false;
    }
    app.CaseDirty = false;
    app.SavedDigest = digest;
    app.SaveBaseline = std::move(saved.baseline);
    if (unmappable.count > 0) {
        QStringList fields = unmappable.fields;
        constexpr int shown = 8;
        if (fields.size() > shown) {
            const qsizetype more = fields.size() - shown;
            fields = fields.mid(0, shown);
            fields << QStringLiteral("... and %1 more.").arg(more);
        }
        Tell(QStringLiteral("The case was saved to %1, but %2 of its characters cannot be stored in a case file and "
                            "were saved as \"?\", in:\n\n%3")
                 .arg(app.SavePath)
                 .arg(unmappable.count)
                 .arg(fields.join(QLatin1Char('\n'))));
    }
    if (error)
        error->clear();
    return true;
}

namespace {

// ReadCaseFile; fieldsEnd: the offset after the last field, negative when the file ends within
// its fields or is refused.
CaseReadResult ReadCase(CaseModel& fresh, const QByteArray& bytes, qint64& fieldsEnd)
{
    fieldsEnd = -1;
    if (bytes.isEmpty())
        return {CaseReadStatus::Refused, QStringLiteral("This file cannot be opened as a case: the file is empty.")};

    CaseReader reader(bytes);
    ReadOutcome outcome;
    try {
        ReadFields(fresh, reader, outcome);
    } catch (const ReadRefusal& refusal) {
        return {CaseReadStatus::Refused, QStringLiteral("This file cannot be opened as a case: %1.").arg(refusal.reason)};
    }
    if (reader.FirstMissingField() == 0)
        fieldsEnd = reader.Offset();

    CaseReadResult result;
    QStringList notes;
    if (reader.FirstMissingField() != 0) {
        result.status = CaseReadStatus::Incomplete;
        notes << QStringLiteral("This case file is incomplete: it ends within field %1 (%2). The values of that field "
                                "and of all later fields are empty (0, False or no text). Check the case before you "
                                "save it.")
                     .arg(reader.FirstMissingField())
                     .arg(reader.FirstMissingName());
    }
    if (outcome.elementsSkipped)
        notes << QStringLiteral("This case file stores values for %1 technology elements, but its technology "
                                "selection and load assignments make %2 elements. The values stored by element "
                                "(capacities, costs, results, constraints, fuel use, fuel mixes and indicators by "
                                "element) cannot be matched to the elements and were not read; they are empty.")
                     .arg(outcome.storedElements)
                     .arg(outcome.builtElements);
    // Entries naming a source, fuel, load or sector that is not known here stay as stored; the
    // user learns which, for the model cannot be run until they are chosen again.
    QStringList unknown = UnknownCaseEntries(fresh);
    if (!unknown.isEmpty()) {
        constexpr int shown = 8;
        if (unknown.size() > shown) {
            const qsizetype more = unknown.size() - shown;
            unknown = unknown.mid(0, shown);
            unknown << QStringLiteral("... and %1 more.").arg(more);
        }
        notes << QStringLiteral("Some entries of this case name a source, fuel, load or sector that is not known "
                                "here. They were read as stored; the model cannot be run until they are chosen "
                                "again.\n\n") +
                     unknown.join(QStringLiteral("\n\n"));
    }
    result.message = notes.join(QStringLiteral("\n\n"));
    return result;
}

}  // namespace

CaseReadResult ReadCaseFile(CaseModel& fresh, const QByteArray& bytes)
{
    qint64 fieldsEnd = -1;
    return ReadCase(fresh, bytes, fieldsEnd);
}

CaseReadResult LoadCaseBytes(const QByteArray& bytes, const QString& path, CaseModel& openCase, AppState& app)
{
    // Everything happens on copies; the notices to the windows are held back until the case is
    // taken over.
    CaseModel nextCase = openCase;
    AppState nextApp = app;
    nextApp.StatusTextChanged = nullptr;
    nextApp.ElementCountChanged = nullptr;

    NewCase(nextCase, nextApp);
    qint64 fieldsEnd = -1;
    CaseReadResult result = ReadCase(nextCase, bytes, fieldsEnd);
    if (!result.message.isEmpty())
        result.message = path + QStringLiteral("\n\n") + result.message;
    if (result.status == CaseReadStatus::Refused) {
        result.message += QStringLiteral("\n\nThe open case has not been changed.");
        return result;
    }

    nextApp.StatusTextChanged = std::move(app.StatusTextChanged);
    nextApp.ElementCountChanged = std::move(app.ElementCountChanged);
    nextApp.CaseDirty = false;
    nextApp.CasePath = path;
    nextApp.CaseTextPath = CaseTextFileName(path);
    // The plan a file holds belongs to the inputs the record after its last field names: it is
    // current only when they are the inputs read. A file with nothing after its last field was
    // saved with the inputs its plan was solved from; one with anything else after it (or cut
    // within its fields) holds a plan of no known inputs, never current.
    nextApp.SavedDigest = InputsDigest(nextCase);
    if (HoldsPlan(nextCase)) {
        nextApp.ResultsDigest = PlanInputsOf(bytes, fieldsEnd, nextApp.SavedDigest);
    } else {
        nextApp.ResultsDigest.clear();
    }
    // The case as opened is what the questions before leaving it compare with, not the file's
    // bytes (a file written elsewhere may differ from our save of the same case).
    nextApp.SaveBaseline = SaveBaselineOf(nextCase, nextApp, nextApp.SavedDigest);
    nextApp.CaseFileHeld = HeldAfterRead(platform::HostPath(path), bytes);
    openCase = std::move(nextCase);
    app = std::move(nextApp);

    if (app.StatusTextChanged)
        app.StatusTextChanged(QString());
    if (app.ElementCountChanged)
        app.ElementCountChanged(openCase.GamsTechnologyCount);
    return result;
}

namespace {

// The path a case is known by: a relative path (a name given on the command line) as the full path
// it names now, so that the case keeps its place whatever folder the program works in later and
// every window shows where it lies; any other path as it is. A ".." is not removed by its letters:
// after a link to a folder it leads to the parent of the folder the link names, so the path up to
// the last ".." is made full by the system, which resolves it as an open does, and only the rest,
// which holds no "..", is cleaned by its letters. When that part cannot be resolved, the full path
// is kept as written, and opening it says what is missing.
QString FullCasePath(const QString& path)
{
    const QString host = platform::HostPath(path);
    if (host.isEmpty() || !QDir::isRelativePath(host))
        return path;
    const QString full = QDir::currentPath() + QLatin1Char('/') + host;
    const QStringList names = host.split(QLatin1Char('/'));
    const qsizetype up = names.lastIndexOf(QStringLiteral(".."));
    if (up < 0)
        return QDir::cleanPath(full);
    const QByteArray head = QFile::encodeName(QDir::currentPath() + QLatin1Char('/') + names.mid(0, up + 1).join(QLatin1Char('/')));
    char* resolved = ::realpath(head.constData(), nullptr);
    if (!resolved)
        return full;
    const QString folder = QFile::decodeName(resolved);
    std::free(resolved);
    return QDir::cleanPath(folder + QLatin1Char('/') + names.mid(up + 1).join(QLatin1Char('/')));
}

}  // namespace

CaseReadResult OpenCaseFile(const QString& named, CaseModel& openCase, AppState& app)
{
    const QString path = FullCasePath(named);
    const RegularFileRead read = ReadRegularFile(platform::HostPath(path));
    CaseReadResult result;
    if (!read.bytes) {
        result = {CaseReadStatus::Refused,
                  QStringLiteral("%1\n\nThe file cannot be read: %2\n\nThe open case has not been changed.").arg(path, read.error)};
    } else {
        result = LoadCaseBytes(*read.bytes, path, openCase, app);
        // The file is held with the identity it was read under.
        if (result.status != CaseReadStatus::Refused)
            app.CaseFileHeld = HeldAfterRead(platform::HostPath(path), *read.bytes, &read);
    }
    if (!result.message.isEmpty())
        Tell(result.message);
    return result;
}

}  // namespace zeltan
