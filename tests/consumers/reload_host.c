// SPDX-License-Identifier: MIT
// A host that loads the shared libconsole, writes a line through it and
// unloads it, twice: the second instance still reaches standard output,
// since the end steps at unload leave descriptor 1 open.
// Usage: reload_host LIBRARY; status 2 when the library did not unload.
#include <dlfcn.h>
#include <stdio.h>

typedef void (*write_text_function)(const char*);
typedef void (*end_line_function)(void);
typedef int (*output_open_function)(void);

// 1 when the line was handed over and the library unloaded after.
static int greet(const char* library, const char* text)
{
    void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (handle == NULL) return 0;
    write_text_function write_text = (write_text_function)dlsym(handle, "console_write_text");
    end_line_function end_line = (end_line_function)dlsym(handle, "console_end_line");
    output_open_function output_open = (output_open_function)dlsym(handle, "console_output_open");
    if (write_text == NULL || end_line == NULL || output_open == NULL) return 0;
    write_text(text);
    end_line();
    int open = output_open();
    dlclose(handle);
    return open;
}

int main(int argc, char** argv)
{
    if (argc != 2) return 1;
    if (!greet(argv[1], "first") || !greet(argv[1], "second")) return 1;
    if (dlopen(argv[1], RTLD_NOW | RTLD_NOLOAD) != NULL) {
        fputs("the library stayed loaded after dlclose\n", stderr);
        return 2;
    }
    return 0;
}
