/*
 * Parses a token as an int32: a hex prefix picks the hex path, and anything else is read as an
 * optional sign with decimal digits. The result is written only on success, and both paths reject
 * an empty digit run.
 */
#include "numbers/integer_token.h"

namespace polyroot {
namespace {

constexpr uint64_t kMaxHex = 0xFFFFFFFFu;
constexpr uint64_t kMaxMagnitude = 2147483648u;  // of a negative value; one less for positive

int HexDigit(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

size_t HexPrefixSize(const uint8_t* t, size_t size) {
  // This reads t[0] without a size check, so the caller must first reject size 0.
  if (t[0] == '$' || t[0] == 'x' || t[0] == 'X') return 1;
  if (size >= 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) return 2;
  return 0;
}

}  // namespace

bool ParseIntegerToken(const uint8_t* t, size_t size, int32_t* value) {
  if (size == 0) return false;
  const size_t prefix = HexPrefixSize(t, size);
  if (prefix != 0) {
    if (prefix == size) return false;
    uint64_t v = 0;
    for (size_t i = prefix; i < size; ++i) {
      const int d = HexDigit(t[i]);
      if (d < 0) return false;
      v = v * 16 + static_cast<uint64_t>(d);
      // The check runs after every digit, so v stays at most 0xFFFFFFFF*16+15 and cannot wrap in
      // 64 bits.
      if (v > kMaxHex) return false;
    }
    *value = static_cast<int32_t>(static_cast<uint32_t>(v));
    return true;
  }
  size_t i = 0;
  const bool negative = t[0] == '-';
  if (t[0] == '+' || t[0] == '-') ++i;
  if (i == size) return false;
  uint64_t v = 0;
  for (; i < size; ++i) {
    if (t[i] < '0' || t[i] > '9') return false;
    v = v * 10 + static_cast<uint64_t>(t[i] - '0');
    if (v > kMaxMagnitude) return false;
  }
  // The magnitude 2147483648 passes only with a minus sign: "-2147483648" gives 0u - 2147483648u =
  // 2147483648u, which converts to INT32_MIN.
  if (!negative && v == kMaxMagnitude) return false;
  *value = negative ? static_cast<int32_t>(0u - static_cast<uint32_t>(v)) : static_cast<int32_t>(v);
  return true;
}

}  // namespace polyroot
