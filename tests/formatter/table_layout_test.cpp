/*
 * Checks how tables become text, from the arithmetic of column widths up to whole documents. The
 * lower-level tests build a table by hand with NewTable, NewRow, SelectColumn and AddCellText,
 * then run one step on it: ComputeColumnWidths, TakeCellPiece, HorizontalRule or EmitRowLines. The
 * document tests load INIs through LoadTables, send HTML through FormatText and compare the result
 * with golden files, literals, words or bounds. LoadTables has to come before the first
 * FormatText, because it also derives the line break from the width it has read. Settings and
 * output belong to the fixture, so a test of several cases sets what it varies before each.
 */
#include "formatter/table_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <utility>
#include <vector>

#include "formatter/formatted_output.h"
#include "formatter/formatter_fixture.h"
#include "formatter/line_builder.h"
#include "formatter/row_composer.h"
#include "formatter/table_rules.h"
#include "formatter/table_widths.h"

namespace formatter {
namespace {

// Builds a buffered table: each row lists the first-line lengths of its cells (-1: no cell),
// `fixedWidths` gives a cell WIDTH to the first columns.
struct WidthCase {
  const char* name;
  // 0 stands for a table without WIDTH; the widths then aim at the line instead.
  int tableWidth;
  // False makes the computation wait for rows: three rows leave it undone, ten are enough.
  bool layoutReady;
  // Columns taken from the line before the cells share it: an indent of 4 turns the 77 that two
  // columns share into 73.
  int indent;
  std::vector<int> fixedWidths;
  std::vector<std::vector<int>> rows;
  std::vector<int> expected;  ///< empty: the widths are not computed
  bool lenient = false;       ///< LENIENT_HTML
};

// Works on default Settings, so LENIENT_HTML is the one setting a case varies, and reads the
// column widths back at the end. An ASSERT that fails in here leaves this function but not the
// test, so the next case still runs.
void RunWidthCase(const WidthCase& c) {
  SCOPED_TRACE(c.name);
  config::Settings settings;
  settings.lenientHtml = c.lenient;
  auto table = NewTable(nullptr, settings, "");
  table->width = static_cast<std::int16_t>(c.tableWidth);
  table->layoutReady = c.layoutReady;
  for (const auto& lengths : c.rows) {
    // The row has to be current before its columns are selected, because cells and their text go
    // into the current row.
    table->currentRow = NewRow(*table);
    for (std::size_t i = 0; i < lengths.size(); ++i) {
      // Columns count from 1, while the row's array of cells counts from 0.
      const int n = static_cast<int>(i) + 1;
      ASSERT_TRUE(SelectColumn(*table, n, settings));
      // The first row sets the width; `fixed` then keeps later rows from writing it again.
      if (i < c.fixedWidths.size() && !table->currentColumn->fixed) {
        table->currentColumn->width = static_cast<std::int16_t>(c.fixedWidths[i]);
        table->currentColumn->fixed = true;
      }
      // SelectColumn has already counted the column, so clearing the pointer leaves a column
      // without a cell in this row. A length of 0 is different: there the cell exists and holds
      // blanks.
      if (lengths[i] < 0) {
        table->currentRow->cells[i] = nullptr;
        continue;
      }
      // Lines arrive padded to the column width; the padding must not count.
      AddCellText(*table, std::string(lengths[i], 'x') + "   ", 0);
    }
  }
  ComputeColumnWidths(*table, settings, c.indent);
  std::vector<int> widths;
  // The list stays empty unless the computation has finished, and an empty list is what the
  // waiting cases expect.
  if (table->widthsDone) {
    for (int i = 1; i <= table->columnCount; ++i) widths.push_back(table->Column(i)->width);
  }
  EXPECT_EQ(widths, c.expected);
}

// The widths add up to the target less one for each column: two columns on a line of 79 share 77.
// First lines of 5 and 5 leave 67 over, handed out as 34 and 33, which gives 39 and 38. A table
// WIDTH of 40 leaves 38, so 19 and 19.
TEST(TableLayout, ComputeColumnWidths) {
  const std::vector<int> thirty(30, 1);
  // With LENIENT_HTML, columns fixed at 18 and 62 ask for 80 where 77 are free and shrink to 17
  // and 60; the strict rules answer two columns of 50 by setting every column to 3. Thirty columns
  // stay at the least width of 2, although 60 and one more for each column make 90, past the end
  // of the line.
  const WidthCase cases[] = {
      // Fills LINE_WIDTH - 1 from the widest first lines, extra handed out from the left.
      {"no width", 0, true, 0, {}, {{4, 5}, {5, 2}}, {39, 38}},
      {"indented", 0, true, 4, {}, {{4, 5}}, {36, 37}},
      {"empty cells take 8", 0, true, 0, {}, {{0, -1}}, {39, 38}},
      // A table WIDTH: columns start from 8 and share the width.
      {"width 40", 40, true, 0, {}, {{30, 2}}, {19, 19}},
      {"width beyond the line", 120, true, 0, {}, {{30, 2}}, {39, 38}},
      {"fixed column keeps its width", 0, true, 0, {20}, {{3, 3}}, {20, 57}},
      {"all fixed", 0, true, 0, {10, 12}, {{3, 3}}, {10, 12}},
      // Narrowing takes from the widest columns first.
      {"shrink", 0, true, 0, {}, {{40, 40, 10}}, {33, 33, 10}},
      {"shrink one wide", 0, true, 0, {}, {{70, 20, 5}}, {53, 18, 5}},
      {"fixed too wide resets to 3", 0, true, 0, {50, 50}, {{1, 1, 1}}, {3, 3, 3}},
      // Leniently the fixed columns share what the open ones leave, in proportion.
      {"fixed too wide share the line", 0, true, 0, {18, 62}, {{1, 1}}, {17, 60}, true},
      {"fixed too wide leave the open", 0, true, 0, {50, 50}, {{1, 1, 5}}, {36, 35, 5}, true},
      {"shares take at least 3", 0, true, 0, {2, 70, 70}, {{1, 1, 1}}, {3, 37, 36}, true},
      {"open columns shrink to the threshold first", 0, true, 0, {75}, {{1, 40}}, {52, 25}, true},
      {"shrink in turns", 0, true, 0, {}, {{60, 50, 40}}, {34, 24, 18}},
      {"shrink down to the threshold", 0, true, 0, {}, {{150, 30, 20, 5}}, {42, 14, 14, 5}},
      {"shrink six wide columns",
       0,
       true,
       0,
       {},
       {{30, 31, 32, 33, 34, 35}},
       {10, 10, 11, 13, 14, 15}},
      {"shrink past a fixed column", 0, true, 0, {30}, {{1, 70, 40}}, {30, 23, 23}},
      {"narrow table fixes columns of 2", 10, true, 0, {}, {{8, 8, 8}}, {2, 2, 3}},
      {"narrow nested width", 12, true, 0, {}, {{9, 2, 9, 9}}, {2, 2, 2, 2}},
      {"thirty narrow columns", 0, true, 0, {}, {thirty}, std::vector<int>(30, 2)},
      {"waits for ten rows", 0, false, 0, {}, {{4}, {4}, {4}}, {}},
      {"ten rows are enough", 0, false, 0, {}, std::vector<std::vector<int>>(10, {4, 4}), {39, 38}},
  };
  for (const WidthCase& c : cases) RunWidthCase(c);
}

// ---- Whole documents through the formatter, compared with golden texts ----

// Reads tests/fixtures/tables/tables.ini and then the group's own INI.
class TableDocumentTest : public testing::FormatterTest {
 protected:
  // Reads the common INI and then the group's into the same settings, so the group has the last
  // word on a value that both give. An empty name means the common INI alone.
  void LoadTables(const std::string& groupIni) {
    config::ConfigContext config{settings, tables, store, files, runtime, "HXV", ""};
    for (const std::string& ini : {std::string("tables.ini"), groupIni}) {
      if (ini.empty()) continue;
      // ReadConfiguration gets just a name, so the text has to be on the test platform under that
      // name first.
      platform.WriteFile(ini, testing::ReadSourceFile("tests/fixtures/tables/" + ini));
      config::ReadConfiguration(config, ini);
    }
    // Derived from the width just read, so it must follow the loop: a width of 80 gives 720 / 10 =
    // 72. A test that changes lineWidth afterwards has to set lineBreak as well.
    settings.lineBreak = static_cast<std::int16_t>(settings.lineWidth * 9 / 10);
  }

