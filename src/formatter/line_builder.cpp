#include "formatter/line_builder.h"

#include <algorithm>
#include <cstring>

#include "formatter/formatted_text.h"
#include "formatter/formatter_host.h"
#include "formatter/text_helpers.h"
#include "formatter/text_scan.h"

namespace formatter {
namespace {

constexpr std::size_t kLongLine = 200;  // past this a line is ended at the next blank
constexpr std::size_t kKeyPrefix = 13;  // page (6), line (6) and a blank in front of a colour key

bool IsBlank(char c) { return c == ' '; }
unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

const config::Settings& SettingsOf(const FormatterRun& run) { return run.context.settings; }

const TableRecord* CurrentTable(const FormatterRun& run) { return run.state.tables.currentTable; }

void Write(FormatterRun& run, std::string_view text) { run.context.output.WriteLine(text); }

// A text line that the reader would take for a link or anchor line gets a blank after it;
// its markers keep their columns.
static_assert(kLinkPrefix.front() == kAnchorPrefix.front());

[[gnu::noinline]] void WriteFramedLine(FormatterRun& run, std::string_view text) {
  if (LooksLikeLinkLine(text) || LooksLikeAnchorLine(text)) {
    Write(run, std::string(text) + ' ');
  } else {
    Write(run, text);
  }
}

inline void WriteTextLine(FormatterRun& run, std::string_view text) {
  if (text.starts_with(kLinkPrefix.front())) {
    WriteFramedLine(run, text);
  } else {
    Write(run, text);
  }
}

// An element name held in a colour key, past its page and line columns.
std::string_view KeyName(std::string_view key) {
  return key.size() > kKeyPrefix ? key.substr(kKeyPrefix) : std::string_view();
}

// Whether anything but colour markers stands in the text.
bool HasVisibleText(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != kColourMarker) return true;
    i += 2;
  }
  return false;
}

std::string ColourCode(char foreground, char background) {
  return std::string{kColourMarker, foreground, background};
}

}  // namespace

int ColumnWidth(const FormatterRun& run) {
  const TableRecord* table = CurrentTable(run);
  if (!run.state.cellMode || table == nullptr || table->currentColumn == nullptr) return 0;
  return std::max<int>(table->currentColumn->width, 0);
}

int IndentWidth(const FormatterRun& run) {
  const FormatterState& s = run.state;
  if (s.indentLevel == 0 || s.preformatted) return 0;
  const int step = SettingsOf(run).indent;
  const FormatterCarry& carry = run.context.carry;
  const int count = !carry.hangingIndent ? s.indentLevel * step
                    : carry.termOutdent  ? (s.indentLevel - 2) * step
                                         : (s.indentLevel - 1) * step + 1;
  return count > 0 && count < 256 ? count : 0;
}

int TakeIndent(FormatterRun& run) {
  const int count = IndentWidth(run);
  if (run.state.indentLevel != 0 && !run.state.preformatted)
    run.context.carry.hangingIndent = run.context.carry.termOutdent = false;
  return count;
}

std::string DefaultColour(const FormatterRun& run) {
  if (!SettingsOf(run).useColors) return {};
  const TableRecord* table = CurrentTable(run);
  return table != nullptr ? table->startColour.str() : std::string(kDefaultColour);
}

// An eleventh colour drops the oldest, so the colours of the innermost elements stay right.
std::string PushColour(FormatterRun& run, char foreground, char background, std::string_view key) {
  if (!SettingsOf(run).useColors) return {};
  FormatterState& s = run.state;
  const support::Name cutKey(key);
  if (s.colourTop == 0 || s.colourStack[s.colourTop].key != cutKey) {
    if (s.colourTop == kColourStackSize) {
      std::move(s.colourStack.begin() + 2, s.colourStack.end(), s.colourStack.begin() + 1);
    } else {
      ++s.colourTop;
    }
  }
  s.colourStack[s.colourTop] = ColourEntry{foreground, background, cutKey};
  return ColourCode(foreground, background);
}

