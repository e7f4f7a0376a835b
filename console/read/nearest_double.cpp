// SPDX-License-Identifier: MIT
// A decimal value to the nearest double in integer arithmetic: the fast
// form multiplies the significand by a 128-bit power of ten from a table
// made at compile time and rounds wherever the product's error cannot move
// the value across a halfway point; the exact form divides big integers.
#include "nearest_double.h"

#include "console/wide_multiply.h"

#include <algorithm>
#include <bit>

namespace console {
namespace {

constexpr std::uint64_t hidden_bit = std::uint64_t{1} << 52;

// significand * 2^binary_power, with 2^52 <= significand <= 2^53 (the upper
// end where rounding carried), into a double.
double pack(std::uint64_t significand, int binary_power, bool negative)
{
    if (significand == 2 * hidden_bit) {
        significand = hidden_bit;
        ++binary_power;
    }
    const int biased_exponent = binary_power + 52 + 1023;
    if (biased_exponent < 1) return 0.0; // below 2^-1022, whatever the sign
    std::uint64_t bits = biased_exponent > 2046 ? std::uint64_t{0x7FF} << 52
                                                : std::uint64_t(biased_exponent) << 52 | (significand - hidden_bit);
    if (negative) bits |= std::uint64_t{1} << 63;
    return std::bit_cast<double>(bits);
}

// A non-negative whole number of any size up to `capacity` 32-bit limbs,
// lowest limb first; `size` counts the limbs up to the highest non-zero one,
// and every limb from there on is 0.
struct BigNumber {
    static constexpr std::size_t capacity =
        ((exact_digit_limit + exact_power_limit) * 3322 / 1000 + 128) / 32 + 1; // log2(10) < 3.322
    std::uint32_t limbs[capacity]{};
    std::size_t size = 0;

