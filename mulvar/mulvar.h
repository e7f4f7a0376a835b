// SPDX-License-Identifier: MIT
// mulvar: reads two whole numbers and writes each back on a line of its own,
// with no prompt, so it can be driven entirely by redirection.
#pragma once

namespace mulvar {

int mulvar_main();

} // namespace mulvar
