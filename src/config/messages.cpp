/*
 * Turns a message identifier and up to three parameters into finished text. The identifier is
 * looked up in the tables, the text is fetched from the string store, and Substituted fills in the
 * placeholders. An unknown identifier ends in the runtime's FatalStop, except in MessageText,
 * which returns an empty string, and where ConfigurationError has a built-in text.
 */
#include "config/messages.h"

#include <array>
#include <string>

#include "support/program_exit.h"
#include "support/text_utils.h"

namespace config {

std::string Messages::GetMessage(std::string_view id, std::string_view p1, std::string_view p2,
                                 std::string_view p3) {
  const MessageDef* message = tables_.FindMessage(id);
  if (message == nullptr) {
    runtime_.FatalStop(std::string(kMessageNotFound) +
                       support::UpperCase(id.substr(0, kMessageIdLength)));
  }
  // While the main file is read MATCH_STRING is still empty; bare digits would be replaced.
  const std::string stem = settings_.matchString.empty() ? std::string(kDefaultMatchString)
                                                         : settings_.matchString.str();
  return Substituted(store_.FetchString(message->text), stem, p1, p2, p3);
}

std::string Messages::Substituted(std::string text, std::string_view stem, std::string_view p1,
                                  std::string_view p2, std::string_view p3) const {
  std::string first(p1);
  // A parameter of 40 characters passes whole; one of 41 keeps its first 37 and gets the three
  // dots. The other two parameters are not cut.
  if (first.size() > kFirstParameterLimit)
    first = first.substr(0, kFirstParameterLimit - 3) + "...";
  const std::array<std::string_view, 3> parameters = {first, p2, p3};
  // Index 0 gives the digit 1, so the stem "%S" leads to %S1, %S2 and %S3 in turn, each pass
  // working on the result of the one before.
  for (std::size_t k = 0; k < parameters.size(); ++k) {
    text = support::ReplacePlaceholder(
        text, parameters[k], std::string(stem) + static_cast<char>('1' + k), settings_.matchString);
  }
  return text;
}

std::string Messages::ConfigurationError(std::string_view id, std::string_view p1,
                                         std::string_view p2, std::string_view p3) {
  // Tested first because GetMessage would stop with "Message not found" and hide the real error.
  if (tables_.FindMessage(id) == nullptr) {
    for (const BuiltInMessage& builtIn : kConfigurationErrorTexts) {
      // The built-in texts use the stem "%S", whatever MATCH_STRING is.
      if (builtIn.id == id) {
        return Substituted(std::string(builtIn.text), kDefaultMatchString, p1, p2, p3);
      }
    }
  }
  return GetMessage(id, p1, p2, p3);
}

std::string Messages::MessageText(std::string_view id) {
  const MessageDef* message = tables_.FindMessage(id);
  return message == nullptr ? std::string() : store_.FetchString(message->text);
}

void Messages::FatalMessage(std::string_view id, std::string_view p1, std::string_view p2,
                            std::string_view p3) {
  runtime_.FatalStop(GetMessage(id, p1, p2, p3));
  // Not reached: the virtual call hides FatalStop's noreturn from the compiler.
  throw support::ProgramExit{1};
}

}  // namespace config
