#include "casemodel/InputsDigest.h"

#include "casemodel/TechnologySet.h"
#include "platform/runtime/Ansi.h"
#include "platform/runtime/RunError.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace zeltan {

namespace inputs_digest {

constexpr std::uint64_t kTen14 = 100000000000000ull;
constexpr std::uint64_t kTen15 = 1000000000000000ull;
using u128 = unsigned __int128;

constexpr std::array<std::uint64_t, 28> kPow5 = [] {
    std::array<std::uint64_t, 28> a{};
    std::uint64_t v = 1;
    for (std::uint64_t& p : a) {
        p = v;
        v *= 5;
    }
    return a;
}();

// Sign, decimal exponent and the 15 significant digits as one word; 0 is 0.
constexpr std::uint64_t PackKey(bool negative, int exponent, std::uint64_t digits)
{
    return (std::uint64_t(negative) << 63) | (std::uint64_t(exponent + 512) << 50) | digits;
}

// Powers of ten 1e-14 .. 1e43 as doubles, to place the first digit of a value.
constexpr int kTenLow = -14;
const std::array<double, 58> kTens = [] {
    std::array<double, 58> a{};
    for (int k = 0; k < 58; ++k)
        a[static_cast<std::size_t>(k)] = std::pow(10.0, k + kTenLow);
    return a;
}();

// The decimal exponents whose 15 digits the integer arithmetic reaches: 10^s for |s| <= 27,
// the powers of five in kPow5.
constexpr int kExactLow = 14 - 27;
constexpr int kExactHigh = 14 + 27;

// The key of x (> 0, finite, not 0) whose first digit is estimated at 10^e: its 15 significant
// digits rounded ties to even on the exact binary value, with integer arithmetic that is exact
// for first digits at 10^-13 to 10^41, else as the value text's own rounding gives them.
[[gnu::noinline]] std::uint64_t ExactKey(double x, bool negative, int e)
{
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    const std::uint64_t m = (bits & ((std::uint64_t(1) << 52) - 1)) | (std::uint64_t(1) << 52);
    const int q = static_cast<int>(bits >> 52) - 1075;  // x = m * 2^q
    // An estimate one off is mended by another attempt, which stays within the tables too.
    for (int attempt = 0; e >= kExactLow && e <= kExactHigh && attempt < 3; ++attempt) {
        const int s = 14 - e;  // x * 10^s has 15 digits before the point
        u128 whole = 0;
        int half = -1;  // the remainder against one half: -1 below, 0 equal, 1 above
        if (s >= 0) {
            // x * 10^s = m * 5^s / 2^shift, and shift > 0 for x * 10^s < 2^52.
            const u128 p = u128(m) * kPow5[static_cast<std::size_t>(s)];
            const int shift = -(q + s);
            if (shift <= 0 || shift > 120)
                break;
            whole = p >> shift;
            const u128 below = p << (128 - shift);  // the bits shifted out, at the top
            const u128 mid = u128(1) << 127;
            half = below < mid ? -1 : below == mid ? 0 : 1;
        } else {
            // x / 10^t = m * 2^q / (5^t * 2^t)
            const int t = -s;
            u128 num = m;
            u128 den = kPow5[static_cast<std::size_t>(t)];
            if (q >= t) {
                if (q - t > 70)
                    break;
                num <<= q - t;
            } else {
                den <<= t - q;
            }
            whole = num / den;
            const u128 twice = (num - whole * den) * 2;
            half = twice < den ? -1 : twice == den ? 0 : 1;
        }
        if (whole < kTen14) {
            --e;
            continue;
        }
        if (whole >= kTen15) {
            ++e;
            continue;
        }
        std::uint64_t r = static_cast<std::uint64_t>(whole);
        if (half > 0 || (half == 0 && (r & 1)))
            ++r;
        if (r == kTen15)
            return PackKey(negative, e + 1, kTen14);
        return PackKey(negative, e, r);
    }
    // The value text's own rounding: "d.dddddddddddddde+XX".
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 14);
    std::uint64_t digits = 0;
    const char* p = buf;
    for (; p < r.ptr && *p != 'e'; ++p)
        if (*p != '.')
            digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
    int exponent = 0;
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), r.ptr, exponent);
    return PackKey(negative, exponent, digits);
}

// The key of x (> 0, finite) whose first digit is estimated at 10^e (-8 <= e <= 36), where the
// value scaled by 10^(14 - e) in doubles (scaled, rounded to whole) did not settle it at once.
// Digits of 10^14 (a first digit 1 and nothing after: a round number) are the key where x is at
// least 10^e; where it is not, the estimate was one too high, and the value scaled by ten more
// settles it. The exact value lies on the side of the scaled one that its remainder tells (exact,
// by a fused multiply-add, for a product or a quotient correctly rounded).
[[gnu::noinline]] std::uint64_t UnsettledKey(double x, bool negative, int e, double scaled, double whole)
{
    if (whole == double(kTen14) && std::fabs(scaled - whole) <= 0.4) {
        const int s = 14 - e;
        const double ten = kTens[static_cast<std::size_t>((s >= 0 ? s : -s) - kTenLow)];
        const double remainder = s >= 0 ? std::fma(x, ten, -scaled) : std::fma(-scaled, ten, x);
        if (scaled > double(kTen14) || (scaled == double(kTen14) && remainder >= 0))
            return PackKey(negative, e, kTen14);
        if (e - 1 >= -8) {
            const int t = 15 - e;  // 10^t is exact for |t| <= 22
            const double tenMore = kTens[static_cast<std::size_t>((t >= 0 ? t : -t) - kTenLow)];
            const double lower = t >= 0 ? x * tenMore : x / tenMore;
            constexpr double kRound = 4503599627370496.0;
            const double lowerWhole = (lower + kRound) - kRound;
            if (std::fabs(lower - lowerWhole) <= 0.4 && lowerWhole > double(kTen14) && lowerWhole <= double(kTen15))
                return lowerWhole == double(kTen15) ? PackKey(negative, e, kTen14)
                                                    : PackKey(negative, e - 1, static_cast<std::uint64_t>(lowerWhole));
        }
    }
    return ExactKey(x, negative, e);
}

