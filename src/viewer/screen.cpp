#include "viewer/screen.h"

#include <algorithm>
#include <limits>

#include "collections/index_page.h"
#include "platform/screen.h"
#include "support/file_services.h"
#include "support/text_utils.h"
#include "viewer/page_loader.h"

namespace viewer {

namespace {

constexpr std::size_t kHeaderNameLimit = 40;
constexpr int kTitleWidth = 20;
/// Left of the page figure, the title has the rest of the line but its last column.
constexpr int kPageFigureWidth = 9;
constexpr int kLargestCoordinate = std::numeric_limits<std::uint8_t>::max();

std::uint8_t ColoursAt(const platform::ScreenModel& screen, int column, int row) {
  return screen.Attribute(column, row) & static_cast<std::uint8_t>(~platform::kReverseVideo);
}

bool BlankAt(const platform::ScreenModel& screen, int column, int row) {
  return screen.At(column, row).character == ' ';
}

}  // namespace

std::vector<TextSpan> LinkSpans(ViewerContext& context, const PageRecord& page, LinkIndex link) {
  const LinkTable& links = context.globals.links;
  const LinkRecord& record = links.At(link);
  std::vector<TextSpan> spans;
  const int columns = context.console.Columns();
  const int textRows = TextRows(context.console);
  if (record.linkKind != LinkKind::Link || record.textColumn == 0 || record.textColumn > columns ||
      record.markerLine < 1 || record.markerLine > textRows) {
    return spans;
  }
  // The first character of another link ends this one, even in the same colours.
  auto startsOtherLink = [&](int line, int column) {
    for (LinkIndex i = page.links; i != kNoLink; i = links.At(i).nextLink) {
      const LinkRecord& other = links.At(i);
      if (i != link && other.linkKind == LinkKind::Link && other.markerLine == line &&
          other.textColumn == column) {
        return true;
      }
    }
    return false;
  };
  const platform::ScreenModel& screen = context.console.Screen();
  int line = record.markerLine;
  int column = record.textColumn;
  const std::uint8_t colours = ColoursAt(screen, column, kTextTop + line - 1);
  const bool coloured = colours != screen.Normal();
  for (;;) {
    const int row = kTextTop + line - 1;
    auto inLink = [&](int c) {
      return coloured ? ColoursAt(screen, c, row) == colours : !BlankAt(screen, c, row);
    };
    int last = column;
    while (last < columns && inLink(last + 1) && !startsOtherLink(line, last + 1)) ++last;
    spans.push_back({static_cast<std::uint8_t>(line), static_cast<std::uint8_t>(column),
                     static_cast<std::uint8_t>(last)});
    if (!coloured || line >= textRows) break;
    // A link that ends its row's text goes on where the next row's text begins, if that
    // stands in the link's colours: the line was wrapped inside the link.
    int after = last + 1;
    while (after <= columns && BlankAt(screen, after, row)) ++after;
    if (after <= columns) break;
    int start = 1;
    while (start <= columns && BlankAt(screen, start, row + 1)) ++start;
    if (start > columns || ColoursAt(screen, start, row + 1) != colours ||
        startsOtherLink(line + 1, start)) {
      break;
    }
    ++line;
    column = start;
  }
  return spans;
}

LinkIndex LinkAt(ViewerContext& context, const PageRecord& page, int column, int line) {
  const LinkTable& links = context.globals.links;
  for (LinkIndex i = page.links; i != kNoLink; i = links.At(i).nextLink) {
    for (const TextSpan& span : LinkSpans(context, page, i)) {
      if (span.line == line && span.first <= column && column <= span.last) return i;
    }
  }
  return kNoLink;
}

void ShowReversed(support::Console& console, const TextSpan& span) {
  platform::ScreenModel& screen = console.Screen();
  const int row = kTextTop + span.line - 1;
  for (int column = span.first; column <= span.last && column <= screen.Columns(); ++column) {
    screen.SetAttributeAt(column, row, screen.Attribute(column, row) | platform::kReverseVideo);
  }
}

void ShowHighlights(ViewerContext& context, const ViewerState& state) {
  if (!context.settings.linkHighlight) return;
  const PageRecord page = CurrentPage(*state.viewedDocument);
  if (!state.cursorMode && page.selected != kNoLink) {
    for (const TextSpan& span : LinkSpans(context, page, page.selected)) {
      ShowReversed(context.console, span);
    }
  }
  if (state.searchHit.line != 0) ShowReversed(context.console, state.searchHit);
}

// A colour marker is three characters in the string and none on screen: index 7 after one marker
// gives 7 - 3 = 4.
int VisibleColumns(std::string_view line, std::size_t index) {
  const std::string_view before = line.substr(0, index);
  const auto colours = std::count(before.begin(), before.end(), config::kColourMarker);
  return static_cast<int>(before.size() - kColourMarkerLength * static_cast<std::size_t>(colours));
}

// Limited before the narrowing, since 256 would wrap to 0, and a markerColumn of 0 means not
// placed.
std::uint8_t ScreenCoordinate(int value) {
  return static_cast<std::uint8_t>(std::clamp(value, 1, kLargestCoordinate));
}

bool IsIndexPage(std::string_view fileName) {
  const std::size_t directoryEnd = fileName.find_last_of("\\:");
  if (directoryEnd != std::string_view::npos) fileName.remove_prefix(directoryEnd + 1);
  return support::WildcardMatch(collections::kIndexPageNames, fileName);
}

std::string HeaderName(std::string_view fileName, std::size_t width) {
  if (IsIndexPage(fileName)) return {};
  std::string name = support::Cut(fileName, kHeaderNameLimit);
  if (name.size() <= width) return name;
  const std::size_t slash = name.find('\\', name.size() - width);
  if (slash != std::string::npos) return ".." + name.substr(slash);
  // Without a backslash in the last columns the end is kept, so the figure is still as wide.
  return ".." + name.substr(name.size() - (std::max<std::size_t>(width, 2) - 2));
}

void ShowHeader(ViewerContext& context, const ViewerState& state) {
  support::Console& console = context.console;
  const collections::DocumentRecord& document = *state.viewedDocument;
  const int columns = console.Columns();
  console.SetWindow(1, kHeaderTop, columns, kHeaderTop + 1);
  console.NormalAttribute();
  console.ClearWindow();
  // 30, 20 and 29 columns on 80; the title stays in the middle of any width, on a narrow
  // screen in no more room than its text.
  const int titleWidth =
      std::clamp(columns - 60, static_cast<int>(kViewerTitle.size()), kTitleWidth);
  const int nameWidth = (columns - titleWidth) / 2;
  const std::string name = HeaderName(context.store.FetchString(document.fileName),
                                      static_cast<std::size_t>(std::min(nameWidth, 30)));
  console.WriteLine(support::PadRight(name, nameWidth) +
                    support::CentreText(kViewerTitle, titleWidth) +
                    support::RightAlign(context.version, columns - 1 - nameWidth - titleWidth));
  const std::string pages = std::to_string(state.pageNo) + "/" + std::to_string(document.pageCount);
  // A figure wider than its field (past 9,999 pages) takes the room it needs from the title
  // rather than lose its first digits.
  const int figureWidth = std::max(kPageFigureWidth, static_cast<int>(pages.size()));
  const int documentTitleWidth = columns - 1 - figureWidth;
  console.Write(support::PadRight(context.store.FetchString(document.title), documentTitleWidth) +
                support::RightAlign(pages, figureWidth));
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
  // The key is waited for before the message line is taken, so the cursor stays where it was.
  if (!id.empty() && globals.messagePending) ReadKey(globals.keys, console, context.files);
  UseMessageLine(console);
  if (id.empty()) {
    globals.messagePending = false;
    console.ClearWindow();
  } else {
    std::string text;
    if (id == kLiteralMessage) {
      text = std::string(p1) + " " + std::string(p2) + " " + std::string(p3);
    } else {
      text = context.messages.GetMessage(id, p1, p2, p3);
    }
    console.GotoXY(1, 1);
    console.Write(support::PadRight(text, MessageWidth(console)));
    globals.messagePending = true;
  }
  UseTextWindow(console);
}

void ShowKeyHelp(ViewerContext& context, std::string_view id) {
  support::Console& console = context.console;
  const int row = KeyHelpRow(console);
  console.SetWindow(1, row, console.Columns(), row);
  console.ClearWindow();
  // A text wider than the screen loses whole entries (they stand two blanks apart) where it
  // can, rather than end in a cut word.
  const std::string text = context.messages.GetMessage(id);
  const std::size_t columns = static_cast<std::size_t>(console.Columns());
  const std::size_t gap = text.size() > columns ? text.rfind("  ", columns) : std::string::npos;
  console.Write(gap != std::string::npos && gap > 0 ? support::TrimRight(text.substr(0, gap))
                                                    : support::Cut(text, columns));
  UseTextWindow(console);
}

void WriteColouredLine(support::Console& console, std::string_view line, int room) {
  std::size_t from = 0;
  // Text past the room would wrap into the row below, or at the window's last row scroll it.
  auto write = [&console, &room](std::string_view text) {
    const std::size_t shown = std::min(text.size(), static_cast<std::size_t>(std::max(room, 0)));
    console.Write(text.substr(0, shown));
    room -= static_cast<int>(shown);
  };
  for (;;) {
    const std::size_t marker = line.find(config::kColourMarker, from);
    write(line.substr(from, marker - from));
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
  // A page of a larger window, drawn before it is laid out again, shows what fits.
  const int slots = std::min(LineSlots(page), TextRows(console));
  for (int slot = 1; slot <= slots; ++slot) {
    if (IsEmpty(page.lines[slot])) continue;
    console.GotoXY(1, slot);
    WriteColouredLine(console, context.store.FetchString(page.lines[slot]), console.Columns());
  }
  console.NormalAttribute();
}

}  // namespace viewer
