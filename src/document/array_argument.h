#ifndef QVR_DOCUMENT_ARRAY_ARGUMENT_H_
#define QVR_DOCUMENT_ARRAY_ARGUMENT_H_

#include <string>
#include <string_view>

#include "platform/text.h"
#include "qvr/array.h"
#include "qvr/error.h"

// The arrays a host hands the document builder, checked for their shape by
// name: an array of another shape fails with the argument's name and the
// shape it needs, rather than as a bare subscript out of range at the first
// cell it lacks.
namespace qvr::document {

// "0 To 4": the bounds of one dimension of `array`.
template <typename T>
std::string DimensionBounds(const Array<T>& array, int dimension) {
  return Concat(
      {std::to_string(array.LBound(dimension)), " To ", std::to_string(array.UBound(dimension))});
}

// The bounds of `array` as a host declares them: "(0 To 4)", "(0 To 4, 1 To 3)".
// Put together with Concat, not with `+` onto a literal: GCC 12 at -O3 warns
// (-Wrestrict) about the copy such a `+` inlines, which cannot overlap.
template <typename T>
std::string DeclaredBounds(const Array<T>& array) {
  if (array.Dimensions() == 0) return "no dimensions";
  if (array.Dimensions() == 1) return Concat({"(", DimensionBounds(array, 1), ")"});
  return Concat({"(", DimensionBounds(array, 1), ", ", DimensionBounds(array, 2), ")"});
}

// Raises subscript out of range: "`argument` must be `shape`; it has (0 To 4)".
template <typename T>
[[noreturn]] void RefuseArrayShape(const Array<T>& array, std::string_view argument,
                                   std::string_view shape) {
  throw Error(ErrorKind::kSubscriptOutOfRange, std::string(argument) + " must be " +
                                                   std::string(shape) + "; it has " +
                                                   DeclaredBounds(array));
}

// RefuseArrayShape unless `array` has `dimensions` (1 or 2) dimensions.
template <typename T>
void RequireDimensions(const Array<T>& array, int dimensions, std::string_view argument) {
  if (array.Dimensions() == dimensions) return;
  RefuseArrayShape(array, argument,
                   dimensions == 1 ? "a one-dimensional array" : "a two-dimensional array");
}

}  // namespace qvr::document

#endif  // QVR_DOCUMENT_ARRAY_ARGUMENT_H_