// The key of a value's text (ValueTextKey).
inline std::uint64_t Key(double v)
{
    if (v == 0)
        return 0;  // -0 too
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    const bool negative = bits >> 63;
    const int biased = static_cast<int>(bits >> 52) & 0x7FF;
    if (biased == 0x7FF)
        return std::uint64_t(1) << 62 | (std::isnan(v) ? 1 : negative ? 3 : 2);
    const double x = std::fabs(v);
    // floor(log10(x)), from the binary exponent and, where the tens reach, one comparison; a
    // power of ten that the double does not hold exactly may put it one off, which the exact
    // path mends.
    int e = ((biased - 1023) * 78913) >> 18;
    if (e + 1 >= kTenLow && e + 1 < kTenLow + static_cast<int>(kTens.size()))
        e += x >= kTens[static_cast<std::size_t>(e + 1 - kTenLow)] ? 1 : 0;
    if (e < -8 || e > 36)
        return ExactKey(x, negative, e);
    // Mostly the scaled value computed in doubles settles it: it is x * 10^s correctly rounded
    // (10^s exact for |s| <= 22), less than 2^50, so off by at most 1/16, and a whole number
    // that it lies within 0.4 of is the one the exact value rounds to.
    const int s = 14 - e;
    const double scaled = s >= 0 ? x * kTens[static_cast<std::size_t>(s - kTenLow)]
                                 : x / kTens[static_cast<std::size_t>(-s - kTenLow)];
    constexpr double kRound = 4503599627370496.0;  // 2^52: adding it rounds to a whole number
    const double whole = (scaled + kRound) - kRound;
    if (std::fabs(scaled - whole) > 0.4 || !(whole > double(kTen14) && whole <= double(kTen15)))
        return UnsettledKey(x, negative, e, scaled, whole);
    if (whole == double(kTen15))
        return PackKey(negative, e + 1, kTen14);
    return PackKey(negative, e, static_cast<std::uint64_t>(whole));
}

// The keys of count values in a row into out (unaligned), as Key gives them.
void Keys(const double* values, std::size_t count, char* out);

}  // namespace inputs_digest

std::uint64_t ValueTextKey(double v)
{
    return inputs_digest::Key(v);
}

void ValueTextKeys(const double* values, std::size_t count, std::uint64_t* out)
{
    inputs_digest::Keys(values, count, reinterpret_cast<char*>(out));
}

namespace inputs_digest {

void ScalarKeys(const double* values, std::size_t count, char* out)
{
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint64_t w = Key(values[k]);
        std::memcpy(out + k * sizeof w, &w, sizeof w);
    }
}

#if defined(__x86_64__)

// Key's estimate of floor(log10) per biased binary exponent, as tables for the vector
// instructions' gathers: the estimate from the exponent (e) and the power of ten one above it
// (next), which a value at or above it reaches (infinite where the tens do not reach it). The
// entry of the infinities and NaN is never used (those values take Key).
struct BandTables {
    alignas(32) double next[2048];
    alignas(32) long long e[2048];
};
const BandTables kBandTables = [] {
    BandTables t{};
    for (int b = 0; b < 2048; ++b) {
        const int e = ((b - 1023) * 78913) >> 18;
        const bool reached = e + 1 >= kTenLow && e + 1 < kTenLow + static_cast<int>(kTens.size());
        t.next[b] = reached ? kTens[static_cast<std::size_t>(e + 1 - kTenLow)] : std::numeric_limits<double>::infinity();
        t.e[b] = e;
    }
    return t;
}();

