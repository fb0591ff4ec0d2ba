// What the Windows parts share: UTF-8 <-> UTF-16 for the wide system calls,
// and the system's error texts in the form of systemError().
#ifndef VORPLEX_COMMON_WIN32_H_
#define VORPLEX_COMMON_WIN32_H_

#include <string>
#include <string_view>

namespace vp {

// UTF-8 to UTF-16 and back; invalid sequences become U+FFFD.
std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

// Appends `arg` to a command line so that the C runtime splits it back
// whole: quoted when it is empty or holds blanks or quotes, backslashes
// doubled only where a quotation mark follows them.
void appendQuoted(std::wstring* line, const std::wstring& arg);

// The system's text for the error `code` (a GetLastError() value), without
// the trailing full stop and line end. An insert such as %1 is replaced by
// `insert`, or left out when that is empty.
//   windowsErrorText(ERROR_ACCESS_DENIED) is "Access is denied"
std::string windowsErrorText(unsigned long code, std::string_view insert = {});

// "<operation> <path>: <text of code>", like systemError():
//   windowsError("open", "plan.svg", ERROR_ACCESS_DENIED) is
//   "open plan.svg: Access is denied"
std::string windowsError(std::string_view operation, std::string_view path,
                         unsigned long code);

}  // namespace vp

#endif  // VORPLEX_COMMON_WIN32_H_
