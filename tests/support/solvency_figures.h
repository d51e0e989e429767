#ifndef QVR_TESTS_SUPPORT_SOLVENCY_FIGURES_H_
#define QVR_TESTS_SUPPORT_SOLVENCY_FIGURES_H_

#include "qvr/recordset.h"
#include "support/recordset_builder.h"

namespace qvr::test_support {

// The figures of a solvency section (AnalyseDebt), for the company (B) and
// its group standard (G): a call that writes the section and its numbers.
inline Recordset SolvencyFigures() {
  return RecordsetBuilder({"RecordClass", "zCURRTO", "zQKRTO2", "zCFRTCL", "zTDR", "zTMIEN"})
      .Row({"B", 1.32, 0.91, 0.18, 0.55, 4.2})
      .Row({"G", 1.50, 1.00, 0.20, 0.50, 5.0})
      .Build();
}

}  // namespace qvr::test_support

#endif  // QVR_TESTS_SUPPORT_SOLVENCY_FIGURES_H_
