#!/usr/bin/env python3
"""Writes the seed corpus of the fuzz targets into fuzz/corpus/<target>/.

The targets read their settings with libFuzzer's FuzzedDataProvider, which
takes integers from the end of the data, most significant byte first; the
helpers below lay the bytes out that way. Run it again after changing a
target's layout: the files are named by what they hold.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


class Tail:
    """Values that FuzzedDataProvider takes from the end, in the order taken."""

    def __init__(self):
        self.taken = bytearray()

    def raw(self, value, size):
        self.taken += value.to_bytes(size, "big")
        return self

    def signed(self, value, size):
        return self.raw(value + (1 << (8 * size - 1)), size)

    def bytes_before(self, front=b""):
        return bytes(front) + bytes(reversed(self.taken))


def write(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


# fuzz_number_reads: operations (0 ReadChar, 1 SkipLine, 2 ReadInteger,
# 3 ReadReal), a setting byte (read size - 1 in bits 0-6, bit 7 turns the
# line-end filter off), then the stream. An odd number of operations makes
# reads fail once the bytes are used up.
def number_reads(name, stream, ops, setting=127):
    t = Tail().raw(len(ops), 1)
    for op in ops:
        t.raw(op, 1)
    t.raw(setting, 1)
    write("fuzz_number_reads", name, t.bytes_before(stream))


R, S, I, F = 0, 1, 2, 3
number_reads("dialogue_lines", b"3\n1\n-6\n11\n-6\n0 1.5\nn\n", [I, S, F, S, F, S, F, S, F, S, F, F, S, R, S])
number_reads("hex_and_limits", b"$FFFFFFFF x7fffffff 0X80000000 -2147483648 2147483648 +0x10 -$10 $ 12abc\r\n",
             [I] * 10)
number_reads("reals", b"1.5E+3 -. . e5 5. .5 1e 1e+ 1,5 --1 1e4294967296 -0 1e-5119 123456789012345678901234\r",
             [F] * 14, setting=0)
number_reads("overflow_in_read", b"1e4932 1e4933", [F, F])
number_reads("token_cut", b"1" * 70 + b" " + b"2" * 40 + b"\r\n", [F, F, I, I, S], setting=2)
number_reads("ctrl_z_in_line", b"12 \x1a 34\r\n", [I, R, I, S, R])
# An empty stream (no data at all behind it): once a null pointer passed to memcpy.
number_reads("empty_stream", b"", [R, S, I, F, R])
number_reads("lone_cr_and_lf", b"7\r8\n9\r\r\n\n", [I, S, I, S, I, S, S, R, R], setting=0x80)

# fuzz_real_text: the 80-bit pattern (64-bit significand, then sign and
# exponent), the width, the decimals, a flag that folds the decimals to -39..39.
def real_text(name, value_bits, width, decimals, fold=False):
    significand, top = value_bits
    t = Tail().raw(significand, 8).raw(top, 2).signed(width, 4).signed(decimals, 4).raw(1 if fold else 0, 1)
    write("fuzz_real_text", name, t.bytes_before())


def bits_of_double(d):
    (u,) = struct.unpack("<Q", struct.pack("<d", d))
    sign, exponent, fraction = u >> 63, (u >> 52) & 0x7FF, u & ((1 << 52) - 1)
    if exponent == 0x7FF:
        return (1 << 63) | (fraction << 11), (sign << 15) | 0x7FFF
    if exponent == 0:
        if fraction == 0:
            return 0, sign << 15
        shift = fraction.bit_length()
        return fraction << (64 - shift), (sign << 15) | (exponent + 16383 - 1023 - (52 - shift) - 1 + 1)
    return (1 << 63) | (fraction << 11), (sign << 15) | (exponent - 1023 + 16383)


real_text("root_8_decimals", bits_of_double(1.0), 0, 8)
real_text("coefficient_2_decimals", bits_of_double(-6.0), 0, 2)
real_text("half_up_2_675", bits_of_double(2.675), 0, 2)
real_text("carry_9_999", bits_of_double(9.999), 0, 2)
real_text("negative_zero", bits_of_double(-0.0), 0, 2)
real_text("big_fixed_1e36", bits_of_double(1e36), 0, 2)
real_text("exponent_form_width_12", bits_of_double(123.456), 12, -1)
real_text("past_2_120", bits_of_double(-2.5e38), 0, 2)
real_text("most_decimals", bits_of_double(0.1), 300, 216)
real_text("infinity_wide", bits_of_double(float("inf")), 600, 2)
real_text("largest_extended", ((1 << 64) - 1, 0x7FFE), 30, -1)
real_text("smallest_subnormal", (1, 0), 0, -1)
real_text("pseudo_denormal", (1 << 63, 0), 0, 20)
real_text("unnormal", (1 << 62, 0x3FFF), 0, 2)
real_text("narrowest_width", bits_of_double(123.456), -(1 << 31), -1)

# fuzz_dialogue: a setting byte (bit 0 a character device, bit 1 no line-end
# step, bits 2-4 a failure: 0 no input, 1 a read failure at the end, 2 a
# write failure after 8 * byte 1 bytes, 3-7 none), byte 1 (read size - 1),
# then the input.
def dialogue(name, text, setting=0x1C, amount=127):
    write("fuzz_dialogue", name, bytes([setting, amount]) + text)


dialogue("typical_run", b"3\n1\n-6\n11\n-6\n0 1.5\nn\n")
dialogue("typical_run_crlf_terminal", b"3\r\n1\r\n-6\r\n11\r\n-6\r\n0 1.5\r\nn\r\n", setting=0x1F)
dialogue("several_intervals", b"2\n1\n0\n-2\n1.5 0\ny\n-3 -1\nY\n5 6\n\n0 0\nn\n", amount=0)
dialogue("degree_abc", b"abc\n")
dialogue("degree_10", b"10\n1\n")
dialogue("degree_0_and_negative", b"0\n5\n1 2\nn\n")
dialogue("degree_negative", b"-3\n1 2\nn\n")
dialogue("coefficient_1e400", b"1\n1e400\n")
dialogue("coefficient_1e4933", b"1\n1e4933\n")
dialogue("infinity_times_zero", b"1\n1e5120\n0\n0 1\nn\n")
dialogue("width_overflow", b"1\n1\n0\n-1e308 1e308\nn\n")
dialogue("bad_end_then_overflow", b"1\n1\n0\nabc 1e400\nn\n")
dialogue("large_root_stops", b"2\n1\n0\n-2e14\n0 2e7\nn\n")
dialogue("ctrl_z_in_line", b"2\n1\n0\n-2\n0 \x1a 2\n")
dialogue("end_at_each_read", b"3\n1\n")
dialogue("no_input", b"3\n", setting=0x00)
dialogue("read_failure", b"3\n1\n", setting=0x04)
dialogue("full_disk", b"3\n1\n-6\n11\n-6\n0 1.5\ny\n0 1.5\nn\n", setting=0x28, amount=20)
dialogue("pipe_gone_terminal", b"3\n1\n-6\n11\n-6\n0 1.5\nn\n", setting=0x09, amount=3)
dialogue("no_line_end_step", b"3\r1\r-6\r11\r-6\r0 1.5\rn\r", setting=0x1E, amount=5)