  /// Batch output with LF line ends.
  std::string FormatText(const std::string& document, bool diagnostics = false,
                         bool viewer = false) {
    // Assigned on every call, so a run with diagnostics does not leave them on for the next one.
    // With them a table is followed by its widths, as in TW:79 W1:39 W2:38.
    context.options.tableDiagnostics = diagnostics;
    return testing::Readable(Format(document, viewer));
  }
};

// A document may stand in several cases under different INIs, so the golden name, not the
// document, tells the cases apart.
struct GoldenCase {
  const char* document;  ///< in tests/fixtures/tables
  const char* groupIni;
  bool diagnostics;     ///< option XT
  const char* golden;   ///< in tests/golden/tables
  bool viewer = false;  ///< page markers, as in a cache file
};

// The part of the golden name before its first dot becomes the test's name, so it must be unique
// in this table and made of letters, digits and underscores.
const GoldenCase kGoldenCases[] = {
    {"framed_2x2.htm", "framed.ini", false, "framed_2x2.txt"},
    {"framed_2x2.htm", "empty_line.ini", false, "empty_line.txt"},
    {"fill_line.htm", "", true, "never_fill_line.txt"},
    {"fill_line.htm", "framed.ini", false, "framed_fill_line.txt"},
    {"widths.htm", "", true, "widths.txt"},
    {"spans.htm", "framed.ini", true, "spans.txt"},
    {"nested.htm", "framed.ini", true, "nested.txt"},
    {"nested_first_row.htm", "", true, "nested_first_row.txt"},
    {"html_attributes.htm", "html.ini", false, "html_attributes.txt"},
    {"eleven_rows.htm", "", true, "eleven_rows.txt"},
    {"alternate.htm", "alternate.ini", false, "alternate.txt"},
    {"titles.htm", "framed.ini", false, "titles.txt"},
    {"pages.htm", "framed.ini", false, "pages.txt", true},
    {"colours.htm", "colours.ini", false, "colours.txt"},
};

// GoogleTest finds this by argument-dependent lookup and shows the golden name for a failing
// parameter; without it the struct would be printed as raw bytes.
void PrintTo(const GoldenCase& c, std::ostream* out) { *out << c.golden; }

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class TableGoldens : public TableDocumentTest, public ::testing::WithParamInterface<GoldenCase> {};

// HXV_UPDATE_GOLDEN=1 rewrites the golden files; review the diff before committing it.
TEST_P(TableGoldens, MatchTheGoldenText) {
  const GoldenCase& c = GetParam();
  LoadTables(c.groupIni);
  const std::string document =
      testing::ReadSourceFile(std::string("tests/fixtures/tables/") + c.document);
  const std::string text = FormatText(document, c.diagnostics, c.viewer);
  const std::string path = std::string("tests/golden/tables/") + c.golden;
  // The new text is written before the comparison, and the temporary stream closes at the end of
  // its statement, so the read below finds a complete file. Binary mode keeps the LF line ends as
  // they are.
  if (std::getenv("HXV_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(std::string(HXV_SOURCE_DIR) + "/" + path, std::ios::binary) << text;
  }
  EXPECT_EQ(text, testing::ReadSourceFile(path)) << "golden " << path;
}

INSTANTIATE_TEST_SUITE_P(Tables, TableGoldens, ::testing::ValuesIn(kGoldenCases),
                         [](const ::testing::TestParamInfo<GoldenCase>& param) {
                           std::string name = param.param.golden;
                           // A test name may not hold a dot: framed_2x2.txt becomes framed_2x2.
                           return name.substr(0, name.find('.'));
                         });

// HTML that ends the program under the strict rules, with the exact fatal text it leaves behind.
struct StopCase {
  const char* html;
  const char* message;
};

// The cases have no name of their own, so a failing one is shown by its HTML.
void PrintTo(const StopCase& c, std::ostream* out) { *out << c.html; }

class TableStops : public TableDocumentTest, public ::testing::WithParamInterface<StopCase> {};

// The stop reaches the test as a ProgramExit exception. The message is read from the runtime only
// afterwards, when the call has set it.
TEST_P(TableStops, WithTheMessageAndValue) {
  LoadTables("");
  EXPECT_THROW(Format(std::string("<HTML>") + GetParam().html + "</HTML>"), support::ProgramExit);
  EXPECT_EQ(runtime.fatalText, GetParam().message);
}

// The messages quote the value as it was parsed: for WIDTH=1x% the percent sign is gone and 1x
// remains, while 22px is quoted whole. The last case puts three cells under COLS=2, and its
// message carries no value.
INSTANTIATE_TEST_SUITE_P(
    Tables, TableStops,
    ::testing::Values(
        StopCase{"<TABLE COLS=x><TR><TD>a</TABLE>", "Table COLS is not a number: x"},
        StopCase{"<TABLE WIDTH=abc><TR><TD>a</TABLE>",
                 "Table WIDTH is not a number or percentage: abc"},
        StopCase{"<TABLE WIDTH=1x%><TR><TD>a</TABLE>",
                 "Table WIDTH is not a number or percentage: 1x"},
        StopCase{"<TABLE><TR><TD WIDTH=wide>a</TABLE>",
                 "Cell WIDTH is not a number or percentage: wide"},
        StopCase{"<TABLE><TR><TD WIDTH=22px>a</TABLE>",
                 "Cell WIDTH is not a number or percentage: 22px"},
        StopCase{"<TABLE><TR><TD COLSPAN=x>a</TABLE>",
                 "COLSPAN is not a number, or stands outside a cell: x"},
        StopCase{"<TABLE><TR><TD ROWSPAN=two>a</TABLE>", "ROWSPAN is not a number: two"},
        StopCase{"<TABLE COLS=2><TR><TD>a<TD>b<TD>c</TABLE>", "A table row exceeds COLS"}));

// Tables nested in columns narrower than themselves have their lines wrapped again at every
// level; a few levels of this multiplied a document of a few hundred bytes into millions of
// lines. The output now grows with the document instead.
TEST_F(TableDocumentTest, NestedNarrowTablesStayBounded) {
  for (const bool lenient : {false, true}) {
    SCOPED_TRACE(lenient ? "lenient" : "strict");
    // Loaded in each pass before the assignment below, so that no value from the INIs can replace
    // the setting under test.
    LoadTables("framed.ini");
    settings.lenientHtml = lenient;
    const std::string document =
        testing::ReadSourceFile("tests/fixtures/tables/nested_narrow.htm");
    const std::string text = FormatText(document);
    const auto lines = std::count(text.begin(), text.end(), '\n');
    // The lower bound shows that the tables were written at all; an empty text would pass the
    // upper one.
    EXPECT_GT(lines, 20);
    EXPECT_LT(lines, 10000);
  }
}

// With LENIENT_HTML the sizes and spans of the stops above, and sizes with units, are read as
// browsers read them: the leading number with its unit; a value without one is no value.
TEST_F(TableDocumentTest, LenientSizesAndSpans) {
  LoadTables("");
  settings.lenientHtml = true;
  // Expected wherever a value counts as none: first lines of 1 and 1 leave 75 of the 77 columns,
  // handed out as 38 and 37, which gives 39 and 38.
  const char* const kPlain = " a                                       b\n\nTW:79 W1:39 W2:38 \n\n";
  // Here the first column is held at 38 and 77 - 38 = 39 go to the second. That is one column off
  // the plain layout, so a percentage that was ignored would show.
  const char* const kHalf = " a                                      b\n\nTW:79 W1:38 W2:39 \n\n";
  // 320px at 8 pixels a column is 40; less one for each of the two columns, 38 remain and make 19
  // and 19. The 50.9% case has to arrive at the same 40.
  const char* const kHalfTable = " a                   b\n\nTW:40 W1:19 W2:19 \n\n";
  // Pixels are rounded down to columns: 22px gives 2 and leaves 75, whereas 10em gives 10 and
  // leaves 67. A COLSPAN of 2x is read as 2, and one of 0 as a single column. Under COLS=2 a third
  // cell adds a column instead of stopping the program: 26 + 25 + 25 + 3 = 79.
  const struct {
    const char* name;
    const char* html;
    const char* expected;
  } cases[] = {
      {"cell width in pixels", "<TD WIDTH=22px>a<TD>b", " a  b\n\nTW:79 W1:2 W2:75 \n\n"},
      {"cell width as a plain number", "<TD WIDTH=22>a<TD>b", " a  b\n\nTW:79 W1:2 W2:75 \n\n"},
      {"cell width in columns", "<TD WIDTH=10em>a<TD>b", " a          b\n\nTW:79 W1:10 W2:67 \n\n"},
      {"cell width with a fraction", "<TD WIDTH=\"50.5%\">a<TD>b", kHalf},
      {"cell width without a number", "<TD WIDTH=auto>a<TD>b", kPlain},
      {"cell width a star", "<TD WIDTH=*>a<TD>b", kPlain},
      {"no cell width", "<TD>a<TD>b", kPlain},
      {"table width in pixels", "<TABLE WIDTH=\"320px\"><TR><TD>a<TD>b", kHalfTable},
      {"table width a percentage", "<TABLE WIDTH=50.9%><TR><TD>a<TD>b", kHalfTable},
      {"table width without a number", "<TABLE WIDTH=wide><TR><TD>a<TD>b", kPlain},
      {"colspan with a tail", "<TR><TD COLSPAN=2x>wide<TR><TD>a<TD>b",
       " wide\n"
       " a                                       b\n"
       "\nTW:79 W1:39 W2:38 \n\n"},
      {"colspan 0", "<TR><TD COLSPAN=0>one<TD>two<TR><TD>a<TD>b",
       " one                                     two\n"
       " a                                       b\n"
       "\nTW:79 W1:39 W2:38 \n\n"},
      {"colspan without a number", "<TR><TD COLSPAN=x>a<TD>b", kPlain},
      {"rowspan without a number", "<TR><TD ROWSPAN=two>a<TD>b<TR><TD>c<TD>d",
       " a                                       b\n"
       " c                                       d\n"
       "\nTW:79 W1:39 W2:38 \n\n"},
      {"rowspan 2", "<TR><TD ROWSPAN=2>a<TD>b<TR><TD>c",
       " a                                       b\n"
       "                                         c\n"
       "\nTW:79 W1:39 W2:38 \n\n"},
      {"cols exceeded", "<TABLE COLS=2><TR><TD>a<TD>b<TD>c",
       " a                          b                         c\n\nTW:79 W1:26 W2:25 W3:25 \n\n"},
      {"cols without a number", "<TABLE COLS=x><TR><TD>a<TD>b", kPlain},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string html = c.html;
    // A case gives just the part it tests: HTML that starts with a cell gets a table and a row in
    // front, HTML that starts with a row gets the table. The end tag is added below for all of
    // them.
    if (!html.starts_with("<TABLE")) {
      html = (html.starts_with("<TR") ? "<TABLE>" : "<TABLE><TR>") + html;
    }
    EXPECT_EQ(FormatText("<HTML>" + html + "</TABLE></HTML>", true), c.expected);
  }
}

// Layouts of real documents that the strict rules spoil, under both LENIENT_HTML settings;
// with the widths of option XT.
TEST_F(TableDocumentTest, RealWorldLayoutsUnderBothSettings) {
  LoadTables("blocks.ini");
  // Ten rows settle the widths before the eleventh brings the first text of column one. The empty
  // column starts from 8 and the other from 2, the length of "10"; the remaining 67 go out as 34
  // and 33, which gives 42 and 35. Both settings expect this text, since an empty column may not
  // shrink to 0 while rows can still come.
  const char* const kLateText =
      "                                            1\n"
      "                                            2\n"
      "                                            3\n"
      "                                            4\n"
      "                                            5\n"
      "                                            6\n"
      "                                            7\n"
      "                                            8\n"
      "                                            9\n"
      "                                            10\n"
      " late                                       11\n\nTW:79 W1:42 W2:35 \n\n";
  // Widths of 150 and 500 pixels are 18 and 62 columns, 80 where 77 are free: strictly both fall
  // back to 3, leniently they share the line as 17 and 60. Two cells of 600 around an open one of
  // 17 ask for 75 each; leniently 76 - 17 = 59 are left for them, split into 30 and 29.
  const struct {
    const char* name;
    const char* html;
    const char* strict;
    // Leniently a column without text can take width 0 and leave its share to the others, as W1
    // and W3 do beside the spanning rule: 0 + 39 + 0 + 36 + 4 = 79. Empty lines between the
    // paragraphs of a cell are kept here, while the strict text drops them.
    const char* lenient;
  } cases[] = {
      {"fixed widths wider than the line",
       "<table><tr><td width=\"150\">Chapters<td width=\"500\">Set some thing</table>",
       " Cha Set\n pte som\n rs  e\n     thi\n     ng\n\nTW:79 W1:3 W2:3 \n\n",
       " Chapters          Set some thing\n\nTW:79 W1:17 W2:60 \n\n"},
      {"a fixed column of the whole width beside open ones",
       "<table><tr><td>Previous</td><td>Up</td><th width=\"100%\">Reference Manual</th></tr>"
       "</table>",
       " Pre Up  Ref\n vio     ere\n us      nce\n         Man\n         ual\n\n"
       "TW:79 W1:3 W2:3 W3:3 \n\n",
       " Previous Up Reference Manual\n\nTW:79 W1:8 W2:2 W3:66 \n\n"},
      {"fixed columns leave no room for the next one",
       "<table><tr><td width=600>a<td>Some text in here<td width=600>b</table>",
       " a   So  b\n     me\n      t\n     ex\n     t\n     in\n      h\n     er\n     e\n\n"
       "TW:79 W1:3 W2:3 W3:3 \n\n",
       " a                              Some text in here b\n\nTW:79 W1:30 W2:17 W3:29 \n\n"},
      {"an empty column beside a spanning rule",
       "<table><tr><td></td><td>ffi_closure_alloc:</td><td>&nbsp;</td><td>The Closure API</td>"
       "</tr><tr><td colspan=\"4\"><hr></td></tr></table>",
       "                                         ffi_closure_al          The Closure\n"
       "                                         loc:                    API\n"
       " ---------------------------------------\n\nTW:79 W1:39 W2:14 W3:8 W4:14 \n\n",
       "  ffi_closure_alloc:                       The Closure API\n"
       " ---------------------------------------------------------------------------\n\n"
       "TW:79 W1:0 W2:39 W3:0 W4:36 \n\n"},
      {"a spanning title asks no width of its first column",
       "<table><tr><th colspan=3>The title of the whole table</th></tr>"
       "<tr><td>a<td>b<td>c</tr></table>",
       " The title of the whole table\n a                                            b"
       "                c\n\nTW:79 W1:44 W2:16 W3:16 \n\n",
       " The title of the whole table\n a                          b                         c"
       "\n\nTW:79 W1:26 W2:25 W3:25 \n\n"},
      {"an empty column keeps its width while rows may follow",
       "<table><tr><td></td><td>1<tr><td></td><td>2<tr><td></td><td>3<tr><td></td><td>4"
       "<tr><td></td><td>5<tr><td></td><td>6<tr><td></td><td>7<tr><td></td><td>8"
       "<tr><td></td><td>9<tr><td></td><td>10<tr><td>late</td><td>11</table>",
       kLateText, kLateText},
      {"a cell past the 30th column inside a COLSPAN keeps its text",
       "<table><tr><th colspan=40>spanning text<td>beside</table>",
       " sp"
       "                                                                                     "
       "be\n an"
       "                                                                                     "
       "si\n ni"
       "                                                                                     "
       "de\n ng\n te\n xt\n\n"
       "TW:79 W1:2 W2:2 W3:2 W4:2 W5:2 W6:2 W7:2 W8:2 W9:2 W10:2 W11:2 W12:2 W13:2\n"
       "W14:2 W15:2 W16:2 W17:2 W18:2 W19:2 W20:2 W21:2 W22:2 W23:2 W24:2 W25:2 W26:2\n"
       "W27:2 W28:2 W29:2 W30:2 \n\n",
       " spanning text                                               beside\n\n"
       "TW:79 W1:31 W2:0 W3:0 W4:0 W5:0 W6:0 W7:0 W8:0 W9:0 W10:0 W11:0 W12:0 W13:0\n"
       "W14:0 W15:0 W16:0 W17:0 W18:0 W19:0 W20:0 W21:0 W22:0 W23:0 W24:0 W25:0 W26:0\n"
       "W27:0 W28:0 W29:0 W30:29 \n\n"},
      {"empty lines between paragraphs of a cell",
       "<table><tr><td><h2>Title</h2><p>First.</p><p>Second.</p></td></tr></table>",
       " Title\n First.\n Second.\n\nTW:79 W1:78 \n\n",
       " Title\n\n First.\n\n Second.\n\nTW:79 W1:78 \n\n"},
      {"a cell neither starts nor ends with an empty line, nor has two",
       "<table><tr><td><p><br><p>one<br><br><p>two</p><p></td><td>x</table>",
       " one                                      x\n two\n\nTW:79 W1:40 W2:37 \n\n",
       " one                                      x\n\n two\n\nTW:79 W1:40 W2:37 \n\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both settings are assigned within the pass, so neither the INI nor the case before decides
    // which layout is tested.
    settings.lenientHtml = false;
    EXPECT_EQ(FormatText(std::string("<HTML>") + c.html + "</HTML>", true), c.strict);
    settings.lenientHtml = true;
    EXPECT_EQ(FormatText(std::string("<HTML>") + c.html + "</HTML>", true), c.lenient);
  }
}

// Finds `word` where no letter or digit follows it: level1 does not match inside level11, and the
// search goes on one byte later. What stands in front is not checked, so x is found in bx.
bool HasWord(const std::string& text, const std::string& word) {
  for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    const std::size_t end = at + word.size();
    // isalnum needs an unsigned char value or EOF; the cast keeps bytes past 127, which are
    // negative in a signed char, within that range.
    if (end == text.size() || !std::isalnum(static_cast<unsigned char>(text[end]))) return true;
  }
  return false;
}

// The HTML is a string of its own rather than a pointer, since several of the documents are built
// in loops.
struct LimitCase {
  const char* name;
  std::string html;
  std::vector<std::string> words;
};

std::vector<LimitCase> LimitCases() {
  std::string deep;
  // Each table opens inside the cell of the one before, and no end tag comes until the twelfth is
  // open, so level12 lies inside eleven other tables.
  for (int level = 1; level <= 12; ++level) deep += "<TABLE><TR><TD>level" + std::to_string(level);
  for (int level = 1; level <= 12; ++level) deep += "</TD></TR></TABLE>";
  // 31 one-letter cells: 30 columns take the least width, 2, and the last letter joins the
  // 30th cell.
  const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDE";
  // D and E share the 30th cell but are looked for one by one. HasWord finds no D in DE, so the
  // two must come out apart.
  std::string wide = "<TABLE><TR>";
  for (char letter : letters) wide += std::string("<TD>") + letter;
  wide += "</TABLE>";
  // Eleven rows are one more than the ten that settle the widths, so the row appended for the last
  // case meets a table whose rows are already being written.
  std::string eleven = "<TABLE>";
  for (int row = 1; row <= 11; ++row) eleven += "<TR><TD>r" + std::to_string(row);
  // The caption comes after the first cell's text, twelve rows follow it, and the second end tag
  // has no open table left to close.
  std::string centred = "<TABLE><TR><TD>x <CAPTION>caption";
  for (int row = 1; row <= 12; ++row) centred += "<TR><TD>row" + std::to_string(row);
  centred += "</TABLE></TABLE>";
  // The names double as GoogleTest names, which is why they are made of letters alone.
  return {
      {"TwelveLevels", deep, {"level1", "level6", "level11", "level12"}},
      {"ThirtyOneColumns", wide, {"a", "C", "D", "E"}},
      {"NoEndTags", "<TABLE><TR><TD>open<TD>never<TR><TD>closed", {"open", "never", "closed"}},
      {"RowsAfterCentreNtb", centred, {"x", "caption", "row1", "row10", "row11", "row12"}},
      // A nested table without a cell in a column one wide once computed its widths forever.
      {"EmptyTableInANarrowCell",
       "<TABLE><TR><TD WIDTH=11>a<TABLE><TR></TABLE>b</TABLE>",
       {"a", "b"}},
      // A COLSPAN before the row's first cell, once rows stream, joined from column 0.
      {"ColspanOnAStreamingRow", eleven + "<TR COLSPAN=2><TD>last</TABLE>", {"r1", "last"}},
  };
}

void PrintTo(const LimitCase& c, std::ostream* out) { *out << c.name; }

class TableLimits : public TableDocumentTest, public ::testing::WithParamInterface<LimitCase> {};

// Documents past the limits: every word of the document reaches the output.
TEST_P(TableLimits, LoseNoText) {
  LoadTables("framed.ini");
  // Closes the document but no table: in the NoEndTags case the table is still open when the
  // document ends, and its cells must be written all the same.
  const std::string text = FormatText("<HTML>" + GetParam().html + "</HTML>");
  for (const std::string& word : GetParam().words) {
    // EXPECT rather than ASSERT, so that one run names every word that was lost.
    EXPECT_TRUE(HasWord(text, word)) << word << " in\n" << text;
  }
}

// ValuesIn copies the cases, so the temporary vector that LimitCases returns need not outlive this
// statement.
INSTANTIATE_TEST_SUITE_P(Tables, TableLimits, ::testing::ValuesIn(LimitCases()),
                         [](const ::testing::TestParamInfo<LimitCase>& param) {
                           return std::string(param.param.name);
                         });

// ALIGN takes its keywords in any case and nothing that only looks like them: a bit trick
// that folds case must not make a digit, a sign or a byte past 127 pass for a letter.
TEST_F(TableDocumentTest, CellAlignKeywordsInAnyCase) {
  LoadTables("framed.ini");
  // Formats the same two cells with one ALIGN value, or without the attribute when `align` is
  // empty. At 8 pixels a column the WIDTH of 200 makes 25 columns, so "ab" has 23 to move in and
  // its place shows the alignment.
  const auto cell = [&](const std::string& align) {
    const std::string attribute = align.empty() ? "" : " ALIGN=\"" + align + "\"";
    return FormatText("<HTML><TABLE><TR><TD WIDTH=200" + attribute + ">ab<TD>c</TABLE></HTML>");
  };
  const std::string plain = cell("");
  const std::string left = cell("LEFT");
  const std::string centre = cell("CENTER");
  const std::string right = cell("RIGHT");
  // If two alignments gave the same text, a keyword taken for another would go unnoticed below.
  // `plain` is not part of this, as a cell without ALIGN may look like one with LEFT.
  ASSERT_NE(centre, left);
  ASSERT_NE(right, left);
  ASSERT_NE(right, centre);
  // 0x14 is T (0x54) without its 0x40 bit, and 0xD4 is T with the 0x80 bit added, so a comparison
  // that masks those bits would read both as RIGHT. "righ" and "rightx" check that the length has
  // to match too.
  const struct {
    const char* value;
    // Refers to one of the texts above, which live longer than this table of cases.
    const std::string& expected;
  } cases[] = {
      {"center", centre},  {"CeNtEr", centre}, {"middle", centre}, {"MIDDLE", centre},
      {"right", right},    {"rIgHt", right},   {"left", left},     {"Left", left},
      {"centre", plain},   {"righ", plain},    {"rightx", plain},  {"RIGH\x14", plain},
      {"RIGH\xd4", plain}, {"LEF\x14", plain}, {"l3ft", plain},    {"m1ddle", plain},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(cell(c.value), c.expected);
  }
}

// Opens every table after the first in the second cell of the one before, and puts an x into the
// innermost cell. Two levels hold the cell texts "L1 a", "b", "L2 a" and "bx", with the end tags
// together at the end. A caller that cuts the string at the x needs a `start` without one.
std::string NestedTables(int levels, const std::string& start) {
  std::string html;
  for (int level = 1; level <= levels; ++level) {
    html += start + "<TR><TD>L" + std::to_string(level) + " a<TD>b";
  }
  html += "x";
  for (int level = 1; level <= levels; ++level) html += "</TABLE>";
  return html;
}

// Every level re-cuts the framed lines of the tables inside it; with every level a table,
// sixteen levels wrote 32 MB and thirty filled the disk.
// Text between rows goes into the row's last cell, up to a limit; the lines past it are
// dropped, and the next row is a row as ever, with a limit of its own after it.
TEST_F(TableDocumentTest, TextBetweenRowsIsBounded) {
  LoadTables("");
  // Numbers its lines from 1 and goes 500 past the limit, so the cut falls well inside the text
  // and not at its end.
  const auto lines = [](const char* word) {
    std::string text;
    for (int i = 1; i <= kMaxLinesBetweenRows + 500; ++i) {
      text += word + std::to_string(i) + "<BR>";
    }
    return text;
  };
  // The first text stands between two rows and the second after the last row, so the limit is met
  // in both places.
  const std::string text = FormatText("<HTML><TABLE><TR><TD>a</TD></TR>" + lines("w") +
                                      "<TR><TD>b</TD></TR>" + lines("v") + "</TABLE></HTML>");
  for (const char* word : {"a", "b", "w1", "v1"}) EXPECT_TRUE(HasWord(text, word)) << word;
  // The last number kept and the first one dropped pin the limit to the exact line, and HasWord
  // keeps a shorter number from matching inside a longer one. The same pair is checked for the
  // second text, which shows that the count starts again with a row.
  const std::string last = std::to_string(kMaxLinesBetweenRows);
  const std::string first = std::to_string(kMaxLinesBetweenRows + 1);
  EXPECT_TRUE(HasWord(text, "w" + last));
  EXPECT_FALSE(HasWord(text, "w" + first));
  EXPECT_TRUE(HasWord(text, "v" + last));
  EXPECT_FALSE(HasWord(text, "v" + first));
}

TEST_F(TableDocumentTest, TablesPastTheTenthLevelAreTextOfItsCell) {
  LoadTables("html.ini");
  const std::string deep = FormatText("<HTML>" + NestedTables(16, "<TABLE BORDER=1>") + "</HTML>");
  // Six of the levels lie past the tenth and add only text to its cell, so the size stays far
  // below what sixteen nested frames would take.
  EXPECT_LT(deep.size(), 2'000'000u);
  // The x stands as "bx" in the innermost cell, which HasWord accepts.
  for (const char* word : {"L1", "L10", "L11", "L16", "x"}) EXPECT_TRUE(HasWord(deep, word)) << word;

  // Past the tenth level no table starts and its attributes change no other table.
  const std::string plain = NestedTables(10, "<TABLE>");
  const std::string eleventh = FormatText(
      "<HTML>" + plain.substr(0, plain.find('x')) + "<TABLE BORDER=1 WIDTH=5><TR><TD COLSPAN=2>"
      "eleven<TD>c</TABLE>" + plain.substr(plain.find('x')) + "</HTML>");
  // The document's own text holds none of these three bytes, so finding one would mean that a
  // frame or rule was drawn.
  EXPECT_EQ(eleventh.find_first_of("+|-"), std::string::npos) << eleventh;
  for (const char* word : {"L10", "eleven", "c"}) EXPECT_TRUE(HasWord(eleventh, word)) << word;
}

// The page of every link line and of every link marker of a cache file, by link number.
struct LinkPages {
  std::map<int, int> lines;
  std::map<int, int> markers;
};

// Goes through the text once, counts a page at each page line and files every link number under
// the page counted so far. Links before the first page line would get page 0, and a number met
// twice keeps its later page.
LinkPages FindLinkPages(const std::string& text) {
  LinkPages pages;
  int page = 0;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("{:PAGE:")) {
      ++page;
    } else if (LooksLikeLinkLine(line)) {
      // For {:AR:B.HTM.12:} the end is cut off first; the number is then what follows the last
      // byte that is not a digit. The dot in front of it keeps digits of the target out.
      const std::string body = line.substr(0, line.size() - kMarkerEnd.size());
      const auto digits = body.find_last_not_of("0123456789") + 1;
      pages.lines[std::stoi(body.substr(digits))] = page;
    } else {
      // A line can carry several markers, so the search goes on one byte after each.
      for (auto at = line.find(kLinkPrefix); at != std::string::npos;
           at = line.find(kLinkPrefix, at + 1)) {
        const auto end = line.find(kMarkerEnd, at);
        pages.markers[std::stoi(line.substr(at + kLinkPrefix.size(), end))] = page;
      }
    }
  }
  return pages;
}

// Rows are buffered, and their link lines written, before the rows reach the file; with rows
// five lines tall the buffer spans three pages.
TEST_F(TableDocumentTest, LinkLinesStandWithinAPageOfTheirMarkers) {
  LoadTables("framed.ini");
  const std::string document = testing::ReadSourceFile("tests/fixtures/tables/links.htm");
  // Viewer mode is needed here: batch text holds no link lines or markers.
  const LinkPages pages = FindLinkPages(FormatText(document, false, true));
  // ASSERT, because the loop below runs over these entries and would check nothing if the map were
  // empty.
  ASSERT_EQ(pages.lines.size(), 14u);
  ASSERT_EQ(pages.markers.size(), 14u);
  // The highest link number must stand on page 3 or later; otherwise the document would be too
  // short for the buffered rows to cross pages.
  EXPECT_GE(pages.markers.rbegin()->second, 3);
  for (const auto& [number, page] : pages.lines) {
    SCOPED_TRACE(number);
    // Checked first because `at` throws for a number without a marker, and the failure would then
    // not say which one.
    ASSERT_EQ(pages.markers.count(number), 1u);
    // A link line goes out while its row is still buffered, so the marker may come one page later
    // but never on an earlier page.
    EXPECT_GE(pages.markers.at(number), page);
    EXPECT_LE(pages.markers.at(number), page + 1);
  }
}

}  // namespace
}  // namespace formatter

