/*
 * Formats dates and times by country settings, sounds beeps and gathers trace lines for the log.
 * All state sits in the Utilities object that the caller passes in. InitUtilities has to run
 * before the date and time texts to supply their order and separators; it also turns sound off, so
 * beeps stay silent until SoundOn.
 */
#include "support/utilities.h"

#include <array>

namespace support {
namespace {

// Keeps the last two digits, so the year 2024 becomes "24". The value must not be negative, or the
// characters would fall below '0'.
std::string TwoDigits(int value) {
  const int v = value % 100;
  return std::string{static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
}

}  // namespace

void InitUtilities(Utilities& utilities, const platform::CountryInfo& country) {
  utilities.soundEnabled = false;
  utilities.dateOrder = country.dateOrder;
  utilities.dateSeparator = country.dateSeparator;
  utilities.timeSeparator = country.timeSeparator;
}

std::string DateText(const Utilities& utilities, const platform::DateTime& now) {
  const std::string day = TwoDigits(now.day);
  const std::string month = TwoDigits(now.month);
  const std::string year = TwoDigits(now.year);
  // Month first is the fallback for an order that neither test below matches.
  std::array<const std::string*, 3> parts{&month, &day, &year};
  if (utilities.dateOrder == platform::DateOrder::DayMonthYear) {
    parts = {&day, &month, &year};
  } else if (utilities.dateOrder == platform::DateOrder::YearMonthDay) {
    parts = {&year, &month, &day};
  }
  const char separator = utilities.dateSeparator;
  return *parts[0] + separator + *parts[1] + separator + *parts[2];
}

// Only the minute is padded: five past nine gives 9 and "05" around the separator.
std::string TimeText(const Utilities& utilities, const platform::DateTime& now) {
  return std::to_string(now.hour) + utilities.timeSeparator + TwoDigits(now.minute);
}

void SoundOn(Utilities& utilities) { utilities.soundEnabled = true; }

void Beep(const Utilities& utilities, platform::Sound& sound, platform::ConsoleDevice& console,
          int frequency, int milliseconds) {
  if (!utilities.soundEnabled) return;
  console.Delay(1);
  sound.Tone(frequency);
  console.Delay(milliseconds);
  sound.ToneOff();
}

void Beep(const Utilities& utilities, platform::Platform& platform, int frequency,
          int milliseconds) {
  Beep(utilities, platform.sound, platform.console, frequency, milliseconds);
}

void WarningBeep(const Utilities& utilities, platform::Platform& platform) {
  Beep(utilities, platform, kWarningHertz, kWarningMilliseconds);
}

// Builds one line over several calls: kind 0 starts it, 1 and 2 set and remove a single "*" at its
// end, 3 and 4 add text, 5 logs and empties it. Text past the buffer's limit is dropped.
void TraceLine(Utilities& utilities, Runtime& runtime, std::string_view text, int kind) {
  if (!utilities.traceOn) return;
  Text& buffer = utilities.traceBuffer;
  switch (kind) {
    case 0:
      buffer = text;
      break;
    case 1:
      if (buffer.empty() || buffer.back() != '*') buffer.push_back('*');
      break;
    case 2:
      if (!buffer.empty() && buffer.back() == '*') buffer.pop_back();
      break;
    case 3: {
      const std::string& s = buffer.str();
      // substr makes a copy, so assigning to the buffer that s refers to is harmless. For an empty
      // or all-blank buffer the search gives npos, and npos + 1 wraps to 0, leaving nothing.
      buffer = s.substr(0, s.find_last_not_of(' ') + 1);
      buffer.append(text);
      break;
    }
    case 4:
      buffer.push_back(' ');
      buffer.append(text);
      break;
    case 5:
      runtime.LogLine(buffer);
      buffer.clear();
      break;
    default:
      break;
  }
}

}  // namespace support
