/*
 * Finds message texts by id with a linear scan of the table built in from message_table.inc; an
 * unknown id gives a shared empty text.
 */
#include "errors/messages.h"

namespace polyroot {
namespace {

constexpr MessageEntry kMessages[] = {
#include "errors/message_table.inc"
};
constexpr int kMessageCount = sizeof kMessages / sizeof kMessages[0];
constexpr Text kEmpty{"", 0, "", 0};

}  // namespace

const Text& LoadMessage(uint16_t id) {
  for (const MessageEntry& m : kMessages) {
    if (m.id == id) return m.text;
  }
  return kEmpty;
}

const MessageEntry* MessageEntries(int* count) {
  *count = kMessageCount;
  return kMessages;
}

}  // namespace polyroot
