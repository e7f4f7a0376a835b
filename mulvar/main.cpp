// SPDX-License-Identifier: MIT
#include "console/console.h"
#include "mulvar/mulvar.h"

// Hands mulvar_main to the console layer's run, whose result becomes the exit status.
int main() { return console::run("mulvar", mulvar::mulvar_main); }