// Key four values at a time with 256-bit vector instructions: the same steps as Key's, in the same
// double arithmetic (so the same keys), for the values whose scaled value settles the key at
// once; any other (0, NaN, an infinity, a first digit outside 10^-8 .. 10^36, a scaled value
// near half a unit or at a band's edge) takes Key.
[[gnu::target("avx2")]] void Avx2Keys(const double* values, std::size_t count, char* out)
{
    const __m256i absMask = _mm256_set1_epi64x(0x7FFFFFFFFFFFFFFF);
    const __m256i infinity = _mm256_set1_epi64x(0x7FF0000000000000);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i belowLowest = _mm256_set1_epi64x(-9);
    const __m256i aboveHighest = _mm256_set1_epi64x(37);
    const __m256i fourteen = _mm256_set1_epi64x(14);
    const __m256i exponentBias = _mm256_set1_epi64x(512);
    const __m256d round = _mm256_set1_pd(4503599627370496.0);  // 2^52
    const __m256d maxOff = _mm256_set1_pd(0.4);
    const __m256d ten14 = _mm256_set1_pd(double(kTen14));
    const __m256d ten15 = _mm256_set1_pd(double(kTen15));
    std::size_t k = 0;
    for (; k + 4 <= count; k += 4) {
        const __m256d v = _mm256_loadu_pd(values + k);
        const __m256i bits = _mm256_castpd_si256(v);
        const __m256i magnitude = _mm256_and_si256(bits, absMask);
        const __m256d x = _mm256_castsi256_pd(magnitude);
        __m256i settled = _mm256_and_si256(_mm256_cmpgt_epi64(magnitude, zero), _mm256_cmpgt_epi64(infinity, magnitude));
        // floor(log10(x)) as Key estimates it.
        const __m256i biased = _mm256_srli_epi64(magnitude, 52);
        const __m256d next = _mm256_i64gather_pd(kBandTables.next, biased, 8);
        const __m256i e0 = _mm256_i64gather_epi64(kBandTables.e, biased, 8);
        const __m256i e = _mm256_sub_epi64(e0, _mm256_castpd_si256(_mm256_cmp_pd(x, next, _CMP_GE_OQ)));
        settled = _mm256_and_si256(settled, _mm256_and_si256(_mm256_cmpgt_epi64(e, belowLowest),
                                                             _mm256_cmpgt_epi64(aboveHighest, e)));
        // x * 10^s, or x / 10^-s, with s = 14 - e (the table's index in range for every lane).
        const __m256i s = _mm256_sub_epi64(fourteen, e);
        const __m256i negative = _mm256_cmpgt_epi64(zero, s);
        const __m256i absS = _mm256_blendv_epi8(s, _mm256_sub_epi64(zero, s), negative);
        const __m256i index = _mm256_blendv_epi8(fourteen, _mm256_add_epi64(absS, fourteen), settled);
        const __m256d ten = _mm256_i64gather_pd(kTens.data(), index, 8);
        const __m256d scaled =
            _mm256_blendv_pd(_mm256_mul_pd(x, ten), _mm256_div_pd(x, ten), _mm256_castsi256_pd(negative));
        const __m256d rounded = _mm256_add_pd(scaled, round);
        const __m256d whole = _mm256_sub_pd(rounded, round);
        const __m256d off = _mm256_and_pd(_mm256_sub_pd(scaled, whole), _mm256_castsi256_pd(absMask));
        const __m256d fine =
            _mm256_and_pd(_mm256_and_pd(_mm256_cmp_pd(off, maxOff, _CMP_LE_OQ), _mm256_castsi256_pd(settled)),
                          _mm256_and_pd(_mm256_cmp_pd(whole, ten14, _CMP_GT_OQ), _mm256_cmp_pd(whole, ten15, _CMP_LT_OQ)));
        // The whole number is the low bits of the rounded sum (2^52 <= it < 2^53).
        const __m256i digits = _mm256_xor_si256(_mm256_castpd_si256(rounded), _mm256_castpd_si256(round));
        const __m256i exponent = _mm256_slli_epi64(_mm256_add_epi64(e, exponentBias), 50);
        const __m256i key = _mm256_or_si256(_mm256_andnot_si256(absMask, bits), _mm256_or_si256(exponent, digits));
        char* at = out + k * sizeof(std::uint64_t);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), key);
        const int settledLanes = _mm256_movemask_pd(fine);
        if (settledLanes != 0xF)
            for (std::size_t lane = 0; lane < 4; ++lane)
                if (!(settledLanes >> lane & 1))
                    ScalarKeys(values + k + lane, 1, at + lane * sizeof(std::uint64_t));
    }
    ScalarKeys(values + k, count - k, out + k * sizeof(std::uint64_t));
}

#endif

void Keys(const double* values, std::size_t count, char* out)
{
#if defined(__x86_64__)
    static const bool avx2 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    if (avx2)
        return Avx2Keys(values, count, out);
#endif
    ScalarKeys(values, count, out);
}

}  // namespace inputs_digest

namespace inputs_digest {

std::atomic<std::uint64_t> taken{0};

// The hash of the walk, fed a block at a time: the walk never holds more than one block.
class Sink {
public:
    void Word(std::uint64_t w)
    {
        if (used_ + sizeof w > sizeof block_)
            Flush();
        std::memcpy(block_ + used_, &w, sizeof w);
        used_ += sizeof w;
    }
    void Int(long long v) { Word(static_cast<std::uint64_t>(v)); }
    void Num(double v) { Word(Key(v)); }
    // The keys of count values in a row, straight into the block.
    void Nums(const double* p, int count)
    {
        while (count > 0) {
            if (sizeof block_ - used_ < sizeof(std::uint64_t))
                Flush();
            const int n = std::min(count, static_cast<int>((sizeof block_ - used_) / sizeof(std::uint64_t)));
            Keys(p, static_cast<std::size_t>(n), block_ + used_);
            used_ += static_cast<std::size_t>(n) * sizeof(std::uint64_t);
            p += n;
            count -= n;
        }
    }
    // Bytes as a file holds them, after their length.
    void Bytes(const QByteArray& b)
    {
        Int(b.size());
        qsizetype at = 0;
        while (at < b.size()) {
            if (used_ == sizeof block_)
                Flush();
            const qsizetype n = std::min<qsizetype>(b.size() - at, qsizetype(sizeof block_ - used_));
            std::memcpy(block_ + used_, b.constData() + at, static_cast<std::size_t>(n));
            used_ += static_cast<std::size_t>(n);
            at += n;
        }
    }
    void Text(const QString& s) { Bytes(platform::Ansi::Encode(s)); }
    QByteArray Result()
    {
        Flush();
        QByteArray out(kDigestBytes, Qt::Uninitialized);
        crypto_generichash_blake2b_final(&hash_, reinterpret_cast<unsigned char*>(out.data()), kDigestBytes);
        return out;
    }

private:
    static constexpr std::size_t kDigestBytes = 32;

