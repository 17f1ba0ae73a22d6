#include "platform/host_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/close_request.h"
#include "platform/host_names.h"
#include "platform/process.h"

namespace platform {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Times in whole seconds may be kept to 2 s (FAT): a directory whose times lie this far before
// a listing cannot change again without new ones.
constexpr std::int64_t kCoarseSettleNanoseconds = 3'000'000'000;
// Where a file system keeps no directory times, a listing is stale at most this long.
constexpr std::int64_t kListingMaxAgeNanoseconds = 1'000'000'000;
constexpr std::size_t kMaxListings = 8;
// The longest 8.3 form: eight, the point and three.
constexpr std::size_t kShortNameLimit = 12;

std::int64_t Nanoseconds(const struct timespec& time) {
  return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

std::int64_t ClockNanoseconds(clockid_t clock) {
  struct timespec now {};
  ::clock_gettime(clock, &now);
  return Nanoseconds(now);
}

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool AllLowerCase(std::string_view name) {
  return std::none_of(name.begin(), name.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

bool LowerCaseFirst(const std::string& a, const std::string& b) {
  const bool lowerA = AllLowerCase(a);
  return lowerA != AllLowerCase(b) ? lowerA : a < b;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

std::string Join(const std::string& directory, std::string_view name) {
  std::string path = directory;
  if (path.empty() || path.back() != '/') path.push_back('/');
  path.append(name);
  return path;
}

int DosErrorOf(int error, const std::string& hostPath) {
  switch (error) {
    case ENOENT: {
      const std::size_t slash = hostPath.find_last_of('/');
      const std::string parent = slash == 0 ? "/" : hostPath.substr(0, slash);
      struct stat info {};
      if (slash != std::string::npos && ::stat(parent.c_str(), &info) != 0) {
        return dos_error::kPathNotFound;
      }
      return dos_error::kFileNotFound;
    }
    case ENOTDIR:
      return dos_error::kPathNotFound;
    case EMFILE:
    case ENFILE:
      return dos_error::kTooManyOpenFiles;
    case ENOSPC:
    case EIO:
    case EDQUOT:
      return dos_error::kDiskWriteFault;
    default:
      return dos_error::kAccessDenied;
  }
}

HostEntry EntryOf(std::string name, const struct stat& info) {
  HostEntry entry;
  entry.name = std::move(name);
  entry.isDirectory = S_ISDIR(info.st_mode);
  // The owner's write bit stands for the DOS read-only flag: a property of the file, not of
  // who is asking.
  entry.writable = (info.st_mode & S_IWUSR) != 0;
  entry.size = static_cast<std::uint64_t>(info.st_size);
  entry.modifiedSeconds = static_cast<std::int64_t>(info.st_mtime);
  return entry;
}

// Documents are read in small blocks; the file is read from the system in large ones, and a
// block is filled whole unless the file ends (a short read is no end).
class PosixInputFile : public InputFile {
 public:
  /// closeRequest: a stream (pipe, device) that is read no further once it is set.
  PosixInputFile(int fd, const CloseRequest* closeRequest) : fd_(fd), closeRequest_(closeRequest) {}
  ~PosixInputFile() override { ::close(fd_); }
  PosixInputFile(const PosixInputFile&) = delete;
  PosixInputFile& operator=(const PosixInputFile&) = delete;
  std::size_t Read(std::span<char> buffer) override {
    std::size_t filled = 0;
    // A buffer as large as a chunk (a whole configuration file) is read into directly: no
    // second buffer to clear and copy from.
    if (position_ == available_ && buffer.size() >= kChunk) {
      while (filled < buffer.size() && !atEnd_) {
        const std::size_t got = ReadSome(buffer.subspan(filled));
        filled += got;
      }
      return filled;
    }
    while (filled < buffer.size()) {
      if (position_ == available_ && !Refill()) break;
      const std::size_t n = std::min(buffer.size() - filled, available_ - position_);
      std::copy_n(pending_.get() + position_, n, buffer.data() + filled);
      position_ += n;
      filled += n;
    }
    return filled;
  }

 private:
  static constexpr std::size_t kChunk = 65536;
  bool Refill() {
    // Not cleared: a small document touches only the pages it fills.
    if (!pending_) pending_ = std::make_unique_for_overwrite<char[]>(kChunk);
    position_ = 0;
    available_ = ReadSome(std::span<char>(pending_.get(), kChunk));
    return available_ > 0;
  }

  // One read of the system; 0 once the file has ended or failed.
  std::size_t ReadSome(std::span<char> into) {
    while (!atEnd_) {
      // A close request breaks a wait for a pipe's next bytes (the signal interrupts the read),
      // and the endless bytes of a device.
      if (closeRequest_ != nullptr && closeRequest_->Requested()) break;
      const ssize_t got = ::read(fd_, into.data(), into.size());
      if (got > 0) return static_cast<std::size_t>(got);
      if (got < 0 && errno == EINTR) continue;
      atEnd_ = true;  // the end, or an error: nothing more is read
    }
    return 0;
  }

  int fd_;
  const CloseRequest* closeRequest_;
  std::unique_ptr<char[]> pending_;
  std::size_t position_ = 0;
  std::size_t available_ = 0;
  bool atEnd_ = false;
};

using FileId = std::pair<std::uint64_t, std::uint64_t>;  // device, inode
using FileIds = std::vector<FileId>;

FileId IdOf(const struct stat& info) {
  return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

class PosixOutputFile : public OutputFile {
 public:
  PosixOutputFile(int fd, std::string hostPath, bool syncOnClose = false)
      : fd_(fd), hostPath_(std::move(hostPath)), syncOnClose_(syncOnClose) {}
  // A regular file: until Close it is in `writing`, so that it is not read as it grows.
  PosixOutputFile(int fd, std::string hostPath, FileId id, std::shared_ptr<FileIds> writing)
      : fd_(fd),
        hostPath_(std::move(hostPath)),
        syncOnClose_(false),
        id_(id),
        writing_(std::move(writing)) {
    writing_->push_back(id_);
  }
  ~PosixOutputFile() override { Close(); }
  PosixOutputFile(const PosixOutputFile&) = delete;
  PosixOutputFile& operator=(const PosixOutputFile&) = delete;
  bool Write(std::string_view bytes) override {
    if (fd_ < 0) return false;
    while (!bytes.empty()) {
      const ssize_t put = ::write(fd_, bytes.data(), bytes.size());
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) {
        Fail(put < 0 ? errno : ENOSPC);
        return false;
      }
      bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
  }
  int Close() override {
    if (fd_ >= 0) {
      if (writing_ != nullptr) {
        const auto it = std::find(writing_->begin(), writing_->end(), id_);
        if (it != writing_->end()) writing_->erase(it);
      }
      if (syncOnClose_ && ::fsync(fd_) != 0) Fail(errno);
      if (::close(fd_) != 0) Fail(errno);
      fd_ = -1;
    }
    return error_;
  }
  int SystemError() const override { return systemError_; }

 private:
  void Fail(int systemError) {
    if (error_ != 0) return;
    error_ = DosErrorOf(systemError, hostPath_);
    systemError_ = systemError;
  }

  int fd_;
  std::string hostPath_;
  bool syncOnClose_;
  FileId id_{};
  std::shared_ptr<FileIds> writing_;
  int error_ = 0;
  int systemError_ = 0;
};

}  // namespace

FileTime LocalFileTime(std::int64_t seconds) {
  const auto time = static_cast<std::time_t>(seconds);
  std::tm parts{};
  localtime_r(&time, &parts);
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
          parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}

std::string SystemErrorText(int systemError) {
  char buffer[256] = {};
  // The GNU strerror_r gives its text, which may not be the buffer.
  return ::strerror_r(systemError, buffer, sizeof buffer);
}

std::string ShortNameOf(std::string_view hostName) {
  const std::string spelled = DosSpellingOf(hostName);
  const std::string_view longName = spelled;
  constexpr std::size_t kBase = 8;
  constexpr std::size_t kExtension = 3;
  std::size_t dot = longName.find_last_of('.');
  if (dot == 0) dot = std::string_view::npos;
  const std::string_view base = longName.substr(0, dot);
  const std::string_view extension =
      dot == std::string_view::npos ? std::string_view() : longName.substr(dot + 1);
  std::string text;
  for (char c : base.substr(0, kBase)) text.push_back(Upper(c));
  if (!extension.empty()) {
    text.push_back('.');
    for (char c : extension.substr(0, kExtension)) text.push_back(Upper(c));
  }
  return text;
}

LinuxHostFiles::LinuxHostFiles(bool followProcess, const CloseRequest* closeRequest)
    : followProcess_(followProcess),
      closeRequest_(closeRequest),
      writing_(std::make_shared<FileIds>()) {
  std::string buffer(4096, '\0');
  if (::getcwd(buffer.data(), buffer.size()) != nullptr) {
    current_ = buffer.c_str();
  } else {
    current_ = "/";
  }
}

LinuxHostFiles::~LinuxHostFiles() = default;

std::string LinuxHostFiles::Resolve(std::string_view dosPath, bool shortNames) const {
  if (dosPath.size() >= 2 && dosPath[1] == ':' &&
      ((dosPath[0] >= 'A' && dosPath[0] <= 'Z') || (dosPath[0] >= 'a' && dosPath[0] <= 'z'))) {
    dosPath.remove_prefix(2);
  }
  std::vector<std::string> parts;
  const bool absolute = !dosPath.empty() && IsSeparator(dosPath.front());
  if (!absolute) {
    std::string_view base = current_;
    while (!base.empty()) {
      const std::size_t start = base.find_first_not_of('/');
      if (start == std::string_view::npos) break;
      base.remove_prefix(start);
      const std::size_t end = std::min(base.find('/'), base.size());
      parts.emplace_back(base.substr(0, end));
      base.remove_prefix(end);
    }
  }
  // Once a component is missing the rest cannot exist either; they are kept as given.
  bool exists = true;
  std::string path = "/";
  for (const std::string& part : parts) path = Join(path, part);
  std::size_t position = 0;
  while (position < dosPath.size()) {
    while (position < dosPath.size() && IsSeparator(dosPath[position])) ++position;
    std::size_t end = position;
    while (end < dosPath.size() && !IsSeparator(dosPath[end])) ++end;
    // Compared and made as the host spells it; an 8.3 form is compared as it is.
    const std::string_view dosComponent = dosPath.substr(position, end - position);
    const std::string hostComponent = HostNameOf(dosComponent);
    const std::string_view component = hostComponent;
    position = end;
    if (component.empty() || component == ".") continue;
    if (component == "..") {
      if (!parts.empty()) parts.pop_back();
      path = "/";
      for (const std::string& part : parts) path = Join(path, part);
      struct stat info {};
      exists = ::stat(path.c_str(), &info) == 0;
      continue;
    }
    std::string chosen(component);
    if (exists) {
      struct stat info {};
      const std::string exact = Join(path, component);
      if (::lstat(exact.c_str(), &info) != 0) {
        exists = false;
        // The private directory not made yet is named as it will be made: no other case of
        // its name is looked for (the run's last clean-up asks for it, in a large /tmp).
        if (!privateMade_ && exact == privateDirectory_) {
          parts.push_back(chosen);
          path = exact;
          continue;
        }
        // An all-lower-case spelling wins, as Unix names are mostly written (index.html over
        // Index.html): there is one such spelling, so it is tried without reading the
        // directory, which may be large (/tmp).
        std::string lower(component);
        std::transform(lower.begin(), lower.end(), lower.begin(), Lower);
        if (lower != component && Listed(path, lower)) {
          exists = true;
          parts.push_back(lower);
          path = Join(path, lower);
          continue;
        }
        // Else the first in byte order. Only the names are compared: an entry is looked at
        // (as List would) once it matches, so only the matches need sorting.
        std::vector<std::string> matches;
        std::vector<std::string> shortMatches;
        const bool shortForm = shortNames && dosComponent.size() <= kShortNameLimit;
        ForEachName(path, [&](std::string_view name) {
          if (SameIgnoringCase(name, component)) {
            matches.emplace_back(name);
          } else if (shortForm && SameIgnoringCase(ShortNameOf(name), dosComponent)) {
            shortMatches.emplace_back(name);
          }
        });
        // A long match not listed is not listed as a short one either: it may be left out.
        for (std::vector<std::string>* found : {&matches, &shortMatches}) {
          std::sort(found->begin(), found->end(), LowerCaseFirst);
          for (const std::string& name : *found) {
            if (!exists && Listed(path, name)) {
              chosen = name;
              exists = true;
            }
          }
        }
      }
    }
    parts.push_back(chosen);
    path = Join(path, chosen);
  }
  return path;
}

std::string LinuxHostFiles::DosCurrentDirectory() const {
  std::string text = "C:";
  if (current_ == "/") return text + "\\";
  for (const char c : DosTextOfHost(current_)) text.push_back(c == '/' ? '\\' : c);
  return text;
}

bool LinuxHostFiles::ChangeDirectory(const std::string& hostPath) {
  struct stat info {};
  if (::stat(hostPath.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  if (followProcess_ && ::chdir(hostPath.c_str()) != 0) return false;
  current_ = hostPath.empty() ? "/" : hostPath;
  while (current_.size() > 1 && current_.back() == '/') current_.pop_back();
  return true;
}

std::vector<HostEntry> LinuxHostFiles::List(
    const std::string& hostDirectory, const std::function<bool(std::string_view)>& wanted) const {
  // Only the wanted names are sorted: a large directory with few of them sorts little.
  std::vector<std::string> names;
  ForEachName(hostDirectory, [&](std::string_view name) {
    if (wanted(name)) names.emplace_back(name);
  });
  std::sort(names.begin(), names.end());
  std::vector<HostEntry> entries;
  for (std::string& name : names) {
    struct stat info {};
    if (ListedInfo(Join(hostDirectory, name), info)) {
      entries.push_back(EntryOf(std::move(name), info));
    }
  }
  return entries;
}

void LinuxHostFiles::ForEachName(const std::string& hostDirectory,
                                 const std::function<void(std::string_view)>& visit) const {
  struct stat info {};
  const bool known = ::stat(hostDirectory.c_str(), &info) == 0;
  const std::int64_t now = ClockNanoseconds(CLOCK_MONOTONIC);
  const auto sameState = [&](const Listing& listing) {
    return listing.device == static_cast<std::uint64_t>(info.st_dev) &&
           listing.inode == static_cast<std::uint64_t>(info.st_ino) &&
           listing.modified == Nanoseconds(info.st_mtim) &&
           listing.changed == Nanoseconds(info.st_ctim) &&
           now - listing.listedAt < kListingMaxAgeNanoseconds;
  };
  const auto kept = std::find_if(listings_.begin(), listings_.end(), [&](const Listing& listing) {
    return listing.directory == hostDirectory;
  });
  if (kept != listings_.end()) {
    if (known && sameState(*kept)) {
      for (const std::string& name : kept->names) visit(name);
      return;
    }
    listings_.erase(kept);
  }
  // A change after the listing gives the directory new times only if its present ones lie
  // well before it.
  // Finer times are stamped from the system's coarse clock (or a finer one, never behind it):
  // a change after this moment gets a later time than one stamped before the clock's present
  // tick, however busy the directory (/tmp) is.
  const bool wholeSeconds = info.st_mtim.tv_nsec == 0 && info.st_ctim.tv_nsec == 0;
  const std::int64_t settledBefore =
      settleOverride_ >= 0 ? ClockNanoseconds(CLOCK_REALTIME) - settleOverride_
      : wholeSeconds       ? ClockNanoseconds(CLOCK_REALTIME) - kCoarseSettleNanoseconds
                           : ClockNanoseconds(CLOCK_REALTIME_COARSE);
  const bool keep = known && Nanoseconds(info.st_mtim) < settledBefore &&
                    Nanoseconds(info.st_ctim) < settledBefore;
  DIR* directory = ::opendir(hostDirectory.c_str());
  if (directory == nullptr) return;
  Listing listing;
  while (const dirent* item = ::readdir(directory)) {
    const std::string_view name = item->d_name;
    if (name == "." || name == "..") continue;
    visit(name);
    if (keep) listing.names.emplace_back(name);
  }
  ::closedir(directory);
  if (!keep) return;
  listing.directory = hostDirectory;
  listing.device = static_cast<std::uint64_t>(info.st_dev);
  listing.inode = static_cast<std::uint64_t>(info.st_ino);
  listing.modified = Nanoseconds(info.st_mtim);
  listing.changed = Nanoseconds(info.st_ctim);
  listing.listedAt = now;
  if (listings_.size() == kMaxListings) listings_.erase(listings_.begin());
  listings_.push_back(std::move(listing));
}

void LinuxHostFiles::ForgetListingsBeside(const std::string& hostPath) const {
  const std::size_t slash = hostPath.find_last_of('/');
  struct stat info {};
  // A link may take the change elsewhere, and a path not in the tidy form that listings
  // are kept under may name any directory.
  if (slash == std::string::npos || hostPath.find("//") != std::string::npos ||
      hostPath.find("/./") != std::string::npos || hostPath.find("/../") != std::string::npos ||
      (::lstat(hostPath.c_str(), &info) == 0 && S_ISLNK(info.st_mode))) {
    ForgetListings();
    return;
  }
  const std::string parent = slash == 0 ? "/" : hostPath.substr(0, slash);
  std::erase_if(listings_, [&](const Listing& listing) { return listing.directory == parent; });
}

bool LinuxHostFiles::ListedInfo(const std::string& hostPath, struct stat& info) const {
  if (::stat(hostPath.c_str(), &info) != 0 && ::lstat(hostPath.c_str(), &info) != 0) return false;
  return !(hidden_ && static_cast<std::uint64_t>(info.st_dev) == hidden_->first &&
           static_cast<std::uint64_t>(info.st_ino) == hidden_->second);
}

bool LinuxHostFiles::Listed(const std::string& hostDirectory, const std::string& name) const {
  struct stat info {};
  return ListedInfo(Join(hostDirectory, name), info);
}

std::optional<HostEntry> LinuxHostFiles::Stat(const std::string& hostPath) const {
  struct stat info {};
  if (::stat(hostPath.c_str(), &info) != 0) return std::nullopt;
  if (IsHidden(hostPath)) return std::nullopt;
  const std::size_t slash = hostPath.find_last_of('/');
  return EntryOf(slash == std::string::npos ? hostPath : hostPath.substr(slash + 1), info);
}

bool LinuxHostFiles::RootHasEntry(std::string_view name) const {
  if (name.empty() || name.find('/') != std::string_view::npos) return false;
  struct stat info {};
  return ::lstat(Join("/", name).c_str(), &info) == 0;
}

bool LinuxHostFiles::DirectoryWritable(const std::string& hostDirectory) const {
  struct stat info {};
  return ::stat(hostDirectory.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
         ::access(hostDirectory.c_str(), W_OK | X_OK) == 0;
}

bool LinuxHostFiles::MakeDirectories(const std::string& hostDirectory) const {
  ForgetListings();
  for (std::size_t slash = hostDirectory.find('/', 1);;
       slash = hostDirectory.find('/', slash + 1)) {
    const std::string part = hostDirectory.substr(0, slash);
    if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  struct stat info {};
  return ::stat(hostDirectory.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool LinuxHostFiles::Remove(const std::string& hostPath) const {
  ForgetListingsBeside(hostPath);
  struct stat info {};
  if (::lstat(hostPath.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return false;
  return ::unlink(hostPath.c_str()) == 0;
}

std::unique_ptr<InputFile> LinuxHostFiles::OpenRead(const std::string& hostPath, int* error) const {
  if (IsHidden(hostPath)) {
    if (error != nullptr) *error = dos_error::kFileNotFound;
    return nullptr;
  }
  const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (error != nullptr) *error = DosErrorOf(errno, hostPath);
    return nullptr;
  }
  struct stat info {};
  const bool known = ::fstat(fd, &info) == 0;
  // A file being written (the batch output given as a document, say) would be read while it
  // grows, without end; so would a device (/dev/zero). Pipes and FIFOs end when their writer
  // does.
  if (known && (S_ISDIR(info.st_mode) || S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ||
                std::find(writing_->begin(), writing_->end(), IdOf(info)) != writing_->end())) {
    ::close(fd);
    if (error != nullptr) *error = dos_error::kAccessDenied;
    return nullptr;
  }
  if (error != nullptr) *error = 0;
  const bool stream = known && !S_ISREG(info.st_mode);
  return std::make_unique<PosixInputFile>(fd, stream ? closeRequest_ : nullptr);
}

void LinuxHostFiles::SetPrivateDirectory(std::string hostPath) {
  privateDirectory_ = std::move(hostPath);
  privateMade_ = false;
}

bool LinuxHostFiles::PrepareDirectoryOf(const std::string& hostPath, int* error) const {
  if (privateMade_ || privateDirectory_.empty()) return true;
  const std::size_t slash = hostPath.find_last_of('/');
  if (slash == std::string::npos || hostPath.compare(0, slash, privateDirectory_) != 0 ||
      slash != privateDirectory_.size()) {
    return true;
  }
  ForgetListings();
  if (MakePrivateTemp(privateDirectory_)) {
    privateMade_ = true;
    return true;
  }
  if (error != nullptr)
    *error = errno == EEXIST ? dos_error::kAccessDenied : DosErrorOf(errno, hostPath);
  return false;
}

int LinuxHostFiles::OpenForWriting(const std::string& hostPath, int flags,
                                   bool followAnyLink) const {
  if (followAnyLink) return ::open(hostPath.c_str(), flags, 0666);
  const int fd = ::open(hostPath.c_str(), flags | O_NOFOLLOW, 0666);
  if (fd >= 0 || errno != ELOOP) return fd;
  // A link of the user's own is followed as a shell would; one another user planted (in a
  // shared directory) is not.
  struct stat link {};
  if (::lstat(hostPath.c_str(), &link) != 0 || !S_ISLNK(link.st_mode) ||
      link.st_uid != ::geteuid()) {
    errno = EACCES;
    return -1;
  }
  return ::open(hostPath.c_str(), flags, 0666);
}

std::unique_ptr<OutputFile> LinuxHostFiles::OpenWrite(const std::string& hostPath, bool append,
                                                      int* error, bool followAnyLink) const {
  if (!PrepareDirectoryOf(hostPath, error)) return nullptr;
  ForgetListingsBeside(hostPath);
  // Truncated at once: a run cut short (a kill, a power loss) leaves its own text alone, never
  // its text followed by an older run's.
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
  const int fd = OpenForWriting(hostPath, flags, followAnyLink);
  if (fd < 0) {
    if (error != nullptr) *error = DosErrorOf(errno, hostPath);
    return nullptr;
  }
  return Guarded(fd, hostPath, !append, error);
}

std::unique_ptr<OutputFile> LinuxHostFiles::CreateNew(const std::string& hostPath,
                                                      int* error) const {
  if (!PrepareDirectoryOf(hostPath, error)) return nullptr;
  ForgetListingsBeside(hostPath);
  const int fd =
      ::open(hostPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (error != nullptr)
      *error = errno == EEXIST ? dos_error::kFileExists : DosErrorOf(errno, hostPath);
    return nullptr;
  }
  return Guarded(fd, hostPath, true, error);
}

std::unique_ptr<OutputFile> LinuxHostFiles::Guarded(int fd, const std::string& hostPath, bool guard,
                                                    int* error) const {
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    if (error != nullptr) *error = DosErrorOf(errno, hostPath);
    ::close(fd);
    return nullptr;
  }
  if (error != nullptr) *error = 0;
  if (guard && S_ISREG(info.st_mode)) {
    return std::make_unique<PosixOutputFile>(fd, hostPath, IdOf(info), writing_);
  }
  return std::make_unique<PosixOutputFile>(fd, hostPath);
}

std::unique_ptr<OutputFile> LinuxHostFiles::CreateBeside(const std::string& hostPath,
                                                         std::string& createdPath,
                                                         int* error) const {
  // The process id keeps two runs apart, the counter two writers of one run; O_EXCL makes a
  // leftover of a crashed run a name to skip, not a file to share.
  ForgetListingsBeside(hostPath);
  if (!PrepareDirectoryOf(hostPath, error)) return nullptr;
  struct stat target {};
  const bool hasTarget = ::stat(hostPath.c_str(), &target) == 0;
  const std::string stem = hostPath + "." + std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate = stem + std::to_string(besideCounter_.fetch_add(1));
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      if (error != nullptr) *error = DosErrorOf(errno, candidate);
      return nullptr;
    }
    if (hasTarget) ::fchmod(fd, target.st_mode & 07777);
    if (error != nullptr) *error = 0;
    createdPath = candidate;
    return std::make_unique<PosixOutputFile>(fd, candidate, true);
  }
  if (error != nullptr) *error = dos_error::kAccessDenied;
  return nullptr;
}

bool LinuxHostFiles::Rename(const std::string& from, const std::string& to) const {
  ForgetListingsBeside(from);
  ForgetListingsBeside(to);
  return ::rename(from.c_str(), to.c_str()) == 0;
}

void LinuxHostFiles::HideFile(const std::string& hostPath) {
  struct stat info {};
  if (hostPath.empty() || ::stat(hostPath.c_str(), &info) != 0) {
    hidden_.reset();
    return;
  }
  hidden_.emplace(static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino));
}

bool LinuxHostFiles::IsHidden(const std::string& hostPath) const {
  if (!hidden_) return false;
  struct stat info {};
  return ::stat(hostPath.c_str(), &info) == 0 &&
         static_cast<std::uint64_t>(info.st_dev) == hidden_->first &&
         static_cast<std::uint64_t>(info.st_ino) == hidden_->second;
}

}  // namespace platform
