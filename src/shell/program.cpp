#include "shell/program.h"

#include <csignal>
#include <functional>
#include <string>

#include "collections/document_list.h"
#include "collections/format_to_cache.h"
#include "config/configuration_reader.h"
#include "config/layout.h"
#include "formatter/document_charset.h"
#include "formatter/document_reader.h"
#include "formatter/file_document_input.h"
#include "formatter/formatted_output.h"
#include "formatter/formatted_text.h"
#include "platform/host_names.h"
#include "platform/process.h"
#include "platform/screen.h"
#include "shell/command_line.h"
#include "shell/link_checker.h"
#include "support/program_exit.h"
#include "support/text_utils.h"
#include "viewer/bookmarks.h"
#include "viewer/file_dialog.h"
#include "viewer/page_loader.h"
#include "viewer/view.h"

namespace shell {

namespace {

constexpr std::string_view kIniExtension = ".INI";
constexpr std::string_view kLogExtension = ".LOG";
constexpr std::string_view kBatchOutputExtension = ".out";
constexpr std::string_view kInstalledDataDirectory = "\\SHARE\\";

// The formatter's reports: shown in batch mode, page numbers on the console.
class FormatterReports : public formatter::FormatterHost {
 public:
  explicit FormatterReports(Program& program) : program_(program) {}
  void ReportProgress(std::string_view text) override {
    program_.ReportMessage(ReportKind::Progress, text);
  }
  void ClearConsoleLine() override { program_.console.ClearToEndOfLine(); }
  void ShowPageProgress(int pageNumber) override {
    // Back to column 1 of the same row, so that each page number overwrites the one before.
    program_.console.GotoXY(1, program_.console.WhereY());
    program_.console.Write(support::FormatNumber(pageNumber, 0, true));
  }

