#ifndef QVR_DOCUMENT_ROW_TABLE_H_
#define QVR_DOCUMENT_ROW_TABLE_H_

// The row table the report-form and graph writers receive: a two-dimensional
// array of texts whose second index runs over the rows from 1; the first
// index picks the row's key (the second half of its value field names) or its
// caption.
namespace qvr::document {

inline constexpr int kRowKeyEntry = 0;
inline constexpr int kRowCaptionEntry = 1;

// Row elements of a graph are named by this prefix and the row's caption.
inline constexpr char kGraphRowPrefix[] = "Z";

}  // namespace qvr::document

#endif  // QVR_DOCUMENT_ROW_TABLE_H_
