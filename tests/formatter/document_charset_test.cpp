/*
 * Checks how a document's character set is found and how its bytes become code page 437 text. The
 * tests climb in three layers: DetectCharset on raw bytes, DocumentDecoder fed block by block, and
 * whole documents through the formatter with documentCharset set or left alone. Most are tables of
 * input and expected output, with a trace that names the failing row. Expected strings hold code
 * page 437 bytes, so \x94 stands for ö and \x82 for é.
 */
#include "formatter/document_charset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doubles/fake_platform.h"
#include "doubles/fake_runtime.h"
#include "formatter/cp437_text.h"
#include "formatter/formatter_fixture.h"

namespace formatter {
namespace {

// Each row isolates one step of the order. A declaration beats the bytes that follow it, even when
// those are valid UTF-8, and a mark beats a declaration. Undeclared text counts as UTF-8 only if
// it holds a multi-byte sequence and no broken one, so plain ASCII falls to Windows-1252. A UTF-16
// declaration that can be read as single bytes contradicts itself and gives UTF-8.
TEST(DetectCharset, OrderIsMarkThenDeclarationThenUtf8ThenWindows1252) {
  // Long enough to push a declaration beyond the first 1024 bytes; that row then gets UTF-8 from
  // its ö, not KOI8-R from the meta tag.
  const std::string padding(1100, ' ');
  struct Case {
    const char* name;
    std::string head;
    const char* charset;
  };
  const Case cases[] = {
      {"UTF-8 mark", "\xEF\xBB\xBF<p>x", "UTF-8"},
      {"UTF-16 LE mark", "\xFF\xFE<\0p\0", "UTF-16LE"},
      {"UTF-16 BE mark", "\xFE\xFF\0<\0p", "UTF-16BE"},
      {"mark before a declaration", "\xEF\xBB\xBF<meta charset=latin1>", "UTF-8"},
      {"meta charset", "<html><META CHARSET=\"KOI8-R\">", "KOI8-R"},
      {"meta charset unquoted", "<meta charset=iso-8859-7>", "ISO-8859-7"},
      {"meta charset closed by a slash", "<meta charset=utf-8/>", "UTF-8"},
      {"http-equiv",
       "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">",
       "WINDOWS-1251"},
      {"XML declaration", "<?xml version=\"1.0\" encoding='ISO-8859-2'?><doc/>", "ISO-8859-2"},
      {"alias utf8", "<meta charset=utf8>", "UTF-8"},
      {"alias latin1", "<meta charset=latin1>\xC3\xA9", "WINDOWS-1252"},
      {"alias iso_8859-1", "<meta charset=\"iso_8859-1\">", "WINDOWS-1252"},
      {"alias cp1252", "<meta charset=cp1252>", "WINDOWS-1252"},
      {"us-ascii reads as Windows-1252", "<meta charset=us-ascii>", "WINDOWS-1252"},
      {"ISO-8859-1 reads as Windows-1252", "<?xml encoding=\"ISO-8859-1\"?>", "WINDOWS-1252"},
      {"a declaration that lies wins", "<meta charset=iso-8859-1>k\xC3\xB6nnen", "WINDOWS-1252"},
      {"UTF-16 declared in single bytes", "<meta charset=utf-16>", "UTF-8"},
      {"undeclared valid UTF-8", "<p>k\xC3\xB6nnen \xE2\x80\xA6", "UTF-8"},
      {"undeclared Latin-1 bytes", "<p>Caf\xE9", "WINDOWS-1252"},
      {"ASCII alone", "<p>plain", "WINDOWS-1252"},
      {"declaration past the first 1024 bytes", padding + "<meta charset=koi8-r>\xC3\xB6", "UTF-8"},
      {"UTF-8 cut at the end of a short document", "<p>\xC3\xB6 \xE2\x80", "WINDOWS-1252"},
      {"meta without charset", "<meta name=charset content=x>\xE9", "WINDOWS-1252"},
      {"code page 437 declared", "<META CHARSET=IBM437>\x82", "CP437"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DetectCharset(c.head), c.charset);
  }
}

TEST(DetectCharset, OnlyTheSampleIsLookedAtForUtf8) {
  // Two bytes of ö and kDetectionBytes - 4 letters leave exactly two bytes free in the sample,
  // which the next checks fill in different ways.
  const std::string sample = "\xC3\xB6" + std::string(kDetectionBytes - 4, 'a');
  // E2 80 takes the last two places and E9 falls outside. A sequence cut by the sample's end does
  // not count against UTF-8, whereas one cut by the end of a short document does, as a row of the
  // table above shows.
  EXPECT_EQ(DetectCharset(sample + "\xE2\x80" + "\xE9"), "UTF-8");  // cut where the sample ends
  EXPECT_EQ(DetectCharset(sample + "aa\xE9"), "UTF-8");
  // Here E9 is the first byte of the sample, and the C3 after it cannot continue its sequence, so
  // the text is not UTF-8.
  EXPECT_EQ(DetectCharset("\xE9" + sample), "WINDOWS-1252");
}

class DecoderTest : public ::testing::Test {
 protected:
  /// The blocks decoded in turn, the last one ending the document.
  std::string Decode(std::string_view charset, const std::vector<std::string>& blocks) {
    // One decoder serves all blocks, because it has to carry the bytes of a cut character from one
    // call to the next.
    DocumentDecoder decoder(charset, texts);
    std::string out;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      decoder.Decode(blocks[i], i + 1 == blocks.size(), out);
    }
    return out;
  }