    void Flush()
    {
        crypto_generichash_blake2b_update(&hash_, reinterpret_cast<const unsigned char*>(block_), used_);
        used_ = 0;
    }

    // BLAKE2b-256 of the walk. The library picks the widest vector instructions the processor has
    // once it is set up; every choice gives the same digest.
    static crypto_generichash_blake2b_state Started()
    {
        static const bool ready = sodium_init() >= 0;
        (void)ready;
        crypto_generichash_blake2b_state s;
        crypto_generichash_blake2b_init(&s, nullptr, 0, kDigestBytes);
        return s;
    }

    crypto_generichash_blake2b_state hash_ = Started();
    char block_[8192];
    std::size_t used_ = 0;
};

// The sections of the walk, each standing for an include file or a few.
enum Section : int {
    kCounts = 1,       // t_years, p_intervals, j_technology, i_fuel, r_pollutant
    kYearTables,       // alr_inst_cap .. res_potential
    kTimeLists,        // time_p, hpr, delta_t, omega_t, quant_fresh_water, res_share
    kElementLists,     // av_j, percentage
    kScalars,          // int_rate .. coeff_temp_correction, en_cons_desalination
    kTransmission,     // transmission_losses
    kPrimaryRows,      // demandobf, cost_bioenergy, prki2_productivity, ki2_map
    kFuelCosts,        // fuel_cost, ext_fuel_cost
    kConsumption,      // sp_fuel_cons
    kFuelBounds,       // fuel_lower_upper
    kEmissions,        // em_factors, em_tolerance
    kDemandTables,     // demande, demandth, el_purchased, th_purchased
    kEngineDemands,    // demandodiesel, demandootto
    kFuelMixes,        // fm_percent1 .. fm_percent3, and the fuels of each element
    kProductFuels,     // i2_fuel
    kBiofuels,         // i6_fuel
    kLoadGroups,       // the element group files
    kElementSets,      // j417 .. j426
    kSectorGroups,     // s1 .. s7
    kSources,          // k_sources
    kIndicators,       // the indicator data files, allindicators, xyz, sindicators
    kImportPrices,     // price_imported
};

// Hashed where the writers would stop at an index beyond its array.
constexpr long long kUnreadable = -0x7EADBEEF;

bool IsEngine(const ElementParts& p)
{
    return p.kind == 3 && (p.subkind == 1 || p.subkind == 2);
}

// The values and texts the include-file writers read from the case, each as its file holds it,
// with the counts that give them their places. The writers' name tables (element labels, fuel
// and source names) are made here the same way, without touching the case. An element or fuel
// is hashed by its number where the files show its label or name, since those are hashed once;
// a number by the key of its value text.
class Walk {
public:
    explicit Walk(const CaseModel& model) : m(model) {}

    QByteArray Run()
    {
        NameTables();
        Section(kCounts, [&] { Counts(); });
        Section(kYearTables, [&] { YearTables(); });
        Section(kTimeLists, [&] { TimeLists(); });
        Section(kElementLists, [&] { ElementLists(); });
        Section(kScalars, [&] { Scalars(); });
        Section(kTransmission, [&] {
            for (int l = 1; l <= MaxLoads; ++l)
                NumRun(m.TransmissionLosses, 2, l);
        });
        Section(kPrimaryRows, [&] { PrimaryRows(); });
        Section(kFuelCosts, [&] {
            for (int k = 1; k <= 2; ++k)
                for (int f = 1; f <= fuels; ++f)
                    NumRun(m.FuelCosts, years, k, f);
        });
        Section(kConsumption, [&] {
            for (int j = 1; j <= n; ++j)
                for (int f = 1; f <= fuels; ++f) {
                    const FuelUseRecord& use = m.TechnologyFuel(j, f);
                    h.Num(use.Used ? use.SpecificConsumption : 0.0);
                }
        });
        Section(kFuelBounds, [&] {
            for (int f = 1; f <= fuels; ++f)
                for (int y = 1; y <= years; ++y)
                    NumRun(m.FuelBounds, 2, f, y);
        });
        Section(kEmissions, [&] {
            for (int f = 1; f <= fuels; ++f)
                NumRun(m.PollutantFactors, MaxPollutants, f);
            for (int p = 1; p <= MaxPollutants; ++p)
                NumRun(m.PollutantTolerance, years, p);
        });
        Section(kDemandTables, [&] { DemandTables(); });
        Section(kEngineDemands, [&] { EngineDemands(); });
        Section(kFuelMixes, [&] { FuelMixes(); });
        Section(kProductFuels, [&] { ProductFuels(); });
        Section(kBiofuels, [&] {
            for (int f = 1; f <= fuels; ++f)
                h.Int(m.FuelIsBiofuel(f) ? 1 : 0);
        });
        Section(kLoadGroups, [&] { LoadGroups(); });
        Section(kElementSets, [&] { ElementSets(); });
        Section(kSectorGroups, [&] { SectorGroups(); });
        Section(kSources, [&] { Sources(); });
        Section(kIndicators, [&] { Indicators(); });
        Section(kImportPrices, [&] {
            h.Num(m.ImportedElectricityPrice);
            h.Num(m.ImportedThermalPrice);
        });
        return h.Result();
    }

private:
    // The values a(lead..., 1) .. a(lead..., count), the last index running: checked against the
    // bounds once where the run lies within the array (its last value does, then), else value by
    // value (which raises where one lies outside, as the writers do).
    template <int N, typename... I>
    void NumRun(const VbArray<double, N>& a, int count, I... lead)
    {
        if (count >= 1 && a.InBounds(lead..., count)) {
            h.Nums(&a(lead..., 1), count);
            return;
        }
        for (int k = 1; k <= count; ++k)
            h.Num(a(lead..., k));
    }