// Keys begin with the page and line of the opening tag, so an end tag finds its colour by the
// element name after them and closes it with every colour opened inside it; the colour
// current before the start tag is back. An end tag whose colour is not open closes nothing.
std::string PopColour(FormatterRun& run, bool pop, std::string_view key) {
  if (!SettingsOf(run).useColors) return {};
  FormatterState& s = run.state;
  if (pop) {
    const std::string name(key.substr(0, support::Name::kLimit - kKeyPrefix));
    for (int i = s.colourTop; i >= 1; --i) {
      if (KeyName(s.colourStack[i].key) == name) {
        s.colourTop = static_cast<std::int16_t>(i - 1);
        break;
      }
    }
  }
  if (s.colourTop == 0) return DefaultColour(run);
  const ColourEntry& top = s.colourStack[s.colourTop];
  return ColourCode(top.foreground, top.background);
}

std::string StripColourCodes(std::string_view text) {
  if (text.find(kColourMarker) == std::string_view::npos) return std::string(text);
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == kColourMarker) {
      i += 2;
    } else {
      result.push_back(text[i]);
    }
  }
  return result;
}

std::size_t AlignmentLead(std::size_t size, int invisible, int width, std::uint8_t alignment) {
  const int length = static_cast<int>(size);
  if (alignment == kAlignmentCentre) {
    const int blanks = (width - (length - invisible)) / 2;
    if (blanks > 0) return static_cast<std::size_t>(blanks);
  } else if (alignment == kAlignmentRight) {
    if (length <= width + invisible) return static_cast<std::size_t>(width + invisible - length);
  }
  return 0;
}

namespace {

// Where FormatLine's line without padding puts its text: `lead` blanks in front (the alignment's,
// or the indent taken for a left-aligned line), and `size` bytes in all, cut at 255.
struct UnpaddedLine {
  std::size_t lead = 0;
  std::size_t size = 0;
};

UnpaddedLine LayUnpaddedLine(FormatterRun& run, std::string_view text, int invisible, int width,
                             std::uint8_t alignment) {
  if (width == 0) return {0, text.size()};
  std::size_t lead = 0;
  if (alignment == kAlignmentCentre || alignment == kAlignmentRight) {
    lead = AlignmentLead(text.size(), invisible, width, alignment);
  } else if (!text.empty()) {
    lead = static_cast<std::size_t>(TakeIndent(run));
  }
  const std::size_t size = std::min(lead + text.size(), support::kMaxText);
  return {std::min(lead, size), size};
}

}  // namespace

PaddedLine LayPaddedLine(std::size_t length, int invisible, int width, std::uint8_t alignment) {
  if (width == 0) return {0, length, length};
  std::size_t size = static_cast<std::size_t>(std::max(width + invisible, 0));
  if (size == 0) return {};
  std::size_t lead = AlignmentLead(length, invisible, width, alignment);
  if (size > support::kMaxText) {
    // Markers and colour codes take bytes but no columns: a padded line that would pass 255
    // bytes is padded less, and never loses its text.
    size = support::kMaxText;
    lead = std::min(lead, size - std::min(size, length));
  }
  lead = std::min(lead, size);
  return {lead, std::min(length, size - lead), size};
}

void FormatLine(FormatterRun& run, std::string_view text, int invisible, int width,
                std::uint8_t alignment, bool pad, std::string& result) {
  result.clear();
  if (pad) {
    const PaddedLine laid = LayPaddedLine(text.size(), invisible, width, alignment);
    result.assign(laid.size, ' ');
    std::copy_n(text.data(), laid.kept, result.data() + laid.lead);
    return;
  }
  const UnpaddedLine laid = LayUnpaddedLine(run, text, invisible, width, alignment);
  result.assign(laid.size, ' ');
  std::copy_n(text.data(), laid.size - laid.lead, result.data() + laid.lead);
}

namespace {

// A line into the current cell, padded to `width` columns for `align`; the cell keeps the
// padding as blank counts, for the row line adds its own around the text anyway.
void AddPaddedCellLine(TableRecord& table, std::string_view text, std::int16_t invisible, int width,
                       std::uint8_t align) {
  const PaddedLine laid = LayPaddedLine(text.size(), invisible, width, align);
  AddCellText(table, text.substr(0, laid.kept), invisible, laid.lead,
              laid.size - laid.lead - laid.kept);
}

// The alignment a line of the current cell is padded for.
std::uint8_t CellAlignment(const FormatterRun& run, const TableRecord& table) {
  std::uint8_t align =
      table.currentColumn != nullptr ? table.currentColumn->defaultAlign : run.state.alignment;
  if (table.currentCell != nullptr && table.currentCell->align != kAlignNone) {
    align = table.currentCell->align;
  }
  return align;
}

// A finished line into the current cell, padded for its column.
void AddLineToCell(FormatterRun& run, TableRecord& table, std::string_view text,
                   std::int16_t invisible) {
  const int width =
      table.currentColumn != nullptr ? table.currentColumn->width : SettingsOf(run).lineWidth;
  AddPaddedCellLine(table, text, invisible, width, CellAlignment(run, table));
}

}  // namespace

