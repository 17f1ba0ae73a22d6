// The fatal stop, the reports, the banner and the log of the program context.
#include <string>

#include "platform/host_files.h"
#include "platform/screen.h"
#include "platform/terminal_charset.h"
#include "shell/program.h"
#include "support/program_exit.h"
#include "support/text_utils.h"

namespace shell {

namespace {

constexpr std::string_view kLogHeader = "; logging ";

// Stands for the run-time library's error stop on an output error it does not handle.
[[noreturn]] void RunTimeErrorStop(int error) {
  throw support::ProgramExit{error != 0 ? error : platform::dos_error::kDiskWriteFault};
}

}  // namespace

void Program::FatalStop(std::string_view text) {
  ReportError(text);
  console.SetWindow(1, 1, console.Columns(), console.Rows());
  console.ClearWindow();
  ShowBanner();
  consoleStream.WriteLine(text);
  CloseLog(text);
  // The release pass of a fatal stop must not stop again; a failed free is reported once.
  if (!store.ReleaseExtended(store::ReleasePass::FatalStop)) {
    consoleStream.WriteLine(store::kUnableToFreeXms);
  }
  throw support::ProgramExit{1};
}

void Program::ReportError(std::string_view text) {
  if (shell.runMode != RunMode::BatchMode && platform.console.StandardOutputIsTerminal()) return;
  if (consoleStream.OnStandardError()) return;  // the text itself is there already
  // In the terminal's character set, as the final screen is printed.
  std::string line = std::string(kCommandName) + ": " +
                     (platform::SameInEitherForm(text)
                          ? std::string(text)
                          : platform::TerminalText(text, platform.console.Utf8Terminal()));
  line.push_back('\n');
  // The screen keeps the text; standard error is a second copy, and its failure is not one.
  platform.console.WriteStandardError(line);
}

void Program::ReportMessage(ReportKind kind, std::string_view text) {
  if (kind == ReportKind::Fatal) FatalStop(text);
  if ((kind == ReportKind::Progress || kind == ReportKind::Result) &&
      shell.runMode == RunMode::BatchMode) {
    consoleStream.WriteLine(text);
  }
}

void Program::ShowBanner() {
  console.SetWindow(1, 1, console.Columns(), console.Rows() - 1);
  console.ClearWindow();
  consoleStream.WriteLine();
  consoleStream.WriteLine(support::PadRight(shell.programName, kBannerNameWidth) +
                          support::CentreText(kTitle, kBannerTitleWidth) +
                          support::RightAlign(kVersion, kBannerVersionWidth));
  consoleStream.WriteLine(support::RightAlign(kCredit, kBannerCreditWidth));
}

void Program::OpenLog() {
  if (log.open) return;
  log.file = files.AppendText(settings.log);
  if (!log.file.IsOpen()) {
    // A missing directory means the file does not exist either; creating it then fails.
    const int error = files.lastIoError();
    if (error != platform::dos_error::kFileNotFound &&
        error != platform::dos_error::kPathNotFound) {
      RunTimeErrorStop(error);
    }
    log.file = files.CreateText(settings.log);
    if (!log.file.IsOpen()) FatalStop(GetMessage("I20", settings.log));
  }
  log.open = true;
  const platform::DateTime now = platform.clock.Now();
  LogLine(std::string(kLogHeader) + shell.programName.str() + ": " +
          support::DateText(utilities, now) + " " + support::TimeText(utilities, now));
}

void Program::LogLine(std::string_view text) {
  if (text.empty()) return;
  OpenLog();
  if (!log.file.WriteLine(text)) {
    log.open = false;  // the fatal stop must not write to it again
    const int error = log.file.Close();
    LogFailed(error != 0 ? error : platform::dos_error::kDiskWriteFault);
  }
}

void Program::CloseLog(std::string_view text) {
  if (!log.open) return;
  LogLine(text);
  log.open = false;
  if (const int error = log.file.Close(); error != 0) LogFailed(error);
}

void Program::LogFailed(int error) {
  messages.FatalMessage("P13", "", files.FullName(settings.log),
                        support::FailureReason(log.file.SystemError(), error));
}

}  // namespace shell
