/*
 * Turns a configuration file into settings and filled markup tables in one pass. Each line runs
 * through a state machine that remembers the current section; entry lines are split into key and
 * value, and the section decides who takes them. Settings entries are stored here, while those of
 * the table sections go to HandleTableEntry together with an index that lives for the whole read.
 * Values that depend on several entries are derived after the last line, so the results are
 * complete only when ReadConfiguration returns.
 */
#include "config/configuration_reader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "config/table_sections.h"
#include "support/text_utils.h"

namespace config {

namespace {

constexpr std::string_view kIniExtension = ".INI";
constexpr std::size_t kLinesPerCloseCheck = 64;
constexpr std::int16_t kScreenWidthPixels = 640;
constexpr std::int16_t kMaxScreenLines = 20;
// Bounds that keep the formatter and viewer out of divisions by zero and endless loops:
// LINE_WIDTH at most 255 (a formatted line's length, and 640 / LINE_WIDTH stays above 0),
// and at least 1, like TAB_SIZE and SCREEN_LINES.
constexpr std::int16_t kMinLineWidth = 1;
constexpr std::int16_t kMaxLineWidth = static_cast<std::int16_t>(support::kMaxText);
constexpr std::int16_t kMinTabSize = 1;
constexpr std::int16_t kMinScreenLines = 1;

constexpr std::array<Section, 5> kTableSections = {Section::Element, Section::Entity,
                                                   Section::Interface, Section::Message,
                                                   Section::ElementAttribute};
// Their headers, looked up once instead of for every header line.
constexpr std::array<std::string_view, kTableSections.size()> kTableHeaders = [] {
  std::array<std::string_view, kTableSections.size()> headers{};
  for (std::size_t i = 0; i < kTableSections.size(); ++i) {
    headers[i] = SectionHeader(kTableSections[i]);
  }
  return headers;
}();

// Positions matter: FrameValue casts the index of a match to FrameMode, so reordering these words
// changes what each one selects.
constexpr std::array<std::string_view, 4> kFrameValues = {"NEVER", "HTML", "EMPTY_LINE", "ALWAYS"};

// Compares exactly, so callers pass upper case; an unknown word gives nullopt, which lets them
// keep the present setting.
std::optional<FrameMode> FrameValue(std::string_view value) {
  for (std::size_t i = 0; i < kFrameValues.size(); ++i) {
    if (kFrameValues[i] == value) return static_cast<FrameMode>(i);
  }
  return std::nullopt;
}

// Gives a view into text, not a copy. When text is all blanks, first reaches end, the second loop
// never runs and the result is empty.
std::string_view TrimBlanks(std::string_view text) {
  std::size_t first = 0;
  std::size_t end = text.size();
  while (first < end && text[first] == ' ') ++first;
  while (end > first && text[end - 1] == ' ') --end;
  return text.substr(first, end - first);
}

class Reader {
 public:
  // The program name HXV gives the header "[HXV-SETUP]". Line compares it with the whole line, so
  // a header in lower case or with a trailing blank does not match.
  explicit Reader(ConfigContext& context)
      : context_(context),
        settings_(context.settings),
        settingsHeader_("[" + support::UpperCase(context.programName) + "-SETUP]"),
        index_(context.tables, context.store) {}

  std::string Read(std::string_view name) {
    std::string opened;
    support::TextFileReader file = Open(name, opened);
    std::string_view line;
    // A close request is looked at every few lines: a line takes far less time than the look.
    for (std::size_t count = 1; file.ReadLine(line); ++count) {
      if (count % kLinesPerCloseCheck == 0) context_.runtime.HonourCloseRequest();
      Line(line);
    }
    // Covers files shorter than 64 lines and the lines after the last look, before the results are
    // derived.
    context_.runtime.HonourCloseRequest();
    file.Close();
    FinishRead();
    return opened;
  }

 private:
  // Tries one name after another until a file opens or FatalStop ends the run. For "hxv" these are
  // HXV.INI and then HXV.INI in the program's directory.
  support::TextFileReader Open(std::string_view requested, std::string& opened) {
    std::string name = support::UpperCase(requested);
    // The extension counts anywhere in the name here, so HXV.INI.OLD is first tried as it stands;
    // the loop adds ".INI" only if that fails.
    if (name.find(kIniExtension) == std::string::npos) name += kIniExtension;
    while (true) {
      support::TextFileReader file = context_.files.OpenTextRead(name);
      if (file.IsOpen()) {
        opened = name;
        return file;
      }
      if (!name.ends_with(kIniExtension)) {
        name += kIniExtension;
      } else if (name.find('\\') != std::string::npos || context_.programDirectory.empty()) {
        context_.runtime.FatalStop(std::string(kIniFileNotOk) + name);
      } else {
        // The directory ends in a backslash, so a name can be prefixed only once: if this one
        // fails too, the branch above stops the run.
        name = std::string(context_.programDirectory) + name;
      }
    }
  }

