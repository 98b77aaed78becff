// The error objects of faults that come with the system's record of them:
// the access-violation message filled in with the module, the kind of access
// and the addresses.
#include <gtest/gtest.h>

#include <string>

#include "errors/error_maps.h"

namespace polyroot {
namespace {

// Reads the message in the requested encoding by its stored size.
std::string Message(const ErrorObject& e, Encoding enc) {
  return std::string(e.message[enc].bytes, e.message[enc].size);
}

// A fault record given to MakeErrorForFault, the expected class name (compared as a C string) and
// the expected UTF-8 text.
struct FaultCase {
  FaultRecord fault;
  const char* class_name;
  const char* message;  // UTF-8
};

// Records pass this name with its length minus the terminator: sizeof kModule - 1.
const char kModule[] = "polyroot.exe";

// As the expected texts show, a record with a module uses the longer template that names it, a
// record without one uses the shorter template, the flag chooses the read or write wording, and
// both addresses print as eight hex digits.
const FaultCase kFaultCases[] = {
    {{0xC0000005, 0x00401A2B, true, 0x10, kModule, sizeof kModule - 1},
     "EAccessViolation",
     "モジュール 'polyroot.exe' のアドレス 00401A2B でアドレス 00000010 "
     "に対する読み込み違反がおきました。"},
    {{0xC0000005, 0x00401A2B, false, 0x20, kModule, sizeof kModule - 1},
     "EAccessViolation",
     "モジュール 'polyroot.exe' のアドレス 00401A2B でアドレス 00000020 "
     "に対する書き込み違反がおきました。"},
    // No module holds the location: the shorter template.
    {{0xC0000005, 0x00A30000, true, 0x10, nullptr, 0},
     "EAccessViolation",
     "アドレス 00A30000 でアドレス 00000010 に対する読み込み違反がおきました。"},
    {{0xC0000005, 0x00A30000, false, 0xFFFFFFFC, nullptr, 0},
     "EAccessViolation",
     "アドレス 00A30000 でアドレス FFFFFFFC に対する書き込み違反がおきました。"},
    // Other faults ignore the record: the maps' own objects.
    {{0xC00000FD, 0x00401000, false, 0, kModule, sizeof kModule - 1},
     "EStackOverflow",
     "スタック オーバーフロー"},
    {{0xC0000094, 0x00401000, false, 0, kModule, sizeof kModule - 1},
     "EDivByZero",
     "ゼロによる除算"},
    {{0xC0000096, 0x00401000, false, 0, kModule, sizeof kModule - 1}, "EPrivilege", "特権命令違反"},
    {{0xC000001D, 0x00401000, false, 0, kModule, sizeof kModule - 1},
     "EExternalException",
     "外部例外 C000001D"},
    {{0xE0001234, 0x7B000000, false, 0, nullptr, 0}, "EExternalException", "外部例外 E0001234"},
};

TEST(FaultRecordTest, MessagesAreFilledInFromTheRecord) {
  for (const FaultCase& c : kFaultCases) {
    const ErrorObject& e = MakeErrorForFault(c.fault);
    EXPECT_STREQ(e.error_class->name, c.class_name) << std::hex << c.fault.code;
    // Only the UTF-8 form is checked here; the code page 932 form is checked against fixed bytes
    // in the next test.
    EXPECT_EQ(Message(e, kUtf8), c.message) << std::hex << c.fault.code;
  }
}

// Fixed expected bytes check the code page 932 output without relying on the conversion helper.
TEST(FaultRecordTest, CodePage932MessagesAreTheSameText) {
  const FaultRecord in_module{0xC0000005, 0x00401A2B, true, 0x10, kModule, sizeof kModule - 1};
  EXPECT_EQ(Message(MakeErrorForFault(in_module), kCp932),
            "\x83\x82\x83\x57\x83\x85\x81\x5B\x83\x8B\x20\x27\x70\x6F\x6C\x79\x72\x6F\x6F\x74\x2E"
            "\x65\x78\x65\x27\x20\x82\xCC\x83\x41\x83\x68\x83\x8C\x83\x58\x20\x30\x30\x34\x30\x31"
            "\x41\x32\x42\x20\x82\xC5\x83\x41\x83\x68\x83\x8C\x83\x58\x20\x30\x30\x30\x30\x30\x30"
            "\x31\x30\x20\x82\xC9\x91\xCE\x82\xB7\x82\xE9\x93\xC7\x82\xDD\x8D\x9E\x82\xDD\x88\xE1"
            "\x94\xBD\x82\xAA\x82\xA8\x82\xAB\x82\xDC\x82\xB5\x82\xBD\x81\x42");
  // The same check for a write with no module, which takes the shorter template.
  const FaultRecord in_none{0xC0000005, 0x00A30000, false, 0xFFFFFFFC, nullptr, 0};
  EXPECT_EQ(Message(MakeErrorForFault(in_none), kCp932),
            "\x83\x41\x83\x68\x83\x8C\x83\x58\x20\x30\x30\x41\x33\x30\x30\x30\x30\x20\x82\xC5\x83"
            "\x41\x83\x68\x83\x8C\x83\x58\x20\x46\x46\x46\x46\x46\x46\x46\x43\x20\x82\xC9\x91\xCE"
            "\x82\xB7\x82\xE9\x8F\x91\x82\xAB\x8D\x9E\x82\xDD\x88\xE1\x94\xBD\x82\xAA\x82\xA8\x82"
            "\xAB\x82\xDC\x82\xB5\x82\xBD\x81\x42");
}

}  // namespace
}  // namespace polyroot
