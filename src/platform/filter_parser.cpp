#include "platform/filter_parser.h"

#include <cstddef>

#include "platform/text.h"
#include "qvr/error.h"

namespace qvr {
namespace {

bool IsFieldNameChar(char c) {
  return c != ' ' && c != '=' && c != '<' && c != '>' && c != '\'';
}

// Reads the filter left to right; each Expect/Read either consumes its token
// or raises with the filter text and the place it went wrong.
class FilterReader {
 public:
  explicit FilterReader(std::string_view filter) : filter_(filter) {}

  std::vector<FilterTerm> ReadTerms() {
    std::vector<FilterTerm> terms;
    terms.push_back(ReadTerm());
    SkipBlanks();
    while (!AtEnd()) {
      ExpectAnd();
      terms.push_back(ReadTerm());
      SkipBlanks();
    }
    return terms;
  }

 private:
  FilterTerm ReadTerm() {
    FilterTerm term;
    SkipBlanks();
    term.field = ReadFieldName();
    SkipBlanks();
    if (AtEnd() || filter_[pos_] != '=') Fail("expected '=' after the field name");
    ++pos_;
    SkipBlanks();
    term.literal = ReadLiteral();
    return term;
  }

  std::string ReadFieldName() {
    std::size_t start = pos_;
    while (!AtEnd() && IsFieldNameChar(filter_[pos_])) ++pos_;
    if (pos_ == start) Fail("expected a field name");
    return std::string(filter_.substr(start, pos_ - start));
  }

  // A quoted literal; two apostrophes in a row stand for one.
  std::string ReadLiteral() {
    if (AtEnd() || filter_[pos_] != '\'') Fail("expected a quoted literal");
    std::size_t open = pos_++;
    std::string literal;
    for (;;) {
      // The text up to the next apostrophe goes in at once.
      std::size_t quote = filter_.find('\'', pos_);
      if (quote == std::string_view::npos) {
        pos_ = open;
        Fail("unbalanced quote");
      }
      literal.append(filter_.substr(pos_, quote - pos_));
      pos_ = quote + 1;
      if (!AtEnd() && filter_[pos_] == '\'') {
        literal += '\'';
        ++pos_;
      } else {
        return literal;
      }
    }
  }

  // `and` in any case, with a blank after it so that it cannot run into the
  // next field name.
  void ExpectAnd() {
    static constexpr std::string_view kAnd = "and ";
    if (LCase(filter_.substr(pos_, kAnd.size())) != kAnd) Fail("expected 'and' or the end of the filter");
    pos_ += kAnd.size();
  }

  void SkipBlanks() {
    while (!AtEnd() && filter_[pos_] == ' ') ++pos_;
  }

  bool AtEnd() const { return pos_ >= filter_.size(); }

  [[noreturn]] void Fail(const char* what) const {
    throw Error(ErrorKind::kBadFilter, "bad filter \"" + std::string(filter_) + "\": " + what +
                                           " at position " + std::to_string(pos_ + 1));
  }

  std::string_view filter_;
  std::size_t pos_ = 0;
};

}  // namespace

std::vector<FilterTerm> ParseFilter(std::string_view filter) {
  return FilterReader(filter).ReadTerms();
}

}  // namespace qvr