SplitRest SplitLine(FormatterRun& run, int width, support::Text& line,
                    std::int16_t& invisibleCount) {
  SplitRest rest;
  SplitLine(run, width, line, invisibleCount, rest);
  return rest;
}

void SplitLine(FormatterRun& run, int width, support::Text& line, std::int16_t& invisibleCount,
               SplitRest& rest) {
  const std::string_view text = line;
  const std::size_t length = text.size();
  const bool hyphenBreaks = !(length > 0 && (text[0] == '+' || text[0] == '-'));
  const auto breaks = [hyphenBreaks](char c) { return IsBlank(c) || (c == '-' && hyphenBreaks); };
  // p and v count from 1 as positions do in the line: p the byte, v the visible column.
  std::size_t p = 1;
  int v = 1;
  std::size_t breakP = 0;
  int breakV = 0;
  {
    while (true) {
      if (p <= length) {
        const char first = text[p - 1];
        if (first == kLinkPrefix.front()) {
          const std::string_view at = text.substr(p - 1);
          if (at.starts_with(kLinkPrefix) || at.starts_with(kAnchorPrefix)) {
            const std::size_t end = text.find(kMarkerEnd, p - 1 + kLinkPrefix.size());
            p = end == std::string_view::npos ? length + 1 : end + kMarkerEnd.size() + 1;
            continue;
          }
        } else if (first == kColourMarker) {
          p += 3;
          continue;
        }
      }
      if (v >= width || p >= length) break;
      if (breaks(text[p - 1])) {
        breakP = p;
        breakV = v;
      }
      ++p;
      ++v;
    }
    p = std::min(p, length);
  }
  if (breakP > 0 && text.substr(0, breakP).find_last_not_of(' ') != std::string_view::npos) {
    p = breakP;
    v = breakV;
  }
  rest.text.assign(text.substr(p));
  rest.invisible = 0;
  if (rest.text.empty()) return;
  const int firstInvisible = static_cast<int>(p) - v;
  rest.invisible = static_cast<std::int16_t>(invisibleCount - firstInvisible);
  invisibleCount = static_cast<std::int16_t>(firstInvisible);
  std::string defaultColour;
  if (run.state.cellMode) {
    // Every cell line ends in the default colour; the next line resumes the open one.
    const std::string_view first = text.substr(0, p);
    const std::size_t last = first.rfind(kColourMarker);
    if (last != std::string_view::npos && last + 3 <= first.size()) {
      defaultColour = DefaultColour(run);
      if (first.substr(last, 3) != defaultColour) {
        rest.text.insert(0, first.substr(last, 3));
        rest.invisible = static_cast<std::int16_t>(rest.invisible + 3);
        invisibleCount = static_cast<std::int16_t>(invisibleCount + defaultColour.size());
      } else {
        defaultColour.clear();
      }
    }
  }
  line.resize(p);
  line.append(defaultColour);
}

// Every text line goes out here, after the page check and the blank-line rules of its
// writer: it counts on the page, and text on it ends the top of the page, so that empty lines
// count again.
void LineBuilder::CommitLine(std::string_view text, bool visible) {
  WriteTextLine(run_, text);
  ++linesWritten_;
  if (visible) topOfPage_ = false;
}

int LineBuilder::VisibleLength() const {
  const int length = static_cast<int>(line_.size()) - invisibleCount_;
  return run_.state.cellMode ? length : length + IndentWidth(run_);
}

void LineBuilder::WriteRawLine(std::string_view text) {
  // Written with the table row that holds its marker.
  if (HoldRawLine(run_.state.tables, run_.state.cellMode, text)) return;
  // The page check comes first always, not only before the first line: a link or anchor line
  // written on a full page would otherwise stand a page before its marker.
  CheckPage(false);
  Write(run_, text);
}

