// Runs commands by turns, so that all see the same machine, and prints for
// each, one line in the order given, the mean and the fastest wall time in
// seconds, the largest peak resident size in KiB and the least CPU time
// (user and system) in seconds, which a busy machine disturbs less:
//   timer <runs> <command...> [-- <command...>]...
//   -> "mean min peak_kb min_cpu" per command
// The commands' standard streams go to the null device.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

namespace {

struct Tally {
  double total = 0;
  double fastest = 1e30;
  long peakKb = 0;
  double leastCpu = 1e30;
};

void runOnce(const std::vector<char*>& argv, Tally* t) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (int fd = 0; fd <= 2; ++fd)
    posix_spawn_file_actions_addopen(&actions, fd, "/dev/null",
                                     fd == 0 ? O_RDONLY : O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) !=
      0) {
    std::fprintf(stderr, "timer: cannot run %s\n", argv[0]);
    std::exit(1);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
          .count();
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status)) {
    std::fprintf(stderr, "timer: %s did not exit\n", argv[0]);
    std::exit(1);
  }
  t->total += seconds;
  t->fastest = std::min(t->fastest, seconds);
  t->peakKb = std::max(t->peakKb, usage.ru_maxrss);
  const auto secondsOf = [](const timeval& tv) {
    return static_cast<double>(tv.tv_sec) + tv.tv_usec / 1e6;
  };
  t->leastCpu = std::min(
      t->leastCpu, secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: timer <runs> <command...> [-- <command...>]\n");
    return 2;
  }
  const int runs = std::atoi(argv[1]);
  std::vector<std::vector<char*>> commands(1);
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) {
      commands.emplace_back();
    } else {
      commands.back().push_back(argv[i]);
    }
  }
  for (auto& c : commands) {
    if (c.empty()) return 2;
    c.push_back(nullptr);
  }
  if (runs < 1) return 2;
  std::vector<Tally> tallies(commands.size());
  for (int r = 0; r < runs; ++r)
    for (size_t c = 0; c < commands.size(); ++c)
      runOnce(commands[c], &tallies[c]);
  for (const Tally& t : tallies)
    std::printf("%.6f %.6f %ld %.6f\n", t.total / runs, t.fastest, t.peakKb,
                t.leastCpu);
  return 0;
}
