#include "platform/close_request.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "doubles/fake_platform.h"
#include "platform/host_files.h"

namespace platform {
namespace {

// Once nobody watches for close requests, a close signal or an interrupt ends the program by
// that signal, and a file being written over keeps only the bytes of this run.
TEST(SignalCloseRequest, StoppedWatchingEndsBySignalWithReplacedFilesCut) {
  doubles::FakePlatform fake;
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(signal);
    fake.WriteFile("out.txt", std::string(50000, 'o'));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      SignalCloseRequest request;
      auto out = fake.files.OpenWrite(fake.Root() + "/out.txt", false);
      if (out == nullptr || !out->Write("partial")) ::_exit(2);
      request.StopWatching();
      ::raise(signal);
      ::_exit(3);  // not reached when the signal ends the process
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_EQ(fake.ReadFile("out.txt"), "partial");
  }
}

TEST(SignalCloseRequest, RequestMadeBeforeStoppingEndsAtOnce) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SignalCloseRequest request;
    ::raise(SIGTERM);  // only noted while watched
    if (!request.Requested()) ::_exit(2);
    request.StopWatching();
    ::_exit(3);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
}

}  // namespace
}  // namespace platform
