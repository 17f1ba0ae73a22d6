// The command line: options applied to the settings through the option table, document
// names into the document list, the usage screen and the procedure list.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace shell {

class Program;

/// How a rule of the option table recognises its token.
enum class OptionMatch : std::uint8_t {
  QuestionMark,  ///< the token begins with "?"
  Word,          ///< the option word of a message, with a required suffix
  WordValue,     ///< the option word before "=" (empty suffix), the value after it
  Fixed,         ///< exactly the text
  /// Word, for an option added later: a configuration without its message has no such
  /// option, rather than failing on every other one.
  OptionalWord,
};

enum class OptionEffect : std::uint8_t {
  Usage,
  Help,
  Version,
  AdobeOn,
  AdobeOff,
  AdobeAuto,
  Batch,
  ListProcedures,
  TableAlternate,
  FramesAlways,
  FramesNever,
  RowsEmptyLine,
  ReadConfiguration,
  LogName,
  OutputName,
  SelectIndexWords,
  SaveIndexPage,
  NoColours,
  TocOn,
  TocOff,
  BookmarkOn,
  BookmarkOff,
  TocNewScreenOn,
  TocNewScreenOff,
  StandardOutput,
  KeepTemporaryFiles,
  TraceElements,
  TableDiagnostics,
  CheckLinks,
};

struct OptionRule {
  OptionMatch match;
  std::string_view word;  ///< message identifier, or the fixed text
  std::string_view suffix;
  OptionEffect effect;
  /// A word added after the first configurations were written: where the configuration does
  /// not have its message, the rule matches nothing (instead of a missing message's stop).
  bool optional = false;
};

/// Tested in this order; the first rule that matches applies.
inline constexpr std::array<OptionRule, 30> kOptionTable = {{
    {OptionMatch::QuestionMark, "", "", OptionEffect::Usage},
    // The GNU conventions, ahead of the words so that no abbreviation can take them.
    {OptionMatch::Fixed, "-HELP", "", OptionEffect::Help},
    {OptionMatch::Fixed, "H", "", OptionEffect::Help},
    {OptionMatch::Fixed, "-VERSION", "", OptionEffect::Version},
    {OptionMatch::Word, "CL1", "+", OptionEffect::AdobeOn},
    {OptionMatch::Word, "CL1", "-", OptionEffect::AdobeOff},
    {OptionMatch::Word, "CL1", "*", OptionEffect::AdobeAuto},
    {OptionMatch::Word, "CL2", "", OptionEffect::Batch},
    {OptionMatch::Word, "CL3", "", OptionEffect::ListProcedures},
    {OptionMatch::Word, "CL4", "", OptionEffect::TableAlternate},
    {OptionMatch::Word, "CL5", "+", OptionEffect::FramesAlways},
    {OptionMatch::Word, "CL5", "-", OptionEffect::FramesNever},
    {OptionMatch::Word, "CL5", "*", OptionEffect::RowsEmptyLine},
    {OptionMatch::WordValue, "CL7", "", OptionEffect::ReadConfiguration},
    {OptionMatch::WordValue, "CL8", "", OptionEffect::LogName},
    {OptionMatch::WordValue, "CLE", "", OptionEffect::OutputName, true},
    {OptionMatch::Word, "CL9", "", OptionEffect::SelectIndexWords},
    {OptionMatch::Word, "CL0", "", OptionEffect::SaveIndexPage},
    {OptionMatch::Word, "CLA", "", OptionEffect::NoColours},
    {OptionMatch::Word, "CLB", "+", OptionEffect::TocOn},
    {OptionMatch::Word, "CLB", "-", OptionEffect::TocOff},
    {OptionMatch::Word, "CLC", "+", OptionEffect::BookmarkOn},
    {OptionMatch::Word, "CLC", "-", OptionEffect::BookmarkOff},
    {OptionMatch::Word, "CLD", "+", OptionEffect::TocNewScreenOn},
    {OptionMatch::Word, "CLD", "-", OptionEffect::TocNewScreenOff},
    {OptionMatch::OptionalWord, "CLF", "", OptionEffect::CheckLinks},
    {OptionMatch::Fixed, "XB", "", OptionEffect::StandardOutput},
    {OptionMatch::Fixed, "XD", "", OptionEffect::KeepTemporaryFiles},
    {OptionMatch::Fixed, "XE", "", OptionEffect::TraceElements},
    {OptionMatch::Fixed, "XT", "", OptionEffect::TableDiagnostics},
}};

/// Applies every option and file argument of the command line in order, then makes sure the
/// document list holds a document, or ends the program (usage screen, F10).
void ParseCommandLine(Program& program);

/// Whether the token (prefix removed) is the option word of message `id` with the suffix.
bool MatchOption(Program& program, std::string_view token, std::string_view id,
                 std::string_view requiredSuffix);

/// The usage screen on ConsoleStream, after the reason when there is one; exit code 1. A
/// reason also goes to standard error where a script may read it.
[[noreturn]] void ShowUsage(Program& program, std::string_view reason);

/// --help: the usage text on standard output alone; exit code 0.
[[noreturn]] void ShowHelp(Program& program);

/// --version: "hxv " and the version, then the configuration files read; exit code 0.
[[noreturn]] void ShowVersion(Program& program);

/// The element and attribute procedures, a page at a time; exit code 99.
[[noreturn]] void ListProcedures(Program& program);

}  // namespace shell
