/*
 * Names why a text that failed to read as a number is none, by tests taken in a fixed order:
 * blank, a plain digit run (too large or padded), a leading blank, hexadecimal, fraction,
 * exponent, percentage, unit, trailing blank, else other. The order settles mixed cases: " 1.5" is
 * a leading blank, "1.5 " a trailing one. describe words each kind, while quoteText,
 * findStraySeparator and plainName shape the texts a message quotes.
 */
#include "lint/number_reason.h"

#include "common/whitespace.h"

namespace vplint {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// [+-]digits: what a number is when its only fault is its size.
bool isDigitRun(std::string_view text) {
  if (!text.empty() && (text[0] == '+' || text[0] == '-'))
    text.remove_prefix(1);
  if (text.empty()) return false;
  for (const char c : text)
    if (!isDigit(c)) return false;
  return true;
}

}  // namespace

NotANumber classifyNotANumber(std::string_view text) {
  if (text.empty()) return NotANumber::kEmpty;
  const std::string_view trimmed = vp::trim(text);
  if (trimmed.empty()) return NotANumber::kEmpty;
  // A plain digit run the caller still could not read: with nothing trimmed it can only be too
  // large; otherwise the blanks around it are the fault. The data() comparison tells which side
  // was trimmed, as trim's result is taken as a view inside text.
  if (isDigitRun(trimmed)) {
    if (trimmed.size() == text.size()) return NotANumber::kOutOfRange;
    return trimmed.data() != text.data() ? NotANumber::kLeadingBlank
                                         : NotANumber::kTrailingBlank;
  }
  // Blanks in front win over every later kind, so " 1.5" is reported as a leading blank, not a
  // fraction.
  if (trimmed.data() != text.data()) return NotANumber::kLeadingBlank;
  std::string_view t = trimmed;
  // '#' is tested before the sign is dropped, so "#fff" is hexadecimal but "-#fff" ends as kOther.
  if (t[0] == '#') return NotANumber::kHex;
  if (t[0] == '+' || t[0] == '-') t.remove_prefix(1);
  // Needs a character after "0x", so "0x" alone is not counted as hexadecimal.
  if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X'))
    return NotANumber::kHex;
  size_t i = 0;
  while (i < t.size() && isDigit(t[i])) ++i;
  const bool digitsFirst = i > 0;
  // A fraction is digits, a dot and digits to the very end, with a digit on at least one side:
  // ".5" and "-2." count, a lone "." does not (i is then 1).
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && isDigit(t[i])) ++i;
    if (i == t.size() && (digitsFirst || i > 1)) return NotANumber::kFraction;
  }
  // Neither a digit nor a dot first, as in "x" or "VPCIRCLE 1": nothing more to tell.
  if (!digitsFirst && i == 0) return NotANumber::kOther;
  // e or E must be followed by a digit or a sign, so "2.5E-2" is an exponent; what comes after
  // that is not checked.
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E') && i + 1 < t.size() &&
      (isDigit(t[i + 1]) || t[i + 1] == '-' || t[i + 1] == '+'))
    return NotANumber::kExponent;
  if (i < t.size() && t[i] == '%' && i + 1 == t.size())
    return NotANumber::kPercent;
  // Letters from i to the very end make a unit, e.g. "120mm" with i at 3 and j at 5; anything
  // after the letters rules it out.
  size_t j = i;
  while (j < t.size() && isLetter(t[j])) ++j;
  if (j > i && j == t.size()) return NotANumber::kUnit;
  if (trimmed.size() != text.size()) return NotANumber::kTrailingBlank;
  return NotANumber::kOther;
}

std::string_view describe(NotANumber why) {
  switch (why) {
    case NotANumber::kEmpty:
      return "nothing there";
    case NotANumber::kLeadingBlank:
      return "a blank before the digits";
    case NotANumber::kTrailingBlank:
      return "a blank after the digits";
    case NotANumber::kFraction:
      return "a fraction: only whole numbers are read";
    case NotANumber::kUnit:
      return "a unit after the digits";
    case NotANumber::kPercent:
      return "a percentage";
    case NotANumber::kExponent:
      return "an exponent: only plain digits are read";
    case NotANumber::kHex:
      return "a hexadecimal number";
    case NotANumber::kOutOfRange:
      return "outside the signed 64-bit range";
    case NotANumber::kOther:
      return "no number";
  }
  return "no number";
}

// Cuts at 40 bytes before escaping, so an escaped text can come out longer; bytes from 0x80 up are
// copied unchanged. E.g. 41 'x' give 40 of them and "...".
std::string quoteText(std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  constexpr size_t kLongest = 40;
  std::string out = "`";
  const bool cut = text.size() > kLongest;
  if (cut) text = text.substr(0, kLongest);
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '\t' || c == '\r' || c == '\n') {
      out += c == '\t' ? "\\t" : c == '\r' ? "\\r" : "\\n";
    } else if (u < 0x20 || u == 0x7F) {
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 0xF];
    } else {
      out += c;
    }
  }
  if (cut) out += "...";
  out += '`';
  return out;
}

// A comma is not among these, so "10,10;5" finds the ';' at 5.
size_t findStraySeparator(std::string_view text) {
  return text.find_first_of(";:|/\t ");
}

std::string plainName(char separator) {
  switch (separator) {
    case '\t':
      return "a tab (`\\t`)";
    case ' ':
      return "a blank";
    default:
      return std::string("`") + separator + "`";
  }
}

}  // namespace vplint