void LineBuilder::CheckPage(bool forced) {
  if (!run_.context.options.viewerMode || topOfPage_) return;
  if (!forced && linesWritten_ - pageStartLine_ < SettingsOf(run_).screenLines &&
      !(linesWritten_ == 0 && pageNumber_ == 0)) {
    return;
  }
  topOfPage_ = true;
  ++pageNumber_;
  WriteRawLine(PageMarker(SettingsOf(run_), pageNumber_));
  pageStartLine_ = linesWritten_;
  if (pageNumber_ % 10 == 0) run_.context.host.ShowPageProgress(pageNumber_);
  if (CurrentTable(run_) == nullptr && !line_.str().starts_with(kColourMarker)) {
    // In front of the page's first line, where it takes effect: the colour its text began
    // in, which is the current one unless the colour changed within the line.
    const std::string code = line_.str().find(kColourMarker) == std::string::npos
                                 ? PopColour(run_, false, "")
                                 : lineStartColour_;
    line_ = code + line_.str();
    invisibleCount_ = static_cast<std::int16_t>(invisibleCount_ + code.size());
  }
}

// FlushLine while lines go into a cell of the current table.
void LineBuilder::FlushCellLine() {
  lastLineBlank_ = line_.empty();
  AddLineToCell(run_, *run_.state.tables.currentTable, line_, invisibleCount_);
  line_.clear();
  invisibleCount_ = 0;
  lastWasSpace_ = false;
}

void LineBuilder::FlushLine() {
  FormatterState& s = run_.state;
  if (s.cellMode && s.tables.currentTable != nullptr) {
    FlushCellLine();
    return;
  }
  const std::string_view line = line_;
  const std::string_view trimmed = line.substr(0, line.find_last_not_of(' ') + 1);
  if (trimmed.empty() || trimmed == "\r") line_.clear();
  if (line_.empty() && (lastLineBlank_ || topOfPage_)) return;
  // Markers alone make an empty line that holds a place: where an empty line would be
  // dropped, they wait in the line for the text that follows them.
  const bool placeOnly = !line_.empty() && HoldsOnlyMarkers(line_, invisibleCount_);
  if (placeOnly && (lastLineBlank_ || topOfPage_)) return;
  lastLineBlank_ = line_.empty() || placeOnly;
  CheckPage(false);
  const bool visible = HasVisibleText(line_);
  if (!topOfPage_ || visible) {
    FormatLine(run_, line_, invisibleCount_, SettingsOf(run_).lineWidth, s.alignment, false,
               formattedLine_);
    CommitLine(formattedLine_, visible);
  }
  line_.clear();
  invisibleCount_ = 0;
  lastWasSpace_ = false;
}

void LineBuilder::WrapLine() {
  FormatterState& s = run_.state;
  const int columnWidth = ColumnWidth(run_);
  const int width =
      s.cellMode && columnWidth > 0 ? columnWidth : SettingsOf(run_).lineWidth - IndentWidth(run_);
  if (static_cast<int>(line_.size()) - invisibleCount_ < width) {
    FlushLine();
    return;
  }
  SplitLine(run_, width, line_, invisibleCount_, wrapRest_);
  // The rest begins in the colour the first part ends in (a page check outside tables asks).
  const std::size_t last =
      CurrentTable(run_) == nullptr ? line_.str().rfind(kColourMarker) : std::string::npos;
  const bool colourChanged = last != std::string::npos && last + 3 <= line_.size();
  if (colourChanged) restColour_ = line_.str().substr(last, 3);
  FlushLine();
  if (colourChanged) lineStartColour_ = restColour_;
  line_ = wrapRest_.text;
  invisibleCount_ = wrapRest_.invisible;
}

void LineBuilder::WrapTo(int width) {
  while (!line_.empty() && VisibleLength() > width) {
    const std::size_t before = line_.size();
    WrapLine();
    if (line_.size() >= before) break;  // nothing fitted: the rest goes out as it is
  }
}

void LineBuilder::BreakLine(AppendMode mode) {
  FormatterState& s = run_.state;
  if (!s.scan.elementString.empty() && std::string_view(line_) == s.scan.elementString) return;
  line_.resize(std::string_view(line_).find_last_not_of(' ') + 1);
  if (line_.empty()) return;
  const TableRecord* table = CurrentTable(run_);
  if (table != nullptr && SettingsOf(run_).tableMode != config::TableMode::Alternate) {
    WrapTo(ColumnWidth(run_));
    if (line_.empty()) return;
  }
  Append("\r", mode);
}

