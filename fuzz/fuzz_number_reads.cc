// ReadChar, SkipLine, ReadInteger and ReadReal in any order over any bytes,
// in reads of any size, with and without the line-end filter, with or without
// a read failure at the end of the bytes. Every result is checked against a
// small, slow model of the input stream written separately from it: the
// byte or number returned, the pending code, what is left in the stream. A ReadReal past the
// extended range must end the piece with an EOverflow report, and only then.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "errors/pending_io_error.h"
#include "fuzz/small_run.h"
#include "streams/input.h"
#include "tests/support/memory_console.h"

namespace polyroot::fuzz {
namespace {

constexpr uint8_t kMarker = 26;
constexpr int kReadFailure = 5;  // EIO

// The model's stream: the bytes as the line-end filter passes them on, and
// how far reading has got.
struct ModelStream {
  std::vector<uint8_t> bytes;
  size_t position = 0;
  bool read_fails_at_end = false;
  int32_t code = 0;  // what the operation should leave in PendingIOError

  uint8_t Take() {
    if (position == bytes.size()) {
      if (read_fails_at_end) code = kReadFailure;
      return kMarker;
    }
    const uint8_t b = bytes[position];
    if (b != kMarker) ++position;
    return b;
  }
  void GiveBack() { --position; }

  // False when the marker comes before a token.
  bool Token(size_t limit, std::string* token) {
    uint8_t b;
    do {
      b = Take();
      if (b == kMarker) return false;
    } while (b <= 32);
    token->assign(1, static_cast<char>(b));
    while (token->size() < limit) {
      b = Take();
      if (b <= 32) {
        if (b != kMarker) GiveBack();
        break;
      }
      token->push_back(static_cast<char>(b));
    }
    return true;
  }
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool ExpectInteger(const std::string& t, int32_t* value) {
  size_t prefix = 0;
  if (t[0] == '$' || t[0] == 'x' || t[0] == 'X')
    prefix = 1;
  else if (t.size() >= 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X'))
    prefix = 2;
  const char* end = t.data() + t.size();
  if (prefix != 0) {
    if (prefix == t.size()) return false;
    for (size_t i = prefix; i < t.size(); ++i) {
      if (!std::isxdigit(static_cast<unsigned char>(t[i]))) return false;
    }
    uint64_t v = 0;
    const auto r = std::from_chars(t.data() + prefix, end, v, 16);
    if (r.ec != std::errc{} || r.ptr != end || v > 0xFFFFFFFFu) return false;
    *value = static_cast<int32_t>(static_cast<uint32_t>(v));
    return true;
  }
  size_t start = 0;
  if (t[0] == '+') {
    if (t.size() == 1 || !IsDigit(t[1])) return false;
    start = 1;
  }
  if (t[start] == '-' && (t.size() == start + 1 || !IsDigit(t[start + 1]))) return false;
  int64_t v = 0;
  const auto r = std::from_chars(t.data() + start, end, v, 10);
  if (r.ec != std::errc{} || r.ptr != end) return false;
  if (v < INT32_MIN || v > INT32_MAX) return false;
  *value = static_cast<int32_t>(v);
  return true;
}

enum class RealOutcome { kMalformed, kExact, kClose, kOverflow, kCloseOrOverflow };

struct RealExpectation {
  RealOutcome outcome = RealOutcome::kMalformed;
  long double value = 0;
};

// The grammar checked here; the value from glibc's correctly rounded strtold,
// except where the program's own reading settles it without the digits:
// exponents of 5120 and more give infinity, of -5120 and less zero.
RealExpectation ExpectReal(const std::string& t) {
  RealExpectation e;
  size_t i = 0;
  bool negative = false;
  if (t[i] == '+' || t[i] == '-') negative = t[i++] == '-';
  if (i == t.size()) return e;
  std::string digits;
  int64_t fraction = 0;
  while (i < t.size() && IsDigit(t[i])) digits.push_back(t[i++]);
  if (i < t.size() && t[i] == '.') {
    for (++i; i < t.size() && IsDigit(t[i]); ++i, ++fraction) digits.push_back(t[i]);
  }
  int64_t exponent = 0;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    bool exponent_negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) exponent_negative = t[i++] == '-';
    const size_t first = i;
    for (; i < t.size() && IsDigit(t[i]); ++i) {
      exponent = std::min<int64_t>(exponent * 10 + (t[i] - '0'), int64_t{1} << 40);
    }
    if (i == first) return e;
    if (exponent_negative) exponent = -exponent;
  }
  if (i != t.size()) return e;

