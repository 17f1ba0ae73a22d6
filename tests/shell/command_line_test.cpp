/*
 * Checks what the program makes of its command line, from the arguments to the settings, the
 * document list, the exit code and the text shown. A test writes files and pushes keys on the fake
 * platform, calls StartUp with the command tail and then looks at program, the screen and the
 * standard streams. Keys must be pushed before StartUp, because the questions are asked while it
 * runs. Files, console and current directory of the fake outlive a run, so tests with several runs
 * go back to the root directory and clear the streams they compare.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shell/program_fixture.h"
#include "support/text_utils.h"

namespace shelltest {
namespace {

using config::AdobeMode;
using config::FrameMode;
using shell::Program;

// Gives each test a configuration and a small set of documents in the root directory. Tests of
// runs without documents rely on there being no INDEX file among them.
class CommandLine : public ProgramTest {
 protected:
  CommandLine() {
    WriteIni();
    fake.WriteFile("DOC.HTM", "text");
    fake.WriteFile("MY DOC.HTM", "text");
    fake.WriteFile("OTHER.HTM", "text");
    fake.WriteFile(std::string(doubles::kStandardInputFile), "<p>piped");
    // Two values that the option table looks for in the settings, as proof that this file was
    // read.
    fake.WriteFile("EXTRA.INI", "[HXV-SETUP]\r\nLINE_BREAK=33\r\nSCREEN_LINES=7\r\n");
  }

  /// File names of the list, in order.
  std::vector<std::string> Documents() {
    std::vector<std::string> names;
    // The records hold file names as entries of the program's store, so this works only after
    // StartUp, while program is still there.
    for (auto* d = program->documents.Head(); d != nullptr; d = d->next) {
      names.push_back(program->store.FetchString(d->fileName));
    }
    return names;
  }
};

// Each row is one run. The rows show that options may be shortened or lengthened (-B, -BATCHES),
// that "/" works like "-", and that a later option overrides an earlier one.
TEST_F(CommandLine, OptionTable) {
  struct Case {
    const char* tail;
    int exitCode;
    const char* shownLine;  // a line the screen must show; "" for none
    // Null where the run ends early and there are no settings worth checking.
    bool (*holds)(const Program&);
  };
  const Case cases[] = {
      {"-? DOC.HTM", 1, "Usage:", nullptr},
      {"/? DOC.HTM", 1, "Usage:", nullptr},
      {"-?X DOC.HTM", 1, "Usage:", nullptr},
      {"-ADOBE+ DOC.HTM", 0, "",
       [](const Program& p) { return p.settings.adobeConversion == AdobeMode::On; }},
      {"-ADOBE+ -ADOBE- DOC.HTM", 0, "",
       [](const Program& p) { return p.settings.adobeConversion == AdobeMode::Off; }},
      {"-A* DOC.HTM", 0, "",
       [](const Program& p) { return p.settings.adobeConversion == AdobeMode::Auto; }},
      // A token that is empty once its suffix is removed matches the first rule with it.
      {"-+ DOC.HTM", 0, "",
       [](const Program& p) { return p.settings.adobeConversion == AdobeMode::On; }},
      {"-B DOC.HTM", 0, "",
       [](const Program& p) { return p.shell.runMode == shell::RunMode::BatchMode; }},
      {"/batch DOC.HTM", 0, "",
       [](const Program& p) { return p.shell.runMode == shell::RunMode::BatchMode; }},
      {"-BATCHES DOC.HTM", 0, "",
       [](const Program& p) { return p.shell.runMode == shell::RunMode::BatchMode; }},
      {"-B+ DOC.HTM", 1, "HXV: Unknown option: B+", nullptr},
      {"-T DOC.HTM", 0, "",
       [](const Program& p) { return p.settings.tableMode == config::TableMode::Alternate; }},
      {"-TABLE+ DOC.HTM", 0, "",
       [](const Program& p) {
         // With a plus sign the option turns on the frame and both rules but leaves the table mode
         // at Standard; plain -T is what changes the mode.
         return p.settings.tableFrame == FrameMode::Always &&
                p.settings.tableRuleColumn == FrameMode::Always &&
                p.settings.tableRuleRow == FrameMode::Always &&
                p.settings.tableMode == config::TableMode::Standard;
       }},
      {"-TABLEF+ -TABLEFRAME- DOC.HTM", 0, "",
       [](const Program& p) {
         // The longer spelling reaches the same three settings as -TABLEF and undoes the plus
         // before it.
         return p.settings.tableFrame == FrameMode::Never &&
                p.settings.tableRuleColumn == FrameMode::Never &&
                p.settings.tableRuleRow == FrameMode::Never;
       }},
      {"-TABLEF+ -TABLEFRAME* DOC.HTM", 0, "",
       [](const Program& p) {
         // The star differs from the plus only in the row rule, which becomes an empty line.
         return p.settings.tableFrame == FrameMode::Always &&
                p.settings.tableRuleColumn == FrameMode::Always &&
                p.settings.tableRuleRow == FrameMode::EmptyLine;
       }},
      // A further configuration file overrides the derived settings too.
      {"-CONFIG=EXTRA.INI DOC.HTM", 0, "",
       [](const Program& p) { return p.settings.lineBreak == 33 && p.settings.screenLines == 7; }},
      {"-CON=EXTRA DOC.HTM", 0, "", [](const Program& p) { return p.settings.lineBreak == 33; }},
      {"-CONFIG DOC.HTM", 1, "HXV: Unknown option: CONFIG", nullptr},
      {"-LOG=my.log DOC.HTM", 0, "",
       [](const Program& p) { return p.settings.log.str() == "MY.LOG"; }},
      {"-LOG=A234567890B234567890C234567890D234567890E2 DOC.HTM", 0, "",
       [](const Program& p) {
         // The name given has 42 characters, of which the first 40 are kept.
         return p.settings.log.str() == "A234567890B234567890C234567890D234567890";
       }},
      {"-LOG DOC.HTM", 1, "HXV: Unknown option: LOG", nullptr},
      {"-SELECT DOC.HTM", 1, "SELECT needs no document names", nullptr},
      {"-SELECT DOC.HTM -ZZZ", 1, "HXV: Unknown option: ZZZ", nullptr},  // options come first
      {"-INDEX DOC.HTM", 0, "", [](const Program& p) { return p.commandLine.saveIndexPage; }},
      {"-MONO DOC.HTM", 0, "", [](const Program& p) { return !p.settings.useColors; }},
      {"-TOC+ DOC.HTM", 0, "", [](const Program& p) { return p.settings.generateToc; }},
      {"-TOC+ -TOC- DOC.HTM", 0, "", [](const Program& p) { return !p.settings.generateToc; }},
      {"-KEEP+ DOC.HTM", 0, "", [](const Program& p) { return p.settings.saveBookmark; }},
      {"-KEEP+ -KEEP- DOC.HTM", 0, "", [](const Program& p) { return !p.settings.saveBookmark; }},
      {"-NEW+ DOC.HTM", 0, "", [](const Program& p) { return p.settings.tocEntryOnNewScreen; }},
      {"-NEW+ -NEW- DOC.HTM", 0, "",
       [](const Program& p) { return !p.settings.tocEntryOnNewScreen; }},
      {"-XB DOC.HTM", 0, "", [](const Program& p) { return p.shell.standardOutputConsole; }},
      {"-XD DOC.HTM", 0, "", [](const Program& p) { return p.shell.keepTemporaryFiles; }},
      {"-XE DOC.HTM", 0, "", [](const Program& p) { return p.utilities.traceOn; }},
      {"-XT DOC.HTM", 0, "", [](const Program& p) { return p.commandLine.tableDiagnostics; }},
      {"-XBB DOC.HTM", 1, "HXV: Unknown option: XBB", nullptr},
      {"-ZZZ DOC.HTM", 1, "HXV: Unknown option: ZZZ", nullptr},
      // A lone "-" is a file: standard input.
      {"- DOC.HTM", 0, "",
       [](const Program& p) { return p.commandLine.standardInputRead && p.documents.Size() == 2; }},
      {"MISSING.HTM", 1, "HXV: Document not found: MISSING.HTM", nullptr},
      {"DOC", 0, "", [](const Program& p) { return !p.documents.Empty(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    // Names such as DOC.HTM and EXTRA.INI are relative, so each run has to start from the
    // directory that holds them.
    fake.files.ChangeDirectory(fake.Root());
    EXPECT_EQ(StartUp(c.tail), c.exitCode);
    if (*c.shownLine != '\0') {
      // The newline makes the match run to the end of the line, so a longer message with the same
      // beginning does not pass.
      EXPECT_NE(ScreenText().find(std::string(c.shownLine) + "\n"), std::string::npos)
          << ScreenText();
    }
    if (c.holds != nullptr) {
      EXPECT_TRUE(c.holds(*program));
    }
  }
}

// The variable acts before the options are read, which lets a configuration file named on the
// command line turn colours on again.
TEST_F(CommandLine, NoColorWorksAsMonoGivenFirst) {
  struct Case {
    bool noColor;
    const char* tail;
    bool colours;
  };
  const Case cases[] = {
      {false, "DOC.HTM", true},
      {true, "DOC.HTM", false},
      {true, "-CONFIG=COLOURS.INI DOC.HTM", true},  // a file named later still decides
  };
  fake.WriteFile("COLOURS.INI", "[HXV-SETUP]\r\nUSE_COLORS=ON\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.noColor ? "NO_COLOR " : "") + c.tail);
    // Set before StartUp, which reads it. The program is started anew for each row.
    fake.process.noColor = c.noColor;
    ASSERT_EQ(StartUp(c.tail), 0);
    EXPECT_EQ(program->settings.useColors, c.colours);
  }
}

TEST_F(CommandLine, AnyNumberOfArgumentsOfAnyLength) {
  // Far past the 255 characters that DOS joined the arguments into.
  std::string tail = "-b";
  std::vector<std::string> expected;
  // The names have 31 to 34 characters, which makes a tail of about 69,000 characters in all.
  for (int i = 0; i < 2000; ++i) {
    const std::string name = "DOCUMENT-WITH-A-LONG-NAME-" + std::to_string(i) + ".HTM";
    fake.WriteFile(name, "text");
    tail += " " + name;
    expected.push_back(name);
  }
  ASSERT_EQ(StartUp(tail), 0);
  // Comparing the whole list shows lost, cut and reordered names alike.
  EXPECT_EQ(Documents(), expected);
  EXPECT_EQ(program->shell.runMode, shell::RunMode::BatchMode);
}

// Help and version go to standard output with exit code 0, while the reason for a failed start
// goes to standard error with exit code 1. At a terminal the reason is left off standard error,
// unless batch mode is on.
TEST_F(CommandLine, UnixConventionsOnTheStandardStreams) {
  struct Case {
    const char* tail;
    bool outputIsTerminal;
    int exitCode;
    const char* standardOutput;  // "" for none; else a text it begins with
    const char* standardError;   // the whole text
  };
  // On standard error the program's name is in small letters. An unknown option is reported in
  // capitals, but a missing document as it was typed.
  const Case cases[] = {
      {"--help", true, 0, "\nUsage:\nHXV [options] [documents]\n", ""},
      {"-h DOC.HTM", false, 0, "\nUsage:\n", ""},
      {"/H", true, 0, "\nUsage:\n", ""},
      {"--version", true, 0, "hxv 1.0\nConfiguration: ", ""},
      // -? keeps its screen; only a reason is an error.
      {"-?", false, 1, "", ""},
      {"-ZZZ", true, 1, "", ""},
      {"-zzz", false, 1, "", "hxv: Unknown option: ZZZ\n"},
      {"-b -zzz", true, 1, "", "hxv: Unknown option: ZZZ\n"},
      {"Missing.htm", false, 1, "", "hxv: Document not found: Missing.htm\n"},
      {"-SELECT DOC.HTM", false, 1, "", "hxv: SELECT needs no document names\n"},
      {"DOC.HTM", false, 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    fake.files.ChangeDirectory(fake.Root());
    // The fake console keeps adding to these texts, so output of the run before would spoil the
    // comparison.
    fake.console.standardOutput.clear();
    fake.console.standardError.clear();
    fake.console.standardOutputIsTerminal = c.outputIsTerminal;
    EXPECT_EQ(StartUp(c.tail), c.exitCode);
    EXPECT_TRUE(fake.console.standardOutput.starts_with(c.standardOutput))
        << fake.console.standardOutput;
    // Any text starts with an empty one, so "no output" needs a check of its own.
    if (*c.standardOutput == '\0') {
      EXPECT_EQ(fake.console.standardOutput, "");
    }
    EXPECT_EQ(fake.console.standardError, c.standardError);
  }
}

TEST_F(CommandLine, HelpAndVersionLeaveNothingOnTheScreen) {
  // The version comes last because the check after the loop reads its output.
  for (const char* tail : {"--help", "--version"}) {
    SCOPED_TRACE(tail);
    fake.console.standardOutput.clear();
    ASSERT_EQ(StartUp(tail), 0);
    EXPECT_EQ(ScreenText(), "");
    const std::string printed = fake.console.standardOutput;
    // The flag is reset so that Finish can be called by hand as at the end of a run. With an empty
    // screen it must add nothing to what was printed.
    fake.console.finished = false;
    fake.console.Finish(false);  // what the end prints besides
    EXPECT_EQ(fake.console.standardOutput, printed);
  }
  // The version names the configuration that was read.
  EXPECT_NE(fake.console.standardOutput.find("Configuration: " + fake.Root() + "/PROG/HXV.INI\n"),
            std::string::npos)
      << fake.console.standardOutput;
}

// The blank inside the quotes does not split the name, and an option placed after the documents
// still counts.
TEST_F(CommandLine, QuotedArgumentIsOneToken) {
  ASSERT_EQ(StartUp("\"my doc.htm\" other.htm -b"), 0);
  EXPECT_EQ(Documents(), (std::vector<std::string>{"MY DOC.HTM", "OTHER.HTM"}));
  EXPECT_EQ(program->shell.runMode, shell::RunMode::BatchMode);
}

// A mask without an extension gets .HTM, and of two masks the last one holds. Once a document is
// named, the mask adds none to the list.
TEST_F(CommandLine, StarArgumentsAreTheMask) {
  struct Case {
    const char* tail;
    const char* mask;
  };
  const Case cases[] = {
      {"*.txt DOC.HTM", "*.TXT"}, {"a* DOC.HTM", "A*.HTM"}, {"*.txt b* DOC.HTM", "B*.HTM"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    fake.files.ChangeDirectory(fake.Root());
    ASSERT_EQ(StartUp(c.tail), 0);
    EXPECT_EQ(program->commandLine.wildcardMask.str(), c.mask);
    EXPECT_EQ(Documents(), std::vector<std::string>{"DOC.HTM"});
  }
}

TEST_F(CommandLine, WithoutDocumentsTheIndexPageIndexOrTheProgramsOwnDocument) {
  struct Case {
    const char* tail;
    const char* extraFile;  // written into the current directory first; "" for none
    const char* document;
  };
  // The order of the rows matters, as files written for one row stay for the next. The row that
  // expects no INDEX must come before INDEX.HTM is written, and the last row finds both files and
  // takes INDEX.HTML.
  const Case cases[] = {
      {"*.htm", "", "$$$LFL$$.HTM"},            // a mask lists the matching documents
      {"*.xyz", "", "HXV.HTM"},                 // nothing matches: then the program's own
      {"", "", "$$$LFL$$.HTM"},                 // no INDEX: the index page of *.htm
      {"", "INDEX.HTM", "INDEX.HTM"},           // INDEX first
      {"-SELECT", "INDEX.HTML", "INDEX.HTML"},  // CL9 is allowed without documents
  };
  // The own document lies beside the program.
  ASSERT_EQ(StartUp("*.xyz"), 0);
  // The list shows only file names, so the directory is checked here to prove that the document
  // comes from the program's own directory.
  EXPECT_EQ(program->store.FetchString(program->documents.Head()->directory),
            support::UpperCase(fake.DosRoot()) + "\\PROG");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    fake.files.ChangeDirectory(fake.Root());
    if (*c.extraFile != '\0') fake.WriteFile(c.extraFile, "index");
    ASSERT_EQ(StartUp(c.tail), 0);
    EXPECT_EQ(Documents(), std::vector<std::string>{c.document});
    program->CleanUp();  // a page left behind would be another run's: the next takes a new name
  }
}

// On a real directory: of several spellings of the INDEX document, the exact one first, then
// the all-lower-case one, then the first of the others in byte order.
TEST_F(CommandLine, WithoutDocumentsTheIndexSpelledInUpperOrLowerCaseIsTakenFirst) {
  struct Case {
    std::vector<const char*> files;
    const char* opened;
  };
  const Case cases[] = {
      {{"Index.html", "index.html"}, "index.html"},
      {{"Index.html", "INDEX.HTML", "index.html"}, "INDEX.HTML"},
      {{"iNdex.html", "Index.html"}, "Index.html"},
      {{"Index.htm", "index.htm"}, "index.htm"},
      {{"index.htm", "Index.html"}, "Index.html"},  // the longer extension is tried first
  };
  for (const Case& c : cases) {
    // The loop variable refers to the array element itself, so the difference of the addresses is
    // the row number. A directory for each row keeps the spellings apart.
    const std::string directory = "case" + std::to_string(&c - cases);
    SCOPED_TRACE(directory);
    for (const char* name : c.files) fake.WriteFile(directory + "/" + name, name);
    fake.files.ChangeDirectory(fake.Root() + "/" + directory);
    ASSERT_EQ(StartUp(""), 0);
    const collections::DocumentRecord* index = program->documents.Head();
    ASSERT_NE(index, nullptr);
    const std::string dosName = program->store.FetchString(index->directory) + "\\" +
                                program->store.FetchString(index->fileName);
    // The DOS name is turned back into a host path, since the question is which of the files on
    // disk it leads to.
    EXPECT_EQ(fake.files.Resolve(dosName), fake.Root() + "/" + directory + "/" + c.opened);
  }
}

TEST_F(CommandLine, SelectionWordsAreAskedForTheIndexPage) {
  fake.WriteFile("WORDS.HTM", "alpha beta");
  // Typed in capitals, the word still finds the "alpha" in WORDS.HTM. The other documents hold
  // only "text" and stay off the page.
  fake.console.PushKeys("ALPHA\r");
  ASSERT_EQ(StartUp("-SELECT"), 0);
  EXPECT_EQ(Documents(), std::vector<std::string>{"$$$LFL$$.HTM"});
  const std::string page = fake.ReadFile("$$$LFL$$.HTM");
  EXPECT_NE(page.find("WORDS.HTM"), std::string::npos) << page;
  EXPECT_EQ(page.find("OTHER.HTM"), std::string::npos) << page;
  // Removes the index page, so that the second run can use the same name again.
  program->CleanUp();

  // No answer switches the selection off.
  fake.files.ChangeDirectory(fake.Root());
  // Escape leaves the question unanswered, and the page then lists documents without regard to
  // their words.
  fake.console.PushKeys("\x1b");
  ASSERT_EQ(StartUp("-SELECT"), 0);
  EXPECT_FALSE(program->commandLine.selectIndexWords);
  EXPECT_NE(fake.ReadFile("$$$LFL$$.HTM").find("OTHER.HTM"), std::string::npos);
}

TEST_F(CommandLine, MissingOwnDocumentShowsUsageWithS97) {
  // Every fallback has to fail for this message: the program's own document is gone, and the empty
  // directory offers neither an INDEX nor anything to list.
  std::filesystem::remove(fake.Root() + "/PROG/HXV.HTM");
  fake.MakeDirectory("EMPTY");
  fake.files.ChangeDirectory(fake.Root() + "/EMPTY");
  EXPECT_EQ(StartUp(""), 1);
  const std::string own = support::UpperCase(fake.DosRoot()) + "\\PROG\\HXV";
  // The message cuts a path of more than 40 characters to 37 and three dots. The length depends on
  // where the fake root lies, so both cases are provided for.
  const std::string shown = own.size() > 40 ? own.substr(0, 37) + "..." : own;
  EXPECT_NE(ScreenText().find("HXV: Own document missing: " + shown + "\n"), std::string::npos)
      << ScreenText();
}

TEST_F(CommandLine, SaveIndexQuestionAfterAnIndexDocument) {
  fake.WriteFile("INDEX.HTM", "index");
  // Neither yes nor no, so the question goes on waiting and the next key answers it.
  fake.console.PushKeys("x");  // refused with a beep
  fake.console.PushKeys("n");
  ASSERT_EQ(StartUp("-INDEX"), 0);
  EXPECT_FALSE(program->commandLine.saveIndexPage);
  EXPECT_EQ(Documents(), std::vector<std::string>{"INDEX.HTM"});
  EXPECT_NE(ScreenText().find("An index page exists; option INDEX\n"), std::string::npos);
  // Index 23 is the 24th row, as the vector counts from 0.
  EXPECT_EQ(Rows()[23], "");  // the question is cleared afterwards
  // Exactly one tone: the refused key beeps and the accepted one does not.
  EXPECT_EQ(fake.sound.tones, std::vector<int>{2000});

  // Yes replaces it by a new index page saved as INDEX.HTML in the current directory.
  fake.files.ChangeDirectory(fake.Root());
  // INDEX.HTM is still there from the first run, so the same question comes up again.
  fake.console.PushKeys("y");
  ASSERT_EQ(StartUp("-INDEX"), 0);
  EXPECT_TRUE(program->commandLine.saveIndexPage);
  EXPECT_EQ(Documents(), std::vector<std::string>{"INDEX.HTML"});
  EXPECT_NE(fake.ReadFile("INDEX.HTML").find("DOC.HTM"), std::string::npos);
}

TEST_F(CommandLine, SaveIndexQuestionAfterAMaskKeepsTheOwnIndexUntilYes) {
  fake.MakeDirectory("TMP");
  fake.process.temp = fake.DosRoot() + "\\TMP";
  fake.WriteFile("INDEX.HTML", "my own index");
  // After no, the page made for the mask keeps its temporary name and the file the user already
  // had is not touched.
  fake.console.PushKeys("n");
  ASSERT_EQ(StartUp("*.htm -INDEX"), 0);
  EXPECT_EQ(Documents(), std::vector<std::string>{"$$$LFL$$.HTM"});
  EXPECT_EQ(fake.ReadFile("INDEX.HTML"), "my own index");

  fake.files.ChangeDirectory(fake.Root());
  fake.console.PushKeys("y");
  ASSERT_EQ(StartUp("*.htm -INDEX"), 0);
  EXPECT_EQ(Documents(), std::vector<std::string>{"INDEX.HTML"});
  // The old text named no document, so finding DOC.HTM shows that the index was replaced.
  EXPECT_NE(fake.ReadFile("INDEX.HTML").find("DOC.HTM"), std::string::npos);
}

TEST_F(CommandLine, UsageScreen) {
  EXPECT_EQ(StartUp("-?"), 1);
  const std::vector<std::string> rows = Rows();
  const std::vector<std::string> expected = {"",
                                             "Usage:",
                                             "HXV [options] [documents]",
                                             "",
                                             "    -BATCH writes HXV.OUT",
                                             "    usage S33",
                                             "    -INDEX keeps INDEX.HTM",
                                             "    usage S35",
                                             "    usage S36",
                                             "    usage S37",
                                             "    usage S38",
                                             "    usage S39",
                                             "    usage S40",
                                             "    usage S41",
                                             "    usage S42",
                                             "    usage S50",
                                             "    usage S51"};
  // The usage text starts in the fourth row and fills 17 rows, indexes 3 to 19. The blank row at
  // index 20 shows that nothing follows it.
  EXPECT_EQ(std::vector<std::string>(rows.begin() + 3, rows.begin() + 3 + expected.size()),
            expected);
  EXPECT_EQ(rows[3 + expected.size()], "");
}

TEST_F(CommandLine, ProcedureListPagesAndExitCode) {
  // Only a finished start gives the program that ListProcedures needs.
  ASSERT_EQ(StartUp("DOC.HTM"), 0);
  // Each new page replaces the one before on the screen, so the pages can be compared only in the
  // standard output.
  program->consoleStream.OpenOnStandardOutput();  // keeps every page as text
  // One key more than the listing needs: the key left over proves that it waited twice.
  fake.console.PushKeys("abc");
  EXPECT_EQ(ExitCodeOf([&] { shell::ListProcedures(*program); }), 99);
  EXPECT_EQ(fake.console.PendingKeys(), 1u);  // two waits, none after the last page

  // Split the transcript at each banner and count the entries of each page.
  const std::string& out = fake.console.standardOutput;
  std::vector<std::vector<std::string>> pages;
  std::size_t start = 0;
  while (start < out.size()) {
    const std::size_t end = out.find('\n', start);
    const std::string line = out.substr(start, end - start);
    start = end + 1;
    // The banner opens a page but is not stored, so index 0 is the line below it and index 1 the
    // title. Lines before the first banner are dropped.
    if (line.rfind("HXV ", 0) == 0) {
      pages.emplace_back();
    } else if (!pages.empty()) {
      pages.back().push_back(line);
    }
  }
  ASSERT_EQ(pages.size(), 3u);
  const std::string header = "Name                Description";
  auto entries = [&](const std::vector<std::string>& page) {
    std::vector<std::string> list;
    bool afterHeader = false;
    for (const std::string& line : page) {
      // The header is tested after this line, so it is not counted as an entry itself. Blank lines
      // and the key prompt are left out too.
      if (afterHeader && !line.empty() && line.rfind("Press a key", 0) != 0) list.push_back(line);
      if (line == header) afterHeader = true;
    }
    return list;
  };
  EXPECT_EQ(pages[0][1], "Element procedures");
  EXPECT_EQ(pages[1][1], "Element procedures");
  EXPECT_EQ(pages[2][1], "Attribute procedures");
  const auto first = entries(pages[0]);
  const auto second = entries(pages[1]);
  const auto third = entries(pages[2]);
  // The 26 element procedures take two pages, 16 and 10. The attributes then start on a page of
  // their own instead of filling up the second.
  ASSERT_EQ(first.size(), 16u);
  ASSERT_EQ(second.size(), 10u);
  ASSERT_EQ(third.size(), 16u);
  EXPECT_EQ(first[0], "CAPS                Switch CAPS mode");
  // A name is padded to 20 characters, which lines the descriptions up under the header.
  EXPECT_EQ(second[0].substr(0, 20), "GEN_LVL_1           ");
  EXPECT_EQ(second[9], "ENTITY              Handle entity (tag CODE in XML)");
  EXPECT_EQ(third[0], "A_HREF              Handle start of link (attr HREF)");
  EXPECT_EQ(third[15].substr(0, 6), "A_LANG");
  // Searching from the last entry onwards shows that no prompt follows the final page.
  EXPECT_EQ(out.find("Press a key", out.rfind("A_LANG")), std::string::npos);
}

TEST_F(CommandLine, ProcedureOptionEndsWith99OnTheAttributePage) {
  // One key for each of the two waits between the three pages.
  fake.console.PushKeys("ab");
  // The listing ends the program with 99 even though a document is named.
  EXPECT_EQ(StartUp("-PROC DOC.HTM"), 99);
  const std::vector<std::string> rows = Rows();
  EXPECT_EQ(rows[3], "Attribute procedures");
  EXPECT_EQ(rows[5], "Name                Description");
  EXPECT_EQ(rows[6].substr(0, 6), "A_HREF");
  // Entries fill indexes 6 to 21, which are the 16 of the attribute page. It is still on the
  // screen when the program ends.
  EXPECT_EQ(rows[21].substr(0, 6), "A_LANG");
}

}  // namespace
}  // namespace shelltest
