// What the formatter takes from the configuration and the string store: messages, element,
// attribute and entity records, the language choice.
#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "config/markup_tables.h"
#include "formatter/formatter_state.h"

namespace formatter {

/// GetMessage with one parameter; a missing identifier is a fatal stop.
std::string Message(FormatterRun& run, std::string_view id, std::string_view parameter = {});

/// `name` as a PackedName; a name longer than its limit packs as too long.
PackedName PackName(std::string_view name);
/// PackName for `size` bytes (at most the limit) followed by zeros up to the limit.
inline PackedName PackZeroPadded(const char* bytes, std::size_t size) {
  PackedName packed;
  std::memcpy(&packed.low, bytes, sizeof packed.low);
  std::memcpy(&packed.high, bytes + sizeof packed.low, sizeof packed.high);
  packed.size = static_cast<std::uint8_t>(size);
  return packed;
}

/// The first `size` bytes of `bytes` (at most PackedName::kPackedNameLimit) with ASCII
/// letters upper-cased, into `out`, zero-padded to kPackedNameLimit bytes. With `readable`,
/// kPackedNameLimit bytes from `bytes` may be read, and they are upper-cased at once.
inline void UpperCaseZeroPadded(const char* bytes, std::size_t size, bool readable, char* out) {
#if defined(__SSE2__)
  if (readable) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    const __m128i index = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m128i kept = _mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(size)), index);
    const __m128i lower = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8('a' - 1)),
                                        _mm_cmplt_epi8(v, _mm_set1_epi8('z' + 1)));
    const __m128i upper = _mm_sub_epi8(v, _mm_and_si128(lower, _mm_set1_epi8('a' - 'A')));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_and_si128(upper, kept));
    return;
  }
#else
  (void)readable;
#endif
  std::memset(out, 0, PackedName::kPackedNameLimit);
  for (std::size_t i = 0; i < size; ++i) {
    const char c = bytes[i];
    out[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
}

/// PackZeroPadded for `size` bytes (at most the limit) of a place where kPackedNameLimit bytes
/// may be read.
inline PackedName PackInBlock(const char* bytes, std::size_t size) {
  std::array<char, PackedName::kPackedNameLimit> padded;
  std::memcpy(padded.data(), bytes, padded.size());
  std::memset(padded.data() + size, 0, padded.size() - size);
  return PackZeroPadded(padded.data(), size);
}

/// Whether kPackedNameLimit bytes from `bytes` lie in the state's block.
inline bool PackableInBlock(const FormatterState& s, const char* bytes) {
  const auto at = reinterpret_cast<std::uintptr_t>(bytes);
  const auto start = reinterpret_cast<std::uintptr_t>(s.block.data());
  return at >= start && at - start <= s.block.size() - PackedName::kPackedNameLimit;
}

/// The element record for a tag name (upper case, without "/"): record is none only while
/// the table is empty; found tells that a record has the name; isDefault that the record is
/// the first of the table, used for unknown elements. Strings are fetched, not cut.
const LookupCache::Element& LookupElement(FormatterRun& run, std::string_view name);
/// LookupElement with the name packed already (PackName(name)).
LookupCache::Element& LookupElement(FormatterRun& run, std::string_view name,
                                    const PackedName& packed);
/// The first of the two recent slots of a packed name.
inline LookupCache::RecentElement* RecentBucket(LookupCache& cache, const PackedName& name) {
  // Most names fit in the low word; the slot's own comparison tells the rest apart.
  const std::uint64_t mixed = (name.low + name.high) * 0x9E3779B97F4A7C15ull;
  return &cache.recentElements[2 * (mixed >> (64 - LookupCache::kRecentBucketBits))];
}
/// LookupElement's answer for a packed name when it is among the recent ones, else null.
inline LookupCache::Element* RecentElement(LookupCache& cache, const PackedName& name) {
  LookupCache::RecentElement* bucket = RecentBucket(cache, name);
  if (bucket[0].name == name && bucket[0].element != nullptr) return bucket[0].element;
  if (bucket[1].name == name && bucket[1].element != nullptr) return bucket[1].element;
  return nullptr;
}
/// The entry of the element's own attribute list for a packed upper-case name, else null.
inline const LookupCache::KnownAttribute* FindKnownAttribute(const LookupCache::Element& element,
                                                             const PackedName& name) {
  for (std::size_t i = 0; i < element.knownAttributeCount; ++i) {
    if (element.knownAttributes[i].name == name) return &element.knownAttributes[i];
  }
  return nullptr;
}
/// True when `record` is the first record of the element table.
inline bool IsDefaultElement(FormatterRun& run, const config::ElementDef* record) {
  const config::MarkupTables& tables = run.context.tables;
  return !tables.elements.empty() && record == &tables.elements.front();
}
inline int StartProcedureOf(const config::ElementDef& record) {
  return static_cast<int>(record.startProcedure);
}
inline int EndProcedureOf(const config::ElementDef& record) {
  return static_cast<int>(record.endProcedure);
}
std::string EndStringOf(FormatterRun& run, const config::ElementDef& record);

const config::ElementAttributeDef* LookupElementAttribute(FormatterRun& run,
                                                          const config::ElementDef& element,
                                                          std::string_view elementName,
                                                          std::string_view attributeName);
/// LookupElementAttribute for the current tag: its element and attribute names as they stand
/// in the state, the attribute name upper case.
const config::ElementAttributeDef* LookupCurrentAttribute(FormatterRun& run);
inline int ProcedureOf(const config::ElementAttributeDef& record) {
  return static_cast<int>(record.procedure);
}
/// StringOf for a record not asked for last.
const LookupCache::AttributeStrings& FetchStringOf(FormatterRun& run,
                                                   const config::ElementAttributeDef& record);
/// The record's string, and the same as shown (see LookupCache::AttributeStrings), valid until
/// the next call.
inline const LookupCache::AttributeStrings& StringOf(FormatterRun& run,
                                                     const config::ElementAttributeDef& record) {
  const LookupCache& cache = run.state.lookups;
  if (cache.lastStringsRecord == &record) return *cache.lastStrings;
  return FetchStringOf(run, record);
}

/// The text of the first entity record whose value is above 0 and equals `code`, or whose
/// name is set and equals `name` exactly.
std::optional<std::string> LookupEntity(FormatterRun& run, std::uint32_t code,
                                        std::string_view name);
/// The slot of the recent references for a packed name.
static_assert(LookupCache::kRecentSlots == std::size_t{1} << LookupCache::kRecentBucketBits);
inline LookupCache::RecentEntity& RecentEntitySlot(LookupCache& cache, const PackedName& name) {
  const std::uint64_t mixed = (name.low + name.high) * 0x9E3779B97F4A7C15ull;
  return cache.recentEntities[mixed >> (64 - LookupCache::kRecentBucketBits)];
}
/// The text of a named entity looked up before, kept in the lookup cache until the document
/// declares an entity; null when it was not looked up yet or names none.
const std::string* KnownEntityText(FormatterRun& run, std::string_view name);
/// The text of a character reference resolved before, written as `name` ("#" and a code);
/// null when it was not resolved yet. Kept until the document declares an entity.
const std::string* KnownCharacterReference(FormatterRun& run, std::string_view name);
void RememberCharacterReference(FormatterRun& run, std::string_view name, std::string_view text);
/// A record in front of the entity table, value 0.
void AddDocumentEntity(FormatterRun& run, std::string_view name, std::string_view text);

void SelectLanguage(FormatterRun& run, std::string_view code);

}  // namespace formatter