namespace formatter {
namespace {

// Link markers take no column but do take bytes: a row of short links in two cells must still
// go out in lines of at most 255 bytes, none of its markers lost.
TEST_F(TableDocumentTest, RowOfManyLinksStaysWithinTheLineLimit) {
  LoadTables("framed.ini");
  std::string cell;
  // The first cell gets links 1 to 30. Their markers alone take 9 * 8 + 21 * 9 = 261 bytes, more
  // than one line may hold, although they fill no column.
  for (int i = 0; i < 30; ++i) cell += "<A HREF=x.htm>a</A> ";
  const std::string text =
      FormatText("<HTML><TABLE><TR><TD>" + cell + "<TD>" + cell + "</TABLE></HTML>", false, true);
  const LinkPages pages = FindLinkPages(text);
  // The maps are keyed by number, so 60 entries mean 60 different links; a lost marker or a number
  // used twice would leave fewer.
  EXPECT_EQ(pages.lines.size(), 60u);
  EXPECT_EQ(pages.markers.size(), 60u);
  std::istringstream in(text);
  // getline drops the line end, so the limit applies to the line's own bytes.
  for (std::string line; std::getline(in, line);) EXPECT_LE(line.size(), 255u) << line;
}

}  // namespace
}  // namespace formatter

namespace formatter {
namespace {

// ---- Cell lines with their padding as blank counts ----

// The bytes a piece puts into its field of the row line.
std::string FieldOf(const CellPiece& piece) {
  // The lead may not be larger than the field, since their difference below is unsigned. A lead of
  // 2 and the text "ab" in a field of 6 give two blanks, "ab" and two more blanks.
  std::string field(piece.lead, ' ');
  field += piece.text.substr(0, std::min(piece.field - piece.lead, piece.text.size()));
  field.resize(piece.field, ' ');
  return field;
}

struct PieceCase {
  const char* name;
  std::vector<CellLine> lines;  ///< as the cell holds them, blanks as counts
  std::uint8_t cellAlign;
  int width;                           ///< the column's width when the row is written
  std::string field;                   ///< what the piece puts into its field
  // The field is the column's width plus these bytes: a width of 6 with a colour code of 3 bytes
  // makes a field of 9.
  std::int16_t invisible = 0;          ///< of the piece
  std::vector<std::string> remaining;  ///< the cell's lines after the piece, padded
  // Runs parallel to `remaining`; both are empty when the piece has used up the cell's lines.
  std::vector<std::int16_t> remainingInvisible{};
};

// What one call took and what it left, in the same forms in which PieceCase states them, so the
// members compare directly.
struct Taken {
  std::string field;
  std::int16_t invisible = 0;
  std::vector<std::string> remaining;
  std::vector<std::int16_t> remainingInvisible;
};

class CellPieces : public TableDocumentTest {
 protected:
  // Puts the case's lines into the one cell of a new table, takes a single piece and reports it
  // with what the cell still holds. With `unfolded` the blanks counted in lead and trail are first
  // written into the text; the result must not depend on that.
  Taken Take(const PieceCase& c, bool unfolded) {
    auto table = NewTable(nullptr, settings, "");
    table->currentRow = NewRow(*table);
    EXPECT_TRUE(SelectColumn(*table, 1, settings));
    table->currentColumn->width = static_cast<std::int16_t>(c.width);
    TableCell& cell = *table->currentCell;
    cell.align = c.cellAlign;
    // A copy, so that Unfold leaves the case unchanged for its other run.
    for (CellLine line : c.lines) {
      if (unfolded) line.Unfold();
      cell.lines.emplace_back(line.text, line.invisible, line.lead, line.trail, line.align);
    }
    FormatterRun run(context);
    const CellPiece piece = TakeCellPiece(run, *table);
    Taken taken{FieldOf(piece), piece.invisible, {}, {}};
    for (std::size_t i = 0; i < cell.lines.size(); ++i) {
      // Padded writes counted blanks out, so the rest compares equal whether it was kept as counts
      // or as text.
      taken.remaining.push_back(cell.lines[i].Padded());
      taken.remainingInvisible.push_back(cell.lines[i].invisible);
    }
    return taken;
  }
};

// The piece of a line, kept with blank counts or with its blanks written out, whether the
// column kept the width the line was padded for or not.
TEST_F(CellPieces, FillTheFieldOfTheColumn) {
  LoadTables("");
  const std::string colour = "\x10WQ";
  // In "cut behind a colour", with a width of 3, the piece takes the code, "ab" and a blank and
  // ends in \x10QQ: 6 invisible bytes in a field of 9. The rest starts with \x10WQ again, so "cd"
  // keeps its colour. In "cut rest joins the next line" what is left of the first line is put
  // together with the second: "beta" and "c" become "beta c".
  const PieceCase cases[] = {
      {"left, as padded",
       {{.text = "abc ", .trail = 6, .align = kAlignLeft}},
       kAlignNone,
       10,
       "abc       ",
       0,
       {}},
      {"right, as padded",
       {{.text = "abc", .lead = 7, .align = kAlignRight}},
       kAlignRight,
       10,
       "       abc",
       0,
       {}},
      {"centred, narrower",
       {{.text = "ab", .lead = 4, .trail = 4, .align = kAlignCentre}},
       kAlignCentre,
       6,
       "  ab  ",
       0,
       {}},
      {"blank line, narrower",
       {{.text = "", .trail = 8, .align = kAlignLeft}},
       kAlignNone,
       4,
       "    ",
       0,
       {}},
      {"rule, narrower", {{.text = "--------"}}, kAlignNone, 5, "-----", 0, {}},
      // A line of one byte is cut to the width, whatever it counts as invisible.
      {"one byte, invisible", {{.text = "xxxxxx", .invisible = 2}}, kAlignNone, 4, "xxxx  ", 2, {}},
      {"cut where the width shrank",
       {{.text = "alpha beta gamma ", .trail = 3}},
       kAlignNone,
       8,
       "alpha   ",
       0,
       {"beta gamma"},
       {0}},
      {"cut rest joins the next line",
       {{.text = "alpha beta ", .trail = 9}, {.text = "c", .trail = 19}},
       kAlignNone,
       8,
       "alpha   ",
       0,
       {"beta c"},
       {0}},
      {"blanks in front of a left line are text",
       {{.text = "ab", .lead = 2, .trail = 2}},
       kAlignNone,
       6,
       "  ab  ",
       0,
       {}},
      {"colour codes take no column",
       {{.text = colour + "ab", .invisible = 3, .trail = 4, .align = kAlignLeft}},
       kAlignNone,
       6,
       "\x10WQab    ",
       3,
       {}},
      {"cut behind a colour",
       {{.text = colour + "ab cd", .invisible = 3, .trail = 5}},
       kAlignNone,
       3,
       colour + "ab \x10QQ",
       6,
       {colour + "cd"},
       {3}},
      // A column of no width shows nothing; the cut still takes the first byte.
      {"no width", {{.text = "abc"}}, kAlignNone, 0, "", 0, {"bc"}, {0}},
  };
  for (const PieceCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool unfolded : {false, true}) {
      SCOPED_TRACE(unfolded ? "blanks written out" : "blanks as counts");
      const Taken taken = Take(c, unfolded);
      EXPECT_EQ(taken.field, c.field);
      EXPECT_EQ(taken.invisible, c.invisible);
      EXPECT_EQ(taken.remaining, c.remaining);
      EXPECT_EQ(taken.remainingInvisible, c.remainingInvisible);
    }
  }
}

// ---- Rules ----

struct RuleCase {
  const char* name;
  bool framed;              ///< frames on both sides, else rule ends
  std::vector<int> widths;  ///< empty: an HR of 10 without a table
  int enclosingWidth;       ///< > 0: the table is nested in a cell this wide
  // Each level puts two blanks in front of the rule, so 3 gives six; a preformatted rule gets
  // none.
  int indentLevel;
  std::uint8_t alignment;
  bool preformatted;
  bool viewer;  ///< page checks before the line
  // Compared with its CR LF as written, without going through Readable.
  const char* output;
  std::vector<std::string> cellLines;  ///< of the enclosing cell
};

class TableRules : public TableDocumentTest {
 protected:
  // Sets the run's state by hand, draws one rule and looks at where it went: into the output, or
  // into the enclosing cell when the case is nested.
  void Check(const RuleCase& c) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture, so what the case before wrote has to go first.
    output.text.clear();
    FormatterRun run(context);
    run.state.indentLevel = static_cast<std::int16_t>(c.indentLevel);
    run.state.alignment = c.alignment;
    run.state.preformatted = c.preformatted;
    context.options.viewerMode = c.viewer;
    // Every case gets an enclosing table, but only a nested one gives it a row and a cell; without
    // them it takes no text.
    auto enclosing = NewTable(nullptr, settings, "");
    auto table = NewTable(enclosing.get(), settings, "");
    if (c.framed) SetFrame(*table, 1);
    for (std::size_t i = 0; i < c.widths.size(); ++i) {
      EXPECT_TRUE(SelectColumn(*table, static_cast<int>(i) + 1, settings));
      table->currentColumn->width = static_cast<std::int16_t>(c.widths[i]);
    }
    if (c.enclosingWidth > 0) {
      enclosing->currentRow = NewRow(*enclosing);
      EXPECT_TRUE(SelectColumn(*enclosing, 1, settings));
      enclosing->currentColumn->width = static_cast<std::int16_t>(c.enclosingWidth);
      // Cell mode and the current table together send the rule into the enclosing cell instead of
      // the output.
      run.state.cellMode = true;
      run.state.tables.currentTable = enclosing.get();
    }
    // Without a table the rule takes the length given, here 10; with one, the columns decide.
    HorizontalRule(run, c.widths.empty() ? nullptr : table.get(), 10);
    EXPECT_EQ(output.text, c.output);
    std::vector<std::string> cellLines;
    if (enclosing->currentCell != nullptr) {
      for (std::size_t i = 0; i < enclosing->currentCell->lines.size(); ++i) {
        cellLines.push_back(enclosing->currentCell->lines[i].Padded());
      }
    }
    EXPECT_EQ(cellLines, c.cellLines);
    // The rule has to end its own line: nothing may stay in the line builder for the next text to
    // join, and that text follows neither a blank nor the top of a page.
    EXPECT_EQ(run.lines.line(), "");
    EXPECT_FALSE(run.lines.lastWasSpace());
    EXPECT_FALSE(run.lines.topOfPage());
  }
};

