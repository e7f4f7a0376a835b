#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Writes double_rounding_texts.h: real-number texts whose exact value,
# rounded first to a 64-bit significand and then to 53 bits, gives another
# double than rounded once to 53 bits; each with the bits of the double
# rounded once. A conversion that rounds twice on the way (as one done in
# 80-bit registers does) gets every one of them wrong. Found with Python's
# exact integers; the expected bits are Python's own conversion's, which
# rounds once. Significands of 1 to 19 digits, powers of ten from -30 to
# +30, in every form the reader's syntax allows.
# Usage: python3 double_rounding_texts.py > double_rounding_texts.h
import random
import struct
import sys

WANTED = 1200


def rounded(n, sticky, bits):
    """n (with a non-zero remainder beyond it where sticky) rounded to `bits`
    significant bits, ties to even: (significand, power of two)."""
    shift = n.bit_length() - bits
    if shift <= 0:
        return n, 0
    significand, rest, half = n >> shift, n & ((1 << shift) - 1), 1 << (shift - 1)
    if rest > half or (rest == half and (sticky or significand & 1)):
        significand += 1
    return significand, shift


def value_of(significand, power):
    """significand * 10^power as a whole number n, a power of two and
    whether n dropped a non-zero remainder: n * 2^two_power."""
    if power >= 0:
        return significand * 10**power, 0, False
    scale = 200
    numerator, denominator = significand << scale, 10**-power
    return numerator // denominator, -scale, numerator % denominator != 0


def rounds_twice_otherwise(significand, power):
    n, two_power, sticky = value_of(significand, power)
    once, once_shift = rounded(n, sticky, 53)
    wide, wide_shift = rounded(n, sticky, 64)
    twice, twice_shift = rounded(wide, False, 53)
    return (once << once_shift) != (twice << (twice_shift + wide_shift))


def forms(significand, power, pick):
    """Some of the texts of significand * 10^power the syntax allows."""
    digits = str(significand)
    texts = [f"{digits}e{power}", f"{digits}E{'+' if power >= 0 else ''}{power}"]
    scientific = power + len(digits) - 1
    texts.append(f"{digits[0]}.{digits[1:]}e{scientific}")
    if power >= 0:
        texts.append(digits + "0" * power)
        texts.append(digits + "0" * power + ".")
    elif -power < len(digits):
        texts.append(f"{digits[:power]}.{digits[power:]}")
    else:
        texts.append("0." + "0" * (-power - len(digits)) + digits)
        texts.append("." + "0" * (-power - len(digits)) + digits)
    texts.append(f"00{digits}0e{power - 1}")
    texts.append(f"{digits}.e{power:+d}")
    text = pick.choice(texts)
    return pick.choice(["", "", "-", "+"]) + text


def main():
    pick = random.Random(20261221)
    found = []
    seen = set()
    while len(found) < WANTED:
        length = pick.randint(1, 19)
        significand = pick.randint(10 ** (length - 1), 10**length - 1)
        power = pick.randint(-30, 30)
        if (significand, power) in seen or not rounds_twice_otherwise(significand, power):
            continue
        seen.add((significand, power))
        text = forms(significand, power, pick)
        if len(text) >= 28:
            text = f"{significand}e{power}"
        found.append(text)

    out = sys.stdout
    out.write("// SPDX-License-Identifier: MIT\n")
    out.write("// Made by double_rounding_texts.py: texts a conversion that rounds twice\n")
    out.write("// gets wrong, with the bits of the double each reads as.\n")
    out.write("#pragma once\n\n#include <cstdint>\n\n")
    out.write("namespace console::double_rounding {\n\n")
    out.write("struct Text {\n    const char* text;\n    std::uint64_t bits;\n};\n\n")
    out.write("inline constexpr Text texts[] = {\n")
    for text in found:
        bits = struct.unpack("<Q", struct.pack("<d", float(text)))[0]
        out.write(f'    {{"{text}", 0x{bits:016X}u}},\n')
    out.write("};\n\n} // namespace console::double_rounding\n")


if __name__ == "__main__":
    main()
