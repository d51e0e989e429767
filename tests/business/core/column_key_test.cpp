#include "business/core/column_key.h"

#include <gtest/gtest.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <string>
#include <vector>

namespace qvr {
namespace {

TEST(ColumnKeyTest, ValidKeysStayByteForByte) {
  for (const std::string key :
       {"Z2003年其他应收款", "值1", "其他应付应收款的变动额", "Z2003-12.31其他应收款", "Z2003年々",
        "_x", "Zéß", "Zабв", "Z한국", "Zカタカナ", "Zひらがな"}) {
    EXPECT_EQ(ColumnKey(key), key);
  }
}

TEST(ColumnKeyTest, ReplacesEachCharacterThatNoNameAllows) {
  struct Case {
    std::string key;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"Z2003/12 Q4:末其他应收款", "Z2003_12_Q4_末其他应收款"},
      {"Z2003、其他应收款", "Z2003_其他应收款"},  // ideographic comma
      {"Z２００３年", "Z____年"},                 // full-width digits
      {"Z（2003）", "Z_2003_"},                   // full-width parentheses
      {"Z2003'\"<&>[@]", "Z2003________"},
      {"2003年", "_003年"},  // a name cannot open with a digit
      {"-x", "_x"},
      {"·x", "_x"},
      {"Z\t\r\n", "Z___"},
      {"Z\xff\xfe", "Z__"},  // bytes that are no UTF-8
      {"Z\xc1\x81", "Z_"},   // an overlong "A"
      {"Z\xe5\xb9", "Z__"},  // a cut-off character
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ColumnKey(c.key), c.expected) << c.key;
}

// Whatever the period text, the key is an element name and an XPath step
// that libxml2 and libxslt accept.
TEST(ColumnKeyTest, KeysFromPeriodTextsAreNamesAndXPathSteps) {
  for (const std::string period : {"2003年", "2003/12", "2003-12-31 00:00:00", "２００３年第一季度",
                                   "2003年（调整后）", "Q1、Q2", "a&b", "\xe4", "年度 ", "zxg"}) {
    const std::string key = ColumnKey("Z" + period + "其他应收款");
    EXPECT_EQ(xmlValidateNCName(reinterpret_cast<const xmlChar*>(key.c_str()), 0), 0) << key;
    xmlXPathCompExprPtr compiled = xmlXPathCompile(reinterpret_cast<const xmlChar*>(key.c_str()));
    EXPECT_NE(compiled, nullptr) << key;
    xmlXPathFreeCompExpr(compiled);
  }
}

}  // namespace
}  // namespace qvr
