#ifndef QVR_BUSINESS_GROUP_LISTED_INDUSTRIES_H_
#define QVR_BUSINESS_GROUP_LISTED_INDUSTRIES_H_

#include <string>
#include <unordered_set>

#include "qvr/error.h"
#include "qvr/variant.h"

// The industries a group table lists, by code. A member company whose
// industry the table does not list would count in the group's figures
// without a row of its own, so that the shares and averages shown under the
// rows would not add up: both group analyses refuse it by name.
namespace qvr {

class ListedIndustries {
 public:
  // Lists the industry whose member filter takes `code`; false when an
  // industry of that code is listed already.
  bool Add(const std::string& code);
  // Whether the member filter of a listed industry selects a member whose
  // `industry_class` is this (so a Null one never).
  bool Lists(const Variant& industry_class) const;

 private:
  std::unordered_set<std::string> keys_;  // match keys of the codes
};

// A value for a failure's reason: quoted text, or Null.
std::string QuotedValue(const Variant& value);

// The refusal of `member` (its name in the reason), whose `industry_class`
// no listed industry has.
Error UnlistedIndustryError(const std::string& member, const Variant& industry_class);

}  // namespace qvr

#endif  // QVR_BUSINESS_GROUP_LISTED_INDUSTRIES_H_
