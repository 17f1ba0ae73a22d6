// The country's date order and separators, as DOS country information gives them.
#pragma once

namespace platform {

enum class DateOrder { MonthDayYear = 0, DayMonthYear = 1, YearMonthDay = 2 };

struct CountryInfo {
  DateOrder dateOrder = DateOrder::MonthDayYear;
  char dateSeparator = '-';
  char timeSeparator = ':';
};

/// From the locale's date and time format where it can be read; else the defaults above.
CountryInfo ReadCountryInfo();

/// The order and separators of a strftime-like date format ("%d.%m.%Y"), and the time
/// separator of a time format ("%H:%M:%S"); defaults for what cannot be read.
CountryInfo ParseCountryFormats(const char* dateFormat, const char* timeFormat);

}  // namespace platform
