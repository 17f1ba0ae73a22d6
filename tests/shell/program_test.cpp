#include "shell/program.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/keyboard.h"
#include "shell/program_fixture.h"
#include "store/string_store.h"
#include "viewer/bookmarks.h"
#include "viewer/view.h"

namespace shelltest {
namespace {

using shell::Program;

const std::string kBannerNameLine =
    "HXV" + std::string(27, ' ') + "  HTML/XML viewer   " + std::string(18, ' ') + "Version 1.0";
const std::string kBannerCreditLine = std::string(65, ' ') + "hxv developers";

class ProgramReports : public ProgramTest {};

// Row 25 belongs to the key help, so the banner must clear the old text in row 10 and leave the
// last row alone.
TEST_F(ProgramReports, BannerClearsLinesOneToTwentyFourOnly) {
  Program& p = MakeProgram("");
  fake.console.screen.GotoXY(1, 10);
  fake.console.screen.Write("old text");
  fake.console.screen.GotoXY(1, 25);
  fake.console.screen.Write("key help");
  p.ShowBanner();
  const std::vector<std::string> rows = Rows();
  EXPECT_EQ(rows[0], "");
  EXPECT_EQ(rows[1], kBannerNameLine);
  EXPECT_EQ(rows[2], kBannerCreditLine);
  EXPECT_EQ(rows[9], "");
  EXPECT_EQ(rows[24], "key help");
}

// Unlike the banner alone, a fatal stop clears row 25 too: the whole screen text is compared, and
// the key help is not in it.
TEST_F(ProgramReports, FatalStopLeavesBannerAndTextOnAClearedScreen) {
  Program& p = MakeProgram("");
  fake.console.screen.GotoXY(1, 25);
  fake.console.screen.Write("key help");
  EXPECT_EQ(ExitCodeOf([&] { p.FatalStop("Something broke"); }), 1);
  EXPECT_EQ(ScreenText(), kBannerNameLine + "\n" + kBannerCreditLine + "\nSomething broke\n");
  EXPECT_EQ(Rows()[3], "Something broke");
  // The log was never opened, so none is made.
  EXPECT_FALSE(std::filesystem::exists(fake.Root() + "/HXV.LOG"));
}

// The first LogLine opens the log and writes the heading with the clock's time; the fatal text
// then follows as its last line.
TEST_F(ProgramReports, FatalStopAppendsItsTextToAnOpenLog) {
  Program& p = MakeProgram("");
  p.LogLine("traced");
  EXPECT_EQ(ExitCodeOf([&] { p.FatalStop("Broken"); }), 1);
  EXPECT_EQ(fake.ReadFile("HXV.LOG"), "; logging HXV: 03-09-24 14:05\r\ntraced\r\nBroken\r\n");
}

TEST_F(ProgramReports, FatalStopReleasesExtendedMemoryAndReportsAFailedFreeOnce) {
  Program& p = MakeProgram("");
  const std::string longText(255, 'x');
  // 400 strings of 255 characters, 102,000 in all, fill several store blocks. At least two must be
  // in extended memory, so that one is left to be freed beside the one that fails.
  for (int i = 0; i < 400; ++i) p.store.StoreString(longText);
  p.store.MoveFullBlocksOut();
  ASSERT_GE(p.store.BlocksInExtended(), 2);
  fake.xms.failFrees = 1;
  EXPECT_EQ(ExitCodeOf([&] { p.FatalStop("Broken"); }), 1);
  const std::string screen = ScreenText();
  EXPECT_NE(screen.find("Broken\n"), std::string::npos);
  const std::size_t first = screen.find(store::kUnableToFreeXms);
  ASSERT_NE(first, std::string::npos);
  // The second search starts behind the first hit, so a repeated message would be found.
  EXPECT_EQ(screen.find(store::kUnableToFreeXms, first + 1), std::string::npos);
  EXPECT_EQ(fake.xms.LiveHandles(), 1u);  // every other block was still freed
}

TEST_F(ProgramReports, ProgressAndResultReportsAppearOnlyInBatchMode) {
  struct Case {
    shell::RunMode mode;
    shell::ReportKind kind;
    bool shown;
  };
  // The last row casts 3 to a report kind to show that a value without a case of its own prints
  // nothing, even in batch mode.
  const Case cases[] = {
      {shell::RunMode::BatchMode, shell::ReportKind::Progress, true},
      {shell::RunMode::BatchMode, shell::ReportKind::Result, true},
      {shell::RunMode::ViewerMode, shell::ReportKind::Progress, false},
      {shell::RunMode::ViewerMode, shell::ReportKind::Result, false},
      {shell::RunMode::BatchMode, static_cast<shell::ReportKind>(3), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    Program& p = MakeProgram("");
    // The rows share one fake screen, so text shown by an earlier row would otherwise count for
    // this one.
    fake.console.screen.ClearWindow();
    p.shell.runMode = c.mode;
    p.ReportMessage(c.kind, "report text");
    EXPECT_EQ(ScreenText(), c.shown ? "report text\n" : "");
  }
}

TEST_F(ProgramReports, LogIsMadeOnFirstLineAndAppendedToByTheNextRun) {
  {
    // The block ends the use of this reference before the next MakeProgram destroys the program
    // behind it.
    Program& p = MakeProgram("");
    p.LogLine("");
    // An empty line does not open the log, and closing a log that is not open drops the closing
    // text, so there is still no file.
    p.CloseLog("not logged");
    EXPECT_FALSE(std::filesystem::exists(fake.Root() + "/HXV.LOG"));
    p.LogLine("first run");
    p.CloseLog("");
  }
  // The new hour tells the two headings apart and shows that hours are written without a leading
  // zero, as 9:05.
  fake.clock.now.hour = 9;
  Program& p = MakeProgram("");
  p.LogLine("second run");
  p.CloseLog("closing");
  EXPECT_EQ(fake.ReadFile("HXV.LOG"),
            "; logging HXV: 03-09-24 14:05\r\nfirst run\r\n"
            "; logging HXV: 03-09-24 9:05\r\nsecond run\r\nclosing\r\n");
}

TEST_F(ProgramReports, LogThatCannotBeCreatedStopsWithI20) {
  WriteIni();
  // Start-up succeeds although the directory is missing, because the log file is only made when
  // the first line is written.
  ASSERT_EQ(StartUp("-LOG=NODIR\\X.LOG"), 0);
  EXPECT_EQ(ExitCodeOf([&] { program->LogLine("trace"); }), 1);
  EXPECT_EQ(Rows()[3], "Cannot create the log NODIR\\X.LOG");
}

class ProgramStartUp : public ProgramTest {};

TEST_F(ProgramStartUp, ConfigurationInTheCurrentDirectoryIsPreferred) {
  WriteIni("LINE_WIDTH=70\r\n");
  ASSERT_EQ(StartUp(""), 0);
  EXPECT_EQ(program->settings.lineWidth, 70);

  // The file in PROG still says 70, so 60 can only come from the one in the current directory.
  fake.WriteFile("HXV.INI", IniText("LINE_WIDTH=60\r\n"));
  fake.files.ChangeDirectory(fake.Root());  // the first run left it in PROG
  ASSERT_EQ(StartUp(""), 0);
  EXPECT_EQ(program->settings.lineWidth, 60);
}

TEST_F(ProgramStartUp, AnInstalledProgramFindsItsDataInShare) {
  // make install: bin/hxv, share/hxv/hxv.ini and hxv.htm.
  fake.process.programPath = support::UpperCase(fake.DosRoot()) + "\\USR\\BIN\\HXV";
  fake.MakeDirectory("usr/bin");
  fake.WriteFile("usr/share/hxv/hxv.ini", IniText());
  fake.WriteFile("usr/share/hxv/hxv.htm", "the installed manual");
  fake.MakeDirectory("empty");
  fake.files.ChangeDirectory(fake.Root() + "/empty");
  ASSERT_EQ(StartUp("-b"), 0);
  EXPECT_EQ(program->shell.configurationFiles,
            std::vector<std::string>{fake.Root() + "/usr/share/hxv/hxv.ini"});
  ASSERT_FALSE(program->documents.Empty());
  EXPECT_EQ(program->store.FetchString(program->documents.Head()->fileName), "HXV.HTM");
  EXPECT_EQ(support::UpperCase(program->store.FetchString(program->documents.Head()->directory)),
            support::UpperCase(fake.DosRoot() + "\\usr\\share\\hxv"));
  // Beside the binary wins.
  fake.WriteFile("usr/bin/HXV.INI", IniText("LINE_WIDTH=70\r\n"));
  fake.files.ChangeDirectory(fake.Root() + "/empty");
  ASSERT_EQ(StartUp("-b"), 0);
  EXPECT_EQ(program->settings.lineWidth, 70);
}

TEST_F(ProgramStartUp, PersonalConfigurationIsReadOverTheMainOne) {
  WriteIni("LINE_WIDTH=70\r\nINDENT=3\r\n");
  fake.process.configHome = fake.Root() + "/home/.config";
  ASSERT_EQ(StartUp(""), 0);  // none there yet
  EXPECT_EQ(program->shell.configurationFiles.size(), 1u);
  fake.WriteFile("home/.config/hxv/hxv.ini",
                 "[HXV-SETUP]\r\nLINE_WIDTH=60\r\n[MESSAGE]\r\nMSG_ID=S94\r\nSTRING=Gone: %S1\r\n");
  fake.files.ChangeDirectory(fake.Root());
  EXPECT_EQ(StartUp("missing.htm"), 1);
  EXPECT_EQ(program->settings.lineWidth, 60);
  EXPECT_EQ(program->settings.indent, 3);  // what it does not set stays
  EXPECT_NE(ScreenText().find("HXV: Gone: missing.htm\n"), std::string::npos) << ScreenText();
  EXPECT_EQ(program->shell.configurationFiles,
            (std::vector<std::string>{fake.Root() + "/PROG/HXV.INI",
                                      fake.Root() + "/home/.config/hxv/hxv.ini"}));
  // A UTF-8 host path is named in code page 437, as the screen shows it.
  fake.process.configHome = fake.Root() + "/h\u00f6me";
  fake.WriteFile("h\u00f6me/hxv/hxv.ini", "[HXV-SETUP]\r\n");
  ASSERT_EQ(StartUp(""), 0);
  EXPECT_EQ(program->shell.configurationFiles.back(), fake.Root() + "/h\x94me/hxv/hxv.ini");
}

TEST_F(ProgramStartUp, BookmarksGoToTheStateDirectoryWhenTheProgramsCannotTakeThem) {
  WriteIni();
  fake.WriteFile("DOC.HTM", "text");
  fake.process.stateHome = fake.Root() + "/home/.local/state";
  ASSERT_EQ(StartUp("-KEEP+ DOC.HTM"), 0);
  EXPECT_EQ(program->BookmarkPlace().first, program->shell.programDirectory.str() + "HXV.PAG");
  EXPECT_EQ(program->BookmarkPlace().second, "");

  // A program directory that takes no files (here: one that is not there).
  fake.WriteFile("HXV.INI", IniText());
  fake.process.programPath = support::UpperCase(fake.DosRoot()) + "\\GONE\\HXV";
  fake.files.ChangeDirectory(fake.Root());
  ASSERT_EQ(StartUp("-KEEP+ DOC.HTM"), 0);
  viewer::ViewerContext context = program->ViewerContext();
  EXPECT_EQ(context.bookmarkDirectory, fake.DosRoot() + "\\home\\.local\\state\\hxv");
  EXPECT_EQ(viewer::Bookmark(context, *program->documents.Head(), 3), 1);
  EXPECT_NE(fake.ReadFile("home/.local/state/hxv/HXV.PAG").find("PAGE = 3"), std::string::npos);
  for (const char* made : {"home/.local/state/hxv", "home/.local"}) {
    const auto mode = std::filesystem::status(fake.Root() + "/" + made).permissions();
    EXPECT_EQ(mode & std::filesystem::perms::all, std::filesystem::perms::owner_all) << made;
  }
}

TEST_F(ProgramStartUp, InformationScreenNamesTheConfigurationFilesRead) {
  UseShippedIni();
  fake.WriteFile("DOC.HTM", "text");
  fake.process.configHome = fake.Root() + "/c";
  fake.WriteFile("c/hxv/hxv.ini", "[HXV-SETUP]\r\nINDENT=2\r\n");
  ASSERT_EQ(StartUp("DOC.HTM"), 0);
  viewer::ViewerContext context = program->ViewerContext();
  viewer::ShowInformation(context, viewer::ViewerState{});
  // One line for each file (a long path is cut as every first parameter), then the footer.
  const std::string screen = ScreenText();
  const std::string files = "Configuration read:\n  Configuration: " + fake.Root().substr(0, 20);
  EXPECT_NE(screen.find(files), std::string::npos) << screen;
  const std::size_t second = screen.find("\n  Configuration: ", screen.find(files) + files.size());
  ASSERT_NE(second, std::string::npos) << screen;
  EXPECT_NE(screen.find("\n  Any key goes back to the document.", second + 1), std::string::npos)
      << screen;
  EXPECT_EQ(screen.find("\n  Configuration: ", second + 1), std::string::npos) << screen;
}

// The main file gives each of these settings a value that start-up does not derive, so one left as
// read would be noticed: 10 against 71, 5 against 20 and ## against %S.
TEST_F(ProgramStartUp, DerivedSettingsOverrideTheMainFile) {
  WriteIni("LINE_WIDTH=79\r\nLINE_BREAK=10\r\nSCREEN_LINES=5\r\nMATCH_STRING=##\r\n");
  fake.WriteFile("DOC.HTM", "text");
  ASSERT_EQ(StartUp("DOC.HTM"), 0);
  EXPECT_EQ(program->settings.lineBreak, 71);  // 79 * 9 / 10, truncated
  EXPECT_EQ(program->settings.screenLines, 20);
  EXPECT_EQ(program->settings.matchString.str(), "%S");
  EXPECT_EQ(program->shell.endOfDocumentText.str(), "End of text");
  EXPECT_EQ(program->shell.runMode, shell::RunMode::ViewerMode);
  // Pinning the store's first block is the end of start-up, so this also shows that start-up ran
  // through.
  EXPECT_EQ(program->store.StateOf(1), store::BlockState::Pinned);
  EXPECT_EQ(Rows()[1], kBannerNameLine);
  EXPECT_EQ(fake.console.title, "HTML/XML viewer");
}

TEST_F(ProgramStartUp, TemporaryDirectoryComesFromTempElseBesideTheProgram) {
  WriteIni();
  fake.process.temp = "c:\\tmp\\work";
  ASSERT_EQ(StartUp(""), 0);
  EXPECT_EQ(program->settings.temporaryDirectory.str(), "C:\\TMP\\WORK");

  fake.process.temp = "";
  ASSERT_EQ(StartUp(""), 0);
  EXPECT_EQ(program->settings.temporaryDirectory.str(),
            support::Name(program->shell.programDirectory.str()).str());
}

// Leaving X30 out of the configuration is enough to stop start-up. The text shown is not among the
// configured messages, so it does not depend on them.
TEST_F(ProgramStartUp, MissingEndOfDocumentMessageIsFatal) {
  WriteIni({}, "X30");
  EXPECT_EQ(StartUp(""), 1);
  EXPECT_EQ(Rows()[3], "Message not found: X30");
}

// A fault in the shipped configuration is readable: in its settings, which come before any
// message, from the built-in texts; after the German section, in English all the same.
TEST_F(ProgramStartUp, ConfigurationErrorsShowTheirTextInTheFirstLanguage) {
  std::ifstream in(std::string(HXV_SOURCE_DIR) + "/data/hxv.ini", std::ios::binary);
  std::ostringstream shipped;
  shipped << in.rdbuf();
  const std::string text = shipped.str();
  struct Case {
    const char* name;
    std::string ini;
    std::string shown;
  };
  std::string badSetting = text;
  badSetting.replace(badSetting.find("LINE_WIDTH=79"), 13, "LINE_WIDTH=-5");
  const Case cases[] = {
      {"setting", badSetting, "[HXV-SETUP]: unknown key or wrong value: LINE_WIDTH=-5"},
      {"after German", text + "\r\n[ELEMENT]\r\nELEMENT=X\r\nPROCEDURE=NOPE\r\n",
       "[ELEMENT]: unknown key or wrong value: PROCEDURE=NOPE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake.WriteFile("PROG/HXV.INI", c.ini);
    EXPECT_EQ(StartUp("DOC.HTM"), 1);
    EXPECT_EQ(Rows()[3], c.shown);
  }
}

TEST_F(ProgramStartUp, StandardOutputOptionTakesEffectAfterTheCommandLine) {
  WriteIni();
  ASSERT_EQ(StartUp("-XB"), 0);
  EXPECT_TRUE(program->consoleStream.OnStandardOutput());
  EXPECT_EQ(Rows()[1], kBannerNameLine);  // the banner still went to the screen
}

class ProgramRun : public ProgramTest {};

// Escape leaves the viewer at once. Both rounds must end with an empty screen in the normal
// attribute; only the cache file differs, which XD keeps.
TEST_F(ProgramRun, LeavingTheViewerEndsWithACleanScreenAndItsCacheFileGone) {
  for (const bool keep : {false, true}) {
    SCOPED_TRACE(keep);
    UseShippedIni();
    fake.WriteFile("DOC.HTM", "<p>text</p>");
    fake.files.ChangeDirectory(fake.Root());
    fake.console.PushKeys("\x1b");
    EXPECT_EQ(RunProgram(keep ? "DOC.HTM -XD" : "DOC.HTM"), 0);
    EXPECT_EQ(ScreenText(), "");
    EXPECT_EQ(fake.console.screen.CurrentAttribute(), fake.console.screen.Normal());
    EXPECT_EQ(std::filesystem::exists(fake.Root() + "/$$$00000.THM"), keep);
  }
}

TEST_F(ProgramRun, UnknownRunModeIsAnInternalError) {
  WriteIni();
  fake.WriteFile("DOC.HTM", "text");
  ASSERT_EQ(StartUp("DOC.HTM"), 0);
  // The mode is changed between start-up and the dispatch, since no command tail in these tests
  // leads to such a value.
  program->shell.runMode = static_cast<shell::RunMode>(7);
  EXPECT_EQ(ExitCodeOf([&] { program->RunSelectedMode(); }), 1);
  EXPECT_EQ(Rows()[3], "Unknown command (internal)");
}

TEST_F(ProgramRun, CleanUpDeletesTemporaryFilesUnlessKept) {
  for (const bool keep : {false, true}) {
    SCOPED_TRACE(keep);
    WriteIni();
    fake.WriteFile("SUB/DOC.HTM", "text");
    fake.WriteFile("$$$00000.THM", "cache");
    fake.WriteFile("$$$LFL$$.HTM", "index page");
    fake.WriteFile("$$$LFL01.HTM", "another run's index page");
    ASSERT_EQ(StartUp(keep ? "SUB\\DOC.HTM -XD" : "SUB\\DOC.HTM"), 0);
    EXPECT_EQ(program->files.GetCurrentDirectory(), fake.DosRoot() + "\\SUB");
    const std::string temp = program->settings.temporaryDirectory.str();
    program->documents.Head()->cacheFileName = program->store.StoreString(temp + "\\$$$00000.THM");
    program->documents.temporaryPages.push_back(temp + "\\$$$LFL$$.HTM");
    program->CleanUp();
    EXPECT_EQ(program->files.GetCurrentDirectory(), fake.DosRoot());
    EXPECT_EQ(std::filesystem::exists(fake.Root() + "/$$$00000.THM"), keep);
    EXPECT_EQ(std::filesystem::exists(fake.Root() + "/$$$LFL$$.HTM"), keep);
    // In a shared temporary directory only this run's pages go.
    EXPECT_TRUE(std::filesystem::exists(fake.Root() + "/$$$LFL01.HTM"));
    EXPECT_TRUE(std::filesystem::exists(fake.Root() + "/SUB/DOC.HTM"));
  }
}

// FIT_TERMINAL: the viewer formats for the window, and again for a new size; the configured
// LINE_WIDTH and SCREEN_LINES stay as they are for batch conversion.
TEST_F(ProgramRun, FitTerminalFormatsForTheWindowAndKeepsTheConfiguredLayout) {
  UseShippedIni();
  std::string ini = fake.ReadFile("PROG/HXV.INI");
  ini.insert(ini.find('\n', ini.find("[HXV-SETUP]")) + 1, "FIT_TERMINAL=ON\r\n");
  fake.WriteFile("PROG/HXV.INI", ini);
  std::string document = "<html><body>";
  for (int i = 1; i <= 60; ++i) {
    document += "<p>Paragraph " + std::to_string(i);
    for (int word = 0; word < 30; ++word) document += " word" + std::to_string(word * i % 97);
    document += "</p>";
  }
  fake.WriteFile("DOC.HTM", document + "</body></html>");
  fake.files.ChangeDirectory(fake.Root());
  fake.console.terminalSize = {120, 40};
  fake.console.PushExtended(platform::scan::kPageDown);
  fake.console.PushResize({80, 25});
  fake.console.PushKeys("\x1b");
  ASSERT_EQ(RunProgram("DOC.HTM -XD"), 0);
  EXPECT_EQ(program->settings.lineWidth, 79);
  EXPECT_EQ(program->settings.screenLines, 20);
  // Each size has its cache file: the widest line and the longest page of each.
  struct Layout {
    std::string cache;
    std::size_t widest, longestPage;
  };
  for (const Layout& expected : {Layout{"$$$00000.THM", 119, 35}, Layout{"$$$00001.THM", 79, 20}}) {
    SCOPED_TRACE(expected.cache);
    std::istringstream cache(fake.ReadFile(expected.cache));
    std::size_t widest = 0, longestPage = 0, onPage = 0;
    for (std::string line; std::getline(cache, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.starts_with("{:PAGE:")) {
        onPage = 0;
        continue;
      }
      if (line.starts_with("{:A")) continue;
      widest = std::max(widest, line.size());
      longestPage = std::max(longestPage, ++onPage);
    }
    EXPECT_LE(widest, expected.widest);
    EXPECT_GT(widest, expected.widest - 12);
    EXPECT_EQ(longestPage, expected.longestPage);
  }
  // Without XD the clean-up deletes the cache file of every size.
  std::filesystem::remove(fake.Root() + "/$$$00000.THM");
  std::filesystem::remove(fake.Root() + "/$$$00001.THM");
  fake.console.terminalSize = {120, 40};
  fake.console.PushResize({80, 25});
  fake.console.PushKeys("\x1b");
  ASSERT_EQ(RunProgram("DOC.HTM"), 0);
  EXPECT_EQ(program->documents.Head(), nullptr);  // cleaned up
  for (const auto& entry : std::filesystem::directory_iterator(fake.Root())) {
    EXPECT_FALSE(entry.path().extension() == ".THM") << entry.path();
  }
}

class ProgramBatch : public ProgramTest {};

TEST_F(ProgramBatch, ThreeDocumentsAreSeparatedByTwoFormFeedLines) {
  WriteIni();
  fake.WriteFile("A.HTM", "alpha");
  fake.WriteFile("B.HTM", "beta");
  fake.WriteFile("C.HTM", "gamma");
  EXPECT_EQ(RunProgram("-BATCH A.HTM B.HTM C.HTM"), 0);
  const std::string output = fake.ReadFile("HXV.out");
  EXPECT_EQ(output, "alpha\r\n\f\r\nbeta\r\n\f\r\ngamma\r\n");
  // The report names the file by its full path.
  EXPECT_NE(ScreenText().find("Written: " + fake.Root() + "/HXV.out\n"), std::string::npos)
      << ScreenText();
}

// A mask stands for the documents it matches, in name order; the text goes to HXV.out where
// the command was given, and no index page is made.
TEST_F(ProgramBatch, MaskConvertsItsDocumentsInNameOrder) {
  WriteIni();
  fake.WriteFile("b.htm", "beta");
  fake.WriteFile("a.htm", "alpha");
  fake.WriteFile("note.txt", "not matched");
  fake.WriteFile("SUB/c.htm", "gamma");
  fake.WriteFile("UTF/caf\u00e9.htm", "delta");
  struct Case {
    const char* tail;
    int exitCode;
    const char* output;
  };
  const Case cases[] = {
      {"-BATCH *.htm", 0, "alpha\r\n\f\r\nbeta\r\n"},
      {"-BATCH SUB\\*.htm", 0, "gamma\r\n"},
      {"-BATCH UTF\\*.htm", 0, "delta\r\n"},  // a host name in UTF-8
      {"-BATCH *.xyz", 1, ""},                // nothing matches: nothing to convert
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    std::filesystem::remove(fake.Root() + "/HXV.out");
    fake.files.ChangeDirectory(fake.Root());
    EXPECT_EQ(RunProgram(c.tail), c.exitCode);
    EXPECT_EQ(fake.ReadFile("HXV.out"), c.output);
    EXPECT_FALSE(std::filesystem::exists(fake.Root() + "/$$$LFL$$.HTM"));
    EXPECT_FALSE(std::filesystem::exists(fake.Root() + "/SUB/HXV.out"));
  }
}

TEST_F(ProgramBatch, EachDocumentIsReadFromItsOwnDirectory) {
  WriteIni();
  fake.WriteFile("ONE/A.HTM", "first");
  fake.WriteFile("TWO/A.HTM", "second");
  // The second path is relative to ONE, the directory the first document led to, and not to the
  // root.
  EXPECT_EQ(RunProgram("-BATCH ONE\\A.HTM ..\\TWO\\A.HTM"), 0);
  // The output file is made where the last document lies.
  EXPECT_EQ(fake.ReadFile("TWO/HXV.out"), "first\r\n\f\r\nsecond\r\n");
}

// With NAMES_FROM_START every name is taken from the start directory, so a shell glob with a
// directory part ("SUB/*.HTM") names documents that are all found.
TEST_F(ProgramBatch, NamesFromStartTakeEachNameFromTheStartDirectory) {
  WriteIni("NAMES_FROM_START=ON\r\n");
  fake.WriteFile("SUB/A.HTM", "first");
  fake.WriteFile("SUB/B.HTM", "second");
  EXPECT_EQ(RunProgram("-BATCH SUB/A.HTM SUB/B.HTM"), 0);
  EXPECT_EQ(fake.ReadFile("SUB/HXV.out"), "first\r\n\f\r\nsecond\r\n");
  // Without the setting the second name is looked for below the first one's directory.
  fake.files.ChangeDirectory(fake.Root());
  WriteIni();
  EXPECT_EQ(RunProgram("-BATCH SUB/A.HTM SUB/B.HTM"), 1);
}

// Colours, the contents page and new screens per heading are for the viewer: the batch
// text of a configuration that turns them all on holds none of them.
TEST_F(ProgramBatch, ScreenOnlySettingsAreSwitchedOff) {
  UseShippedIni();
  fake.WriteFile("A.HTM", "<HTML><H1>One</H1>a<H2>Two</H2><B>b</B></HTML>");
  EXPECT_EQ(RunProgram("-BATCH -NEWSCREEN+ -TOC+ A.HTM"), 0);
  // The shipped configuration writes LF line ends.
  EXPECT_EQ(fake.ReadFile("HXV.out"), "One\n\na\n\nTwo\n\nb\n");
}

// The output named as a document would be read while it grows, without end; it cannot be
// opened instead.
TEST_F(ProgramBatch, OutputNamedAsADocumentStopsWithP10) {
  WriteIni();
  fake.WriteFile("A.HTM", "alpha");
  fake.WriteFile("HXV.out", "an earlier run's text");
  EXPECT_EQ(RunProgram("-BATCH A.HTM HXV.out"), 1);
  EXPECT_NE(ScreenText().find("Cannot open HXV.out"), std::string::npos) << ScreenText();
  EXPECT_EQ(fake.ReadFile("HXV.out"), "alpha\r\n\f\r\n");
}

// A full disk, or a close that fails, ends the run with the file and the system's reason.
TEST_F(ProgramBatch, FailedWriteOrCloseStopsWithTheReason) {
  struct Case {
    const char* name;
    long long failAfter;
    int failCloses;
  };
  for (const Case& c : {Case{"full disk", 100, 0}, Case{"failed close", -1, 1}}) {
    SCOPED_TRACE(c.name);
    WriteIni();
    fake.WriteFile("A.HTM", std::string(3000, 'a'));
    fake.files.failingName = "/HXV.out";
    fake.files.failWritesAfterBytes = c.failAfter;
    fake.files.failCloses = c.failCloses;
    EXPECT_EQ(RunProgram("-BATCH A.HTM"), 1);
    EXPECT_EQ(Rows()[3], "Cannot write " + fake.DosRoot() + "\\HXV.out: No space left on device");
    EXPECT_EQ(ScreenText().find("Written:"), std::string::npos);
  }
}

// The output is never written through a link that another user planted; the user's own link
// is followed as a shell would.
TEST_F(ProgramBatch, OutputFollowsOnlyTheUsersOwnLinks) {
  WriteIni();
  fake.WriteFile("A.HTM", "alpha");
  fake.WriteFile("victim.txt", "keep me");
  const std::string link = fake.Root() + "/HXV.out";
  ASSERT_EQ(::symlink((fake.Root() + "/victim.txt").c_str(), link.c_str()), 0);
  EXPECT_EQ(RunProgram("-BATCH A.HTM"), 0);
  EXPECT_EQ(fake.ReadFile("victim.txt"), "alpha\r\n");
  if (::geteuid() != 0) GTEST_SKIP() << "a link of another owner needs root to make";
  fake.WriteFile("victim.txt", "keep me");
  ASSERT_EQ(::lchown(link.c_str(), 65534, 65534), 0);
  EXPECT_EQ(RunProgram("-BATCH A.HTM"), 1);
  EXPECT_EQ(Rows()[3].rfind("Cannot create HXV.out, error 5", 0), 0u) << Rows()[3];
  EXPECT_EQ(fake.ReadFile("victim.txt"), "keep me");
  // Named by the user, the file is reached through any link, as a shell would.
  EXPECT_EQ(RunProgram("-BATCH -OUTPUT=HXV.out A.HTM"), 0);
  EXPECT_EQ(fake.ReadFile("victim.txt"), "alpha\r\n");
}

// A close signal ends a run in the middle of its work as a shell reports a signal's end (the
// configuration read and the document blocks look at it); the viewer's window closed is a
// normal end, except for Ctrl-C.
TEST_F(ProgramBatch, CloseSignalEndsTheRunWithItsExitCode) {
  struct Case {
    const char* tail;
    int signal;
    int exitCode;
  };
  const Case cases[] = {
      {"-BATCH A.HTM", SIGTERM, 128 + SIGTERM},
      {"-BATCH A.HTM", SIGINT, 130},
      {"A.HTM", SIGHUP, 128 + SIGHUP},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    WriteIni();
    fake.WriteFile("A.HTM", "alpha");
    fake.closeRequest.requested = true;
    fake.closeRequest.signal = c.signal;
    EXPECT_EQ(RunProgram(c.tail), c.exitCode);
  }
}

TEST_F(ProgramBatch, OutputThatCannotBeCreatedStopsWithP12) {
  WriteIni();
  fake.WriteFile("A.HTM", "alpha");
  // A directory with the name of the output file makes creating it fail.
  fake.MakeDirectory("HXV.out");
  EXPECT_EQ(RunProgram("-BATCH A.HTM"), 1);
  // Only the start of the row is compared, because the error number depends on the system.
  EXPECT_EQ(Rows()[3].rfind("Cannot create HXV.out, error ", 0), 0u) << Rows()[3];
}

class ProgramStreams : public ProgramTest {
 protected:
  ProgramStreams() {
    WriteIni();
    fake.WriteFile("SUB/A.HTM", "alpha");
  }
};

TEST_F(ProgramStreams, DocumentFromStandardInputInBatchMode) {
  fake.WriteFile(std::string(doubles::kStandardInputFile), "<p>hi");
  EXPECT_EQ(RunProgram("-BATCH -"), 0);
  // The piped document lies in no directory of its own: its directory is the current one.
  EXPECT_EQ(fake.ReadFile("HXV.out"), "hi\r\n");
  EXPECT_FALSE(std::filesystem::exists(fake.Root() + "/$$$INP$$.HTM"));  // the copy is gone
}

TEST_F(ProgramStreams, DocumentFromStandardInputTakesKeysFromTheTerminal) {
  UseShippedIni();
  fake.WriteFile(std::string(doubles::kStandardInputFile), "<p>hi");
  EXPECT_EQ(RunProgram("- -XD"), 0);
  EXPECT_TRUE(fake.console.keysFromTerminal);
  EXPECT_EQ(fake.ReadFile("$$$INP$$.HTM"), "<p>hi");  // kept by XD
  EXPECT_NE(fake.ReadFile("$$$00000.THM").find("hi"), std::string::npos);

  // Without a terminal there is nothing to read keys from.
  fake.console.hasTerminal = false;
  fake.console.standardOutputIsTerminal = false;
  EXPECT_EQ(RunProgram("-"), 1);
  const std::string text =
      "The document comes from standard input, and there is no terminal for the keys.";
  EXPECT_NE(ScreenText().find(text + "\n"), std::string::npos) << ScreenText();
  EXPECT_EQ(fake.console.standardError, "hxv: " + text + "\n");
  // A batch run needs no keys.
  EXPECT_EQ(RunProgram("-BATCH -"), 0);
}

TEST_F(ProgramStreams, OutputToStandardOutputAndReportsToStandardError) {
  EXPECT_EQ(RunProgram("-BATCH -OUTPUT=- SUB\\A.HTM"), 0);
  EXPECT_EQ(fake.console.standardOutput, "alpha\r\n");
  EXPECT_EQ(fake.console.standardError, "Formatting A.HTM\nWritten: -\n");
  EXPECT_TRUE(program->shell.textOnStandardOutput);  // the final screen is not printed
  EXPECT_FALSE(std::filesystem::exists(fake.Root() + "/SUB/HXV.out"));
}

TEST_F(ProgramStreams, OutputNamedKeepsItsCaseAndIsTakenFromTheStartDirectory) {
  EXPECT_EQ(RunProgram("-b -Output=Notes.txt SUB\\A.HTM"), 0);
  EXPECT_EQ(fake.ReadFile("Notes.txt"), "alpha\r\n");
  EXPECT_NE(ScreenText().find("Written: " + fake.Root() + "/Notes.txt\n"), std::string::npos)
      << ScreenText();
  // A UTF-8 host name is told in code page 437, as the program reads and the screen holds it.
  EXPECT_EQ(RunProgram("-b -OUTPUT=R\x82sum\x82.txt SUB\\A.HTM"), 0);
  EXPECT_EQ(fake.ReadFile("R\u00e9sum\u00e9.txt"), "alpha\r\n");
  EXPECT_NE(ScreenText().find("Written: " + fake.Root() + "/R\x82sum\x82.txt\n"), std::string::npos)
      << ScreenText();
  // A path is taken as given, and an output that cannot be made is P12 as before.
  EXPECT_EQ(RunProgram("-b -OUTPUT=SUB/Out.TXT SUB\\A.HTM"), 0);
  EXPECT_EQ(fake.ReadFile("SUB/Out.TXT"), "alpha\r\n");
  EXPECT_EQ(RunProgram("-b -OUTPUT=NONE/x.txt SUB\\A.HTM"), 1);
  EXPECT_NE(ScreenText().find("Cannot create NONE/x.txt, error 3"), std::string::npos)
      << ScreenText();
}

}  // namespace
}  // namespace shelltest
