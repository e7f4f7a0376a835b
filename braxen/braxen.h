// SPDX-License-Identifier: MIT
// braxen: asks for a number of repetitions, then in each one for a value d
// and a percentage, and writes the negated percentage of d.
#pragma once

namespace braxen {

// (d × percentage) / 100: the product rounded to 53 bits without leaving
// room for overflow or underflow, then the quotient rounded to 53 bits and
// stored as a double. Infinity × 0 gives the default NaN, sign bit set.
double share(double d, double percentage);

// -1.0 × x: every sign flips, zeros and infinities included; a NaN stays
// exactly as it is.
double negated(double x);

int braxen_main();

} // namespace braxen
