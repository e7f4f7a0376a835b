#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Makes the programs' system calls on standard input and output fail with
strace, at the first, the second and the last call of a kind, and checks
that no failure passes for success: the output the rules give, one line on
standard error that names the system's cause, and exit status 1; and that
an end of input or a reader that left stays silent with status 0.

Usage: check_failures.py BRAXEN CORVEL MULVAR
"""
import os
import re
import resource
import subprocess
import sys
import tempfile

# A sanitizer's leak check cannot run under strace, and says so on standard error.
ENV = {**os.environ, "ASAN_OPTIONS": "detect_leaks=0"}
# The calls as the system names them: 32-bit x86 seeks with _llseek, and
# fstat is newfstatat, fstat64 or statx, as the C library chooses.
KINDS = {"read": "read", "write": "write", "lseek": "lseek,?_llseek", "fstat": "%fstat", "close": "close",
         "ioctl": "ioctl"}
CALL = re.compile(r"^(\w+)\((\d+)")
# A loaded machine stretches a run on the clock, not in processor time: a
# program that computes forever meets the processor-time limit, and the
# timeout only catches one that waits forever.
LIMITS = {"preexec_fn": lambda: resource.setrlimit(resource.RLIMIT_CPU, (60, 65)), "timeout": 1200}

failures = []


def expect(condition, message):
    if not condition:
        failures.append(message)


def run(program, stdin, stdout=subprocess.PIPE, strace=()):
    """The program, under strace when it is given its options, with stdin
    and stdout as given; its output, standard error and exit status."""
    command = ["strace", "-qq", *strace, program] if strace else [program]
    done = subprocess.run(command, stdin=stdin, stdout=stdout, stderr=subprocess.PIPE, env=ENV, **LIMITS)
    return done.stdout or b"", done.stderr.decode(), done.returncode


def input_file(contents):
    f = tempfile.TemporaryFile()
    f.write(contents)
    f.seek(0)
    return f


def position_of(kind, fd, which, log):
    """The name and the count among the calls of that name of the call of
    `kind` on `fd` that `which` picks from the list of them ("first",
    "second", "last", or its index), from a log of every call of that kind."""
    counts = {}
    picked = []
    for line in log.splitlines():
        match = CALL.match(line)
        if not match:
            continue
        name = match.group(1)
        counts[name] = counts.get(name, 0) + 1
        if int(match.group(2)) == fd:
            picked.append((name, counts[name]))
    try:
        return picked[{"first": 0, "second": 1, "last": -1}.get(which, which)]
    except IndexError:
        return None


def inject(program, contents, kind, fd, which, error, stdout=None):
    """Runs the program with the `which` call of `kind` on `fd` failing with
    `error`; returns its output, standard error, exit status and, when
    standard input is a file, the file's position after the run."""
    stdout = stdout if stdout is not None else subprocess.PIPE
    # The calls before it (the loader's, a sanitizer's) may differ from run
    # to run: the log of the failing run shows whether the right one failed.
    for _ in range(3):
        with tempfile.NamedTemporaryFile("r") as log, input_file(contents) as stdin:
            run(program, stdin, subprocess.DEVNULL, ["-o", log.name, "-e", f"trace={KINDS[kind]}"])
            found = position_of(kind, fd, which, log.read())
        if found is None:
            failures.append(f"{program}: no {which} {kind} on descriptor {fd}")
            return b"", "", -1, -1
        name, count = found
        with tempfile.NamedTemporaryFile("r") as log, input_file(contents) as stdin:
            out, err, status = run(program, stdin, stdout, [
                "-o", log.name, "-e", f"trace={name}", "-e", f"inject={name}:error={error}:when={count}"])
            injected = [line for line in log.read().splitlines() if line.endswith("(INJECTED)")]
            position = os.lseek(stdin.fileno(), 0, os.SEEK_CUR)
        if len(injected) == 1 and CALL.match(injected[0]).groups() == (name, str(fd)):
            return out, err, status, position
    failures.append(f"{program}: the {which} {kind} on descriptor {fd} could not be made to fail")
    return b"", "", -1, -1


NOT_HANDED_BACK = "standard input could not be left just after the last character read"
NOT_READ = "standard input could not be read"
LOST = "output was lost: standard output could not be written"


def check_unknown_start(mulvar):
    """A regular file whose position cannot be learned cannot be handed
    back: the values, the line and status 1, with the file read to its end."""
    for kind in ("fstat", "lseek"):
        out, err, status, position = inject(mulvar, b"1 2 3 4", kind, 0, "first", "EPERM")
        what = f"the first {kind} failing"
        expect(out == b"1\r\n2\r\n", f"{what}: wrote {out!r}")
        expect(err == f"mulvar: {NOT_HANDED_BACK}: Operation not permitted\n", f"{what}: standard error {err!r}")
        expect(status == 1, f"{what}: exit status {status}")
        expect(position == 7, f"{what}: position {position}")


def check_failed_hand_back(corvel):
    out, err, status, position = inject(corvel, b"4\r\n5\r\n", "lseek", 0, "last", "EIO")
    expect(out == b"23", f"the last lseek failing: wrote {out!r}")
    expect(err == f"corvel: {NOT_HANDED_BACK}: Input/output error\n", f"the last lseek failing: standard error {err!r}")
    expect(status == 1, f"the last lseek failing: exit status {status}")


