// Runtime double: a fatal stop records its text and throws ProgramExit{1}; log lines are kept.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "support/program_exit.h"
#include "support/runtime.h"

namespace doubles {

class FakeRuntime : public support::Runtime {
 public:
  [[noreturn]] void FatalStop(std::string_view text) override {
    fatalText = std::string(text);
    throw support::ProgramExit{1};
  }
  void LogLine(std::string_view text) override {
    if (!text.empty()) logLines.emplace_back(text);
  }

  std::string fatalText;              ///< text of the last fatal stop, empty if none
  std::vector<std::string> logLines;  ///< every line logged, in order
};

}  // namespace doubles
