// SPDX-License-Identifier: MIT
// braxen's share of d, exact to the bit on every processor.
#pragma once

namespace braxen {

// (d × percentage) / 100: the product rounded to 53 bits without leaving
// room for overflow or underflow, then the quotient rounded to 53 bits and
// stored as a double. Infinity × 0 gives the default NaN, sign bit set.
double share(double d, double percentage);

} // namespace braxen
