#ifndef QVR_PLATFORM_FILTER_PARSER_H_
#define QVR_PLATFORM_FILTER_PARSER_H_

#include <string>
#include <string_view>
#include <vector>

namespace qvr {

// One `field = 'literal'` term of a recordset filter, with the literal's
// doubled apostrophes already undone.
struct FilterTerm {
  std::string field;
  std::string literal;
};

// Splits a filter into its terms. The grammar is deliberately narrow: terms
// joined by `and` (any case), U+0020 blanks allowed around every token. Any
// other operator, keyword or stray character raises a bad-filter error rather
// than being guessed at, so a typo never silently selects the wrong rows.
// Field names are not checked here: the recordset knows its fields.
std::vector<FilterTerm> ParseFilter(std::string_view filter);

}  // namespace qvr

#endif  // QVR_PLATFORM_FILTER_PARSER_H_
