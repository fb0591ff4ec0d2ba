/*
 * Builds "operation path: reason" messages from errno values; the two-argument form reads errno
 * when called.
 */
#include "common/system_error.h"

#include <cerrno>
#include <cstring>

namespace vp {

std::string systemError(std::string_view operation, std::string_view path) {
  return systemError(operation, path, errno);
}

// The system's reason goes last, so every message keeps the same shape.
std::string systemError(std::string_view operation, std::string_view path,
                        int errorNumber) {
  std::string text(operation);
  text.push_back(' ');
  text.append(path);
  text.append(": ");
  text.append(std::strerror(errorNumber));
  return text;
}

}  // namespace vp
