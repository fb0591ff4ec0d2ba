// End-to-end harness: runs a built program in a fresh temporary directory
// whose PATH holds only what the test installed, and captures its exit
// status and both streams. On Windows every path it takes and gives is a
// Windows path, and PATH entries are separated by ";".
#ifndef VORPLEX_TESTS_SANDBOX_H_
#define VORPLEX_TESTS_SANDBOX_H_

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vptest {

struct RunResult {
  int status;  // exit status; on POSIX 128 + signal number after a signal
  std::string out;
  std::string err;
};

class Sandbox {
 public:
  Sandbox();   // a fresh directory, the current one of every run
  ~Sandbox();  // removed with all it holds
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  const std::string& dir() const { return work_; }
  // Where installed programs go; the only PATH entry unless setPath().
  const std::string& bin() const { return bin_; }
  // Beside the run directory, for the temporary files of the programs run
  // (pointed there by a test); removed with the sandbox.
  const std::string& tmp() const { return tmp_; }

  void write(const std::string& name, std::string_view data);
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;
  void mkdir(const std::string& name);
  // The names in the run directory, sorted, sub-directories included.
  std::vector<std::string> listing() const;

  // Copies the program at `source` into bin() as `name`; on Windows with
  // ".exe" added when `name` has no extension.
  void installProgram(const std::string& source, const std::string& name);
  // Writes a script into bin() as `name`: a shell script, executable, or on
  // Windows a batch file when `name` says so.
  void installScript(const std::string& name, std::string_view body);

  void setPath(std::string path) { path_ = std::move(path); }
  void setEnv(std::string name, std::string value);
  // Leaves the variable out of the child's environment.
  void unsetEnv(std::string name) { unset_.push_back(std::move(name)); }
  // Every later run reads the file `name` of the run directory as its
  // standard input, rather than the null device (an empty name again).
  void setInput(std::string name) { input_ = std::move(name); }
  // The child's umask; POSIX only.
  void setUmask(unsigned mask) { umask_ = static_cast<int>(mask); }

  // Runs `program` with `args` (argv[0] is `program`), standard input on
  // the null device, and waits for it.
  RunResult run(const std::string& program,
                const std::vector<std::string>& args) const;

  // How start() runs a program, beyond what run() does; POSIX only.
  struct Launch {
    bool closedStdout = false;  // standard output a pipe nobody reads
    int uid = -1, gid = -1;     // the user and group to run as, when set
  };
  // Starts `program` as run() does, without waiting: its process id, for
  // signals (TerminateProcess on Windows) and for finish().
  int start(const std::string& program, const std::vector<std::string>& args,
            const Launch& launch) const;
  // Waits for the process start() gave and collects its result.
  RunResult finish(int pid) const;
  // What the run has printed on standard output so far.
  std::string outputSoFar() const;
#ifndef _WIN32
  // Lets the user `uid` (and group `gid`) write the run directory.
  void handOver(int uid, int gid) const;
  // The processes whose current directory is the run directory, this one
  // aside: a converter that outlived its renderer.
  std::vector<int> processesInside() const;
#endif

 private:
  std::string root_, work_, bin_, tmp_, path_, input_;
  std::vector<std::pair<std::string, std::string>> env_;
  std::vector<std::string> unset_;
  int umask_ = 022;
#ifdef _WIN32
  mutable std::vector<std::pair<int, void*>> started_;  // id, process handle
#endif
};

// A path of the build tree as the test process opens it: unchanged on
// POSIX; on Windows under Wine an absolute Linux path /a/b becomes Z:\a\b.
std::string buildPath(const std::string& path);

// A log line's time stamp, for matching stderr: "YYYY/MM/DD hh:mm:ss ".
inline constexpr const char* kStamp = R"(\d{4}/\d\d/\d\d \d\d:\d\d:\d\d )";

// True when `text` is exactly one time-stamped log line with `message`.
bool isLogLine(const std::string& text, const std::string& message);

}  // namespace vptest

#endif  // VORPLEX_TESTS_SANDBOX_H_