void LineBuilder::AppendWholeLine(std::string_view text) {
  FormatterState& s = run_.state;
  if (text == "\r") text = {};
  if (s.cellMode && CurrentTable(run_) != nullptr) {
    line_ = text;
    FlushLine();
    return;
  }
  if (!topOfPage_ && run_.context.options.viewerMode) CheckPage(false);
  const std::string_view trimmed = text.substr(0, text.find_last_not_of(' ') + 1);
  if (trimmed.empty()) {
    if (topOfPage_ || lastLineBlank_) return;
    lastLineBlank_ = true;
  } else {
    lastLineBlank_ = false;
  }
  if (s.alignment == kAlignmentCentre) {
    CommitLine(CentreText(text, SettingsOf(run_).lineWidth + invisibleCount_),
               HasVisibleText(trimmed));
  } else {
    CommitLine(text, HasVisibleText(trimmed));
  }
}

// The columns a character may still take before the line must wrap: past the column width
// in a cell, at LINE_WIDTH with the indent outside.
int LineBuilder::RoomBeforeWrap() const {
  const FormatterState& s = run_.state;
  const int length = static_cast<int>(line_.size()) - invisibleCount_;
  if (!s.cellMode) {
    const int indent = s.indentLevel == 0 ? 0 : IndentWidth(run_);
    return SettingsOf(run_).lineWidth - indent - length;
  }
  const int columnWidth = ColumnWidth(run_);
  if (s.scan.outMode == OutMode::Normal && columnWidth > 0) return columnWidth + 1 - length;
  return SettingsOf(run_).lineWidth - length;
}

// A character, or a blank that passed the blank rules, lands in the line; the line is
// wrapped first when it is full.
void LineBuilder::AppendCharacter(char c) {
  if (RoomBeforeWrap() <= 0) WrapLine();
  lastWasSpace_ = c == ' ';
  line_.push_back(c);
  topOfPage_ = false;
}

// A blank between words: dropped after a blank or on an empty line; in a cell whose line is
// past the column width it wraps the line; at LINE_BREAK or past the long-line limit it ends
// the line; otherwise it lands.
void LineBuilder::AppendBlank() {
  FormatterState& s = run_.state;
  if (lastWasSpace_ || line_.empty()) return;
  const int width = s.cellMode && s.scan.outMode == OutMode::Normal ? ColumnWidth(run_) : 0;
  if (width > 0 && VisibleLength() > width) {
    WrapTo(width);
    if (!line_.empty() && line_.back() != ' ') line_.push_back(' ');
    lastWasSpace_ = true;
  } else if (VisibleLength() >= SettingsOf(run_).lineBreak || line_.size() > kLongLine) {
    FlushLine();
  } else {
    AppendCharacter(' ');
  }
}

// A hard or non-breaking blank: no width test, never dropped.
void LineBuilder::AppendHardBlank() {
  line_.push_back(' ');
  lastWasSpace_ = true;
}

void LineBuilder::AppendInvisible(std::string_view code) {
  line_.append(code);
  invisibleCount_ = static_cast<std::int16_t>(invisibleCount_ + code.size());
}

void LineBuilder::AppendRun(std::string_view text) {
  FormatterState& s = run_.state;
  while (!text.empty()) {
    if (text.front() == ' ') {
      if (s.preformatted) {
        AppendHardBlank();
      } else {
        AppendBlank();
      }
      text.remove_prefix(1);
      continue;
    }
    const int room = RoomBeforeWrap();
    if (room <= 0) {
      AppendCharacter(text.front());
      text.remove_prefix(1);
      continue;
    }
    // The characters that land before the next wrap, in one copy.
    const std::size_t n =
        std::min(static_cast<std::size_t>(room), FirstBlank(text.substr(0, room)));
    line_.append(text.substr(0, n));
    lastWasSpace_ = false;
    topOfPage_ = false;
    text.remove_prefix(n);
  }
}

