#include "business/core/period_texts.h"

#include "platform/text.h"
#include "qvr/error.h"

namespace qvr {

namespace {

// A period text of tabs, line breaks or ideographic spaces prints as
// nothing a reader sees, as blanks do: "2024年的流动比率与　相比…".
bool IsBlank(const std::string& text) { return IsWhiteSpaceOnly(text); }

[[noreturn]] void RefuseBlank(const char* parameter) {
  throw Error(ErrorKind::kInvalidArgument,
              std::string(parameter) +
                  " is empty or only white space, and a sentence of the section prints it");
}

}  // namespace

void RefuseBlankPrintedPeriods(const std::string& Period, const std::string& PeriodToC,
                               const std::function<PrintedPeriods()>& printed) {
  const bool blank_period = IsBlank(Period);
  const bool blank_period_to_c = IsBlank(PeriodToC);
  if (!blank_period && !blank_period_to_c) return;
  const PrintedPeriods texts = printed();
  if (blank_period && texts.period) RefuseBlank("Period");
  if (blank_period_to_c && texts.period_to_c) RefuseBlank("PeriodToC");
}

}  // namespace qvr