    constexpr void multiply_add(std::uint32_t factor, std::uint32_t addend)
    {
        std::uint64_t carry = addend;
        for (std::size_t i = 0; i < size; ++i) {
            carry += std::uint64_t{limbs[i]} * factor;
            limbs[i] = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
        if (carry != 0) limbs[size++] = static_cast<std::uint32_t>(carry);
    }

    constexpr void multiply_by_power_of_ten(int power)
    {
        for (; power >= 9; power -= 9) multiply_add(1'000'000'000, 0);
        std::uint32_t rest = 1;
        for (; power > 0; --power) rest *= 10;
        multiply_add(rest, 0);
    }

    // The remainder of the division is dropped.
    constexpr void divide(std::uint32_t divisor)
    {
        std::uint64_t remainder = 0;
        for (std::size_t i = size; i-- > 0;) {
            remainder = remainder << 32 | limbs[i];
            limbs[i] = static_cast<std::uint32_t>(remainder / divisor);
            remainder %= divisor;
        }
        while (size > 0 && limbs[size - 1] == 0) --size;
    }

    constexpr int bit_length() const
    {
        if (size == 0) return 0;
        return static_cast<int>(32 * size) - std::countl_zero(limbs[size - 1]);
    }

    constexpr std::uint64_t limb(std::size_t i) const { return i < size ? limbs[i] : 0; }

    // The 64 bits from bit `first` on, zeros beyond the highest.
    constexpr std::uint64_t bits_from(int first) const
    {
        const auto index = static_cast<std::size_t>(first / 32);
        const int offset = first % 32;
        const std::uint64_t bits = limb(index) | limb(index + 1) << 32;
        if (offset == 0) return bits;
        return bits >> offset | limb(index + 2) << (64 - offset);
    }

    void shift_left(int places)
    {
        if (size == 0) return;
        const auto whole = static_cast<std::size_t>(places / 32);
        const int part = places % 32;
        // From the highest limb down: no limb is read after it is written.
        if (part == 0) {
            for (std::size_t i = size; i-- > 0;) limbs[i + whole] = limbs[i];
        } else {
            limbs[size + whole] = limbs[size - 1] >> (32 - part);
            for (std::size_t i = size - 1; i > 0; --i)
                limbs[i + whole] = limbs[i] << part | limbs[i - 1] >> (32 - part);
            limbs[whole] = limbs[0] << part;
        }
        std::fill(limbs, limbs + whole, 0u);
        size += whole + 1;
        while (size > 0 && limbs[size - 1] == 0) --size;
    }

    void halve()
    {
        for (std::size_t i = 0; i < size; ++i) {
            std::uint32_t next = i + 1 < size ? limbs[i + 1] : 0;
            limbs[i] = limbs[i] >> 1 | next << 31;
        }
        if (size > 0 && limbs[size - 1] == 0) --size;
    }

    bool at_least(const BigNumber& other) const
    {
        if (size != other.size) return size > other.size;
        for (std::size_t i = size; i-- > 0;)
            if (limbs[i] != other.limbs[i]) return limbs[i] > other.limbs[i];
        return true;
    }

    // For an `other` no larger than this number.
    void subtract(const BigNumber& other)
    {
        std::uint64_t borrow = 0;
        for (std::size_t i = 0; i < size; ++i) {
            std::uint64_t taken = (i < other.size ? other.limbs[i] : 0) + borrow;
            borrow = limbs[i] < taken;
            limbs[i] = static_cast<std::uint32_t>(limbs[i] - taken);
        }
        while (size > 0 && limbs[size - 1] == 0) --size;
    }
};

// 5^power as a 128-bit significand, truncated: 5^power lies in
// [significand, significand + 1) * 2^(binary_power - 127), with
// 2^127 <= significand < 2^128.
struct PowerOfFive {
    std::uint64_t high;
    std::uint64_t low;
    int binary_power;
};

// Beyond these powers of the last digit of 19, a value is long an infinity
// or a zero; the callers decide those before they get here.
constexpr int first_table_power = -342;
constexpr int last_table_power = 309;
constexpr std::size_t table_size = last_table_power - first_table_power + 1;

constexpr PowerOfFive first_bits(const BigNumber& number, int binary_power)
{
    const int first = number.bit_length() - 128;
    if (first >= 0) return {number.bits_from(first + 64), number.bits_from(first), binary_power};
    // Short enough to hold exactly: shifted up to 128 bits. Only 5^0 to
    // 5^55, which fit in 128 bits; all but the first ones fit in the high half.
    const int up = -first;
    std::uint64_t value_high = number.bits_from(64);
    std::uint64_t value_low = number.bits_from(0);
    if (up >= 64) return {value_low << (up - 64), 0, binary_power};
    return {value_high << up | value_low >> (64 - up), value_low << up, binary_power};
}

constexpr auto make_powers_of_five()
{
    struct {
        PowerOfFive entries[table_size];
    } table{};
    // Positive powers exactly; negative ones as 2^scale / 5^n, rounded down,
    // which rounded down again to 128 bits is 5^-n rounded down.
    BigNumber power;
    power.limbs[0] = 1;
    power.size = 1;
    for (int q = 0; q <= last_table_power; ++q) {
        table.entries[q - first_table_power] = first_bits(power, power.bit_length() - 1);
        power.multiply_add(5, 0);
    }
    constexpr int scale = 1024; // 5^342 < 2^795: leaves more than 128 bits
    BigNumber reciprocal;
    reciprocal.size = scale / 32 + 1;
    reciprocal.limbs[scale / 32] = 1;
    for (int q = -1; q >= first_table_power; --q) {
        reciprocal.divide(5);
        table.entries[q - first_table_power] = first_bits(reciprocal, reciprocal.bit_length() - 1 - scale);
    }
    return table;
}

constexpr auto powers_of_five = make_powers_of_five();

} // namespace

std::optional<double> nearest_double_fast(std::uint64_t significand, int power, bool negative)
{
    if (power < first_table_power || power > last_table_power) return std::nullopt;
    const PowerOfFive& five = powers_of_five.entries[power - first_table_power];
    // value = significand * 5^power * 2^power. The shifted significand
    // (top bit set) times the truncated 128 bits of 5^power, without its
    // last 64 bits, is the value's first 128 bits less under 2 units: each
    // of the two truncations takes away less than one.
    const int leading_zeros = std::countl_zero(significand);
    const std::uint64_t shifted = significand << leading_zeros;
    const Product upper = multiply(shifted, five.high);
    const Product lower = multiply(shifted, five.low);
    const std::uint64_t low = upper.low + lower.high;
    const std::uint64_t high = upper.high + (low < lower.high); // at least 2^62

    // 53 bits of high are the significand; the rest of high and low decide
    // the rounding, unless the value lies within the 2 units of the point
    // halfway to the next significand.
    const int rest_bits = 10 + static_cast<int>(high >> 63);
    const std::uint64_t half = std::uint64_t{1} << (rest_bits - 1);
    const std::uint64_t rest = high & ((std::uint64_t{1} << rest_bits) - 1);
    bool round_up = false;
    if (rest > half || (rest == half && low != 0)) {
        round_up = true;
    } else if (rest == half || (rest == half - 1 && low > ~std::uint64_t{0} - 2)) {
        return std::nullopt;
    }
    const int binary_power = rest_bits + 1 + five.binary_power - leading_zeros + power;
    return pack((high >> rest_bits) + round_up, binary_power, negative);
}

double nearest_double_exact(std::string_view digits, int power, bool negative)
{
    BigNumber numerator;
    for (std::size_t i = 0; i < digits.size();) {
        std::size_t count = std::min<std::size_t>(9, digits.size() - i);
        std::uint32_t chunk = 0;
        std::uint32_t scale = 1;
        for (std::size_t end = i + count; i < end; ++i) {
            chunk = chunk * 10 + static_cast<std::uint32_t>(digits[i] - '0');
            scale *= 10;
        }
        numerator.multiply_add(scale, chunk);
    }
    BigNumber denominator;
    denominator.limbs[0] = 1;
    denominator.size = 1;
    if (power >= 0)
        numerator.multiply_by_power_of_ten(power);
    else
        denominator.multiply_by_power_of_ten(-power);

    // Scaled by 2^scale, the quotient lies in [2^54, 2^56): its bits below
    // the 53 kept and whether any remainder is left decide the rounding.
    const int scale = denominator.bit_length() - numerator.bit_length() + 55;
    if (scale > 0)
        numerator.shift_left(scale);
    else
        denominator.shift_left(-scale);
    denominator.shift_left(56);
    std::uint64_t quotient = 0;
    for (int bit = 56; bit >= 0; --bit) {
        quotient <<= 1;
        if (numerator.at_least(denominator)) {
            numerator.subtract(denominator);
            quotient |= 1;
        }
        denominator.halve();
    }
    const bool remainder = numerator.size != 0;

    const int dropped = 64 - std::countl_zero(quotient) - 53; // 2 or 3
    const std::uint64_t significand = quotient >> dropped;
    const std::uint64_t rest = quotient & ((std::uint64_t{1} << dropped) - 1);
    const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
    const bool round_up = rest > half || (rest == half && (remainder || (significand & 1) != 0));
    return pack(significand + round_up, dropped - scale, negative);
}

} // namespace console
