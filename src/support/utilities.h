// Program-wide state of the small utilities: the speaker switch, the country's date order
// and separators, and the element trace line; with the date, time, beep and trace routines.
#pragma once
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/console_device.h"
#include "platform/country.h"
#include "platform/platform.h"
#include "platform/sound.h"
#include "support/runtime.h"
#include "support/short_string.h"

namespace support {

struct Utilities {
  bool soundEnabled = false;  ///< off until start-up calls SoundOn
  platform::DateOrder dateOrder = platform::DateOrder::MonthDayYear;
  char dateSeparator = '-';
  char timeSeparator = ':';
  bool traceOn = false;  ///< option XE
  Text traceBuffer;
};

/// Start-up: sound off, the country's date order and separators taken once.
void InitUtilities(Utilities& utilities, const platform::CountryInfo& country);

/// Day, month and year mod 100, two digits each, in the date order: "21-12-02".
std::string DateText(const Utilities& utilities, const platform::DateTime& now);
/// Hour without leading zero, separator, two-digit minute: "9:05".
std::string TimeText(const Utilities& utilities, const platform::DateTime& now);

void SoundOn(Utilities& utilities);
/// Only with sound on: 1 ms, the tone for milliseconds, then off.
void Beep(const Utilities& utilities, platform::Sound& sound, platform::ConsoleDevice& console,
          int frequency, int milliseconds);
void Beep(const Utilities& utilities, platform::Platform& platform, int frequency,
          int milliseconds);
/// 2000 Hz for 30 ms: a refused key or a failed action.
void WarningBeep(const Utilities& utilities, platform::Platform& platform);

inline constexpr int kWarningHertz = 2000;
inline constexpr int kWarningMilliseconds = 30;

/// Builds the trace line; nothing unless traceOn. Kinds: 0 set, 1 append "*" once, 2 drop a
/// final "*", 3 trim and append, 4 blank and append, 5 log the line and empty it.
void TraceLine(Utilities& utilities, Runtime& runtime, std::string_view text, int kind);

}  // namespace support
