#include "shell/program.h"

#include "support/program_exit.h"

namespace shell {

// TODO(shell): start-up, run modes and clean-up arrive with the program frame.
int RunProgram(int, char**) {
  try {
    return 0;
  } catch (const support::ProgramExit& end) {
    return end.exitCode;
  }
}

}  // namespace shell
