/*
 * Applies the fault-mask override only on an NEC keyboard, and only when the reader supplies a
 * value.
 */
#include "platform/mask_override.h"

namespace polyroot::platform {

bool IsNecKeyboard(int keyboard_type, int keyboard_subtype) {
  if (keyboard_type != kJapaneseKeyboardType) return false;
  const int nec = (static_cast<unsigned>(keyboard_subtype) >> 8) & 0xFF;
  return nec == 13 || nec == 4;
}

bool ResolveMaskOverride(int keyboard_type, int keyboard_subtype, MaskValueReader read,
                         void* context, uint32_t* value) {
  if (!IsNecKeyboard(keyboard_type, keyboard_subtype)) return false;
  // The reader works on a copy, so a failed read leaves *value untouched.
  uint32_t v = *value;
  if (!read(&v, context)) return false;
  *value = v;
  return true;
}

}  // namespace polyroot::platform
