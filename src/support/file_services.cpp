/*
 * Gives the program DOS-style file services on top of the platform's host files: directory search,
 * text reading and writing, document opening and safe replacement. Names are resolved to host
 * paths before the platform's file layer sees them, and host names are turned back into DOS form
 * for the program. A search lists its directory once in FindFirst, and FindNext walks that stored
 * list. Readers and writers own their host file. Failed text opens leave their number in
 * lastIoError_, while searches and document opens report through lastLfnError_.
 */
#include "support/file_services.h"

#include <algorithm>
#include <cstring>

#include "platform/host_names.h"
#include "support/text_utils.h"

namespace support {

namespace {

// The bits a caller's mask can switch on, 31 in all. SearchFrom drops other mask bits and adds
// archive itself.
constexpr std::uint8_t kSearchableBits = attribute::kReadOnly | attribute::kHidden |
                                         attribute::kSystem | attribute::kVolumeLabel |
                                         attribute::kDirectory;
/// `FileExists`: hidden, system, volume label and directory, and read-only as well (see
/// FileExists).
constexpr std::uint8_t kExistsMask = 30 | attribute::kReadOnly;

// Folds ASCII letters alone; bytes above 127, such as accented letters of code page 437, must
// match exactly.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// For "*.TXT" and "a.b.txt" the star first takes "a"; the point then matches but "b" fails against
// "T", so the star is widened to "a.b" and the rest matches.
bool MatchFrom(std::string_view pattern, std::string_view name) {
  // Classic backtracking over "*": the last star is the only one that needs revisiting.
  std::size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      // The star starts out matching nothing; resume remembers where the name stood, for widening
      // it later.
      star = p++;
      resume = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || Upper(pattern[p]) == Upper(name[n]))) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      // On a mismatch the last star takes one more character and the pattern restarts just behind
      // it. Since resume grows each time, the loop must end.
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // With the name used up, nothing but stars may be left over: "ab*" takes "ab", "ab?" does not.
  return p == pattern.size();
}

// Derives DOS bits from what the host knows: a leading point means hidden, a missing write
// permission read-only. A write-protected directory ".git" gives 16 + 2 + 1 = 19. System, volume
// label and archive are not set here.
std::uint16_t AttributesOf(const platform::HostEntry& entry) {
  std::uint16_t bits = 0;
  if (entry.isDirectory) bits |= attribute::kDirectory;
  if (!entry.name.empty() && entry.name[0] == '.') bits |= attribute::kHidden;
  if (!entry.writable) bits |= attribute::kReadOnly;
  return bits;
}

}  // namespace

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  // "*.*" stands for every name, a name without a point included.
  if (pattern == "*.*") return true;
  // In other patterns the point is an ordinary character, so "*." takes only names that end in
  // one.
  return MatchFrom(pattern, name);
}

// Overwrites the buffer, which ends the life of views handed out earlier. Once a read has given 0
// bytes, atEnd_ stops further reads.
bool TextFileReader::Fill() {
  if (atEnd_ || !file_) return false;
  if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(kBufferBytes);
  filled_ = file_->Read(std::span<char>(buffer_.get(), kBufferBytes));
  position_ = 0;
  if (filled_ == 0) atEnd_ = true;
  return filled_ > 0;
}

// The copy stays valid over later reads. At the end of the file line is left empty.
bool TextFileReader::ReadLine(std::string& line) {
  std::string_view view;
  const bool any = ReadLine(view);
  line.assign(view);
  return any;
}

// Takes over when the buffer's remainder holds no LF. It gathers pieces until an LF or the end of
// the file, so a last line without LF is still returned, and the call after it gives false.
bool TextFileReader::ReadLineAcrossBuffers(std::string_view& line) {
  line = {};
  if (!file_) return false;
  bool any = false;
  bool ended = false;
  bool spilled = false;
  while (!ended && (position_ < filled_ || Fill())) {
    any = true;
    const char* start = buffer_.get() + position_;
    const std::size_t available = filled_ - position_;
    const void* newline = std::memchr(start, '\n', available);
    const std::size_t length =
        newline == nullptr ? available
                           : static_cast<std::size_t>(static_cast<const char*>(newline) - start);
    ended = newline != nullptr;
    // Moves past the full length and the LF even where the line is cut, so the tail of an overlong
    // line is not read as the next line.
    position_ += ended ? length + 1 : length;
    if (ended && !spilled) {
      line = std::string_view(start, std::min(length, kKept));
    } else {
      // The buffer is filled again before the line ends: what was read must be kept.
      if (!spilled) spill_.clear();
      spilled = true;
      // The inner min keeps the subtraction from wrapping below zero. With kKept at 256 and 250
      // bytes held, a piece of 40 adds 6, and later pieces add nothing.
      spill_.append(start, std::min(length, kKept - std::min(kKept, spill_.size())));
      // Taken again after each append, since growing spill_ may move its storage.
      line = spill_;
    }
  }
  line = WithoutLineEnd(line);
  return any;
}

