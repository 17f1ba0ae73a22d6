// Host files double: the real files of a test's directory (LinuxHostFiles), with opens,
// writes and closes of files that fail on request, as a full disk or a lost device would.
#pragma once
#include <cerrno>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host_files.h"

namespace doubles {

class FakeFiles : public platform::HostFiles {
 public:
  FakeFiles() : real(false) {}

  std::string Resolve(std::string_view dosPath, bool shortNames = false) const override {
    return real.Resolve(dosPath, shortNames);
  }
  std::string DosCurrentDirectory() const override { return real.DosCurrentDirectory(); }
  const std::string& CurrentDirectory() const override { return real.CurrentDirectory(); }
  bool ChangeDirectory(const std::string& hostPath) override {
    return real.ChangeDirectory(hostPath);
  }
  using HostFiles::List;
  std::vector<platform::HostEntry> List(
      const std::string& hostDirectory,
      const std::function<bool(std::string_view)>& wanted) const override {
    return real.List(hostDirectory, wanted);
  }
  std::optional<platform::HostEntry> Stat(const std::string& hostPath) const override {
    return real.Stat(hostPath);
  }
  bool RootHasEntry(std::string_view name) const override { return real.RootHasEntry(name); }
  bool Remove(const std::string& hostPath) const override { return real.Remove(hostPath); }
  bool DirectoryWritable(const std::string& hostDirectory) const override {
    return real.DirectoryWritable(hostDirectory);
  }
  bool MakeDirectories(const std::string& hostDirectory) const override {
    return real.MakeDirectories(hostDirectory);
  }
  std::unique_ptr<platform::InputFile> OpenRead(const std::string& hostPath,
                                                int* error = nullptr) const override;
  std::unique_ptr<platform::OutputFile> OpenWrite(const std::string& hostPath, bool append,
                                                  int* error = nullptr,
                                                  bool followAnyLink = false) const override;
  std::unique_ptr<platform::OutputFile> CreateNew(const std::string& hostPath,
                                                  int* error = nullptr) const override;
  std::unique_ptr<platform::OutputFile> CreateBeside(const std::string& hostPath,
                                                     std::string& createdPath,
                                                     int* error = nullptr) const override;
  bool Rename(const std::string& from, const std::string& to) const override {
    return real.Rename(from, to);
  }

  /// Only files whose host path ends with this text fail; empty: every file.
  std::string failingName;
  /// The next n opens for reading, or for writing (OpenWrite, CreateNew, CreateBeside), fail
  /// with openError.
  mutable int failOpenReads = 0;
  mutable int failOpenWrites = 0;
  int openError = platform::dos_error::kAccessDenied;
  /// Writes fail once this many bytes went to the file (disk full); -1: never.
  long long failWritesAfterBytes = -1;
  /// The next n closes of an output file fail.
  mutable int failCloses = 0;
  /// The error a failed write or close gives: DOS number and the system's (errno).
  int failureError = platform::dos_error::kDiskWriteFault;
  int failureSystemError = ENOSPC;

  platform::LinuxHostFiles real;

 private:
  bool Targets(const std::string& hostPath) const;
  std::unique_ptr<platform::OutputFile> Wrapped(std::unique_ptr<platform::OutputFile> file,
                                                const std::string& hostPath) const;
};

}  // namespace doubles
