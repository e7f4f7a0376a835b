// SPDX-License-Identifier: MIT
#include "braxen/braxen.h"
#include "console/console.h"

// Hands braxen_main to console::run and returns its result as the exit status.
int main() { return console::run("braxen", braxen::braxen_main); }
