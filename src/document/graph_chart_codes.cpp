/*
 * Maps a graph writer's chart type to the host's GraphType code through three lookups, each with
 * its own accepted set. SeriesChartCode and PieChartCode compare exactly, while AlternateChartCode
 * upper-cases first and also accepts the "%" and "RMB" variants. A type outside a lookup's set
 * yields nullopt, so the writer sets no code.
 */
#include "document/graph_chart_codes.h"

#include <algorithm>
#include <initializer_list>

#include "platform/text.h"

namespace qvr::document {

namespace {

constexpr std::string_view kPieCode = "1";
constexpr std::string_view kBarCode = "3";
constexpr std::string_view kLineCode = "14";

bool IsOneOf(std::string_view type, std::initializer_list<std::string_view> types) {
  return std::find(types.begin(), types.end(), type) != types.end();
}

}  // namespace

std::optional<std::string_view> SeriesChartCode(std::string_view chart_type) {
  if (IsOneOf(chart_type, {"P", "XP"})) return kPieCode;
  if (IsOneOf(chart_type, {"B", "XB"})) return kBarCode;
  if (chart_type == "C") return kLineCode;
  return std::nullopt;
}

std::optional<std::string_view> PieChartCode(std::string_view chart_type) {
  if (chart_type == "P") return kPieCode;
  // Exact match only: "XP", "XB" or a lower-case "p" give nothing here, unlike SeriesChartCode.
  if (chart_type == "B") return kBarCode;
  if (chart_type == "C") return kLineCode;
  return std::nullopt;
}

std::optional<std::string_view> AlternateChartCode(std::string_view chart_type) {
  const std::string type = UCase(chart_type);
  if (IsOneOf(type, {"P", "XP", "P%", "PRMB", "XP%", "XPRMB"})) return kPieCode;
  if (IsOneOf(type, {"B", "XB", "B%", "XB%", "BRMB", "XBRMB"})) return kBarCode;
  if (type == "C") return kLineCode;
  return std::nullopt;
}

}  // namespace qvr::document
