#include <array>
#include <string_view>

#include "business/core/sentence_helpers.h"
#include "platform/text.h"
#include "qvr/error.h"
#include "qvr/recordset.h"

namespace qvr {

namespace {

struct StandardLabel {
  std::string_view code;
  std::string_view label;
};

constexpr std::array<StandardLabel, 16> kStandardLabels{{
    {"A", "公司预算值"},
    {"B", "公司决算值"},
    {"C", "评价"},
    {"D", "内部平均标准值"},
    {"E", "部类平均标准值"},
    {"F", "部类排名"},
    {"G", "行业平均标准值"},
    {"H", "行业排名"},
    {"Z", "合并报表的工作底稿"},
    {"C1", "优秀标准值"},
    {"C2", "良好标准值"},
    {"C3", "平均标准值"},
    {"C4", "较差标准值"},
    {"C5", "很差标准值"},
    {"X", "行业公司数目"},
    {"Y", "部类公司数目"},
}};

}  // namespace

std::string GetStandardLabel(const std::string& code, std::string_view parameter,
                             Recordset& self_stand) {
  // Upper-cased but not trimmed: "c1" is "C1", "C1 " is a user-defined code.
  std::string key = UCase(code);
  for (const StandardLabel& entry : kStandardLabels) {
    if (entry.code == key) return std::string(entry.label);
  }
  // Any other code is the user-defined standard in force, whatever row is
  // current; the code itself chooses nothing. A recordset never handed over
  // is closed: the code then names nothing, and saying so points the host at
  // the parameter it passed the code in rather than at a recordset it never
  // used.
  if (self_stand.State() == Recordset::kStateClosed) {
    throw Error(ErrorKind::kRecordsetClosed,
                Concat({parameter, " holds \"", code,
                        "\", which is none of the fixed codes (A-H, Z, C1-C5, X, Y), and no "
                        "open self-defined standard recordset was handed over to name it"}));
  }
  if (self_stand.RecordCount() == 0) return "";
  return "自定义标准(" + Trim(CatText(self_stand.Field("stand_name"))) + ")";
}

}  // namespace qvr
