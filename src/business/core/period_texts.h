#ifndef QVR_BUSINESS_CORE_PERIOD_TEXTS_H_
#define QVR_BUSINESS_CORE_PERIOD_TEXTS_H_

#include <functional>
#include <string>

// The period texts a host hands to the analyses that compare two periods.
namespace qvr {

// Which of the two period texts the sentences of a section print.
struct PrintedPeriods {
  bool period = false;       // Period
  bool period_to_c = false;  // PeriodToC
};

// Raises invalid argument, naming the parameter, when Period or PeriodToC is
// empty or only white space (IsWhiteSpaceOnly: tabs, line breaks, U+3000 and
// U+00A0 too) and a sentence of the section prints it: the sentence would
// read "2024年的流动比率与相比增加了…". `printed` is asked only when a
// text is blank, so a call with both texts given reads nothing more. A
// section that prints neither text (no values to compare) keeps its result.
void RefuseBlankPrintedPeriods(const std::string& Period, const std::string& PeriodToC,
                               const std::function<PrintedPeriods()>& printed);

}  // namespace qvr

#endif  // QVR_BUSINESS_CORE_PERIOD_TEXTS_H_
