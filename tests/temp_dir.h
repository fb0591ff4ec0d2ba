// A fresh directory for one test, on every platform.
#ifndef VORPLEX_TESTS_TEMP_DIR_H_
#define VORPLEX_TESTS_TEMP_DIR_H_

#include <filesystem>
#include <random>
#include <string>

namespace vptest {

// Creates a new, empty directory "<prefix>.<number>" in the system's
// temporary directory and returns its path.
inline std::filesystem::path makeTempDir(const std::string& prefix) {
  namespace fs = std::filesystem;
  std::random_device random;
  fs::path dir;
  do {
    dir = fs::temp_directory_path() /
          (prefix + "." + std::to_string(random() % 100000000));
  } while (!fs::create_directory(dir));
  return dir;
}

}  // namespace vptest

#endif  // VORPLEX_TESTS_TEMP_DIR_H_
