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
/// SUP_INDENT start: the next indented line stands one step out, plus one blank.
void SupIndent(FormatterRun& run);

}  // namespace formatter
