// The keyboard-type override of the floating-point fault masks, as a pure
// decision so that it can be tested anywhere. Only on the two NEC keyboards
// (type 7, a Japanese keyboard, with subtype bits 8-15 equal to 13 or 4) is a
// machine-wide value read; its bits 0-5 then replace the six fault masks of
// the control word (the caller combines them, and never touches the others).
#ifndef POLYROOT_PLATFORM_MASK_OVERRIDE_H_
#define POLYROOT_PLATFORM_MASK_OVERRIDE_H_

#include <cstdint>

namespace polyroot::platform {

inline constexpr int kJapaneseKeyboardType = 7;

// True for keyboard type 7 with subtype bits 8-15 equal to 13 or 4.
bool IsNecKeyboard(int keyboard_type, int keyboard_subtype);

// Reads the machine-wide value into *value (4 bytes offered); false when the
// key or the value is missing. A value shorter than 4 bytes overwrites only
// its own bytes of *value.
using MaskValueReader = bool (*)(uint32_t* value, void* context);

// *value holds the current control word on entry. Returns true with the
// value read when the keyboard is an NEC one and the reader succeeds; else
// false, and *value is unchanged. The reader is asked only on NEC keyboards.
bool ResolveMaskOverride(int keyboard_type, int keyboard_subtype, MaskValueReader read,
                         void* context, uint32_t* value);

}  // namespace polyroot::platform

#endif  // POLYROOT_PLATFORM_MASK_OVERRIDE_H_
