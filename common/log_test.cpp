/*
 * Sets the time zone to UTC so that a fixed time formats the same on every machine. Then checks
 * the added line feed, one that is already there, an empty message, and the stamp's shape at the
 * present time.
 */
#include "common/log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

namespace vp {
namespace {

TEST(LogLine, StampsLocalTimeAndEndsWithOneLineFeed) {
#ifdef _WIN32
  _putenv_s("TZ", "UTC0");
  _tzset();
#else
  setenv("TZ", "UTC", 1);
  tzset();
#endif
  // 2024-03-05 07:08:09 UTC
  const std::time_t when = 1709622489;
  EXPECT_EQ("2024/03/05 07:08:09 File is empty!\n",
            logLine("File is empty!", when));
  EXPECT_EQ("2024/03/05 07:08:09 done\n", logLine("done\n", when));
  EXPECT_EQ("2024/03/05 07:08:09 \n", logLine("", when));
  EXPECT_TRUE(
      std::regex_match(logLine("x", std::time(nullptr)),
                       std::regex(R"(\d{4}/\d\d/\d\d \d\d:\d\d:\d\d x\n)")));
}

}  // namespace
}  // namespace vp
