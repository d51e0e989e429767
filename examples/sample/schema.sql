-- Tables of the sample report's database: what a host keeps for one company.

-- The report's header: the company, the analysis period and the period it is
-- compared with (period texts are also the display texts), and the name of
-- the analysis template.
CREATE TABLE report_header (
  company        TEXT NOT NULL,
  period         TEXT NOT NULL,
  compare_period TEXT NOT NULL,
  template       TEXT NOT NULL
);

-- The analysis data: one row per period and record class ("B" the company's
-- actual figures, "A" its budget, "G" the industry average), one column per
-- metric. Amounts are in yuan, ratios and growth rates are fractions,
-- turnovers and multiples are in times. NULL is a figure the host lacks.
CREATE TABLE analysis_data (
  period      TEXT NOT NULL,
  RecordClass TEXT NOT NULL,

  -- Income statement, yuan.
  Zntsl    REAL,  -- sales revenue
  zPFPOA   REAL,  -- profit from principal operations
  zOPPF    REAL,  -- operating profit
  zINATX   REAL,  -- net profit
  zNPADNOI REAL,  -- net profit after non-recurring gains and losses
  zaeps    REAL,  -- weighted average earnings per share, yuan per share

  -- Cash flow, yuan.
  zNCFFOA  REAL,  -- net cash flow from operating activities
  zOP      REAL,  -- comparable profit: operating profit + financial expenses + subsidy income
                  -- + depreciation + amortisation - income tax
  zCIFFS   REAL,  -- cash received from selling goods and rendering services
  zODOC    REAL,  -- change of other payables less change of other receivables

  -- Balance sheet, yuan.
  zor      REAL,  -- other receivables
  zTCA     REAL,  -- total current assets
  zTLASS   REAL,  -- total assets
  zNLCAT   REAL,  -- unsettled current-asset losses
  zNLFATD  REAL,  -- unsettled fixed-asset losses
  zPRYEX   REAL,  -- start-up costs
  zDFFA    REAL,  -- deferred assets
  zSFPY    REAL,  -- special funds payable

  -- Solvency.
  zCURRTO  REAL,  -- current ratio
  zQKRTO2  REAL,  -- quick ratio
  zCFRTCL  REAL,  -- operating cash flow to current liabilities
  zTDR     REAL,  -- debt to assets
  zTMIEN   REAL,  -- interest cover, times

  -- Return on equity and its three factors.
  zrose    REAL,  -- return on equity
  znpm     REAL,  -- net profit margin on sales
  ztat     REAL,  -- total asset turnover, times
  zfnlr    REAL,  -- equity multiplier, times

  -- Growth rates over the last one and the last three periods.
  zsga1     REAL,  -- sales revenue
  zsga3     REAL,
  zgpga1    REAL,  -- profit from principal operations
  zgpga3    REAL,
  znetinga1 REAL,  -- net profit
  znetinga3 REAL,
  zwaepsga1 REAL,  -- earnings per share
  zwaepsga3 REAL,
  zTAGWA1   REAL,  -- total assets, last period
  zEGA3     REAL,  -- equity, last three periods

  -- Turnovers, times: total assets and its parts, receivables, inventory
  -- (on cost of sales) and payables.
  zcat      REAL,  -- current assets
  zFXASTRN  REAL,  -- fixed assets
  zOLTATNOV REAL,  -- other long-term assets
  zart      REAL,  -- accounts receivable
  zINVTRN   REAL,  -- inventory
  zAPTNOV   REAL,  -- accounts payable

  -- Net profit margin and its factors, each as a fraction of main business
  -- revenue.
  zGPM      REAL,  -- gross margin
  zSTNADDR  REAL,  -- business taxes and surcharges
  zPFOOAR   REAL,  -- profit of other operations
  zsellexr  REAL,  -- selling expenses
  zADEXR    REAL,  -- administrative expenses
  zPFLOINVR REAL,  -- inventory write-down losses
  zFNEXR    REAL,  -- financial expenses
  zINVINR   REAL,  -- investment income
  zSUBREVR  REAL,  -- subsidy income
  zNNOPAR   REAL,  -- non-operating income
  zNNOPEXR  REAL,  -- non-operating expenses
  zINTXR    REAL,  -- income tax
  zDADJUSTR REAL,  -- net profit and loss adjustments
  zMININTTR REAL,  -- minority interests
  zNPADNOIR REAL,  -- net profit after non-recurring gains and losses

  -- Value creation: the value the company created, yuan, and the industry's
  -- cost of capital rate (kept on the industry average rows).
  zeva      REAL,
  zShzbcbl  REAL,

  PRIMARY KEY (period, RecordClass)
);

-- Items of the selling (kind '销售') and administrative (kind '管理')
-- expenses: one row per period, record class and item, with the item's amount
-- and the main business revenue of the period, both in yuan.
CREATE TABLE expense_detail (
  period      TEXT NOT NULL,
  kind        TEXT NOT NULL,
  RecordClass TEXT NOT NULL,
  fyname      TEXT NOT NULL,
  fymx        REAL,
  ntsl        REAL,
  PRIMARY KEY (period, kind, RecordClass, fyname)
);

