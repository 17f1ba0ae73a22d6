// Viewer page loading against generated formatted text: the first page on screen and End
// (every page read into the string store) for several sizes, and the peak memory.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "support/program_exit.h"
#include "viewer/page_loader.h"
#include "viewer/screen.h"
#include "viewer/viewer_rig.h"

namespace {

using Clock = std::chrono::steady_clock;

/// Pages of 20 lines of 79 characters, each page with a link line and its marker, about
/// 1.7 KB a page: the shape of the formatter's output for running text.
std::string GeneratedCache(std::size_t bytes) {
  std::string text;
  const std::string filler(79, 'x');
  for (int page = 1; text.size() < bytes; ++page) {
    text += "{:PAGE:%D:} " + std::to_string(page) + "\r\n";
    text += "{:AR:NEXT" + std::to_string(page) + ".HTM-" + std::to_string(page) + ":}\r\n";
    for (int line = 1; line <= 20; ++line) {
      const std::string row =
          "Page " + std::to_string(page) + " line " + std::to_string(line) + " ";
      const std::string marker = line == 1 ? "{:AR:" + std::to_string(page) + ":}" : "";
      text += (row + marker + filler).substr(0, 79 + marker.size()) + "\r\n";
    }
  }
  return text;
}

long PeakRssKb() {
  std::ifstream status("/proc/self/status");
  std::string key;
  long value = 0;
  while (status >> key) {
    if (key == "VmHWM:") {
      status >> value;
      return value;
    }
  }
  return 0;
}

/// One viewer over one generated document; built fresh for every measurement.
struct Rig : viewer_test::ViewerRig {
  explicit Rig(const std::string& cache) : document(&AddDocument("BENCH.HTM", cache)) {
    state.viewedDocument = document;
  }

  void FirstPage() {
    viewer::LoadPage(context, state, 1);
    viewer::ShowHeader(context, state);
    viewer::ShowPage(context, state);
  }
  /// False when the store ran out on the way.
  bool End() {
    try {
      while (!viewer::CurrentPage(*document).isLastPage) {
        ++state.pageNo;
        if (!viewer::LoadPage(context, state, state.pageNo)) return false;
      }
      viewer::ShowPage(context, state);
      return true;
    } catch (const support::ProgramExit&) {
      return false;
    }
  }

  collections::DocumentRecord* document;
  viewer::ViewerState state;
};

double Milliseconds(Clock::time_point from) {
  return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

}  // namespace

int main() {
  std::printf("%-10s %12s %12s %10s %12s\n", "text", "first page", "End", "pages", "peak RSS");
  for (std::size_t kb : {100, 1024, 4096, 16384}) {
    const std::string cache = GeneratedCache(kb * 1024);
    double first = 0, end = 0;
    bool reached = false;
    int pages = 0;
    {
      Rig rig(cache);
      const auto start = Clock::now();
      rig.FirstPage();
      first = Milliseconds(start);
    }
    {
      Rig rig(cache);
      rig.FirstPage();
      const auto start = Clock::now();
      reached = rig.End();
      end = Milliseconds(start);
      pages = rig.globals.pageRecordCount;
    }
    std::printf("%7zu KB %9.2f ms %9.2f ms %10d %9ld KB%s\n", kb, first, end, pages, PeakRssKb(),
                reached ? "" : "  (stopped)");
  }

  return 0;
}
