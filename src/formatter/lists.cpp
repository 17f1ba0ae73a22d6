#include "formatter/lists.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

#include "formatter/line_builder.h"

namespace formatter {
namespace {

// Levels 1..9 have a counter; deeper levels still indent but keep none.
bool HasCounter(std::int16_t level) { return level >= 1 && level <= kMaxListLevels; }

}  // namespace

void StartList(FormatterRun& run, bool ordered) {
  FormatterState& s = run.state;
  run.lines.BreakLine(AppendMode::BlankLineAfter);
  ++s.contents.listLevel;
  s.indentLevel = s.contents.listLevel;
  if (HasCounter(s.contents.listLevel)) s.contents.listCounters[s.contents.listLevel] = ordered ? 1 : 0;
}

void EndList(FormatterRun& run) {
  FormatterState& s = run.state;
  // The outermost list keeps the empty line that a heading or paragraph after it asks for.
  const bool nested = s.contents.listLevel > 1 || run.context.settings.lenientHtml;
  run.lines.BreakLine(nested ? AppendMode::Plain : AppendMode::BlankLineAfter);
  if (s.contents.listLevel > 0) {
    --s.contents.listLevel;
    s.indentLevel = s.contents.listLevel;
  }
}

void StartListItem(FormatterRun& run) {
  FormatterState& s = run.state;
  run.lines.BreakLine(AppendMode::BlankLineAfter);
  // Outside any list there is no counter to read: the item is unordered.
  if (HasCounter(s.contents.listLevel) && s.contents.listCounters[s.contents.listLevel] > 0) {
    std::int16_t& counter = s.contents.listCounters[s.contents.listLevel];
    run.context.carry.hangingIndent = true;
    run.context.carry.termOutdent = false;
    std::array<char, 8> mark;  // up to 32767, ". "
    char* end = std::to_chars(mark.data(), mark.data() + 5, counter).ptr;
    *end++ = '.';
    *end++ = ' ';
    run.lines.Append(std::string_view(mark.data(), end - mark.data()), AppendMode::Plain);
    ++counter;
  } else {
    run.lines.Append("+", AppendMode::SpaceAfter);
  }
}

void SupIndent(FormatterRun& run) {
  FormatterState& s = run.state;
  // The line before the term is ended first, so that the outdent is the term's; the term's
  // own line end then adds no empty line.
  run.lines.BreakLine(AppendMode::BlankLineAfter);
  run.context.carry.hangingIndent = true;
  if (run.context.settings.lenientHtml) {
    // The term at its list's edge, the description a step further in than the list.
    s.indentLevel = static_cast<std::int16_t>(s.contents.listLevel + 1);
    run.context.carry.termOutdent = true;
  }
}

namespace {

int VisibleBytes(const LineBuilder& lines) {
  return static_cast<int>(lines.line().size()) - lines.invisibleCount();
}

// Markers and colours (an item's ID, a heading's colour, a page's colour) may have joined
// the line, nothing that takes a column: text that came would have lengthened it, and a line
// written in between would have been counted.
bool ItemLineHolds(const FormatterRun& run) {
  const FormatterState& s = run.state;
  return s.contents.itemStart && s.contents.itemLinesWritten == run.lines.linesWritten() &&
         s.contents.itemVisible == VisibleBytes(run.lines);
}

void HoldItemLine(FormatterRun& run) {
  FormatterState& s = run.state;
  s.contents.itemStart = true;
  s.contents.itemVisible = VisibleBytes(run.lines);
  s.contents.itemLinesWritten = run.lines.linesWritten();
}

}  // namespace

void CheckItemLine(FormatterRun& run) {
  if (run.state.contents.itemStart && !ItemLineHolds(run)) run.state.contents.itemStart = false;
}

void ItemStarted(FormatterRun& run, bool term) {
  if (term) {
    run.state.contents.termOpen = true;
  } else {
    HoldItemLine(run);
  }
}

std::size_t ItemLineEnds(FormatterRun& run, std::string_view startString) {
  if (startString.empty() || startString.front() != '\r') return 0;
  if (ItemLineHolds(run)) return std::min(startString.find_first_not_of('\r'), startString.size());
  run.state.contents.itemStart = false;
  return 0;
}

void StartStringWritten(FormatterRun& run, bool lineBefore, std::string_view startString) {
  FormatterState& s = run.state;
  if (!s.contents.termOpen || startString.find('\r') == std::string_view::npos) return;
  s.contents.termOpen = false;
  // The term's line is ended: its description's first block follows without an empty line.
  if (lineBefore && run.lines.line().empty()) HoldItemLine(run);
}

}  // namespace formatter
