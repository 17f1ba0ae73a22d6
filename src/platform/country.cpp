/*
 * Derives the date order and the date and time separators from the environment's time locale.
 * ReadCountryInfo checks the locale name, loads the locale and passes its two format strings to
 * ParseCountryFormats. That starts from the defaults and replaces only what it can read.
 */
#include "platform/country.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <string_view>

namespace platform {

namespace {

/// The locale that LC_TIME resolves to from the environment.
std::string_view TimeLocaleName() {
  // The first non-empty variable wins; an empty one counts as unset.
  for (const char* name : {"LC_ALL", "LC_TIME", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return "C";
}

}  // namespace

CountryInfo ParseCountryFormats(const char* dateFormat, const char* timeFormat) {
  CountryInfo info;
  if (dateFormat != nullptr) {
    std::string_view format = dateFormat;
    if (format == "%D") format = "%m/%d/%y";
    if (format == "%F") format = "%Y-%m-%d";
    char fields[3] = {};
    int count = 0;
    char separator = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
      if (format[i] == '%' && i + 1 < format.size()) {
        char field = format[++i];
        if (field == 'e') field = 'd';
        if (field == 'y' || field == 'Y') field = 'y';
        if ((field == 'd' || field == 'm' || field == 'y') && count < 3) fields[count++] = field;
      } else if (count == 1 && separator == 0) {
        // Only the first character after the first field counts: "%d. %m. %Y" gives '.', not the
        // blank.
        separator = format[i];
      }
    }
    // Order and separator change together or not at all: "%d.%m.%Y" gives "dmy" and '.', while an
    // order such as "ydm" keeps both defaults.
    if (count == 3 && separator != 0) {
      const std::string_view order(fields, 3);
      bool known = true;
      if (order == "mdy") {
        info.dateOrder = DateOrder::MonthDayYear;
      } else if (order == "dmy") {
        info.dateOrder = DateOrder::DayMonthYear;
      } else if (order == "ymd") {
        info.dateOrder = DateOrder::YearMonthDay;
      } else {
        known = false;
      }
      if (known) info.dateSeparator = separator;
    }
  }
  if (timeFormat != nullptr) {
    std::string_view format = timeFormat;
    if (format == "%T" || format == "%r" || format == "%R") format = "%H:%M";
    // In "%H:%M" the hour letter is at 1, so the separator is the ':' at 2; "%H%M" has none and
    // keeps the default.
    const std::size_t hour = format.find_first_of("HIkl", format.find('%'));
    if (hour != std::string_view::npos && hour + 1 < format.size() && format[hour + 1] != '%') {
      info.timeSeparator = format[hour + 1];
    }
  }
  return info;
}

CountryInfo ReadCountryInfo() {
  const std::string_view name = TimeLocaleName();
  // The C locale's formats are no country's choice; the defaults stand for them.
  if (name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0) return CountryInfo{};
  const locale_t locale = ::newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) return CountryInfo{};
  // Parsed before freelocale, because the format strings belong to the locale; the result holds no
  // pointers into them.
  const CountryInfo info =
      ParseCountryFormats(::nl_langinfo_l(D_FMT, locale), ::nl_langinfo_l(T_FMT, locale));
  ::freelocale(locale);
  return info;
}

}  // namespace platform
