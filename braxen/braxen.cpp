// SPDX-License-Identifier: MIT
#include "braxen/braxen.h"

#include "braxen/share.h"
#include "console/console.h"

#include <cmath>

namespace braxen {
namespace {

// What came of asking for one value.
enum class Answer {
    read,       // a value was stored
    never_read, // the input ended, or held no number, before one was
    not_shown,  // the prompt could not be handed over: nothing was read
};

// Shows the prompt on a line of its own, then reads its answer. A prompt
// that nobody got asks nothing: the input stays where it was.
Answer ask(const char* prompt, double& value)
{
    console::write_text(prompt);
    console::end_line();
    if (!console::output_open()) return Answer::not_shown;
    return console::stored(console::read_real(value)) ? Answer::read : Answer::never_read;
}

} // namespace

double negated(double x) { return std::isnan(x) ? x : -x; }

// Once a hand-over fails the program stops with status 0: a reader that
// left chose so, and run tells of output that was lost otherwise.
int braxen_main()
{
    double repetitions = 0.0;
    switch (ask("please type in number of repitions", repetitions)) {
    case Answer::read:
        break;
    case Answer::not_shown:
        return 0;
    case Answer::never_read:
        console::report_error("no number of repetitions was read");
        return 1;
    }

    // A real counter against a real count: a count with a fraction rounds up.
    for (double counter = 0.0; counter < repetitions; counter += 1.0) {
        double d = 0.0;
        double percentage = 0.0;
        Answer answer = ask("please type in d", d);
        if (answer == Answer::read) answer = ask("Percent", percentage);
        if (answer == Answer::not_shown) return 0;
        if (answer == Answer::never_read) {
            console::report_error("the input ended before every repetition had its values");
            return 1;
        }
        console::write_real(negated(share(d, percentage)));
        console::end_line();
        // Nobody takes the results any more: an endless count must not go on.
        if (!console::output_open()) return 0;
    }
    return 0;
}

} // namespace braxen
