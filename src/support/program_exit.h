// The one exception type: the program's end with its exit code, caught only in main.
#pragma once

namespace support {

/// Thrown by a fatal stop, the usage screen, the procedure list and exit code 4.
struct ProgramExit {
  int exitCode = 0;
};

}  // namespace support