 private:
  Program& program_;
};

// A formatter context on the program's state, writing to `output`, formatting with `settings`.
struct FormatterSetup {
  FormatterSetup(Program& program, formatter::FormattedOutput& output)
      : FormatterSetup(program, output, program.settings) {}
  FormatterSetup(Program& program, formatter::FormattedOutput& output, config::Settings& settings)
      : fileInput(program.files),
        input(fileInput, settings, program.tables, program.store, collections::IsProgramPage),
        host(program),
        context{settings,
                program.tables,
                program.messages,
                program.store,
                program,
                program.utilities,
                input,
                output,
                host,
                program.formatterCarry,
                {.viewerMode = program.shell.runMode == RunMode::ViewerMode,
                 .tableDiagnostics = program.commandLine.tableDiagnostics}} {}
  formatter::FileDocumentInput fileInput;
  formatter::DecodingDocumentInput input;
  FormatterReports host;
  formatter::FormatterContext context;
};

// ..\SHARE\HXV\ from the program's directory; empty when it has none.
std::string InstalledDataDirectory(const std::string& programDirectory,
                                   const std::string& programName) {
  if (programDirectory.empty()) return {};
  return collections::ParentDirectory(programDirectory.substr(0, programDirectory.size() - 1)) +
         std::string(kInstalledDataDirectory) + programName + "\\";
}

// The hxv directory of an XDG base directory (a host path), as a DOS path.
std::string UserDirectory(const std::string& baseHost) {
  return platform::DosPathOfHost(platform::DosTextOfHost(baseHost)) + "\\" +
         std::string(kCommandName);
}

// Must run before the first configuration is read, since it would wipe whatever that put into the
// tables.
void EmptyTables(config::MarkupTables& tables) {
  tables.elements.clear();
  tables.entities.clear();
  tables.elementAttributes.clear();
  tables.languages = {};
  tables.languageCount = 0;
  tables.currentLanguage = 0;
}

}  // namespace

// The store is handed this object before the body below has run, so its constructor must not rely
// on the names and settings made here.
Program::Program(platform::Platform& platformServices)
    : platform(platformServices),
      console(platformServices),
      files(platformServices),
      store(platformServices.xms, *this) {
  support::InitUtilities(utilities, platform.country);
  const std::string& programPath = platform.process.programPath;
  shell.programName = support::NameOfPath(programPath);
  shell.programDirectory = support::DirectoryOfPath(programPath);
  // One blank for each character of the name and one for the space behind it: a name of 5
  // characters gives an indent of 6.
  shell.usageIndent = std::string(shell.programName.size() + 1, ' ');

  // Only a default, which the LogName option replaces.
  settings.log = shell.programName.str() + std::string(kLogExtension);
  if (files.DosVersion().major > 6 && files.WindowsVersion().major != 0) {
    files.SetWindowTitle(kTitle);
    files.EnableCloseCommand();
  }
}

int Program::Run() {
  StartUp();
  const int exitCode = RunSelectedMode();
  CleanUp();
  return exitCode;
}

void Program::StartUp() {
  shell.startDirectory = files.GetCurrentDirectory();

  EmptyTables(tables);
  settings.temporaryDirectory = support::UpperCase(platform.process.temp);
  shell.endOfDocumentText = kDefaultEndOfDocument;
  settings.newPageString = kDefaultNewPageString;
  settings.tableMode = config::TableMode::Standard;
  settings.tableFrame = config::FrameMode::Never;
  settings.tableRuleColumn = config::FrameMode::Never;
  settings.tableRuleRow = config::FrameMode::Never;

  support::SoundOn(utilities);

  const std::string iniName = shell.programName.str() + std::string(kIniExtension);
  shell.installedDataDirectory =
      InstalledDataDirectory(shell.programDirectory.str(), shell.programName.str());
  if (files.FileExists(iniName)) {
    ReadConfiguration(iniName);
  } else if (const std::string installed = shell.installedDataDirectory.str() + iniName;
             !files.FileExists(shell.programDirectory.str() + iniName) &&
             !shell.installedDataDirectory.empty() && files.FileExists(installed)) {
    ReadConfiguration(installed);
  } else {
    ReadConfiguration(shell.programDirectory.str() + iniName);
  }
  // The user's own settings, over the ones that came with the program.
  if (!platform.process.configHome.empty()) {
    const std::string personal = UserDirectory(platform.process.configHome) + "\\" + iniName;
    if (files.FileExists(personal)) ReadConfiguration(personal);
  }

  viewerGlobals.cursorRoaming = settings.cursorRoaming;
  settings.lineBreak = static_cast<std::int16_t>(settings.lineWidth * 9 / 10);
  settings.screenLines = 20;
  documents.cacheCounter = 0;
  viewerGlobals.viewerDepth = 0;
  viewerGlobals.linkRecordCount = 0;
  viewerGlobals.pageRecordCount = 0;
  viewerGlobals.pendingAnchor = "";

  shell.endOfDocumentText = GetMessage("X30");
  ShowBanner();

  commandLine.wildcardMask = "";
  viewerGlobals.searchText = "";
  documents.cacheCounter = 0;
  shell.runMode = RunMode::ViewerMode;
  settings.matchString = kStandardMatchString;
  commandLine.selectIndexWords = false;
  commandLine.saveIndexPage = false;
  viewerGlobals.messagePending = false;

  ParseCommandLine(*this);
  // Standard input held the document; the viewer's keys come from the terminal then.
  if (commandLine.standardInputRead && shell.runMode == RunMode::ViewerMode &&
      !platform.console.TakeKeysFromTerminal()) {
    FatalStop(GetMessage("ST1"));
  }

  if (shell.standardOutputConsole) consoleStream.OpenOnStandardOutput();
  store.PinAllBlocks();
}

int Program::RunSelectedMode() {
  switch (shell.runMode) {
    case RunMode::ViewerMode: {
      // The screen's size first: the viewer's settings are made for it.
      if (settings.fitTerminal) console.FitToTerminal();
      viewer::ViewerContext context = ViewerContext();
      viewer::View(context, documents.Head());
      console.SetWindow(1, 1, console.Columns(), console.Rows());
      console.ClearWindow();
      return 0;
    }
    case RunMode::BatchMode:
      BatchConversion();
      return 0;
    case RunMode::CheckMode:
      return CheckLinks(*this);
  }
  FatalStop(kUnknownCommand);
  return 1;  // FatalStop does not return
}

void Program::CleanUp() {
  files.ChangeDirectory(shell.startDirectory);
  CloseLog("");
  RemoveTemporaryFiles();
  store.ReleaseExtended();
  console.NormalAttribute();
}

void Program::RemoveTemporaryFiles() {
  if (shell.keepTemporaryFiles) return;
  for (collections::DocumentRecord* document = documents.Head(); document != nullptr;
       document = document->next) {
    if (config::IsSet(document->cacheFileName)) {
      files.DeleteFile(store.FetchString(document->cacheFileName), false,
                       settings.temporaryDirectory);
    }
    for (const collections::LayoutPages& other : document->otherLayouts) {
      if (config::IsSet(other.cacheFileName)) {
        files.DeleteFile(store.FetchString(other.cacheFileName), false,
                         settings.temporaryDirectory);
      }
    }
  }
  // Only the pages this run made: in a shared temporary directory the fixed page names may
  // be another run's.
  for (const std::string& page : documents.temporaryPages) files.DeleteFile(page, false, "");
  documents.temporaryPages.clear();
  documents.Clear();
  if (commandLine.standardInputRead) {
    files.DeleteFile(commandLine.standardInputCopy, false, "");
    commandLine.standardInputRead = false;
  }
}

void Program::CleanUpAfterStop() {
  // A stop must not leave a whole formatted copy behind, so the files go first; what follows
  // may stop again (a log that cannot be closed), which ends nothing more.
  try {
    RemoveTemporaryFiles();
    CleanUp();
  } catch (const support::ProgramExit&) {
  }
}

namespace {
// A run that a signal ends exits as a shell reports a signal's end.
constexpr int kSignalExitBase = 128;
}  // namespace

void Program::HonourCloseRequest() {
  if (!platform.closeRequest.Requested() || platform.closeRequest.Signal() == 0) return;
  // Cut short in the middle of its work, the run did not end well, whatever it was doing.
  throw support::ProgramExit{kSignalExitBase + platform.closeRequest.Signal()};
}

int Program::CloseExitCode() const {
  const int signal = platform.closeRequest.Requested() ? platform.closeRequest.Signal() : 0;
  if (signal == 0 || (shell.runMode == RunMode::ViewerMode && signal != SIGINT)) return 0;
  return kSignalExitBase + signal;
}

void Program::BatchConversion() {
  commandLine.saveIndexPage = false;
  settings.useColors = false;
  settings.generateToc = false;
  settings.tocEntryOnNewScreen = false;

  formatter::FormattedOutput output;
  std::string outputName = shell.programName.str() + std::string(kBatchOutputExtension);
  std::string written;  // what the report names
  if (commandLine.outputName == kStandardStream) {
    // The text alone goes to standard output; what the console says goes to standard error.
    shell.textOnStandardOutput = true;
    consoleStream.OpenOnStandardError();
    output.Attach(files.StandardOutputText());
    written = kStandardStream;
  } else {
    if (!commandLine.outputName.empty()) {
      // A name of the user's is taken from where the command was given.
      collections::ChangeToDirectory(files, shell.startDirectory);
      outputName = commandLine.outputName;
    }
    const auto kind = commandLine.outputName.empty() ? formatter::FormattedOutput::Kind::Replace
                                                     : formatter::FormattedOutput::Kind::Named;
    if (const int error = output.Create(files, outputName, kind); error != 0) {
      FatalStop(GetMessage("P12", outputName, std::to_string(error)));
    }
    // The report is code-page-437 text, as the program sees host names.
    written = platform::DosTextOfHost(files.HostPath(outputName));
  }
  // Named as it is now: the documents below change the current directory.
  const std::string outputPath = files.FullName(outputName);
  output.SetEncoding({settings.outputCharset, settings.outputLineEnd});

  FormatterSetup setup(*this, output);
  for (collections::DocumentRecord* document = documents.Head(); document != nullptr;
       document = document->next) {
    // Each document is read from its own directory: the list only left the last one current.
    collections::ChangeToDirectory(files, store.FetchString(document->directory));
    // Named as the host spells it, so that its reports show the name as the user knows it.
    formatter::FormatDocument(setup.context,
                              files.HostSpelling(store.FetchString(document->fileName)), 0,
                              document->adobeConversion);
    if (document->next != nullptr) output.WriteLine(std::string(1, formatter::kFormFeed));
  }
  if (const int error = output.Close(); error != 0) {
    // The file goes as parameter 2, which is not cut to 40 characters.
    FatalStop(
        GetMessage("P13", "", outputPath, support::FailureReason(output.SystemError(), error)));
  }

  ReportMessage(ReportKind::Result, WholeNameMessage("P15", written));
}

std::string Program::WholeNameMessage(std::string_view id, std::string_view name) {
  constexpr std::string_view kStandIn = "\x01";
  std::string text = GetMessage(id, kStandIn);
  if (const std::size_t at = text.find(kStandIn); at != std::string::npos) {
    text.replace(at, kStandIn.size(), name);
  }
  return text;
}

void Program::ReadConfiguration(std::string_view name) {
  config::ConfigContext context{
      settings, tables, store, files, *this, shell.programName.str(), shell.programDirectory.str()};
  const std::string read = config::ReadConfiguration(context, name);
  // Shown on the screen and the console, which hold code page 437.
  shell.configurationFiles.push_back(platform::DosTextOfHost(files.HostPath(read)));
}

collections::DocumentRecord* Program::OpenDocument(std::string_view target,
                                                   std::string_view baseDirectory) {
  return collections::OpenDocument(documents, documentServices, target, baseDirectory);
}

viewer::ViewerContext Program::ViewerContext() {
  auto [bookmarkFile, bookmarkDirectory] = BookmarkPlace();
  if (settings.fitTerminal) {
    // Taken whole here: the configuration may have changed since the last time.
    layoutSettings = config::WithLayout(settings, config::LayoutOf(settings));
    FitToScreen();
  }
  return viewer::ViewerContext{
      .console = console,
      .files = files,
      .messages = messages,
      .tables = tables,
      .settings = ViewerSettings(),
      .store = store,
      .runtime = *this,
      .utilities = utilities,
      .documents = documents,
      .documentServices = documentServices,
      .globals = viewerGlobals,
      .formatToCache = [this](collections::DocumentRecord& document) { FormatIntoCache(document); },
      .fileDialog = [](viewer::ViewerContext& context,
                       viewer::ViewerState&) { viewer::FileSelectionDialog(context); },
      .logIsOpen = [this] { return log.open; },
      .largestFreeKb = {},
      .endOfDocumentText = shell.endOfDocumentText.str(),
      .version = std::string(kVersion),
      .bookmarkFile = std::move(bookmarkFile),
      .bookmarkDirectory = std::move(bookmarkDirectory),
      .configurationFiles = shell.configurationFiles,
      .fitToTerminal = settings.fitTerminal ? std::function<void()>([this] { FitToScreen(); })
                                            : std::function<void()>(),
  };
}

void Program::FitToScreen() {
  config::Layout layout = config::LayoutOf(settings);
  config::TerminalLayout(console.Columns(), console.Rows(), layout);
  if (config::LayoutOf(layoutSettings) != layout) {
    layoutSettings = config::WithLayout(settings, layout);
  }
}

std::pair<std::string, std::string> Program::BookmarkPlace() {
  const std::string& directory = shell.programDirectory.str();
  if (directory.empty() || files.DirectoryWritable(directory) ||
      platform.process.stateHome.empty()) {
    return {viewer::BookmarkFileName(shell.programDirectory, shell.programName), ""};
  }
  const std::string own = UserDirectory(platform.process.stateHome);
  return {viewer::BookmarkFileName(own + "\\", shell.programName), own};
}

void Program::FormatIntoCache(collections::DocumentRecord& document) {
  formatter::FormattedOutput output;
  // Each run starts from the layout's settings: what a table changes in them stays its own.
  config::Settings runSettings = layoutSettings;
  FormatterSetup setup(*this, output, settings.fitTerminal ? runSettings : settings);
  collections::FormatToCache(setup.context, output, files, documents, document);
}

int RunProgram(int argc, char** argv) {
  platform::LinuxPlatform linuxPlatform(argc, argv);
  Program program(linuxPlatform.Get());
  int exitCode = 0;
  bool leftViewer = false;
  try {
    exitCode = program.Run();
    if (exitCode == 0) exitCode = program.CloseExitCode();
    // The checker's report is on standard output already; the screen has nothing to add.
    leftViewer = program.shell.runMode != RunMode::BatchMode;
  } catch (const support::ProgramExit& end) {
    exitCode = end.exitCode;
    const bool closed = linuxPlatform.Get().closeRequest.Signal() != 0;
    // An unreadable cache file ends without a message: the viewer's page is not left behind;
    // nor is it when the window was closed while a document was formatted.
    leftViewer = exitCode == viewer::kCacheOpenFailed ||
                 (closed && program.shell.runMode == RunMode::ViewerMode);
    program.CleanUpAfterStop();
  }
  linuxPlatform.EndNormally(program.shell.keepTemporaryFiles);
  program.console.Finish(leftViewer || program.shell.textOnStandardOutput);
  return exitCode;
}

}  // namespace shell
