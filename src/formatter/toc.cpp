#include "formatter/toc.h"

#include <algorithm>
#include <string>

#include "config/messages.h"
#include "config/settings.h"
#include "formatter/formatted_text.h"
#include "formatter/formatter_services.h"
#include "formatter/line_builder.h"
#include "formatter/links.h"
#include "formatter/lookups.h"
#include "formatter/tag_strings.h"
#include "formatter/text_helpers.h"
#include "support/utilities.h"

namespace formatter {
namespace {

constexpr std::string_view kHeaderAnchor = "#GEN_TOC_0";
constexpr std::string_view kAnchorStem = "GEN_TOC";
constexpr std::string_view kEntryLabel = "+";
constexpr std::string_view kOpenLevel = "<uL>";
constexpr std::string_view kCloseLevel = "</UL>";
constexpr std::string_view kPageEnd = "</HTML>";
constexpr int kTraceSet = 0;  // TraceLine kinds
constexpr int kTraceStar = 1;

TocPageFile* PageOf(const FormatterRun& run) { return run.context.tocPage; }

// The page is read again as markup: "<" and "&" of a heading would start a tag or an entity
// there (a "<!--" would swallow the rest of the page), so they go as character references.
std::string PageText(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    if (c == '<') {
      escaped += "&#60;";
    } else if (c == '&') {
      escaped += "&#38;";
    } else {
      escaped.push_back(c);
    }
  }
  return escaped;
}

void CreatePage(FormatterRun& run) {
  FormatterState& s = run.state;
  s.contents.tocFileName = run.context.settings.temporaryDirectory.str() + std::string(kTocPageName);
  s.contents.tocFileOpen = PageOf(run) != nullptr && PageOf(run)->Create(s.contents.tocFileName);
  std::string first(1, kFormFeed);
  first += "<HTML><BR>&nbsp;&nbsp;<A NAME=\"GEN_TOC_0\">";
  first += Message(run, "X20");
  first += "</A><HR>";
  WriteTocLine(run, first);
}

void ClosePage(FormatterRun& run) {
  FormatterState& s = run.state;
  if (s.contents.tocFileOpen && PageOf(run) != nullptr) PageOf(run)->Close();
  s.contents.tocFileOpen = false;
}

// The tag being dispatched while a generated link goes through the A element.
struct DispatchedTag {
  support::Name elementName;
  support::Name attributeName;
  support::Text attributeValue;
  support::Name elementString;
  support::Name pendingTagText;
  const config::ElementDef* currentElement;
  const config::ElementAttributeDef* currentAttribute;
  bool isEndTag;
  bool valueWanted;
};

DispatchedTag SaveTag(const FormatterState& s) {
  return {s.scan.elementName,      s.scan.attributeName,  s.scan.attributeValue,
          s.scan.elementString,    s.scan.pendingTagText, s.scan.currentElement,
          s.scan.currentAttribute, s.scan.isEndTag,       s.scan.valueWanted};
}

void RestoreTag(FormatterRun& run, const DispatchedTag& tag) {
  FormatterState& s = run.state;
  s.scan.elementName = tag.elementName;
  s.scan.attributeName = tag.attributeName;
  s.scan.attributeValue = tag.attributeValue;
  s.scan.elementString = tag.elementString;
  s.scan.pendingTagText = tag.pendingTagText;
  s.scan.currentElement = tag.currentElement;
  s.scan.currentAttribute = tag.currentAttribute;
  s.scan.isEndTag = tag.isEndTag;
  s.scan.valueWanted = tag.valueWanted;
  support::Utilities& utilities = run.context.utilities;
  support::TraceLine(utilities, run.context.runtime, s.scan.elementName, kTraceSet);
  if (FindElement(run, s.scan.elementName).found) {
    support::TraceLine(utilities, run.context.runtime, "", kTraceStar);
  }
}

// The generated start tag ends here: what its start string left after "%S" follows the
// attributes' text, as at the end of a scanned tag.
void EndGeneratedTag(FormatterRun& run) { WritePendingTagText(run); }

}  // namespace

bool FileTocPage::Create(std::string_view name) {
  Delete();  // an earlier page of this run is replaced
  std::string made;
  writer_ = files_.CreateTemporaryText(name, made);
  if (writer_.IsOpen()) madeName_ = made;
  closeError_ = 0;
  return writer_.IsOpen();
}

void FileTocPage::WriteLine(std::string_view line) {
  if (writer_.IsOpen()) writer_.WriteLine(line);
}

void FileTocPage::Close() {
  if (!writer_.IsOpen()) return;
  const int error = writer_.Close();
  if (closeError_ == 0) closeError_ = error;
}

void FileTocPage::Delete() {
  writer_.Close();
  if (!madeName_.empty()) files_.DeleteFile(madeName_, false, "");
  madeName_.clear();
}

void WriteTocLine(FormatterRun& run, std::string_view text) {
  if (run.state.contents.tocFileOpen && PageOf(run) != nullptr) PageOf(run)->WriteLine(text);
}

