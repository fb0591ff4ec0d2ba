/*
 * Builds the text of the json and SARIF output and gcc's source excerpt, each function giving one
 * finished piece that main writes out. A SARIF log comes in three parts in a set order: sarifBegin
 * opens it, rules included, and leaves the results array open; sarifResult adds one result, with a
 * comma before all but the first; sarifEnd closes the array and the run. jsonString underlies
 * every JSON text, escaping ASCII as JSON requires and turning each ill-formed UTF-8 run into one
 * U+FFFD, so invalid input bytes do not reach the output.
 */
#include "lint/report_formats.h"

#include <algorithm>

#include "common/utf8.h"
#include "lint/fold.h"

namespace vplint {
namespace {

std::string str(int64_t v) { return std::to_string(v); }

// The tool's own description in a SARIF log: its rules, each with its
// summary, its manual page text and its severity.
std::string sarifRules() {
  std::string out;
  for (size_t i = 0; i < kRuleCount; ++i) {
    const Rule& r = kRules[i];
    out += i == 0 ? "\n" : ",\n";
    out += "        {\"id\": " + jsonString(r.name) +
           ", \"shortDescription\": {\"text\": " + jsonString(r.summary) +
           "}, \"fullDescription\": {\"text\": " + jsonString(r.text) +
           "}, \"defaultConfiguration\": {\"level\": " +
           jsonString(severityName(r.severity)) + "}}";
  }
  return out;
}

// How many bytes from `i` make one U+FFFD where decodeUtf8 fails there: the
// longest start of a well-formed sequence, at least one byte (Unicode's
// "maximal subpart", which browsers' and node's decoders use too).
size_t invalidRun(std::string_view text, size_t i) {
  const auto byte = [&](size_t k) {
    return static_cast<unsigned char>(text[k]);
  };
  const unsigned char lead = byte(i);
  size_t need;
  unsigned char low = 0x80, high = 0xBF;  // of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 2;
    // The narrowed second-byte ranges shut out overlong forms after E0 and F0, surrogates after ED
    // and code points above U+10FFFF after F4.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 3;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 1;
  }
  size_t n = 1;
  // Never reads past the text's end: a sequence cut off there counts only the bytes present.
  for (size_t k = 1; k <= need && i + k < text.size(); ++k) {
    const unsigned char c = byte(i + k);
    if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF)) break;
    ++n;
  }
  return n;
}

}  // namespace

std::string jsonString(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // Non-ASCII bytes are copied as they are when decodeUtf8 takes them as a character; a length
    // of 0 is its failure.
    if (c >= 0x80) {
      const vp::Utf8Char ch = vp::decodeUtf8(text, i);
      if (ch.length == 0) {
        out += "\xEF\xBF\xBD";  // U+FFFD
        i += invalidRun(text, i);
      } else {
        out.append(text.substr(i, ch.length));
        i += ch.length;
      }
      continue;
    }
    ++i;
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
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
      default:
        if (c < 0x20 || c == 0x7F) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 15];
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

// One JSON object per line; endColumn appears only when above 0.
std::string jsonFinding(std::string_view file, const Diagnostic& d) {
  std::string out = "{\"file\": " + jsonString(file) +
                    ", \"line\": " + str(d.line) +
                    ", \"column\": " + str(d.column);
  if (d.endColumn > 0) out += ", \"endColumn\": " + str(d.endColumn);
  out += ", \"severity\": " + jsonString(severityName(d.severity)) +
         ", \"rule\": " + jsonString(rule(d.rule).name) +
         ", \"message\": " + jsonString(d.message) + "}\n";
  return out;
}

std::string jsonFolded(std::string_view file, RuleId id, int64_t count) {
  // The severity is the rule's own, as a fold stands for many findings rather than one of them.
  return "{\"file\": " + jsonString(file) +
         ", \"severity\": " + jsonString(severityName(rule(id).severity)) +
         ", \"rule\": " + jsonString(rule(id).name) +
         ", \"folded\": " + str(count) +
         ", \"message\": " + jsonString(foldMessage(id, count)) + "}\n";
}

