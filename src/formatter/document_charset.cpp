/*
 * Converts a document from its own character set to code-page-437 bytes while the reader pulls
 * blocks. Open settles the character set, from the setting or by inspecting the first bytes,
 * builds a decoder for it and decodes those same bytes, so the input needs no rewinding. Read then
 * tops up the decoded text from further source blocks and hands out what the caller asks for. The
 * decoder chooses its way of working once, at construction, and carries a character cut by a
 * block's end into the next call. Open must come before Read, because it resets the decoder and
 * the buffer positions.
 */
#include "formatter/document_charset.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "formatter/cp437_text.h"
#include "formatter/formatter_services.h"
#include "formatter/lookups.h"
#include "platform/utf8.h"

namespace formatter {
namespace {

constexpr std::size_t kSourceBlock = 4096;

// What WINDOWS-1252 makes of 80h..9Fh; 0 where it leaves the code as it is.
constexpr char32_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Byte 93h is entry 19 of the table and gives U+201C. Byte 81h has a 0 there and stays U+0081, as
// do bytes outside 80h..9Fh.
char32_t Windows1252(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0 && kWindows1252High[byte - 0x80] != 0) {
    return kWindows1252High[byte - 0x80];
  }
  return byte;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// The value after `key` and "=" in a lower-cased tag, up to a quote, blank, ";" or ">".
std::optional<std::string> ValueAfter(std::string_view tag, std::string_view key) {
  // An occurrence without "=" or with an empty value is passed over and the search goes on. In
  // content="text/html; charset=utf-8" the blanks and quotes around "=" are skipped, and the value
  // ends at the closing quote, giving "utf-8".
  for (std::size_t at = tag.find(key); at != std::string_view::npos; at = tag.find(key, at + 1)) {
    std::size_t i = at + key.size();
    while (i < tag.size() && IsBlank(tag[i])) ++i;
    if (i >= tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && (IsBlank(tag[i]) || tag[i] == '"' || tag[i] == '\'')) ++i;
    const std::size_t start = i;
    while (i < tag.size() && !IsBlank(tag[i]) && tag[i] != '"' && tag[i] != '\'' && tag[i] != ';' &&
           tag[i] != '>' && tag[i] != '/') {
      ++i;
    }
    // "/" is no part of a charset name but ends an unquoted value of <meta charset=x/>.
    if (i > start) return std::string(tag.substr(start, i - start));
  }
  return std::nullopt;
}

// Works on a lower-cased copy, so tag and attribute names match in any case; CanonicalCharset
// later brings the name found to upper case.
std::optional<std::string> DeclaredCharset(std::string_view head) {
  std::string text(head);
  std::transform(text.begin(), text.end(), text.begin(), Lower);
  for (std::size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
    const std::string_view rest = std::string_view(text).substr(at);
    const bool xml = rest.starts_with("<?xml");
    // The character after "<meta" must end the name, or an element such as <metadata> would be
    // taken for it.
    const bool meta =
        rest.starts_with("<meta") && rest.size() > 5 && (IsBlank(rest[5]) || rest[5] == '/');
    if (!xml && !meta) continue;
    // Without a ">" the tag runs to the end of the head, so a declaration cut off there can still
    // give its name. A tag that names no character set does not end the search.
    const std::string_view tag = rest.substr(0, rest.find('>'));
    if (auto name = ValueAfter(tag, xml ? "encoding" : "charset")) return name;
  }
  return std::nullopt;
}

bool HasMultibyte(std::string_view bytes) {
  return std::any_of(bytes.begin(), bytes.end(),
                     [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

std::size_t AsciiRun(std::string_view bytes) {
  std::size_t n = 0;
  // Eight bytes at a time while none has its top bit set.
  while (n + 8 <= bytes.size()) {
    // Copied with memcpy because the position may not be aligned for a 64-bit read. The mask only
    // tells that some byte has its top bit set, whatever the byte order; the loop below then finds
    // which one.
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + n, sizeof word);
    if ((word & 0x8080808080808080ull) != 0) break;
    n += 8;
  }
  while (n < bytes.size() && static_cast<unsigned char>(bytes[n]) < 0x80) ++n;
  return n;
}

void AppendForScanner(std::string_view text, std::string& out) {
  for (const char c : text) {
    if (c == '<') {
      out += "&#60;";
    } else if (c == '&') {
      out += "&#38;";
    } else {
      out.push_back(c);
    }
  }
}

bool IsWideOrStateful(std::string_view name) {
  return name.starts_with("UTF-16") || name.starts_with("UTF-32") || name.starts_with("UCS") ||
         name.starts_with("UTF-7") || name.starts_with("ISO-2022") || name == "UNICODE";
}

}  // namespace

// Quotes and blanks are dropped wherever they stand, so " 'latin1' " becomes LATIN1 and then
// WINDOWS-1252. A name in no list comes back in upper case, and a canonical name comes back as it
// is, so applying this twice does no harm.
std::string CanonicalCharset(std::string_view name) {
  std::string upper;
  for (const char c : name) {
    if (c != '"' && c != '\'' && !IsBlank(c)) upper.push_back(Upper(c));
  }
  static constexpr std::string_view kAsWindows1252[] = {
      "LATIN1",   "LATIN-1",  "L1",     "ISO-8859-1",     "ISO8859-1",      "ISO_8859-1",
      "ISO88591", "US-ASCII", "ASCII",  "CP1252",         "WINDOWS-1252",   "WIN-1252",
      "X-CP1252", "CP819",    "IBM819", "ANSI_X3.4-1968", "ISO_8859-1:1987"};
  for (const std::string_view alias : kAsWindows1252) {
    if (upper == alias) return std::string(kFallbackCharset);
  }
  if (upper == "UTF8") return "UTF-8";
  if (upper == "IBM437" || upper == "437" || upper == "CSPC8CODEPAGE437") {
    return std::string(kCp437Charset);
  }
  return upper;
}

std::string DetectCharset(std::string_view head) {
  // The mark itself is not removed here. It is decoded with the rest as U+FEFF, for which the
  // built-in table has an empty text.
  if (head.starts_with("\xEF\xBB\xBF")) return "UTF-8";
  if (head.starts_with("\xFF\xFE")) return "UTF-16LE";
  if (head.starts_with("\xFE\xFF")) return "UTF-16BE";
  if (const auto declared = DeclaredCharset(head.substr(0, kDeclarationBytes))) {
    std::string name = CanonicalCharset(*declared);
    // A declaration that could be read in single bytes is in no wide character set.
    if (IsWideOrStateful(name) && !name.starts_with("ISO-2022")) name = "UTF-8";
    return name;
  }
  // A shorter head is the whole document: nothing can finish a character cut at its end.
  const std::string_view sample = head.substr(0, kDetectionBytes);
  // The second argument tells IsUtf8 whether the sample may end inside a character, which a full
  // sample can. Plain ASCII has no multibyte sequence and takes the fallback, where its bytes are
  // the same.
  if (HasMultibyte(sample) && platform::IsUtf8(sample, head.size() >= kDetectionBytes)) {
    return "UTF-8";
  }
  return std::string(kFallbackCharset);
}

// Looks each code up once and remembers the text until Forget. The reference returned stays valid
// while further codes are added, since an unordered_map does not move its elements.
const std::string& CodePointTexts::TextOf(char32_t code) {
  if (const auto known = known_.find(code); known != known_.end()) return known->second;
  std::string text(Cp437TextOf(code));
  for (const config::EntityDef& entity : tables_.entities) {
    // A value of 0 never matches, and the first matching record wins over later ones and over the
    // built-in text.
    if (entity.value != 0 && entity.value == code) {
      text = store_.FetchString(entity.string);
      break;
    }
  }
  return known_.emplace(code, std::move(text)).first->second;
}

DocumentDecoder::DocumentDecoder(std::string_view charset, CodePointTexts& texts) : texts_(texts) {
  std::string name = CanonicalCharset(charset);
  // UTF-8 has a decoding path of its own and CP437 needs none, so neither opens a converter.
  if (name == "UTF-8" || name == kCp437Charset) {
    kind_ = name == kCp437Charset ? Kind::Unchanged : Kind::Utf8;
    return;
  }
  // The fallback, which every undeclared legacy document takes, needs no module of the C
  // library; an unknown name falls back to it.
  if (name != kFallbackCharset) converter_ = platform::CharsetConverter::Open(name);
  if (converter_ == nullptr) {
    for (int byte = 0; byte < 256; ++byte) {
      singleByte_[byte] = Windows1252(static_cast<unsigned char>(byte));
    }
    kind_ = Kind::SingleByte;
    return;
  }
  // A set with one character per byte becomes a table of 256 codes. The converter is then dropped,
  // and decoding needs only lookups and copied ASCII runs.
  if (!IsWideOrStateful(name) && ProbeSingleByte()) {
    kind_ = Kind::SingleByte;
    converter_.reset();
    return;
  }
  kind_ = Kind::Stream;
  // The size of one code unit. After an invalid sequence the stream moves on by this much, so that
  // UTF-16 and UTF-32 stay aligned to their units.
  unit_ = name.starts_with("UTF-32") || name.starts_with("UCS-4")                        ? 4
          : name.starts_with("UTF-16") || name.starts_with("UCS-2") || name == "UNICODE" ? 2
                                                                                         : 1;
}

// Decodes each byte value on its own, from a reset converter, and fills singleByte_. It gives
// false for a set that does not work byte by byte, and the constructor then decodes as a stream.
bool DocumentDecoder::ProbeSingleByte() {
  if (converter_ == nullptr) return false;
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    codes_.clear();
    converter_->Reset();
    const auto result = converter_->Decode(std::string_view(&c, 1), codes_);
    // A byte that waits for more is the start of a longer character, so no table of single bytes
    // can describe the set.
    if (result.stop == platform::CharsetConverter::Stop::Incomplete) return false;
    // A byte that gives no code, or several, is entered as the replacement character.
    const char32_t code = codes_.size() == 1 ? codes_[0] : platform::kReplacementCharacter;
    // ASCII bytes must stay themselves, or they could not pass straight through.
    if (byte < 0x80 && code != static_cast<char32_t>(byte)) return false;
    singleByte_[byte] = code;
  }
  converter_->Reset();
  return true;
}

void DocumentDecoder::Put(char32_t code, std::string& out) {
  AppendForScanner(texts_.TextOf(code), out);
}

void DocumentDecoder::Decode(std::string_view bytes, bool last, std::string& out) {
  switch (kind_) {
    case Kind::Unchanged:
      out.append(bytes);
      return;
    case Kind::Utf8:
      DecodeUtf8(bytes, last, out);
      return;
    case Kind::SingleByte:
      while (!bytes.empty()) {
        // ASCII runs are copied without going through Put, so the document's own "<" and "&"
        // remain markup here, and long plain stretches cost no lookup.
        const std::size_t ascii = AsciiRun(bytes);
        out.append(bytes.substr(0, ascii));
        bytes.remove_prefix(ascii);
        if (bytes.empty()) break;
        Put(singleByte_[static_cast<unsigned char>(bytes.front())], out);
        bytes.remove_prefix(1);
      }
      return;
    case Kind::Stream:
      DecodeStream(bytes, last, out);
      return;
  }
}

void DocumentDecoder::DecodeUtf8(std::string_view bytes, bool last, std::string& out) {
  std::string joined;
  if (!carry_.empty()) {
    // The bytes kept from the last call go in front of the new ones. If C3 ended one block and A9
    // begins the next, the joined text holds C3 A9 and decodes as U+00E9.
    joined = carry_ + std::string(bytes);
    carry_.clear();
    bytes = joined;
  }
  while (!bytes.empty()) {
    const std::size_t ascii = AsciiRun(bytes);
    out.append(bytes.substr(0, ascii));
    bytes.remove_prefix(ascii);
    if (bytes.empty()) break;
    const platform::Utf8Character c = platform::DecodeUtf8(bytes);
    // Only a character cut by the end of the bytes is kept back. An invalid one, or one cut when
    // `last` is set, is written with the code the decoder gave for it.
    if (c.cut && !last) {
      carry_ = std::string(bytes);
      return;
    }
    Put(c.code, out);
    bytes.remove_prefix(c.size);
  }
}

void DocumentDecoder::DecodeStream(std::string_view bytes, bool last, std::string& out) {
  std::string joined = std::move(carry_);
  carry_.clear();
  joined.append(bytes);
  std::string_view rest = joined;
  while (!rest.empty()) {
    codes_.clear();
    const auto result = converter_->Decode(rest, codes_);
    for (const char32_t code : codes_) Put(code, out);
    rest.remove_prefix(result.taken);
    if (result.stop == platform::CharsetConverter::Stop::Incomplete && !last) {
      carry_ = std::string(rest);
      return;
    }
    if (rest.empty()) break;
    // An invalid or unfinished character: one stand-in, and on after one unit.
    Put(platform::kReplacementCharacter, out);
    // The rest may be shorter than a unit: a single byte left at the end of a UTF-16 document is
    // skipped as one byte, not two.
    rest.remove_prefix(std::min(unit_, rest.size()));
    // The converter starts afresh after the skipped unit, so that no state from the broken
    // sequence affects what follows.
    converter_->Reset();
  }
}

bool DecodingDocumentInput::Open(std::string_view fileName) {
  if (!input_.Open(fileName)) return false;
  // Everything left from the document before is cleared first, because the returns below leave
  // decoder_ empty, and that is how Read knows to pass bytes through.
  decoder_.reset();
  charset_.clear();
  decoded_.clear();
  decodedAt_ = 0;
  sourceEnded_ = false;
  const std::string_view setting = settings_.documentCharset;
  if (setting.empty() || setting == kCp437Charset) return true;
  if (inCp437_ && inCp437_(fileName)) return true;
  texts_.Forget();
  // AUTO reads enough for both the declaration and the UTF-8 test. A fixed setting needs no
  // inspection and starts with an ordinary block.
  const std::string_view head =
      ReadSource(setting == kAutoCharset ? kDetectionBytes : kSourceBlock);
  charset_ = setting == kAutoCharset ? DetectCharset(head) : CanonicalCharset(setting);
  decoder_.emplace(charset_, texts_);
  decoder_->Decode(head, sourceEnded_, decoded_);
  return true;
}

std::string_view DecodingDocumentInput::ReadSource(std::size_t size) {
  // The buffer only grows and is reused, so the view returned holds until the next call.
  if (sourceSize_ < size) {
    source_ = std::make_unique_for_overwrite<char[]>(size);
    sourceSize_ = size;
  }
  const std::size_t got = input_.Read(std::span<char>(source_.get(), size));
  if (got < size) sourceEnded_ = true;
  return {source_.get(), got};
}

std::size_t DecodingDocumentInput::Read(std::span<char> buffer) {
  if (!decoder_) return input_.Read(buffer);
  // One source block can give fewer bytes than it held, since a multibyte character often becomes
  // one byte. Hence a loop: the caller takes a short count for the end of the document.
  while (decoded_.size() - decodedAt_ < buffer.size() && !sourceEnded_) {
    decoder_->Decode(ReadSource(kSourceBlock), sourceEnded_, decoded_);
  }
  const std::size_t n = std::min(buffer.size(), decoded_.size() - decodedAt_);
  std::memcpy(buffer.data(), decoded_.data() + decodedAt_, n);
  decodedAt_ += n;
  // Used text is dropped at once when nothing is left, else only after at least a block of it has
  // been handed out, so that small reads do not move the remaining text each time.
  if (decodedAt_ == decoded_.size()) {
    decoded_.clear();
    decodedAt_ = 0;
  } else if (decodedAt_ >= kSourceBlock) {
    decoded_.erase(0, decodedAt_);
    decodedAt_ = 0;
  }
  return n;
}

std::string CharacterReferenceText(FormatterRun& run, std::uint32_t code) {
  if (code == '\t' || code == '\n' || code == '\r') return " ";
  if (code < 32) return "?";
  if (code < 128) return std::string(1, static_cast<char>(code));
  // References in 128..159 are read as WINDOWS-1252 bytes: 150 becomes U+2013, which gives "-"
  // unless an entity record has that value. The mapping comes before the lookup, so records are
  // matched by the Unicode value.
  if (code < 0xA0) code = Windows1252(static_cast<unsigned char>(code));
  if (std::optional<std::string> text = FindEntity(run, code, "")) return *text;
  return std::string(Cp437TextOf(code));
}

}  // namespace formatter
