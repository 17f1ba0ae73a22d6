/*
 * Feeds pairs of locale date and time formats to ParseCountryFormats and checks the date order and
 * the two separators that come back. The halves fall back separately: a missing time format still
 * leaves the date format in force.
 */
#include "platform/country.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Country, OrderAndSeparatorsFromTheLocaleFormats) {
  struct Case {
    const char* date;
    const char* time;
    DateOrder order;
    char dateSeparator;
    char timeSeparator;
  };
  // Composite specifiers count as what they stand for: "%F" means "%Y-%m-%d", hence year first
  // with '-'. A lone "%H" holds no separator, so ':' is the default.
  const Case cases[] = {
      {"%d.%m.%Y", "%H:%M:%S", DateOrder::DayMonthYear, '.', ':'},
      {"%m/%d/%y", "%r", DateOrder::MonthDayYear, '/', ':'},
      {"%Y-%m-%d", "%H.%M.%S", DateOrder::YearMonthDay, '-', '.'},
      {"%F", "%T", DateOrder::YearMonthDay, '-', ':'},
      {"%D", "%I:%M:%S %p", DateOrder::MonthDayYear, '/', ':'},
      {"%e/%m/%y", nullptr, DateOrder::DayMonthYear, '/', ':'},
      {"%x", "", DateOrder::MonthDayYear, '-', ':'},          // unreadable: defaults
      {"%d %B %Y", "%H", DateOrder::MonthDayYear, '-', ':'},  // no numeric month
      {nullptr, nullptr, DateOrder::MonthDayYear, '-', ':'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date ? c.date : "(none)");
    const CountryInfo info = ParseCountryFormats(c.date, c.time);
    EXPECT_EQ(info.dateOrder, c.order);
    EXPECT_EQ(info.dateSeparator, c.dateSeparator);
    EXPECT_EQ(info.timeSeparator, c.timeSeparator);
  }
}

}  // namespace
}  // namespace platform
