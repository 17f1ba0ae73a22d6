/*
 * Checks how terminal keys and typed characters become the byte codes a DOS program reads, and how
 * code page 437 converts to Unicode and back. An empty code list means that the key gives no
 * input.
 */
#include "platform/key_map.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"

namespace platform {
namespace {

using Codes = std::vector<std::uint8_t>;

TEST(KeyMap, TerminalKeysGiveDosCodes) {
  struct Case {
    TerminalKey key;
    int number;
    Codes codes;
  };
  // Keys without a character give two bytes, 0 and then a scan code. Function keys 1 to 10 run
  // from 0x3B, so 10 gives 0x3B + 9 = 0x44. Number 13 starts a second run at 0x54, so 20 gives
  // 0x54 + 7 = 0x5B.
  const Case cases[] = {
      {TerminalKey::Function, 1, {0, 0x3B}},  {TerminalKey::Function, 10, {0, 0x44}},
      {TerminalKey::Function, 13, {0, 0x54}}, {TerminalKey::Function, 14, {0, 0x55}},
      {TerminalKey::Function, 20, {0, 0x5B}}, {TerminalKey::Function, 21, {0, 0x5C}},
      {TerminalKey::Function, 23, {}},        {TerminalKey::Function, 0, {}},
      {TerminalKey::Up, 0, {0, 0x48}},        {TerminalKey::Down, 0, {0, 0x50}},
      {TerminalKey::Left, 0, {0, 0x4B}},      {TerminalKey::Right, 0, {0, 0x4D}},
      {TerminalKey::Home, 0, {0, 0x47}},      {TerminalKey::End, 0, {0, 0x4F}},
      {TerminalKey::PageUp, 0, {0, 0x49}},    {TerminalKey::PageDown, 0, {0, 0x51}},
      {TerminalKey::Insert, 0, {0, 0x52}},    {TerminalKey::Delete, 0, {0, 0x53}},
      {TerminalKey::BackTab, 0, {0, 0x0F}},   {TerminalKey::CtrlHome, 0, {0, 0x77}},
      {TerminalKey::CtrlEnd, 0, {0, 0x75}},   {TerminalKey::Enter, 0, {13}},
      {TerminalKey::Backspace, 0, {8}},
  };
  for (const Case& c : cases) {
    // The numbers stay below 100, so each row gets its own trace value.
    SCOPED_TRACE(static_cast<int>(c.key) * 100 + c.number);
    EXPECT_EQ(DosKeyCodes(c.key, c.number), c.codes);
  }
}

TEST(KeyMap, TypedCharactersGiveTheirCp437Codes) {
  struct Case {
    char32_t character;
    Codes codes;
  };
  // Both line ends become Enter's 13, and 127 becomes Backspace's 8. A character outside the code
  // page gives nothing, and so does 0, which would otherwise read as the lead byte of a two-byte
  // key.
  const Case cases[] = {
      {U'a', {'a'}}, {U'\r', {13}},       {U'\n', {13}},       {U'\t', {9}},    {27, {27}},
      {127, {8}},    {U'\u00e4', {0x84}}, {U'\u00df', {0xE1}}, {U'\u4e00', {}}, {0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.character));
    EXPECT_EQ(DosKeyCodesOfCharacter(c.character), c.codes);
  }
}

TEST(Cp437, EveryUpperByteRoundTripsThroughUnicode) {
  for (int byte = 128; byte < 256; ++byte) {
    SCOPED_TRACE(byte);
    const auto back = UnicodeToCp437(Cp437ToUnicode(static_cast<unsigned char>(byte)));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, byte);
  }
  // The line feed passes through as a control character, while the bytes above 127 become letters
  // and line graphics.
  EXPECT_EQ(Cp437ToUtf8("a\x84\xC4\xDB\n"), "a\u00e4\u2500\u2588\n");
  // An escape byte from a document or a file name is shown, never sent as a sequence.
  EXPECT_EQ(Cp437ToUtf8("\x1B[2J\a").find('\x1B'), std::string::npos);
  EXPECT_EQ(Cp437ToUtf8("\a").find('\a'), std::string::npos);
  EXPECT_EQ(Cp437ToUnicode(0x10), U'\u25BA');
}

}  // namespace
}  // namespace platform
