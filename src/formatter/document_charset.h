// The decoding stage in front of the document input: a document in its own character set
// (DOCUMENT_CHARSET) reaches the scanner as code-page-437 bytes.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "config/markup_tables.h"
#include "config/settings.h"
#include "formatter/document_input.h"
#include "formatter/formatter_state.h"
#include "platform/charset_converter.h"
#include "store/string_store.h"

namespace formatter {

inline constexpr std::string_view kAutoCharset = "AUTO";
inline constexpr std::string_view kCp437Charset = "CP437";
inline constexpr std::string_view kFallbackCharset = "WINDOWS-1252";
/// AUTO looks for a declaration in this many first bytes, and for UTF-8 in kDetectionBytes.
inline constexpr std::size_t kDeclarationBytes = 1024;
inline constexpr std::size_t kDetectionBytes = 65536;

/// A declared or configured name as decoding takes it, upper case: "utf8" is UTF-8; latin1,
/// ISO-8859-1, US-ASCII and cp1252 read as WINDOWS-1252, as browsers read them; IBM437 is
/// CP437, whose bytes pass unchanged.
std::string CanonicalCharset(std::string_view name);
/// AUTO's choice for a document starting with `head`: a byte-order mark, else a declaration
/// (meta charset, http-equiv content, XML encoding) in the first kDeclarationBytes, else
/// UTF-8 when the first kDetectionBytes are valid UTF-8 with a multibyte sequence, else
/// WINDOWS-1252.
std::string DetectCharset(std::string_view head);

/// Code points as code-page-437 text: the first ENTITY_VALUE record of the configuration with
/// that code, else the built-in table (Cp437TextOf).
class CodePointTexts {
 public:
  CodePointTexts(const config::MarkupTables& tables, store::StringStore& store)
      : tables_(tables), store_(store) {}
  const std::string& TextOf(char32_t code);
  /// Forgets what was looked up (the tables may have changed).
  void Forget() { known_.clear(); }

 private:
  const config::MarkupTables& tables_;
  store::StringStore& store_;
  std::unordered_map<char32_t, std::string> known_;
};

/// Bytes of one character set into code-page-437 text for the scanner, a block at a time:
/// a character cut by the end of a block is completed by the next. A "<" or "&" that a
/// character becomes is written as a character reference, so it stays text.
class DocumentDecoder {
 public:
  /// An unknown name decodes as WINDOWS-1252.
  DocumentDecoder(std::string_view charset, CodePointTexts& texts);
  /// Appends the text of `bytes` to `out`; `last` ends the document, and a character still
  /// cut then becomes a stand-in.
  void Decode(std::string_view bytes, bool last, std::string& out);

 private:
  enum class Kind { Unchanged, Utf8, SingleByte, Stream };
  void Put(char32_t code, std::string& out);
  void DecodeUtf8(std::string_view bytes, bool last, std::string& out);
  void DecodeStream(std::string_view bytes, bool last, std::string& out);
  bool ProbeSingleByte();

  CodePointTexts& texts_;
  Kind kind_ = Kind::Utf8;
  std::unique_ptr<platform::CharsetConverter> converter_;
  std::array<char32_t, 256> singleByte_{};
  std::size_t unit_ = 1;  ///< bytes skipped after an invalid sequence
  std::string carry_;     ///< the start of a character cut by the last block
  std::u32string codes_;
};

/// The document input with the decoding stage in front: passes the bytes through while
/// DOCUMENT_CHARSET is unset or CP437, or for a document that `inCp437` names (the program's
/// own pages), else decodes them (AUTO: per document).
class DecodingDocumentInput : public DocumentInput {
 public:
  DecodingDocumentInput(DocumentInput& input, const config::Settings& settings,
                        const config::MarkupTables& tables, store::StringStore& store,
                        std::function<bool(std::string_view)> inCp437 = {})
      : input_(input), settings_(settings), texts_(tables, store), inCp437_(std::move(inCp437)) {}
  bool Open(std::string_view fileName) override;
  std::size_t Read(std::span<char> buffer) override;
  void Close() override { input_.Close(); }
  /// The character set the open document is decoded from; empty while bytes pass through.
  const std::string& Charset() const { return charset_; }

 private:
  /// Reads up to `size` more bytes of the document into source_; fewer only at its end.
  std::string_view ReadSource(std::size_t size);

  DocumentInput& input_;
  const config::Settings& settings_;
  CodePointTexts texts_;
  std::function<bool(std::string_view)> inCp437_;
  std::optional<DocumentDecoder> decoder_;
  std::string charset_;
  std::unique_ptr<char[]> source_;  // not cleared: a small document touches few of its pages
  std::size_t sourceSize_ = 0;
  std::string decoded_;
  std::size_t decodedAt_ = 0;
  bool sourceEnded_ = false;
};

/// Whether DOCUMENT_CHARSET is set, which also gives character references the table's rule.
inline bool DecodesDocuments(const config::Settings& settings) {
  return !settings.documentCharset.empty();
}
/// The text of a character reference `code` (not 0) while DOCUMENT_CHARSET is set: TAB, LF
/// and CR are a blank, 32..127 the character, 128..159 as WINDOWS-1252 reads them; others the
/// entity records by value, else the built-in table.
std::string CharacterReferenceText(FormatterRun& run, std::uint32_t code);

}  // namespace formatter
