// SPDX-License-Identifier: MIT
// braxen: asks for a number of repetitions, then in each one for a value d
// and a percentage, and writes the negated percentage of d.
#pragma once

namespace braxen {

// -1.0 × x: every sign flips, zeros and infinities included; a NaN stays
// exactly as it is.
double negated(double x);

int braxen_main();

} // namespace braxen