  doubles::FakePlatform platform;
  doubles::FakeRuntime runtime;
  // Declaration order matters: the store needs platform and runtime, and texts needs tables and
  // store.
  store::StringStore store{platform.xms, runtime};
  config::MarkupTables tables;
  CodePointTexts texts{tables, store};
};

TEST_F(DecoderTest, CharacterSetsIntoCodePage437) {
  struct Case {
    const char* name;
    const char* charset;
    std::vector<std::string> blocks;
    std::string expected;
  };
  // In broken UTF-8 the longest valid start becomes one "?" and any other bad byte one of its own.
  // E2 80 before "<" is a valid start, so it gives a single "?"; ED can't be followed by A0, so ED
  // A0 80 gives three. The byte that breaks a sequence is kept, as the "(" and the tag show.
  // UTF-16 blocks are built with an explicit length because their zero bytes would end a C string.
  const Case cases[] = {
      {"UTF-8 letters", "UTF-8", {"k\xC3\xB6nnen Caf\xC3\xA9 \xC3\x9F"}, "k\x94nnen Caf\x82 \xE1"},
      {"two bytes cut by a block", "UTF-8", {"k\xC3", "\xB6nnen"}, "k\x94nnen"},
      {"three bytes cut after one", "UTF-8", {"a\xE2", "\x80\xA6"}, "a..."},
      {"three bytes cut after two", "UTF-8", {"a\xE2\x80", "\xA6"}, "a..."},
      {"four bytes over three blocks", "UTF-8", {"\xF0\x9F", "\x98", "\x80!"}, "?!"},
      {"a cut start broken by the next block", "UTF-8", {"\xE2\x80", "x"}, "?x"},
      {"cut at the end of the document", "UTF-8", {"ab\xE2\x80"}, "ab?"},
      {"broken sequence keeps the next byte", "UTF-8", {"a\xC3(b"}, "a?(b"},
      {"broken before a tag", "UTF-8", {"\xE2\x80<b>"}, "?<b>"},
      {"lone continuation bytes", "UTF-8", {"\x80\xBF"}, "??"},
      {"overlong two bytes", "UTF-8", {"\xC0\xAF"}, "??"},
      {"overlong three bytes", "UTF-8", {"\xE0\x80\xAF"}, "???"},
      {"encoded surrogate", "UTF-8", {"\xED\xA0\x80"}, "???"},
      {"past U+10FFFF", "UTF-8", {"\xF4\x90\x80\x80"}, "????"},
      {"bytes that are never UTF-8", "UTF-8", {"\xFE\xFF"}, "??"},
      {"Windows-1252",
       "WINDOWS-1252",
       {"\x93"
        "Caf\xE9\x94 \x85 \x80 \x96 \x97"},
       "\"Caf\x82\" ... EUR - --"},
      {"ISO-8859-1 read as Windows-1252", "ISO-8859-1", {"\x91x\x92 \xFC"}, "'x' \x81"},
      {"KOI8-R: box drawing kept, Cyrillic a stand-in",
       "KOI8-R",
       {"\x80\x81 \xC1\xC2"},
       "\xC4\xB3 ??"},
      {"ISO-8859-7 Greek", "ISO-8859-7", {"\xE1\xC3\xF0\xE2"}, "\xE0\xE2\xE3?"},
      {"an unknown name is Windows-1252", "NO-SUCH-SET", {"\xE9\x85"}, "\x82..."},
      {"code page 437 passes unchanged", "CP437", {"\x82\xA0<\x10"}, "\x82\xA0<\x10"},
      {"UTF-16 LE with a surrogate pair",
       "UTF-16LE",
       {std::string("\xFF\xFE"
                    "A\0\x3D\xD8\x00\xDE"
                    "\xE9\0",
                    10)},
       "A?\x82"},
      {"UTF-16 BE cut inside a unit",
       "UTF-16BE",
       {std::string("\0A\x03", 3), std::string("\xC0\0b", 3)},
       "A\xE3"
       "b"},
      {"UTF-16 lone surrogate",
       "UTF-16LE",
       {std::string("\x00\xD8"
                    "a\0",
                    4)},
       "?a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Decode(c.charset, c.blocks), c.expected);
  }
}

TEST_F(DecoderTest, StandInsOfTheBuiltInTable) {
  struct Case {
    const char* utf8;
    std::string expected;
  };
  const Case cases[] = {
      {"\xE2\x80\x98\xE2\x80\x99\xE2\x80\x9A\xE2\x80\xB2", "''''"},      // ‘ ’ ‚ ′
      {"\xE2\x80\x9C\xE2\x80\x9D\xE2\x80\x9E\xE2\x80\xB3", "\"\"\"\""},  // “ ” „ ″
      {"\xE2\x80\x93|\xE2\x80\x94|\xE2\x80\xA6", "-|--|..."},            // – — …
      {"\xE2\x80\xA2", "\xF9"},                                          // •
      {"\xE2\x82\xAC \xC2\xA9 \xC2\xAE \xE2\x84\xA2", "EUR (c) (R) (TM)"},
      {"\xE2\x86\x92 \xE2\x9C\x93", "-> v"},
      {"\xE2\x86\x90", "&#60;-"},  // "<-" stays text for the scanner
      {"a\xC2\xA0"
       "b",
       "a\xA0"
       "b"},                                // no-break space
      {"\xC3\x81\xC4\x8D\xC3\xA1", "Aca"},  // Á č á
      {"\xC2\xB0\xC2\xB1\xC2\xB2\xC2\xB7\xC2\xBC\xC2\xBD", "\xF8\xF1\xFD\xFA\xAC\xAB"},
      {"\xE2\x94\x80\xE2\x95\x90\xCE\xB1\xCE\xA3", "\xC4\xCD\xE0\xE4"},  // ─ ═ α Σ
      {"in\xC2\xADvis\xE2\x80\x8Bi\xE2\x80\x8D"
       "b\xEF\xBB\xBFle",
       "invisible"},
      {"e\xCC\x81", "e"},  // combining acute
      {"\xE4\xB8\xAD\xF0\x9F\x98\x80", "??"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(Decode("UTF-8", {c.utf8}), c.expected);
  }
}

TEST_F(DecoderTest, AConfiguredRecordTakesPrecedenceOverTheTable) {
  // Records are found by code point: 8230 is the ellipsis, 233 is é and 8592 the left arrow. The
  // "<" of a configured text is still written as &#60;, and ü, which has no record, keeps its
  // built-in byte.
  tables.entities.push_back({store.StoreString("hellip"), 8230, store.StoreString("(more)")});
  tables.entities.push_back({store.StoreString("eacute"), 233, store.StoreString("e'")});
  tables.entities.push_back({store.StoreString("larr"), 8592, store.StoreString("<=")});
  EXPECT_EQ(Decode("UTF-8", {"\xE2\x80\xA6 caf\xC3\xA9 \xE2\x86\x90 \xC3\xBC"}),
            "(more) cafe' &#60;= \x81");
  // Byte 85 is the ellipsis in Windows-1252, so the same record applies whatever the source
  // character set.
  EXPECT_EQ(Decode("WINDOWS-1252", {"\x85"}), "(more)");
}

using testing::FormatterTest;

class DecodedDocuments : public FormatterTest {
 protected:
  // This configuration has to leave documentCharset unset, since the first test below relies on
  // that.
  void SetUp() override { LoadIni("basic"); }
};

TEST_F(DecodedDocuments, WithoutTheKeyEveryByteIsCodePage437) {
  EXPECT_EQ(testing::Readable(Format("k\xC3\xB6nnen &#8594;")), "k\xC3\xB6nnen &8594\n");
  // Setting the key to CP437 leaves the bytes as they were but sends numeric references through
  // the table, so &#8594; turns into an arrow.
  settings.documentCharset = "CP437";
  EXPECT_EQ(testing::Readable(Format("k\xC3\xB6nnen &#8594;")), "k\xC3\xB6nnen ->\n");
}

TEST_F(DecodedDocuments, NumericReferencesGoThroughTheTableWhileTheKeyIsSet) {
  settings.documentCharset = "AUTO";
  struct Case {
    const char* document;
    const char* expected;
  };
  // References 128 to 159 are read as Windows-1252 bytes, so 150 is an en dash and 128 the euro
  // sign. Tab, line feed and carriage return become blanks; another control code such as 1 gives
  // "?".
  const Case cases[] = {
      {"a&#8594;b", "a->b\n"},
      {"&#x2014;&#X2026;", "--...\n"},
      {"&#233;&#300;&#20013;", "\x82I?\n"},
      {"a&#13;b&#10;c&#9;d", "a b c d\n"},
      {"&#150;&#128;", "-EUR\n"},
      {"&#65;&#x263A;", "A?\n"},
      {"&#1;x", "?x\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    EXPECT_EQ(testing::Readable(Format(c.document)), c.expected);
  }
}

TEST_F(DecodedDocuments, ACharacterCutByTheReadersBlockDecodesWhole) {
  settings.documentCharset = "UTF-8";
  std::string head;
  while (head.size() < 4092) head += "abc ";
  head += "abc";  // "ö" takes bytes 4096 and 4097
  const std::string text = Format(head + "\xC3\xB6" + "b");
  EXPECT_NE(text.find(" abc\x94"
                      "b"),
            std::string::npos);
  // Halves decoded separately would each have left a "?".
  EXPECT_EQ(text.find('?'), std::string::npos);
}

TEST_F(DecodedDocuments, AnArrowStandInIsNoTag) {
  settings.documentCharset = "UTF-8";
  // The arrow's "<" reaches the scanner as &#60; and prints as text, while the real tag beside it
  // still takes effect and puts c in brackets.
  EXPECT_EQ(testing::Readable(Format("a \xE2\x86\x90 b <b>c</b>")), "a <- b [c]\n");
}

}  // namespace
}  // namespace formatter
