// The link checker on small document sets in a real temporary tree, with the shipped
// configuration: the exact report on standard output and the exit code.
#include "shell/link_checker.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/program_fixture.h"

namespace shelltest {
namespace {

// Each test writes documents into the fake tree, runs the whole program through RunProgram, then
// compares the exit code and the report character for character. The line numbers in the expected
// text therefore depend on where the newlines fall in the document strings.
class LinkChecker : public ProgramTest {
 protected:
  // The small configuration from WriteIni defines no CHECK word, so these runs need the shipped
  // one.
  LinkChecker() { UseShippedIni(); }
  std::string Report() const { return fake.console.standardOutput; }
};

// One broken link of each kind, one good link of each local kind, one link of each kind that
// is counted only, and a tag that starts a line before its HREF.
TEST_F(LinkChecker, ReportsEachKindOfBrokenLinkWithItsSourceLine) {
  fake.WriteFile("index.htm",
                 "<html><head><title>Start</title></head><body>\n"
                 "<p><a href=\"a.htm\">A</a> <a href=\"missing.htm\">gone</a>\n"
                 "<a href=\"sub\">a directory</a>\n"
                 "<a href=\"A.HTM#part\">there</a> <a href=\"a.htm#nowhere\">not there</a>\n"
                 "<a\n"
                 "   href=\"#top\">no top</a> <a name=\"here\">here</a> <a href=\"#here\">up</a>\n"
                 "<a href=\"http://example.com/\">web</a> <a href=\"https://example.com/\">tls</a>\n"
                 "<a href=\"ftp://example.com/f\">ftp</a> <a href=\"mailto:a@example.com\">mail</a>\n"
                 "<a href=\"javascript:go()\">script</a>\n"
                 "<a href=\"sub/b.html\">b</a> <a href=\"notes.txt\">notes</a>\n"
                 "</body></html>\n");
  // An id on a heading serves as an anchor, and A.HTM#part reaches it although the report spells
  // targets in capitals.
  fake.WriteFile("a.htm", "<html><body><h2 id=\"part\">Part</h2><a href=\"index.htm\">back</a>\n");
  fake.WriteFile("orphan.htm", "<html><body><p>nobody links here</p></body></html>\n");
  // The target is resolved from sub, so ../index.htm is the checked index.htm and just the anchor
  // is wrong.
  fake.WriteFile("sub/b.html",
                 "<html><body>\n<table><tr><td>cell</td><td><a href=\"../index.htm#gone\">"
                 "up</a></td></tr></table>\n</body></html>\n");

  // The arguments are in capitals, yet the report names each source document as it is spelled on
  // disk.
  EXPECT_EQ(RunProgram("-CHECK INDEX.HTM A.HTM ORPHAN.HTM SUB/B.HTML"), 1);
  EXPECT_EQ(Report(),
            "index.htm:2: link to MISSING.HTM: no such document\n"
            "index.htm:3: link to SUB: a directory\n"
            "index.htm:4: link to A.HTM#NOWHERE: no such anchor\n"
            "index.htm:5: link to #TOP: no such anchor\n"
            "index.htm:10: link to NOTES.TXT: no such document\n"
            "orphan.htm: not linked\n"
            "sub/b.html:2: link to ../INDEX.HTM#GONE: no such anchor\n"
            "4 documents, 16 links, 6 broken\n");
}

// far.htm is a link target but not an argument, so its own dead link is neither reported nor
// counted: two links from one.htm plus one from two.htm make 3.
TEST_F(LinkChecker, CleanSetEndsWithZeroAndAnAnchorOfADocumentNotChecked) {
  fake.WriteFile("one.htm", "<p><a href=\"two.htm\">two</a> <a href=\"far.htm#x\">far</a>\n");
  fake.WriteFile("two.htm", "<p><a href=\"one.htm\">one</a>\n");
  fake.WriteFile("far.htm", "<p><a name=\"x\">x</a> <a href=\"nowhere.htm\">not checked</a>\n");
  EXPECT_EQ(RunProgram("-CHECK ONE.HTM TWO.HTM"), 0);
  EXPECT_EQ(Report(), "2 documents, 3 links, 0 broken\n");
}

TEST_F(LinkChecker, OneDocumentIsNeverUnlinked) {
  fake.WriteFile("alone.htm", "<p>no links</p>\n");
  EXPECT_EQ(RunProgram("-CHECK ALONE.HTM"), 0);
  EXPECT_EQ(Report(), "1 documents, 0 links, 0 broken\n");
}

// other.htm lies outside docs, so its dead link adds nothing to the 3 links.
TEST_F(LinkChecker, MaskNamesTheDocumentsAndTheStartDirectoryIsKept) {
  fake.WriteFile("docs/a.htm", "<p><a href=\"b.htm\">b</a>\n");
  fake.WriteFile("docs/b.htm", "<p><a href=\"a.htm\">a</a>\n<a href=\"c.htm\">c</a>\n");
  fake.WriteFile("other.htm", "<p><a href=\"gone.htm\">not in the mask</a>\n");
  EXPECT_EQ(RunProgram("-CHECK \"docs/*.htm\""), 1);
  EXPECT_EQ(Report(),
            "docs/b.htm:2: link to C.HTM: no such document\n"
            "2 documents, 3 links, 1 broken\n");
  // Checking documents in docs must not leave the program in that directory.
  EXPECT_EQ(program->files.GetCurrentDirectory(), program->shell.startDirectory.str());
}

// The fixture's PROG/HXV.HTM is not counted, which shows that subdirectories are not searched.
TEST_F(LinkChecker, WithoutDocumentsTheCurrentDirectoryIsChecked) {
  fake.WriteFile("x.htm", "<p><a href=\"y.htm\">y</a>\n");
  EXPECT_EQ(RunProgram("-CHECK"), 1);
  EXPECT_EQ(Report(),
            "x.htm:1: link to Y.HTM: no such document\n"
            "1 documents, 1 links, 1 broken\n");
}

// Host names are UTF-8 already: the report spells them as the host does, whether or not
// they have a code-page-437 form, in a UTF-8 terminal and outside one.
TEST_F(LinkChecker, HostNamesArePrintedAsWritten) {
  fake.WriteFile("caf\u00e9.htm", "<p><a href=\"gone.htm\">gone</a>\n");
  fake.WriteFile("\u65e5\u672c.htm", "<p><a href=\"lost.htm\">lost</a>\n");
  for (const bool utf8 : {true, false}) {
    SCOPED_TRACE(utf8);
    fake.console.utf8Terminal = utf8;
    // RunProgram replaces the program but not the fake, so the first pass's report must be cleared
    // before the second comparison.
    fake.console.standardOutput.clear();
    EXPECT_EQ(RunProgram("-CHECK"), 1);
    EXPECT_EQ(Report(),
              "caf\u00e9.htm:1: link to GONE.HTM: no such document\n"
              "caf\u00e9.htm: not linked\n"
              "\u65e5\u672c.htm:1: link to LOST.HTM: no such document\n"
              "\u65e5\u672c.htm: not linked\n"
              "2 documents, 2 links, 2 broken\n");
  }
}

TEST_F(LinkChecker, ConfigurationWithoutTheOptionWordHasNoSuchOption) {
  // This overwrites the shipped PROG/HXV.INI that the constructor put there.
  WriteIni();
  fake.WriteFile("DOC.HTM", "text");
  // Broken links also give exit code 1, so the message on the screen is what tells the two cases
  // apart.
  EXPECT_EQ(RunProgram("-CHECK DOC.HTM"), 1);
  EXPECT_NE(ScreenText().find("Unknown option: CHECK"), std::string::npos) << ScreenText();
}

}  // namespace
}  // namespace shelltest
