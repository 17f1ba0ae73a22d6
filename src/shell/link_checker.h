// The link checker (option CLF): every document of the list formatted as the viewer would,
// without showing it, and each local link that leads nowhere reported on standard output.
#pragma once

namespace shell {

class Program;

/// Exit code of a check that found a broken link.
inline constexpr int kBrokenLinksExitCode = 1;

/// Checks the documents of the program's list: one line per broken link ("document:line: "
/// and CK1 with the target and the reason), one per document no other one links to (CK5,
/// when more than one is checked), then the summary CK6. Gives 0, or kBrokenLinksExitCode
/// when a link is broken.
int CheckLinks(Program& program);

}  // namespace shell
