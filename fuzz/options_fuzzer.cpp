// The option parser over argument vectors: the fuzz input cut at its NUL
// bytes gives the arguments. The parser is held against a model written
// from the command-line rules: the same outcome, the same values, and for
// a rejected line one of the four complaints, word for word. The quoted
// value in a complaint about a truth value must read back as the value.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "common/options.h"

namespace {

using Outcome = vp::Options::Outcome;

// Aborts, so that the fuzzing engine keeps the input as a crash; the message names the broken
// property.
void fail(const std::string& what) {
  std::fprintf(stderr, "property violated: %s\n", what.c_str());
  std::abort();
}

// Parser and model each fill their own copy from these defaults, so an option no argument names
// compares equal.
struct Values {
  std::string file = "unset";
  bool nojpg = false, nosvg = false, verbose = false;
};

// For a bad truth value `error` holds only the flag's name, because that complaint is matched by
// pattern around a quoted value, not word for word.
struct Expected {
  Outcome outcome = Outcome::kOk;
  std::string error;  // for kError; for a truth value only the name
  bool truthError = false;
  std::string badValue;  // the value that is no truth value
  Values values;
};

// nullptr sends the model on to "file", help or the unknown-flag complaint.
bool* flagOf(Values& v, std::string_view name) {
  if (name == "nojpg") return &v.nojpg;
  if (name == "nosvg") return &v.nosvg;
  if (name == "verbose") return &v.verbose;
  return nullptr;
}

// Walks the arguments left to right and stops at the first non-option: {"-nojpg", "x", "-bogus"}
// gives kOk with nojpg set, since "-bogus" is never looked at.
Expected model(const std::vector<std::string_view>& args) {
  Expected e;
  // Returns a copy of `e`; values set earlier stay in it, but values are compared only for kOk.
  const auto error = [&](std::string text) {
    e.outcome = Outcome::kError;
    e.error = std::move(text);
    return e;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // A lone "-", an empty argument or one without a leading hyphen ends the options with success.
    if (arg == "-" || arg.empty() || arg[0] != '-') return e;
    if (arg == "--") return e;
    // "---" (all hyphens), "---x" (three) and "-=x" (a name starting at "=") are all bad syntax.
    const size_t hyphens = arg.find_first_not_of('-');
    if (hyphens == std::string_view::npos || hyphens > 2 || arg[hyphens] == '=')
      return error("bad flag syntax: " + std::string(arg));
    std::string_view name = arg.substr(hyphens);
    std::string_view value;
    const size_t eq = name.find('=');
    const bool hasValue = eq != std::string_view::npos;
    // Splits at the first "=": "-file=a=b" gives name "file" and value "a=b"; "-nojpg=" has an
    // empty value, which is no truth value.
    if (hasValue) value = name.substr(eq + 1), name = name.substr(0, eq);
    if (bool* flag = flagOf(e.values, name)) {
      // No "=value" sets the flag true; only these six spellings set it true and the six below
      // false.
      if (!hasValue || value == "1" || value == "t" || value == "T" ||
          value == "TRUE" || value == "true" || value == "True") {
        *flag = true;
      } else if (value == "0" || value == "f" || value == "F" ||
                 value == "FALSE" || value == "false" || value == "False") {
        *flag = false;
      } else {
        e.truthError = true;
        // Kept verbatim, to be compared with what the complaint quotes.
        e.badValue = std::string(value);
        return error(std::string(name));
      }
    } else if (name == "file") {
      if (!hasValue) {
        // Without "=", the next argument is the value even if it starts with a hyphen: {"-file",
        // "-nojpg"} sets file to "-nojpg" and leaves nojpg false.
        if (i + 1 == args.size()) return error("flag needs an argument: -file");
        value = args[++i];
      }
      e.values.file = std::string(value);
    } else if (name == "h" || name == "help") {
      // Help ends the walk, so a bad argument after it is never reported; one before it has
      // already returned an error.
      e.outcome = Outcome::kHelp;
      return e;
    } else {
      return error("flag provided but not defined: -" + std::string(name));
    }
  }
  return e;
}

// Reads back a double-quoted text with the escapes the complaint uses;
// false when it is no such text or holds a raw control character.
bool unquote(std::string_view q, std::string* out) {
  if (q.size() < 2 || q.front() != '"' || q.back() != '"') return false;
  q = q.substr(1, q.size() - 2);
  // Only lowercase hex digits count, so "\xAB" is rejected.
  const auto hex = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  for (size_t i = 0; i < q.size(); ++i) {
    const auto c = static_cast<unsigned char>(q[i]);
    // The quoted form escapes these, so a raw quote, C0 control or DEL means it is no such text.
    if (c == '"' || c < 0x20 || c == 0x7F) return false;
    // A C1 control is written \u00XX, never raw.
    if (c == 0xC2 && i + 1 < q.size() &&
        static_cast<unsigned char>(q[i + 1]) < 0xA0)
      return false;
    if (c != '\\') {
      *out += q[i];
      continue;
    }
    // A backslash as the last byte escapes nothing.
    if (++i == q.size()) return false;
    switch (q[i]) {
      case '"':
        *out += '"';
        break;
      case '\\':
        *out += '\\';
        break;
      case 'a':
        *out += '\a';
        break;
      case 'b':
        *out += '\b';
        break;
      case 'f':
        *out += '\f';
        break;
      case 'n':
        *out += '\n';
        break;
      case 'r':
        *out += '\r';
        break;
      case 't':
        *out += '\t';
        break;
      case 'v':
        *out += '\v';
        break;
      case 'x': {
        // Both digits must be present, so "\x4" at the end fails; i then skips them and the loop's
        // increment moves past.
        if (i + 2 >= q.size()) return false;
        const int hi = hex(q[i + 1]), lo = hex(q[i + 2]);
        if (hi < 0 || lo < 0) return false;
        *out += static_cast<char>(hi * 16 + lo);
        i += 2;
        break;
      }
      case 'u': {
        if (q.substr(i + 1, 2) != "00" || i + 4 >= q.size()) return false;
        const int hi = hex(q[i + 3]), lo = hex(q[i + 4]);
        const int code = hi * 16 + lo;
        if (hi < 0 || lo < 0 || code < 0x80 || code > 0x9F) return false;
        *out += static_cast<char>(0xC2);
        *out += static_cast<char>(code);
        i += 4;
        break;
      }
      default:
        return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> args;
  // Empty input gives no arguments, not one empty one; a trailing NUL gives a final empty
  // argument, so "a\0" is {"a", ""}.
  if (!input.empty()) {
    for (size_t pos = 0;;) {
      const size_t nul = input.find('\0', pos);
      args.push_back(input.substr(pos, nul - pos));
      if (nul == std::string_view::npos) break;
      pos = nul + 1;
    }
  }

  Values got;
  vp::Options options;
  options.addText("file", "Path to the .vorplex file (required)", &got.file);
  options.addFlag("nojpg", "Do not generate JPG output", &got.nojpg);
  options.addFlag("nosvg", "Delete SVG output after generating JPG",
                  &got.nosvg);
  options.addFlag("verbose", "Enable verbose output", &got.verbose);
  const vp::Options::Result result = options.parse(args);
  const Expected want = model(args);

  if (result.outcome != want.outcome)
    fail("outcome " + std::to_string(static_cast<int>(result.outcome)) +
         ", expected " + std::to_string(static_cast<int>(want.outcome)) + " (" +
         result.error + ")");
  // Values are compared only when both sides succeed.
  if (result.outcome == Outcome::kOk &&
      (got.file != want.values.file || got.nojpg != want.values.nojpg ||
       got.nosvg != want.values.nosvg || got.verbose != want.values.verbose))
    fail("values differ from the model; file \"" + got.file +
         "\", expected \"" + want.values.file + "\"");
  if (result.outcome != Outcome::kError) return 0;
  if (!want.truthError) {
    if (result.error != want.error)
      fail("complaint \"" + result.error + "\", expected \"" + want.error +
           "\"");
    return 0;
  }
  // invalid boolean value %q for -<name>: parse error
  const std::string prefix = "invalid boolean value ";
  // `want.error` is the flag's name here, so "-nojpg=yes" must give: invalid boolean value "yes"
  // for -nojpg: parse error.
  const std::string suffix = " for -" + want.error + ": parse error";
  const std::string& e = result.error;
  std::string value;
  // The length check keeps prefix and suffix from overlapping before the middle is read back with
  // unquote.
  if (e.size() < prefix.size() + suffix.size() || e.rfind(prefix, 0) != 0 ||
      e.compare(e.size() - suffix.size(), suffix.size(), suffix) != 0 ||
      !unquote(std::string_view(e).substr(
                   prefix.size(), e.size() - prefix.size() - suffix.size()),
               &value) ||
      value != want.badValue)
    fail("complaint \"" + e + "\" does not quote the value \"" + want.badValue +
         "\"");
  return 0;
}
