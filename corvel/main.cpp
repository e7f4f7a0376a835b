// SPDX-License-Identifier: MIT
#include "console/console.h"
#include "corvel/corvel.h"

// Runs corvel_main through console::run, whose result becomes the exit status.
int main() { return console::run("corvel", corvel::corvel_main); }
