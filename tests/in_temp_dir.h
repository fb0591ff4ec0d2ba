// A GoogleTest fixture that runs each test in a fresh temporary directory,
// the current one while the test lasts, and the system's words for the two
// failures the file tests meet most.
#ifndef VORPLEX_TESTS_IN_TEMP_DIR_H_
#define VORPLEX_TESTS_IN_TEMP_DIR_H_

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/temp_dir.h"

#ifdef _WIN32
#include <windows.h>

#include "common/win32.h"
#endif

namespace vptest {

// The system's reasons, as the error texts end.
#ifdef _WIN32
inline const std::string kNoSuchFile =
    vp::windowsErrorText(ERROR_FILE_NOT_FOUND);
inline const std::string kIsADirectory =
    vp::windowsErrorText(ERROR_ACCESS_DENIED);
#else
inline const std::string kNoSuchFile = "No such file or directory";
inline const std::string kIsADirectory = "Is a directory";
#endif

class InTempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = std::filesystem::current_path();
    dir_ = makeTempDir("vpfiles");
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(old_);
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all);
    std::filesystem::remove_all(dir_);
  }
  static std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // How many names the directory holds.
  static long entries() {
    return static_cast<long>(
        std::distance(std::filesystem::directory_iterator("."), {}));
  }
  std::filesystem::path old_, dir_;
};

}  // namespace vptest

#endif  // VORPLEX_TESTS_IN_TEMP_DIR_H_