// An error met here is lost; a caller that needs it calls Close first.
TextFileWriter::~TextFileWriter() { Close(); }

bool TextFileWriter::Write(std::string_view text) { return file_ && file_->Write(text); }

bool TextFileWriter::WriteLine(std::string_view text) {
  std::string line(text);
  line += "\r\n";
  return Write(line);
}

// SystemError is fetched before reset destroys the file. A second call returns 0 and leaves
// systemError_ as it was.
int TextFileWriter::Close() {
  if (!file_) return 0;
  const int error = file_->Close();
  systemError_ = file_->SystemError();
  file_.reset();
  return error;
}

// The DOS number is used only without a system error: (0, 5) gives "error 5".
std::string FailureReason(int systemError, int dosError) {
  if (systemError != 0) return platform::SystemErrorText(systemError);
  return "error " + std::to_string(dosError);
}

namespace {

// Lets a TextFileWriter write to the console device, which must outlive it. The first failure
// sticks: later writes are refused, so no output follows a gap, and Close returns the number
// without closing standard output.
class StandardOutputFile : public platform::OutputFile {
 public:
  explicit StandardOutputFile(platform::ConsoleDevice& console) : console_(console) {}
  bool Write(std::string_view bytes) override {
    if (error_ != 0) return false;
    if (!console_.WriteStandardOutput(bytes)) error_ = platform::dos_error::kDiskWriteFault;
    return error_ == 0;
  }
  int Close() override { return error_; }

 private:
  platform::ConsoleDevice& console_;
  int error_ = 0;
};

}  // namespace

TextFileWriter FileServices::StandardOutputText() {
  return TextFileWriter(std::make_unique<StandardOutputFile>(platform_.console));
}

// Standard input is opened first, so that a failure there leaves no temporary file behind.
int FileServices::CopyStandardInput(std::string_view name, std::string& made) {
  int error = 0;
  const std::unique_ptr<platform::InputFile> in =
      platform_.files.OpenRead(platform_.process.standardInputHost, &error);
  // A failed open that left no number still gives a nonzero result, because 0 means success to the
  // caller.
  if (!in) return error != 0 ? error : platform::dos_error::kFileNotFound;
  TextFileWriter out = CreateTemporaryText(name, made);
  if (!out.IsOpen()) return lastIoError_ != 0 ? lastIoError_ : platform::dos_error::kAccessDenied;
  std::vector<char> buffer(kCopyBlockBytes);
  for (std::size_t got; (got = in->Read(buffer)) > 0;) {
    // Only ends the copying; the error number comes from Close below.
    if (!out.Write(std::string_view(buffer.data(), got))) break;
  }
  return out.Close();
}

bool FileServices::DirectoryWritable(std::string_view directory) {
  return platform_.files.DirectoryWritable(platform_.files.Resolve(directory));
}

bool FileServices::MakeDirectories(std::string_view directory) {
  return platform_.files.MakeDirectories(platform_.files.Resolve(directory));
}

// Keeps the caller's directory part and replaces the last part. For "C:\DOCS\A.HTML" kept ends at
// 8, so "C:\DOCS\" stays as typed.
std::string FileServices::HostSpelling(std::string_view name) const {
  const std::string host = platform_.files.Resolve(name, true);
  if (!platform_.files.Stat(host)) return std::string(name);
  const std::size_t entry = host.rfind('/');
  std::size_t kept = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    // A colon separates only in second place, as a drive's: "C:A.TXT" keeps "C:".
    if (IsSeparator(name[i]) || (i == 1 && name[i] == ':')) kept = i + 1;
  }
  // Without a slash entry is npos, and adding 1 wraps to 0, which takes the whole string.
  const std::string_view hostName = std::string_view(host).substr(entry + 1);
  // As the program sees the host name (code page 437, or the 8.3 form): messages show it and
  // the file is opened by it.
  return std::string(name.substr(0, kept)) + platform::DosNameOf(hostName);
}

std::string FileServices::HostPath(std::string_view name, bool shortNames) const {
  return platform_.files.Resolve(name, shortNames);
}

std::string FileServices::FullName(std::string_view name) const {
  return platform::DosPathOfHost(HostPath(name));
}