// Columns are 1-based byte positions; endColumn, when above column, is the first column past the
// marked span.
std::string sourceExcerpt(std::string_view line, int64_t column,
                          int64_t endColumn) {
  // A long line (an SVG document written on one) is shown around the
  // column, cut at character boundaries, each cut marked with "…".
  constexpr size_t kShown = 160, kBefore = 60;
  if (line.size() > kShown) {
    // E.g. a 500-byte line, column 300: at 299, from 239, to 399, so the inner call gets 160 bytes
    // with column 61 and cannot recurse again. Cut points are moved off UTF-8 continuation bytes,
    // from forward and to backward.
    const size_t at = static_cast<size_t>(column > 1 ? column - 1 : 0);
    const auto isTail = [&](size_t i) {
      return i < line.size() &&
             (static_cast<unsigned char>(line[i]) & 0xC0) == 0x80;
    };
    size_t from = at > kBefore ? at - kBefore : 0;
    while (isTail(from)) ++from;
    size_t to = std::min(line.size(), from + kShown);
    while (to < line.size() && isTail(to)) --to;
    const int64_t shift = static_cast<int64_t>(from);
    const int64_t last = static_cast<int64_t>(to - from) + 1;
    // Columns are shifted into the part and kept at most one past its end.
    std::string part = sourceExcerpt(
        line.substr(from, to - from), std::min(column - shift, last),
        endColumn > 0 ? std::min(endColumn - shift, last) : 0);
    const size_t lineEnd = part.find('\n');
    std::string shown = (from > 0 ? "\xE2\x80\xA6" : "") +
                        part.substr(0, lineEnd) +
                        (to < line.size() ? "\xE2\x80\xA6" : "") + "\n";
    // The caret line gets one more blank for the leading "…", which takes one column on screen.
    return shown + (from > 0 ? " " : "") + part.substr(lineEnd + 1);
  }
  // E.g. "abc def", column 5, endColumn 8: start 4, end 7, marks "    ^~~": the caret under 'd',
  // tildes under 'e' and 'f'.
  const size_t start = static_cast<size_t>(column > 1 ? column - 1 : 0);
  const size_t end =
      endColumn > column ? static_cast<size_t>(endColumn - 1) : start + 1;
  // Steps one UTF-8 character, or one byte where decoding fails, so a multibyte character gets a
  // single mark; tabs are copied so the marks meet the same tab stops.
  const auto next = [&](size_t i) {
    const vp::Utf8Char ch = vp::decodeUtf8(line, i);
    return i + (ch.length == 0 ? 1 : ch.length);
  };
  std::string marks;
  size_t i = 0;
  for (; i < line.size() && i < start; i = next(i))
    marks += line[i] == '\t' ? '\t' : ' ';
  // A column behind the line's end (a value missing there) still gets
  // its caret, one place per byte.
  if (i < start) marks.append(start - i, ' ');
  marks += '^';
  if (i < line.size()) i = next(i);
  for (; i < line.size() && i < end; i = next(i)) marks += '~';
  return std::string(line) + "\n" + marks + "\n";
}

// Percent-encodes each byte but ASCII letters, digits, - . _ ~ and /, in uppercase hex: "my
// plan.svg" becomes "my%20plan.svg".
std::string uriReference(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char ch : path) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
        (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
        c == '~' || c == '/') {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// Ends inside the open results array; only sarifEnd closes it.
std::string sarifBegin(std::string_view version) {
  return "{\n  \"$schema\": "
         "\"https://json.schemastore.org/sarif-2.1.0.json\",\n"
         "  \"version\": \"2.1.0\",\n"
         "  \"runs\": [{\n"
         "    \"tool\": {\"driver\": {\n"
         "      \"name\": \"vorplex-lint\",\n"
         "      \"version\": " +
         jsonString(version) +
         ",\n"
         "      \"rules\": [" +
         sarifRules() +
         "\n      ]}},\n"
         "    \"results\": [";
}

std::string sarifResult(std::string_view file, const Diagnostic& d,
                        bool first) {
  std::string region =
      "\"startLine\": " + str(d.line) + ", \"startColumn\": " + str(d.column);
  if (d.endColumn > 0) region += ", \"endColumn\": " + str(d.endColumn);
  return std::string(first ? "\n" : ",\n") +
         "      {\"ruleId\": " + jsonString(rule(d.rule).name) +
         ", \"ruleIndex\": " + str(static_cast<int64_t>(d.rule)) +
         ", \"level\": " + jsonString(severityName(d.severity)) +
         ", \"message\": {\"text\": " + jsonString(d.message) +
         "}, \"locations\": [{\"physicalLocation\": {\"artifactLocation\": "
         "{\"uri\": " +
         jsonString(uriReference(file)) + "}, \"region\": {" + region + "}}}]}";
}

// Always level note, whatever the rule's severity; main joins these with ", ".
std::string sarifNotification(std::string_view file, RuleId id, int64_t count) {
  return "{\"level\": \"note\", \"message\": {\"text\": " +
         jsonString(std::string(file) + ": " + foldMessage(id, count)) +
         "}, \"associatedRule\": {\"id\": " + jsonString(rule(id).name) +
         ", \"index\": " + str(static_cast<int64_t>(id)) + "}}";
}

// The log is complete only with this after the last result; allRead false sets executionSuccessful
// to false.
std::string sarifEnd(std::string_view notifications, bool allRead) {
  return std::string(
             "\n    ],\n    \"invocations\": [{\"executionSuccessful\": ") +
         (allRead ? "true" : "false") + ", \"toolExecutionNotifications\": [" +
         std::string(notifications) + "]}]\n  }]\n}\n";
}

}  // namespace vplint
