/*
 * Reads the real-time clock as local calendar fields.
 */
#include "platform/clock.h"

#include <ctime>

namespace platform {

DateTime SystemClock::Now() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm parts{};
  localtime_r(&now.tv_sec, &parts);
  // tm counts years from 1900 and months from 0; 10,000,000 ns make one hundredth.
  return {parts.tm_year + 1900,
          parts.tm_mon + 1,
          parts.tm_mday,
          parts.tm_hour,
          parts.tm_min,
          parts.tm_sec,
          static_cast<int>(now.tv_nsec / 10000000)};
}

}  // namespace platform
