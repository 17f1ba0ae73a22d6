#include "formatter/lists.h"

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
  run.lines.BreakLine(s.contents.listLevel > 1 ? AppendMode::Plain : AppendMode::BlankLineAfter);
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

void SupIndent(FormatterRun& run) { run.context.carry.hangingIndent = true; }

}  // namespace formatter