def check_read_errors(mulvar):
    """A read that fails ends the input as its end would, and is told."""
    told = f"mulvar: {NOT_READ}: Input/output error\n"
    cases = [
        # what, input, which read fails, output, standard error
        ("a first read failing", b"12 3", "first", b"", "mulvar: no value was read\n" + told),
        ("a read failing after the numbers", b"12 3", "second", b"12\r\n3\r\n", told),
        # The number's first digits came with the first read: they are its text.
        ("a read failing in a number", b" " * 510 + b"12345 6", "second", b"12\r\n",
         "mulvar: the second value was never read\n" + told),
    ]
    for what, contents, which, output, errors in cases:
        out, err, status, _ = inject(mulvar, contents, "read", 0, which, "EIO")
        expect(out == output, f"{what}: wrote {out!r}")
        expect(err == errors, f"{what}: standard error {err!r}")
        expect(status == 1, f"{what}: exit status {status}")
    # The end of input itself stays silent.
    with input_file(b"12 3") as stdin:
        out, err, status = run(mulvar, stdin)
    expect((out, err, status) == (b"12\r\n3\r\n", "", 0), f"a plain end of input: {out!r}, {err!r}, {status}")


def check_failed_close(mulvar):
    """Closing standard output at the end is its last hand-over; a reader
    that left before stays no failure."""
    out, err, status, _ = inject(mulvar, b"12 3", "close", 1, "last", "EIO")
    expect(out == b"12\r\n3\r\n", f"a failed close: wrote {out!r}")
    expect(err == f"mulvar: {LOST}: Input/output error\n", f"a failed close: standard error {err!r}")
    expect(status == 1, f"a failed close: exit status {status}")

    read_end, write_end = os.pipe()
    os.close(read_end)
    with os.fdopen(write_end, "wb") as gone:
        _, err, status, _ = inject(mulvar, b"12 3", "close", 1, "last", "EIO", stdout=gone)
    expect((err, status) == ("", 0), f"a failed close after the reader left: {err!r}, status {status}")


def check_braxen_stops(braxen):
    """A hand-over that fails stops braxen at once, before any read the
    missed line asked for: quietly when the reader left, with the lost
    output told otherwise; a later reader of the file starts right after
    the last value read."""
    contents = b"1e999 1 1 2 2"
    cases = [
        # which write fails (from 0), error, standard error, where the file is left
        (0, "EPIPE", "", 0),
        (1, "EPIPE", "", 5),
        (2, "EPIPE", "", 7),
        (3, "EPIPE", "", 9),
        (4, "EPIPE", "", 9),
        (1, "ENOSPC", f"braxen: {LOST}: No space left on device\n", 5),
        (3, "EIO", f"braxen: {LOST}: Input/output error\n", 9),
    ]
    for which, error, errors, left_at in cases:
        what = f"braxen's write {which} failing with {error}"
        _, err, status, position = inject(braxen, contents, "write", 1, which, error)
        expect(err == errors, f"{what}: standard error {err!r}")
        expect(status == (1 if errors else 0), f"{what}: exit status {status}")
        expect(position == left_at, f"{what}: position {position}")


def check_failed_terminal_check(mulvar):
    """A terminal check that fails for another reason than "not a terminal"
    counts as no terminal: the rules of files and pipes hold, untold."""
    out, err, status, position = inject(mulvar, b"12 3 4", "ioctl", 0, "first", "EIO")
    what = "the terminal check failing"
    expect(out == b"12\r\n3\r\n", f"{what}: wrote {out!r}")
    expect(err == "", f"{what}: standard error {err!r}")
    expect(status == 0, f"{what}: exit status {status}")
    expect(position == 4, f"{what}: position {position}")


def check_full_device(programs):
    inputs = {"braxen": b"1 200 15", "corvel": b"4", "mulvar": b"1 2"}
    for program in programs:
        name = os.path.basename(program)
        with input_file(inputs[name]) as stdin, open("/dev/full", "wb") as full:
            _, err, status = run(program, stdin, full)
        expect(err == f"{name}: {LOST}: No space left on device\n", f"{name} on /dev/full: standard error {err!r}")
        expect(status == 1, f"{name} on /dev/full: exit status {status}")


braxen, corvel, mulvar = sys.argv[1:4]
# Where tracing is not allowed (a container without ptrace), nothing here can run.
if subprocess.run(["strace", "-qq", "-o", os.devnull, "true"], stderr=subprocess.DEVNULL).returncode != 0:
    print("system-call failures: skipped, strace cannot trace here")
    sys.exit(77)
checks = [
    lambda: check_unknown_start(mulvar),
    lambda: check_failed_hand_back(corvel),
    lambda: check_read_errors(mulvar),
    lambda: check_failed_close(mulvar),
    lambda: check_braxen_stops(braxen),
    lambda: check_failed_terminal_check(mulvar),
    lambda: check_full_device([braxen, corvel, mulvar]),
]
failed_checks = 0
for check in checks:
    before = len(failures)
    check()
    failed_checks += len(failures) > before
for failure in failures:
    print(failure)
print(f"system-call failures: {len(checks) - failed_checks} passed, {failed_checks} failed")
sys.exit(1 if failures else 0)
