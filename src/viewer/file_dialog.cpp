/*
 * Lets the user walk through directories and pick a document, with one entry at a time on the
 * message line, then opens and views it. FileSelectionDialog owns the state its helpers share:
 * List fills the entries of the current directory, and the key handlers move the shown index or
 * raise listAgain or leave, which end the inner loop. To change the directory, a handler sets it
 * together with listAgain, and the outer loop builds the list anew. The directory is empty or ends
 * with a backslash, since names are appended to it directly.
 */
#include "viewer/file_dialog.h"

#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "support/text_utils.h"
#include "viewer/dialogs.h"
#include "viewer/screen.h"
#include "viewer/selection.h"
#include "viewer/view.h"

namespace viewer {

namespace {

namespace scan = platform::scan;

constexpr std::uint8_t kDirectoriesOnly = 16;
/// Hidden, system and directory.
constexpr std::uint8_t kDocumentSearch = 22;
constexpr std::uint8_t kF5 = 0x3F;
constexpr std::string_view kParent = "..";
// Room for the three dots that mark a long name, or for three blanks.
constexpr int kEntryMarkWidth = 3;
// Below this name width EntryLine gives up detail columns.
constexpr int kEntryShortestName = 20;

bool IsDirectory(const DirectoryEntry& entry) {
  return entry.entryKind == DirectoryEntryKind::Directory;
}

// The list is ordered as it was on DOS, where directories had upper-case 8.3 names and so
// came before the lower-case documents; long names in any case keep that order this way.
bool SortsBefore(const DirectoryEntry& a, const DirectoryEntry& b) {
  // Loaded and other documents rank alike. Names compare byte by byte, so a directory Zoo comes
  // before one called art.
  if (IsDirectory(a) != IsDirectory(b)) return IsDirectory(a);
  return a.entryName.str() < b.entryName.str();
}

// "C:\" or "\"; an empty directory stands for the current one.
bool IsRoot(std::string_view directory) {
  if (directory.empty()) return false;
  std::string_view inner = directory;
  if (inner.back() == '\\') inner.remove_suffix(1);
  return inner.empty() || (inner.size() == 2 && inner[1] == ':');
}

// The name has to be in lower case already. Just the last component of a link name is compared, so
// a document of the same name from another directory counts as loaded too.
bool IsLoaded(ViewerContext& context, std::string_view name) {
  for (const collections::DocumentRecord* record = context.documents.Head(); record != nullptr;
       record = record->next) {
    const std::string linkName = context.store.FetchString(record->linkName);
    const std::size_t slash = linkName.find_last_of('\\');
    const std::string part = slash == std::string::npos ? linkName : linkName.substr(slash + 1);
    if (support::LowerCase(part) == name) return true;
  }
  return false;
}

// Stops at the first entry that must come after the new one, so the list stays sorted and an equal
// name goes behind the one already there.
void Insert(FileDialogState& state, const DirectoryEntry& entry) {
  auto at = state.entries.begin();
  while (at != state.entries.end() && !SortsBefore(entry, *at)) ++at;
  state.entries.insert(at, entry);
}

// The platform's search leaves out "." and ".."; DOS gives ".." in every directory below a
// root, with the directory's own time, and the dialog climbs through it.
void AddParentEntry(ViewerContext& context, FileDialogState& state) {
  if (IsRoot(state.directory)) return;
  DirectoryEntry parent;
  parent.entryName = kParent;
  parent.entryKind = DirectoryEntryKind::Directory;
  std::string self = state.directory;
  if (!self.empty()) self.pop_back();
  if (!self.empty()) {
    // A directory that does not exist has no entries at all.
    context.files.FindFirst(self, kDocumentSearch);
    if (!context.files.Found().found) return;
    parent.size = context.files.Found().size;
    parent.modified = context.files.Found().modified;
  }
  Insert(state, parent);
}

// The order matters: CollectEntries goes on from the search started last in context.files, so
// nothing may search between a FindFirst and its CollectEntries. AddParentEntry, which searches
// too, therefore comes first.
void List(ViewerContext& context, FileDialogState& state) {
  state.entries.clear();
  state.listAgain = false;
  // The typed text belonged to the old list.
  state.typeAhead.clear();
  AddParentEntry(context, state);
  context.files.FindFirst(state.directory + "*.*", kDirectoriesOnly);
  CollectEntries(context, state, DirectoryEntryKind::Directory);
  context.files.FindFirst(state.directory + "*.htm", kDocumentSearch);
  CollectEntries(context, state, DirectoryEntryKind::Document);
}

void ShowEntry(ViewerContext& context, const DirectoryEntry& entry) {
  support::Console& console = context.console;
  console.GotoXY(1, 1);
  console.Write(EntryLine(context, entry));
  console.ClearToEndOfLine();
  console.GotoXY(kEntryCursorColumn, 1);
}

void NewDirectory(ViewerContext& context, FileDialogState& state) {
  DialogContext dialogs = context.Dialogs();
  // Esc gives the present directory back, and a non-empty one is then listed again like a new one.
  std::string answer = Prompt(dialogs, "S83", state.directory);
  // The prompt hands the screen back to the text window; the dialog lives on the
  // message line.
  UseMessageLine(context.console);
  // After a refusal the old directory and its list stay in use.
  if (answer.empty()) {
    Refuse(context);
    return;
  }
  if (answer.back() != '\\') answer.push_back('\\');
  state.directory = answer;
  state.listAgain = true;
}

void ExtendedKey(ViewerContext& context, FileDialogState& state, std::uint8_t code) {
  state.typeAhead.clear();
  // Needs a non-empty list, or the unsigned subtraction would wrap; FileSelectionDialog returns
  // before it reads a key when nothing was listed.
  const std::size_t last = state.entries.size() - 1;
  switch (code) {
    case kF5:
      NewDirectory(context, state);
      return;
    case scan::kUp:
      if (state.shown == 0) {
        Refuse(context);
      } else {
        --state.shown;
      }
      return;
    case scan::kDown:
      if (state.shown == last) {
        Refuse(context);
      } else {
        ++state.shown;
      }
      return;
    case scan::kHome:
      state.shown = 0;
      return;
    case scan::kEnd:
      state.shown = last;
      return;
    default:
      Refuse(context);
      return;
  }
}

void Enter(ViewerContext& context, FileDialogState& state) {
  DirectoryEntry& entry = state.entries[state.shown];
  switch (entry.entryKind) {
    case DirectoryEntryKind::Directory:
      state.directory = entry.entryName == kParent ? ParentOfDirectory(state.directory)
                                                   : state.directory + entry.entryName.str() + "\\";
      state.listAgain = true;
      return;
    case DirectoryEntryKind::Loaded:
      // A document that is already loaded cannot be chosen; the dialog stays open on it.
      Refuse(context);
      return;
    case DirectoryEntryKind::Document:
    case DirectoryEntryKind::Chosen:
      // The mark outlives the key loop: FileSelectionDialog finds the document by it afterwards.
      entry.entryKind = DirectoryEntryKind::Chosen;
      state.leave = true;
      return;
  }
}

// Each key lengthens the wanted start of the name, and the search begins again at the top: g, then
// u looks for GU and can show guide.htm. Without a match the shown entry stays, but so does the
// typed text, and later keys extend it until an extended key or a new list clears it.
void TypeAhead(FileDialogState& state, char c) {
  state.typeAhead.push_back(c);
  const std::string wanted = support::UpperCase(state.typeAhead);
  for (std::size_t i = 0; i < state.entries.size(); ++i) {
    const DirectoryEntry& entry = state.entries[i];
    if (!IsDirectory(entry) && support::UpperCase(entry.entryName).rfind(wanted, 0) == 0) {
      state.shown = i;
      return;
    }
  }
}

}  // namespace

// Takes over the search the caller has just started with FindFirst and runs it to its end.
void CollectEntries(ViewerContext& context, FileDialogState& state, DirectoryEntryKind kind) {
  support::FileServices& files = context.files;
  for (; files.Found().found; files.FindNext()) {
    const support::FoundFile& found = files.Found();
    if (found.longName.str() == ".") continue;
    const bool directory = (found.attributes & support::attribute::kDirectory) != 0;
    // Documents come from a search of their own, so a plain file met in the directory search is
    // passed over.
    if (kind == DirectoryEntryKind::Directory && !directory) continue;
    DirectoryEntry entry{found.size, found.longName, found.modified, kind};
    if (kind == DirectoryEntryKind::Document) {
      // Lower case serves the display, the byte-wise sorting and IsLoaded, which compares with a
      // lower-case name.
      entry.entryName = support::LowerCase(found.longName);
      if (IsLoaded(context, entry.entryName)) entry.entryKind = DirectoryEntryKind::Loaded;
    }
    Insert(state, entry);
  }
}

std::string EntryLine(ViewerContext& context, const DirectoryEntry& entry) {
  std::string label;
  switch (entry.entryKind) {
    case DirectoryEntryKind::Directory:
      label = context.messages.GetMessage("S25");
      break;
    case DirectoryEntryKind::Loaded:
      label = context.messages.GetMessage("S26");
      break;
    case DirectoryEntryKind::Chosen:
      label = context.messages.GetMessage("S27");
      break;
    case DirectoryEntryKind::Document:
      break;
  }
  const support::FileModified& m = entry.modified;
  const char date = context.utilities.dateSeparator;
  const char time = context.utilities.timeSeparator;
  auto number = [](std::int32_t value, int width, bool blanks) {
    return support::FormatNumber(value, width, blanks);
  };
  // The three take 10, 13 and 6 columns, and the blank filling at their front keeps them apart:
  // with the separators - and :, 5 March 1999 gives "    5-03-1999" and five past nine "  9:05".
  // Day, month and year stand in this fixed order; the country supplies the separators alone.
  std::vector<std::string> details = {
      number(static_cast<std::int32_t>(entry.size), 10, true),
      number(m.day, 5, true) + date + number(m.month, 2, false) + date + number(m.year, 4, false),
      number(m.hour, 3, true) + time + number(m.minute, 2, false)};
  // The line keeps the screen's last column free. A wider screen gives the name the room; a
  // narrower one drops the time, then the date, then the size, for a name of some width.
  int nameWidth = context.console.Columns() - 1 - kEntryLabelWidth - kEntryMarkWidth;
  // On 80 columns the details take 29, so the name gets 80 - 1 - 3 - 29 = 47, less the label's
  // width.
  for (const std::string& detail : details) nameWidth -= static_cast<int>(detail.size());
  while (nameWidth < kEntryShortestName && !details.empty()) {
    // Dropping from the back frees 6, then 13, then 10 columns for the name.
    nameWidth += static_cast<int>(details.back().size());
    details.pop_back();
  }
  // The length beyond which a name gets its dots moves with the column: a name column 7 wider than
  // kEntryNameWidth raises the limit by 7 as well.
  const std::size_t longName = kEntryLongName + static_cast<std::size_t>(nameWidth) -
                               static_cast<std::size_t>(kEntryNameWidth);
  std::string line = support::PadRight(label, kEntryLabelWidth) +
                     support::PadRight(entry.entryName, nameWidth) +
                     (entry.entryName.size() > longName ? "..." : "   ");
  for (const std::string& detail : details) line += detail;
  return line;
}

std::string ParentOfDirectory(std::string_view directory) {
  // A root is its own parent, so climbing stops there.
  if (IsRoot(directory)) return std::string(directory);
  std::string parent(directory);
  if (!parent.empty() && parent.back() == '\\') parent.pop_back();
  while (!parent.empty() && parent.back() != '\\') parent.pop_back();
  return parent;
}

void FileSelectionDialog(ViewerContext& context) {
  support::Console& console = context.console;
  FileDialogState state;
  state.directory = context.files.GetCurrentDirectory();
  if (state.directory.empty() || state.directory.back() != '\\') state.directory.push_back('\\');
  do {
    List(context, state);
    // Not even ".." was added, as in an empty root or a directory that does not exist. The key
    // loop below relies on at least one entry.
    if (state.entries.empty()) {
      ShowMessage(context, "F12");
      return;
    }
    ShowKeyHelp(context, "P05");
    UseMessageLine(console);
    console.ClearWindow();
    state.shown = 0;
    // Directories sort first, so this stops at the first document; where there are directories
    // alone, the first of them is shown.
    while (state.shown < state.entries.size() && IsDirectory(state.entries[state.shown])) {
      ++state.shown;
    }
    if (state.shown == state.entries.size()) state.shown = 0;
    while (!state.leave && !state.listAgain) {
      ShowEntry(context, state.entries[state.shown]);
      KeyState& keys = context.globals.keys;
      console.Show();
      ReadKey(keys, console, context.files);
      if (keys.lastKey == 0) {
        ExtendedKey(context, state, keys.lastScanCode);
      } else if (keys.lastKey == platform::kEnter) {
        Enter(context, state);
      } else if (keys.lastKey == platform::kEscape) {
        // No entry is marked Chosen on this way out, so nothing is opened below.
        state.leave = true;
      } else {
        TypeAhead(state, static_cast<char>(keys.lastKey));
      }
    }
  } while (!state.leave);
  UseTextWindow(console);
  // Enter leaves as soon as it has marked an entry, and List discards older ones, so at most one
  // document is opened here.
  for (const DirectoryEntry& entry : state.entries) {
    if (entry.entryKind != DirectoryEntryKind::Chosen) continue;
    collections::DocumentRecord* record = collections::OpenDocument(
        context.documents, context.documentServices, state.directory + entry.entryName.str(), "");
    // A document that gave no record is not viewed, and the dialog ends without a message of its
    // own.
    if (record != nullptr) View(context, record);
  }
}

}  // namespace viewer
