/*
 * Parses a command line against registered text options and flags, each bound to a variable of the
 * caller's that parse writes into directly, so those variables must still exist when parse runs.
 * parse splits each argument into a name and an optional value after '=' and looks the name up
 * with find; it prints nothing and reports through Result. parseCommandLine is the wrapper for
 * main that prints.
 */
#include "common/options.h"

#include <algorithm>

#include "common/console.h"
#include "common/utf8.h"

namespace vp {
namespace {

// The truth values a flag accepts after "=".
bool parseTruth(std::string_view value, bool* truth) {
  // Only these twelve exact spellings count; matching is case-sensitive, so "tRUE" or "yes" fails.
  static constexpr std::string_view kTrue[] = {"1",    "t",    "T",
                                               "TRUE", "true", "True"};
  static constexpr std::string_view kFalse[] = {"0",     "f",     "F",
                                                "FALSE", "false", "False"};
  for (auto t : kTrue)
    if (value == t) return *truth = true, true;
  for (auto f : kFalse)
    if (value == f) return *truth = false, true;
  return false;
}

// `text` in double quotes, with backslash escapes for quotes, backslashes
// and control characters, as the complaint about a truth value shows it.
std::string quoted(std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  // Each step decodes one character at i and moves past it by its length, or by a single byte when
  // decoding fails.
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const Utf8Char ch = decodeUtf8(text, i);
    if (ch.length == 0) {  // a byte that is no UTF-8
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
      ++i;
      continue;
    }
    switch (ch.code) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\a':
        out += "\\a";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\v':
        out += "\\v";
        break;
      default:
        if (ch.code < 0x20 || ch.code == 0x7F) {
          out += "\\x";
          out += kHex[c >> 4];
          out += kHex[c & 0xF];
        } else if (ch.code >= 0x80 && ch.code < 0xA0) {
          // C1 controls (U+0080 to U+009F) take two bytes in UTF-8, so the hex digits come from
          // the code point, not from the leading byte c.
          out += "\\u00";
          out += kHex[ch.code >> 4];
          out += kHex[ch.code & 0xF];
        } else {
          out.append(text.substr(i, ch.length));
        }
    }
    i += ch.length;
  }
  out += '"';
  return out;
}

}  // namespace

void Options::addText(std::string name, std::string help, std::string* target) {
  options_.push_back({std::move(name), std::move(help), target, nullptr});
}

void Options::addFlag(std::string name, std::string help, bool* target) {
  options_.push_back({std::move(name), std::move(help), nullptr, target});
}

const Options::Option* Options::find(std::string_view name) const {
  for (const Option& option : options_)
    if (option.name == name) return &option;
  return nullptr;
}

Options::Result Options::parse(
    const std::vector<std::string_view>& args) const {
  const auto fail = [](std::string text) {
    return Result{Outcome::kError, std::move(text)};
  };
  size_t i = 0;
  for (; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg.size() < 2 || arg[0] != '-') break;  // no option: stop here
    // One dash is dropped, and a second only when a name follows it, so "-x" and "--x" reach the
    // same name.
    std::string_view name = arg.substr(1);
    if (name[0] == '-') {
      if (name.size() == 1) {  // "--" ends the options
        ++i;
        break;
      }
      name.remove_prefix(1);
    }
    if (name.empty() || name[0] == '-' || name[0] == '=')
      return fail("bad flag syntax: " + std::string(arg));

    std::string_view value;
    bool hasValue = false;
    // Only the first '=' splits, so "--file=a=b" gives "a=b"; an empty value after '=' still
    // counts as a value.
    if (const size_t eq = name.find('='); eq != std::string_view::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      hasValue = true;
    }
    const Option* option = find(name);
    if (option == nullptr) {
      // Help is honoured only for an unregistered name reached before any error, and a value after
      // "=" is ignored.
      if (name == "h" || name == "help") return Result{Outcome::kHelp, {}};
      return fail("flag provided but not defined: -" + std::string(name));
    }
    if (option->flag != nullptr) {
      // A flag never takes the next argument, so "-verbose false" sets true and stops at "false".
      bool truth = true;
      if (hasValue && !parseTruth(value, &truth))
        return fail("invalid boolean value " + quoted(value) + " for -" +
                    std::string(name) + ": parse error");
      *option->flag = truth;
      continue;
    }
    if (!hasValue) {
      // The next argument is taken whatever it looks like, even one that starts with '-'.
      if (i + 1 == args.size())
        return fail("flag needs an argument: -" + std::string(name));
      value = args[++i];
    }
    option->text->assign(value);
  }
  // i is args.size() when all were read, otherwise the first non-option, or the argument after
  // "--".
  return Result{Outcome::kOk, {}, i};
}

std::string Options::summary(std::string_view program) const {
  // Pointers are sorted, so options_ keeps its registration order; names compare bytewise.
  std::vector<const Option*> sorted;
  for (const Option& option : options_) sorted.push_back(&option);
  std::sort(sorted.begin(), sorted.end(),
            [](const Option* a, const Option* b) { return a->name < b->name; });
  std::string text = "Usage of " + std::string(program) + ":\n";
  for (const Option* option : sorted) {
    text += "  -" + option->name;
    if (option->text != nullptr) text += " string";
    text += "\n    \t" + option->help + "\n";
  }
  return text;
}

int Options::parseCommandLine(int argc, char** argv) const {
  // argv[0] is the program name and is skipped; an argc of zero gives no arguments and an empty
  // name.
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0),
                                           argv + argc);
  const std::string_view program = argc > 0 ? argv[0] : "";
  const Result result = parse(args);
  switch (result.outcome) {
    case Outcome::kOk:
      return -1;
    case Outcome::kHelp:
      printErr(summary(program));
      return 0;
    case Outcome::kError:
      break;
  }
  printErr(result.error + "\n" + summary(program));
  return 2;
}

}  // namespace vp
