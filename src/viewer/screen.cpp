#include "viewer/screen.h"

#include <algorithm>
#include <limits>

#include "platform/screen.h"
#include "collections/index_page.h"
#include "support/file_services.h"
#include "support/text_utils.h"
#include "viewer/page_loader.h"

namespace viewer {

namespace {

constexpr int kColumns = platform::kScreenColumns;
constexpr std::size_t kHeaderNameLimit = 40;
constexpr std::size_t kHeaderNameWidth = 30;
constexpr int kTitleWidth = 20;
constexpr int kVersionWidth = 29;
constexpr int kDocumentTitleWidth = 70;
constexpr int kPageFigureWidth = 9;
constexpr int kLargestCoordinate = std::numeric_limits<std::uint8_t>::max();

}  // namespace

int VisibleColumns(std::string_view line, std::size_t index) {
  const std::string_view before = line.substr(0, index);
  const auto colours = std::count(before.begin(), before.end(), config::kColourMarker);
  return static_cast<int>(before.size() - kColourMarkerLength * static_cast<std::size_t>(colours));
}

std::uint8_t ScreenCoordinate(int value) {
  return static_cast<std::uint8_t>(std::clamp(value, 1, kLargestCoordinate));
}

bool IsIndexPage(std::string_view fileName) {
  const std::size_t directoryEnd = fileName.find_last_of("\\:");
  if (directoryEnd != std::string_view::npos) fileName.remove_prefix(directoryEnd + 1);
  return support::WildcardMatch(collections::kIndexPageNames, fileName);
}

std::string HeaderName(std::string_view fileName) {
  if (IsIndexPage(fileName)) return {};
  std::string name = support::Cut(fileName, kHeaderNameLimit);
  if (name.size() <= kHeaderNameWidth) return name;
  const std::size_t slash = name.find('\\', name.size() - kHeaderNameWidth);
  if (slash != std::string::npos) return ".." + name.substr(slash);
  // Without a backslash in the last 30 the end is kept, so the figure is still 30 wide.
  return ".." + name.substr(name.size() - (kHeaderNameWidth - 2));
}

void ShowHeader(ViewerContext& context, const ViewerState& state) {
  support::Console& console = context.console;
  const collections::DocumentRecord& document = *state.viewedDocument;
  console.SetWindow(1, kHeaderTop, kColumns, kHeaderTop + 1);
  console.NormalAttribute();
  console.ClearWindow();
  const std::string name = HeaderName(context.store.FetchString(document.fileName));
  console.WriteLine(support::PadRight(name, kHeaderNameWidth) +
                    support::CentreText(kViewerTitle, kTitleWidth) +
                    support::RightAlign(context.version, kVersionWidth));
  const std::string pages = std::to_string(state.pageNo) + "/" + std::to_string(document.pageCount);
  console.Write(support::PadRight(context.store.FetchString(document.title), kDocumentTitleWidth) +
                support::RightAlign(pages, kPageFigureWidth));
  if (context.globals.cursorRoaming) {
    ShowKeyHelp(context, "P03");
  } else if (state.cursorMode) {
    ShowKeyHelp(context, "P02");
  } else {
    ShowKeyHelp(context, "P01");
  }
  UseTextWindow(console);
}

void ShowMessage(ViewerContext& context, std::string_view id, std::string_view p1,
                 std::string_view p2, std::string_view p3) {
  support::Console& console = context.console;
  ViewerGlobals& globals = context.globals;
  UseMessageLine(console);
  if (id.empty()) {
    globals.messagePending = false;
    console.ClearWindow();
  } else {
    if (globals.messagePending) ReadKey(globals.keys, console, context.files);
    std::string text;
    if (id == kLiteralMessage) {
      text = std::string(p1) + " " + std::string(p2) + " " + std::string(p3);
    } else {
      text = context.messages.GetMessage(id, p1, p2, p3);
    }
    console.GotoXY(1, 1);
    console.Write(support::PadRight(text, kMessageWidth));
    globals.messagePending = true;
  }
  UseTextWindow(console);
}

void ShowKeyHelp(ViewerContext& context, std::string_view id) {
  support::Console& console = context.console;
  console.SetWindow(1, kKeyHelpRow, kColumns, kKeyHelpRow);
  console.ClearWindow();
  console.Write(support::Cut(context.messages.GetMessage(id), kColumns));
  UseTextWindow(console);
}

void WriteColouredLine(support::Console& console, std::string_view line) {
  std::size_t from = 0;
  for (;;) {
    const std::size_t marker = line.find(config::kColourMarker, from);
    console.Write(line.substr(from, marker - from));
    if (marker == std::string_view::npos) return;
    const char foreground = marker + 1 < line.size() ? line[marker + 1] : config::kResetLetter;
    const char background = marker + 2 < line.size() ? line[marker + 2] : config::kResetLetter;
    // "Q" resets first; a colour letter beside it still applies, so a single colour name
    // ({RED}: red, "Q") shows red on the normal background. A leading "Q" ends the colour.
    if (foreground == config::kResetLetter || background == config::kResetLetter) {
      console.NormalAttribute();
    }
    if (foreground != config::kResetLetter) {
      console.SetForeground(foreground - 'A');
      if (background != config::kResetLetter) console.SetBackground(background - 'A');
    }
    from = marker + kColourMarkerLength;
    if (from >= line.size()) return;
  }
}

void ShowPage(ViewerContext& context, const ViewerState& state) {
  support::Console& console = context.console;
  const PageRecord page = CurrentPage(*state.viewedDocument);
  for (int slot = 1; slot <= kLineSlots; ++slot) {
    if (IsEmpty(page.lines[slot])) continue;
    console.GotoXY(1, slot);
    WriteColouredLine(console, context.store.FetchString(page.lines[slot]));
  }
  console.NormalAttribute();
}

}  // namespace viewer
