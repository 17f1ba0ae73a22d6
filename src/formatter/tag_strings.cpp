#include "formatter/tag_strings.h"

#include <string>

#include "config/messages.h"
#include "formatter/entities.h"
#include "formatter/formatter_services.h"
#include "formatter/line_builder.h"
#include "formatter/lookups.h"
#include "formatter/text_helpers.h"
#include "support/utilities.h"

namespace formatter {
namespace {

constexpr int kTraceValue = 3;  // TraceLine: an attribute's value

// The messages that hold the controls' texts; a configuration without them shows none.
constexpr std::string_view kButtonMessage = "FMB";  // "%S1": the button's label
constexpr std::string_view kSubmitLabel = "FMS";    // a submit button without VALUE
constexpr std::string_view kResetLabel = "FMR";     // a reset button without VALUE
constexpr std::string_view kTextFieldMessage = "FMT";
constexpr std::string_view kCheckboxMessage = "FMC";
constexpr std::string_view kRadioMessage = "FMO";

void ShowOptions(FormatterRun& run) {
  FormatterState& s = run.state;
  if (s.form.optionsHidden) {
    s.captureMode = false;
    s.commentMode = false;
    run.lines.DropTrailingBlanks();  // the blank before the first hidden option
  }
  s.form = FormControls{};
}

}  // namespace

void EmitAttributeString(FormatterRun& run, std::string_view value) {
  FormatterState& s = run.state;
  if (run.context.utilities.traceOn) {
    support::TraceLine(run.context.utilities, run.context.runtime, value, kTraceValue);
  }
  if (s.scan.currentAttribute == nullptr) return;
  const AttributeStrings& strings = FindAttributeStrings(run, *s.scan.currentAttribute);
  if (strings.configured.empty()) return;  // most attributes of tables show nothing
  if (value.empty()) {
    // Nothing to put in: the string as shown, without a copy.
    if (!strings.shown.empty()) run.lines.Append(strings.shown, AppendMode::Plain);
    return;
  }
  const std::string text =
      ReplacePlaceholder(strings.shown, value, run.context.settings.matchString);
  if (!text.empty()) run.lines.Append(text, AppendMode::Plain);
}

void WritePendingTagText(FormatterRun& run) {
  FormatterState& s = run.state;
  if (s.scan.pendingTagText.empty()) return;
  run.lines.Append(s.scan.pendingTagText, AppendMode::Insert);  // the line builder never changes it
  s.scan.pendingTagText.clear();
}

void FormControlTag(FormatterRun& run, std::string_view name, bool isEndTag) {
  FormatterState& s = run.state;
  if (name == "INPUT") {
    if (isEndTag) return;
    s.form.inputOpen = true;
    s.form.altGiven = false;
    s.form.inputType.clear();
    s.form.inputValue.clear();
  } else if (name == "SELECT" || name == "FORM") {
    // A SELECT left open ends at the next one or at the form's end.
    ShowOptions(run);
    if (name == "SELECT" && !isEndTag) s.form.inSelect = true;
  } else if (name == "OPTION" && !isEndTag && s.form.inSelect) {
    if (!s.form.optionSeen) {
      s.form.optionSeen = true;
    } else if (!s.form.optionsHidden && !s.commentMode) {
      // Dropped as hidden text is; an element hidden inside leaves the SELECT's end to
      // show the text again.
      s.form.optionsHidden = true;
      s.captureMode = true;
      s.commentMode = true;
      s.commentOpener = "SELECT";
    }
  }
}

void NoteInputAttribute(FormatterRun& run) {
  FormatterState& s = run.state;
  const std::string_view name = s.scan.attributeName;
  std::string value = Unquote(s.scan.attributeValue);
  if (name == "TYPE") {
    s.form.inputType = UpperCase(value);
  } else if (name == "VALUE") {
    if (value.find('&') != std::string::npos) value = ResolveEntityReferences(run, value);
    s.form.inputValue = value;
  } else if (name == "ALT") {
    s.form.altGiven = !value.empty();
  }
}

void WriteInputControl(FormatterRun& run) {
  FormatterState& s = run.state;
  s.form.inputOpen = false;
  if (s.form.altGiven) return;
  const std::string_view type = s.form.inputType;
  config::Messages& messages = run.context.messages;
  std::string text;
  if (type == "SUBMIT" || type == "RESET" || type == "BUTTON") {
    std::string label = s.form.inputValue.str();
    if (label.empty() && type != "BUTTON")
      label = messages.MessageText(type == "SUBMIT" ? kSubmitLabel : kResetLabel);
    if (!label.empty() && !messages.MessageText(kButtonMessage).empty())
      text = messages.GetMessage(kButtonMessage, label);
  } else if (type == "CHECKBOX") {
    text = messages.MessageText(kCheckboxMessage);
  } else if (type == "RADIO") {
    text = messages.MessageText(kRadioMessage);
  } else if (type != "HIDDEN" && type != "IMAGE") {
    text = messages.MessageText(kTextFieldMessage);  // TYPE text, absent or unknown
  }
  if (!text.empty()) run.lines.Append(text, AppendMode::Plain);
}

}  // namespace formatter