  void Line(std::string_view line) {
    if (line.empty() || line.front() == ';') return;
    if (line.front() == '[') {
      if (line == settingsHeader_) {
        section_ = Section::Settings;
        return;
      }
      for (std::size_t i = 0; i < kTableHeaders.size(); ++i) {
        if (line == kTableHeaders[i]) {
          section_ = kTableSections[i];
          // Called for every table header, even when the same section is already open.
          StartTableRecord(context_, section_);
          return;
        }
      }
      // Another line starting with "[" closes the open section, so the entries below it are
      // skipped up to the next known header. With no section open it falls through to the return
      // below.
      if (section_ != Section::None) {
        section_ = Section::None;
        return;
      }
    }
    if (section_ == Section::None) return;
    SplitKeyValue(line, entry_);
    if (section_ == Section::Settings) {
      SettingsEntry(entry_);
    } else {
      HandleTableEntry(context_, index_, section_, entry_);
    }
  }

  [[noreturn]] void Unknown(const KeyValue& entry) {
    UnknownKeyStop(context_, settingsHeader_, entry);
  }

  // The kind of the value picks the set of known keys: TAB_SIZE=WIDE is looked up among the text
  // keys and stops as unknown. Lines without a key and "=" have kind None and are ignored.
  void SettingsEntry(const KeyValue& entry) {
    if (entry.kind == EntryKind::Text) {
      TextSetting(entry);
    } else if (entry.kind == EntryKind::Number) {
      NumberSetting(entry);
    }
  }

  void TextSetting(const KeyValue& entry) {
    const std::string value = support::UpperCase(entry.value);
    const std::string_view key = entry.key;
    // For the plain switches every text other than ON, a misspelt one included, means off.
    const bool on = value == "ON";
    if (key == "TEMP_DIRECTORY") {
      // Cut to 40 it would name another directory.
      if (value.size() > support::Name::kLimit) Unknown(entry);
      settings_.temporaryDirectory = value;
    } else if (key == "LOG") {
      settings_.log = value;
    } else if (key == "NEW_PAGE_STRING") {
      settings_.newPageString = value;
    } else if (key == "MATCH_STRING") {
      settings_.matchString = value;
    } else if (key == "ADOBE_CONVERSION") {
      // Unlike the word settings further down, an unknown word here does not keep the old value
      // but selects Off.
      settings_.adobeConversion = on                ? AdobeMode::On
                                  : value == "AUTO" ? AdobeMode::Auto
                                                    : AdobeMode::Off;
    } else if (key == "ADOBE_AUTO_MATCH") {
      settings_.adobeAutoMatch = value;
    } else if (key == "USE_COLORS") {
      settings_.useColors = on;
    } else if (key == "GENERATE_TOC") {
      settings_.generateToc = on;
    } else if (key == "TOC_ENTRY_ON_NEW_SCREEN") {
      settings_.tocEntryOnNewScreen = on;
    } else if (key == "HEADING_ANCHORS") {
      settings_.headingAnchors = on;
    } else if (key == "CACHE_FILES") {
      settings_.cacheFiles = on;
    } else if (key == "SAVE_BOOKMARK") {
      settings_.saveBookmark = on;
    } else if (key == "CURSOR_ROAMING") {
      settings_.cursorRoaming = on;
    } else if (key == "TABLE_MODE") {
      // An unknown word matches neither test and leaves the mode as it was, without a stop.
      if (value == "STANDARD") settings_.tableMode = TableMode::Standard;
      if (value == "ALTERNATE") settings_.tableMode = TableMode::Alternate;
    } else if (key == "TABLE_FRAME") {
      settings_.tableFrame = FrameValue(value).value_or(settings_.tableFrame);
    } else if (key == "TABLE_RULE_COLUMN") {
      settings_.tableRuleColumn = FrameValue(value).value_or(settings_.tableRuleColumn);
    } else if (key == "TABLE_RULE_ROW") {
      settings_.tableRuleRow = FrameValue(value).value_or(settings_.tableRuleRow);
    } else if (key == "LINK_HIGHLIGHT") {
      settings_.linkHighlight = on;
    } else if (key == "LINK_CASE") {
      if (value == "KEEP") settings_.linkCase = LinkCase::Keep;
      if (value == "UPPER") settings_.linkCase = LinkCase::Upper;
    } else if (key == "MOUSE") {
      settings_.mouse = on;
    } else if (key == "NAMES_FROM_START") {
      settings_.namesFromStart = on;
    } else if (key == "LENIENT_HTML") {
      settings_.lenientHtml = on;
    } else if (key == "FIT_TERMINAL") {
      settings_.fitTerminal = on;
    } else if (key == "DOCUMENT_CHARSET") {
      settings_.documentCharset = value;
    } else if (key == "OUTPUT_CHARSET") {
      if (value == "CP437") settings_.outputCharset = OutputCharset::Cp437;
      if (value == "UTF-8" || value == "UTF8") settings_.outputCharset = OutputCharset::Utf8;
    } else if (key == "OUTPUT_LINE_END") {
      if (value == "CRLF") settings_.outputLineEnd = LineEnd::CrLf;
      if (value == "LF") settings_.outputLineEnd = LineEnd::Lf;
    } else {
      Unknown(entry);
    }
  }