    const CaseModel& m;
    Sink h;
    int n = 0;  // elements
    int years = 0;
    int fuels = 0;
    // The writers' name tables; an entry they could not make (an index beyond its array, as in
    // a case whose arrays are out of step with its counts) is marked.
    std::vector<QByteArray> labels;  // element labels 0..n, as written
    std::vector<char> badLabel;
    std::vector<QString> fuelNames;  // 0..MaxFuels
    std::vector<QString> rowLabels;  // primary-energy rows 1..PrimaryFormCount
    std::vector<char> badRow;
    std::vector<std::uint32_t> used;  // per element: bit f for each fuel 1..FuelCount it uses
    std::vector<ElementParts> parts;  // per element; kind -1 where the name cannot be split
    std::vector<int> sources;         // distinct source numbers of the rows

    // One section, tagged. Where the writers would stop at an index beyond its array, the rest
    // of the section is marked unreadable: such a case cannot be run, but its digest still
    // follows every value the walk can reach.
    template <typename F>
    void Section(int tag, F&& body)
    {
        h.Int(tag);
        try {
            body();
        } catch (const platform::RunError&) {
            h.Int(kUnreadable);
        }
    }

    // Element j where the files show its label: within the label table, as the writers read it.
    void Element(int j)
    {
        if (j < 0 || j > n || badLabel[static_cast<std::size_t>(j)])
            platform::Raise(platform::errSubscript);
        h.Int(j);
    }

    // A name of the configuration (a source, pollutant or indicator). One the case names but
    // the configuration lacks stops the writers; it is hashed as missing.
    void Name(const VbArray<QString, 1>& table, int i, bool underscores = false)
    {
        if (!table.InBounds(i)) {
            h.Int(kUnreadable);
            h.Int(i);
        } else {
            h.Text(underscores ? BlanksToUnderscores(table(i)) : table(i));
        }
    }

    // A streamed list of count entries: 1 .. count, or entry 0 alone when count is 0.
    template <typename F>
    void Streamed(int count, F&& value)
    {
        for (int k = 1; k < count; ++k)
            h.Num(value(k));
        h.Num(value(count));
    }

    void NameTables()
    {
        n = std::max(m.GamsTechnologyCount, 0);
        years = m.YearCount;
        fuels = m.FuelCount;
        const auto size = [](int count) { return static_cast<std::size_t>(std::max(count, 0)) + 1; };

        // Labels: the element name with its technology's name (blanks as "_") as "Tech<slot>".
        labels.assign(size(n), QByteArray());
        badLabel.assign(size(n), 0);
        for (int j = 1; j <= n; ++j) {
            try {
                const int code = m.ElementTechnologyCode(j);
                const QString techName = BlanksToUnderscores(m.TechnologyTable(code).Name);
                QString label = m.ElementNames(j);
                if (!techName.isEmpty())
                    label.replace(techName, QStringLiteral("Tech") + QString::number(code), Qt::CaseSensitive);
                labels[static_cast<std::size_t>(j)] = platform::Ansi::Encode(label);
            } catch (const platform::RunError&) {
                badLabel[static_cast<std::size_t>(j)] = 1;
            }
        }

        fuelNames.assign(MaxFuels + 1, QString());
        QString last;
        for (int f = 1; f <= MaxFuels; ++f) {
            last = m.FuelNames.InBounds(f) ? BlanksToUnderscores(m.FuelNames(f)) : QString();
            fuelNames[static_cast<std::size_t>(f)] = last;
        }
        // Each row: its source's name (a source that cannot be looked up repeats the name made
        // before it), "." and its product fuel's.
        rowLabels.assign(size(m.PrimaryFormCount), QString());
        badRow.assign(size(m.PrimaryFormCount), 0);
        for (int r = 1; r <= m.PrimaryFormCount; ++r) {
            try {
                last = BlanksToUnderscores(m.SourceNames(m.PrimaryForms(r).Source));
            } catch (const platform::RunError&) {
            }
            rowLabels[static_cast<std::size_t>(r)] = last;
        }
        for (int r = 1; r <= m.PrimaryFormCount; ++r) {
            if (!m.PrimaryForms.InBounds(r)) {
                badRow[static_cast<std::size_t>(r)] = 1;
                continue;
            }
            const PrimarySourceRecord& row = m.PrimaryForms(r);
            if (row.Product < 0 || row.Product > MaxFuels)
                badRow[static_cast<std::size_t>(r)] = 1;
            else
                rowLabels[static_cast<std::size_t>(r)] += QLatin1Char('.') + fuelNames[static_cast<std::size_t>(row.Product)];
            if (std::find(sources.begin(), sources.end(), row.Source) == sources.end())
                sources.push_back(row.Source);
        }

        used.assign(size(n), 0);
        for (int j = 1; j <= n; ++j)
            for (int f = 1; f <= fuels; ++f)
                if (m.TechnologyFuel.InBounds(j, f) && m.TechnologyFuel(j, f).Used)
                    used[static_cast<std::size_t>(j)] |= std::uint32_t(1) << f;

        parts.assign(size(n), ElementParts{});
        for (int j = 1; j <= n; ++j) {
            try {
                parts[static_cast<std::size_t>(j)] = SplitTechnologyName(m, j);
            } catch (const platform::RunError&) {
                parts[static_cast<std::size_t>(j)] = ElementParts{-1, 0, 0, 0};
            }
        }
    }

