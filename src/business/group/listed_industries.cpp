/*
 * Keeps the match keys of listed industry codes in a set, so adding a second code with the same
 * key returns false and a lookup is a membership test. An industry_class without a match key is
 * never listed.
 */
#include "business/group/listed_industries.h"

#include <optional>

#include "platform/recordset_index.h"
#include "platform/text.h"

namespace qvr {

bool ListedIndustries::Add(const std::string& code) { return keys_.insert(MatchKey(code)).second; }

bool ListedIndustries::Lists(const Variant& industry_class) const {
  std::optional<std::string> key = FieldMatchKey(industry_class);
  return key && keys_.count(*key) != 0;
}

// Null is written unquoted, so a reason tells a Null value apart from the text 'Null'.
std::string QuotedValue(const Variant& value) {
  return value.IsNull() ? "Null" : Concat({"'", CatText(value), "'"});
}

Error UnlistedIndustryError(const std::string& member, const Variant& industry_class) {
  return Error(ErrorKind::kInvalidArgument,
               member + " has industry_class " + QuotedValue(industry_class) +
                   ", the code of no industry listed in RstRatio");
}

}  // namespace qvr
