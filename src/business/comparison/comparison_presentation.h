#ifndef QVR_BUSINESS_COMPARISON_COMPARISON_PRESENTATION_H_
#define QVR_BUSINESS_COMPARISON_COMPARISON_PRESENTATION_H_

#include <string>

#include "qvr/collection.h"
#include "qvr/cxml.h"
#include "qvr/recordset.h"

namespace qvr {

// The stylesheet side of a comparison section: the titles of its two
// tables and their column keys and captions, handed to the builder in one
// call. The rows come from the data document, so nothing here depends on
// the analysis's metrics.
class ComparisonPresentation {
 public:
  // Titles and value captions that name the periods and the standards by
  // their labels. A code outside the fixed labels needs the self-defined
  // standard recordset (no "U" cut here: every such code has that label).
  static ComparisonPresentation ForPeriods(const std::string& Period,
                                           const std::string& PeriodToC,
                                           const std::string& AnalyseStandard,
                                           const std::string& CompareStandard,
                                           const std::string& IndusStandard,
                                           Recordset& self_stand);
  // The fixed layout: tables "公司表" and "行业表", value columns uncaptioned.
  static ComparisonPresentation Fixed();

  // A further column of table 1.
  void AddPeriodTableColumn(const std::string& key, const std::string& caption);

  // Hands the texts over to the builder; the presentation is spent.
  void Write(CXml& builder, const std::string& AnalyseID) &&;

 private:
  ComparisonPresentation(Collection titles, Collection period_captions,
                         Collection standard_captions);

  Collection titles_;
  Collection period_keys_;
  Collection period_captions_;
  Collection standard_keys_;
  Collection standard_captions_;
};

}  // namespace qvr

#endif  // QVR_BUSINESS_COMPARISON_COMPARISON_PRESENTATION_H_
