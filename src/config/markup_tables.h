// The markup tables: the fixed procedure and colour tables, and the configured element,
// entity, element-attribute and message tables with the languages and their lookups.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

#include "config/holder_index.h"
#include "store/string_store.h"
#include "support/short_string.h"

namespace config {

inline constexpr int kMaxLanguages = 5;
/// Tag and attribute names are compared with at most this many characters.
inline constexpr std::size_t kNameLimit = 40;
inline constexpr std::size_t kMessageIdLength = 3;
inline constexpr std::size_t kLanguageCodeLength = 2;
/// First byte of a colour marker; a foreground and a background letter follow.
inline constexpr char kColourMarker = '\x10';
/// The colour letter of RESET: restores the normal attribute.
inline constexpr char kResetLetter = 'Q';

/// The rendering procedures, in table order. Element procedures are CAPS..ENTITY, attribute
/// procedures A_HREF..A_LANG; the four markers are never configured.
enum class ProcedureId : std::uint8_t {
  EL_FIRST = 0,
  CAPS,
  CENTER,
  CENTER_NTB,
  COMMENT,
  HTML,
  PRE,
  LIST,
  LIST_ORD,
  LIST_ITEM,
  SUP_INDENT,
  TABLE,
  TABLE_CELL,
  TABLE_HDR,
  TABLE_ROW,
  TITLE,
  HR,
  GEN_LVL_1,
  GEN_LVL_2,
  GEN_LVL_3,
  GEN_LVL_4,
  GEN_LVL_5,
  GEN_LVL_6,
  GEN_LVL_7,
  GEN_LVL_8,
  GEN_LVL_9,
  ENTITY,
  EL_LAST,
  ATTR_FIRST,
  A_HREF,
  A_NAME,
  TAB_COLS,
  TAB_WIDTH,
  CEL_WIDTH,
  CEL_ALIGN,
  COL_ALIGN,
  CEL_TITLE,
  TAB_BORDER,
  OUT_TEXT,
  OUT_DATA,
  CEL_COLSP,
  CEL_ROWSP,
  TAB_RULES,
  TAB_FRAME,
  A_LANG,
  ATTR_LAST,
};

inline constexpr std::size_t kProcedureCount = 46;

struct ProcedureInfo {
  std::string_view name;         ///< at most 10 characters
  std::string_view description;  ///< at most 40 characters; shown by the procedure list
};

/// Indexed by ProcedureId.
inline constexpr std::array<ProcedureInfo, kProcedureCount> kProcedureTable = {{
    {"EL_FIRST", ""},
    {"CAPS", "Switch CAPS mode"},
    {"CENTER", "Switch CENTER mode (tag CENTER)"},
    {"CENTER_NTB", "Temporary reset table mode / centered"},
    {"COMMENT", "Switch COMMENT mode"},
    {"HTML", "Switch HTML mode (tag HTML)"},
    {"PRE", "Switch PREpared mode (tag PRE)"},
    {"LIST", "Start / end regular LIST (tag UL)"},
    {"LIST_ORD", "Start ordered LIST (tag OL)"},
    {"LIST_ITEM", "Start list item (tag LI)"},
    {"SUP_INDENT", "Suppress indentation one line (tag DD)"},
    {"TABLE", "Start of a table (tag TABLE)"},
    {"TABLE_CELL", "Start of a table cell (tag TD)"},
    {"TABLE_HDR", "Start of a table header cell (tag TH)"},
    {"TABLE_ROW", "Start / end of a table row (tag TR)"},
    {"TITLE", "TITLE handling"},
    {"HR", "Horizontal line (tag HR)"},
    {"GEN_LVL_1", "Generate TOC entry at level 1"},
    {"GEN_LVL_2", "Generate TOC entry at level 2"},
    {"GEN_LVL_3", "Generate TOC entry at level 3"},
    {"GEN_LVL_4", "Generate TOC entry at level 4"},
    {"GEN_LVL_5", "Generate TOC entry at level 5"},
    {"GEN_LVL_6", "Generate TOC entry at level 6"},
    {"GEN_LVL_7", "Generate TOC entry at level 7"},
    {"GEN_LVL_8", "Generate TOC entry at level 8"},
    {"GEN_LVL_9", "Generate TOC entry at level 9"},
    {"ENTITY", "Handle entity (tag CODE in XML)"},
    {"EL_LAST", ""},
    {"ATTR_FIRST", ""},
    {"A_HREF", "Handle start of link (attr HREF)"},
    {"A_NAME", "Handle destination of link (attr NAME)"},
    {"TAB_COLS", "Set table COLs value (attr COLS)"},
    {"TAB_WIDTH", "Set table width value (attr WIDTH)"},
    {"CEL_WIDTH", "Set table cell width (attr WIDTH)"},
    {"CEL_ALIGN", "Set table cell alignment (attr HALIGN)"},
    {"COL_ALIGN", "Set the ALIGN attribute of a tag"},
    {"CEL_TITLE", "Find the right table column (attr NAME)"},
    {"TAB_BORDER", "Set table border (attr BORDER)"},
    {"OUT_TEXT", "Output (parameter) text"},
    {"OUT_DATA", "Output (quoted) text"},
    {"CEL_COLSP", "Table cell join (attr COLSPAN)"},
    {"CEL_ROWSP", "Table row join (attr ROWSPAN)"},
    {"TAB_RULES", "Set table rules (cols/rows) (attr RULES)"},
    {"TAB_FRAME", "Set table frames above/rhs (attr FRAME)"},
    {"A_LANG", "Set language (attr LANG)"},
    {"ATTR_LAST", ""},
}};

constexpr const ProcedureInfo& Procedure(ProcedureId id) {
  return kProcedureTable[static_cast<std::size_t>(id)];
}

enum class ProcedureKind : std::uint8_t { Element, Attribute };

struct ColourInfo {
  std::string_view name;  ///< at most 12 characters
  char letter;            ///< the colour's code in a colour marker
  bool background;        ///< allowed as background
};

inline constexpr std::size_t kColourCount = 17;

/// Indexes 0 to 15 are the PC's text-mode colour numbers; RESET restores the normal attribute.
inline constexpr std::array<ColourInfo, kColourCount> kColourTable = {{
    {"BLACK", 'A', true},
    {"BLUE", 'B', true},
    {"GREEN", 'C', true},
    {"CYAN", 'D', true},
    {"RED", 'E', true},
    {"MAGENTA", 'F', true},
    {"BROWN", 'G', true},
    {"LIGHTGRAY", 'H', true},
    {"DARKGRAY", 'I', false},
    {"LIGHTBLUE", 'J', false},
    {"LIGHTGREEN", 'K', false},
    {"LIGHTCYAN", 'L', false},
    {"LIGHTRED", 'M', false},
    {"LIGHTMAGENTA", 'N', false},
    {"YELLOW", 'O', false},
    {"WHITE", 'P', false},
    {"RESET", 'Q', true},
}};

/// A text field counts as set when its handle is not the empty-text handle.
inline bool IsSet(store::StoreHandle handle) { return handle.block != 0; }

struct ElementDef {
  store::StoreHandle name;  ///< upper case; empty once a later record took the name
  ProcedureId startProcedure = ProcedureId::EL_FIRST;
  ProcedureId endProcedure = ProcedureId::EL_FIRST;
  store::StoreHandle startString;
  store::StoreHandle endString;
};

struct EntityDef {
  store::StoreHandle name;  ///< case kept, without "&"
  std::uint16_t value = 0;  ///< character code; 0 = none
  store::StoreHandle string;
};

struct ElementAttributeDef {
  store::StoreHandle element;  ///< upper case; "*" matches every element
  store::StoreHandle attribute;
  ProcedureId procedure = ProcedureId::EL_FIRST;
  store::StoreHandle string;
};

struct MessageDef {
  support::ShortString<kMessageIdLength> id;  ///< upper case; empty once a later record took it
  store::StoreHandle text;
};

struct Language {
  support::Name name = "NOT SET";                  ///< LANGUAGE
  support::ShortString<kLanguageCodeLength> code;  ///< LANGUAGE_CODE, blank-filled to 2
  std::vector<MessageDef> messages;                ///< in file order
};

/// The configured tables. Records sit in deques, so pointers to them stay valid while
/// records are added at either end. MarkupTables{} is the state at start-up.
class MarkupTables {
 public:
  MarkupTables() = default;
  MarkupTables(const MarkupTables&) = delete;
  MarkupTables& operator=(const MarkupTables&) = delete;

