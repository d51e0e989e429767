/*
 * Defines the catalogue that the preliminary and basic tables walk in order. There are four
 * aspects, each with two basic indicators and a run of modifying ones. Each indicator has a row
 * title, a stem that locates its weight row and its value fields, and a display pattern. Each
 * aspect also names the "B"-row fields of its basic-score subtotal and its modified score.
 */
#include "business/evaluation/indicator_catalogue.h"

namespace qvr {

namespace {

// Basic and modifying indicators use separate pattern pairs with different digit grouping: one
// pattern for percentages and one for times or multiples.
constexpr char kBasicPercent[] = "#,###,#0.00%";
constexpr char kBasicTimes[] = "#,###,#0.00";
constexpr char kModifyingPercent[] = "#,###0.00%";
constexpr char kModifyingTimes[] = "#,###0.00";

// Each aspect lists exactly two basic indicators, because the preliminary table's aspect row reads
// only basic[0] and basic[1]. A third indicator would get a row but would be left out of the
// aspect's scores.
constexpr Indicator kProfitBasic[] = {
    {"股东权益报酬率(%)", "rose", kBasicPercent},
    {"总资产报酬率(%)", "roa1", kBasicPercent},
};
constexpr Indicator kProfitModifying[] = {
    {"资本增值率(%)", "cmner", kModifyingPercent},
    {"营业利润率(%)", "oppm3", kModifyingPercent},
    {"成本费用利润率(%)", "Nptcnex", kModifyingPercent},
};
constexpr Indicator kOperationBasic[] = {
    {"总资产周转率(次)", "tat", kBasicTimes},
    {"流动资产周转率(次)", "cat", kBasicTimes},
};
// Within this times-based aspect, pfoltta is a percentage and takes the percent pattern.
constexpr Indicator kOperationModifying[] = {
    {"存货周转率(次)", "INVTRN", kModifyingTimes},
    {"应收帐款周转率(次)", "art", kModifyingTimes},
    {"八项计提准备比率(%)", "pfoltta", kModifyingPercent},
};
constexpr Indicator kSolvencyBasic[] = {
    {"资产负债率(%)", "tdr", kBasicPercent},
    {"已获利息倍数", "tmien", kBasicTimes},
};
// Aspects differ in their count of modifying indicators, with five here and four for growth. The
// basic table gives each indicator its own row, so the counts need not match.
constexpr Indicator kSolvencyModifying[] = {
    {"流动比率(%)", "CURRTO", kModifyingPercent},
    {"速动比率(%)", "QKRTO2", kModifyingPercent},
    {"现金流动负债比率(%)", "CFRTCL", kModifyingPercent},
    {"长期资产适合率(%)", "Ltctltta", kModifyingPercent},
    {"计提亏损比率(%)", "pfolte", kModifyingPercent},
};
constexpr Indicator kGrowthBasic[] = {
    {"营业增长率(%)", "sga1", kBasicPercent},
    {"资本积累率(%)", "Segw", kBasicPercent},
};
constexpr Indicator kGrowthModifying[] = {
    {"总资产增长率(%)", "TagwA1", kModifyingPercent},
    {"固定资产成新率(%)", "NFXATCFX", kModifyingPercent},
    {"三个期间利润平均增长率(%)", "PgA3", kModifyingPercent},
    {"三个期间资本平均增长率(%)", "EgA3", kModifyingPercent},
};

}  // namespace

// The summary table spells the second aspect 资产运营状况, the other tables
// 资产营运状况; reports have always shown both.
const std::array<Aspect, 4> kAspects = {{
    {"一、财务效益状况", "财务效益状况", kProfitBasic, kProfitModifying, "total_a", "ATotal_A"},
    {"二、资产营运状况", "资产运营状况", kOperationBasic, kOperationModifying, "total_b",
     "ATotal_B"},
    {"三、偿债能力状况", "偿债能力状况", kSolvencyBasic, kSolvencyModifying, "total_c",
     "ATotal_C"},
    {"四、发展能力状况", "发展能力状况", kGrowthBasic, kGrowthModifying, "total_d", "ATotal_D"},
}};

}  // namespace qvr
