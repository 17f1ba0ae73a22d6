// The real console device: the screen model, shown with ncursesw only when standard input
// and output are terminals and TERM is usable; otherwise keys come from standard input as
// bytes and the final screen is printed at the end.
#include <curses.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "platform/cp437.h"
#include "platform/crash_restore.h"
#include "platform/key_map.h"
#include "platform/platform.h"
#include "platform/terminal_charset.h"
#include "platform/terminal_title.h"

namespace platform {

namespace {

constexpr int kKeyStepMs = 10;
constexpr int kEscapeDelayMs = 25;
constexpr wint_t kCtrlC = 3;
// The platform cannot read the configured messages, so this request is a fixed text.
constexpr std::string_view kEnlargeWindowText = "Please enlarge the window to ";
// Indexed by DOS colour number. The two orders differ: DOS 1 is blue and 4 is red, while curses
// has them the other way round.
constexpr int kDosToCurses[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                 COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// A write may take only part of the bytes, so the rest is tried again. On false, some of them may
// already be out.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

bool TerminalUsable() {
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) return false;
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0' || std::string_view(term) == "dumb") return false;
  int error = 0;
  // Only a probe: with an error pointer given, setupterm returns instead of ending the program.
  // The entry is freed at once, since newterm loads its own.
  if (setupterm(term, STDOUT_FILENO, &error) != OK) return false;
  del_curterm(cur_term);
  return true;
}

void SleepMs(int milliseconds) {
  if (milliseconds <= 0) return;
  // nanosleep writes the time left back into wait, so a sleep cut short by a signal goes on with
  // the remainder. 1500 ms is 1 s and 500000000 ns.
  timespec wait{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1000000L};
  while (::nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
}

class TerminalConsole : public ConsoleDevice {
 public:
  explicit TerminalConsole(CloseRequest& closeRequest)
      : closeRequest_(closeRequest), usable_(TerminalUsable()) {}
  /// On open files, owned from now on: never a terminal.
  TerminalConsole(CloseRequest& closeRequest, int inputFd, int outputFd, bool utf8)
      : closeRequest_(closeRequest),
        usable_(false),
        utf8_(utf8),
        inputFd_(inputFd),
        outputFd_(outputFd),
        ownsFiles_(true) {}
  ~TerminalConsole() override {
    Stop();
    RestoreTitle();
    if (ownsFiles_) {
      if (inputFd_ >= 0) ::close(inputFd_);
      if (outputFd_ >= 0) ::close(outputFd_);
    }
  }
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  ScreenModel& Screen() override { return screen_; }

  void Present() override {
    if (finished_ || !usable_) return;
    if (!started_) Start();
    Draw();
  }

  // Polling also draws a changed screen, so a program that loops on this call keeps its display
  // current.
  bool KeyPressed() override {
    Poll(0);
    return !queue_.empty();
  }

  std::uint8_t ReadKeyCode() override {
    for (;;) {
      if (!queue_.empty()) {
        const std::uint8_t code = queue_.front();
        queue_.pop_front();
        TakeClick(code);
        return code;
      }
      if (inputEnded_ || closeRequest_.Requested()) return kEscape;
      Poll(kKeyStepMs);
    }
  }

  void Delay(int milliseconds) override {
    // Shows what was written before the pause. Curses is not started just for a delay.
    if (started_) Draw();
    SleepMs(milliseconds);
  }

  void Bell() override {
    if (started_) {
      beep();
    } else if (::isatty(outputFd_)) {
      WriteAll(outputFd_, "\a");
    }
  }

  void SetTitle(std::string_view title) override {
    if (!usable_) return;
    WriteAll(outputFd_, title_.Set(TerminalText(title, Utf8())));
    NoteTitlePushed(outputFd_);
  }

  ScreenSize TerminalSize() const override {
    if (started_) return {COLS, LINES};
    if (!usable_) return {};
    winsize size{};
    if (::ioctl(outputFd_, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
      return {};
    }
    return {static_cast<int>(size.ws_col), static_cast<int>(size.ws_row)};
  }

  void FitTerminal(bool on) override {
    fit_ = on;
    drawnVersion_ = ~screen_.Version();
  }

  void EnableMouse(bool on) override {
    mouse_ = on;
    if (started_) ReportMouse();
  }

  ScreenPlace LastClick() const override { return lastClick_; }

  bool WriteStandardOutput(std::string_view bytes) override { return WriteAll(outputFd_, bytes); }

  bool WriteStandardError(std::string_view bytes) override {
    return WriteAll(STDERR_FILENO, bytes);
  }

  bool Utf8Terminal() const override { return Utf8(); }

  bool StandardOutputIsTerminal() const override { return ::isatty(outputFd_) == 1; }

  bool TakeKeysFromTerminal() override {
    if (started_ || ownsFiles_) return false;
    const int terminal = ::open("/dev/tty", O_RDWR | O_CLOEXEC);
    if (terminal < 0) return false;
    // ncurses reads the stdin stream, so the terminal takes the place of standard input.
    const bool moved = ::dup2(terminal, STDIN_FILENO) == STDIN_FILENO;
    ::close(terminal);
    if (!moved) return false;
    usable_ = TerminalUsable();
    inputEnded_ = false;
    return true;
  }

  void Finish(bool clearFirst) override {
    if (finished_) return;
    Stop();
    RestoreTitle();
    finished_ = true;
    if (clearFirst) return;
    std::string text;
    for (const std::string& line : screen_.NonBlankRows()) {
      text += SameInEitherForm(line) ? line : TerminalText(line, Utf8());
      text.push_back('\n');
    }
    WriteAll(outputFd_, text);
  }

 private:
  void Start() {
    std::setlocale(LC_CTYPE, "");
    set_escdelay(kEscapeDelayMs);
    crashRestore_ = std::make_unique<CrashRestore>();
    terminal_ = newterm(nullptr, stdout, stdin);
    if (terminal_ == nullptr) {
      crashRestore_.reset();
      usable_ = false;
      return;
    }
    set_term(terminal_);
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    StartColours();
    LoadExtendedKeys();
    ReportMouse();
    started_ = true;
    drawnVersion_ = ~screen_.Version();
  }

  void RestoreTitle() {
    NoteTitlePopped();
    WriteAll(outputFd_, title_.Restore());
  }

  void Stop() {
    // Makes a second call harmless: Finish and the destructor both come here.
    if (!started_) return;
    endwin();
    delscreen(terminal_);
    terminal_ = nullptr;
    crashRestore_.reset();
    started_ = false;
  }

  /// A pair for every foreground and background. Black backgrounds are the terminal's own
  /// where it has one, so that light and dark themes both read well.
  void StartColours() {
    if (!has_colors()) return;
    start_color();
    const bool defaultBackground = use_default_colors() == OK;
    brightColours_ = COLORS >= 16;
    for (int foreground = 0; foreground < 16; ++foreground) {
      for (int background = 0; background < 8; ++background) {
        const int pair = PairOf(foreground, background);
        if (pair <= 0 || pair >= COLOR_PAIRS) continue;
        const int cursesForeground =
            kDosToCurses[foreground & 7] + (brightColours_ && foreground >= 8 ? 8 : 0);
        const int cursesBackground =
            background == 0 && defaultBackground ? -1 : kDosToCurses[background];
        init_pair(static_cast<short>(pair), static_cast<short>(cursesForeground),
                  static_cast<short>(cursesBackground));
      }
    }
  }

  /// The normal attribute in the terminal's default colours, others by their pair; bit 7 as
  /// reverse video of the colours below it.
  void CellLook(std::uint8_t attribute, attr_t& attributes, short& pair) const {
    attributes = (attribute & kReverseVideo) != 0 ? A_REVERSE : A_NORMAL;
    pair = 0;
    const std::uint8_t colours = attribute & static_cast<std::uint8_t>(~kReverseVideo);
    if (colours == screen_.Normal() || !has_colors()) return;
    const int foreground = colours & 0x0F;
    const int number = PairOf(foreground, (colours >> 4) & 0x07);
    if (number < COLOR_PAIRS) pair = static_cast<short>(number);
    if (foreground >= 8 && !brightColours_) attributes |= A_BOLD;
  }

  // Starts at 1 because pair 0 is the default pair. Yellow (14) on blue (1) is 1 + 112 + 1 = 114
  // with 16 colours. With 8 it is 1 + 48 + 1 = 50, the pair of colour 6, and Draw adds bold.
  int PairOf(int foreground, int background) const {
    return 1 + (brightColours_ ? foreground : (foreground & 7)) * 8 + background;
  }

  /// What a screen cell shows: a stand-in where the terminal cannot show the glyph.
  char32_t Glyph(unsigned char byte) const {
    return Utf8() ? Cp437ToUnicode(byte) : static_cast<unsigned char>(AsciiStandIn(byte));
  }

  /// Presses of the first button and the wheel, at once (no wait for a double click). Off,
  /// the terminal keeps the mouse for its own selection and scroll-back.
  void ReportMouse() {
    mouseinterval(0);
    mousemask(mouse_ ? BUTTON1_PRESSED | BUTTON4_PRESSED | BUTTON5_PRESSED : 0, nullptr);
  }

  std::vector<std::uint8_t> CodesOfMouse() {
    MEVENT event{};
    if (getmouse(&event) != OK) return {};
    if ((event.bstate & BUTTON4_PRESSED) != 0) return DosKeyCodes(TerminalKey::PageUp);
    if ((event.bstate & BUTTON5_PRESSED) != 0) return DosKeyCodes(TerminalKey::PageDown);
    if ((event.bstate & BUTTON1_PRESSED) == 0) return {};
    clicks_.push_back({event.x + 1, event.y + 1});
    return {0, scan::kMouseClick};
  }

  /// The click's place goes with its code: the queue may hold several.
  void TakeClick(std::uint8_t code) {
    if (scanCodeNext_ && code == scan::kMouseClick && !clicks_.empty()) {
      lastClick_ = clicks_.front();
      clicks_.pop_front();
    }
    scanCodeNext_ = !scanCodeNext_ && code == 0;
  }

  /// The screen model's own size, or while it follows the terminal the smallest it takes.
  ScreenSize SmallestShown() const {
    return fit_ ? ScreenSize{kSmallestColumns, kSmallestRows} : screen_.Size();
  }

  bool TooSmall() const {
    const ScreenSize smallest = SmallestShown();
    return COLS < smallest.width || LINES < smallest.height;
  }

  /// Esc, Q and Ctrl-C at the enlarge request: the program ends as a closed window does,
  /// every level unwinding as from Esc.
  static bool LeavesTheProgram(wint_t character) {
    return character == kEscape || character == 'q' || character == 'Q' || character == kCtrlC;
  }

  /// One line in place of a screen that does not fit; the last column stays free, so the
  /// cursor after the text never wraps.
  void DrawEnlargeRequest() {
    const ScreenSize smallest = SmallestShown();
    const std::string text = std::string(kEnlargeWindowText) + std::to_string(smallest.width) +
                             " x " + std::to_string(smallest.height) + ", it is " +
                             std::to_string(COLS) + " x " + std::to_string(LINES) + ".";
    const int shown = std::min(static_cast<int>(text.size()), std::max(COLS - 1, 0));
    erase();
    if (LINES > 0 && shown > 0) mvaddnstr(0, 0, text.c_str(), shown);
    if (LINES > 0) move(0, shown);
    refresh();
  }

  void Draw() {
    if (screen_.Version() == drawnVersion_) return;
    drawnVersion_ = screen_.Version();
    if (TooSmall()) {
      DrawEnlargeRequest();
      return;
    }
    // A model larger than the terminal (it follows the terminal a little later) is cut; one
    // of another size than the last drawn leaves no old cells around it.
    if (screen_.Size() != drawnSize_) {
      drawnSize_ = screen_.Size();
      erase();
    }
    const int shownRows = std::min(screen_.Rows(), LINES);
    const int shownColumns = std::min(screen_.Columns(), COLS);
    for (int row = 1; row <= shownRows; ++row) {
      for (int column = 1; column <= shownColumns; ++column) {
        const Cell& cell = screen_.At(column, row);
        wchar_t glyph[2] = {static_cast<wchar_t>(Glyph(cell.character)), 0};
        attr_t attributes = A_NORMAL;
        short pair = 0;
        CellLook(cell.attribute, attributes, pair);
        cchar_t shown;
        setcchar(&shown, glyph, attributes, pair, nullptr);
        mvadd_wch(row - 1, column - 1, &shown);
      }
    }
    move(std::min(screen_.CursorRow(), shownRows) - 1,
         std::min(screen_.CursorColumn(), shownColumns) - 1);
    refresh();
  }

  // Ctrl with a cursor key has no fixed KEY_ constant. ncurses numbers such keys at run time, so
  // the code is found through the capability's name and its sequence.
  void LoadExtendedKeys() {
    struct Named {
      const char* capability;
      TerminalKey key;
    };
    static constexpr Named kNamed[] = {
        {"kHOM5", TerminalKey::CtrlHome},   {"kEND5", TerminalKey::CtrlEnd},
        {"kLFT5", TerminalKey::CtrlLeft},   {"kRIT5", TerminalKey::CtrlRight},
        {"kPRV5", TerminalKey::CtrlPageUp}, {"kNXT5", TerminalKey::CtrlPageDown}};
    extendedKeys_.clear();
    for (const Named& named : kNamed) {
      const char* sequence = tigetstr(const_cast<char*>(named.capability));
      // tigetstr gives null for an absent capability and -1 for a name that is not a string
      // capability.
      if (sequence == nullptr || sequence == reinterpret_cast<char*>(-1)) continue;
      const int code = key_defined(sequence);
      if (code > 0) extendedKeys_.push_back({code, named.key});
    }
    // Comes last, so that sequences from the terminal's own description take precedence.
    DefineCommonSequences();
  }

  /// The sequences of xterm-like terminals, known even when TERM names a terminal that sends
  /// others (a pane inside tmux or screen with another TERM): a key must never read as Esc.
  void DefineCommonSequences() {
    struct Common {
      const char* sequence;
      int code;
    };
    static constexpr Common kCommon[] = {
        {"\033[A", KEY_UP},       {"\033OA", KEY_UP},        {"\033[B", KEY_DOWN},
        {"\033OB", KEY_DOWN},     {"\033[C", KEY_RIGHT},     {"\033OC", KEY_RIGHT},
        {"\033[D", KEY_LEFT},     {"\033OD", KEY_LEFT},      {"\033[H", KEY_HOME},
        {"\033OH", KEY_HOME},     {"\033[1~", KEY_HOME},     {"\033[7~", KEY_HOME},
        {"\033[F", KEY_END},      {"\033OF", KEY_END},       {"\033[4~", KEY_END},
        {"\033[8~", KEY_END},     {"\033[2~", KEY_IC},       {"\033[3~", KEY_DC},
        {"\033[5~", KEY_PPAGE},   {"\033[6~", KEY_NPAGE},    {"\033[Z", KEY_BTAB},
        {"\033OP", KEY_F(1)},     {"\033OQ", KEY_F(2)},      {"\033OR", KEY_F(3)},
        {"\033OS", KEY_F(4)},     {"\033[11~", KEY_F(1)},    {"\033[12~", KEY_F(2)},
        {"\033[13~", KEY_F(3)},   {"\033[14~", KEY_F(4)},    {"\033[15~", KEY_F(5)},
        {"\033[17~", KEY_F(6)},   {"\033[18~", KEY_F(7)},    {"\033[19~", KEY_F(8)},
        {"\033[20~", KEY_F(9)},   {"\033[21~", KEY_F(10)},   {"\033[1;2P", KEY_F(13)},
        {"\033[1;2Q", KEY_F(14)}, {"\033[19;2~", KEY_F(20)}, {"\033[20;2~", KEY_F(21)}};
    for (const Common& common : kCommon) {
      // Only a result of 0 is free. A sequence already bound, or one that clashes with a longer
      // one, is left alone. KEY_F(13) and up stand for Shift-F1 and up, as DosKeyCodes numbers
      // them.
      if (key_defined(common.sequence) == 0) define_key(common.sequence, common.code);
    }
    struct CommonExtended {
      const char* sequence;
      TerminalKey key;
    };
    static constexpr CommonExtended kExtended[] = {{"\033[1;5H", TerminalKey::CtrlHome},
                                                   {"\033[1;5F", TerminalKey::CtrlEnd}};
    // Codes above KEY_MAX cannot collide with curses' own constants, but ncurses may have given
    // some to extended keys, so bound ones are passed over.
    int nextCode = KEY_MAX + 1;
    for (const CommonExtended& common : kExtended) {
      if (key_defined(common.sequence) != 0) continue;
      while (keybound(nextCode, 0) != nullptr) ++nextCode;
      if (define_key(common.sequence, nextCode) == OK)
        extendedKeys_.push_back({nextCode, common.key});
      ++nextCode;
    }
  }

  /// After an Esc: true when more input follows at once, which makes it the start of a
  /// sequence no table knows; the sequence is taken and dropped rather than read as Esc.
  bool DropUnknownSequence() {
    // Curses has already waited its escape delay, so only input that is there now counts, and
    // get_wch gives ERR at once if there is none.
    nodelay(stdscr, TRUE);
    wint_t next = 0;
    int kind = get_wch(&next);
    bool dropped = kind != ERR;
    // After Esc [ the sequence 1;3A is read up to A (0x41), as digits and the semicolon lie below
    // 0x40. The limit of 32 keeps endless input from holding the loop. After another character, as
    // with Alt-x, only that one is dropped.
    if (kind == OK && (next == '[' || next == 'O')) {
      // Parameters and intermediates, up to the final byte.
      for (int i = 0; i < 32; ++i) {
        kind = get_wch(&next);
        if (kind == ERR || (kind == OK && next >= 0x40 && next <= 0x7E)) break;
      }
    }
    nodelay(stdscr, FALSE);
    return dropped;
  }

  std::vector<std::uint8_t> CodesOfCursesKey(int code) const {
    // Function key codes are consecutive, so the difference is the key's number: KEY_F(13) gives
    // 13, Shift-F1.
    if (code >= KEY_F(1) && code <= KEY_F(22)) {
      return DosKeyCodes(TerminalKey::Function, code - KEY_F(0));
    }
    switch (code) {
      case KEY_UP:
        return DosKeyCodes(TerminalKey::Up);
      case KEY_DOWN:
        return DosKeyCodes(TerminalKey::Down);
      case KEY_LEFT:
        return DosKeyCodes(TerminalKey::Left);
      case KEY_RIGHT:
        return DosKeyCodes(TerminalKey::Right);
      case KEY_HOME:
        return DosKeyCodes(TerminalKey::Home);
      case KEY_END:
        return DosKeyCodes(TerminalKey::End);
      case KEY_PPAGE:
        return DosKeyCodes(TerminalKey::PageUp);
      case KEY_NPAGE:
        return DosKeyCodes(TerminalKey::PageDown);
      case KEY_IC:
        return DosKeyCodes(TerminalKey::Insert);
      case KEY_DC:
        return DosKeyCodes(TerminalKey::Delete);
      case KEY_BTAB:
        return DosKeyCodes(TerminalKey::BackTab);
      case KEY_ENTER:
        return DosKeyCodes(TerminalKey::Enter);
      case KEY_BACKSPACE:
        return DosKeyCodes(TerminalKey::Backspace);
      default:
        break;
    }
    // These codes are known only at run time and so cannot be case labels.
    for (const auto& [known, key] : extendedKeys_) {
      if (known == code) return DosKeyCodes(key);
    }
    // A key without a DOS meaning, KEY_RESIZE among them, adds nothing to the queue.
    return {};
  }

  /// Takes what input is there, waiting up to timeoutMs for the first of it.
  void Poll(int timeoutMs) {
    if (inputEnded_ || !queue_.empty()) return;
    if (usable_ && !started_) Start();
    if (started_) {
      Draw();
      timeout(timeoutMs);
      wint_t character = 0;
      const int kind = get_wch(&character);
      std::vector<std::uint8_t> codes;
      if (kind == KEY_CODE_YES) {
        if (character == KEY_RESIZE) {
          drawnVersion_ = ~screen_.Version();
          clear();
          Draw();
          // Even at a size too small to show: the screen model follows it to its smallest.
          if (fit_) queue_.insert(queue_.end(), {0, scan::kResize});
          return;
        }
        codes =
            character == KEY_MOUSE ? CodesOfMouse() : CodesOfCursesKey(static_cast<int>(character));
      } else if (kind == OK) {
        if (character == kEscape && DropUnknownSequence()) return;
        codes = DosKeyCodesOfCharacter(static_cast<char32_t>(character));
      }
      // Keys typed at a screen that cannot be seen are dropped; the program waits, unless
      // the key is one that leaves it.
      if (TooSmall()) {
        if (kind == OK && LeavesTheProgram(character)) closeRequest_.Request();
        if (!codes.empty() && codes.back() == scan::kMouseClick) clicks_.pop_back();
        return;
      }
      queue_.insert(queue_.end(), codes.begin(), codes.end());
      return;
    }
    pollfd input{inputFd_, POLLIN, 0};
    const int ready = ::poll(&input, 1, timeoutMs);
    if (ready <= 0) return;
    unsigned char byte = 0;
    const ssize_t got = ::read(inputFd_, &byte, 1);
    if (got == 1) {
      QueueKeyByte(byte);
    } else if (got == 0 || errno != EINTR) {
      for (const char pending : keyBytes_.TakePending()) {
        queue_.push_back(static_cast<std::uint8_t>(pending));
      }
      // The end of a script: the program closes as a window would.
      inputEnded_ = true;
      closeRequest_.Request();
    }
  }

  /// A byte of keys from standard input; in a UTF-8 locale a typed character may take several.
  void QueueKeyByte(unsigned char byte) {
    if (!Utf8()) {
      queue_.push_back(byte);
    } else {
      for (const char code : keyBytes_.Add(byte)) queue_.push_back(static_cast<std::uint8_t>(code));
    }
  }

  CloseRequest& closeRequest_;
  ScreenModel screen_;
  bool usable_;
  /// Whether the locale's character set is UTF-8: asked when a text first needs it, since
  /// reading the locale costs a run as much as a small document (most batch runs never do).
  bool Utf8() const {
    if (!utf8_) utf8_ = LocaleIsUtf8();
    return *utf8_;
  }
  mutable std::optional<bool> utf8_;
  bool started_ = false;
  bool finished_ = false;
  bool brightColours_ = false;
  bool fit_ = false;  ///< FIT_TERMINAL: the model follows the terminal's size
  ScreenSize drawnSize_;
  bool inputEnded_ = false;
  int inputFd_ = STDIN_FILENO;
  int outputFd_ = STDOUT_FILENO;
  bool ownsFiles_ = false;
  SCREEN* terminal_ = nullptr;
  std::unique_ptr<CrashRestore> crashRestore_;
  TerminalTitle title_;  ///< only ever set while usable_
  std::uint64_t drawnVersion_ = 0;
  std::deque<std::uint8_t> queue_;
  bool mouse_ = false;
  std::deque<ScreenPlace> clicks_;  ///< of the clicks in queue_
  ScreenPlace lastClick_;
  bool scanCodeNext_ = false;  ///< the code read last was 0
  Utf8KeyBytes keyBytes_;
  std::vector<std::pair<int, TerminalKey>> extendedKeys_;
};

}  // namespace

std::unique_ptr<ConsoleDevice> MakeFileConsole(CloseRequest& closeRequest,
                                               const std::string& inputHostPath,
                                               const std::string& outputHostPath,
                                               bool utf8) {
  const int input = ::open(inputHostPath.c_str(), O_RDONLY | O_CLOEXEC);
  const int output = ::open(outputHostPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (input < 0 || output < 0) {
    if (input >= 0) ::close(input);
    if (output >= 0) ::close(output);
    return nullptr;
  }
  return std::make_unique<TerminalConsole>(closeRequest, input, output, utf8);
}

// The terminal is tested here, once, but curses is not started yet.
std::unique_ptr<ConsoleDevice> MakeTerminalConsole(CloseRequest& closeRequest) {
  return std::make_unique<TerminalConsole>(closeRequest);
}

}  // namespace platform
