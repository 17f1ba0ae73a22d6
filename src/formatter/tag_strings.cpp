#include "formatter/tag_strings.h"

#include <string>

#include "formatter/line_builder.h"
#include "formatter/lookups.h"
#include "formatter/text_helpers.h"
#include "support/utilities.h"

namespace formatter {
namespace {

constexpr int kTraceValue = 3;  // TraceLine: an attribute's value

}  // namespace

void EmitAttributeString(FormatterRun& run, std::string_view value) {
  FormatterState& s = run.state;
  if (run.context.utilities.traceOn) {
    support::TraceLine(run.context.utilities, run.context.runtime, value, kTraceValue);
  }
  if (s.scan.currentAttribute == nullptr) return;
  const AttributeStrings& strings = FindAttributeStrings(run, *s.scan.currentAttribute);
  if (strings.configured.empty()) return;  // most attributes of tables show nothing
  if (value.empty()) {
    // Nothing to put in: the string as shown, without a copy.
    if (!strings.shown.empty()) run.lines.Append(strings.shown, AppendMode::Plain);
    return;
  }
  const std::string text =
      ReplacePlaceholder(strings.shown, value, run.context.settings.matchString);
  if (!text.empty()) run.lines.Append(text, AppendMode::Plain);
}

void WritePendingTagText(FormatterRun& run) {
  FormatterState& s = run.state;
  if (s.scan.pendingTagText.empty()) return;
  run.lines.Append(s.scan.pendingTagText, AppendMode::Insert);  // the line builder never changes it
  s.scan.pendingTagText.clear();
}

}  // namespace formatter
