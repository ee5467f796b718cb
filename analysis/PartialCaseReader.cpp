#include "analysis/PartialCaseReader.h"

#include "casemodel/CaseFile.h"
#include "platform/runtime/Ansi.h"
#include "platform/runtime/HostPath.h"
#include "platform/runtime/RunError.h"
#include "platform/runtime/VbText.h"


namespace zeltan {

namespace {

struct Refusal {
    QString reason;
};

// Walks the records of a case file: one length byte, then that many bytes of text. A record
// any of whose bytes lies past the end is missing and reads as an empty text.
class RecordWalker {
public:
    explicit RecordWalker(const QByteArray& bytes) : bytes_(bytes) {}

    QString Text()
    {
        const qint64 size = bytes_.size();
        const qint64 length = pos_ < size ? static_cast<unsigned char>(bytes_[pos_]) : 0;
        const qint64 start = pos_ + 1;
        pos_ = start + length;
        lastMissing_ = pos_ > size;
        if (lastMissing_)
            return {};
        return platform::Ansi::Decode(QByteArrayView(bytes_.constData() + start, static_cast<qsizetype>(length)));
    }

    // Skips n records; once past the end every further record is missing, so the walk stops.
    void Skip(qint64 n)
    {
        const qint64 size = bytes_.size();
        for (qint64 k = 0; k < n; ++k) {
            if (pos_ >= size) {
                pos_ += n - k;
                lastMissing_ = true;
                return;
            }
            pos_ += 1 + static_cast<unsigned char>(bytes_[pos_]);
            lastMissing_ = pos_ > size;
        }
    }

    // The number at the start of a record, as the case-file reader takes it.
    double Num(int field)
    {
        const QString text = Text();
        try {
            return platform::LeadingDecimal(text);
        } catch (const platform::RunError&) {
            throw Refusal{QStringLiteral("field %1 holds a number too large for a case").arg(field)};
        }
    }

    int Int(int field)
    {
        const double v = Num(field);
        try {
            return platform::CInt(v);
        } catch (const platform::RunError&) {
            throw Refusal{QStringLiteral("field %1 holds %2, which is not a whole number from -32768 to 32767")
                              .arg(field)
                              .arg(platform::ValueText(v))};
        }
    }

    // A count: it must lie within lo..hi before it is used; a missing record gives 0.
    int Count(int field, int lo, int hi)
    {
        const int v = Int(field);
        if (lastMissing_)
            return 0;
        if (v < lo || v > hi)
            throw Refusal{QStringLiteral("field %1 holds %2, but it must lie between %3 and %4").arg(field).arg(v).arg(lo).arg(hi)};
        return v;
    }

    // A dimension of the case (fields 15 to 20): a file that ends before it is refused.
    int Dimension(int field, int lo, int hi)
    {
        const int v = Count(field, lo, hi);
        if (lastMissing_)
            throw Refusal{QStringLiteral("the file ends before field %1").arg(field)};
        return v;
    }

    bool LastMissing() const { return lastMissing_; }

private:
    const QByteArray& bytes_;
    qint64 pos_ = 0;
    bool lastMissing_ = false;
};

// Products of checked counts stay far inside 64 bits.
qint64 P(std::initializer_list<qint64> factors)
{
    qint64 r = 1;
    for (qint64 f : factors)
        r *= f < 0 ? 0 : f;
    return r;
}

CaseHeader Walk(RecordWalker& r)
{
    CaseHeader h;
    r.Skip(11);          // 1-11
    r.Skip(3 * 10);      // 12-14
    const int Y = r.Dimension(15, 1, MaxYears);
    const int I = r.Dimension(16, 1, MaxIntervals);
    const int S = r.Dimension(17, 0, MaxTechnologies);
    r.Dimension(18, -32768, 32767);
    const int F = r.Dimension(19, 1, MaxFuels);
    int P48 = r.Dimension(20, 1, MaxPrimaryForms);
    h.YearCount = Y;
    h.IntervalCount = I;
    h.SelectedTechnologyCount = S;
    r.Skip(S);           // 21
    r.Skip(3 * 20);      // 22-24
    r.Skip(10);          // 25
    r.Skip(2 * 18);      // 26-27
    r.Skip(12);          // 28-39
    r.Skip(P({S, 10, 10}));  // 40-45
    r.Skip(10 * 2);      // 46-47
    // 48: the second count of primary-energy rows; a file that ends before it keeps the first.
    const int second = r.Count(48, 1, MaxPrimaryForms);
    if (!r.LastMissing())
        P48 = second;
    r.Skip(P({P48, 4}));     // 49-52
    r.Skip(P({P48, Y}));     // 53
    const int J = r.Count(54, 0, MaxElements);
    h.ElementCount = J;
    r.Skip(P({J, Y, 9}));            // 55-56
    r.Skip(P({2, F, Y}));            // 57
    r.Skip(P({J, Y, I, 4}));         // 58
    r.Skip(P({4, 10, 10, Y, I}));    // 59
    r.Skip(P({2, 10, Y, I}));        // 60
    r.Skip(P({J, 10, 3}));           // 61
    r.Skip(P({I, 2}));               // 62-63
    r.Skip(1);                       // 64
    r.Skip(J);                       // 65
    r.Skip(P({J, Y}));               // 66
    r.Skip(P({J, Y, 2}));            // 67-68
    r.Skip(P({J, 18, 2}));           // 69-70
    r.Skip(P({J, Y, I, 10, 3}));     // 71
    r.Skip(2);                       // 72-73
    r.Skip(P({Y, 4}));               // 74-77
    r.Skip(6);                       // 78-83
    const int N = r.Count(84, 0, MaxFuels);
    r.Skip(N);                       // 85
    r.Skip(P({P48, Y}));             // 86
    r.Skip(3);                       // 87
    r.Skip(P({F, J, Y}));            // 88
    r.Skip(P({F, Y, 2}));            // 89-90
    r.Skip(P({F, 6}));               // 91
    r.Skip(6 * 20);                  // 92
    r.Skip(10 * 2);                  // 93
    r.Skip(J);                       // 94
    h.Region = r.Int(95);
    h.Description = r.Text();
    h.Comments = r.Text();
    for (int k = 1; k <= MaxIndicators; ++k)
        h.IndicatorFlags[k] = r.Num(98) == 1.0;
    return h;
}

}  // namespace

CaseHeaderResult ReadCaseHeaderBytes(const QByteArray& bytes)
{
    CaseHeaderResult result;
    RecordWalker walker(bytes);
    try {
        result.header = Walk(walker);
    } catch (const Refusal& e) {
        result.status = CaseHeaderStatus::Refused;
        result.reason = e.reason;
        result.header = {};
    }
    return result;
}

CaseHeaderResult ReadCaseHeader(const QString& path, RegularFileRead* read)
{
    RegularFileRead file = ReadRegularFile(platform::HostPath(path));
    CaseHeaderResult result;
    if (file.bytes) {
        result = ReadCaseHeaderBytes(*file.bytes);
    } else {
        result.status = file.missing ? CaseHeaderStatus::Missing : CaseHeaderStatus::Unreadable;
        result.reason = file.error;
    }
    if (read)
        *read = std::move(file);
    return result;
}

}  // namespace zeltan
