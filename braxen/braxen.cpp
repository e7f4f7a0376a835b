#include "braxen/braxen.h"

#include "console/console.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace braxen {
namespace {

// The same on every processor, whatever its own default NaN is.
const double default_nan = std::bit_cast<double>(std::uint64_t{0xFFF8000000000000});

} // namespace

double share(double d, double percentage)
{
    if (std::isnan(d)) return d;
    if (std::isnan(percentage)) return percentage;
    if ((std::isinf(d) && percentage == 0.0) || (d == 0.0 && std::isinf(percentage))) return default_nan;
    if (!std::isfinite(d) || !std::isfinite(percentage) || d == 0.0 || percentage == 0.0)
        return d * percentage / 100.0;

    // Multiply and divide the significands, which lie in [0.5, 1), so that
    // neither step can overflow or underflow and each rounds exactly once;
    // the powers of two go back on at the end, where ldexp rounds once more
    // only into the subnormal range, and overflows to infinity.
    int d_exponent = 0;
    int percentage_exponent = 0;
    double d_significand = std::frexp(d, &d_exponent);
    double percentage_significand = std::frexp(percentage, &percentage_exponent);
    double quotient = d_significand * percentage_significand / 100.0;
    return std::ldexp(quotient, d_exponent + percentage_exponent);
}

double negated(double x) { return std::isnan(x) ? x : -x; }

int braxen_main()
{
    console::write_text("please type in number of repitions");
    console::end_line();
    double repetitions = 0.0;
    if (!console::stored(console::read_real(repetitions))) {
        console::report_error("no number of repetitions was read");
        return 1;
    }

    for (double counter = 0.0; counter < repetitions; counter += 1.0) {
        console::write_text("please type in d");
        console::end_line();
        double d = 0.0;
        if (!console::stored(console::read_real(d))) {
            console::report_error("input ended before d was read");
            return 1;
        }
        console::write_text("Percent");
        console::end_line();
        double percentage = 0.0;
        if (!console::stored(console::read_real(percentage))) {
            console::report_error("input ended before the percentage was read");
            return 1;
        }
        console::write_real(negated(share(d, percentage)));
        console::end_line();
    }
    return 0;
}

} // namespace braxen
