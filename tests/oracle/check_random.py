#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Runs the three programs on random inputs, from a file and from a pipe,
and compares their exact output bytes and exit status with an independent
model of the reading, arithmetic and writing rules, built on exact rational
arithmetic.

Usage: check_random.py [--emulator=WORD|WORD...] BRAXEN CORVEL MULVAR [RUNS [SEED]]
The emulator's words, separated by "|", go in front of each program.
"""
import math
import random
import resource
import subprocess
import sys
import tempfile
from decimal import ROUND_DOWN, ROUND_HALF_UP, Context, Decimal
from fractions import Fraction

WHITESPACE = b"\t\n\v\f\r "
INF = float("inf")


def delivered(raw):
    """The characters a file or pipe delivers: CR LF as LF, nothing from Ctrl-Z on."""
    raw = raw.split(b"\x1a", 1)[0]
    return raw.replace(b"\r\n", b"\n")


class Input:
    def __init__(self, raw):
        self.chars = delivered(raw)
        self.pos = 0
        self.stopped = False

    def peek(self):
        return self.chars[self.pos] if self.pos < len(self.chars) else None

    def skip_whitespace(self):
        while self.peek() is not None and self.peek() in WHITESPACE:
            self.pos += 1
        return self.peek() is not None


def start_read(inp):
    """False when the read fails at once: the input stopped, or only whitespace is left."""
    if inp.stopped:
        return False
    if not inp.skip_whitespace():
        inp.stopped = True
        return False
    return True


def read_integer(inp):
    """(stored, value) for one whole-number read."""
    if not start_read(inp):
        return False, None
    start = inp.pos
    text = b""
    sign = 0
    base = None
    digits = b""
    while len(text) < 15:
        c = inp.peek()
        if c is None:
            inp.stopped = True
            break
        ch = bytes([c])
        if not text and ch in b"+-":
            sign = 1
        elif base is None and len(text) == sign + 1 and text[-1:] == b"0":
            if ch in b"xX":
                base = 16
                digits = b""
            else:
                base = 8
                if ch not in b"01234567":
                    break
                digits += ch
        elif ch in {16: b"0123456789abcdefABCDEF", 8: b"01234567"}.get(base, b"0123456789"):
            digits += ch
        else:
            break
        text += ch
        inp.pos += 1
    if not digits:
        inp.pos = start
        inp.stopped = True
        return True, 0
    value = int(digits, base or 10)
    if text[:1] == b"-":
        value = -value
    value = max(-2**31, min(2**31 - 1, value))
    if len(text) == 15:
        inp.stopped = True
    return True, value


MAX_EDGE = Fraction(2**1024 - 2**970)  # from here on a double overflows
MIN_NORMAL = Fraction(1, 2**1022)


def round53(x):
    """x > 0 rounded to 53 significant bits, ties to even, no exponent limit."""
    e = x.numerator.bit_length() - x.denominator.bit_length()
    if Fraction(2)**e > x:
        e -= 1
    if Fraction(2)**(e + 1) <= x:
        e += 1
    scale = Fraction(2)**(e - 52)
    q = x / scale
    n, r = divmod(q.numerator, q.denominator)
    r = Fraction(r, q.denominator)
    if r > Fraction(1, 2) or (r == Fraction(1, 2) and n % 2 == 1):
        n += 1
    return n * scale


def real_value(text):
    """The value of a taken real-number text."""
    i = 1 if text[:1] in (b"+", b"-") else 0
    mantissa = b""
    seen_point = False
    while i < len(text) and (text[i:i + 1].isdigit() or (text[i:i + 1] == b"." and not seen_point)):
        seen_point |= text[i:i + 1] == b"."
        mantissa += text[i:i + 1]
        i += 1
    if not any(c in b"0123456789" for c in mantissa):
        return 0.0
    exponent = 0
    if text[i:i + 1] in (b"e", b"E"):
        j = i + 1
        if text[j:j + 1] in (b"+", b"-"):
            j += 1
        if text[j:j + 1].isdigit():
            k = j
            while text[k:k + 1].isdigit():
                k += 1
            # Beyond a thousand, a text of 28 characters is out of range either way.
            exponent = max(-1000, min(1000, int(text[i + 1:k])))
    whole, _, fraction = mantissa.partition(b".")
    value = Fraction(int(whole + fraction or b"0")) * Fraction(10)**(exponent - len(fraction))
    negative = text[:1] == b"-"
    if value == 0:
        return -0.0 if negative else 0.0
    if value >= MAX_EDGE:
        return -INF if negative else INF
    if round53(value) < MIN_NORMAL:
        return 0.0
    return -float(value) if negative else float(value)


def read_real(inp):
    if not start_read(inp):
        return False, None
    text = b""
    seen_point = seen_mark = False
    mantissa_digits = exponent_digits = 0
    while len(text) < 28:
        c = inp.peek()
        if c is None:
            inp.stopped = True
            break
        ch = bytes([c])
        if ch in b"+-":
            if text and not (seen_mark and exponent_digits == 0):
                break
        elif ch == b".":
            if seen_point or seen_mark:
                break
            seen_point = True
        elif ch in b"eE":
            if seen_mark:
                break
            seen_mark = True
        elif ch.isdigit():
            if seen_mark:
                exponent_digits += 1
            else:
                mantissa_digits += 1
        else:
            break
        text += ch
        inp.pos += 1
    if seen_mark and exponent_digits == 0:
        text = text[:-1]
        inp.pos -= 1
    if mantissa_digits == 0 or len(text) == 28:
        inp.stopped = True
    if not text:
        return False, None
    return True, real_value(text)


def real_text(x):
    """The six-digit text of a double, by decimal rounding of its exact
    expansion: 18 digits cut off, then half up to 17, then half up to 6."""
    if math.isinf(x):
        return "-1.#INF" if x < 0 else "1.#INF"
    if math.isnan(x):
        return "-1.#IND"  # the only NaN braxen makes
    if x == 0:
        return "0"
    m = Decimal(abs(x))  # exact: every double is a finite decimal
    m = Context(prec=18, rounding=ROUND_DOWN).plus(m)
    m = Context(prec=17, rounding=ROUND_HALF_UP).plus(m)
    m = Context(prec=6, rounding=ROUND_HALF_UP).plus(m)
    e = m.adjusted()  # the power of ten of the first digit
    s = "".join(map(str, m.as_tuple().digits)).ljust(6, "0")
    if e < -4 or e >= 6:
        body = (s[0] + "." + s[1:]).rstrip("0").rstrip(".")
        text = body + "e" + ("-" if e < 0 else "+") + "%03d" % abs(e)
    elif e < 0:
        text = ("0." + "0" * (-e - 1) + s).rstrip("0")
    else:
        text = s[:e + 1] + ("." + s[e + 1:]).rstrip("0").rstrip(".")
    return ("-" if x < 0 else "") + text


def to_double(q):
    """A rational share stored as a double: infinity beyond, a subnormal below."""
    if q == 0:
        return 0.0
    sign = -1 if q < 0 else 1
    a = round53(abs(q))
    if a >= Fraction(2)**1024:
        return sign * INF
    if a < MIN_NORMAL:  # round again, to the subnormal grid
        a = Fraction(round(a * 2**1074), 2**1074)
    return sign * float(a)


def share(d, p):
    if (math.isinf(d) and p == 0) or (d == 0 and math.isinf(p)):
        return math.nan
    if math.isinf(d) or math.isinf(p) or d == 0 or p == 0:
        return d * p / 100
    product = Fraction(d) * Fraction(p)
    product = round53(abs(product)) * (1 if product > 0 else -1)
    quotient = product / 100
    quotient = round53(abs(quotient)) * (1 if quotient > 0 else -1)
    return to_double(quotient)


def braxen_model(raw):
    inp = Input(raw)
    out = "please type in number of repitions\r\n"
    ok, count = read_real(inp)
    if not ok:
        return out, 1
    counter = 0.0
    while counter < count:
        out += "please type in d\r\n"
        ok, d = read_real(inp)
        if not ok:
            return out, 1
        out += "Percent\r\n"
        ok, p = read_real(inp)
        if not ok:
            return out, 1
        s = share(d, p)
        out += real_text(s if math.isnan(s) else -s) + "\r\n"
        counter += 1.0
        if counter > 2000:
            raise RuntimeError("a count this large needs more input than a random one holds")
    return out, 0


def mulvar_model(raw):
    inp = Input(raw)
    first = read_integer(inp)
    second = read_integer(inp)
    out = "".join("%d\r\n" % v for ok, v in (first, second) if ok)
    return out, 0 if second[0] else 1


def prime_table():
    limit = 2 * 35000 + 1
    sieve = bytearray([1]) * (limit + 1)
    sieve[0] = sieve[1] = 0
    for i in range(2, int(limit**0.5) + 1):
        if sieve[i]:
            sieve[i * i::i] = bytearray(len(sieve[i * i::i]))
    return [5] + [2 * q + 1 for q in range(3, 35000) if sieve[q] and sieve[2 * q + 1]]


TABLE = prime_table()


def corvel_model(raw):
    ok, position = read_integer(Input(raw))
    if not ok or not 1 <= position <= len(TABLE):
        return "", 1
    return str(TABLE[position - 1]), 0


TOKENS = [b"0", b"08", b"010", b"0x1F", b"-0x", b"0X", b"+", b"-", b".", b"e", b"1e", b"1e+", b"1e+-5",
          b"2.5", b".5", b"5.", b"-0", b"1e999", b"-1e999", b"1e-400", b"2.2250738585072012e-308",
          b"2.2250738585072014e-308", b"1.7976931348623158e308", b"2147483648", b"-2147483649",
          b"1.2.3", b"3.7", b"33.3333333", b"123456789012345678", b"1234567890123456789012345678901",
          b"\x1a", b"\r", b"\r\n", b"\x00", b"\xff", b"\x80", b"abc"]


def random_input(rng, first_small=False):
    parts = []
    if first_small:  # a count or position that the rest of the input can satisfy
        parts.append(str(rng.randint(-1, 6)).encode())
    for _ in range(rng.randint(0, 24)):
        roll = rng.random()
        if roll < 0.35:
            parts.append(rng.choice(TOKENS))
        elif roll < 0.7:
            digits = "".join(rng.choice("0123456789") for _ in range(rng.randint(1, 20)))
            parts.append((rng.choice(["", "-", "+"]) + digits + rng.choice(["", ".", "." + digits[:5]])
                          + rng.choice(["", "e" + str(rng.randint(-330, 330))])).encode())
        else:
            parts.append(bytes(rng.randint(0, 255) for _ in range(rng.randint(1, 4))))
    seps = [b" ", b"\t", b"\r\n", b"\n", b"  \v\f", b""]
    return b"".join(p + rng.choice(seps) for p in parts)


EMULATOR = []


def limit_cpu():
    """Runs in the child before the program starts. A loaded machine stretches
    how long a run takes on the clock, not the processor time it uses: a
    program that computes forever is stopped by this limit, and the timeout
    in run() only catches one that waits forever. Emulated programs run many
    times slower."""
    seconds = 600 if EMULATOR else 60
    resource.setrlimit(resource.RLIMIT_CPU, (seconds, seconds + 5))


def run(program, raw, from_file):
    limits = {"preexec_fn": limit_cpu, "timeout": 7200 if EMULATOR else 1200}
    if from_file:
        with tempfile.TemporaryFile() as f:
            f.write(raw)
            f.seek(0)
            done = subprocess.run(EMULATOR + [program], stdin=f, capture_output=True, **limits)
    else:
        done = subprocess.run(EMULATOR + [program], input=raw, capture_output=True, **limits)
    return done.stdout.decode("latin-1"), done.returncode


def main():
    args = sys.argv[1:]
    if args and args[0].startswith("--emulator="):
        EMULATOR.extend(word for word in args.pop(0)[len("--emulator="):].split("|") if word)
    braxen, corvel, mulvar = args[:3]
    runs = int(args[3]) if len(args) > 3 else 300
    rng = random.Random(int(args[4]) if len(args) > 4 else 20261221)
    checked = failed = 0
    for program, model, count, small in ((braxen, braxen_model, runs, True), (mulvar, mulvar_model, runs, False),
                                         (corvel, corvel_model, max(runs // 30, 4), False)):
        for _ in range(count):
            raw = random_input(rng, small)
            expected = model(raw)
            for from_file in (True, False):
                actual = run(program, raw, from_file)
                checked += 1
                if actual != expected:
                    failed += 1
                    if failed <= 5:
                        print(f"{program} on {raw!r} from a {'file' if from_file else 'pipe'}:\n"
                              f"  expected {expected!r}\n  got      {actual!r}")
    print(f"random inputs against the model: {checked - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
