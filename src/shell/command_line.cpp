#include "shell/command_line.h"

#include <algorithm>
#include <string>
#include <vector>

#include "collections/index_page.h"
#include "config/markup_tables.h"
#include "platform/screen.h"
#include "shell/command_tokens.h"
#include "shell/program.h"
#include "support/program_exit.h"
#include "support/text_utils.h"
#include "viewer/dialogs.h"
#include "viewer/keys.h"
#include "viewer/screen.h"

namespace shell {

namespace {

constexpr std::string_view kDefaultMaskExtension = ".HTM";
constexpr std::string_view kIndexDocument = "INDEX";
constexpr int kProcedureNameWidth = 20;
constexpr int kUsageExitCode = 1;
constexpr int kProcedureListExitCode = 99;
constexpr std::string_view kUsageLines[] = {"S35", "S36", "S37", "S38", "S39",
                                            "S40", "S41", "S42", "S50", "S51"};
constexpr std::string_view kUnixUsageLines[] = {"SO1", "SO2"};

// option is upper-cased; value comes from typed, the option as it was typed, so that a value
// can keep its case.
bool RuleMatches(Program& program, const OptionRule& rule, std::string_view option,
                 std::string_view typed, std::string_view& value, std::string_view& typedValue) {
  if (rule.optional && program.messages.MessageText(rule.word).empty()) return false;
  switch (rule.match) {
    case OptionMatch::QuestionMark:
      return !option.empty() && option[0] == '?';
    case OptionMatch::Word:
      return MatchOption(program, option, rule.word, rule.suffix);
    case OptionMatch::WordValue: {
      const std::size_t equals = option.find('=');
      if (equals == std::string_view::npos) return false;
      if (!MatchOption(program, option.substr(0, equals), rule.word, rule.suffix)) return false;
      value = option.substr(equals + 1);
      typedValue = typed.substr(std::min(equals + 1, typed.size()));
      return true;
    }
    case OptionMatch::Fixed:
      return option == rule.word;
    case OptionMatch::OptionalWord: {
      const std::string word = program.messages.MessageText(rule.word);
      return !word.empty() && MatchesOptionWord(option, support::UpperCase(word), rule.suffix);
    }
  }
  return false;
}

void ApplyEffect(Program& program, OptionEffect effect, std::string_view value,
                 std::string_view typedValue) {
  config::Settings& settings = program.settings;
  switch (effect) {
    case OptionEffect::Usage:
      ShowUsage(program, "");
    case OptionEffect::Help:
      ShowHelp(program);
    case OptionEffect::Version:
      ShowVersion(program);
    case OptionEffect::AdobeOn:
      settings.adobeConversion = config::AdobeMode::On;
      return;
    case OptionEffect::AdobeOff:
      settings.adobeConversion = config::AdobeMode::Off;
      return;
    case OptionEffect::AdobeAuto:
      settings.adobeConversion = config::AdobeMode::Auto;
      return;
    case OptionEffect::Batch:
      program.shell.runMode = RunMode::BatchMode;
      return;
    case OptionEffect::ListProcedures:
      ListProcedures(program);
    case OptionEffect::TableAlternate:
      settings.tableMode = config::TableMode::Alternate;
      return;
    case OptionEffect::FramesAlways:
      settings.tableFrame = settings.tableRuleColumn = settings.tableRuleRow =
          config::FrameMode::Always;
      return;
    case OptionEffect::FramesNever:
      settings.tableFrame = settings.tableRuleColumn = settings.tableRuleRow =
          config::FrameMode::Never;
      return;
    case OptionEffect::RowsEmptyLine:
      settings.tableRuleRow = config::FrameMode::EmptyLine;
      return;
    case OptionEffect::ReadConfiguration:
      program.ReadConfiguration(value);
      return;
    case OptionEffect::LogName:
      settings.log = value;
      return;
    case OptionEffect::OutputName:
      program.commandLine.outputName = std::string(typedValue);
      return;
    case OptionEffect::SelectIndexWords:
      program.commandLine.selectIndexWords = true;
      return;
    case OptionEffect::SaveIndexPage:
      program.commandLine.saveIndexPage = true;
      return;
    case OptionEffect::NoColours:
      settings.useColors = false;
      return;
    case OptionEffect::TocOn:
      settings.generateToc = true;
      return;
    case OptionEffect::TocOff:
      settings.generateToc = false;
      return;
    case OptionEffect::BookmarkOn:
      settings.saveBookmark = true;
      return;
    case OptionEffect::BookmarkOff:
      settings.saveBookmark = false;
      return;
    case OptionEffect::TocNewScreenOn:
      settings.tocEntryOnNewScreen = true;
      return;
    case OptionEffect::TocNewScreenOff:
      settings.tocEntryOnNewScreen = false;
      return;
    case OptionEffect::StandardOutput:
      program.shell.standardOutputConsole = true;
      return;
    case OptionEffect::KeepTemporaryFiles:
      program.shell.keepTemporaryFiles = true;
      return;
    case OptionEffect::TraceElements:
      program.utilities.traceOn = true;
      return;
    case OptionEffect::TableDiagnostics:
      program.commandLine.tableDiagnostics = true;
      return;
    case OptionEffect::CheckLinks:
      program.shell.runMode = RunMode::CheckMode;
      return;
  }
}

void ApplyOption(Program& program, std::string_view option, std::string_view typed) {
  for (const OptionRule& rule : kOptionTable) {
    std::string_view value;
    std::string_view typedValue;
    if (RuleMatches(program, rule, option, typed, value, typedValue)) {
      ApplyEffect(program, rule.effect, value, typedValue);
      return;
    }
  }
  ShowUsage(program, program.GetMessage("S96", option));
}

// Standard input is copied into the temporary directory first: the formatter reads a document
// by its name, and the viewer comes back to it. The copy is named by its full path, and its
// directory is the current one, so that its relative links are taken from there.
void AddStandardInput(Program& program) {
  CommandLineState& state = program.commandLine;
  if (!state.standardInputRead) {
    const std::string wanted =
        program.settings.temporaryDirectory.str() + std::string(kStandardInputCopy);
    const int error = program.files.CopyStandardInput(wanted, state.standardInputCopy);
    state.standardInputRead = true;  // whatever was made is deleted at the end
    if (error != 0) {
      program.FatalStop(program.GetMessage("P12", state.standardInputCopy, std::to_string(error)));
    }
  }
  const std::string copy = state.standardInputCopy;
  for (collections::DocumentRecord* record = program.documents.Head(); record != nullptr;
       record = record->next) {
    if (program.store.FetchString(record->linkName) == kStandardStream) return;
  }
  std::string directory = program.files.GetCurrentDirectory();
  if (directory.ends_with('\\')) directory.pop_back();
  collections::AppendDocument(program.documents, program.documentServices, kStandardStream,
                              directory, copy);
}

// The name goes to OpenDocument in the case it was typed in (which upper-cases it for the
// look-up), so that messages show it as the user wrote it.
void AddFileArgument(Program& program, const std::string& upper,
                     const platform::CommandArgument& argument) {
  if (upper.find('*') != std::string::npos) {
    std::string mask = upper;
    if (mask.find('.') == std::string::npos) mask += kDefaultMaskExtension;
    program.commandLine.wildcardMask = mask;
    return;
  }
  if (upper == kStandardStream) {
    AddStandardInput(program);
    return;
  }
  // Opening a document moves into its directory; with NAMES_FROM_START each name is still
  // taken from where the command was given, as a shell glob like "docs/*.html" needs.
  const std::string base =
      program.settings.namesFromStart ? program.shell.startDirectory.str() : std::string();
  if (program.OpenDocument(argument.text, base) == nullptr) {
    ShowUsage(program, program.GetMessage("S94", argument.typed));
  }
}

// The directory index page for the command line's mask ("*.htm" when it set none); added to
// the list when a document matched.
void BuildIndexPage(Program& program) {
  collections::IndexPageContext context{
      .files = program.files,
      .console = program.console,
      .messages = program.messages,
      .settings = program.settings,
      .tables = program.tables,
      .utilities = program.utilities,
      .documents = program.documents,
      .documentServices = program.documentServices,
      .startDirectory = program.shell.startDirectory.str(),
      .reportProgress =
          [&program](std::string_view text) {
            program.ReportMessage(shell::ReportKind::Progress, text);
          },
      .askSelectionWords =
          [&program] {
            viewer::ViewerContext viewerContext = program.ViewerContext();
            viewer::ShowKeyHelp(viewerContext, "P04");
            viewer::DialogContext dialogs = viewerContext.Dialogs();
            return viewer::Prompt(dialogs, "F01", "");
          },
  };
  CommandLineState& state = program.commandLine;
  collections::BuildIndexPage(context, {.wildcardMask = state.wildcardMask,
                                        .selectIndexWords = state.selectIndexWords,
                                        .saveIndexPage = state.saveIndexPage});
}

// The checker takes the documents of the mask themselves, rather than an index page of them;
// without a document named, those of "*.htm" in the current directory.
void AddMaskDocuments(Program& program) {
  CommandLineState& state = program.commandLine;
  if (state.wildcardMask.empty()) {
    if (!program.documents.Empty()) return;
    state.wildcardMask = collections::kDefaultIndexMask;
  }
  const std::string mask = state.wildcardMask.str();
  std::vector<std::string> names;
  support::FileServices& files = program.files;
  for (files.FindFirst(mask, support::attribute::kReadOnly); files.Found().found;
       files.FindNext()) {
    names.push_back(collections::MaskDirectory(mask) + files.Found().longName.str());
  }
  // Each document makes its own directory current: the names are the start directory's.
  for (const std::string& name : names) {
    program.OpenDocument(name, program.shell.startDirectory.str());
  }
  if (program.documents.Empty()) ShowUsage(program, program.GetMessage("S94", mask));
}

void AddProgramDocument(Program& program) {
  const std::string name = program.shell.programDirectory.str() + program.shell.programName.str();
  const std::string& installed = program.shell.installedDataDirectory.str();
  if (program.OpenDocument(name, "") == nullptr &&
      (installed.empty() ||
       program.OpenDocument(installed + program.shell.programName.str(), "") == nullptr)) {
    ShowUsage(program, program.GetMessage("S97", name));
  }
}

// Tries the mask's index page if there is a mask, then INDEX, then an index page again (with the
// default mask if none was given), then the program's document.
void FindDocumentWhenNoneNamed(Program& program) {
  CommandLineState& state = program.commandLine;
  if (!state.wildcardMask.empty()) {
    // Kept in the temporary directory until F23 is answered: an INDEX.HTML of the user's
    // own must not be replaced before the question.
    const bool save = state.saveIndexPage;
    state.saveIndexPage = false;
    BuildIndexPage(program);
    // Put back at once, because the question further down depends on what the user asked for.
    state.saveIndexPage = save;
  }
  // True when the mask's page or INDEX filled the list, which leaves a requested save still to be
  // settled. The build further down runs with the user's own flag, so it leaves this false and no
  // question follows.
  bool indexFilledList = !program.documents.Empty();
  if (program.documents.Empty()) {
    if (program.OpenDocument(kIndexDocument, "") != nullptr) {
      indexFilledList = true;
    } else {
      BuildIndexPage(program);
      if (program.documents.Empty()) AddProgramDocument(program);
    }
  }
  if (indexFilledList && state.saveIndexPage) {
    program.consoleStream.WriteLine(program.GetMessage("F22", program.GetMessage("CL0")));
    viewer::DialogContext dialogs{program.console, program.files, program.messages,
                                  program.utilities, program.viewerGlobals.keys};
    if (viewer::AskYesNo(dialogs, "F23", "")) {
      // Emptied first, so that the rebuilt page replaces what was opened instead of joining it.
      program.documents.Clear();
      // The first page made its own directory current; the listing is of the start one.
      collections::ChangeToDirectory(program.files, program.shell.startDirectory);
      BuildIndexPage(program);
    } else {
      state.saveIndexPage = false;
    }
  }
}

}  // namespace

// The option word is a message text, put in upper case here to meet the converted tail. The
// temporary string lives until the call returns, long enough for the view made from it.
bool MatchOption(Program& program, std::string_view token, std::string_view id,
                 std::string_view requiredSuffix) {
  return MatchesOptionWord(token, support::UpperCase(program.GetMessage(id)), requiredSuffix);
}

void ParseCommandLine(Program& program) {
  // NO_COLOR asks for what -MONO does, as if it came first: a later option or a further
  // configuration file still decides.
  if (program.platform.process.noColor) program.settings.useColors = false;
  for (const platform::CommandArgument& argument : program.platform.process.arguments) {
    if (argument.text.empty()) continue;
    const std::string token = support::UpperCase(argument.text);
    if (token.size() > 1 && (token[0] == '-' || token[0] == '/')) {
      ApplyOption(program, std::string_view(token).substr(1),
                  std::string_view(argument.text).substr(1));
    } else {
      AddFileArgument(program, token, argument);
    }
  }

  if (program.shell.runMode == RunMode::CheckMode) AddMaskDocuments(program);
  // A batch run converts the documents of a mask, not an index page of them; HXV.out goes
  // where the command was given.
  if (program.shell.runMode == RunMode::BatchMode && program.documents.Empty() &&
      !program.commandLine.wildcardMask.empty()) {
    AddMaskDocuments(program);
    collections::ChangeToDirectory(program.files, program.shell.startDirectory);
  }
  if (!program.documents.Empty()) {
    if (program.commandLine.selectIndexWords) program.FatalStop(program.GetMessage("F10"));
  } else {
    FindDocumentWhenNoneNamed(program);
  }
  if (!program.commandLine.selectIndexWords && program.documents.Empty()) {
    AddProgramDocument(program);
  }
}

namespace {

void WriteUsage(Program& program, std::string_view reason) {
  support::ConsoleStream& out = program.consoleStream;
  const std::string& name = program.shell.programName.str();
  const std::string& indent = program.shell.usageIndent.str();
  out.WriteLine();
  if (!reason.empty()) {
    out.WriteLine(name + ": " + std::string(reason));
    out.WriteLine();
  }
  out.WriteLine(program.GetMessage("S30"));
  out.WriteLine(name + " " + program.GetMessage("S31"));
  out.WriteLine();
  out.WriteLine(indent + program.GetMessage("S32", name + ".OUT"));
  out.WriteLine(indent + program.GetMessage("S33"));
  out.WriteLine(indent + program.GetMessage("S34", program.GetMessage("CL0") + ".HTM"));
  for (std::string_view id : kUsageLines) out.WriteLine(indent + program.GetMessage(id));
  // Lines for the options of a Unix command, where the configuration has them.
  for (std::string_view id : kUnixUsageLines) {
    if (const std::string line = program.messages.MessageText(id); !line.empty()) {
      out.WriteLine(indent + line);
    }
  }
  // The checker's line came later: a configuration without it still shows the rest.
  if (const std::string check = program.messages.MessageText("S52"); !check.empty()) {
    out.WriteLine(indent + check);
  }
}

// What goes to standard output alone: the screen model is cleared, or the banner would be
// printed after it at the end.
void ToStandardOutputOnly(Program& program) {
  program.console.SetWindow(1, 1, program.console.Columns(), program.console.Rows());
  program.console.ClearWindow();
  program.consoleStream.OpenOnStandardOutput();
}

}  // namespace

void ShowUsage(Program& program, std::string_view reason) {
  if (!reason.empty()) program.ReportError(reason);
  WriteUsage(program, reason);
  throw support::ProgramExit{kUsageExitCode};
}

void ShowHelp(Program& program) {
  ToStandardOutputOnly(program);
  WriteUsage(program, "");
  throw support::ProgramExit{0};
}

void ShowVersion(Program& program) {
  ToStandardOutputOnly(program);
  program.consoleStream.WriteLine(std::string(kCommandName) + " " + std::string(kVersionNumber));
  // A configuration without the line's text still names its files.
  const bool labelled = !program.messages.MessageText("IC1").empty();
  for (const std::string& file : program.shell.configurationFiles) {
    program.consoleStream.WriteLine(labelled ? program.WholeNameMessage("IC1", file) : file);
  }
  throw support::ProgramExit{0};
}

void ListProcedures(Program& program) {
  support::ConsoleStream& out = program.consoleStream;
  // The loop runs over the numeric values of ProcedureId and uses them as indexes into
  // kProcedureTable, so the enumeration and the table must keep the same order.
  constexpr auto kFirstElement = static_cast<int>(config::ProcedureId::CAPS);
  constexpr auto kLastElement = static_cast<int>(config::ProcedureId::ENTITY);
  constexpr auto kFirstAttribute = static_cast<int>(config::ProcedureId::A_HREF);
  constexpr auto kLastAttribute = static_cast<int>(config::ProcedureId::A_LANG);
  int counter = 0;
  for (int id = kFirstElement; id <= kLastAttribute; ++id) {
    // Identifiers between the last element and the first attribute belong to neither list.
    if (id > kLastElement && id < kFirstAttribute) continue;
    // A page starts at each of the two lists and whenever one is full. With screenLines at 20 the
    // limit is 17; the counter starts at 1 below the heading, so a page holds 16 procedures.
    if (id == kFirstElement || id == kFirstAttribute ||
        counter >= program.settings.screenLines - 3) {
      // Before the first page there is nothing to read, so no key is awaited.
      if (id != kFirstElement) {
        out.WriteLine();
        out.Write(program.GetMessage("H99"));
        viewer::ReadKey(program.viewerGlobals.keys, program.console, program.files);
      }
      program.ShowBanner();
      out.WriteLine(program.GetMessage(id <= kLastElement ? "S60" : "S61"));
      out.WriteLine();
      out.WriteLine(support::PadRight(program.GetMessage("S64"), kProcedureNameWidth) +
                    program.GetMessage("S65"));
      counter = 1;
    }
    const config::ProcedureInfo& procedure = config::kProcedureTable[static_cast<std::size_t>(id)];
    out.WriteLine(support::PadRight(procedure.name, kProcedureNameWidth) +
                  std::string(procedure.description));
    ++counter;
  }
  throw support::ProgramExit{kProcedureListExitCode};
}

}  // namespace shell
