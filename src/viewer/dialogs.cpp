/*
 * Reads a line of text or a yes/no answer from the user, mostly on the one-row message line.
 * Prompt sizes a field, and a LineEditor made for that one call reads keys until one ends it,
 * leaving that key in the shared KeyState, where the caller can see how the field was left.
 * AskYesNo reads the console directly and leaves KeyState alone. Both set the message window first
 * and the text window last, so a caller that goes on working on the message line has to set it
 * again.
 */
#include "viewer/dialogs.h"

#include <algorithm>

#include "platform/keyboard.h"
#include "support/short_string.h"
#include "support/text_utils.h"
#include "viewer/screen_layout.h"

namespace viewer {

namespace {

// A short, low click that accompanies keys while insert mode is on.
constexpr int kClickHertz = 100;
constexpr int kClickMilliseconds = 8;

// An empty word gives 0, which AskYesNo matches with no key.
char FirstUpper(std::string_view text) {
  return text.empty() ? '\0' : static_cast<char>(UpperKey(static_cast<std::uint8_t>(text[0])));
}

void Warn(DialogContext& context) {
  support::WarningBeep(context.utilities, context.console.Platform());
}

// One field being edited. position_ runs from 0 to the text's length, so the cursor may stand one
// place behind the last character; the text never grows past maxLength_.
class LineEditor {
 public:
  // The cursor's place at construction becomes the start of the field. The clamp keeps the width
  // within what PadRight accepts. console_ has to stay declared before startX_ and startY_, whose
  // initialisers use it.
  LineEditor(DialogContext& context, std::string_view initialText, std::size_t maxLength)
      : context_(context),
        console_(context.console),
        initial_(initialText),
        maxLength_(std::clamp<std::size_t>(maxLength, 1, support::kMaxText)),
        startX_(console_.WhereX()),
        startY_(console_.WhereY()) {}

  std::string Run(bool autoExit) {
    ShowInitial();
    // If a character is the first key, it replaces the default text: with "old" shown, typing n
    // gives "n".
    firstKeyReplaces_ = !text_.empty() && !insert_;
    KeyState& keys = context_.keys;
    for (;;) {
      console_.GotoXY(startX_ + static_cast<int>(position_), startY_);
      ReadKey(keys, console_, context_.files);
      if (keys.lastKey == 0) {
        // Even an extended key without an effect here keeps the default text for editing.
        firstKeyReplaces_ = false;
        if (ExtendedKey(keys)) break;
        continue;
      }
      if (keys.lastKey == platform::kTab) {
        firstKeyReplaces_ = false;
        // Tab is turned into an extended Right key, so a caller that moves between fields on the
        // arrows needs no case for it.
        keys.lastKey = 0;
        keys.lastScanCode = platform::scan::kRight;
        break;
      }
      // Enter and Esc click too, as they are tested after this; Tab and the extended keys have
      // already left this pass.
      if (insert_) {
        support::Beep(context_.utilities, console_.Platform(), kClickHertz, kClickMilliseconds);
      }
      if (keys.lastKey == platform::kEnter || keys.lastKey == platform::kEscape) break;
      if (keys.lastKey == platform::kBackspace) {
        Backspace();
      } else if (keys.lastKey >= ' ') {
        Type(static_cast<char>(keys.lastKey));
        // position_ reaches maxLength_ once the last place is filled; lastKey then still holds the
        // typed character.
        if (autoExit && position_ >= maxLength_) break;
      }
    }
    // Esc gives the whole initial text, even where the field had room for less of it.
    if (keys.lastKey == platform::kEscape) return support::TrimRight(initial_);
    return support::TrimRight(text_);
  }

 private:
  // True when the key ends the editor.
  bool ExtendedKey(KeyState& keys) {
    namespace scan = platform::scan;
    switch (keys.lastScanCode) {
      case scan::kHome:
        position_ = 0;
        break;
      case scan::kEnd:
        position_ = text_.size();
        break;
      case scan::kLeft:
        if (position_ > 0) --position_;
        break;
      case scan::kRight:
        if (position_ < text_.size()) ++position_;
        break;
      case scan::kInsert:
        insert_ = !insert_;
        break;
      case scan::kDelete:
        if (position_ < text_.size()) {
          text_.erase(position_, 1);
          Redraw();
        } else {
          Warn(context_);
        }
        break;
      case scan::kCtrlEnd:
        // Several characters may go at once, more than Redraw's single blank can wipe, so the
        // whole field is shown again.
        text_.resize(position_);
        ShowField();
        position_ = text_.size();
        break;
      case functionKey::kF9:
        // F9 drops all editing and puts the cursor at the end; the next character is added there
        // and no longer replaces the text.
        ShowInitial();
        break;
      case scan::kUp:
      case scan::kDown:
      case scan::kF10:
        // The scan code stays as it is, so the caller can tell which key ended the field.
        return true;
      case scan::kShiftTab:
        keys.lastScanCode = scan::kLeft;
        return true;
      default:
        break;
    }
    return false;
  }

