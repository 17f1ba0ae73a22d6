/*
 * Lets a test make chosen opens, writes and closes fail while everything else reaches the real
 * files. An open whose path matches failingName either uses up a pending failure and returns null,
 * or hands back the real file inside a wrapper. The wrapper reads the limits through a reference
 * to the FakeFiles that made it, so a test can change them while the file is open, and that object
 * must outlive the file.
 */
#include "doubles/fake_files.h"

#include <algorithm>

namespace doubles {

namespace {

class FailingOutputFile : public platform::OutputFile {
 public:
  FailingOutputFile(std::unique_ptr<platform::OutputFile> real, const FakeFiles& files)
      : real_(std::move(real)), files_(files) {}
  bool Write(std::string_view bytes) override {
    if (files_.failWritesAfterBytes >= 0) {
      // The budget counts bytes written through this object, not the file's length, so an append
      // also starts at 0. With a limit of 10 and 8 bytes written, room is 2: a 5-byte write puts 2
      // bytes on the disk and fails, while a 2-byte write still succeeds.
      const auto room =
          static_cast<std::size_t>(std::max<long long>(0, files_.failWritesAfterBytes - written_));
      if (bytes.size() > room) {
        // What fits goes to the disk, as on a real one that fills up.
        real_->Write(bytes.substr(0, room));
        written_ += static_cast<long long>(room);
        Fail();
        return false;
      }
    }
    written_ += static_cast<long long>(bytes.size());
    return real_->Write(bytes);
  }
  int Close() override {
    const int error = real_->Close();
    // A repeated close reports the stored error again but uses up none of failCloses.
    if (closed_) return error_ != 0 ? error_ : error;
    closed_ = true;
    if (files_.failCloses > 0) {
      --files_.failCloses;
      Fail();
    }
    return error_ != 0 ? error_ : error;
  }
  int SystemError() const override { return error_ != 0 ? systemError_ : real_->SystemError(); }

 private:
  void Fail() {
    // The first failure wins, so Close after a failed write still reports that write's error.
    if (error_ != 0) return;
    error_ = files_.failureError;
    systemError_ = files_.failureSystemError;
  }
  std::unique_ptr<platform::OutputFile> real_;
  const FakeFiles& files_;
  long long written_ = 0;
  bool closed_ = false;
  int error_ = 0;
  int systemError_ = 0;
};

}  // namespace

bool FakeFiles::Targets(const std::string& hostPath) const {
  // The size check comes first because the subtraction would wrap for a path shorter than the
  // name. The match is a plain suffix: OUT.TXT also matches LAYOUT.TXT.
  return failingName.empty() || (hostPath.size() >= failingName.size() &&
                                 hostPath.compare(hostPath.size() - failingName.size(),
                                                  failingName.size(), failingName) == 0);
}

std::unique_ptr<platform::OutputFile> FakeFiles::Wrapped(std::unique_ptr<platform::OutputFile> file,
                                                         const std::string& hostPath) const {
  // Null passes through, so a failed real open still looks like one to the caller.
  if (file == nullptr || !Targets(hostPath)) return file;
  return std::make_unique<FailingOutputFile>(std::move(file), *this);
}

std::unique_ptr<platform::InputFile> FakeFiles::OpenRead(const std::string& hostPath,
                                                         int* error) const {
  if (failOpenReads > 0 && Targets(hostPath)) {
    --failOpenReads;
    if (error != nullptr) *error = openError;
    return nullptr;
  }
  return real.OpenRead(hostPath, error);
}

std::unique_ptr<platform::OutputFile> FakeFiles::OpenWrite(const std::string& hostPath, bool append,
                                                           int* error, bool followAnyLink) const {
  // Failing before the real open leaves the disk untouched: nothing is created or truncated. A
  // path that does not match leaves the counter as it is.
  if (failOpenWrites > 0 && Targets(hostPath)) {
    --failOpenWrites;
    if (error != nullptr) *error = openError;
    return nullptr;
  }
  return Wrapped(real.OpenWrite(hostPath, append, error, followAnyLink), hostPath);
}

std::unique_ptr<platform::OutputFile> FakeFiles::CreateNew(const std::string& hostPath,
                                                           int* error) const {
  if (failOpenWrites > 0 && Targets(hostPath)) {
    --failOpenWrites;
    if (error != nullptr) *error = openError;
    return nullptr;
  }
  return Wrapped(real.CreateNew(hostPath, error), hostPath);
}

std::unique_ptr<platform::OutputFile> FakeFiles::CreateBeside(const std::string& hostPath,
                                                              std::string& createdPath,
                                                              int* error) const {
  if (failOpenWrites > 0 && Targets(hostPath)) {
    --failOpenWrites;
    if (error != nullptr) *error = openError;
    return nullptr;
  }
  // Write and close failures are matched against createdPath, read only after the real call has
  // returned; the open failure above is matched against hostPath.
  return Wrapped(real.CreateBeside(hostPath, createdPath, error), createdPath);
}

}  // namespace doubles
