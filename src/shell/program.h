// The program context: owns every subsystem's state, runs start-up, the run mode and the
// clean-up, and is the runtime (fatal stop, log) that the lower layers call.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "collections/document_list.h"
#include "config/markup_tables.h"
#include "config/messages.h"
#include "config/settings.h"
#include "formatter/formatter_state.h"
#include "platform/platform.h"
#include "store/string_store.h"
#include "support/console.h"
#include "support/file_services.h"
#include "support/runtime.h"
#include "support/short_string.h"
#include "support/utilities.h"
#include "viewer/viewer_state.h"

namespace shell {

// The fixed texts of the program (not messages).
inline constexpr std::string_view kTitle = "HTML/XML viewer";
inline constexpr std::string_view kVersionNumber = "1.0";
inline constexpr std::string_view kVersion = "Version 1.0";
static_assert(kVersion.ends_with(kVersionNumber));
/// The command's name in --version and at the head of an error line on standard error.
inline constexpr std::string_view kCommandName = "hxv";
inline constexpr std::string_view kCredit = "hxv developers";
inline constexpr std::string_view kUnknownCommand = "Unknown command (internal)";
inline constexpr std::string_view kDefaultEndOfDocument = "End-Of-Document";
inline constexpr std::string_view kDefaultNewPageString = "{:PAGE:%D:}";
inline constexpr std::string_view kStandardMatchString = "%S";
/// The copy of a document read from standard input, in the temporary directory.
inline constexpr std::string_view kStandardInputCopy = "\\$$$INP$$.HTM";
/// The document name that stands for standard input, and the output name for standard output.
inline constexpr std::string_view kStandardStream = "-";

inline constexpr int kBannerNameWidth = 30;
inline constexpr int kBannerTitleWidth = 20;
inline constexpr int kBannerVersionWidth = 29;
inline constexpr int kBannerCreditWidth = 79;

/// CheckMode: the link checker (option CLF) in place of the viewer.
enum class RunMode : std::uint8_t { BatchMode = 0, ViewerMode = 1, CheckMode = 2 };

/// Kinds of ReportMessage.
enum class ReportKind : std::uint8_t { Fatal = 0, Progress = 1, Result = 2 };

/// The shell state of the main flow; ShellState{} is its value before start-up.
struct ShellState {
  support::Text programName;       ///< `ProgramName`: "HXV"
  support::Text programDirectory;  ///< `ProgramDirectory`: up to its last backslash
  /// Where an installation puts the configuration and the program's own document, looked at
  /// when they are not beside the program: "..\SHARE\" + ProgramName + "\" from it.
  support::Text installedDataDirectory;
  support::Text usageIndent;       ///< `UsageIndent`: blanks, length of ProgramName + 1
  support::Text startDirectory;    ///< `StartDirectory`: restored at the end
  RunMode runMode = RunMode::ViewerMode;
  support::Text endOfDocumentText = kDefaultEndOfDocument;  ///< `EndOfDocumentText`
  bool keepTemporaryFiles = false;                          ///< option XD
  bool standardOutputConsole = false;                       ///< option XB
  std::vector<std::string> configurationFiles;              ///< host paths in code page 437
  bool textOnStandardOutput = false;  ///< the batch text goes there; the screen is not printed
};

/// What the command line sets besides settings and shell state.
struct CommandLineState {
  support::Text wildcardMask;     ///< a file argument holding "*"
  bool selectIndexWords = false;  ///< option CL9: the index page asks for selection words
  bool saveIndexPage = false;     ///< option CL0: the index page is saved as INDEX.HTML
  bool tableDiagnostics = false;  ///< option XT (XE is the utilities' traceOn)
  std::string outputName;         ///< option CLE as typed: the batch output; "-" for stdout
  bool standardInputRead = false;  ///< a document "-" was copied from standard input
  std::string standardInputCopy;   ///< the copy's full name, a temporary file of this run
};

/// `LogFile`: opened on first use only.
struct LogFile {
  support::TextFileWriter file;
  bool open = false;
};

class Program : public support::Runtime {
 public:
  /// Program start: every service and state at its reset value, the log name, the title.
  explicit Program(platform::Platform& platform);
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  /// The main flow: start-up, the run mode and the clean-up. Returns the run mode's exit
  /// code (0, or 1 for a check that found broken links); every other end throws
  /// support::ProgramExit.
  int Run();
  /// Defaults, the configuration, derived settings, the banner, the command line; ends with
  /// the string store pinned.
  void StartUp();
  /// The viewer on the first document, the batch conversion or the link check; the exit
  /// code to end with.
  int RunSelectedMode();
  /// Back to the start directory, the log closed, temporary files deleted (unless XD),
  /// extended memory released.
  void CleanUp();
  /// The batch conversion of every document into ProgramName + ".out".
  void BatchConversion();
  /// The bookmark file and the directory to make for it: beside the program when that
  /// directory takes files, else in the user's state directory.
  std::pair<std::string, std::string> BookmarkPlace();