void WriteTocLink(FormatterRun& run, TocLinkForm form, const TagDispatch& dispatch) {
  FormatterState& s = run.state;
  const DispatchedTag tag = SaveTag(s);
  s.scan.elementName = "A";
  s.scan.attributeValue = s.contents.headingAnchor;
  std::string label;
  if (form == TocLinkForm::Header) {
    run.lines.Append("\r\r", AppendMode::Plain);
    s.scan.attributeName = "HREF";
    dispatch.Element(run);
    dispatch.Attribute(run);
    label = Message(run, "X20");
  } else {
    // The heading's own line ends come before its "+": after it they would be dropped, and
    // the heading would join the line in front of it.
    const std::string& start = tag.elementString.str();
    run.lines.Append(std::string_view(start).substr(0, start.find_first_not_of('\r')),
                     AppendMode::Plain);
    run.lines.Append(" ", AppendMode::Plain);
    s.scan.attributeName = "NAME";
    dispatch.Element(run);
    dispatch.Attribute(run);
    s.scan.attributeName = "HREF";
    s.scan.attributeValue = "#" + s.contents.headingAnchor.str();
    dispatch.Attribute(run);
    label = kEntryLabel;
  }
  EndGeneratedTag(run);
  run.lines.Append(label, AppendMode::Plain);
  s.scan.elementName = "/A";
  dispatch.Element(run);
  if (form == TocLinkForm::Header) {
    run.lines.SetTopOfPage(false);
    run.lines.Append("\r\r", AppendMode::Plain);
  } else {
    run.lines.Append(std::string_view(&kNonBreakingBlank, 1), AppendMode::Plain);
    // Keeps the heading's own line ends from parting it from its "+".
    run.lines.SetTopOfPage(true);
  }
  RestoreTag(run, tag);
}

void WriteHeadingAnchor(FormatterRun& run) {
  FormatterState& s = run.state;
  // As for the entry's link: the heading's own line ends first, and none after the anchor.
  const std::string_view start = s.scan.elementString;
  run.lines.Append(start.substr(0, std::min(start.find_first_not_of('\r'), start.size())),
                   AppendMode::Plain);
  AName(run, s.contents.headingAnchor);
  run.lines.SetTopOfPage(true);
}

void StartTocEntry(FormatterRun& run, int level, const TagDispatch& dispatch) {
  FormatterState& s = run.state;
  const config::Settings& settings = run.context.settings;
  // Not at the end of the HTML element (level 0): the page starts with a form feed of its
  // own, and a second one would leave an empty page between the document and its contents.
  if (settings.tocEntryOnNewScreen && !run.context.carry.headingJustEnded && level > 0 &&
      (level > 1 || run.lines.pageNumber() > 1)) {
    run.lines.Append(std::string_view(&kFormFeed, 1), AppendMode::Plain);
  }
  // Without the table of contents a heading may still get its anchor, in the viewer only.
  const bool anchorOnly =
      !settings.generateToc && settings.headingAnchors && run.context.options.viewerMode;
  if (!settings.generateToc && !anchorOnly) return;
  if (s.contents.tocDepth == 0 && !anchorOnly) {
    CreatePage(run);
    s.contents.headingAnchor = kHeaderAnchor;
    WriteTocLink(run, TocLinkForm::Header, dispatch);
  }
  if (level < s.contents.tocDepth) {
    while (s.contents.tocDepth > level) {
      --s.contents.tocDepth;
      WriteTocLine(run, kCloseLevel);
    }
    if (level > 0) ++s.contents.headingCounters[level];
  } else if (level == s.contents.tocDepth) {
    ++s.contents.headingCounters[level];
  } else {
    while (s.contents.tocDepth < level) {
      ++s.contents.tocDepth;
      s.contents.headingCounters[s.contents.tocDepth] = 1;
      WriteTocLine(run, kOpenLevel);
    }
  }
  // No entry is written without the page, so no text is collected for one.
  s.contents.collectingHeading = !anchorOnly;
  s.contents.headingText.clear();
  if (level == 0) return;
  std::string anchor(kAnchorStem);
  for (int n = 1; n <= s.contents.tocDepth; ++n) anchor += "_" + std::to_string(s.contents.headingCounters[n]);
  s.contents.headingAnchor = anchor;
  if (anchorOnly) {
    WriteHeadingAnchor(run);
  } else {
    WriteTocLink(run, TocLinkForm::Entry, dispatch);
  }
}

void EndTocEntry(FormatterRun& run) {
  FormatterState& s = run.state;
  run.context.carry.headingJustEnded = true;
  if (!run.context.settings.generateToc) return;
  std::string entry(static_cast<std::size_t>(std::max(0, run.context.settings.indent * s.contents.tocDepth)),
                    ' ');
  entry += "<LI><A HREF=\"#";
  entry += s.contents.headingAnchor.str();
  entry += "\">";
  entry += PageText(TrimLeft(TrimRight(s.contents.headingText)));
  entry += "</A></LI>";
  WriteTocLine(run, entry);
  s.contents.collectingHeading = false;
}

void FinishTocPage(FormatterRun& run, const TagDispatch& dispatch) {
  FormatterState& s = run.state;
  if (!run.context.settings.generateToc || s.contents.tocDepth <= 0) return;
  StartTocEntry(run, 0, dispatch);
  WriteTocLine(run, kPageEnd);
  ClosePage(run);
  s.contents.tocDepth = 1;
}

}  // namespace formatter