    void Counts()
    {
        h.Int(years);
        h.Int(m.IntervalCount);
        h.Int(n);
        for (int j = 1; j <= n; ++j)
            if (badLabel[static_cast<std::size_t>(j)])
                h.Int(kUnreadable);
            else
                h.Bytes(labels[static_cast<std::size_t>(j)]);
        // i_fuel.txt lists fuels 1 .. FuelCount (entry 0, an empty name, when there is none).
        h.Int(fuels);
        if (fuels < 0 || fuels > MaxFuels)
            platform::Raise(platform::errSubscript);
        for (int f = 1; f <= fuels; ++f)
            h.Text(fuelNames[static_cast<std::size_t>(f)]);
        for (int p = 1; p <= MaxPollutants; ++p)
            Name(m.PollutantNames, p);
    }

    // Kind 8 has rows only for the renewable elements.
    void YearTables()
    {
        for (int kind = 1; kind <= 7; ++kind)
            for (int j = 1; j <= n; ++j)
                NumRun(m.TechYearData, years, kind, j);
        h.Int(m.RenewableElementCount);
        for (int i = 1; i <= m.RenewableElementCount; ++i) {
            const int j = m.RenewableElements(i);
            Element(j);
            NumRun(m.TechYearData, years, 8, j);
        }
    }

    void TimeLists()
    {
        const int intervals = m.IntervalCount;
        Streamed(intervals, [&](int k) { return m.OperationTimeFraction(k); });
        Streamed(intervals, [&](int k) { return m.HeatToPowerRatio(k); });
        Streamed(years, [&](int k) { return m.WindAvailability(k); });
        Streamed(years, [&](int k) { return m.WindPowerCoefficient(k); });
        Streamed(years, [&](int k) { return m.FreshWaterDemand(k); });
        Streamed(years, [&](int k) { return m.MinResShare(k); });
    }

    // A share of 0 is written as 100.
    void ElementLists()
    {
        Streamed(n, [&](int k) { return m.AvailabilityFactor(k); });
        Streamed(n, [&](int k) {
            const double v = m.TechnologyPercentage(k);
            return v == 0 ? 100.0 : v;
        });
    }

    void Scalars()
    {
        for (double v : {m.InterestRate, m.InflationRate, m.DiscountRate, m.CorrectiveFactor, m.AnnualSolarRadiation,
                         m.SolarCollectorEfficiency, m.PhotovoltaicEfficiency, m.PVTransmissionLosses,
                         m.TemperatureCorrection})
            h.Num(v);
        for (int k = 1; k <= 3; ++k)
            h.Num(m.DesalinationConsumption(k));
    }

    // The rows' labels (source and product fuel) and values.
    void PrimaryRows()
    {
        const int rows = std::max(m.PrimaryFormCount, 0);
        h.Int(rows);
        for (int r = 1; r <= rows; ++r) {
            if (badRow[static_cast<std::size_t>(r)])
                platform::Raise(platform::errSubscript);
            h.Text(rowLabels[static_cast<std::size_t>(r)]);
        }
        for (int r = 1; r <= rows; ++r)
            NumRun(m.PrimaryDemandLevel, years, r);
        for (int r = 1; r <= rows; ++r)
            NumRun(m.PrimaryProductionCost, years, r);
        for (int r = 1; r <= rows; ++r)
            h.Num(m.PrimaryForms(r).Productivity);
    }

    // The curves of each load a selected technology serves (in either slot of either table), in
    // each sector where it serves it.
    void DemandTables()
    {
        bool served[2][MaxLoads + 1][MaxSectors + 1] = {};  // [thermal][load][sector]
        for (int thermal = 0; thermal <= 1; ++thermal) {
            const VbArray<LoadAssignment, 3>& a = thermal ? m.ThermalAssignment : m.ElectricAssignment;
            for (int i = 1; i <= m.SelectedTechnologyCount; ++i) {
                const int t = m.SelectedTechnologyNumbers(i);
                for (int s = 1; s <= MaxSectors; ++s)
                    for (int slot = 1; slot <= 2; ++slot) {
                        const int load = a(t, s, slot).Load;
                        if (load >= 1 && load <= MaxLoads)
                            served[thermal][load][s] = true;
                    }
            }
        }
        for (int thermal = 0; thermal <= 1; ++thermal)
            for (int load = 1; load <= MaxLoads; ++load)
                for (int s = 1; s <= MaxSectors; ++s)
                    if (served[thermal][load][s])
                        h.Int(load * 100 + s);
        h.Int(0);
        const int intervals = m.IntervalCount;
        for (int kind = 1; kind <= 4; ++kind) {
            const int thermal = kind == 2 || kind == 4 ? 1 : 0;
            for (int load = 1; load <= MaxLoads; ++load)
                for (int s = 1; s <= MaxSectors; ++s) {
                    if (!served[thermal][load][s])
                        continue;
                    for (int y = 1; y <= years; ++y)
                        NumRun(m.DemandLDC, intervals, kind, load, s, y);
                }
        }
    }

