#include "solver/forgiving.h"

#include <cmath>
#include <csetjmp>
#include <cstring>

#include "arith/fp_environment.h"
#include "errors/fp_checks.h"
#include "errors/raise.h"
#include "numbers/integer_token.h"
#include "numbers/real_token.h"
#include "solver/dialogue_texts.h"

namespace polyroot {
namespace {

using namespace dialogue_text;

// The full-width forms made ASCII; false when that is longer than `limit`,
// the most that ReadInteger or ReadReal takes as one number.
bool AsciiToken(const TypedToken& token, size_t limit, uint8_t* out, size_t* size) {
  if (token.cut) return false;
  *size = AsciiFromFullWidth(token.bytes, token.size, out, limit);
  return *size <= limit;
}

// A sign and decimal digits: a number, only too large for 32 bits.
bool IsDecimalInteger(const uint8_t* t, size_t size) {
  size_t i = size > 0 && (t[0] == '+' || t[0] == '-') ? 1 : 0;
  if (i == size) return false;
  for (; i < size; ++i) {
    if (t[i] < '0' || t[i] > '9') return false;
  }
  return true;
}

struct RealRead {
  const uint8_t* token;
  size_t size;
  bool number;
  double value;
};

// Runs body(context); an overflow raised in it comes back here as false
// (the floating-point unit reset), every other error goes on as ever.
bool RunCatchingOverflow(void (*body)(void* context), void* context) {
  std::jmp_buf target;
  if (setjmp(target) != 0) {
    ResetFloatingPoint();  // the overflow may have come in the middle of a computation
    return false;
  }
  SetOverflowRecovery(&target);
  body(context);
  SetOverflowRecovery(nullptr);
  return true;
}

void ReadAndStore(void* context) {
  auto* r = static_cast<RealRead*>(context);
  Extended x;
  r->number = ParseRealToken(r->token, r->size, &x);
  if (r->number) r->value = StoreDouble(x);
}

void Append(char* out, size_t* n, const char* bytes, size_t size) {
  if (*n + size > kNoteCapacity) return;
  std::memcpy(out + *n, bytes, size);
  *n += size;
}

void Append(char* out, size_t* n, const Text& text, Encoding encoding) {
  const Bytes b = TextIn(text, encoding);
  Append(out, n, b.data, b.size);
}

const Text& ProblemText(NoteKind kind) {
  switch (kind) {
    case NoteKind::kOutOfRange:
      return kNoteOutOfRange;
    case NoteKind::kTooLarge:
      return kNoteTooLarge;
    case NoteKind::kTooLong:
      return kNoteTooLong;
    default:
      return kNoteNotANumber;
  }
}

const Text& ExpectedText(Prompt prompt) {
  switch (prompt) {
    case Prompt::kDegree:
      return kExpectDegree;
    case Prompt::kCoefficient:
      return kExpectCoefficient;
    case Prompt::kInterval:
      break;
  }
  return kExpectInterval;
}

}  // namespace

bool DegreeFromToken(const TypedToken& token, int32_t* degree, NoteKind* problem) {
  uint8_t ascii[kIntegerTokenSize];
  size_t size;
  if (!AsciiToken(token, kIntegerTokenSize, ascii, &size)) {
    *problem = NoteKind::kTooLong;
    return false;
  }
  int32_t value;
  if (!ParseIntegerToken(ascii, size, &value)) {
    *problem = IsDecimalInteger(ascii, size) ? NoteKind::kOutOfRange : NoteKind::kNotANumber;
    return false;
  }
  if (value < kLowestDegree || value > kHighestDegree) {
    *problem = NoteKind::kOutOfRange;
    return false;
  }
  *degree = value;
  return true;
}

bool RealFromToken(const TypedToken& token, double* value, NoteKind* problem) {
  uint8_t ascii[kRealTokenSize];
  RealRead r{ascii, 0, false, 0.0};
  if (!AsciiToken(token, kRealTokenSize, ascii, &r.size)) {
    *problem = NoteKind::kTooLong;
    return false;
  }
  if (!RunCatchingOverflow(ReadAndStore, &r)) {
    *problem = NoteKind::kTooLarge;
    return false;
  }
  if (!r.number) {
    *problem = NoteKind::kNotANumber;
    return false;
  }
  // "1e5000" reads as an infinity without a fault; no root search can use it.
  if (!std::isfinite(r.value)) {
    *problem = NoteKind::kTooLarge;
    return false;
  }
  *value = r.value;
  return true;
}

size_t FormNote(NoteKind kind, Prompt prompt, const TypedToken* token, Encoding encoding,
                char out[kNoteCapacity]) {
  size_t n = 0;
  switch (kind) {
    case NoteKind::kInputEnded:
      Append(out, &n, kNoteEndOfInput, encoding);
      return n;
    case NoteKind::kOverflow:
      Append(out, &n, kNoteOverflow, encoding);
      return n;
    default:
      break;
  }
  char quote[kQuoteCapacity];
  const size_t quote_size = QuoteTyped(token->bytes, token->size, token->cut, encoding, quote);
  Append(out, &n, kNoteQuoteOpen, encoding);
  Append(out, &n, quote, quote_size);
  Append(out, &n, ProblemText(kind), encoding);
  Append(out, &n, ExpectedText(prompt), encoding);
  return n;
}

}  // namespace polyroot
