/*
 * Runs a program in a private temporary tree on POSIX: the constructor makes root with work, bin
 * and tmp beneath it, and the destructor opens up and removes all of it. start() builds the
 * child's environment and argv, then forks; the child takes standard input from the null device or
 * the chosen file, writes both streams to files under root, enters work and execs, and finish()
 * waits and reads those files back. Every run of a sandbox shares the same two files, which
 * outputSoFar() also reads.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "tests/sandbox.h"

extern char** environ;

namespace vptest {
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened yields an empty string.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

std::string buildPath(const std::string& path) { return path; }

Sandbox::Sandbox() {
  // mkdtemp fills in XXXXXX in place and creates that directory, so pattern then holds the real
  // path.
  std::string pattern = (fs::temp_directory_path() / "vpbox.XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
  work_ = root_ + "/work";
  bin_ = root_ + "/bin";
  tmp_ = root_ + "/tmp";
  fs::create_directory(work_);
  fs::create_directory(bin_);
  fs::create_directory(tmp_);
  path_ = bin_;
}

Sandbox::~Sandbox() {
  std::error_code ec;
  // Tests may leave read-only directories behind; open them up first.
  for (auto it = fs::recursive_directory_iterator(root_, ec);
       it != fs::recursive_directory_iterator(); it.increment(ec))
    if (it->is_directory(ec) && !it->is_symlink(ec))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add,
                      ec);
  // Adding owner rights first lets remove_all empty a directory left at 0555; links are skipped so
  // nothing outside the tree changes mode.
  fs::remove_all(root_, ec);
}

void Sandbox::write(const std::string& name, std::string_view data) {
  // Truncates an existing file; a directory part in name must already exist.
  std::ofstream out(work_ + "/" + name, std::ios::binary | std::ios::trunc);
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

std::string Sandbox::read(const std::string& name) const {
  return slurp(work_ + "/" + name);
}

bool Sandbox::exists(const std::string& name) const {
  std::error_code ec;
  // symlink_status, so a link counts in itself, even a dangling one.
  return fs::symlink_status(work_ + "/" + name, ec).type() !=
         fs::file_type::not_found;
}

void Sandbox::mkdir(const std::string& name) {
  fs::create_directories(work_ + "/" + name);
}

// Top level only, as bare names.
std::vector<std::string> Sandbox::listing() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(work_))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

void Sandbox::installProgram(const std::string& source,
                             const std::string& name) {
  fs::copy_file(source, bin_ + "/" + name,
                fs::copy_options::overwrite_existing);
  fs::permissions(bin_ + "/" + name, static_cast<fs::perms>(0755));
}

void Sandbox::installScript(const std::string& name, std::string_view body) {
  const std::string path = bin_ + "/" + name;
  std::ofstream(path, std::ios::binary) << body;
  fs::permissions(path, static_cast<fs::perms>(0755));
}

void Sandbox::setEnv(std::string name, std::string value) {
  env_.emplace_back(std::move(name), std::move(value));
}

RunResult Sandbox::run(const std::string& program,
                       const std::vector<std::string>& args) const {
  return finish(start(program, args, Launch{}));
}

int Sandbox::start(const std::string& program,
                   const std::vector<std::string>& args,
                   const Launch& launch) const {
  const std::string outPath = root_ + "/stdout";
  const std::string errPath = root_ + "/stderr";
  std::vector<std::string> envStrings;
  // Inherited environment minus PATH and each name given to unsetEnv(); PATH is then replaced and
  // setEnv() pairs follow in order.
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    if (name != "PATH" &&
        std::find(unset_.begin(), unset_.end(), name) == unset_.end())
      envStrings.push_back(entry);
  }
  envStrings.push_back("PATH=" + path_);
  for (const auto& [name, value] : env_)
    envStrings.push_back(name + "=" + value);
  // Pointers into envStrings and argStrings, which live in this frame until execve.
  std::vector<char*> envp;
  for (auto& s : envStrings) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> argStrings{program};
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& s : argStrings) argv.push_back(s.data());
  argv.push_back(nullptr);
  // A pipe whose reading end is closed before the program writes.
  int pipeEnds[2] = {-1, -1};
  if (launch.closedStdout && ::pipe(pipeEnds) != 0)
    throw std::runtime_error("pipe failed");

  // Emptied here, not only in the child: a caller that watches the output
  // must never see the last run's.
  std::ofstream(outPath, std::ios::trunc);
  std::ofstream(errPath, std::ios::trunc);
  const std::string inPath =
      input_.empty() ? std::string("/dev/null") : work_ + "/" + input_;
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int in = ::open(inPath.c_str(), O_RDONLY);
    const int out =
        launch.closedStdout
            ? pipeEnds[1]
            : ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Any setup failure in the child exits 125, so it can be told apart from a failed execve,
    // which exits 127.
    if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 ||
        ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 || ::chdir(work_.c_str()) != 0)
      ::_exit(125);
    // With the reading end gone, writes to standard output fail, by SIGPIPE once its default is
    // restored below.
    if (launch.closedStdout) ::close(pipeEnds[0]), ::close(pipeEnds[1]);
    // Group before user, since after the user changes the process may no longer change its group.
    if ((launch.gid >= 0 && ::setgid(static_cast<gid_t>(launch.gid)) != 0) ||
        (launch.uid >= 0 && ::setuid(static_cast<uid_t>(launch.uid)) != 0))
      ::_exit(125);
    ::umask(static_cast<mode_t>(umask_));
    // The test's own signal settings are not the program's.
    for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE})
      std::signal(s, SIG_DFL);
    ::execve(program.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  // The parent drops both ends too, so the pipe has no reader, and the stdout file stays empty for
  // this run.
  if (launch.closedStdout) {
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    std::ofstream(outPath, std::ios::trunc);
  }
  return pid;
}

RunResult Sandbox::finish(int pid) const {
  int status = 0;
  // Retried when a signal interrupts the wait.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  RunResult run;
  // A signal gives 128 plus its number, for example 137 after SIGKILL.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.out = slurp(root_ + "/stdout");
  run.err = slurp(root_ + "/stderr");
  return run;
}

std::string Sandbox::outputSoFar() const { return slurp(root_ + "/stdout"); }

// Root, work and bin change owner; tmp does not.
void Sandbox::handOver(int uid, int gid) const {
  for (const std::string& dir : {root_, work_, bin_})
    if (::chown(dir.c_str(), static_cast<uid_t>(uid),
                static_cast<gid_t>(gid)) != 0)
      throw std::runtime_error("chown failed: " + dir);
}

std::vector<int> Sandbox::processesInside() const {
  std::vector<int> found;
  std::error_code ec;
  // Canonical, to compare with the /proc cwd links, which hold resolved paths.
  const fs::path here = fs::canonical(work_, ec);
  for (const auto& entry : fs::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code linkError;
    const fs::path cwd = fs::read_symlink(entry.path() / "cwd", linkError);
    // A cwd link that cannot be read is passed over.
    if (linkError || cwd != here) continue;
    const int pid = std::stoi(name);
    // A zombie has ended already; only its parent's wait is missing.
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    std::getline(stat, line);
    // The state letter follows the ") " after the command name, searched from the right because
    // the name may itself hold parentheses.
    const size_t paren = line.rfind(')');
    if (paren != std::string::npos && paren + 2 < line.size() &&
        line[paren + 2] == 'Z')
      continue;
    if (pid != ::getpid()) found.push_back(pid);
  }
  return found;
}

}  // namespace vptest
