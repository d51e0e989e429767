-- Tables of the sample group report's database: what a host keeps for a
-- group of companies. Ratios and growth rates are fractions, turnovers in
-- times, amounts in yuan; NULL is a figure the host lacks.

-- The report's header: the group, the analysis period, the period it is
-- compared with and the name of the analysis template.
CREATE TABLE report_header (
  company        TEXT NOT NULL,
  period         TEXT NOT NULL,
  compare_period TEXT NOT NULL,
  template       TEXT NOT NULL
);

-- The consolidated company (its code and industry) and the full marks of
-- the four aspects of the performance evaluation (financial returns, asset
-- operation, solvency, growth).
CREATE TABLE group_setup (
  consolidated_code     TEXT NOT NULL,
  consolidated_industry TEXT NOT NULL,
  full_marks_a          INTEGER NOT NULL,
  full_marks_b          INTEGER NOT NULL,
  full_marks_c          INTEGER NOT NULL,
  full_marks_d          INTEGER NOT NULL
);

-- Standard values of every industry of the group, five tiers each: record
-- classes 'C1' (best) to 'C5', in the order the report lists the industries.
-- For the debt ratio (tdr) lower is better, so its tiers ascend.
CREATE TABLE industry_standard (
  recordclass TEXT NOT NULL,
  code        TEXT NOT NULL,  -- industry code
  class_name  TEXT NOT NULL,  -- industry name
  rose   REAL,  -- return on equity
  oppm3  REAL,  -- operating profit margin
  tat    REAL,  -- total asset turnover, times
  tdr    REAL,  -- debt to assets
  cfrtcl REAL,  -- operating cash flow to current liabilities
  sga1   REAL,  -- sales growth
  PgA3   REAL,  -- average profit growth over three periods
  PRIMARY KEY (code, recordclass)
);

-- Every company of the group, the consolidated company included: its ratios
-- (record class 'b') and the tier each ratio reaches in its industry's
-- standards (record class 'C': 1 for C1, 0.8 for C2, 0.6 for C3, 0.4 for C4,
-- 0.2 for C5, 0 below C5), computed by the host beforehand.
CREATE TABLE member_ratio (
  recordclass    TEXT NOT NULL,
  code           TEXT NOT NULL,
  stock_abbr     TEXT NOT NULL,  -- short name
  industry_class TEXT NOT NULL,  -- industry code
  rose   REAL,
  oppm3  REAL,
  tat    REAL,
  tdr    REAL,
  cfrtcl REAL,
  sga1   REAL,
  PgA3   REAL,
  PRIMARY KEY (code, recordclass)
);

-- The aspect scores of every company, scored beforehand by the efficacy
-- coefficient method against the full marks of group_setup.
CREATE TABLE aspect_score (
  code           TEXT PRIMARY KEY,
  industry_class TEXT NOT NULL,
  total_a REAL,
  total_b REAL,
  total_c REAL,
  total_d REAL
);

-- Evaluation parameters; effassessa to effassessd are the lowest scores of
-- the grades 优秀, 良好, 中等 and 偏低, in per cent of full marks.
CREATE TABLE evaluation_parameter (
  parm_name TEXT NOT NULL,
  parm_val  REAL
);

-- Each member company's own income statement of the analysis period, yuan:
-- sales, gross profit, operating profit with the financial expenses added
-- back, net profit.
CREATE TABLE member_income (
  code           TEXT PRIMARY KEY,
  stock_abbr     TEXT NOT NULL,
  industry_class TEXT NOT NULL,
  ntsl  REAL,
  ml    REAL,
  jjlr  REAL,
  INATX REAL
);