// Splits at the last separator or drive colon: "C:\DOCS\*.HTM" becomes "C:\DOCS\" and "*.HTM". The
// listing is a snapshot, so files made afterwards do not turn up in FindNext.
void FileServices::FindFirst(std::string_view pattern, std::uint8_t attributeMask) {
  std::size_t split = std::string_view::npos;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (IsSeparator(pattern[i]) || (i == 1 && pattern[i] == ':')) split = i;
  }
  std::string directory;
  if (split == std::string_view::npos) {
    directory = ".";
  } else {
    directory = std::string(pattern.substr(0, split + 1));
  }
  // Must be set before List runs, because the filter passed to it reads searchPattern_.
  searchPattern_ =
      std::string(split == std::string_view::npos ? pattern : pattern.substr(split + 1));
  searchMask_ = attributeMask;
  // Only entries the pattern takes can be found: the others need no look at their attributes.
  searchEntries_ =
      platform_.files.List(platform_.files.Resolve(directory, true), [this](std::string_view name) {
        // Either spelling may match, so a file can also be found by its 8.3 name.
        return WildcardMatch(searchPattern_, platform::DosNameOf(name)) ||
               WildcardMatch(searchPattern_, ShortNameOf(name));
      });
  SearchFrom(0);
}

void FileServices::FindNext() { SearchFrom(searchNext_); }

// Returns the member itself, which the next search changes. Call it again after each FindNext, as
// the time of a new hit is filled in here and not by the search.
const FoundFile& FileServices::Found() const {
  if (modifiedPending_) {
    const platform::FileTime time = platform::LocalFileTime(foundModifiedSeconds_);
    foundFile_.modified.year = static_cast<std::uint16_t>(time.year);
    foundFile_.modified.month = static_cast<std::uint16_t>(time.month);
    foundFile_.modified.day = static_cast<std::uint16_t>(time.day);
    foundFile_.modified.hour = static_cast<std::uint16_t>(time.hour);
    foundFile_.modified.minute = static_cast<std::uint16_t>(time.minute);
    modifiedPending_ = false;
  }
  return foundFile_;
}

void FileServices::SearchFrom(std::size_t index) {
  // Entries whose attributes are not all allowed stay out; archive is always allowed.
  const std::uint16_t allowed = attribute::kArchive | (searchMask_ & kSearchableBits);
  for (std::size_t i = index; i < searchEntries_.size(); ++i) {
    const platform::HostEntry& entry = searchEntries_[i];
    const std::uint16_t bits = AttributesOf(entry);
    // One bit outside the mask is enough to skip the entry: with mask 0 allowed is 32, so a
    // directory (16) stays out.
    if ((bits & ~allowed) != 0) continue;
    const std::string shortName = ShortNameOf(entry.name);
    // The program sees a host name in code page 437, or by its 8.3 form where it has none.
    const std::string longName = platform::DosNameOf(entry.name);
    if (!WildcardMatch(searchPattern_, longName) && !WildcardMatch(searchPattern_, shortName)) {
      continue;
    }
    searchNext_ = i + 1;
    lastLfnError_ = 0;
    foundFile_.found = true;
    foundFile_.longName = longName;
    foundFile_.shortName = shortName;
    // Sizes past 32 bits are capped, not wrapped: 5 GB reads as 4294967295.
    foundFile_.size = static_cast<std::uint32_t>(std::min<std::uint64_t>(entry.size, 0xFFFFFFFFu));
    foundFile_.attributes = bits;
    foundModifiedSeconds_ = entry.modifiedSeconds;
    modifiedPending_ = true;
    return;
  }
  // Parks the position at the end, so further FindNext calls fail the same way.
  searchNext_ = searchEntries_.size();
  lastLfnError_ = 18;  // DOS "no more files"
  // The other fields keep the previous hit's values; test found before using them.
  foundFile_.found = false;
}

// Runs a real search: it replaces one in progress, and a name with wildcards counts as existing
// when anything matches.
bool FileServices::FileExists(std::string_view name) {
  // A read-only file exists as well: without the read-only bit in the mask it would be
  // hidden, and a document the user may not write could not be opened.
  FindFirst(name, kExistsMask);
  return foundFile_.found;
}

std::string FileServices::GetCurrentDirectory() const {
  return platform_.files.DosCurrentDirectory();
}

void FileServices::ChangeDirectory(std::string_view path) {
  if (path.empty()) return;
  platform_.files.ChangeDirectory(platform_.files.Resolve(path, true));
}

// The directory and the name are joined as they stand, so temporaryDirectory must end in a
// separator.
void FileServices::DeleteFile(std::string_view name, bool inTemporary,
                              std::string_view temporaryDirectory) {
  std::string full = inTemporary ? std::string(temporaryDirectory) : std::string();
  full += name;
  if (full.empty()) return;
  platform_.files.Remove(platform_.files.Resolve(full));
}