    // The sectors flagged for an engine role whose technology is selected.
    void EngineDemands()
    {
        const int intervals = m.IntervalCount;
        for (int kind = 1; kind <= 2; ++kind) {
            const int role = kind == 1 ? m.DieselTechnology : m.OttoTechnology;
            const VbArray<bool, 1>& flags = kind == 1 ? m.SectorHasDiesel : m.SectorHasOtto;
            const bool selected = m.TechnologyTable(role).Selected;
            for (int s = 1; s <= MaxSectors; ++s) {
                if (!selected || !flags(s))
                    continue;
                h.Int(s);
                for (int y = 1; y <= years; ++y)
                    NumRun(m.OtherDemand, intervals, kind, s, y);
            }
            h.Int(0);
        }
    }

    // The fuels each element uses (the keys of fm_percent.txt and what follows from them:
    // sp_fuel_cons.txt's zeros, i1_fuel.txt, i3_fuel.txt .. i5_fuel.txt, j7.txt .. j9.txt,
    // j428.txt, j429.txt, j432.txt), and the shares of fm_percent1.txt .. fm_percent3.txt: the
    // first, second and third fuel of each element using more than one.
    void FuelMixes()
    {
        for (int j = 1; j <= n; ++j)
            h.Int(used[static_cast<std::size_t>(j)]);
        for (int k = 1; k <= 3; ++k)
            for (int j = 1; j <= n; ++j) {
                const std::uint32_t u = used[static_cast<std::size_t>(j)];
                if ((u & (u - 1)) == 0)
                    continue;  // one fuel or none
                int seen = 0;
                for (int f = 1; f <= fuels; ++f) {
                    if (!(u & (std::uint32_t(1) << f)) || ++seen != k)
                        continue;
                    NumRun(m.FuelMixPercent, years, f, j);
                    break;
                }
            }
    }

    // The product fuels of the rows, each once (their names are in the rows' labels).
    void ProductFuels()
    {
        std::vector<int> products;
        for (int r = 1; r <= m.PrimaryFormCount; ++r) {
            const int product = m.PrimaryForms(r).Product;
            if (std::find(products.begin(), products.end(), product) == products.end())
                products.push_back(product);
        }
        for (int product : products)
            h.Int(product);
        h.Int(-1);
    }

    // Each group led by its lowest element, then the distributed electric elements without a
    // sector added to the files of the sectors serving their load.
    void LoadGroups()
    {
        std::vector<char> done(static_cast<std::size_t>(n) + 1, 0);
        auto distributedWithoutSector = [](const ElementParts& p) {
            return p.kind == 1 && p.subkind == 2 && p.sector == 0;
        };
        for (int j = 1; j <= n; ++j) {
            if (done[static_cast<std::size_t>(j)])
                continue;
            done[static_cast<std::size_t>(j)] = 1;
            const ElementParts& p = parts[static_cast<std::size_t>(j)];
            if (p.kind < 0)
                platform::Raise(platform::errSubscript);
            if (distributedWithoutSector(p))
                continue;
            const QString name = ElementGroupFileName(p.kind, p.subkind, p.load, p.sector);
            if (name.isEmpty())
                continue;
            h.Bytes(name.toLatin1());
            Element(j);
            if (!IsEngine(p)) {
                for (int j2 = j + 1; j2 <= n; ++j2) {
                    const ElementParts& q = parts[static_cast<std::size_t>(j2)];
                    if (q.kind == p.kind && q.load == p.load && q.sector == p.sector) {
                        Element(j2);
                        done[static_cast<std::size_t>(j2)] = 1;
                    }
                }
            }
            h.Int(0);
        }
        for (int j = 1; j <= n; ++j) {
            const ElementParts& p = parts[static_cast<std::size_t>(j)];
            if (!distributedWithoutSector(p))
                continue;
            const int t = m.ElementTechnologyCode(j);
            for (int slot = 1; slot <= 2; ++slot)
                for (int sector = 1; sector <= MaxSectors; ++sector) {
                    const LoadAssignment& a = m.ElectricAssignment(t, sector, slot);
                    if (a.Kind == 2 && a.Load == p.load) {
                        h.Bytes(ElementGroupFileName(1, 2, p.load, sector).toLatin1());
                        Element(j);
                    }
                }
        }
    }

    // Per element: engine or not (j417, j424), electric (j422), thermal (j423), of the wind,
    // solar or photovoltaic technology (j419 .. j421), electric or thermal of the desalination
    // sector (j425, j426, after the elements these list by number).
    void ElementSets()
    {
        for (int j = 1; j <= n; ++j) {
            const ElementParts& p = parts[static_cast<std::size_t>(j)];
            if (p.kind < 0)
                platform::Raise(platform::errSubscript);
            const int code = m.ElementTechnologyCode(j);
            const bool desalination = p.sector == m.DesalinationSector;
            h.Int((IsEngine(p) ? 1 : 0) | (p.kind == 1 ? 2 : 0) | (p.kind == 2 ? 4 : 0) |
                  (code == m.WindTechnology ? 8 : 0) | (code == m.SolarTechnology ? 16 : 0) |
                  (code == m.PhotovoltaicTechnology ? 32 : 0) | (p.kind == 1 && desalination ? 64 : 0) |
                  (p.kind == 2 && desalination ? 128 : 0));
        }
        for (const VbArray<int, 1>* listed : {&m.ElementListJ425, &m.ElementListJ426}) {
            const int count = listed->IsAllocated() ? listed->UBound() : 0;
            for (int k = 1; k <= count; ++k)
                Element((*listed)(k));
            h.Int(-1);
        }
    }

