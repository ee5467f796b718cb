// The key of a number in the inputs digest stands for its value text: two values have equal keys
// exactly when the files would hold the same text for them.
#include "casemodel/InputsDigest.h"
#include "platform/runtime/VbText.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <string>
#include <vector>

using namespace zeltan;

namespace {

double FromBits(std::uint64_t bits)
{
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Values and their neighbours one and two steps either way, both signs, where 15-digit texts are
// shared or just not: short decimals, values between them, exact halves at the 16th digit, and
// both sides of every edge of the whole double range: each power of ten, where a text rounds up
// to it, each power of two.
std::vector<double> Values()
{
    std::vector<double> seeds;
    std::uint64_t s = 88172645463325252ull;
    auto next = [&s] {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return s;
    };
    for (int k = 0; k < 20000; ++k) {
        // Any finite double, subnormals included.
        const std::uint64_t bits = next() & ~(std::uint64_t(0x7FF) << 52);
        seeds.push_back(FromBits(bits | (std::uint64_t(next() % 0x7FF) << 52)));
        // Decimals of up to 15 digits at every magnitude a case holds.
        const double digits = static_cast<double>(next() % 1000000000000000ull);
        seeds.push_back(digits / std::pow(10.0, static_cast<int>(next() % 30)));
        seeds.push_back(digits * std::pow(10.0, static_cast<int>(next() % 30)));
        seeds.push_back(static_cast<double>(next() % 100000) / 7.0);
        // Exact halves at the 16th significant digit: ties, rounded to even.
        seeds.push_back(static_cast<double>(next() % 900000000000000ull + 100000000000000ull) + 0.5);
        seeds.push_back(static_cast<double>((next() % 900000000000000ull + 100000000000000ull) * 10 + 5));
        seeds.push_back(static_cast<double>(next() % 90000000000000ull + 10000000000000ull) + 0.25);
    }
    for (int e = -330; e <= 310; ++e) {
        const double p = std::pow(10.0, e);
        for (double v : {p, 0.999999999999999 * p, 0.9999999999999995 * p, 9.999999999999995 * p, 1.000000000000005 * p})
            seeds.push_back(v);
        // The edges of the decimal bands as the nearest doubles: the power itself, where the text
        // rounds up to it, and where its 15th digit turns.
        for (const char* digits : {"1", "9.999999999999995", "1.000000000000005"}) {
            const std::string text = digits + std::string("e") + std::to_string(e);
            double v = 0;
            std::from_chars(text.data(), text.data() + text.size(), v);
            seeds.push_back(v);
        }
    }
    // The edges of the binary bands, where the estimate of the decimal exponent changes.
    for (int b = -1074; b <= 1023; ++b)
        seeds.push_back(std::ldexp(1.0, b));
    for (double v : {0.0, 1e-13, 1e42, 123456789012345.5, 999999999999999.5, 999999999999999.4, 0.1, 0.3,
                     std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min(),
                     std::numeric_limits<double>::max(), 1.27898308986764e-14, 1.07980613566322e-13, 1.1e-13})
        seeds.push_back(v);

    std::vector<double> values;
    for (double seed : seeds) {
        if (!std::isfinite(seed))
            continue;
        double down = seed, up = seed;
        values.push_back(seed);
        values.push_back(-seed);
        for (int step = 0; step < 2; ++step) {
            down = std::nextafter(down, -std::numeric_limits<double>::infinity());
            up = std::nextafter(up, std::numeric_limits<double>::infinity());
            values.push_back(down);
            values.push_back(up);
        }
    }
    for (double v : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity(), -0.0})
        values.push_back(v);
    return values;
}

}  // namespace

