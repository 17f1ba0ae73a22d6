// The file selection dialog: a small browser on the message line that walks directories and
// picks an HTML document, which is then shown in a nested viewer level.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/file_services.h"
#include "support/short_string.h"
#include "viewer/viewer_state.h"

namespace viewer {

/// The label's and the name's columns on the message line of 80 columns.
inline constexpr int kEntryLabelWidth = 7;
inline constexpr int kEntryNameWidth = 40;
/// Names longer than this (on 80 columns) are marked "..." after the cut name.
inline constexpr std::size_t kEntryLongName = 50;
/// The cursor's column while an entry is shown.
inline constexpr int kEntryCursorColumn = 7;

/// `entryKind`.
enum class DirectoryEntryKind : std::uint8_t {
  Document = 0,
  Directory = 1,
  Chosen = 2,
  Loaded = 3,  ///< a document already in the document list
};

struct DirectoryEntry {
  std::uint32_t size = 0;
  support::Text entryName;  ///< documents in lower case
  support::FileModified modified;
  DirectoryEntryKind entryKind = DirectoryEntryKind::Document;
};

/// One dialog's state.
struct FileDialogState {
  std::string directory;                ///< ends in "\" (or is empty: the current directory)
  std::vector<DirectoryEntry> entries;  ///< directories first, each group sorted by name
  std::size_t shown = 0;
  std::string typeAhead;
  bool leave = false;
  bool listAgain = false;
};

/// Takes every entry of the search the caller started with FindFirst into the sorted list:
/// with Directory only directories, with Document the documents in lower case, marked Loaded
/// when a document of the list has that name.
void CollectEntries(ViewerContext& context, FileDialogState& state, DirectoryEntryKind kind);

/// The dialog on the current directory; a chosen document is shown in a nested level.
void FileSelectionDialog(ViewerContext& context);

/// The entry as the message line shows it: all but the screen's last column.
std::string EntryLine(ViewerContext& context, const DirectoryEntry& entry);

/// "C:\DOCS\SUB\" gives "C:\DOCS\"; a root stays as it is.
std::string ParentOfDirectory(std::string_view directory);

}  // namespace viewer
