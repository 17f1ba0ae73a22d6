// FIT_TERMINAL: the time to lay a document out again after the window changed size, with the
// program's own formatter and the shipped configuration, on the memory console: from the
// resize to the page that holds the line shown before, drawn. Usage: relayout_bench INI
// DOCUMENT...; each document at its middle page, then at its first page.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "doubles/fake_platform.h"
#include "shell/program.h"
#include "support/text_utils.h"
#include "viewer/page_loader.h"
#include "viewer/screen.h"
#include "viewer/view.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

double Milliseconds(Clock::time_point from) {
  return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

struct Figures {
  double firstLayout = 0;  ///< formatting at 80 x 25 and page 1
  double resized = 0;      ///< to 120 x 40 and the page of the same text
  double back = 0;         ///< to 80 x 25 again: the kept pages
  int pages = 0;
};

// The viewer at 80 x 25 on the document, paged to the middle (or left at page 1), then the
// window changes to 120 x 40 and back.
Figures Measure(const std::string& ini, const std::string& document, bool middle) {
  doubles::FakePlatform fake;
  std::string withFit = ini;
  const std::size_t section = withFit.find("[HXV-SETUP]");
  if (section != std::string::npos) {
    withFit.insert(withFit.find('\n', section) + 1, "FIT_TERMINAL=ON\r\n");
  }
  fake.WriteFile("PROG/HXV.INI", withFit);
  fake.WriteFile("DOC.HTM", document);
  fake.process.programPath = support::UpperCase(fake.DosRoot()) + "\\PROG\\HXV";
  fake.process.arguments = doubles::ArgumentsOf("DOC.HTM");
  fake.files.ChangeDirectory(fake.Root());
  fake.console.terminalSize = {80, 25};
  shell::Program program(fake.Get());
  program.StartUp();
  viewer::ViewerContext context = program.ViewerContext();
  viewer::ViewerState state;
  state.viewedDocument = program.documents.Head();
  collections::DocumentRecord& shown = *state.viewedDocument;
  auto draw = [&] {
    program.console.FitToTerminal();
    viewer::FollowLayout(context, state);
    viewer::LoadPage(context, state, state.pageNo);
    viewer::ShowHeader(context, state);
    viewer::ShowPage(context, state);
    viewer::NotePlace(context, state);
  };
  Figures figures;
  auto start = Clock::now();
  draw();
  figures.firstLayout = Milliseconds(start);
  figures.pages = shown.pageCount;
  if (middle) {
    while (state.pageNo < shown.pageCount / 2 && viewer::LoadPage(context, state, state.pageNo + 1)) {
      ++state.pageNo;
    }
    draw();
  }
  fake.console.terminalSize = {120, 40};
  start = Clock::now();
  draw();
  figures.resized = Milliseconds(start);
  fake.console.terminalSize = {80, 25};
  start = Clock::now();
  draw();
  figures.back = Milliseconds(start);
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: relayout_bench INI DOCUMENT...\n");
    return 2;
  }
  const std::string ini = ReadAll(argv[1]);
  std::printf("%-24s %8s %12s %16s %14s\n", "document (at page)", "pages", "80x25 first",
              "resized 120x40", "back to 80x25");
  for (int i = 2; i < argc; ++i) {
    const std::string document = ReadAll(argv[i]);
    for (const bool middle : {true, false}) {
      Figures best;
      for (int run = 0; run < 3; ++run) {
        const Figures f = Measure(ini, document, middle);
        if (run == 0 || f.resized < best.resized) best = f;
      }
      std::string name = argv[i];
      name = name.substr(name.find_last_of('/') + 1) + (middle ? " (middle)" : " (first)");
      std::printf("%-24s %8d %9.1f ms %13.1f ms %11.1f ms\n", name.c_str(), best.pages,
                  best.firstLayout, best.resized, best.back);
    }
  }
  return 0;
}
