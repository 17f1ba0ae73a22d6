// A viewer on the memory console without a test framework: scripted keys, a small message
// table, documents whose cache files are given as text. The tests and the benchmark use it.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "collections/document_list.h"
#include "config/markup_tables.h"
#include "config/messages.h"
#include "config/settings.h"
#include "doubles/test_world.h"
#include "store/string_store.h"
#include "support/console.h"
#include "support/file_services.h"
#include "support/utilities.h"
#include "viewer/viewer_state.h"

namespace viewer_test {

/// The screen as a key was read: its rows and the cursor.
struct Snapshot {
  std::vector<std::string> rows;  ///< rows[1] to rows[screen rows]
  int cursorColumn = 0;
  int cursorRow = 0;
  /// attributes[row][column - 1] for rows 1 to the screen's last.
  std::vector<std::vector<std::uint8_t>> attributes = {};
  std::string Line(int row) const {
    std::string text = rows[row];
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  /// The row with every cell not in reverse video blanked, trailing blanks removed.
  std::string Reversed(int row) const {
    std::string text = rows[row];
    for (std::size_t i = 0; i < text.size(); ++i) {
      if ((attributes[row][i] & platform::kReverseVideo) == 0) text[i] = ' ';
    }
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
};

/// The memory console, except that an exhausted script also reads as the window being
/// closed while the key reader polls, as the terminal does at the end of its input; keeps a
/// snapshot of the screen at every key read (not at the scan code of an extended key).
class ScriptConsole : public doubles::MemoryConsole {
 public:
  explicit ScriptConsole(platform::CloseRequest& closeRequest)
      : MemoryConsole(closeRequest), closeRequest_(closeRequest) {}
  bool KeyPressed() override {
    if (PendingKeys() == 0) closeRequest_.Request();
    return PendingKeys() != 0;
  }
  std::uint8_t ReadKeyCode() override {
    if (!scanFollows_) {
      Snapshot shot;
      shot.rows.resize(static_cast<std::size_t>(screen.Rows()) + 1);
      shot.attributes.resize(static_cast<std::size_t>(screen.Rows()) + 1);
      for (int row = 1; row <= screen.Rows(); ++row) {
        shot.rows[row] = screen.RowText(row);
        for (int column = 1; column <= screen.Columns(); ++column) {
          shot.attributes[row].push_back(screen.Attribute(column, row));
        }
      }
      shot.cursorColumn = screen.CursorColumn();
      shot.cursorRow = screen.CursorRow();
      snapshots.push_back(std::move(shot));
    }
    const std::uint8_t code = MemoryConsole::ReadKeyCode();
    scanFollows_ = code == 0 && !scanFollows_;
    return code;
  }
  std::vector<Snapshot> snapshots;

 private:
  platform::CloseRequest& closeRequest_;
  bool scanFollows_ = false;
};

/// The messages every viewer test may meet; parameters as %S1 to %S3.
inline const std::vector<std::pair<std::string, std::string>>& TestMessages() {
  static const std::vector<std::pair<std::string, std::string>> messages = {
      {"P01", "F1 Help  Tab Link  PgDn Page"},
      {"P02", "Free cursor"},
      {"P03", "Cursor roaming"},
      {"P07", "Roaming on"},
      {"P08", "Roaming off"},
      {"S70", "Block %S1 %S2"},
      {"S71", "Name"},
      {"S72", "Taken"},
      {"S74", "No block"},
      {"S77", "Page command"},
      {"S73", "Not kept"},
      {"S75", "Not while marking"},
      {"S76", "Target: %S1"},
      {"S85", "Formatting %S1"},
      {"S95", "Cannot load"},
      {"SR1", "Anchor here"},
      {"SR2", "Other document"},
      {"SR3", "Other file"},
      {"SR49", "Mail"},
      {"SR5", "Web"},
      {"SR6", "Secure web"},
      {"SR7", "Other document anchor"},
      {"SR8", "Script"},
      {"I10", "Bad link line %S1"},
      {"I11", "Bad marker %S1 %S2"},
      {"I12", "Too many lines on page %S1"},
      {"H1A", "Help one A"},
      {"H1B", "Help one B"},
      {"H1T", "Help one end"},
      {"H2A", "Help two A"},
      {"H2T", "Help two end"},
      {"HSA", "Info"},
      {"HSB", "Free memory"},
      {"HSC", "Language   Blocks"},
      {"HST", "Info end"},
      {"H99", "Press a key"},
      {"X01", "yes"},
      {"X02", "no"},
      {"X03", "open"},
      {"X04", "closed"},
      {"X10", "Yes"},
      {"X11", "No"},
      {"F36", "Delete %S1"},
      {"Q01", "Question %S1"},
  };
  return messages;
}

/// Lines joined with CR LF, as the formatter writes them.
inline std::string CacheText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

class ViewerRig {
 public:
  ViewerRig() {
    settings.matchString = "%S";
    support::SoundOn(utilities);
    for (const auto& [id, text] : TestMessages()) AddMessage(tables.languages[0], id, text);
    context.endOfDocumentText = "End of document";
    context.version = "Version 1.0";
    context.largestFreeKb = [] { return 512u; };
  }

  void AddMessage(config::Language& language, std::string_view id, std::string_view text) {
    language.messages.push_back({support::ShortString<3>(id), store.StoreString(text)});
  }

  /// A document record named name (as fileName) whose cache file holds content.
  collections::DocumentRecord& AddDocument(const std::string& name, const std::string& content,
                                           const std::string& title = "A title") {
    const std::string cacheName = "c" + std::to_string(documents.Size()) + ".thm";
    fake.WriteFile(cacheName, content);
    auto record = std::make_unique<collections::DocumentRecord>();
    record->fileName = store.StoreString(name);
    record->linkName = store.StoreString(name);
    record->title = store.StoreString(title);
    record->cacheFileName = store.StoreString(cacheName);
    record->pageCount = 3;
    return documents.Append(std::move(record));
  }

  void Keys(std::string_view keys) { screen.PushKeys(keys); }
  void Extended(std::uint8_t scanCode) { screen.PushExtended(scanCode); }
  std::string Row(int row) const { return screen.RowText(row); }
  /// Trailing blanks removed, for readable expectations.
  std::string Line(int row) const {
    std::string text = screen.RowText(row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  int Beeps() const {
    int count = 0;
    for (int hertz : fake.sound.tones) count += hertz == support::kWarningHertz ? 1 : 0;
    return count;
  }

  doubles::FakePlatform fake;
  ScriptConsole screen{fake.closeRequest};
  platform::Platform platform{screen,     fake.sound, fake.clock,        fake.country,
                              fake.files, fake.xms,   fake.closeRequest, fake.process};
  doubles::TestWorld world{fake, &platform};
  support::Console& console = world.console;
  support::FileServices& files = world.files;
  doubles::FakeRuntime& runtime = world.runtime;
  store::StringStore& store = world.store;
  config::MarkupTables& tables = world.tables;
  config::Settings& settings = world.settings;
  config::Messages& messages = world.messages;
  support::Utilities& utilities = world.utilities;
  collections::DocumentList documents;
  collections::DocumentServices documentServices{store, files, settings};
  viewer::ViewerGlobals globals;
  viewer::ViewerContext context{
      console,          files,   messages, tables, settings, store, runtime, utilities, documents,
      documentServices, globals, {},       {},     {},       {},    {},      {}};
};

}  // namespace viewer_test
