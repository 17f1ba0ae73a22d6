/*
 * Checks how BuildIndexPage lists the documents that match a mask, reads their titles, filters
 * them by selection words, and writes and opens an HTML page of links. The fixture keeps the
 * caller's side of the call: the mask and switches, the answer to the question for words, and the
 * progress reports. Build enters DOCS and passes these on, and the tests then read the page
 * through PageLines and Links, or look at the record, the console and the fatal text.
 * SelectionWords and DetailLine are also tested directly, without the fixture.
 */
#include "collections/index_page.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/markup_tables.h"
#include "doubles/test_world.h"
#include "store/string_store.h"
#include "support/program_exit.h"
#include "support/text_utils.h"

namespace collections {
namespace {

// The title and body go in unescaped, so a case can put tags and line ends inside them.
std::string Page(const std::string& title, const std::string& body = "text") {
  return "<HTML><HEAD><TITLE>" + title + "</TITLE></HEAD><BODY>" + body + "</BODY></HTML>\r\n";
}

// Documents in DOCS under the fresh directory, which is current and the start directory; the
// temporary directory is TMP beside it.
class IndexPageTest : public ::testing::Test {
 protected:
  // The %S in these messages is the matchString set first, and the digit after it picks the
  // argument. The body runs after the member initialisers, so world and context can be used here
  // although they are declared further down.
  IndexPageTest() {
    settings.matchString = "%S";
    settings.temporaryDirectory = fake.DosRoot() + "\\TMP";
    fake.MakeDirectory("TMP");
    fake.MakeDirectory("DOCS");
    fake.files.ChangeDirectory(fake.Root() + "/DOCS");
    const std::pair<const char*, const char*> texts[] = {
        {"F20", "Reading %S1"}, {"F30", "Directory index"},          {"F31", "HTML documents"},
        {"F32", "%S1"},         {"F34", "%S1 documents listed.%S3"}, {"P10", "Cannot open %S1"},
        {"P11", "Opened %S1"},  {"P12", "Cannot write %S1 (%S2)"},
    };
    for (const auto& [id, text] : texts) world.AddMessage(id, text);
    context.reportProgress = [this](std::string_view text) { reports.emplace_back(text); };
    // The answer is read at the time of the call, so a test may change it between two builds.
    context.askSelectionWords = [this] { return answer; };
  }

  void Write(const std::string& name, const std::string& content) {
    fake.WriteFile("DOCS/" + name, content);
  }
  /// Each build from DOCS: opening the page made its own directory current.
  DocumentRecord* Build() {
    fake.files.ChangeDirectory(fake.Root() + "/DOCS");
    // The build can change the mask and selectWords, and tests look at the fixture's members
    // afterwards: an unset mask becomes "*.htm", and selectWords can be switched off.
    return BuildIndexPage(context, {mask, selectWords, saveIndexPage});
  }
  std::string PageText(const std::string& relative = "TMP/$$$LFL$$.HTM") const {
    return fake.ReadFile(relative);
  }
  // Splits at CR LF only, so a bare line feed stays inside its line. A last line without an ending
  // is still returned, and a final CR LF adds no empty line.
  std::vector<std::string> PageLines(const std::string& relative = "TMP/$$$LFL$$.HTM") const {
    std::vector<std::string> lines;
    const std::string text = PageText(relative);
    for (std::size_t from = 0; from < text.size();) {
      const std::size_t end = text.find("\r\n", from);
      lines.push_back(text.substr(from, end - from));
      from = end == std::string::npos ? text.size() : end + 2;
    }
    return lines;
  }
  /// The entry lines (number, link, title) of the page.
  std::vector<std::string> Links() const {
    std::vector<std::string> links;
    for (const std::string& line : PageLines()) {
      if (line.find("<A HREF=") != std::string::npos) links.push_back(line);
    }
    return links;
  }
  // Expected text of an entry line. It uses the present value of start, so a test that changes
  // start must do so before calling this.
  std::string Link(int number, const std::string& name, const std::string& title) const {
    return std::to_string(number) + " <A HREF=\"" + start + "\\" + name + "\">" + title + "</A><P>";
  }
  bool PageExists() const { return std::filesystem::exists(fake.Root() + "/TMP/$$$LFL$$.HTM"); }