  /// The record for a tag: the first with its name, else the head (the default element);
  /// null only while the element table is empty. An end tag's leading "/" is dropped.
  const ElementDef* FindElement(store::StringStore& store, std::string_view tagName,
                                bool endTag) const;
  /// Null when current is the head of the element table or nothing matches; tagName is
  /// compared as given (the scanner upper-cases it), the attribute name upper-cased.
  const ElementAttributeDef* FindElementAttribute(store::StringStore& store,
                                                  const ElementDef* current,
                                                  std::string_view tagName,
                                                  std::string_view attributeName) const;
  /// An entity declared by a document: name upper-cased, value 0, in front of the list.
  void DeclareDocumentEntity(store::StringStore& store, std::string_view name,
                             std::string_view text);
  /// Every element named by an element-attribute record gets a record of its own (only
  /// while the element table is not empty).
  void AddImplicitElements(store::StringStore& store);
  /// The same with an index that notes every record holding an element name (the reader's).
  void AddImplicitElements(store::StringStore& store, HolderIndex& elementNames);

  /// The first record with the identifier (cut to three, upper-cased) in the current list.
  const MessageDef* FindMessage(std::string_view id) const;
  /// The list that every message lookup searches.
  const std::vector<MessageDef>& CurrentMessages() const {
    return languages[currentLanguage].messages;
  }
  std::vector<MessageDef>& CurrentMessages() { return languages[currentLanguage].messages; }

  /// value upper-cased, surrounding quotes removed; an empty value or no match does nothing.
  void SelectLanguageByCode(std::string_view code);
  /// With at least one language: the next one, after the last the first.
  void NextLanguage();
  /// Makes the first language current, if there is any.
  void SelectFirstLanguage();

  std::deque<ElementDef> elements;
  std::deque<EntityDef> entities;
  std::deque<ElementAttributeDef> elementAttributes;
  /// Slot 0 holds the messages of a configuration without [INTERFACE]; 1..5 the languages.
  std::array<Language, kMaxLanguages + 1> languages{};
  int languageCount = 0;
  int currentLanguage = 0;  ///< index into languages of the current message list
};

/// The procedure of that name and kind; 0 (EL_FIRST) when there is none. The configuration
/// reader turns 0 into C10 or C12.
ProcedureId FindProcedure(std::string_view name, ProcedureKind kind);

/// The colour of that (upper-cased) name, or null.
const ColourInfo* FindColour(std::string_view name);

}  // namespace config
