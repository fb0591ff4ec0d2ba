/*
 * Converts between UTF-8 and UTF-16 for the wide Windows calls, turns system error codes into
 * one-line texts shaped like systemError's, and quotes arguments for a command line. widen and
 * narrow each call the converter twice, first to size the buffer and then to fill it. windowsError
 * builds its message on windowsErrorText.
 */
#include "common/win32.h"

#include <windows.h>

namespace vp {

std::wstring widen(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  // An explicit size rather than -1 means no terminating null is counted, so the string holds only
  // the converted characters.
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), n);
  return wide;
}

std::string narrow(std::wstring_view utf16) {
  if (utf16.empty()) return {};
  const int size = static_cast<int>(utf16.size());
  const int n = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0,
                                    nullptr, nullptr);
  std::string text(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, text.data(), n, nullptr,
                      nullptr);
  return text;
}

std::string windowsErrorText(unsigned long code, std::string_view insert) {
  wchar_t* buffer = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
          FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
      reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  // The system allocates the buffer; LocalFree runs whether or not text came back, and an unknown
  // code falls back to "error <code>".
  std::string raw = n > 0 ? narrow({buffer, n}) : std::string();
  LocalFree(buffer);
  if (raw.empty()) return "error " + std::to_string(code);

  // Inserts look like %1 or %1!s!; line breaks inside become blanks.
  std::string text;
  for (size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    // An insert is % followed by a digit from 1 to 9; further digits and an optional !format! part
    // are skipped, so all of "%1!s!" becomes `insert`.
    if (c == '%' && i + 1 < raw.size() && raw[i + 1] >= '1' &&
        raw[i + 1] <= '9') {
      ++i;
      while (i + 1 < raw.size() && raw[i + 1] >= '0' && raw[i + 1] <= '9') ++i;
      if (i + 1 < raw.size() && raw[i + 1] == '!') {
        const size_t end = raw.find('!', i + 2);
        if (end != std::string::npos) i = end;
      }
      text.append(insert);
    } else if (c == '\r' || c == '\n') {
      // Each run of line breaks becomes a single blank, and none is added at the start.
      if (!text.empty() && text.back() != ' ') text.push_back(' ');
    } else {
      text.push_back(c);
    }
  }
  // "Access is denied.\r\n" has become "Access is denied. " by now, and this strips it to "Access
  // is denied".
  while (!text.empty() && (text.back() == ' ' || text.back() == '.'))
    text.pop_back();
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

std::string windowsError(std::string_view operation, std::string_view path,
                         unsigned long code) {
  std::string text(operation);
  text.push_back(' ');
  text.append(path);
  text.append(": ");
  text.append(windowsErrorText(code));
  return text;
}

void appendQuoted(std::wstring* line, const std::wstring& arg) {
  // An empty argument still needs quotes, or it would vanish from the command line.
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    line->append(arg);
    return;
  }
  line->push_back(L'"');
  size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quotation mark are doubled and one more escapes the mark: two
    // backslashes and a quote become five backslashes and the quote.
    if (c == L'"') backslashes = 2 * backslashes + 1;
    line->append(backslashes, L'\\');
    backslashes = 0;
    line->push_back(c);
  }
  // Trailing backslashes are doubled because the closing quote follows them.
  line->append(2 * backslashes, L'\\');
  line->push_back(L'"');
}

}  // namespace vp
