// SPDX-License-Identifier: MIT
// Two threads writing through the layer, each call under the caller's own
// lock as the layer asks: every byte arrives.
#include "console/console.h"

#include <cstdint>
#include <mutex>
#include <thread>

namespace {

constexpr int writes_per_thread = 200000;
std::mutex console_lock;

void write_many(std::int32_t value)
{
    for (int i = 0; i < writes_per_thread; ++i) {
        std::lock_guard<std::mutex> held(console_lock);
        console::write_integer(value);
    }
}

int entry()
{
    std::thread ones(write_many, 1);
    std::thread twos(write_many, 22);
    ones.join();
    twos.join();
    console::end_line();
    return 0;
}

} // namespace

int main() { return console::run("threads_probe", entry); }