    // s1 .. s6: per load 1..3 of each table, the sectors where one selected technology serves
    // the load under the same assignment in another sector too; s7: the desalination sector.
    void SectorGroups()
    {
        auto same = [](const LoadAssignment& a, const LoadAssignment& b) { return a.Kind == b.Kind && a.Load == b.Load; };
        for (const VbArray<LoadAssignment, 3>* table : {&m.ElectricAssignment, &m.ThermalAssignment}) {
            const VbArray<LoadAssignment, 3>& A = *table;
            for (int load = 1; load <= 3; ++load) {
                std::vector<int> sectors;
                auto add = [&](int sector) {
                    if (std::find(sectors.begin(), sectors.end(), sector) == sectors.end())
                        sectors.push_back(sector);
                };
                for (int i = 1; i <= m.SelectedTechnologyCount; ++i) {
                    const int t = m.SelectedTechnologyNumbers(i);
                    bool doneFlags[2 * MaxSectors + 1] = {};
                    for (int slot = 1; slot <= 2; ++slot)
                        for (int sector = 1; sector <= MaxSectors; ++sector) {
                            if (A(t, sector, slot).Load != load || doneFlags[(slot - 1) * MaxSectors + sector])
                                continue;
                            const LoadAssignment& key = A(t, sector, slot);
                            for (int q = slot; q <= 2; ++q)
                                for (int r = sector + 1; r <= MaxSectors; ++r)
                                    if (same(A(t, r, q), key)) {
                                        doneFlags[(q - 1) * MaxSectors + r] = true;
                                        add(sector);
                                        add(r);
                                    }
                        }
                }
                for (int sector : sectors)
                    h.Int(sector);
                h.Int(0);
            }
        }
        h.Int(m.DesalinationSector);
    }

    // The rows' sources, each once, by name (the entry of number 0 when there is none); the
    // keys of pafen.txt too.
    void Sources()
    {
        const int count = static_cast<int>(sources.size());
        h.Int(count);
        for (int k = 1; k < count; ++k)
            Name(m.SourceNames, sources[static_cast<std::size_t>(k - 1)], true);
        Name(m.SourceNames, count == 0 ? 0 : sources[static_cast<std::size_t>(count - 1)], true);
    }

    // Each chosen indicator's inputs (fm_percent.txt, avf.txt, njob.txt .. tff.txt; one not
    // chosen writes zeros under the same keys), the codes of all indicators (allindicators.txt)
    // and the chosen ones (xyz.txt, sindicators.txt).
    void Indicators()
    {
        for (int i = 1; i <= MaxIndicators; ++i)
            Name(m.IndicatorCode, i);
        bool chosen[MaxIndicators + 1] = {};
        for (int i = 1; i <= MaxIndicators; ++i) {
            chosen[i] = m.IndicatorChosen(i);
            h.Int(chosen[i] ? 1 : 0);
        }
        auto elements = [&](int i, const VbArray<double, 1>& values) {
            if (chosen[i])
                NumRun(values, n);
        };
        auto byYear = [&](int i, const VbArray<double, 1>& values) {
            if (chosen[i])
                NumRun(values, years);
        };
        if (chosen[1])
            for (int j = 1; j <= n; ++j)
                for (int f = 1; f <= fuels; ++f)
                    if (used[static_cast<std::size_t>(j)] & (std::uint32_t(1) << f))
                        NumRun(m.FuelMixPercent, years, f, j);
        if (chosen[2])
            for (int f = 1; f <= fuels; ++f)
                NumRun(m.ResourceRemaining, years, f);
        elements(3, m.JobCreation);
        elements(4, m.CapitalProduced);
        if (chosen[5]) {
            h.Num(m.ElectricEnergyPrice);
            h.Num(m.ThermalEnergyPrice);
            h.Num(m.MeanSalary);
        }
        elements(5, m.EmployeesPerMWh);
        byYear(8, m.RegionGDP);
        byYear(9, m.RegionPopulation);
        elements(21, m.ProtectedAreaPerCapacity);
        if (chosen[21])
            for (int k = 1; k <= static_cast<int>(sources.size()); ++k)
                h.Num(m.ProtectedAreaPerSource(k));
        elements(22, m.SolidWasteRatio);
        elements(23, m.Contaminant1Discharge);
        elements(24, m.Contaminant2Discharge);
        elements(25, m.Contaminant3Discharge);
        if (chosen[26]) {
            h.Num(m.ForestAreaEndYear);
            h.Num(m.ForestAreaPresentYear);
        }
        byYear(26, m.FuelwoodProduction);
        byYear(26, m.ForestFellings);
    }
};

}  // namespace inputs_digest

QByteArray InputsDigest(const CaseModel& m)
{
    ++inputs_digest::taken;
    return inputs_digest::Walk(m).Run();
}

std::uint64_t InputsDigestsTaken()
{
    return inputs_digest::taken.load();
}

}  // namespace zeltan