// A rule is text of its own line: indented, aligned and wrapped like any, into the output or
// the enclosing cell; where no side frame is drawn its end is a blank.
TEST_F(TableRules, AreLinesOfTheirOwn) {
  LoadTables("");
  constexpr std::uint8_t kLeft = kAlignmentLeft;
  // Ends and separators count as well: 5 and 7 make 1 + 5 + 1 + 7 + 1 = 15 bytes. Columns of 38
  // and 39 make 80 and just fit, while 40 and 40 make 83, so 80 go out and the last 3 wrap. The HR
  // of 10 in a cell 6 wide wraps into 6 and 4.
  const RuleCase cases[] = {
      {"framed", true, {5, 7}, 0, 0, kLeft, false, false, "+-----+-------+\r\n", {}},
      {"rule ends", false, {5, 7}, 0, 0, kLeft, false, false, " -----+------- \r\n", {}},
      {"indented", true, {30, 30}, 0, 3, kLeft, false, false,
       "      +------------------------------+------------------------------+\r\n", {}},
      {"wider than the indented line", true, {38, 38}, 0, 3, kLeft, false, false,
       "      +--------------------------------------+----------------------------------\r\n"
       "      ----+\r\n",
       {}},
      {"nested, fits the cell", true, {5, 7}, 20, 0, kLeft, false, false, "",
       {"+-----+-------+     "}},
      {"nested, wider than the cell", false, {12, 12}, 20, 0, kLeft, false, false, "",
       {" ------------+----- ", "-------             "}},
      {"HR", false, {}, 0, 1, kLeft, false, false, "  ----------\r\n", {}},
      {"HR in a cell", false, {}, 6, 0, kLeft, false, false, "", {"------", "----  "}},
      {"as wide as the line", false, {38, 39}, 0, 0, kLeft, false, false,
       " --------------------------------------+--------------------------------------- \r\n",
       {}},
      {"wider than the line", true, {40, 40}, 0, 0, kLeft, false, false,
       "+----------------------------------------+--------------------------------------\r\n"
       "--+\r\n",
       {}},
      {"a column one wide", false, {1}, 0, 0, kLeft, false, false, " - \r\n", {}},
      {"framed, a column of no width", true, {0}, 0, 0, kLeft, false, false, "++\r\n", {}},
      {"indented, preformatted", true, {5, 7}, 0, 2, kLeft, true, false, "+-----+-------+\r\n",
       {}},
      {"centred", true, {5, 7}, 0, 0, kAlignmentCentre, false, false,
       "                                +-----+-------+\r\n", {}},
      {"right-aligned", false, {5, 7}, 0, 0, kAlignmentRight, false, false,
       "                                                                  -----+------- \r\n",
       {}},
      {"viewer", true, {5, 7}, 0, 0, kLeft, false, true,
       "{:PAGE:%D:} 1\r\n\x10QQ+-----+-------+\r\n", {}},
  };
  for (const RuleCase& c : cases) Check(c);
}

}  // namespace
}  // namespace formatter