  doubles::TestWorld world;
  doubles::FakePlatform& fake = world.fake;
  support::Console& console = world.console;
  support::FileServices& files = world.files;
  doubles::FakeRuntime& runtime = world.runtime;
  store::StringStore& store = world.store;
  config::MarkupTables& tables = world.tables;
  config::Settings& settings = world.settings;
  config::Messages& messages = world.messages;
  support::Utilities& utilities = world.utilities;
  DocumentList documents;
  DocumentServices services{store, files, settings};
  std::string start = fake.DosRoot() + "\\DOCS";
  // Takes services and start, which therefore have to be declared above it.
  IndexPageContext context{files,     console,  messages, settings, tables, utilities,
                           documents, services, start,    {},       {}};
  support::Text mask;
  bool selectWords = false;
  bool saveIndexPage = false;
  std::string answer;
  std::vector<std::string> reports;
};

// Three ways to an empty list: no files, no file that matches the mask, and a match that lacks the
// selection word. Each must return null, and in the end there is neither a page file nor a record.
TEST_F(IndexPageTest, NothingListedGivesNoPageAndNoFile) {
  EXPECT_EQ(Build(), nullptr);
  EXPECT_EQ(mask.str(), "*.htm");
  Write("a.txt", Page("Not a document"));
  mask = "*.htm";
  EXPECT_EQ(Build(), nullptr);
  Write("a.htm", Page("A document", "about something else"));
  selectWords = true;
  answer = "viewer";
  EXPECT_EQ(Build(), nullptr);
  EXPECT_FALSE(PageExists());
  EXPECT_TRUE(documents.Empty());
}

// Order is by title without regard to case, and "?" sorts before the letters, so untitled
// documents come first. Equal titles follow the file names here: 4 before 5, and 2 before 3. The
// old index page in DOCS is left out, which is why the count is 5 and not 6.
TEST_F(IndexPageTest, PageListsTheDocumentsByTitleAndIsOpened) {
  Write("1.htm", Page("beta"));
  Write("2.htm", Page("Alpha"));
  Write("3.html", Page("alpha"));  // found through its 8.3 form
  Write("4.htm", "<p>no title at all</p>");
  Write("5.HTM", Page(""));
  Write("$$$LFL$$.HTM", Page("An old index page"));
  DocumentRecord* page = Build();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(store.FetchString(page->fileName), "$$$LFL$$.HTM");
  EXPECT_EQ(store.FetchString(page->directory), support::UpperCase(settings.temporaryDirectory));
  EXPECT_EQ(documents.Size(), 1u);

  const std::vector<std::string> lines = PageLines();
  // Five heading lines, two lines for each of the five documents and the closing line: 5 + 10 + 1
  // = 16. Detail lines therefore stand at 5, 7, 9, 11 and 13.
  ASSERT_EQ(lines.size(), 16u);
  EXPECT_EQ(lines[0], "<HTML><HEAD><TITLE>Directory index</TITLE></HEAD><BODY><FONT SIZE=3>");
  EXPECT_EQ(lines[1], "<h1>HTML documents</h1>");
  EXPECT_EQ(lines[2], "<P><P>");
  EXPECT_EQ(lines[3], start + " *.htm <P>");
  EXPECT_EQ(lines[4], "5 documents listed.<P>");
  EXPECT_EQ(lines[15], "</BODY></HTML>");
  EXPECT_EQ(Links(),
            (std::vector<std::string>{Link(1, "4.htm", "? ? ?"), Link(2, "5.HTM", "? ? ?"),
                                      Link(3, "2.htm", "Alpha"), Link(4, "3.html", "alpha"),
                                      Link(5, "1.htm", "beta")}));
  // Each entry's detail line comes before its link.
  EXPECT_NE(lines[5].find("4.htm<BR>"), std::string::npos);
  // The detail line holds hard blanks only, so a plain blank here means that one was not replaced.
  EXPECT_EQ(lines[5].find(' '), std::string::npos);
  EXPECT_NE(lines[13].find("1.htm<BR>"), std::string::npos);
  EXPECT_TRUE(runtime.fatalText.empty());
}

TEST_F(IndexPageTest, TitlesAreCutJoinedAndTrimmed) {
  struct Case {
    const char* name;
    std::string content;
    std::string title;
  };
  const std::string hundred(100, 'x');
  // A title of 65 characters stays whole; a longer one keeps 65 and gains three dots. Line ends
  // are dropped, not turned into blanks, so "title" and "over" are parted by the blank that begins
  // the next line. White space may follow the tag name, but an attribute hides the title, and a
  // name broken as "TI" and "TLE" does not end it.
  const Case cases[] = {
      {"long.htm", Page(hundred), std::string(65, 'x') + "..."},
      {"exact.htm", Page(std::string(65, 'y')), std::string(65, 'y')},
      {"lines.htm", Page("A title\r\n over\r\n lines"), "A title over lines"},
      {"blanks.htm", Page("   Spaced out   "), "Spaced out"},
      {"tagged.htm", Page("Bold <b>inside</b> it"), "Bold inside it"},
      {"attributes.htm", "<TITLE LANG=en>Not seen</TITLE>", "? ? ?"},
      {"split.htm", "<HTML><HEAD><TITLE\n>Split title</TITLE\r\n\t >", "Split title"},
      {"splitname.htm", "<TITLE>Not ended</TI\nTLE>", "Not ended"},
      {"lower.htm", "<title>lower case tags</title>", "lower case tags"},
      {"late.htm", std::string(5000, ' ') + Page("After the first block"), "After the first block"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // This removes the directory that an earlier round left current; Build enters the new one
    // before it lists anything.
    std::filesystem::remove_all(fake.Root() + "/DOCS");
    fake.MakeDirectory("DOCS");
    Write(c.name, c.content);
    ASSERT_NE(Build(), nullptr);
    EXPECT_EQ(Links(), std::vector<std::string>{Link(1, c.name, c.title)});
  }
}

// The words must follow each other in the order given, with only tags, blanks or punctuation
// between them, and must match whole words: "xhtml" does not count as "html". Tags inside a word
// do not split it, so "HT" and "ML" join.
TEST_F(IndexPageTest, SelectionWordsMatchInOrderAcrossTagsAndSeparators) {
  struct Case {
    const char* name;
    const char* body;
    bool listed;
  };
  const Case cases[] = {
      {"bold.htm", "All about HTML <b>Viewer</b> programs", true},
      {"comma.htm", "an HTML, viewer", true},
      {"split.htm", "the HT<i>ML</i> viewer", true},
      {"wrong_order.htm", "a viewer for html", false},
      {"between.htm", "HTML fast viewer", false},
      {"inside.htm", "xhtml viewer", false},
      {"only_one.htm", "just HTML here", false},
  };
  // Titles without letters: text of neighbouring elements joins across their tags.
  int number = 0;
  for (const Case& c : cases) Write(c.name, Page("# " + std::to_string(++number), c.body));
  selectWords = true;
  answer = " html   viewer ";
  ASSERT_NE(Build(), nullptr);
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    if (c.listed) expected.push_back(c.name);
  }
  std::vector<std::string> listed;
  for (const std::string& line : Links()) {
    // The file name begins after the start directory and one backslash, and ends at the closing
    // quote of the link.
    const std::size_t from = line.find(start) + start.size() + 1;
    listed.push_back(line.substr(from, line.find('"', from) - from));
  }
  // The page is in title order, so both lists are sorted to compare only which files were chosen.
  std::sort(listed.begin(), listed.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(listed, expected);
  // An answer with words leaves the switch on, so the next build asks again.
  EXPECT_TRUE(selectWords);
}

TEST_F(IndexPageTest, TitlesAndSelectionWordsAreReadInTheDocumentsCharacterSet) {
  settings.documentCharset = "AUTO";
  // The same letter is stored as UTF-8 here and as the single byte E9 in w.htm. Both become 82 in
  // code page 437, the byte used in the answer, so both match, while the plain "cafe" of x.htm
  // does not. The dash has no code page 437 character and comes out as "--".
  Write("u.htm", Page("\xC3\x9C" "ber caf\xC3\xA9s \xE2\x80\x94 one", "caf\xC3\xA9 au lait"));
  Write("w.htm", Page("Th\xE9", "caf\xE9 noir"));
  Write("x.htm", Page("Cafe", "cafe au lait"));
  selectWords = true;
  answer = "caf\x82";
  ASSERT_NE(Build(), nullptr);
  EXPECT_EQ(Links(), (std::vector<std::string>{Link(1, "w.htm", "Th\x82"),
                                               Link(2, "u.htm", "\x9A" "ber caf\x82s -- one")}));
  // Its titles are code page 437, and the page says so for the run that reads it again.
  EXPECT_EQ(PageLines()[0],
            "<HTML><HEAD><META CHARSET=CP437><TITLE>Directory index</TITLE></HEAD><BODY><FONT SIZE=3>");
}

// Both answers hold no words and so filter nothing, but they differ afterwards: "!?" keeps the
// question on for later builds, while an empty answer turns it off.
TEST_F(IndexPageTest, AnEmptyOrWordlessAnswerListsEveryDocument) {
  Write("a.htm", Page("A"));
  Write("b.htm", Page("B"));
  selectWords = true;
  answer = "!?";
  ASSERT_NE(Build(), nullptr);
  EXPECT_EQ(Links().size(), 2u);
  EXPECT_TRUE(selectWords);
  answer = "";
  ASSERT_NE(Build(), nullptr);
  EXPECT_EQ(Links().size(), 2u);
  EXPECT_FALSE(selectWords);  // for the rest of the run
}

TEST(IndexPageWords, AnswerIsSplitIntoUpperCaseWords) {
  struct Case {
    std::string answer;
    std::vector<std::string> words;
  };
  // At most five words are kept, so "f" and "g" are lost. A word is cut at 40 characters, and the
  // five left over from 45 do not start a new word. Digits count as part of a word.
  const Case cases[] = {
      {"  html  viewer  ", {"HTML", "VIEWER"}},
      {"a-b,c d;e f g", {"A", "B", "C", "D", "E"}},
      {std::string(45, 'q'), {std::string(40, 'Q')}},
      {"x1 2y", {"X1", "2Y"}},
      {"!?", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    EXPECT_EQ(SelectionWords(c.answer), c.words);
  }
}

TEST(IndexPageDetail, EveryBlankBecomesAHardBlank) {
  support::Utilities utilities;
  utilities.dateSeparator = '-';
  utilities.timeSeparator = ':';
  IndexEntry entry;
  entry.size = 1234;
  entry.modified = {1999, 3, 7, 9, 7, 0};
  entry.fileName = "my page.htm";
  const std::string nbsp = "&nbsp;";
  auto blanks = [&nbsp](int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += nbsp;
    return text;
  };
  // The hour is padded to two columns after one separating blank, which gives two blanks before
  // "9:07" and one before "23:59". The size is set right in ten columns: 1234 needs six blanks,
  // after the two that part it from the time.
  EXPECT_EQ(DetailLine(entry, utilities), "1999-03-07" + blanks(2) + "9:07" + blanks(2 + 6) +
                                              "1234" + blanks(2) + "my" + nbsp + "page.htm<BR>");
  utilities.dateSeparator = '.';
  entry.modified = {2024, 12, 31, 23, 59, 0};
  entry.fileName = std::string(200, 'n');
  const std::string line = DetailLine(entry, utilities);
  // The first 18 characters are ten for the date, six for one hard blank and two for the hour.
  EXPECT_EQ(line.substr(0, 18), "2024.12.31" + nbsp + "23");
  // Uncut, the line would have 289 characters: 85 before the name, 200 for the name and 4 for the
  // tag.
  EXPECT_EQ(line.size(), 255u);  // cut as it grows
}

// A relative mask has its directory part added to the start directory in the mask's own letter
// case, with "/" turned into a backslash. A mask with a full path replaces the start directory.
TEST_F(IndexPageTest, LinksBeginWithTheStartDirectory) {
  fake.WriteFile("DOCS/SUB/deep.htm", Page("Deep"));
  fake.WriteFile("ELSEWHERE/far.htm", Page("Far"));
  struct Case {
    std::string mask;
    std::string link;
  };
  const Case cases[] = {
      {"SUB\\*.HTM", start + "\\SUB\\deep.htm"},
      {"sub/*.htm", start + "\\sub\\deep.htm"},
      {fake.DosRoot() + "\\ELSEWHERE\\*.HTM", fake.DosRoot() + "\\ELSEWHERE\\far.htm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    mask = c.mask;
    ASSERT_NE(Build(), nullptr);
    const std::vector<std::string> links = Links();
    ASSERT_EQ(links.size(), 1u);
    EXPECT_NE(links[0].find("<A HREF=\"" + c.link + "\">"), std::string::npos) << links[0];
  }
  // The start directory stays the links' directory when another directory is current.
  Write("here.htm", Page("Here"));
  mask = "*.htm";
  start = "C:\\START";
  // Both are set because Link builds the expected text from start, while the page takes its links
  // from the context. The files are still found in DOCS, the current directory.
  context.startDirectory = start;
  ASSERT_NE(Build(), nullptr);
  EXPECT_EQ(Links(), std::vector<std::string>{Link(1, "here.htm", "Here")});
}

// Saving moves the page from the temporary directory to the current one under another name, so no
// $$$LFL$$.HTM may appear in TMP.
TEST_F(IndexPageTest, SavedAsIndexHtmlInTheCurrentDirectory) {
  Write("a.htm", Page("A"));
  saveIndexPage = true;
  DocumentRecord* page = Build();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(store.FetchString(page->fileName), "INDEX.HTML");
  EXPECT_EQ(PageLines("DOCS/INDEX.HTML").back(), "</BODY></HTML>");
  EXPECT_FALSE(PageExists());
}

TEST_F(IndexPageTest, ProgressLineIsOverwrittenByTheNextDocument) {
  // The longer name comes first, so its tail would stay visible after "Reading b.htm" if the row
  // were not cleared.
  Write("a-much-longer-name.htm", Page("A"));
  Write("b.htm", Page("B"));
  console.GotoXY(1, 5);
  ASSERT_NE(Build(), nullptr);
  std::string row = console.Screen().RowText(5);
  // On a blank row the search gives npos, and adding 1 wraps to 0, so the whole row is erased
  // without an error.
  row.erase(row.find_last_not_of(' ') + 1);
  EXPECT_EQ(row, "Reading b.htm");
  EXPECT_EQ(console.WhereX(), 1);
  EXPECT_EQ(console.WhereY(), 5);
  // Only the "Opened" texts reach the callback, in the order read; the "Reading" line goes to the
  // console alone.
  EXPECT_EQ(reports, (std::vector<std::string>{"Opened a-much-longer-name.htm", "Opened b.htm"}));
}

TEST_F(IndexPageTest, UnwritablePageAndUnreadableEntryStop) {
  Write("a.htm", Page("A"));
  // A name past 40 characters, which the message cuts.
  settings.temporaryDirectory = fake.DosRoot() + "\\GONE-AWAY-FOR-GOOD";
  EXPECT_THROW(Build(), support::ProgramExit);
  const std::string name = fake.DosRoot() + "\\GONE-AWAY-FOR-GOOD\\$$$LFL$$.HTM";
  // The message keeps 37 characters of the name and adds three dots, 40 in all.
  EXPECT_EQ(runtime.fatalText, "Cannot write " + name.substr(0, 37) + "... (3)");

  // A directory whose name matches the mask is listed but cannot be read. The temporary directory
  // is still missing, yet the message names this entry, so documents are read before the page is
  // created.
  fake.MakeDirectory("DOCS/folder.htm");
  EXPECT_THROW(Build(), support::ProgramExit);
  EXPECT_EQ(runtime.fatalText, "Cannot open folder.htm");
}

}  // namespace
}  // namespace collections
