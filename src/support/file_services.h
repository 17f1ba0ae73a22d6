// DOS file, directory and window services on the platform's host files: the directory
// search into FoundFile, the current directory, deletion, document reading, text files.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gzip_input.h"
#include "platform/platform.h"
#include "support/short_string.h"

namespace support {

/// DOS attribute bits.
namespace attribute {
inline constexpr std::uint16_t kReadOnly = 1;
inline constexpr std::uint16_t kHidden = 2;
inline constexpr std::uint16_t kSystem = 4;
inline constexpr std::uint16_t kVolumeLabel = 8;
inline constexpr std::uint16_t kDirectory = 16;
inline constexpr std::uint16_t kArchive = 32;
}  // namespace attribute

/// The document reader's block size.
inline constexpr std::size_t kDocumentBlockBytes = 4096;
/// Standard input is copied in blocks of this size.
inline constexpr std::size_t kCopyBlockBytes = 65536;
/// The length of the 8.3 form "NAMENAME.EXT".
inline constexpr std::size_t kShortNameLength = 12;

struct FileModified {
  std::uint16_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

/// `FoundFile`: the result of the last FindFirst or FindNext.
struct FoundFile {
  bool found = false;
  Text longName;
  ShortString<kShortNameLength> shortName;
  std::uint32_t size = 0;
  std::uint16_t attributes = 0;
  FileModified modified;
};

struct Version {
  int major = 0;
  int minor = 0;
};

/// Open document file (`OpenDocumentFile`); null stands for handle 0.
using DocumentFile = std::unique_ptr<platform::InputFile>;

using platform::ShortNameOf;
/// Documents named so are read decompressed.
using platform::IsGzipName;
/// DOS wildcard match ("*", "?"), case-insensitive; "*.*" matches every name.
bool WildcardMatch(std::string_view pattern, std::string_view name);

class TextFileReader {
 public:
  TextFileReader() = default;
  explicit TextFileReader(std::unique_ptr<platform::InputFile> file) : file_(std::move(file)) {}
  bool IsOpen() const { return file_ != nullptr; }
  /// The next line without CR LF or LF, cut to 255; false at the end of the file.
  bool ReadLine(std::string& line);
  /// The same as a view, valid until the next read: most lines are not copied at all.
  bool ReadLine(std::string_view& line) {
    // Most lines end inside the buffer: they are taken from it as they stand, here, where the
    // caller's loop can take them without a call.
    if (file_ && position_ < filled_) {
      const char* start = buffer_.get() + position_;
      if (const void* newline = std::memchr(start, '\n', filled_ - position_)) {
        const auto length = static_cast<std::size_t>(static_cast<const char*>(newline) - start);
        position_ += length + 1;
        line = WithoutLineEnd(std::string_view(start, std::min(length, kKept)));
        return true;
      }
    }
    return ReadLineAcrossBuffers(line);
  }
  void Close() { file_.reset(); }

 private:
  /// A line read up to its LF: without a CR at its end, cut to 255.
  static std::string_view WithoutLineEnd(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line.substr(0, kMaxText);
  }
  bool ReadLineAcrossBuffers(std::string_view& line);
  bool Fill();
  std::unique_ptr<platform::InputFile> file_;
  /// Large enough to take a configuration file in one read.
  static constexpr std::size_t kBufferBytes = 65536;
  /// One byte is kept past the limit, so that a CR in that place can still be dropped.
  static constexpr std::size_t kKept = kMaxText + 1;
  std::unique_ptr<char[]> buffer_;  // on the first read
  std::string spill_;               // a line that runs over the end of the buffer
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  bool atEnd_ = false;
};

class TextFileWriter {
 public:
  TextFileWriter() = default;
  explicit TextFileWriter(std::unique_ptr<platform::OutputFile> file) : file_(std::move(file)) {}
  ~TextFileWriter();
  TextFileWriter(TextFileWriter&&) = default;
  TextFileWriter& operator=(TextFileWriter&&) = default;
  bool IsOpen() const { return file_ != nullptr; }
  bool Write(std::string_view text);
  /// The text followed by CR LF.
  bool WriteLine(std::string_view text = {});
  /// 0, or the error number of the first failure; the writer is closed afterwards.
  int Close();
  /// The system's error number behind the failure that Close reported; 0 when none is known.
  int SystemError() const { return systemError_; }

 private:
  std::unique_ptr<platform::OutputFile> file_;
  int systemError_ = 0;
};

/// Why a write failed, for a message: the system's text, else the DOS error number.
std::string FailureReason(int systemError, int dosError);

class FileServices {
 public:
  explicit FileServices(platform::Platform& platform) : platform_(platform) {}
  FileServices(const FileServices&) = delete;
  FileServices& operator=(const FileServices&) = delete;

  /// Long names are always available.
  bool WindowsMode() const { return true; }
  int lastLfnError() const { return lastLfnError_; }

