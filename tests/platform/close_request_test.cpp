#include "platform/close_request.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <string>

#include "doubles/fake_platform.h"
#include "platform/host_files.h"
#include "platform/terminal_title.h"

namespace platform {
namespace {

// The status of a child that ran body in a fresh process.
template <typename Body>
int InChild(Body body) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(10);  // a child that hangs ends by SIGALRM, which the tests tell apart
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

// A close signal, Ctrl-C included, only notes the request; the first signal is kept.
TEST(SignalCloseRequest, CloseSignalsAreNotedWithTheFirstOfThem) {
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(signal);
    const int status = InChild([signal] {
      SignalCloseRequest request;
      if (request.Requested() || request.Signal() != 0) return 2;
      ::raise(signal);
      ::raise(signal == SIGTERM ? SIGHUP : SIGTERM);
      return request.Requested() && request.Signal() == signal ? 0 : 3;
    });
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  // The end of scripted input is a request without a signal.
  const int status = InChild([] {
    SignalCloseRequest request;
    request.Request();
    return request.Requested() && request.Signal() == 0 ? 0 : 2;
  });
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// A signal ignored when the program started (nohup, a background job) stays ignored.
TEST(SignalCloseRequest, SignalsIgnoredAtTheStartStayIgnored) {
  for (const int signal : {SIGHUP, SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    const int status = InChild([signal] {
      ::signal(signal, SIG_IGN);
      SignalCloseRequest request;
      ::raise(signal);
      return request.Requested() ? 2 : 0;
    });
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
}

// A read waiting for a pipe's writer, who never writes, ends when a close signal comes; a
// regular file is read to its end whatever was requested.
TEST(SignalCloseRequest, EndsTheWaitForAPipe) {
  doubles::FakePlatform fake;
  const std::string fifo = fake.Root() + "/pipe.htm";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Held open for writing, so that the child's open does not wait and its read finds no end.
  const int writer = ::open(fifo.c_str(), O_RDWR);
  ASSERT_GE(writer, 0);
  fake.WriteFile("plain.htm", "plain text");
  const pid_t parent = ::getpid();
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::alarm(10);
    SignalCloseRequest request;
    LinuxHostFiles files(false, &request);
    auto in = files.OpenRead(fifo);
    if (in == nullptr) ::_exit(2);
    static_cast<void>(::write(ready[1], "r", 1));
    std::array<char, 64> buffer{};
    if (in->Read(buffer) != 0 || !request.Requested()) ::_exit(3);
    auto plain = files.OpenRead(fake.Root() + "/plain.htm");
    if (plain == nullptr || plain->Read(buffer) != 10) ::_exit(4);
    ::_exit(::getppid() == parent ? 0 : 5);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ::usleep(50000);  // the child is in its read by now
  ::kill(child, SIGTERM);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ::close(writer);
  ::close(ready[0]);
  ::close(ready[1]);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A crash gives a window title pushed on the terminal back, and still ends by its signal.
TEST(SignalCloseRequest, CrashPopsAPushedTitle) {
  int title[2];
  ASSERT_EQ(::pipe(title), 0);
  const int status = InChild([&title] {
    ::close(title[0]);
    NoteTitlePushed(title[1]);
    ::raise(SIGABRT);
    return 3;
  });
  ::close(title[1]);
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGABRT);
  char popped[16] = {};
  EXPECT_EQ(::read(title[0], popped, sizeof popped), 7);
  EXPECT_STREQ(popped, "\033[23;0t");
  ::close(title[0]);
}

}  // namespace
}  // namespace platform
