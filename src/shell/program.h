// The program context: builds every subsystem's state, runs start-up, the run mode and the clean-up.
#pragma once

namespace shell {

/// The whole program; returns the exit code. Catches ProgramExit.
int RunProgram(int argc, char** argv);

}  // namespace shell
