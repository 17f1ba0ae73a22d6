/*
 * Turns link and anchor attribute values into something a reader can follow. In viewer mode each
 * numbered target yields a raw output line plus an inline marker carrying the same number, taken
 * from running counters in the run's state. Outside viewer mode nothing is numbered, and the host
 * is told of the target only when noteLinks is set.
 */
#include "formatter/links.h"

#include <string>

#include "formatter/formatted_text.h"
#include "formatter/formatter_host.h"
#include "formatter/line_builder.h"
#include "formatter/tag_strings.h"
#include "formatter/text_helpers.h"
#include "support/utilities.h"

namespace formatter {
namespace {

constexpr std::string_view kScriptTarget = "JAVASCRIPT:";

// The marker line goes out first; the marker itself is invisible text in front of the
// link's or anchor's text.
void WriteMarker(FormatterRun& run, const std::string& markerLine, const std::string& marker) {
  run.lines.WriteRawLine(markerLine);
  // The flag applies to the next text appended, so nothing may be appended between this call and
  // the marker.
  run.lines.MarkNext();
  run.lines.Append(marker, AppendMode::SpaceAfter);
}

}  // namespace

void AHref(FormatterRun& run, std::string_view value) {
  if (value.empty()) return;
  EmitAttributeString(run, "");
  if (!run.context.options.viewerMode) {
    if (run.context.options.noteLinks) {
      run.context.host.LinkMet(Unquote(UpperCase(value)), run.state.scan.tagOffset);
    }
    return;
  }
  FormatterState& s = run.state;
  const config::Settings& settings = run.context.settings;
  // With LINK_CASE=KEEP the link line holds the target as written; it is compared in upper
  // case all the same.
  const std::string upper = Unquote(UpperCase(value));
  const std::string target = settings.linkCase == config::LinkCase::Keep ? Unquote(value) : upper;
  // Tested before the count goes up, so it can match only until a first link is numbered; script
  // targets leave the count at 0.
  if (settings.adobeConversion == config::AdobeMode::Auto && s.contents.linkCount == 0 &&
      upper == settings.adobeAutoMatch.str() && s.scan.conversion != nullptr) {
    *s.scan.conversion = true;
  }
  if (upper.starts_with(kScriptTarget)) {
    run.lines.Append(":", AppendMode::SpaceAfter);
    return;
  }
  // Raised before use: the first link is number 1 in both its line and its marker.
  ++s.contents.linkCount;
  const char separator = run.context.utilities.dateSeparator;
  WriteMarker(run, LinkLine(target, separator, s.contents.linkCount), LinkMarker(s.contents.linkCount));
}

void AName(FormatterRun& run, std::string_view value) {
  if (value.empty()) return;
  if (!run.context.options.viewerMode) {
    if (run.context.options.noteLinks) run.context.host.AnchorMet(Unquote(UpperCase(value)));
    return;
  }
  // Anchor names are put in upper case whatever LINK_CASE says.
  const std::string name = Unquote(UpperCase(value));
  FormatterState& s = run.state;
  ++s.contents.anchorCount;
  const char separator = run.context.utilities.dateSeparator;
  WriteMarker(run, AnchorLine(name, separator, s.contents.anchorCount), AnchorMarker(s.contents.anchorCount));
}

}  // namespace formatter