  /// Fills FoundFile with the first entry matching the pattern and the attribute mask:
  /// entries with hidden, system, volume or directory bits appear only when the mask asks
  /// for them, read-only ones only when it asks for read-only (1).
  void FindFirst(std::string_view pattern, std::uint8_t attributeMask);
  void FindNext();
  const FoundFile& Found() const;
  /// A directory of the name counts.
  bool FileExists(std::string_view name);
  /// "C:\home\ann"; "C:\" at the root.
  std::string GetCurrentDirectory() const;
  /// A failure is not reported.
  void ChangeDirectory(std::string_view path);
  /// With inTemporary the temporary directory is put in front of the name. The name is
  /// never cut; failures are ignored.
  void DeleteFile(std::string_view name, bool inTemporary, std::string_view temporaryDirectory);

  /// Null on failure.
  DocumentFile OpenDocumentFile(std::string_view name);
  /// Bytes read, 0 at the end or on failure.
  std::size_t ReadFileBlock(platform::InputFile& file, std::span<char> buffer);
  void CloseDocumentFile(DocumentFile& file) { file.reset(); }

  Version DosVersion() const { return {7, 10}; }
  Version WindowsVersion() const { return {4, 0}; }
  void SetWindowTitle(std::string_view title);
  /// The close signals are caught from the program's start; nothing is left to enable.
  void EnableCloseCommand() {}
  /// 0 when a close was requested, else 2.
  int QueryClose();
  /// Whether a signal (not the end of scripted input) asked the program to close.
  bool CloseSignalled() const {
    return platform_.closeRequest.Requested() && platform_.closeRequest.Signal() != 0;
  }
  /// The request stays set, as the viewer's unwinding expects; nothing to acknowledge.
  void AcknowledgeClose() {}

  /// Text files on DOS paths. lastIoError() gives the error number of the last failed open.
  TextFileReader OpenTextRead(std::string_view name);
  /// named: the user named the file, so a link to it is followed whoever owns the link.
  TextFileWriter CreateText(std::string_view name, bool named = false);
  /// A temporary file of this run alone: never an existing file or link. lastIoError() is
  /// platform::dos_error::kFileExists when the name is taken.
  TextFileWriter CreateNewText(std::string_view name);
  /// CreateNewText of name or, while another file has the name, of the name with the two
  /// characters before its extension replaced by 01, 02, ... 99; made receives the name.
  TextFileWriter CreateTemporaryText(std::string_view name, std::string& made);
  TextFileWriter AppendText(std::string_view name);
  /// All lines of a text file (CR LF or LF, each cut to 255); nothing if it cannot be read.
  std::optional<std::vector<std::string>> ReadTextLines(std::string_view name);
  /// Creates (overwrites) the file with the lines, each ended by CR LF; 0 or an error number.
  int WriteTextLines(std::string_view name, const std::vector<std::string>& lines);
  /// Like WriteTextLines, but the lines go to a fresh file beside the name first, which then
  /// takes the name's place in one step: readers and other writers see the old file or the new
  /// one whole. On failure the old file stays as it was. 0 or an error number.
  int ReplaceTextLines(std::string_view name, const std::vector<std::string>& lines);
  /// ReplaceTextLines' first half: the fresh file with the lines, or nothing on failure.
  std::optional<std::string> WriteTextBeside(std::string_view name,
                                             const std::vector<std::string>& lines);
  /// ReplaceTextLines' second half: the fresh file takes the name's place, or is removed.
  int PutInPlace(const std::string& freshHostPath, std::string_view name);
  int lastIoError() const { return lastIoError_; }

  /// A text writer on standard output (the console device's): nothing is created or cut, and
  /// Close reports a failed write.
  TextFileWriter StandardOutputText();
  /// Copies the whole of standard input, whatever its size, into a temporary file of this run
  /// (CreateTemporaryText of name; made receives its name); 0 or an error number.
  int CopyStandardInput(std::string_view name, std::string& made);

  /// Whether files can be made in the directory (a DOS path).
  bool DirectoryWritable(std::string_view directory);
  /// Makes the directory and its missing parents (mode 0700); true when it is there then.
  bool MakeDirectories(std::string_view directory);
  /// The name with its last part spelled as the host has the file ("A.HTML" for a.html, in
  /// code page 437 or else the 8.3 form), for messages; unchanged when there is no such file.
  std::string HostSpelling(std::string_view name) const;
  /// Host path of a DOS path (for the rare caller that must compare files); shortNames: a
  /// part may be an 8.3 form, as the program opens a file by it.
  std::string HostPath(std::string_view name, bool shortNames = false) const;
  /// The full DOS path of a name, as a message shows it: "C:\home\ann\HXV.out".
  std::string FullName(std::string_view name) const;

 private:
  void SearchFrom(std::size_t index);

  platform::Platform& platform_;
  // The local time of the found file is worked out when it is asked for: it costs the time
  // zone's file, which a search that only asks whether a file exists does not need.
  mutable FoundFile foundFile_;
  mutable bool modifiedPending_ = false;
  std::int64_t foundModifiedSeconds_ = 0;
  int lastLfnError_ = 0;
  int lastIoError_ = 0;
  std::vector<platform::HostEntry> searchEntries_;
  std::string searchPattern_;
  std::uint8_t searchMask_ = 0;
  std::size_t searchNext_ = 0;
};

}  // namespace support