TEST(ValueTextKey, EqualKeysExactlyForEqualValueTexts)
{
    std::unordered_map<std::string, std::uint64_t> keyOfText;
    std::unordered_map<std::uint64_t, std::string> textOfKey;
    int failures = 0;
    for (double v : Values()) {
        char buf[platform::kValueTextMax];
        const std::string text(buf, platform::ValueTextChars(v, buf));
        const std::uint64_t key = ValueTextKey(v);
        const auto [k, newText] = keyOfText.try_emplace(text, key);
        const auto [t, newKey] = textOfKey.try_emplace(key, text);
        if ((k->second != key || t->second != text) && ++failures <= 10) {
            std::uint64_t bits;
            std::memcpy(&bits, &v, sizeof bits);
            ADD_FAILURE() << text << " (bits " << std::hex << bits << std::dec << "): its key " << key
                          << " is also that of " << t->second << ", and its text has the key " << k->second;
        }
    }
    EXPECT_EQ(failures, 0);
    // Many values share a text, so the keys were put to the test.
    EXPECT_GT(keyOfText.size(), 50000u);
    EXPECT_EQ(ValueTextKey(-0.0), ValueTextKey(0.0));
}

namespace {

// The key a value text stands for, read from the text: its sign, the decimal exponent of its
// first digit and its 15 significant digits as one word; 0 for "0"; the infinities and NaN marked.
std::uint64_t KeyOfText(const std::string& text)
{
    if (text == "0")
        return 0;
    const bool negative = text[0] == '-';
    const std::string body = negative ? text.substr(1) : text;
    if (body == "NaN")
        return std::uint64_t(1) << 62 | 1;
    if (body == "Infinity")
        return std::uint64_t(1) << 62 | (negative ? 3 : 2);
    const std::size_t e = body.find_first_of("Ee");
    const std::string mantissa = body.substr(0, e);
    int exponent = e == std::string::npos ? 0 : std::stoi(body.substr(e + 1));
    const std::size_t point = mantissa.find('.');
    exponent += static_cast<int>(point == std::string::npos ? mantissa.size() : point) - 1;
    std::string digits;
    for (char c : mantissa)
        if (c != '.')
            digits += c;
    const std::size_t first = digits.find_first_not_of('0');
    exponent -= static_cast<int>(first);
    digits = digits.substr(first);
    digits.resize(15, '0');
    return (std::uint64_t(negative) << 63) | (std::uint64_t(exponent + 512) << 50) | std::stoull(digits);
}

}  // namespace

// The key's value is stored in the digests of case files: it is the sign, exponent and 15 digits
// of the value text, however it is computed.
TEST(ValueTextKey, IsTheSignExponentAndDigitsOfTheValueText)
{
    int failures = 0;
    for (double v : Values()) {
        char buf[platform::kValueTextMax];
        const std::string text(buf, platform::ValueTextChars(v, buf));
        if (ValueTextKey(v) != KeyOfText(text) && ++failures <= 10)
            ADD_FAILURE() << text << ": key " << std::hex << ValueTextKey(v) << ", of its text " << KeyOfText(text);
    }
    EXPECT_EQ(failures, 0);
}

// The keys of values in a row (the digest's bulk form, four at a time where the processor allows)
// are each value's own, in every position of a row and whatever its neighbours are.
TEST(ValueTextKey, KeysOfARowAreEachValuesOwn)
{
    const std::vector<double> values = Values();
    std::vector<std::uint64_t> keys(values.size());
    int failures = 0;
    for (std::size_t start : {std::size_t(0), std::size_t(1), std::size_t(3)}) {
        for (std::size_t at = start; at < values.size();) {
            const std::size_t count = std::min<std::size_t>(values.size() - at, 1 + (at * 7) % 29);
            ValueTextKeys(values.data() + at, count, keys.data() + at);
            at += count;
        }
        for (std::size_t k = start; k < values.size(); ++k)
            if (keys[k] != ValueTextKey(values[k]) && ++failures <= 10)
                ADD_FAILURE() << "value " << values[k] << " at " << k << ": " << std::hex << keys[k] << ", alone "
                              << ValueTextKey(values[k]);
    }
    EXPECT_EQ(failures, 0);
}
