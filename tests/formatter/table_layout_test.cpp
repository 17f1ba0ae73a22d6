#include "formatter/table_layout.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "formatter/formatter_fixture.h"

namespace formatter {
namespace {

// Builds a buffered table: each row lists the first-line lengths of its cells (-1: no cell),
// `fixedWidths` gives a cell WIDTH to the first columns.
struct WidthCase {
  const char* name;
  int tableWidth;
  bool layoutReady;
  int indent;
  std::vector<int> fixedWidths;
  std::vector<std::vector<int>> rows;
  std::vector<int> expected;  ///< empty: the widths are not computed
};

void RunWidthCase(const WidthCase& c) {
  SCOPED_TRACE(c.name);
  config::Settings settings;
  auto table = NewTable(nullptr, settings, "");
  table->width = static_cast<std::int16_t>(c.tableWidth);
  table->layoutReady = c.layoutReady;
  for (const auto& lengths : c.rows) {
    table->currentRow = NewRow(*table);
    for (std::size_t i = 0; i < lengths.size(); ++i) {
      const int n = static_cast<int>(i) + 1;
      ASSERT_TRUE(SelectColumn(*table, n, settings));
      if (i < c.fixedWidths.size() && !table->currentColumn->fixed) {
        table->currentColumn->width = static_cast<std::int16_t>(c.fixedWidths[i]);
        table->currentColumn->fixed = true;
      }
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
  if (table->widthsDone) {
    for (int i = 1; i <= table->columnCount; ++i) widths.push_back(table->Column(i)->width);
  }
  EXPECT_EQ(widths, c.expected);
}

TEST(TableLayout, ComputeColumnWidths) {
  const std::vector<int> thirty(30, 1);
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
  void LoadTables(const std::string& groupIni) {
    config::ConfigContext config{settings, tables, store, files, runtime, "HXV", ""};
    for (const std::string& ini : {std::string("tables.ini"), groupIni}) {
      if (ini.empty()) continue;
      platform.WriteFile(ini, testing::ReadSourceFile("tests/fixtures/tables/" + ini));
      config::ReadConfiguration(config, ini);
    }
    settings.lineBreak = static_cast<std::int16_t>(settings.lineWidth * 9 / 10);
  }

  /// Batch output with LF line ends.
  std::string FormatText(const std::string& document, bool diagnostics = false,
                         bool viewer = false) {
    context.options.tableDiagnostics = diagnostics;
    return testing::Readable(Format(document, viewer));
  }
};

struct GoldenCase {
  const char* document;  ///< in tests/fixtures/tables
  const char* groupIni;
  bool diagnostics;     ///< option XT
  const char* golden;   ///< in tests/golden/tables
  bool viewer = false;  ///< page markers, as in a cache file
};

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

void PrintTo(const GoldenCase& c, std::ostream* out) { *out << c.golden; }

class TableGoldens : public TableDocumentTest, public ::testing::WithParamInterface<GoldenCase> {};

// HXV_UPDATE_GOLDEN=1 rewrites the golden files; review the diff before committing it.
TEST_P(TableGoldens, MatchTheGoldenText) {
  const GoldenCase& c = GetParam();
  LoadTables(c.groupIni);
  const std::string document =
      testing::ReadSourceFile(std::string("tests/fixtures/tables/") + c.document);
  const std::string text = FormatText(document, c.diagnostics, c.viewer);
  const std::string path = std::string("tests/golden/tables/") + c.golden;
  if (std::getenv("HXV_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(std::string(HXV_SOURCE_DIR) + "/" + path, std::ios::binary) << text;
  }
  EXPECT_EQ(text, testing::ReadSourceFile(path)) << "golden " << path;
}

INSTANTIATE_TEST_SUITE_P(Tables, TableGoldens, ::testing::ValuesIn(kGoldenCases),
                         [](const ::testing::TestParamInfo<GoldenCase>& param) {
                           std::string name = param.param.golden;
                           return name.substr(0, name.find('.'));
                         });

struct StopCase {
  const char* html;
  const char* message;
};

void PrintTo(const StopCase& c, std::ostream* out) { *out << c.html; }

class TableStops : public TableDocumentTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(TableStops, WithTheMessageAndValue) {
  LoadTables("");
  EXPECT_THROW(Format(std::string("<HTML>") + GetParam().html + "</HTML>"), support::ProgramExit);
  EXPECT_EQ(runtime.fatalText, GetParam().message);
}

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
        StopCase{"<TABLE><TR><TD COLSPAN=x>a</TABLE>",
                 "COLSPAN is not a number, or stands outside a cell: x"},
        StopCase{"<TABLE><TR><TD ROWSPAN=two>a</TABLE>", "ROWSPAN is not a number: two"},
        StopCase{"<TABLE COLS=2><TR><TD>a<TD>b<TD>c</TABLE>", "A table row exceeds COLS"}));

bool HasWord(const std::string& text, const std::string& word) {
  for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    const std::size_t end = at + word.size();
    if (end == text.size() || !std::isalnum(static_cast<unsigned char>(text[end]))) return true;
  }
  return false;
}

struct LimitCase {
  const char* name;
  std::string html;
  std::vector<std::string> words;
};

std::vector<LimitCase> LimitCases() {
  std::string deep;
  for (int level = 1; level <= 12; ++level) deep += "<TABLE><TR><TD>level" + std::to_string(level);
  for (int level = 1; level <= 12; ++level) deep += "</TD></TR></TABLE>";
  // 31 one-letter cells: 30 columns take the least width, 2, and the last letter joins the
  // 30th cell.
  const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDE";
  std::string wide = "<TABLE><TR>";
  for (char letter : letters) wide += std::string("<TD>") + letter;
  wide += "</TABLE>";
  std::string eleven = "<TABLE>";
  for (int row = 1; row <= 11; ++row) eleven += "<TR><TD>r" + std::to_string(row);
  std::string centred = "<TABLE><TR><TD>x <CAPTION>caption";
  for (int row = 1; row <= 12; ++row) centred += "<TR><TD>row" + std::to_string(row);
  centred += "</TABLE></TABLE>";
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
  const std::string text = FormatText("<HTML>" + GetParam().html + "</HTML>");
  for (const std::string& word : GetParam().words) {
    EXPECT_TRUE(HasWord(text, word)) << word << " in\n" << text;
  }
}

INSTANTIATE_TEST_SUITE_P(Tables, TableLimits, ::testing::ValuesIn(LimitCases()),
                         [](const ::testing::TestParamInfo<LimitCase>& param) {
                           return std::string(param.param.name);
                         });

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
TEST_F(TableDocumentTest, TablesPastTheTenthLevelAreTextOfItsCell) {
  LoadTables("html.ini");
  const std::string deep = FormatText("<HTML>" + NestedTables(16, "<TABLE BORDER=1>") + "</HTML>");
  EXPECT_LT(deep.size(), 2'000'000u);
  for (const char* word : {"L1", "L10", "L11", "L16", "x"}) EXPECT_TRUE(HasWord(deep, word)) << word;

  // Past the tenth level no table starts and its attributes change no other table.
  const std::string plain = NestedTables(10, "<TABLE>");
  const std::string eleventh = FormatText(
      "<HTML>" + plain.substr(0, plain.find('x')) + "<TABLE BORDER=1 WIDTH=5><TR><TD COLSPAN=2>"
      "eleven<TD>c</TABLE>" + plain.substr(plain.find('x')) + "</HTML>");
  EXPECT_EQ(eleventh.find_first_of("+|-"), std::string::npos) << eleventh;
  for (const char* word : {"L10", "eleven", "c"}) EXPECT_TRUE(HasWord(eleventh, word)) << word;
}

// The page of every link line and of every link marker of a cache file, by link number.
struct LinkPages {
  std::map<int, int> lines;
  std::map<int, int> markers;
};

LinkPages FindLinkPages(const std::string& text) {
  LinkPages pages;
  int page = 0;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("{:PAGE:")) {
      ++page;
    } else if (LooksLikeLinkLine(line)) {
      const std::string body = line.substr(0, line.size() - kMarkerEnd.size());
      const auto digits = body.find_last_not_of("0123456789") + 1;
      pages.lines[std::stoi(body.substr(digits))] = page;
    } else {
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
  const LinkPages pages = FindLinkPages(FormatText(document, false, true));
  ASSERT_EQ(pages.lines.size(), 14u);
  ASSERT_EQ(pages.markers.size(), 14u);
  EXPECT_GE(pages.markers.rbegin()->second, 3);
  for (const auto& [number, page] : pages.lines) {
    SCOPED_TRACE(number);
    ASSERT_EQ(pages.markers.count(number), 1u);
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
  for (int i = 0; i < 30; ++i) cell += "<A HREF=x.htm>a</A> ";
  const std::string text =
      FormatText("<HTML><TABLE><TR><TD>" + cell + "<TD>" + cell + "</TABLE></HTML>", false, true);
  const LinkPages pages = FindLinkPages(text);
  EXPECT_EQ(pages.lines.size(), 60u);
  EXPECT_EQ(pages.markers.size(), 60u);
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) EXPECT_LE(line.size(), 255u) << line;
}

}  // namespace
}  // namespace formatter
