/*
 * Accepts stderr only as one line: a 20-byte kStamp time stamp, then exactly the message and a
 * newline.
 */
#include "tests/sandbox.h"

#include <regex>

namespace vptest {

bool isLogLine(const std::string& text, const std::string& message) {
  if (text.size() < 21 || text.back() != '\n') return false;
  static const std::regex stamp(kStamp);
  return std::regex_match(text.substr(0, 20), stamp) &&
         text.substr(20) == message + "\n";
}

}  // namespace vptest
