#include "braxen/braxen.h"

#include "console/console.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace braxen {
namespace {

// The same on every processor, whatever its own default NaN is.
const double default_nan = std::bit_cast<double>(std::uint64_t{0xFFF8000000000000});

// Shows the prompt on a line of its own, then reads its answer; false when
// no value was read.
bool ask(const char* prompt, double& value)
{
    console::write_text(prompt);
    console::end_line();
    return console::stored(console::read_real(value));
}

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
    double repetitions = 0.0;
    if (!ask("please type in number of repitions", repetitions)) {
        console::report_error("no number of repetitions was read");
        return 1;
    }

    // A real counter against a real count: a count with a fraction rounds up.
    for (double counter = 0.0; counter < repetitions; counter += 1.0) {
        double d = 0.0;
        double percentage = 0.0;
        // Nobody takes the results any more: an endless count must not read on.
        if (!console::output_open()) break;
        if (!ask("please type in d", d) || !ask("Percent", percentage)) {
            console::report_error("the input ended before every repetition had its values");
            return 1;
        }
        console::write_real(negated(share(d, percentage)));
        console::end_line();
    }
    return 0;
}

} // namespace braxen
