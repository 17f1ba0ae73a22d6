/*
 * Turns the tags and attributes that the scanner has collected into state changes and text for the
 * line builder. DispatchElement looks up the element, runs its start or end procedure and then
 * writes its string. An attribute takes two calls, MatchAttribute once its name is known and
 * ApplyAttributeValue once its value is, and both lead to RunAttributeProcedure. The steps hand
 * data to each other through run.state.scan, so an element has to be dispatched before its
 * attributes, and a name matched before its value is applied.
 */
#include "formatter/element_dispatch.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "config/markup_tables.h"
#include "formatter/entities.h"
#include "formatter/formatter_services.h"
#include "formatter/line_builder.h"
#include "formatter/links.h"
#include "formatter/lists.h"
#include "formatter/lookups.h"
#include "formatter/table_layout.h"
#include "formatter/tag_strings.h"
#include "formatter/text_helpers.h"
#include "formatter/toc.h"
#include "support/utilities.h"

namespace formatter {
namespace {

using config::ProcedureId;

// What the heading procedures generate goes through the dispatch of document tags.
class DocumentDispatch final : public TagDispatch {
 public:
  void Element(FormatterRun& run) const override { DispatchElement(run); }
  void Attribute(FormatterRun& run) const override { MatchAttribute(run); }
};
// Holds no state, so one constant serves every run.
const DocumentDispatch kDocumentDispatch{};

constexpr std::size_t kTitleShown = 50;  // longer titles are shown cut, with "..."
constexpr std::size_t kTitleKept = 230;  // and written in full, up to this, into the text
constexpr int kHeaderWidth = 80;         // the viewer's header line centres the title

// The cast checks nothing, so the switches below need their default branch for ids they don't
// handle.
ProcedureId Id(int procedure) { return static_cast<ProcedureId>(procedure); }

// GEN_LVL_1..9 give their level, every other id 0.
int HeadingLevel(int procedure) {
  // Counts on the GEN_LVL ids being consecutive: GEN_LVL_1 gives 1 and the id eight above it gives
  // 9, while an id just below gives 0 and is rejected by the range check.
  const int level = procedure - static_cast<int>(ProcedureId::GEN_LVL_1) + 1;
  return level >= 1 && level <= kMaxHeadingLevels ? level : 0;
}

// The element trace of option XE, by the kinds of TraceLine.
void Trace(FormatterRun& run, std::string_view text, int kind) {
  if (!run.context.utilities.traceOn) return;  // a call per tag and attribute otherwise
  support::TraceLine(run.context.utilities, run.context.runtime, text, kind);
}
// DispatchElement traces a tag's name with the first kind and adds a star when the lookup found
// it; MatchAttribute does the same with the third kind for attribute names.
constexpr int kTraceSet = 0;
constexpr int kTraceStar = 1;
constexpr int kTraceWord = 4;

std::string ColoursAsSet(FormatterRun& run, std::string text) {
  if (!run.context.settings.useColors && !text.empty()) return StripColourCodes(text);
  return text;
}

// Compares exactly, so the caller has to upper-case and unquote the value first. An unknown word
// gives kAlignNone, which ColumnAlign takes as "leave the default alone".
std::uint8_t AlignmentCode(std::string_view value) {
  if (value == "CENTER") return kAlignCentre;
  if (value == "RIGHT") return kAlignRight;
  if (value == "LEFT") return kAlignLeft;
  return kAlignNone;
}

// COL_ALIGN: the default alignment of the current column, for its later cells and for cells
// without an alignment of their own.
void ColumnAlign(FormatterRun& run, std::string_view value) {
  const std::string v = Unquote(UpperCase(value));
  TableRecord* table = run.state.tables.currentTable;
  if (v.empty() || table == nullptr || table->currentColumn == nullptr) return;
  const std::uint8_t align = AlignmentCode(v);
  if (align != kAlignNone) table->currentColumn->defaultAlign = align;
}

// The result true makes DispatchElement skip the element's end string: a long title has it merged
// into fullText here, and a short one goes without it.
bool EndTitle(FormatterRun& run) {
  FormatterState& s = run.state;
  support::Text& title = run.context.carry.title;
  s.captureMode = false;
  title = TrimLeft(title);
  std::string fullText;
  // A title of 50 characters stays whole. One of 300 is first cut to 230 plus dots for the text,
  // then to 50 plus dots for the header line. The text has to be built before the second cut, or
  // it would get the short form.
  if (title.size() > kTitleShown) {
    if (title.size() > kTitleKept) title = title.str().substr(0, kTitleKept) + "...";
    const std::string endString =
        s.scan.currentElement != nullptr ? EndStringOf(run, *s.scan.currentElement) : std::string();
    fullText =
        ReplacePlaceholder(ColoursAsSet(run, endString), title, run.context.settings.matchString);
    fullText += '\r';
    title = title.str().substr(0, kTitleShown) + "...";
  }
  // A title of 20 characters gets (80 - 20) / 2 = 30 blanks in front; a cut one has 53 characters
  // and gets 13, the odd blank being lost to integer division.
  const int blanks = (kHeaderWidth - static_cast<int>(title.size())) / 2;
  if (blanks > 0) title = std::string(static_cast<std::size_t>(blanks), ' ') + title.str();
  if (!fullText.empty()) run.lines.Append(fullText, AppendMode::Plain);
  return true;
}

}  // namespace

namespace {

// The switches of RunStartProcedure and RunEndProcedure, run in place by the dispatch of every
// tag: most tags have a procedure.
[[gnu::always_inline]] inline void StartProcedure(FormatterRun& run, int procedure) {
  FormatterState& s = run.state;
  TableRecord* table = s.tables.currentTable;
  switch (Id(procedure)) {
    case ProcedureId::CAPS:
      s.capsMode = true;
      break;
    case ProcedureId::CENTER:
      run.lines.BreakLine(AppendMode::NotBlankBefore);
      // Once a column is open, centring applies to the current cell only, and is dropped when
      // there is none; otherwise it applies to the running text.
      if (table != nullptr && table->currentColumnNo > 0) {
        if (table->currentCell != nullptr) table->currentCell->align = kAlignCentre;
      } else {
        s.alignment = kAlignmentCentre;
      }
      break;
    case ProcedureId::CENTER_NTB:
      s.alignment = kAlignmentCentre;
      s.cellMode = false;
      break;
    case ProcedureId::COMMENT:
      // A hidden element inside a hidden one (a STYLE in an SVG) leaves the outer one's end
      // to show the text again.
      if (run.context.settings.lenientHtml) {
        if (s.commentMode) break;
        s.commentOpener = s.scan.elementName;
      }
      s.captureMode = true;
      s.commentMode = true;
      break;
    case ProcedureId::HTML:
      run.lines.BreakLine(AppendMode::Plain);
      // Text inside HTML flows; the end procedure turns preformatted back on for what follows the
      // element.
      s.preformatted = false;
      break;
    case ProcedureId::PRE:
      run.lines.BreakLine(AppendMode::Plain);
      s.preformatted = true;
      break;
    case ProcedureId::TITLE:
      // A TITLE inside a hidden element (an SVG's) is no document title.
      if (s.commentMode && run.context.settings.lenientHtml) break;
      run.lines.Append("\r", AppendMode::Plain);
      s.captureMode = true;
      run.context.carry.title.clear();
      // EndTitle trims this blank off again before it measures the title.
      run.context.carry.title.push_back(' ');
      break;
    case ProcedureId::ENTITY:
      // From here the scanner's text gathers in entityName until the end tag calls
      // EmitCollectedEntities, which also restores the normal mode.
      s.scan.outMode = OutMode::CollectEntity;
      break;
    case ProcedureId::TABLE:
      StartTable(run);
      break;
    // Cells have no case in EndProcedure, so their end tags change nothing there.
    case ProcedureId::TABLE_CELL:
    case ProcedureId::TABLE_HDR:
      StartTableCell(run);
      break;
    case ProcedureId::TABLE_ROW:
      StartTableRow(run);
      break;
    case ProcedureId::HR:
      StartHorizontalRule(run);
      break;
    case ProcedureId::LIST:
      StartList(run, false);
      break;
    case ProcedureId::LIST_ORD:
      StartList(run, true);
      break;
    case ProcedureId::LIST_ITEM:
      StartListItem(run);
      break;
    case ProcedureId::SUP_INDENT:
      SupIndent(run);
      break;
    default:
      // Reached by all ids without a case above; those outside the heading range give level 0 and
      // do nothing.
      if (const int level = HeadingLevel(procedure); level > 0)
        StartTocEntry(run, level, kDocumentDispatch);
      break;
  }
}

[[gnu::always_inline]] inline bool EndProcedure(FormatterRun& run, int procedure) {
  // True tells the dispatch not to write the end string; only TITLE gives it.
  FormatterState& s = run.state;
  TableRecord* table = s.tables.currentTable;
  switch (Id(procedure)) {
    case ProcedureId::CAPS:
      s.capsMode = false;
      break;
    case ProcedureId::CENTER:
      run.lines.BreakLine(AppendMode::Plain);
      if (table != nullptr) {
        if (table->currentCell != nullptr) table->currentCell->align = kAlignNone;
      } else {
        s.alignment = 0;
      }
      break;
    case ProcedureId::CENTER_NTB:
      run.lines.BreakLine(AppendMode::Plain);
      s.alignment = kAlignmentLeft;
      // The start procedure switched cell mode off to centre outside the table's layout; it comes
      // back only while a table is still open.
      if (table != nullptr) s.cellMode = true;
      break;
    case ProcedureId::COMMENT:
      // The dispatch has already taken the slash off elementName, so it compares directly with the
      // opener: with SVG as opener, the end of STYLE changes nothing and the end of SVG shows text
      // again.
      if (run.context.settings.lenientHtml && s.commentMode &&
          std::string_view(s.commentOpener) != std::string_view(s.scan.elementName)) {
        break;
      }
      s.captureMode = false;
      s.commentMode = false;
      break;
    case ProcedureId::HTML:
      run.lines.BreakLine(AppendMode::Plain);
      s.preformatted = true;
      FinishTocPage(run, kDocumentDispatch);
      break;
    case ProcedureId::PRE:
      run.lines.BreakLine(AppendMode::Plain);
      s.preformatted = false;
      break;
    case ProcedureId::TITLE:
      // The start procedure skipped this title too, so carry.title still holds the document's own
      // one and must not be trimmed and centred a second time.
      if (s.commentMode && run.context.settings.lenientHtml) return true;
      return EndTitle(run);
    case ProcedureId::ENTITY:
      EmitCollectedEntities(run);
      break;
    case ProcedureId::TABLE:
      EndTable(run);
      break;
    case ProcedureId::TABLE_ROW:
      EndTableRow(run);
      break;
    // Both kinds of list end alike; EndList is not told which kind the tag named.
    case ProcedureId::LIST:
    case ProcedureId::LIST_ORD:
      EndList(run);
      break;
    default:
      if (HeadingLevel(procedure) > 0) EndTocEntry(run);
      break;
  }
  return false;
}

// EmitElementString, in place in the dispatch.
[[gnu::always_inline]] inline void WriteElementString(FormatterRun& run) {
  // Splits the string at its first %S: for "ab%Scd", "ab" is written now and "cd" waits in
  // pendingTagText for the end of the tag, after the attributes have had their turn.
  FormatterState& s = run.state;
  if (s.scan.elementString.empty()) return;
  const std::string_view text = s.scan.elementString;
  const std::size_t split = text.find("%S");
  if (split != std::string_view::npos) {
    // The tail has to be copied before the resize, because text is a view into the very string
    // that is shortened.
    s.scan.pendingTagText = text.substr(split + 2);
    s.scan.elementString.resize(split);
  }
  if (s.scan.isEndTag) {
    // The line builder only reads elementString, so it is appended in place.
    run.lines.Append(s.scan.elementString, AppendMode::Plain);
    return;
  }
  // The count of leading characters to leave out, used as the start of the substr below, so it
  // must not exceed the string's length.
  const std::size_t dropped = ItemLineEnds(run, s.scan.elementString);
  // Read before the Append, which can change the line; StartStringWritten needs to know whether
  // the line had text before this string.
  const bool lineBefore = !run.lines.line().empty();
  const std::string_view written = std::string_view(s.scan.elementString).substr(dropped);
  run.lines.Append(written, AppendMode::SpaceAfter);
  if (s.contents.termOpen) StartStringWritten(run, lineBefore, written);
}

}  // namespace

void DispatchElement(FormatterRun& run) {
  FormatterState& s = run.state;
  const bool traceOn = run.context.utilities.traceOn;  // read once: nothing here sets it
  // Names are looked up upper-cased, and an end tag's "/" is no part of its name.
  std::array<char, support::Name::kLimit> upper;
  // The folded name goes into a local buffer, so the view later assigned to elementName does not
  // point into elementName itself. Characters beyond the buffer's size are cut.
  const std::string_view tagName = s.scan.elementName;
  const std::size_t size = std::min(tagName.size(), upper.size());
  for (std::size_t i = 0; i < size; ++i) {
    const char c = tagName[i];
    upper[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  if (traceOn) Trace(run, std::string_view(upper.data(), size), kTraceSet);
  // For "/td" the buffer holds "/TD": isEndTag becomes true, one character is skipped and "TD" is
  // looked up.
  s.scan.isEndTag = size > 0 && upper[0] == '/';
  const std::size_t skip = s.scan.isEndTag ? 1 : 0;
  const std::string_view name(upper.data() + skip, size - skip);
  const ElementLookup& lookup = FindElement(run, name);
  s.scan.elementName = name;
  s.scan.currentElement = lookup.record;
  // A record alone does not prove a match, since a default element can stand in for an unknown
  // name (see MatchAttribute), so the star depends on found.
  if (traceOn && lookup.found) Trace(run, "", kTraceStar);
  // Leftovers of the previous tag: without this its attribute could take a value of this one, and
  // its %S tail could be written again.
  s.scan.currentAttribute = nullptr;
  s.scan.pendingTagText.clear();
  // This and the item check come before the test for a record, so they also see tags that have
  // none.
  if (run.context.settings.lenientHtml) FormControlTag(run, name, s.scan.isEndTag);
  if (s.contents.itemStart) CheckItemLine(run);
  if (s.scan.currentElement == nullptr) {
    // Without any element record, elements have no procedures and no strings.
    s.scan.elementString.clear();
    return;
  }
  const config::ElementDef& element = *s.scan.currentElement;
  // Stored before the procedure runs, and read again afterwards: what a procedure leaves in
  // elementString is what gets written.
  s.scan.elementString = s.scan.isEndTag ? lookup.endString : lookup.startString;
  // 0 stands for no procedure, and end tags get it too, which keeps them out of the ItemStarted
  // calls at the end.
  const int startProcedure = s.scan.isEndTag ? 0 : StartProcedureOf(element);
  if (!s.scan.isEndTag) {
    if (startProcedure != 0) StartProcedure(run, startProcedure);
  } else if (EndProcedureOf(element) != 0 && EndProcedure(run, EndProcedureOf(element))) {
    return;
  }
  // Most elements have no string; the call is saved for them.
  if (!s.scan.elementString.empty()) WriteElementString(run);
  // Called after the start string, so that text is already with the line builder when the item
  // counts as started.
  if (startProcedure == static_cast<int>(ProcedureId::LIST_ITEM)) ItemStarted(run, false);
  if (startProcedure == static_cast<int>(ProcedureId::SUP_INDENT)) ItemStarted(run, true);
}

void EmitElementString(FormatterRun& run) { WriteElementString(run); }

void MatchAttribute(FormatterRun& run) {
  FormatterState& s = run.state;
  if (s.scan.attributeName.empty()) return;
  // An unknown attribute leaves currentAttribute on the tag's previous one; with valueWanted off,
  // its value is not handed to that attribute's procedure.
  s.scan.valueWanted = false;
  s.scan.attributeName.make_upper();
  Trace(run, s.scan.attributeName, kTraceWord);
  if (s.scan.currentElement == nullptr || IsDefaultElement(run, s.scan.currentElement)) return;
  const config::ElementAttributeDef* record =
      FindAttribute(run, *s.scan.currentElement, s.scan.elementName, s.scan.attributeName);
  if (record == nullptr) return;
  s.scan.currentAttribute = record;
  // Set before the procedure runs, because OUT_DATA turns it off again at once. The procedure runs
  // here on the name alone and a second time when the value arrives.
  s.scan.valueWanted = true;
  RunAttributeProcedure(run);
  Trace(run, "", kTraceStar);
}

void ApplyAttributeValue(FormatterRun& run) {
  FormatterState& s = run.state;
  if (s.scan.valueWanted) {
    // Inside a declaration the value is still used up, but no procedure sees it.
    s.scan.valueWanted = false;
    if (!s.scan.inDeclaration) {
      if (std::string_view(s.scan.attributeValue).find('&') != std::string_view::npos) {
        s.scan.attributeValue = ResolveEntityReferences(run, s.scan.attributeValue);
      }
      RunAttributeProcedure(run);
    }
  }
  // Runs for unmatched attributes too, and before the clearing below, as it needs both name and
  // value. References are resolved by then only if the attribute was matched.
  if (s.form.inputOpen) NoteInputAttribute(run);
  // The next MatchAttribute runs its procedure before a value exists and relies on finding this
  // empty.
  s.scan.attributeValue.clear();
  s.scan.attributeName.clear();
}

// The procedures never change the value while they read it.
void RunAttributeProcedure(FormatterRun& run) {
  RunAttributeProcedure(run, run.state.scan.attributeValue);
}

void RunAttributeProcedure(FormatterRun& run, std::string_view value) {
  FormatterState& s = run.state;
  if (s.scan.currentAttribute == nullptr) return;
  const ProcedureId procedure = Id(ProcedureOf(*s.scan.currentAttribute));
  // Every procedure but OUT_DATA does nothing without a value; MatchAttribute calls them
  // before the value, once per attribute.
  if (value.empty() && procedure != ProcedureId::OUT_DATA) return;
  switch (procedure) {
    case ProcedureId::OUT_TEXT: {
      const std::string v = Unquote(value);
      // A value of just two quotes passes the empty check above but can unquote to nothing, hence
      // the second test.
      if (!v.empty()) EmitAttributeString(run, v);
      break;
    }
    case ProcedureId::OUT_DATA:
      // Needs no value: the mode switches as soon as the name is matched, and with valueWanted off
      // ApplyAttributeValue does not run the procedure again.
      s.scan.outMode = OutMode::DirectData;
      s.scan.valueWanted = false;
      break;
    case ProcedureId::A_LANG: {
      const std::string v = Unquote(UpperCase(value));
      if (!v.empty()) SelectLanguage(run, v);
      break;
    }
    case ProcedureId::COL_ALIGN:
      ColumnAlign(run, value);
      break;
    case ProcedureId::TAB_COLS:
      TabCols(run, value);
      break;
    case ProcedureId::TAB_WIDTH:
      TabWidth(run, value);
      break;
    case ProcedureId::CEL_WIDTH:
      CelWidth(run, value);
      break;
    case ProcedureId::CEL_ALIGN:
      CelAlign(run, value);
      break;
    case ProcedureId::CEL_TITLE:
      CelTitle(run, value);
      break;
    case ProcedureId::TAB_BORDER:
      TabBorder(run, value);
      break;
    case ProcedureId::CEL_COLSP:
      CelColsp(run, value);
      break;
    case ProcedureId::CEL_ROWSP:
      CelRowsp(run, value);
      break;
    case ProcedureId::TAB_RULES:
      TabRules(run, value);
      break;
    case ProcedureId::TAB_FRAME:
      TabFrame(run, value);
      break;
    case ProcedureId::A_HREF:
      AHref(run, value);
      break;
    case ProcedureId::A_NAME:
      AName(run, value);
      break;
    default:
      break;
  }
}

void RunStartProcedure(FormatterRun& run, int procedure) { StartProcedure(run, procedure); }

bool RunEndProcedure(FormatterRun& run, int procedure) { return EndProcedure(run, procedure); }

void EmitCollectedEntities(FormatterRun& run) {
  FormatterState& s = run.state;
  // Outside entity collection a stray end tag does nothing, and so does a second call, since the
  // mode is reset below.
  if (s.scan.outMode != OutMode::CollectEntity) return;
  // Works on a copy, because ResolveEntity takes its name from entityName, which is overwritten
  // for each piece.
  std::string rest = s.scan.entityName.str();
  if (rest.find(';') != std::string::npos) {
    // "amp;lt;gt" gives three appends: amp and lt from the loop, then gt as the rest without a
    // semicolon. With a closing semicolon the rest is empty and nothing more is written.
    for (std::size_t semi = rest.find(';'); semi != std::string::npos; semi = rest.find(';')) {
      s.scan.entityName = rest.substr(0, semi);
      rest.erase(0, semi + 1);
      run.lines.Append(ResolveEntity(run), AppendMode::Plain);
    }
    if (!rest.empty()) {
      s.scan.entityName = rest;
      run.lines.Append(ResolveEntity(run), AppendMode::Plain);
    }
  } else {
    // Without a semicolon the whole collected text is one name, resolved even when it is empty.
    run.lines.Append(ResolveEntity(run), AppendMode::Plain);
  }
  s.scan.entityName.clear();
  s.scan.outMode = OutMode::Normal;
}

}  // namespace formatter
