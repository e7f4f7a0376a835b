#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Watches the programs' reads of standard input and writes to standard
output with strace: reads of at most 512 bytes, one write per output line,
no line split over two writes, every prompt out before the read that
brings its answer, and standard output closed once, after the last write.

Usage: check_syscalls.py BRAXEN CORVEL MULVAR
"""
import os
import re
import resource
import subprocess
import sys
import tempfile

# A loaded machine stretches how long a run takes on the clock, not the
# processor time it uses: a program that computes forever is stopped by a
# limit on the latter, set in the child before strace starts it, and the
# timeout only catches one that waits forever.
LIMITS = {"preexec_fn": lambda: resource.setrlimit(resource.RLIMIT_CPU, (60, 65)), "timeout": 1200}

CALL = re.compile(r'^(read|write)\((\d+), "((?:\\x[0-9a-f]{2})*)"(?:\.\.\.)?, (\d+)\)\s+= (-?\d+)')
CLOSE = re.compile(r'^close\(1\)\s+= 0')


def trace(program, stdin_bytes):
    """The program's reads of descriptor 0, writes to descriptor 1 and
    closes of descriptor 1, in order, as (kind, bytes, asked) tuples, with
    its standard output."""
    with tempfile.TemporaryDirectory() as work:
        input_path = os.path.join(work, "input")
        log_path = os.path.join(work, "log")
        with open(input_path, "wb") as f:
            f.write(stdin_bytes)
        with open(input_path, "rb") as stdin:
            done = subprocess.run(
                ["strace", "-o", log_path, "-qq", "-e", "trace=read,write,close", "-e", "signal=none",
                 "-s", "65535", "-xx", program],
                stdin=stdin, stdout=subprocess.PIPE, stderr=subprocess.PIPE, **LIMITS)
        calls = []
        with open(log_path) as log:
            for line in log:
                if CLOSE.match(line):
                    calls.append(("close", b"", 0))
                    continue
                match = CALL.match(line)
                if not match:
                    continue
                kind, fd, data, asked, result = match.groups()
                if (kind, fd) not in (("read", "0"), ("write", "1")):
                    continue
                data = bytes.fromhex(data.replace("\\x", ""))
                calls.append((kind, data[: max(int(result), 0)], int(asked)))
        return calls, done.stdout


failures = []


def expect(condition, message):
    if not condition:
        failures.append(message)


def check_common(name, calls):
    for kind, data, asked in calls:
        if kind == "read":
            expect(asked <= 512, f"{name}: a read asked for {asked} bytes")
    writes = [data for kind, data, _ in calls if kind == "write"]
    for data in writes:
        expect(data.count(b"\n") <= 1, f"{name}: one write holds several lines: {data!r}")
    # Each line leaves whole: every write but the last ends its line.
    for data in writes[:-1]:
        expect(data.endswith(b"\r\n"), f"{name}: a line was split over writes: {data!r}")
    return writes


def shape(calls):
    return "".join({"read": "R", "write": "W", "close": "C"}[kind] for kind, _, _ in calls)


def check_braxen(program):
    # 600 bytes of whitespace before every value, so that every value needs
    # reads of its own after its prompt.
    pad = (b" " * 297 + b"\r\n") * 2 + b"\t\t"
    values = [b"3", b"200", b"15", b"-80", b"25", b"1", b"33.3333333"]
    calls, _ = trace(program, b"".join(pad + v for v in values))
    writes = check_common("braxen", calls)
    expected = [b"please type in number of repitions\r\n"]
    for result in (b"-30", b"20", b"-0.333333"):
        expected += [b"please type in d\r\n", b"Percent\r\n", result + b"\r\n"]
    expect(writes == expected, f"braxen: writes were {writes!r}")
    expect(re.fullmatch(r"WR+(WR+WR+W){3}C", shape(calls)) is not None,
           f"braxen: reads and writes came as {shape(calls)}")


def check_corvel(program):
    calls, out = trace(program, b"  4\r\n")
    writes = check_common("corvel", calls)
    expect(writes == [b"23"], f"corvel: writes were {writes!r}")
    expect(re.fullmatch(r"R+WC", shape(calls)) is not None, f"corvel: reads and writes came as {shape(calls)}")
    expect(out == b"23", f"corvel: wrote {out!r}")


def check_mulvar(program):
    calls, _ = trace(program, b" " * 1500 + b"12 34 56")
    writes = check_common("mulvar", calls)
    expect(writes == [b"12\r\n", b"34\r\n"], f"mulvar: writes were {writes!r}")
    expect(re.fullmatch(r"R+WWC", shape(calls)) is not None, f"mulvar: reads and writes came as {shape(calls)}")


braxen, corvel, mulvar = sys.argv[1:4]
check_braxen(braxen)
check_corvel(corvel)
check_mulvar(mulvar)
for failure in failures:
    print(failure)
print(f"system calls: {0 if failures else 3} passed, {1 if failures else 0} failed")
sys.exit(1 if failures else 0)