  const int64_t n = exponent - fraction;
  const long double sign = negative ? -1.0L : 1.0L;
  e.outcome = RealOutcome::kExact;
  if (n >= 5120) {
    e.value = sign * HUGE_VALL;
    return e;
  }
  const size_t nonzero = digits.find_first_not_of('0');
  if (n <= -5120 || nonzero == std::string::npos) {
    e.value = sign * 0.0L;
    return e;
  }
  const std::string text = digits.substr(nonzero) + "e" + std::to_string(n);
  errno = 0;
  const long double reference = std::strtold(text.c_str(), nullptr);
  e.value = sign * reference;
  if (std::isinf(reference)) {
    e.outcome = RealOutcome::kOverflow;
  } else if (reference > LDBL_MAX * (1.0L - 0x1p-50L)) {
    e.outcome = RealOutcome::kCloseOrOverflow;  // rounding decides, ours or glibc's
  } else {
    e.outcome = RealOutcome::kClose;
  }
  return e;
}

bool Close(long double got, long double want) {
  if (std::signbit(got) != std::signbit(want)) return false;
  // Up to 64 digits accumulated with a rounding each, then three scaled
  // steps with rounded table powers: far below 2^-56 of the value. Results
  // below the normal range lose digits, so a few of the smallest steps there.
  const long double allowed = std::fabs(want) * 0x1p-56L + 4 * LDBL_TRUE_MIN;
  return std::fabs(got - want) <= allowed;
}

struct Piece {
  std::vector<uint8_t> operations;
  ModelStream model;
  int last_operation = -1;
  RealExpectation last_real;
  // Here, not in Body: an overflow leaves Body by longjmp, past any destructor.
  std::string token;
};

void Body(void* context) {
  Piece& p = *static_cast<Piece*>(context);
  for (size_t k = 0; k < p.operations.size(); ++k) {
    p.last_operation = p.operations[k] % 4;
    PendingIOError = 0;
    p.model.code = 0;
    switch (p.last_operation) {
      case 0: {
        const uint8_t got = ReadChar();
        FUZZ_CHECK(got == p.model.Take());
        break;
      }
      case 1: {
        SkipLine();
        uint8_t b;
        do b = p.model.Take();
        while (b != kMarker && b != kCR);
        if (b == kCR) {
          b = p.model.Take();
          if (b != kLF && b != kMarker) p.model.GiveBack();
        }
        break;
      }
      case 2: {
        const int32_t got = ReadInteger();
        int32_t want = 0;
        if (p.model.Token(kIntegerTokenSize, &p.token) && !ExpectInteger(p.token, &want)) {
          p.model.code = kIoBadNumber;
          want = 0;
        }
        FUZZ_CHECK(got == want);
        break;
      }
      case 3: {
        p.last_real = RealExpectation{RealOutcome::kExact, 0.0L};
        if (p.model.Token(kRealTokenSize, &p.token)) {
          p.last_real = ExpectReal(p.token);
          if (p.last_real.outcome == RealOutcome::kMalformed) p.model.code = kIoBadNumber;
        }
        const long double got = ReadReal();  // an overflow leaves through the report
        switch (p.last_real.outcome) {
          case RealOutcome::kMalformed:
            FUZZ_CHECK(got == 0 && !std::signbit(got));
            break;
          case RealOutcome::kExact:
            FUZZ_CHECK(got == p.last_real.value &&
                       std::signbit(got) == std::signbit(p.last_real.value));
            break;
          case RealOutcome::kClose:
          case RealOutcome::kCloseOrOverflow:
            FUZZ_CHECK(Close(got, p.last_real.value));
            break;
          case RealOutcome::kOverflow:
            FUZZ_CHECK(!"an overflowing token was read without a report");
        }
        break;
      }
    }
    FUZZ_CHECK(PendingIOError == p.model.code);
  }
}

// What the line-end filter does: an LF that does not follow a CR becomes CR LF.
std::vector<uint8_t> FilterLineEnds(const std::vector<uint8_t>& raw) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == kLF && (i == 0 || raw[i - 1] != kCR)) out.push_back(kCR);
    out.push_back(raw[i]);
  }
  return out;
}

}  // namespace
}  // namespace polyroot::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace polyroot;
  using namespace polyroot::fuzz;
  FuzzedDataProvider provider(data, size);
  Piece piece;
  const size_t operation_count = provider.ConsumeIntegralInRange<size_t>(0, 64);
  for (size_t i = 0; i < operation_count; ++i)
    piece.operations.push_back(provider.ConsumeIntegral<uint8_t>());
  const uint8_t setup = provider.ConsumeIntegral<uint8_t>();
  const std::vector<uint8_t> raw = provider.ConsumeRemainingBytes<uint8_t>();

  platform::MemoryConsole::Options options;
  options.read_chunk = 1 + (setup & 0x7F);
  options.filter_line_ends = (setup & 0x80) == 0;
  options.read_error = (operation_count % 2 == 1) ? kReadFailure : 0;
  piece.model.bytes = options.filter_line_ends ? FilterLineEnds(raw) : raw;
  piece.model.read_fails_at_end = options.read_error != 0;
  const std::string_view input(reinterpret_cast<const char*>(raw.data()), raw.size());
  platform::MemoryConsole console(input, options);

  if (RunPiece(console, Body, &piece) == PieceEnd::kReported) {
    // Only a ReadReal past the extended range may end the piece.
    FUZZ_CHECK(piece.last_operation == 3);
    FUZZ_CHECK(piece.last_real.outcome == RealOutcome::kOverflow ||
               piece.last_real.outcome == RealOutcome::kCloseOrOverflow);
    const std::string& out = console.output();
    FUZZ_CHECK(out.compare(0, 9, "EOverflow") == 0);
    FUZZ_CHECK(out.size() >= 3 && out.compare(out.size() - 3, 3, ".\r\n") == 0);
  } else {
    FUZZ_CHECK(console.output_size() == 0);  // reading never writes
  }
  return 0;
}
