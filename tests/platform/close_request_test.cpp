#include "platform/close_request.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "doubles/fake_platform.h"
#include "platform/host_files.h"
#include "platform/terminal_title.h"

namespace platform {
namespace {

// Once nobody watches for close requests, a close signal, an interrupt or a crash ends the
// program by that signal; a file being written over keeps only the bytes of this run, and a
// window title pushed on the terminal is popped.
TEST(SignalCloseRequest, StoppedWatchingEndsBySignalWithReplacedFilesCut) {
  doubles::FakePlatform fake;
  for (const int signal : {SIGTERM, SIGHUP, SIGINT, SIGABRT, SIGSEGV}) {
    SCOPED_TRACE(signal);
    fake.WriteFile("out.txt", std::string(50000, 'o'));
    int title[2];
    ASSERT_EQ(::pipe(title), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(title[0]);
      SignalCloseRequest request;
      auto out = fake.files.OpenWrite(fake.Root() + "/out.txt", false);
      if (out == nullptr || !out->Write("partial")) ::_exit(2);
      NoteTitlePushed(title[1]);
      request.StopWatching();
      ::raise(signal);
      ::_exit(3);  // not reached when the signal ends the process
    }
    ::close(title[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_EQ(fake.ReadFile("out.txt"), "partial");
    char popped[16] = {};
    EXPECT_EQ(::read(title[0], popped, sizeof popped), 7);
    EXPECT_STREQ(popped, "\033[23;0t");
    ::close(title[0]);
  }
}

// A signal ignored when the program started (nohup, a background job) stays ignored.
TEST(SignalCloseRequest, SignalsIgnoredAtTheStartStayIgnored) {
  for (const int signal : {SIGHUP, SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::signal(signal, SIG_IGN);
      SignalCloseRequest request;
      ::raise(signal);
      if (request.Requested()) ::_exit(2);
      request.StopWatching();
      ::raise(signal);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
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
