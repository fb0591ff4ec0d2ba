/*
 * Runs FileWatch in both modes, events and polling, against each common way a file changes:
 * written in place, renamed over, deleted and created again. Writes to other files in the same
 * folder must not count.
 */
#include "serve/file_watch.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/temp_dir.h"

namespace vpserve {
namespace {

void writeFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Waits as the server does, then asks.
bool changedSoon(FileWatch& watch) {
  for (int i = 0; i < 20; ++i) {
    pollfd p{watch.fd(), POLLIN, 0};
    ::poll(&p, 1, watch.polling() ? 60 : 200);
    if (watch.changed()) return true;
  }
  return false;
}

TEST(FileWatch, SeesEachWayAnEditorChangesTheFile) {
  for (const bool polling : {false, true}) {
    const std::filesystem::path root = vptest::makeTempDir("file_watch");
    const std::string folder = root.string();
    const std::string file = folder + "/plan.vorplex";
    writeFile(file, "VPFILE VERSION 2\n");
    FileWatch watch;
    watch.open(file, polling);
    EXPECT_EQ(polling, watch.polling());
    EXPECT_FALSE(watch.changed())
        << "nothing happened yet, polling " << polling;

    writeFile(file, "VPFILE VERSION 2\n1,2,3,4\n");
    EXPECT_TRUE(changedSoon(watch)) << "written in place, polling " << polling;
    EXPECT_FALSE(watch.changed()) << "told once, polling " << polling;

    writeFile(folder + "/.plan.vorplex.swp", "x");
    writeFile(folder + "/plan.vorplex.new", "VPFILE VERSION 2\n");
    // Checked at once, this call drains the events of the two writes, and the watched file's look
    // is unchanged, so no change is reported.
    EXPECT_FALSE(watch.changed()) << "other files, polling " << polling;
    ASSERT_EQ(
        0, std::rename((folder + "/plan.vorplex.new").c_str(), file.c_str()));
    EXPECT_TRUE(changedSoon(watch)) << "renamed over, polling " << polling;

    ASSERT_EQ(0, std::remove(file.c_str()));
    EXPECT_TRUE(changedSoon(watch)) << "deleted, polling " << polling;
    writeFile(file, "VPFILE VERSION 2\n");
    EXPECT_TRUE(changedSoon(watch)) << "created again, polling " << polling;
    std::filesystem::remove_all(root);
  }
}

}  // namespace
}  // namespace vpserve
