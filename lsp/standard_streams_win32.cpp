/*
 * The Windows side of the same two calls, through ReadFile and WriteFile on the handles
 * GetStdHandle gives; a broken pipe on input is taken as its end.
 */
#include <windows.h>

#include "common/win32.h"
#include "lsp/standard_streams.h"

namespace vplsp {

long long readInput(char* data, size_t size, std::string* err) {
  const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  DWORD n = 0;
  // ReadFile takes a DWORD count, so larger requests are capped at 0x40000000 bytes and the caller
  // just gets fewer back.
  const DWORD want = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
  if (ReadFile(in, data, want, &n, nullptr)) return n;
  const DWORD code = GetLastError();
  // The client closed its end of the pipe: the end of the input.
  if (code == ERROR_BROKEN_PIPE) return 0;
  *err = vp::windowsError("read", "standard input", code);
  return -1;
}

bool writeOutput(std::string_view bytes, std::string* err) {
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  while (!bytes.empty()) {
    DWORD n = 0;
    const DWORD want = bytes.size() > 0x40000000
                           ? 0x40000000
                           : static_cast<DWORD>(bytes.size());
    if (!WriteFile(out, bytes.data(), want, &n, nullptr)) {
      *err = vp::windowsError("write", "standard output", GetLastError());
      return false;
    }
    // The bytes WriteFile reports as written are dropped from the front.
    bytes.remove_prefix(n);
  }
  return true;
}

}  // namespace vplsp