  void NumberSetting(const KeyValue& entry) {
    const std::int16_t number = NumberValue(entry.value);
    const std::string_view key = entry.key;
    if (key == "INDENT") {
      settings_.indent = number;
    } else if (key == "TAB_SIZE") {
      // A tab size of 0 is raised to 1.
      settings_.tabSize = std::max(number, kMinTabSize);
    } else if (key == "LINE_WIDTH") {
      settings_.lineWidth = std::clamp(number, kMinLineWidth, kMaxLineWidth);
    } else if (key == "BOOKMARK_ENTRIES") {
      settings_.bookmarkEntries = number;
    } else if (key == "LINE_BREAK") {
      settings_.lineBreak = number;
    } else if (key == "SCREEN_LINES") {
      // Kept within 1 to 20: 0 is stored as 1, and 25 as 20.
      settings_.screenLines = std::clamp(number, kMinScreenLines, kMaxScreenLines);
    } else if (key == "SCREEN_WIDTH_IN_PIXELS") {
      settings_.screenWidthInPixels = number;
    } else {
      Unknown(entry);
    }
  }

  // Must follow the last line, because entries may come in any order and these steps need their
  // final values.
  void FinishRead() {
    if (settings_.temporaryDirectory.empty())
      settings_.temporaryDirectory = context_.programDirectory;
    // An attribute record may name an element that is defined later in the file, so only now is it
    // known which elements have no record; index_ holds the names noted during the read.
    context_.tables.AddImplicitElements(context_.store, index_.elementNames);
    settings_.screenWidthInPixels = kScreenWidthPixels;
    // Integer division: a width of 80 gives 8 pixels per column, and the limit of 255 still gives
    // 2. The test covers a width that no LINE_WIDTH entry has set.
    if (settings_.lineWidth > 0) {
      settings_.pixelsPerColumn =
          static_cast<std::int16_t>(kScreenWidthPixels / settings_.lineWidth);
    }
    context_.tables.SelectFirstLanguage();
  }

  ConfigContext& context_;
  Settings& settings_;
  const std::string settingsHeader_;
  TableIndex index_;
  // None until the first known header, so entries above it are ignored.
  Section section_ = Section::None;
  KeyValue entry_;  // one for every line, so that its texts keep their room
};

}  // namespace

KeyValue SplitKeyValue(std::string_view line) {
  KeyValue entry;
  SplitKeyValue(line, entry);
  return entry;
}

// For " tab_size = 8 " the key is TAB_SIZE, the value "8" and the kind Number; for "A=B=C" the
// value is "B=C".
void SplitKeyValue(std::string_view line, KeyValue& entry) {
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos || equals == 0) {
    entry.kind = EntryKind::None;
    // The entry is reused from line to line, so both texts are emptied lest the previous line's
    // remain.
    entry.key.clear();
    entry.value = {};
    return;
  }
  // Upper-casing leaves blanks as they are, so the key may be trimmed first. Keys are mostly
  // written in upper case: those are copied as they stand.
  const std::string_view key = TrimBlanks(line.substr(0, equals));
  entry.key.resize(key.size());  // the room of the last line's key is used again
  std::memcpy(entry.key.data(), key.data(), key.size());
  const auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
  if (std::any_of(key.begin(), key.end(), lower)) {
    for (char& c : entry.key) {
      if (lower(c)) c = static_cast<char>(c - 'a' + 'A');
    }
  }
  entry.value = TrimBlanks(line.substr(equals + 1));
  entry.kind = support::IsNumber(entry.value) ? EntryKind::Number : EntryKind::Text;
}

// Stops at the first character that is not a digit; empty text gives 0.
std::int16_t NumberValue(std::string_view digits) {
  constexpr int kMax = std::numeric_limits<std::int16_t>::max();
  int value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') break;
    // Capping at every digit keeps the int from overflowing however long the text is: the largest
    // value before the cap is 327679. For "40000" the last step turns 40000 into 32767.
    value = std::min(value * 10 + (c - '0'), kMax);
  }
  return static_cast<std::int16_t>(value);
}

// A new Reader for each call starts with no section and an empty index, but settings and tables
// are not reset first.
std::string ReadConfiguration(ConfigContext& context, std::string_view name) {
  return Reader(context).Read(name);
}

}  // namespace config
