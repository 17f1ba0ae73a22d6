/*
 * Tests the date, sound and trace helpers, which keep their state in a Utilities value that the
 * caller passes in. InitUtilities copies the country's date order and separators into it and also
 * switches the sound off, so SoundOn has to come after it. Tones, delays and log lines end up in
 * fakes, which lets the tests compare exact sequences without hardware.
 */
#include "support/utilities.h"

#include <gtest/gtest.h>

#include <string>

#include "doubles/fake_platform.h"
#include "doubles/fake_runtime.h"

namespace support {
namespace {

using platform::DateOrder;

TEST(Utilities, DateAndTimeFollowTheCountry) {
  struct Case {
    DateOrder order;
    char dateSeparator;
    char timeSeparator;
    platform::DateTime now;
    const char* date;
    const char* time;
  } const cases[] = {
      {DateOrder::DayMonthYear, '-', ':', {2002, 12, 21, 9, 5, 0, 0}, "21-12-02", "9:05"},
      {DateOrder::MonthDayYear, '/', ':', {2002, 12, 21, 23, 59, 0, 0}, "12/21/02", "23:59"},
      {DateOrder::YearMonthDay, '.', '.', {2024, 3, 9, 0, 0, 0, 0}, "24.03.09", "0.00"},
      {DateOrder::MonthDayYear, '-', ':', {2000, 1, 1, 10, 7, 0, 0}, "01-01-00", "10:07"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    Utilities utilities;
    InitUtilities(utilities, platform::CountryInfo{c.order, c.dateSeparator, c.timeSeparator});
    EXPECT_EQ(DateText(utilities, c.now), c.date);
    // Day and month have two digits and the year its last two, but the hour is not padded: 9:05,
    // not 09:05.
    EXPECT_EQ(TimeText(utilities, c.now), c.time);
  }
}

TEST(Utilities, WarningBeepIsSilentUntilSoundOn) {
  doubles::FakePlatform fake;
  Utilities utilities;
  // Set to true first, so that the silence below proves InitUtilities cleared it and does not
  // merely reflect a default.
  utilities.soundEnabled = true;
  InitUtilities(utilities, fake.country);  // start-up switches the sound off
  WarningBeep(utilities, fake.Get());
  EXPECT_TRUE(fake.sound.tones.empty());
  EXPECT_EQ(fake.console.delayedMs, 0);

  SoundOn(utilities);
  WarningBeep(utilities, fake.Get());
  Beep(utilities, fake.Get(), 100, 8);
  EXPECT_EQ(fake.sound.tones, (std::vector<int>{2000, 100}));
  EXPECT_EQ(fake.sound.offCount, 2);
  // Each beep waits 1 ms in addition to its own length: 1 + 30 for the warning and 1 + 8 for the
  // explicit beep.
  EXPECT_EQ(fake.console.delayedMs, 1 + 30 + 1 + 8);
}

TEST(Utilities, TraceLineKinds) {
  doubles::FakeRuntime runtime;
  Utilities utilities;
  TraceLine(utilities, runtime, "ignored", 0);  // trace off: nothing happens
  TraceLine(utilities, runtime, "", 5);
  EXPECT_TRUE(utilities.traceBuffer.empty());
  EXPECT_TRUE(runtime.logLines.empty());

  // Kind 0 replaces the buffer and 4 appends after a blank. Kind 3 appends after dropping trailing
  // blanks, so "P  " and "=1" give "P=1". Kind 1 adds one asterisk at most and ignores its text, 2
  // takes it off again, and 9 changes nothing. Kind 5 sends the buffer to the log and empties it.
  utilities.traceOn = true;
  struct Step {
    const char* text;
    int kind;
    const char* buffer;
  } const steps[] = {
      {"<HTML>", 0, "<HTML>"}, {"x", 1, "<HTML>*"}, {"x", 1, "<HTML>*"},
      {"", 2, "<HTML>"},       {"", 2, "<HTML>"},   {"BODY", 4, "<HTML> BODY"},
      {"", 9, "<HTML> BODY"},  {"P  ", 0, "P  "},   {"=1", 3, "P=1"},
      {"   ", 0, "   "},       {"Q", 3, "Q"},       {"", 1, "Q*"},
  };
  // The steps work on one buffer, so every row starts from the result of the row before it.
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.text) + " kind " + std::to_string(s.kind));
    TraceLine(utilities, runtime, s.text, s.kind);
    EXPECT_EQ(utilities.traceBuffer.str(), s.buffer);
  }
  TraceLine(utilities, runtime, "ignored", 5);
  EXPECT_TRUE(utilities.traceBuffer.empty());
  EXPECT_EQ(runtime.logLines, (std::vector<std::string>{"Q*"}));

  // The buffer holds 255 characters; what does not fit is cut.
  TraceLine(utilities, runtime, std::string(250, 'a'), 0);
  TraceLine(utilities, runtime, "bcdefgh", 4);
  EXPECT_EQ(utilities.traceBuffer.str(), std::string(250, 'a') + " bcde");
  // The buffer is full at this point, so the asterisk finds no room and the length stays at 255.
  TraceLine(utilities, runtime, "", 1);
  EXPECT_EQ(utilities.traceBuffer.size(), 255u);
}

}  // namespace
}  // namespace support
