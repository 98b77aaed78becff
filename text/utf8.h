// The program's one UTF-8 decoder, for every place that reads UTF-8 (file
// names, a typed number, the Windows console's UTF-16, the line editor's
// keys). It takes the bytes one at a time, so that a character may arrive
// in pieces, and accepts only the shortest form of a character from U+0000
// to U+10FFFF that is not a surrogate. What is not a character becomes
// U+FFFD by the longest start of a valid form, as Unicode recommends:
//   "\xC0\xAF"         -> FFFD FFFD  (C0 starts no character; AF is alone)
//   "\xED\xA0\x80"     -> FFFD FFFD FFFD  (a surrogate: ED cannot go on with A0)
//   "\xF4\x90\x80\x80" -> FFFD x4  (past U+10FFFF)
//   "\xE3\x81" "a"     -> FFFD "a"  (cut short: E3 81 is one U+FFFD)
// Each wrong byte is caught where it comes, from the second byte's range,
// so that a byte that cannot go on is never swallowed into a replacement.
#ifndef POLYROOT_TEXT_UTF8_H_
#define POLYROOT_TEXT_UTF8_H_

#include <cstddef>
#include <cstdint>

namespace polyroot {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

class Utf8Decoder {
 public:
  enum class Step : uint8_t {
    kMore,       // the byte belongs to a character still incomplete
    kCharacter,  // a character is complete: Character()
    kNotAStart,  // the byte starts no character (nothing was held): one U+FFFD
    kCutShort,   // the bytes held (Held() of them) are one U+FFFD, and this
                 // byte was not taken: feed it again
  };

  constexpr Step Feed(uint8_t b) {
    if (needed_ == 0) {
      if (b < 0x80) {
        character_ = b;
        return Step::kCharacter;
      }
      if (b >= 0xC2 && b <= 0xDF) {
        Start(b & 0x1F, 1);
      } else if (b >= 0xE0 && b <= 0xEF) {
        Start(b & 0x0F, 2);
        if (b == 0xE0) lower_ = 0xA0;  // below: an overlong form
        if (b == 0xED) upper_ = 0x9F;  // above: a surrogate
      } else if (b >= 0xF0 && b <= 0xF4) {
        Start(b & 0x07, 3);
        if (b == 0xF0) lower_ = 0x90;  // below: an overlong form
        if (b == 0xF4) upper_ = 0x8F;  // above: past U+10FFFF
      } else {
        return Step::kNotAStart;  // a continuation byte alone, C0, C1, F5 to FF
      }
      return Step::kMore;
    }
    if (b < lower_ || b > upper_) {
      held_ = seen_ + 1;
      needed_ = 0;
      return Step::kCutShort;
    }
    character_ = (character_ << 6) | (b & 0x3F);
    lower_ = kContinuationFirst;
    upper_ = kContinuationLast;
    if (++seen_ < needed_) return Step::kMore;
    needed_ = 0;
    return Step::kCharacter;
  }

  // The character that kCharacter completed.
  constexpr char32_t Character() const { return character_; }
  // The bytes that kCutShort gave up (1 to 3).
  constexpr size_t Held() const { return held_; }
  // Whether bytes of an incomplete character are held: at the end of the
  // input they are one U+FFFD.
  constexpr bool InCharacter() const { return needed_ != 0; }

 private:
  static constexpr uint8_t kContinuationFirst = 0x80;
  static constexpr uint8_t kContinuationLast = 0xBF;

  constexpr void Start(char32_t bits, uint8_t more) {
    character_ = bits;
    needed_ = more;
    seen_ = 0;
    lower_ = kContinuationFirst;
    upper_ = kContinuationLast;
  }

  char32_t character_ = 0;
  uint8_t needed_ = 0;                  // continuation bytes of the character being read
  uint8_t seen_ = 0;                    // of them, already taken
  uint8_t lower_ = kContinuationFirst;  // the range the next byte must be in
  uint8_t upper_ = kContinuationLast;
  uint8_t held_ = 0;
};

// One character from the front of `utf8` (size >= 1): its code point and
// how many bytes it took; U+FFFD for the longest start of a valid form
// that is no character (a lone byte, a form cut short, by another byte or
// by the end).
constexpr char32_t DecodeUtf8(const unsigned char* utf8, size_t size, size_t* used) {
  if (utf8[0] < 0x80) {  // most names are ASCII: no decoder for them
    *used = 1;
    return utf8[0];
  }
  Utf8Decoder decoder;
  for (size_t i = 0; i < size; ++i) {
    switch (decoder.Feed(utf8[i])) {
      case Utf8Decoder::Step::kMore:
        continue;
      case Utf8Decoder::Step::kCharacter:
        *used = i + 1;
        return decoder.Character();
      case Utf8Decoder::Step::kNotAStart:
        *used = 1;
        return kReplacementCharacter;
      case Utf8Decoder::Step::kCutShort:
        *used = decoder.Held();
        return kReplacementCharacter;
    }
  }
  *used = size;  // cut short by the end
  return kReplacementCharacter;
}

}  // namespace polyroot

#endif  // POLYROOT_TEXT_UTF8_H_
