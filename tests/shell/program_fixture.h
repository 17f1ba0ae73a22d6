// A Program on the fake platform with a small configuration: the option words and every
// message the shell and a plain batch run use. The program and its own document HXV.HTM lie
// in PROG under the root.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "doubles/fake_platform.h"
#include "shell/program.h"
#include "support/program_exit.h"
#include "support/text_utils.h"

namespace shelltest {

struct MessageText {
  std::string_view id;
  std::string_view text;
};

inline constexpr MessageText kMessages[] = {
    {"CL1", "ADOBE"},
    {"CL2", "BATCH"},
    {"CL3", "PROCEDURES"},
    {"CL4", "TABLES"},
    {"CL5", "TABLEFRAME"},
    {"CL7", "CONFIG"},
    {"CL8", "LOG"},
    {"CL9", "SELECT"},
    {"CL0", "INDEX"},
    {"CLA", "MONO"},
    {"CLB", "TOC"},
    {"CLC", "KEEPPAGE"},
    {"CLD", "NEWSCREEN"},
    {"CLE", "OUTPUT"},
    {"S30", "Usage:"},
    {"S31", "[options] [documents]"},
    {"S32", "-BATCH writes %S1"},
    {"S33", "usage S33"},
    {"S34", "-INDEX keeps %S1"},
    {"S35", "usage S35"},
    {"S36", "usage S36"},
    {"S37", "usage S37"},
    {"S38", "usage S38"},
    {"S39", "usage S39"},
    {"S40", "usage S40"},
    {"S41", "usage S41"},
    {"S42", "usage S42"},
    {"S50", "usage S50"},
    {"S51", "usage S51"},
    {"S60", "Element procedures"},
    {"S61", "Attribute procedures"},
    {"S64", "Name"},
    {"S65", "Description"},
    {"S94", "Document not found: %S1"},
    {"S96", "Unknown option: %S1"},
    {"S97", "Own document missing: %S1"},
    {"F10", "SELECT needs no document names"},
    {"F22", "An index page exists; option %S1"},
    {"F23", "Overwrite it"},
    {"H99", "Press a key"},
    {"X10", "Yes"},
    {"X11", "No"},
    {"X30", "End of text"},
    {"P10", "Cannot open %S1"},
    {"P11", "Formatting %S1"},
    {"P12", "Cannot create %S1, error %S2"},
    {"P13", "Cannot write %S2: %S3"},
    {"P15", "Written: %S1"},
    {"I20", "Cannot create the log %S1"},
    {"IC1", "Configuration: %S1"},
    {"P04", "Enter the words"},
    {"F01", "Words"},
    {"F20", "Scanning %S1"},
    {"F30", "Index"},
    {"F31", "Documents"},
    {"F32", "In %S1 matching %S2%S3"},
    {"F34", "%S1 documents%S3"},
};

/// The settings section (may be empty), then every message of kMessages except `omit`.
inline std::string IniText(std::string_view settings = {}, std::string_view omit = {}) {
  std::string text = "[HXV-SETUP]\r\n";
  text += settings;
  text += "[INTERFACE]\r\nLANGUAGE=English\r\nLANGUAGE_CODE=EN\r\n";
  for (const MessageText& message : kMessages) {
    if (message.id == omit) continue;
    text += "[MESSAGE]\r\nMSG_ID=";
    text += message.id;
    text += "\r\nSTRING=";
    text += message.text;
    text += "\r\n";
  }
  return text;
}

class ProgramTest : public ::testing::Test {
 protected:
  ProgramTest() {
    fake.WriteFile("PROG/HXV.HTM", "the manual");
    fake.process.programPath = support::UpperCase(fake.DosRoot()) + "\\PROG\\HXV";
  }

  /// The shipped configuration beside the program, for runs that reach the viewer.
  void UseShippedIni() {
    std::ifstream in(std::string(HXV_SOURCE_DIR) + "/data/hxv.ini", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    fake.WriteFile("PROG/HXV.INI", text.str());
  }

  /// The configuration beside the program.
  void WriteIni(std::string_view settings = {}, std::string_view omit = {}) {
    fake.WriteFile("PROG/HXV.INI", IniText(settings, omit));
  }

  /// A fresh program for this command line (split as a shell would).
  shell::Program& MakeProgram(std::string_view tail) {
    fake.process.arguments = doubles::ArgumentsOf(tail);
    program = std::make_unique<shell::Program>(fake.Get());
    return *program;
  }

  /// Runs the step and gives the exit code it ends with (0 when it returns).
  template <typename Step>
  int ExitCodeOf(Step step) {
    try {
      step();
    } catch (const support::ProgramExit& end) {
      return end.exitCode;
    }
    return 0;
  }

  /// The whole program for this tail; the exit code, returned or thrown.
  int RunProgram(std::string_view tail) {
    shell::Program& p = MakeProgram(tail);
    int returned = 0;
    const int thrown = ExitCodeOf([&] { returned = p.Run(); });
    return thrown != 0 ? thrown : returned;
  }

  /// Start-up only (up to the pinned store); the exit code.
  int StartUp(std::string_view tail) {
    shell::Program& p = MakeProgram(tail);
    return ExitCodeOf([&] { p.StartUp(); });
  }

  /// Screen rows 1 to 25, trailing blanks removed.
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int row = 1; row <= 25; ++row) {
      std::string text = fake.console.RowText(row);
      text.erase(text.find_last_not_of(' ') + 1);
      rows.push_back(text);
    }
    return rows;
  }

  /// Every non-empty screen row, joined by newlines.
  std::string ScreenText() const {
    std::string text;
    for (const std::string& row : Rows()) {
      if (!row.empty()) text += row + "\n";
    }
    return text;
  }

  doubles::FakePlatform fake;
  std::unique_ptr<shell::Program> program;
};

}  // namespace shelltest
