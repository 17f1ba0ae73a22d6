// The host file system behind DOS paths: the virtual drive C: is the host root "/", and
// each path component is matched case-insensitively against the host directory.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct stat;

namespace platform {

/// Local time of a file's last write.
struct FileTime {
  int year = 1980, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

struct HostEntry {
  std::string name;  ///< as stored on the host
  bool isDirectory = false;
  bool writable = true;
  std::uint64_t size = 0;
  std::int64_t modifiedSeconds = 0;  ///< since 1970; LocalFileTime gives it in local time
};

/// Local time of a file time in seconds since 1970. The first call reads the time zone.
FileTime LocalFileTime(std::int64_t seconds);

/// DOS-like error numbers for failed file operations.
namespace dos_error {
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kFileExists = 80;
inline constexpr int kDiskWriteFault = 101;
}  // namespace dos_error

/// The 8.3 form of a long (host) name: base cut to 8, extension (after the last ".") cut to
/// 3, upper case; a name beginning with "." keeps it in the base. In code page 437, with "_"
/// for a character that has no form there.
std::string ShortNameOf(std::string_view longName);

/// The system's text for an error number (errno), as "No space left on device".
std::string SystemErrorText(int systemError);

class InputFile {
 public:
  virtual ~InputFile() = default;
  /// Up to buffer.size() bytes; 0 at the end or on an error.
  virtual std::size_t Read(std::span<char> buffer) = 0;
};

class OutputFile {
 public:
  virtual ~OutputFile() = default;
  /// False on an error; the error number is kept for Close.
  virtual bool Write(std::string_view bytes) = 0;
  /// 0, or the error number of the first failed write or of the close itself.
  virtual int Close() = 0;
  /// The system's error number (errno) behind the first failure; 0 when none is known.
  virtual int SystemError() const { return 0; }
};

/// The host's files and directories as the support layer uses them. LinuxHostFiles is the
/// real one; tests/doubles has one that fails an open, a write or a close on request.
class HostFiles {
 public:
  virtual ~HostFiles() = default;

  /// Host path of a DOS path ("C:\A\B", "\A", "A\B", "C:A"; "/" also separates). Existing
  /// components are matched exact case first, else the first case-insensitive match in byte
  /// order; a component that does not exist is kept as given. "." and ".." are understood.
  /// With shortNames (for reading), a component may also name an entry by its 8.3 form, as a
  /// Windows alias would, so that what the search finds can be opened.
  virtual std::string Resolve(std::string_view dosPath, bool shortNames = false) const = 0;
  /// The host directory as DOS presents it: "C:\home\ann", "C:\" for the root.
  virtual std::string DosCurrentDirectory() const = 0;
  /// Host path of the current directory.
  virtual const std::string& CurrentDirectory() const = 0;
  /// False when the target is not a directory.
  virtual bool ChangeDirectory(const std::string& hostPath) = 0;

  /// The entries of a host directory without "." and "..", in byte order; the hidden file
  /// (the running executable) is left out. Empty when the directory cannot be read.
  std::vector<HostEntry> List(const std::string& hostDirectory) const {
    return List(hostDirectory, [](std::string_view) { return true; });
  }
  /// The same for the names that wanted accepts; the others are not looked at.
  virtual std::vector<HostEntry> List(
      const std::string& hostDirectory,
      const std::function<bool(std::string_view)>& wanted) const = 0;
  /// Nothing when the path does not exist or names the hidden file.
  virtual std::optional<HostEntry> Stat(const std::string& hostPath) const = 0;
  /// Whether the host root "/" holds an entry of exactly this name.
  virtual bool RootHasEntry(std::string_view name) const = 0;
  /// Removes a file (not a directory); false on failure.
  virtual bool Remove(const std::string& hostPath) const = 0;
  /// Whether this user may make files in the directory.
  virtual bool DirectoryWritable(const std::string& hostDirectory) const = 0;
  /// Makes the directory and any missing parents, each mode 0700 (a user's own files); true
  /// when it is there afterwards.
  virtual bool MakeDirectories(const std::string& hostDirectory) const = 0;

  /// Null on failure, with the error number in *error when given; a directory or a device
  /// (which never ends) is refused. A pipe stops giving bytes once the program is asked to
  /// close, so that a wait for its writer never outlasts the request.
  virtual std::unique_ptr<InputFile> OpenRead(const std::string& hostPath,
                                              int* error = nullptr) const = 0;
  /// Creates or truncates (append false) or appends; null on failure. A file opened here
  /// cannot be opened for reading until it is closed, so a run never reads its own output.
  /// A symbolic link is followed only when its owner is the user, or with followAnyLink (a
  /// file the user named).
  virtual std::unique_ptr<OutputFile> OpenWrite(const std::string& hostPath, bool append,
                                                int* error = nullptr,
                                                bool followAnyLink = false) const = 0;
  /// A file that does not exist yet, made for this run alone (mode 0600, never through a
  /// link); kFileExists when the name is taken.
  virtual std::unique_ptr<OutputFile> CreateNew(const std::string& hostPath,
                                                int* error = nullptr) const = 0;
  /// A new file beside hostPath, named hostPath + "." + a suffix no other writer uses, with
  /// hostPath's mode when that exists; its Close also flushes it to the disk. Null on failure.
  virtual std::unique_ptr<OutputFile> CreateBeside(const std::string& hostPath,
                                                   std::string& createdPath,
                                                   int* error = nullptr) const = 0;
  /// Puts `from` in the place of `to` in one step; on failure `to` stays as it was.
  virtual bool Rename(const std::string& from, const std::string& to) const = 0;
};

class CloseRequest;

class LinuxHostFiles : public HostFiles {
 public:
  /// followProcess: ChangeDirectory also changes the process's directory (the real program);
  /// tests keep the current directory in the object alone. closeRequest, when given, ends
  /// reads of pipes and devices.
  explicit LinuxHostFiles(bool followProcess = true, const CloseRequest* closeRequest = nullptr);
  ~LinuxHostFiles() override;
  LinuxHostFiles(const LinuxHostFiles&) = delete;
  LinuxHostFiles& operator=(const LinuxHostFiles&) = delete;