namespace formatter {
namespace {

// ---- Row lines ----

// One cell of a row: its lines as the line builder leaves them (padded to the column).
struct RowCell {
  std::vector<std::string> lines;  ///< none: an empty cell
  std::uint8_t align = kAlignNone;
  // Takes away the rule between this cell and the next; a blank stands in its place.
  bool joinNext = false;
  bool absent = false;  ///< no cell in the column at all
};

struct RowCase {
  const char* name;
  bool frameLeft;
  bool frameRight;
  bool columnRules;
  // One for each entry of `cells`, absent ones included, since both are read with the same index.
  std::vector<int> widths;
  std::vector<RowCell> cells;
  std::string output;  ///< the row's lines as written
  int currentColumn;   ///< what the row leaves current
  int currentCell;     ///< 0: none
};

// Not the same as a RowCell without lines: that one still has a cell, and its own settings decide
// the separator after it.
RowCell Absent() { return RowCell{{}, kAlignNone, false, true}; }

class RowLines : public TableDocumentTest {
 protected:
  // Builds one row by hand, writes it with EmitRowLines and compares the text, then what the call
  // leaves current in the table and in the line builder.
  void Check(const RowCase& c) {
    SCOPED_TRACE(c.name);
    output.text.clear();
    context.options.viewerMode = false;
    FormatterRun run(context);
    run.lines.SetStateForTest("", 0, false, false, false);  // text came before the table
    auto table = NewTable(nullptr, settings, "");
    table->frameLeft = c.frameLeft;
    table->frameRight = c.frameRight;
    table->columnRules = c.columnRules;
    table->currentRow = NewRow(*table);
    for (std::size_t i = 0; i < c.cells.size(); ++i) {
      const int n = static_cast<int>(i) + 1;
      ASSERT_TRUE(SelectColumn(*table, n, settings));
      table->currentColumn->width = static_cast<std::int16_t>(c.widths[i]);
      const RowCell& cell = c.cells[i];
      if (cell.absent) {
        table->currentRow->cells[i] = nullptr;
        continue;
      }
      table->currentCell->align = cell.align;
      table->currentCell->joinNext = cell.joinNext;
      for (const std::string& line : cell.lines) {
        // AddCellText has to be told how many bytes take no column, so the markers are measured
        // here: in {:AR:1234567:} the end is found at 12, and 12 + 2 - 0 = 14.
        std::int16_t invisible = 0;
        for (std::size_t at = line.find(kLinkPrefix); at != std::string::npos;
             at = line.find(kLinkPrefix, at + 1)) {
          invisible = static_cast<std::int16_t>(invisible + line.find(kMarkerEnd, at) + 2 - at);
        }
        AddCellText(*table, line, invisible);
      }
    }
    // Filling the cells left one of them current. Cleared here, so that the check below sees what
    // EmitRowLines itself has set.
    table->currentCell = nullptr;
    EmitRowLines(run, *table);
    EXPECT_EQ(testing::Readable(output.text), c.output);
    // Finds a cell's place in the row by its address, counted from 1; a null pointer matches no
    // slot and gives 0.
    const auto slotOf = [&table](const TableCell* cell) {
      for (int j = 0; j < kMaxColumns; ++j) {
        if (cell == &table->currentRow->cellSpace[j]) return j + 1;
      }
      return 0;
    };
    int column = 0;
    for (int j = 1; j <= table->columnCount; ++j) {
      if (table->Column(j) == table->currentColumn) column = j;
    }
    EXPECT_EQ(column, c.currentColumn);
    EXPECT_EQ(slotOf(table->currentCell), c.currentCell);
    // The number ends at the row's last column even where the current column pointer stays at an
    // earlier one.
    EXPECT_EQ(table->currentColumnNo, static_cast<int>(c.cells.size()));
    EXPECT_EQ(run.lines.line(), "");
    EXPECT_EQ(run.lines.invisibleCount(), 0);
  }
};

TEST_F(RowLines, HoldEachCellsNextPieceInItsField) {
  LoadTables("");
  const std::string marker = "{:AR:1234567:}";  // 14 bytes, no column
  // 56 bytes without a column: a cell 60 wide that holds them takes 116 bytes of the row line.
  const std::string four = marker + marker + marker + marker;
  const std::string blanks59(59, ' ');
  // Two cells of 116 bytes with three rules make 235; that is past 200, so the line goes out and
  // the third cell starts another. In the last case 118 bytes are waiting when a cell of 112 + 60
  // = 172 comes; 290 would pass 255, so the line goes out before it. Columns of 120 make one line
  // of 243 bytes, with an empty line after it.
  const RowCase cases[] = {
      {"framed, with rules", true, true, true, {4, 6}, {{{"ab  "}}, {{"cdef  "}}},
       "|ab  |cdef  |\n", 2, 0},
      {"the tallest cell sets the lines", true, true, true, {3, 3},
       {{{"a  ", "b  ", "c  "}}, {{"d  "}}}, "|a  |d  |\n|b  |   |\n|c  |   |\n", 1, 0},
      {"unframed: blanks at the end go", false, false, false, {4, 4},
       {{{"ab  "}}, {{"c   "}}}, " ab   c\n", 2, 0},
      {"an empty cell keeps its field and stays current", true, true, true, {3, 3, 3},
       {{{"a  "}}, {}, {{"c  "}}}, "|a  |   |c  |\n", 2, 2},
      // The separator after a column without a cell is that of the cell current before it.
      {"no cell: the rule of the cell before", true, true, true, {3, 3, 3, 3},
       {{{"a  ", "b  "}, kAlignNone, true}, Absent(), {{"c  "}}, Absent()},
       "|a       c  |   |\n|b      |   |   |\n", 1, 0},
      {"a joined cell draws no rule after it", true, true, true, {3, 3},
       {{{"ab "}, kAlignNone, true}, {{"c  "}}}, "|ab  c  |\n", 2, 0},
      {"centred and right-aligned", true, true, true, {6, 6},
       {{{"ab"}, kAlignCentre}, {{"cd"}, kAlignRight}}, "|  ab  |    cd|\n", 2, 0},
      {"a line wider than its column is cut", true, true, true, {5, 3},
       {{{"one two three"}}, {{"x  "}}}, "|one  |x  |\n|two  |   |\n|three|   |\n", 1, 0},
      {"a rule in a cell is cut to the width", true, true, true, {4}, {{{"----------"}}},
       "|----|\n", 1, 0},
      {"a blank row line is written once", false, false, false, {3, 3},
       {{{"   ", "   ", "a  "}}, {{"   "}}}, "\n a\n", 1, 0},
      // The pass goes on after the early line: what is left of it here is an empty line.
      {"a row past 200 bytes goes on in a line of its own", true, true, true, {120, 120},
       {{{"left"}}, {{"right"}}},
       "|left" + std::string(116, ' ') + "|right" + std::string(115, ' ') + "|\n\n", 2, 0},
      {"markers take bytes but no columns: past 200 the line goes out", true, true, true,
       {60, 60, 60}, {{{four + "a"}}, {{four + "b"}}, {{four + "c"}}},
       "|" + four + "a" + blanks59 + "|" + four + "b" + blanks59 + "|\n" + four + "c" + blanks59 +
           "|\n",
       3, 0},
      {"markers take bytes but no columns: no line passes 255 bytes", true, true, true, {60, 60},
       {{{four + "a"}}, {{four + four + "b"}}},
       "|" + four + "a" + blanks59 + "|\n" + four + four + "b" + blanks59 + "|\n", 2, 0},
  };
  for (const RowCase& c : cases) Check(c);
}

}  // namespace
}  // namespace formatter