void LineBuilder::Append(std::string_view text, AppendMode mode) {
  FormatterState& s = run_.state;
  const config::Settings& settings = SettingsOf(run_);
  if (s.captureMode) {
    support::Text& title = run_.context.carry.title;
    if (title.empty() || s.commentMode) return;
    for (const char c : text) title.push_back(Byte(c) < 32 ? ' ' : c);
    return;
  }
  if (mode == AppendMode::WholeLine) {
    AppendWholeLine(text);
    return;
  }
  if (text.empty()) return;
  if (mode == AppendMode::NotBlankBefore) lastLineBlank_ = false;
  std::string prefixed;
  if (markerNext_) {
    invisibleCount_ = static_cast<std::int16_t>(invisibleCount_ + TrimRight(text).size());
    markerNext_ = false;
    if (line_.size() > kLongLine) {
      prefixed = " " + std::string(text);
      text = prefixed;
    }
  }
  std::size_t removedBlanks = 0;
  if (mode == AppendMode::Insert) {
    const std::size_t before = line_.size();
    line_ = TrimRight(line_);
    removedBlanks = before - line_.size();
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsRunByte(text[i])) {
      std::size_t end = i + 1;
      while (end < text.size() && IsRunByte(text[end])) ++end;
      AppendRun(text.substr(i, end - i));
      i = end - 1;
      continue;
    }
    const char c = text[i];
    const unsigned char b = Byte(c);
    if (c == kHardBlank || c == kNonBreakingBlank) {
      AppendHardBlank();
    } else if (c == kTab) {
      // A full line cannot reach the next stop; a TAB_SIZE below 1 counts as 1.
      const std::size_t stop = static_cast<std::size_t>(std::max<int>(settings.tabSize, 1));
      do {
        Append(std::string_view(&kHardBlank, 1), AppendMode::Plain);
      } while (line_.size() % stop != 0 && line_.size() < support::kMaxText);
    } else if (c == kCarriageReturn) {
      if ((line_.empty() && lastLineBlank_) || topOfPage_) continue;
      if (s.cellMode && CurrentTable(run_) != nullptr) {
        // Leniently the empty lines between paragraphs of a cell stay, as outside tables.
        if (line_.empty() && settings.lenientHtml) WantBlankCellLine(*s.tables.currentTable);
        while (!line_.empty()) WrapLine();
      } else {
        FlushLine();
      }
    } else if (c == kFormFeed) {
      if (!s.cellMode) {
        FlushLine();
        CheckPage(true);
      }
    } else if (c == kColourMarker) {
      if (i + 2 >= text.size()) continue;
      // The line's text so far is in the colour before its first change.
      if (!line_.empty() && line_.str().find(kColourMarker) == std::string::npos) {
        lineStartColour_ = PopColour(run_, false, "");
      }
      std::string code;
      if (s.scan.isEndTag) {
        code = PopColour(run_, true, s.scan.elementName);
      } else if (mode == AppendMode::RawColours) {
        code = std::string(text.substr(i, 3));
      } else {
        std::string key = RightAlign(std::to_string(pageNumber_), 6);
        key += RightAlign(std::to_string(linesWritten_ - pageStartLine_ + 1), 6);
        key += ' ';
        key += std::string_view(s.scan.elementName);
        code = PushColour(run_, text[i + 1], text[i + 2], key);
      }
      AppendInvisible(code);
      i += 2;
    } else if (c == kEndOfInput) {
      FlushLine();
      s.scan.endOfInput = true;
      return;
    } else if (b < 32) {
      // other control bytes take no part in the text
    }
  }
  if (mode == AppendMode::SpaceAfter) lastWasSpace_ = true;
  if (mode == AppendMode::BlankLineAfter) lastLineBlank_ = true;
  if (mode == AppendMode::Insert && removedBlanks > 0) {
    Append(std::string(removedBlanks, ' '), AppendMode::Plain);
  }
}

void LineBuilder::ClearLine() {
  line_.clear();
  invisibleCount_ = 0;
}

void LineBuilder::DropTrailingBlanks() { line_ = TrimRight(line_); }

void LineBuilder::SetStateForTest(std::string_view line, std::int16_t invisible, bool lastWasSpace,
                                  bool lastLineBlank, bool topOfPage) {
  line_ = line;
  invisibleCount_ = invisible;
  lastWasSpace_ = lastWasSpace;
  lastLineBlank_ = lastLineBlank;
  topOfPage_ = topOfPage;
}

void LineBuilder::SetPageForTest(std::int32_t pageNumber, std::int32_t linesWritten) {
  pageNumber_ = pageNumber;
  linesWritten_ = linesWritten;
}

}  // namespace formatter
