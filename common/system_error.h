// The platform's error texts in the one form every message uses: the
// operation, the path, a colon and the system's reason.
#ifndef VORPLEX_COMMON_SYSTEM_ERROR_H_
#define VORPLEX_COMMON_SYSTEM_ERROR_H_

#include <string>
#include <string_view>

namespace vp {

// The platform's error text for the last failed call on `path`:
//   systemError("open", "plan.vorplex") is
//   "open plan.vorplex: No such file or directory"
// Reads errno, so call it right after the failure.
std::string systemError(std::string_view operation, std::string_view path);

// The same with an explicit errno value.
std::string systemError(std::string_view operation, std::string_view path,
                        int errorNumber);

}  // namespace vp

#endif  // VORPLEX_COMMON_SYSTEM_ERROR_H_