  std::string Resolve(std::string_view dosPath, bool shortNames = false) const override;
  std::string DosCurrentDirectory() const override;
  const std::string& CurrentDirectory() const override { return current_; }
  bool ChangeDirectory(const std::string& hostPath) override;
  using HostFiles::List;
  std::vector<HostEntry> List(const std::string& hostDirectory,
                              const std::function<bool(std::string_view)>& wanted) const override;
  std::optional<HostEntry> Stat(const std::string& hostPath) const override;
  bool RootHasEntry(std::string_view name) const override;
  bool Remove(const std::string& hostPath) const override;
  bool DirectoryWritable(const std::string& hostDirectory) const override;
  bool MakeDirectories(const std::string& hostDirectory) const override;
  std::unique_ptr<InputFile> OpenRead(const std::string& hostPath,
                                      int* error = nullptr) const override;
  std::unique_ptr<OutputFile> OpenWrite(const std::string& hostPath, bool append,
                                        int* error = nullptr,
                                        bool followAnyLink = false) const override;
  std::unique_ptr<OutputFile> CreateNew(const std::string& hostPath,
                                        int* error = nullptr) const override;
  std::unique_ptr<OutputFile> CreateBeside(const std::string& hostPath, std::string& createdPath,
                                           int* error = nullptr) const override;
  bool Rename(const std::string& from, const std::string& to) const override;

  /// The directory that OpenWrite and CreateBeside make (MakePrivateTemp) before the first
  /// file goes into it; one found there already, not made by this run, takes no file.
  void SetPrivateDirectory(std::string hostPath);
  /// Whether this run made the private directory.
  bool PrivateDirectoryMade() const { return privateMade_; }

  /// The file with this device and inode is invisible to Stat and List (the running program,
  /// so that it is never taken for its own document).
  void HideFile(const std::string& hostPath);

  /// Test-only: how long before a listing a directory must have last changed for the listing
  /// to be kept, in place of what its file times allow for.
  void SetListingSettleTimeForTest(std::int64_t nanoseconds) { settleOverride_ = nanoseconds; }

 private:
  /// The names of a directory as one listing found them, with the directory's state then.
  struct Listing {
    std::string directory;
    std::vector<std::string> names;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t modified = 0;  ///< nanoseconds
    std::int64_t changed = 0;   ///< nanoseconds
    std::int64_t listedAt = 0;  ///< monotonic nanoseconds
  };

  bool IsHidden(const std::string& hostPath) const;
  /// Makes the private directory when hostPath lies in it; false (with the error) if it
  /// cannot be made.
  bool PrepareDirectoryOf(const std::string& hostPath, int* error) const;
  /// The names of a directory without "." and "..", in the directory's own order; none when
  /// it is unreadable. A listing is used again while the directory keeps its state.
  void ForEachName(const std::string& hostDirectory,
                   const std::function<void(std::string_view)>& visit) const;
  /// Every change this run makes drops the listings, whatever the file times say.
  void ForgetListings() const { listings_.clear(); }
  /// The same for the directory that holds hostPath alone, where that is all a change of it
  /// can touch.
  void ForgetListingsBeside(const std::string& hostPath) const;
  /// Whether List shows the entry; info is its stat then.
  bool ListedInfo(const std::string& hostPath, struct ::stat& info) const;
  bool Listed(const std::string& hostDirectory, const std::string& name) const;

  /// The open, checked as OpenWrite promises; -1 with errno set on failure.
  int OpenForWriting(const std::string& hostPath, int flags, bool followAnyLink) const;
  /// The output file on fd; with guard, a regular file is not read until it is closed.
  std::unique_ptr<OutputFile> Guarded(int fd, const std::string& hostPath, bool guard,
                                      int* error) const;

  bool followProcess_;
  const CloseRequest* closeRequest_;
  std::string current_;
  std::optional<std::pair<std::uint64_t, std::uint64_t>> hidden_;  ///< device, inode
  /// Device and inode of the files written, while they are open.
  std::shared_ptr<std::vector<std::pair<std::uint64_t, std::uint64_t>>> writing_;
  mutable std::atomic<unsigned> besideCounter_{0};  ///< CreateBeside's names
  std::string privateDirectory_;
  mutable bool privateMade_ = false;
  mutable std::vector<Listing> listings_;
  std::int64_t settleOverride_ = -1;
};

}  // namespace platform