  [[noreturn]] void FatalStop(std::string_view text) override;
  /// A fatal or usage text as one line "hxv: " + text on standard error, in batch mode or
  /// when standard output is not a terminal, so that a script can read it.
  void ReportError(std::string_view text);
  void LogLine(std::string_view text) override;
  /// A signal's request in a long loop ends the run with 128 + the signal.
  void HonourCloseRequest() override;
  /// The exit code of a run that returned after a close request: 130 for Ctrl-C, 128 + the
  /// signal for a batch run, 0 when the viewer's window was closed (SIGTERM, SIGHUP) or
  /// nothing asked.
  int CloseExitCode() const;
  /// After a stop (fatal, close request, exit code 4): the clean-up as far as it can go, the
  /// temporary files first. Never throws.
  void CleanUpAfterStop();
  /// Deletes the cache files and the pages this run made, unless XD keeps them.
  void RemoveTemporaryFiles();
  /// Kind 0 is a fatal stop; kinds 1 and 2 write a line to ConsoleStream in batch mode only.
  void ReportMessage(ReportKind kind, std::string_view text);
  /// Clears lines 1 to 24 and shows the name, title, version and credit.
  void ShowBanner();
  void OpenLog();
  /// Logs the text and closes the log, if it is open; else nothing.
  void CloseLog(std::string_view text);
  /// A write or the close of the log failed: a fatal stop with P13.
  [[noreturn]] void LogFailed(int error);

  /// The message with parameters; a missing identifier is a fatal stop.
  std::string GetMessage(std::string_view id, std::string_view p1 = {}, std::string_view p2 = {},
                         std::string_view p3 = {}) {
    return messages.GetMessage(id, p1, p2, p3);
  }
  /// The message with a file name or path as parameter 1, not cut to 40 characters as
  /// GetMessage cuts it for the screen: a report line names the file whole.
  std::string WholeNameMessage(std::string_view id, std::string_view name);
  /// Reads a configuration file into the settings and tables; its host path is kept.
  void ReadConfiguration(std::string_view name);
  /// OpenDocument on this program's list and services.
  collections::DocumentRecord* OpenDocument(std::string_view target,
                                            std::string_view baseDirectory);
  /// What a viewer level works with.
  viewer::ViewerContext ViewerContext();
  /// `FormatToCache` for the viewer: the document into its own cache file, in the viewer's
  /// layout.
  void FormatIntoCache(collections::DocumentRecord& document);
  /// FIT_TERMINAL: the viewer's settings laid out for the screen's size of now; the
  /// configured layout while the screen is below the smallest size.
  void FitToScreen();
  /// The settings the viewer shows and formats with: with FIT_TERMINAL, layoutSettings.
  const config::Settings& ViewerSettings() const {
    return settings.fitTerminal ? layoutSettings : settings;
  }

  platform::Platform& platform;
  support::Console console;
  support::ConsoleStream consoleStream{console};
  support::FileServices files;
  support::Utilities utilities;
  store::StringStore store;
  config::Settings settings;
  /// FIT_TERMINAL: the configured settings with the screen's layout; the configured ones stay
  /// for batch conversion.
  config::Settings layoutSettings;
  config::MarkupTables tables;
  config::Messages messages{tables, store, settings, *this};
  LogFile log;
  ShellState shell;
  CommandLineState commandLine;
  collections::DocumentList documents;
  collections::DocumentServices documentServices{store, files, settings};
  formatter::FormatterCarry formatterCarry;
  viewer::ViewerGlobals viewerGlobals;
};

/// Builds the Linux platform and the program, runs it and returns the exit code; restores
/// the terminal and prints the final screen at every end.
int RunProgram(int argc, char** argv);

}  // namespace shell
