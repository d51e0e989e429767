#include "platform/number_text.h"

#include <charconv>
#include <cmath>
#include <string>

#include "qvr/error.h"

namespace qvr {

FifteenDigits FifteenDigitsOf(double value) {
  if (!std::isfinite(value)) throw Error(ErrorKind::kOverflow, "Overflow");
  // to_chars ignores the process locale; "d.dddddddddddddde+XX".
  char buffer[32];
  auto written = std::to_chars(buffer, buffer + sizeof buffer, value,
                               std::chars_format::scientific, 14);
  std::string_view text(buffer, written.ptr - buffer);
  FifteenDigits form;
  form.negative = text.front() == '-';
  if (form.negative) text.remove_prefix(1);
  std::size_t e = text.find('e');
  form.digits = std::string(text.substr(0, 1)) + std::string(text.substr(2, e - 2));
  std::string_view exponent = text.substr(e + 1);
  if (exponent.front() == '+') exponent.remove_prefix(1);
  std::from_chars(exponent.data(), exponent.data() + exponent.size(), form.exponent);
  return form;
}

std::string GeneralNumberText(double value) {
  FifteenDigits form = FifteenDigitsOf(value);
  if (value == 0) return "0";

  std::string digits = form.digits;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string text;
  int point = form.exponent + 1;  // digits before the decimal point
  if (point <= 0) {
    text = "0." + std::string(-point, '0') + digits;
  } else if (point >= static_cast<int>(digits.size())) {
    text = digits + std::string(point - digits.size(), '0');
  } else {
    text = digits.substr(0, point) + "." + digits.substr(point);
  }
  return form.negative ? "-" + text : text;
}

namespace {

[[noreturn]] void NotANumber(std::string_view text) {
  throw Error(ErrorKind::kTypeMismatch, "Type mismatch: \"" + std::string(text) + "\" is not a number");
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

double ParseNumber(std::string_view text) {
  std::string_view s = text;
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);

  bool percent = false;
  if (!s.empty() && s.back() == '%') {
    percent = true;
    s.remove_suffix(1);
  }

  // Rebuild the number without grouping commas so from_chars (which ignores
  // the process locale) reads it.
  std::string clean;
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
    if (s[i] == '-') clean += '-';
    ++i;
  }
  bool digits = false;
  for (; i < s.size() && (IsDigit(s[i]) || (s[i] == ',' && digits)); ++i) {
    if (s[i] != ',') {
      clean += s[i];
      digits = true;
    }
  }
  if (i < s.size() && s[i] == '.') {
    clean += '.';
    for (++i; i < s.size() && IsDigit(s[i]); ++i) {
      clean += s[i];
      digits = true;
    }
  }
  if (!digits) NotANumber(text);
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    clean += 'e';
    ++i;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) clean += s[i++];
    bool exponent_digits = false;
    for (; i < s.size() && IsDigit(s[i]); ++i) {
      clean += s[i];
      exponent_digits = true;
    }
    if (!exponent_digits) NotANumber(text);
  }
  if (i != s.size()) NotANumber(text);
  if (clean.back() == '.') clean.pop_back();  // "1." is 1

  double value = 0;
  const char* first = clean.data();
  const char* last = clean.data() + clean.size();
  auto result = std::from_chars(first, last, value);
  if (result.ec == std::errc::result_out_of_range) {
    throw Error(ErrorKind::kOverflow, "Overflow: \"" + std::string(text) + "\"");
  }
  if (result.ec != std::errc() || result.ptr != last) NotANumber(text);
  return percent ? value / 100 : value;
}

}  // namespace qvr
