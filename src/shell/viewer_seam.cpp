#include "shell/viewer_seam.h"

#include <string>

#include "platform/keyboard.h"
#include "platform/screen.h"
#include "shell/program.h"
#include "support/text_utils.h"
#include "support/utilities.h"
#include "viewer/keys.h"

namespace shell {

// TODO(viewer): call viewer::View once it exists; until then viewer mode shows the
// document's full name under the banner and waits for one key.
void ViewFirstDocument(Program& program, collections::DocumentRecord* document) {
  if (document == nullptr) return;
  std::string name = program.store.FetchString(document->directory);
  name += '\\';
  name += program.store.FetchString(document->fileName);
  program.consoleStream.WriteLine(name);
  ReadKey(program);
}

// TODO(viewer): call the viewer's AskYesNo once its dialogs exist.
bool AskYesNo(Program& program, std::string_view id, std::string_view parameter) {
  support::Console& console = program.console;
  const std::string yes = program.GetMessage("X10");
  const std::string no = program.GetMessage("X11");
  console.SetWindow(1, 24, platform::kScreenColumns, 24);
  console.Write(program.GetMessage(id, parameter) + " (" + yes + "/" + no + ")? ");
  console.ClearToEndOfLine();
  bool answer = false;
  for (;;) {
    const std::uint8_t key = console.ReadKeyCode();
    const char upper = support::UpperCase(std::string(1, static_cast<char>(key)))[0];
    if (!yes.empty() && upper == yes[0]) {
      answer = true;
      break;
    }
    if ((!no.empty() && upper == no[0]) || key == platform::kEscape) break;
    support::WarningBeep(program.utilities, program.platform);
    if (key == 0) console.ReadKeyCode();  // the scan code of an extended key
  }
  console.ClearWindow();
  console.SetWindow(1, 3, platform::kScreenColumns, 23);
  return answer;
}

void ReadKey(Program& program) { viewer::ReadKey(program.keys, program.console, program.files); }

}  // namespace shell
