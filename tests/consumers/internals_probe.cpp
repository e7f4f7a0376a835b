// SPDX-License-Identifier: MIT
// Must not compile for a user of the layer: its internal headers are its own.
#include <console/read/scan.h>

int main() { return 0; }
