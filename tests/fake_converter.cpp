// Stands in for an SVG converter in end-to-end tests, installed under the
// converter's name. Writes its arguments to "<name>.args" in the current
// directory, one a line; writes a small image where its arguments name the
// output (behind "-o", else the last argument); talks on both of its
// streams; exits with FAKE_STATUS (0 when unset).
//   FAKE_IMAGE=png   a PNG instead of a JPEG, as rsvg-convert does
//   FAKE_IMAGE=none  no image at all
//   FAKE_SLEEP_MS=n  waits n milliseconds before it writes the image
//   FAKE_CHILD_MS=n  first leaves a child behind that tries to get away
//                    (POSIX: a session of its own; Windows: out of the job)
//                    and n milliseconds later writes "late" into the image
//                    and into the file "late"
#ifdef _WIN32
#include <windows.h>
// An old macro of windows.h, and the name of a function in image_probe.h.
#undef near
#else
#include <unistd.h>
#endif

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include "tests/image_probe.h"

namespace {

// The child FAKE_CHILD_MS leaves behind: waits, then writes.
[[noreturn]] void writeLate(const std::string& output, int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  std::ofstream("late") << "late\n";
  if (!output.empty()) std::ofstream(output, std::ios::binary) << "late\n";
  std::exit(0);
}

// Starts the child of FAKE_CHILD_MS for `output`.
void leaveChild(const std::string& output, int milliseconds) {
#ifdef _WIN32
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  SetEnvironmentVariableA("FAKE_LATE_OUTPUT", output.c_str());
  std::wstring line = L"late";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // Out of the job if the job lets it; inside it otherwise.
  for (const DWORD flags : {DWORD{CREATE_BREAKAWAY_FROM_JOB | DETACHED_PROCESS},
                            DWORD{DETACHED_PROCESS}}) {
    if (CreateProcessW(self, line.data(), nullptr, nullptr, FALSE, flags,
                       nullptr, nullptr, &startup, &process)) {
      CloseHandle(process.hThread);
      CloseHandle(process.hProcess);
      return;
    }
  }
  (void)milliseconds;
#else
  if (::fork() == 0) {
    ::setsid();
    writeLate(output, milliseconds);
  }
#endif
}

}  // namespace

int main(int argc, char** argv) {
  if (const char* late = std::getenv("FAKE_LATE_OUTPUT"))
    writeLate(late, std::atoi(std::getenv("FAKE_CHILD_MS")));
  // The name it was started by, without directory or ".exe".
  std::string name = argv[0];
  name = name.substr(name.find_last_of("/\\") + 1);
  if (name.size() > 4 && (name.substr(name.size() - 4) == ".exe" ||
                          name.substr(name.size() - 4) == ".EXE"))
    name.resize(name.size() - 4);
  std::ofstream args(name + ".args", std::ios::binary);
  std::string output;
  for (int i = 1; i < argc; ++i) {
    args << argv[i] << '\n';
    if (std::strcmp(argv[i], "-o") == 0 && i + 1 < argc) output = argv[i + 1];
  }
  if (output.empty() && argc > 1) output = argv[argc - 1];
  args.close();

  if (const char* child = std::getenv("FAKE_CHILD_MS"))
    leaveChild(output, std::atoi(child));

  std::cout << name << ": converting, says the fake\n";
  std::cerr << name << ": a warning from the fake\n";

  if (const char* sleep = std::getenv("FAKE_SLEEP_MS"))
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(sleep)));

  const char* image = std::getenv("FAKE_IMAGE");
  const std::string kind = image ? image : "jpeg";
  // 2 x 2 pixels of one blue.
  const std::vector<unsigned char> rgb = {0, 128, 255, 0, 128, 255,
                                          0, 128, 255, 0, 128, 255};
  std::vector<unsigned char> rgba;
  for (size_t i = 0; i < rgb.size(); i += 3)
    rgba.insert(rgba.end(), {rgb[i], rgb[i + 1], rgb[i + 2], 255});
  if (kind != "none" && !output.empty())
    std::ofstream(output, std::ios::binary)
        << (kind == "png" ? vptest::encodePng(2, 2, rgba)
                          : vptest::encodeJpeg(2, 2, rgb));

  const char* status = std::getenv("FAKE_STATUS");
  return status ? std::atoi(status) : 0;
}
