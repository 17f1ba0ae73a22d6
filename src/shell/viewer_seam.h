// The viewer operations the shell calls, in one place so that the real viewer can replace
// them. Until it lands, View only names the document and AskYesNo asks on line 24.
#pragma once
#include <string_view>

#include "collections/document_list.h"

namespace shell {

class Program;

/// `View` on the first document with no start page and no start selection; none returns.
void ViewFirstDocument(Program& program, collections::DocumentRecord* document);
/// `AskYesNo`: the question with " (yes/no)? " on line 24, answered with one key.
bool AskYesNo(Program& program, std::string_view id, std::string_view parameter);
/// `ReadKey`: waits for one key, polling the close request.
void ReadKey(Program& program);

}  // namespace shell
