// The command line of both programs: options written -name or --name, a
// text option's value behind "=" or as the next argument, flags by name
// alone or with "=" and a truth value. Parsing stops at the first
// argument that is no option, and after "--". There are no positional
// arguments, so what follows the stop is ignored.
#ifndef VORPLEX_COMMON_OPTIONS_H_
#define VORPLEX_COMMON_OPTIONS_H_

#include <string>
#include <string_view>
#include <vector>

namespace vp {

class Options {
 public:
  // Registers a text option; parsing stores its value in `*target`.
  void addText(std::string name, std::string help, std::string* target);
  // Registers a flag; parsing stores its truth value in `*target`.
  void addFlag(std::string name, std::string help, bool* target);

  enum class Outcome {
    kOk,     // every option read; the program goes on
    kHelp,   // -h or -help: the summary is to be shown, status 0
    kError,  // `error` holds the complaint; summary and status 2 follow
  };
  struct Result {
    Outcome outcome;
    std::string error;  // one line without its line end, for kError
    size_t rest = 0;    // for kOk, the index in `args` of the first
                        // argument not read (behind a "--")
  };

  // Reads `args` (the arguments behind the program name) into the targets.
  // Prints nothing.
  //   {"--file=a", "-verbose", "x", "-bogus"} sets file and verbose, then
  //   stops at "x": the result is kOk, with `rest` 2.
  Result parse(const std::vector<std::string_view>& args) const;

  // "Usage of <program>:\n", then for each option in name order
  // "  -name[ string]\n    \t<help>\n".
  std::string summary(std::string_view program) const;

  // parse() for main: on kError prints the complaint and the summary on
  // standard error and returns 2; on kHelp prints the summary and returns
  // 0; on kOk returns -1 and the program goes on.
  int parseCommandLine(int argc, char** argv) const;

 private:
  struct Option {
    std::string name;
    std::string help;
    std::string* text;  // set for a text option
    bool* flag;         // set for a flag
  };
  const Option* find(std::string_view name) const;

  std::vector<Option> options_;
};

}  // namespace vp

#endif  // VORPLEX_COMMON_OPTIONS_H_