-- Segment reports, business (kind '业务') and regional (kind '地区'): one
-- row per period, record class and segment, amounts in yuan.
CREATE TABLE segment_data (
  period      TEXT NOT NULL,
  kind        TEXT NOT NULL,
  RecordClass TEXT NOT NULL,
  fbname      TEXT NOT NULL,
  ZFBYYWSR    REAL,  -- operating revenue
  ZFBDWYYSR   REAL,  -- of which from outside the company
  ZFBJYYSR    REAL,  -- of which from other segments
  ZFBXSCBHJ   REAL,  -- cost of sales
  ZFBDWXSCB   REAL,  -- of which on external sales
  ZFBJXSCB    REAL,  -- of which on sales to other segments
  ZFBQJFYHJ   REAL,  -- period expenses
  ZFBYYLRHJ   REAL,  -- operating profit
  ZFBZCZE     REAL,  -- total assets
  ZFBFZZE     REAL,  -- total liabilities
  PRIMARY KEY (period, kind, RecordClass, fbname)
);

-- The performance evaluation of the analysis period, scored beforehand by
-- the efficacy coefficient method: the codes of the company and of its
-- industry, and the full marks of the four aspects (financial returns, asset
-- operation, solvency, growth).
CREATE TABLE evaluation_setup (
  company_code  TEXT NOT NULL,
  industry_code TEXT NOT NULL,
  full_marks_a  INTEGER NOT NULL,
  full_marks_b  INTEGER NOT NULL,
  full_marks_c  INTEGER NOT NULL,
  full_marks_d  INTEGER NOT NULL
);

-- The total score and the four aspect scores.
CREATE TABLE total_score (
  ATotal  REAL,
  ATotala REAL,
  ATotalb REAL,
  ATotalc REAL,
  ATotald REAL
);

-- Evaluation parameters; effassessa to effassessd are the lowest scores of
-- the grades 优秀, 良好, 中等 and 偏低, in per cent of full marks.
CREATE TABLE evaluation_parameter (
  parm_name TEXT NOT NULL,
  parm_val  REAL
);

-- Weight of each indicator, basic (ind_class '0') or modifying ('1').
CREATE TABLE indicator_weight (
  fld_name  TEXT NOT NULL,
  ind_class TEXT NOT NULL,
  ind_qz    REAL
);

-- The evaluation figures: the company's row of record class 'B' (actual
-- values; for a basic indicator s also its basic score sb and adjusting score
-- sa, for a modifying one its single (s_dxxs) and combined (s_zhxs)
-- modification coefficients; the aspect scores before (total_a..d) and after
-- (ATotal_A..D) modification and the total), its row of class 'C' (the tier
-- coefficient of each indicator) and the industry's standard values of the
-- five tiers, classes 'C1' (best) to 'C5'.
CREATE TABLE evaluation_value (
  code        TEXT NOT NULL,
  recordclass TEXT NOT NULL,
  -- Financial returns.
  rose REAL, roseb REAL, rosea REAL,
  roa1 REAL, roa1b REAL, roa1a REAL,
  cmner REAL, cmner_dxxs REAL, cmner_zhxs REAL,
  oppm3 REAL, oppm3_dxxs REAL, oppm3_zhxs REAL,
  Nptcnex REAL, Nptcnex_dxxs REAL, Nptcnex_zhxs REAL,
  -- Asset operation.
  tat REAL, tatb REAL, tata REAL,
  cat REAL, catb REAL, cata REAL,
  INVTRN REAL, INVTRN_dxxs REAL, INVTRN_zhxs REAL,
  art REAL, art_dxxs REAL, art_zhxs REAL,
  pfoltta REAL, pfoltta_dxxs REAL, pfoltta_zhxs REAL,
  -- Solvency.
  tdr REAL, tdrb REAL, tdra REAL,
  tmien REAL, tmienb REAL, tmiena REAL,
  CURRTO REAL, CURRTO_dxxs REAL, CURRTO_zhxs REAL,
  QKRTO2 REAL, QKRTO2_dxxs REAL, QKRTO2_zhxs REAL,
  CFRTCL REAL, CFRTCL_dxxs REAL, CFRTCL_zhxs REAL,
  Ltctltta REAL, Ltctltta_dxxs REAL, Ltctltta_zhxs REAL,
  pfolte REAL, pfolte_dxxs REAL, pfolte_zhxs REAL,
  -- Growth.
  sga1 REAL, sga1b REAL, sga1a REAL,
  Segw REAL, Segwb REAL, Segwa REAL,
  TagwA1 REAL, TagwA1_dxxs REAL, TagwA1_zhxs REAL,
  NFXATCFX REAL, NFXATCFX_dxxs REAL, NFXATCFX_zhxs REAL,
  PgA3 REAL, PgA3_dxxs REAL, PgA3_zhxs REAL,
  EgA3 REAL, EgA3_dxxs REAL, EgA3_zhxs REAL,
  -- Aspect scores and the total.
  total_a REAL, total_b REAL, total_c REAL, total_d REAL,
  ATotal_A REAL, ATotal_B REAL, ATotal_C REAL, ATotal_D REAL,
  ATotal REAL
);
