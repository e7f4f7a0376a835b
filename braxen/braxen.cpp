// SPDX-License-Identifier: MIT
#include "braxen/braxen.h"

#include "braxen/share.h"
#include "console/console.h"

#include <cmath>

namespace braxen {
namespace {

// Shows the prompt on a line of its own, then reads its answer; false when
// no value was read.
bool ask(const char* prompt, double& value)
{
    console::write_text(prompt);
    console::end_line();
    return console::stored(console::read_real(value));
}

} // namespace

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
