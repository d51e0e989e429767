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

  PRIMARY KEY (period, RecordClass)
);
