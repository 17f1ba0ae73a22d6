// Lists: indentation by nesting level, item marks ("+" or the item's number) and the
// one-shot hanging indent.
#pragma once
#include "formatter/formatter_state.h"

namespace formatter {

/// LIST and LIST_ORD start: one level deeper; an ordered list numbers its items from 1.
void StartList(FormatterRun& run, bool ordered);
/// LIST and LIST_ORD end: one level back; the outer list's counter is untouched.
void EndList(FormatterRun& run);
/// LIST_ITEM start: "+" for an unordered item (or one outside any list), else the number
/// and ". " with a hanging indent. Levels past 9 keep no counter and are marked "+".
void StartListItem(FormatterRun& run);
/// SUP_INDENT start: the line in progress is ended; the next indented line stands one step
/// out, plus one blank (with LENIENT_HTML: at the list's edge, its followers a step in).
void SupIndent(FormatterRun& run);

/// At every tag: forgets the item's line once text or a line came after it.
void CheckItemLine(FormatterRun& run);
/// After an item's start string: a LIST_ITEM's mark (`term` false) or a SUP_INDENT term.
void ItemStarted(FormatterRun& run, bool term);
/// How many leading line ends of a start string to drop: all of them right after an item's
/// mark or a term's line, where the item's text belongs; none elsewhere.
std::size_t ItemLineEnds(FormatterRun& run, std::string_view startString);
/// After a start string was written; `lineBefore` tells whether the line held anything
/// before it. A start string that ends a term's line leaves the line to its description.
void StartStringWritten(FormatterRun& run, bool lineBefore, std::string_view startString);

}  // namespace formatter