  void Backspace() {
    firstKeyReplaces_ = false;
    if (text_.empty() || position_ == 0) {
      Warn(context_);
      return;
    }
    text_.erase(position_ - 1, 1);
    --position_;
    Redraw();
  }

  void Type(char c) {
    if (firstKeyReplaces_) {
      firstKeyReplaces_ = false;
      text_.clear();
      position_ = 0;
      ShowField();
    }
    // A full field still lets a character be overwritten, but not inserted or appended. With a
    // length of 3 and "abc", x typed on the b gives "axc" in overwrite mode and a warning in
    // insert mode.
    if (text_.size() < maxLength_ || (!insert_ && position_ < text_.size())) {
      if (position_ == text_.size()) {
        text_.push_back(c);
      } else if (insert_) {
        text_.insert(position_, 1, c);
      } else {
        text_[position_] = c;
      }
      Redraw();
      ++position_;
    } else {
      Redraw();
      Warn(context_);
    }
  }

  void ShowInitial() {
    // Trimmed after the cut, so blanks left at the cut do not count as text.
    text_ = support::TrimRight(initial_.substr(0, maxLength_));
    ShowField();
    position_ = text_.size();
  }

  // The whole field blank-filled, then the text over it.
  void ShowField() {
    console_.GotoXY(startX_, startY_);
    console_.Write(support::PadRight(text_, static_cast<int>(maxLength_)));
    console_.GotoXY(startX_, startY_);
    console_.Write(text_);
  }

  // One blank after a shorter text wipes a removed character.
  void Redraw() {
    console_.GotoXY(startX_, startY_);
    console_.Write(text_);
    if (text_.size() < maxLength_) console_.Write(" ");
  }

  DialogContext& context_;
  support::Console& console_;
  std::string initial_;
  std::size_t maxLength_;
  int startX_;
  int startY_;
  std::string text_;
  std::size_t position_ = 0;
  bool insert_ = false;
  bool firstKeyReplaces_ = false;
};

}  // namespace

void UseMessageLine(support::Console& console) {
  console.SetWindow(1, MessageRow(console), console.Columns(), MessageRow(console));
}

void UseTextWindow(support::Console& console) {
  console.SetWindow(1, kTextTop, console.Columns(), TextBottom(console));
}

std::string EditLine(DialogContext& context, std::string_view initialText, std::size_t maxLength,
                     bool autoExit) {
  LineEditor editor(context, initialText, maxLength);
  return editor.Run(autoExit);
}

std::string Prompt(DialogContext& context, std::string_view id, std::string_view defaultAnswer) {
  support::Console& console = context.console;
  UseMessageLine(console);
  console.GotoXY(1, 1);
  // On a narrow screen label and field share the line, the field shorter but never gone; a
  // wider one would wrap and scroll the one-line window away.
  const std::size_t columns = static_cast<std::size_t>(console.Columns());
  // The 2 is for the colon and the blank. With 40 columns and a message of 30 characters, the
  // label is cut to 20 and the field gets 40 - 1 - 20 = 19, which leaves the last column for the
  // cursor behind a full field.
  const std::size_t label = std::min(context.messages.GetMessage(id).size() + 2, columns / 2);
  console.Write(support::Cut(context.messages.GetMessage(id) + ": ", label));
  console.ClearToEndOfLine();
  const std::size_t field = std::min(kPromptLength, columns - 1 - label);
  // Esc gives the default answer, so the text alone does not tell a confirmed default from an
  // abandoned prompt; lastKey does.
  std::string answer = EditLine(context, defaultAnswer, field, false);
  console.ClearWindow();
  UseTextWindow(console);
  return answer;
}

bool AskYesNo(DialogContext& context, std::string_view id, std::string_view parameter) {
  support::Console& console = context.console;
  config::Messages& messages = context.messages;
  const std::string yesWord = messages.GetMessage("X10");
  const std::string noWord = messages.GetMessage("X11");
  std::string question = messages.GetMessage(id, parameter);
  question += " (" + yesWord + "/" + noWord + ")? ";
  UseMessageLine(console);
  console.GotoXY(1, 1);
  // A longer question would wrap, and so scroll the one-line window away.
  console.Write(question.substr(0, static_cast<std::size_t>(console.Columns())));
  console.ClearToEndOfLine();
  // The keys follow the wording of the messages, so a translation changes both together. If both
  // words begin alike, yes wins, as it is tested first.
  const char yes = FirstUpper(yesWord);
  const char no = FirstUpper(noWord);
  bool answer = false;
  for (;;) {
    const std::uint8_t code = UpperKey(console.ReadKeyCode());
    // Compared as unsigned bytes, because a letter above 127 may be negative as a char.
    if (code != 0 && code == static_cast<std::uint8_t>(yes)) {
      answer = true;
      break;
    }
    if (code == platform::kEscape || (code != 0 && code == static_cast<std::uint8_t>(no))) break;
    // Code 0 announces an extended key; its scan code is read and dropped, or the next pass could
    // take it for an answer.
    if (code == 0) console.ReadKeyCode();
    Warn(context);
  }
  console.GotoXY(1, 1);
  console.ClearWindow();
  UseTextWindow(console);
  return answer;
}

}  // namespace viewer
