// SPDX-License-Identifier: MIT
// A non-negative whole number of up to Capacity 32-bit words, for the exact
// steps of both number conversions and the tables they make at compile
// time: the same integer steps on every processor.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace console {

template <std::size_t Capacity> class BigNumber {
public:
    constexpr explicit BigNumber(std::uint64_t value = 0)
    {
        words_[0] = static_cast<std::uint32_t>(value);
        words_[1] = static_cast<std::uint32_t>(value >> 32);
        size_ = words_[1] != 0 ? 2 : words_[0] != 0 ? 1 : 0;
    }

    // Times `factor`, plus `addend`.
    constexpr void multiply_add(std::uint32_t factor, std::uint32_t addend = 0)
    {
        std::uint64_t carry = addend;
        for (std::size_t i = 0; i < size_; ++i) {
            carry += std::uint64_t{words_[i]} * factor;
            words_[i] = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
        if (carry != 0) words_[size_++] = static_cast<std::uint32_t>(carry);
    }
    constexpr void multiply_by_power_of_ten(int power) { multiply_by_powers(10, 9, power); }
    constexpr void multiply_by_power_of_five(int power) { multiply_by_powers(5, 13, power); }

    // Divided by `divisor`, rounded down; whether anything was left over.
    constexpr bool divide(std::uint32_t divisor)
    {
        std::uint64_t remainder = 0;
        for (std::size_t i = size_; i-- > 0;) {
            std::uint64_t dividend = remainder << 32 | words_[i];
            words_[i] = static_cast<std::uint32_t>(dividend / divisor);
            remainder = dividend % divisor;
        }
        trim();
        return remainder != 0;
    }
    constexpr bool divide_by_power_of_five(int power)
    {
        bool left_over = false;
        for (; power >= 13; power -= 13) left_over |= divide(power_of(5, 13));
        return divide(power_of(5, power)) || left_over;
    }

    constexpr void shift_left(int places)
    {
        const auto words = static_cast<std::size_t>(places / 32);
        const int bits = places % 32;
        if (size_ == 0) return;
        // From the highest word down: none is read after it is written.
        words_[size_ + words] = 0;
        for (std::size_t i = size_ + words; i-- > words;) {
            if (bits != 0) words_[i + 1] |= words_[i - words] >> (32 - bits);
            words_[i] = words_[i - words] << bits;
        }
        for (std::size_t i = 0; i < words; ++i) words_[i] = 0;
        size_ += words + 1;
        trim();
    }
    // Shifted right, rounded down; whether a bit that was not zero fell off.
    constexpr bool shift_right(int places)
    {
        const auto words = static_cast<std::size_t>(places / 32);
        const int bits = places % 32;
        bool fell_off = false;
        for (std::size_t i = 0; i < words && i < size_; ++i) fell_off |= words_[i] != 0;
        if (words >= size_) {
            size_ = 0;
            return fell_off;
        }
        if (bits != 0) fell_off |= (words_[words] & ((1u << bits) - 1)) != 0;
        for (std::size_t i = words; i < size_; ++i) {
            std::uint32_t upper = bits != 0 && i + 1 < size_ ? words_[i + 1] << (32 - bits) : 0;
            words_[i - words] = (words_[i] >> bits) | upper;
        }
        for (std::size_t i = size_ - words; i < size_; ++i) words_[i] = 0;
        size_ -= words;
        trim();
        return fell_off;
    }

    constexpr bool at_least(const BigNumber& other) const
    {
        if (size_ != other.size_) return size_ > other.size_;
        for (std::size_t i = size_; i-- > 0;)
            if (words_[i] != other.words_[i]) return words_[i] > other.words_[i];
        return true;
    }
    // For an `other` no larger than this number.
    constexpr void subtract(const BigNumber& other)
    {
        std::uint64_t borrow = 0;
        for (std::size_t i = 0; i < size_; ++i) {
            std::uint64_t taken = (i < other.size_ ? other.words_[i] : 0) + borrow;
            borrow = words_[i] < taken;
            words_[i] = static_cast<std::uint32_t>(words_[i] - taken);
        }
        trim();
    }

    constexpr bool is_zero() const { return size_ == 0; }
    constexpr int bit_length() const
    {
        return size_ == 0 ? 0 : static_cast<int>(32 * size_) - std::countl_zero(words_[size_ - 1]);
    }
    // The 64 bits from bit `first` on, zeros beyond the highest.
    constexpr std::uint64_t bits_from(int first) const
    {
        const auto index = static_cast<std::size_t>(first / 32);
        const int offset = first % 32;
        const std::uint64_t bits = word(index) | word(index + 1) << 32;
        if (offset == 0) return bits;
        return bits >> offset | word(index + 2) << (64 - offset);
    }
    constexpr std::uint64_t low_64() const { return bits_from(0); }

private:
    static constexpr std::uint32_t power_of(std::uint32_t base, int power)
    {
        std::uint32_t result = 1;
        for (; power > 0; --power) result *= base;
        return result;
    }
    // Times base^power, `most` powers at a time: the largest that fit in 32 bits.
    constexpr void multiply_by_powers(std::uint32_t base, int most, int power)
    {
        for (; power >= most; power -= most) multiply_add(power_of(base, most));
        multiply_add(power_of(base, power));
    }
    constexpr std::uint64_t word(std::size_t i) const { return i < size_ ? words_[i] : 0; }
    constexpr void trim()
    {
        while (size_ > 0 && words_[size_ - 1] == 0) --size_;
    }

    // Every word from size_ on is 0; one spare for a shift's carry.
    std::array<std::uint32_t, Capacity + 1> words_{};
    std::size_t size_ = 0;
};

} // namespace console
