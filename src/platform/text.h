#ifndef QVR_PLATFORM_TEXT_H_
#define QVR_PLATFORM_TEXT_H_

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// Text services over UTF-8. Every operation that counts characters counts
// code points, so cutting a text never splits a character such as "、".
namespace qvr {

// Number of code points.
int Len(std::string_view text);
// The first / last `count` code points (all of them when count >= Len).
std::string Left(std::string_view text, int count);
std::string Right(std::string_view text, int count);
// From code point `start` (1-based) on, `count` code points (-1: to the end).
std::string Mid(std::string_view text, int start, int count = -1);
// The text without its last code point ("" stays "").
std::string DropLast(std::string_view text);
bool StartsWith(std::string_view text, std::string_view prefix);
bool EndsWith(std::string_view text, std::string_view suffix);

// Remove U+0020 blanks only: tabs, line breaks and U+3000 stay.
std::string Trim(std::string_view text);
// The same part of `text` as Trim, without copying it.
std::string_view TrimmedView(std::string_view text);
std::string LTrim(std::string_view text);
std::string RTrim(std::string_view text);

// Whether every code point of `text` is Unicode White_Space (U+0009 to
// U+000D, U+0020, U+0085, U+00A0, U+1680, U+2000 to U+200A, U+2028, U+2029,
// U+202F, U+205F, U+3000); true for "". Malformed UTF-8 is no white space.
bool IsWhiteSpaceOnly(std::string_view text);

// ASCII letters only; every other character stays as it is.
std::string UCase(std::string_view text);
std::string LCase(std::string_view text);
// UCase(a) == UCase(b), without copying either text.
bool EqualIgnoringCase(std::string_view a, std::string_view b);

// Code-point position (1-based) of the first occurrence of `needle` at or
// after code point `start`; 0 when there is none.
int InStr(std::string_view text, std::string_view needle, int start = 1);

// Every occurrence of `from` replaced by `to`, literally, left to right.
std::string Replace(std::string_view text, std::string_view from, std::string_view to);

// The parts between separators; "" gives no part at all.
std::vector<std::string> Split(std::string_view text, std::string_view separator);

// Parts joined with a separator between them.
std::string Join(const std::vector<std::string>& parts, std::string_view separator);

// The parts one after another, made in one allocation. Chaining `+` on
// long texts copies the text made so far at each step, and each copy takes
// fresh memory.
std::string Concat(std::initializer_list<std::string_view> parts);
// Appends the parts to `text` without making a temporary of them first.
void AppendAll(std::string& text, std::initializer_list<std::string_view> parts);

// The UTF-8 text of one code point.
std::string ChrW(char32_t code_point);

}  // namespace qvr

#endif  // QVR_PLATFORM_TEXT_H_