DocumentFile FileServices::OpenDocumentFile(std::string_view name) {
  int error = 0;
  DocumentFile file = platform_.files.OpenRead(platform_.files.Resolve(name, true), &error);
  lastLfnError_ = error;
  // The name decides, not the contents. A failed open is not wrapped, so the caller still sees
  // null.
  if (file && IsGzipName(name)) return platform::DecompressingInput(std::move(file));
  return file;
}

std::size_t FileServices::ReadFileBlock(platform::InputFile& file, std::span<char> buffer) {
  return file.Read(buffer);
}

void FileServices::SetWindowTitle(std::string_view title) {
  platform_.console.SetTitle(title);
  lastLfnError_ = 0;
}

int FileServices::QueryClose() { return platform_.closeRequest.Requested() ? 0 : 2; }

// Reading accepts 8.3 parts in the path; the writing calls below resolve the name without them.
TextFileReader FileServices::OpenTextRead(std::string_view name) {
  return TextFileReader(
      platform_.files.OpenRead(platform_.files.Resolve(name, true), &lastIoError_));
}

TextFileWriter FileServices::CreateText(std::string_view name, bool named) {
  return TextFileWriter(
      platform_.files.OpenWrite(platform_.files.Resolve(name), false, &lastIoError_, named));
}

TextFileWriter FileServices::CreateNewText(std::string_view name) {
  return TextFileWriter(platform_.files.CreateNew(platform_.files.Resolve(name), &lastIoError_));
}

// For "HXV_00.TMP" digits is 6, so characters 4 and 5 are replaced and "HXV_01.TMP" is tried next.
// An error other than kFileExists ends the tries at once. When all fail, made holds the last name
// tried.
TextFileWriter FileServices::CreateTemporaryText(std::string_view name, std::string& made) {
  constexpr int kVariants = 99;
  made = std::string(name);
  TextFileWriter writer = CreateNewText(made);
  const std::size_t dot = name.find_last_of('.');
  // The end of the two characters to replace. Below 2, as for "A.TMP", the loop is not entered and
  // digits - 2 cannot wrap.
  const std::size_t digits = dot == std::string_view::npos ? name.size() : dot;
  for (int variant = 1; !writer.IsOpen() && lastIoError_ == platform::dos_error::kFileExists &&
                        variant <= kVariants && digits >= 2;
       ++variant) {
    made.replace(digits - 2, 2, FormatNumber(variant, 2, false));
    writer = CreateNewText(made);
  }
  return writer;
}

TextFileWriter FileServices::AppendText(std::string_view name) {
  return TextFileWriter(
      platform_.files.OpenWrite(platform_.files.Resolve(name), true, &lastIoError_));
}

// An empty file gives an empty list, which differs from nothing, the result for a file that cannot
// be opened.
std::optional<std::vector<std::string>> FileServices::ReadTextLines(std::string_view name) {
  TextFileReader reader = OpenTextRead(name);
  if (!reader.IsOpen()) return std::nullopt;
  std::vector<std::string> lines;
  std::string line;
  while (reader.ReadLine(line)) lines.push_back(line);
  return lines;
}

int FileServices::WriteTextLines(std::string_view name, const std::vector<std::string>& lines) {
  TextFileWriter writer = CreateText(name);
  if (!writer.IsOpen()) return lastIoError_;
  // The results of single writes are not tested, as Close returns the first failure.
  for (const std::string& line : lines) writer.WriteLine(line);
  return writer.Close();
}

// The returned path is a host path, to be passed on without Resolve. The caller then has to hand
// it to PutInPlace, or the file stays behind.
std::optional<std::string> FileServices::WriteTextBeside(std::string_view name,
                                                         const std::vector<std::string>& lines) {
  std::string fresh;
  TextFileWriter writer(platform_.files.CreateBeside(HostPath(name), fresh, &lastIoError_));
  if (!writer.IsOpen()) return std::nullopt;
  for (const std::string& line : lines) writer.WriteLine(line);
  lastIoError_ = writer.Close();
  if (lastIoError_ != 0) {
    platform_.files.Remove(fresh);
    return std::nullopt;
  }
  return fresh;
}

// Whatever made the rename fail, the result is kAccessDenied, and the fresh file is removed.
int FileServices::PutInPlace(const std::string& freshHostPath, std::string_view name) {
  if (platform_.files.Rename(freshHostPath, HostPath(name))) return 0;
  platform_.files.Remove(freshHostPath);
  return lastIoError_ = platform::dos_error::kAccessDenied;
}

int FileServices::ReplaceTextLines(std::string_view name, const std::vector<std::string>& lines) {
  const std::optional<std::string> fresh = WriteTextBeside(name, lines);
  if (!fresh) return lastIoError_;
  return PutInPlace(*fresh, name);
}

}  // namespace support
