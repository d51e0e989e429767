-- Figures of an invented company for the years 2023 (analysed) and 2022
-- (compared), with its budget and the industry averages.

INSERT INTO report_header (company, period, compare_period, template)
VALUES ('示例精工股份有限公司', '2023年', '2022年', '年度财务分析');

INSERT INTO analysis_data (period, RecordClass) VALUES
  ('2023年', 'B'), ('2023年', 'A'), ('2023年', 'G'),
  ('2022年', 'B'), ('2022年', 'A'), ('2022年', 'G');

-- Income statement, yuan.
UPDATE analysis_data SET Zntsl = 1286400000.00, zPFPOA = 312580000.00, zOPPF = 148260000.00,
                         zINATX = 112840000.00, zNPADNOI = 104370000.00, zaeps = 0.1328
 WHERE period = '2023年' AND RecordClass = 'B';
UPDATE analysis_data SET Zntsl = 1320000000.00, zPFPOA = 320000000.00, zOPPF = 150000000.00,
                         zINATX = 115000000.00, zNPADNOI = 108000000.00, zaeps = 0.1353
 WHERE period = '2023年' AND RecordClass = 'A';
UPDATE analysis_data SET Zntsl = 1153200000.00, zPFPOA = 285960000.00, zOPPF = 131470000.00,
                         zINATX = 98650000.00, zNPADNOI = 93120000.00, zaeps = 0.1161
 WHERE period = '2022年' AND RecordClass = 'B';
UPDATE analysis_data SET Zntsl = 1180000000.00, zPFPOA = 290000000.00, zOPPF = 135000000.00,
                         zINATX = 100000000.00, zNPADNOI = 95000000.00, zaeps = 0.1176
 WHERE period = '2022年' AND RecordClass = 'A';

-- Cash flow, yuan.
UPDATE analysis_data SET zNCFFOA = 126930000.00, zOP = 186310000.00, zCIFFS = 1402750000.00,
                         zODOC = -18640000.00
 WHERE period = '2023年' AND RecordClass = 'B';
UPDATE analysis_data SET zNCFFOA = 88410000.00, zOP = 169070000.00, zCIFFS = 1251380000.00,
                         zODOC = 7320000.00
 WHERE period = '2022年' AND RecordClass = 'B';

-- Balance sheet, yuan. Start-up costs are still carried as an asset.
UPDATE analysis_data SET zor = 36480000.00, zTCA = 742360000.00, zTLASS = 1684500000.00,
                         zNLCAT = 0, zNLFATD = 0, zPRYEX = 1250000.00, zDFFA = 0, zSFPY = 0
 WHERE period = '2023年' AND RecordClass = 'B';
UPDATE analysis_data SET zor = 29150000.00, zTCA = 668910000.00, zTLASS = 1529800000.00,
                         zNLCAT = 0, zNLFATD = 0, zPRYEX = 1850000.00, zDFFA = 0, zSFPY = 0
 WHERE period = '2022年' AND RecordClass = 'B';

-- Solvency: ratios as fractions, interest cover in times.
UPDATE analysis_data SET zCURRTO = 1.4901, zQKRTO2 = 1.0236, zCFRTCL = 0.2548, zTDR = 0.4624, zTMIEN = 14.45
 WHERE period = '2023年' AND RecordClass = 'B';
UPDATE analysis_data SET zCURRTO = 1.5500, zQKRTO2 = 1.0500, zCFRTCL = 0.2400, zTDR = 0.4500, zTMIEN = 15.00
 WHERE period = '2023年' AND RecordClass = 'A';
UPDATE analysis_data SET zCURRTO = 1.6200, zQKRTO2 = 1.0800, zCFRTCL = 0.2150, zTDR = 0.5480, zTMIEN = 8.60
 WHERE period = '2023年' AND RecordClass = 'G';
UPDATE analysis_data SET zCURRTO = 1.4154, zQKRTO2 = 0.9872, zCFRTCL = 0.1871, zTDR = 0.4792, zTMIEN = 12.33
 WHERE period = '2022年' AND RecordClass = 'B';
UPDATE analysis_data SET zCURRTO = 1.5000, zQKRTO2 = 1.0000, zCFRTCL = 0.2000, zTDR = 0.4700, zTMIEN = 13.00
 WHERE period = '2022年' AND RecordClass = 'A';
UPDATE analysis_data SET zCURRTO = 1.5800, zQKRTO2 = 1.0500, zCFRTCL = 0.2040, zTDR = 0.5530, zTMIEN = 8.20
 WHERE period = '2022年' AND RecordClass = 'G';

-- Return on equity (a fraction) and its factors: net profit margin (a
-- fraction), total asset turnover and equity multiplier (times).
UPDATE analysis_data SET zrose = 0.1246, znpm = 0.0877, ztat = 0.7637, zfnlr = 1.86
 WHERE period = '2023年' AND RecordClass = 'B';
UPDATE analysis_data SET zrose = 0.1251, znpm = 0.0871, ztat = 0.7765, zfnlr = 1.85
 WHERE period = '2023年' AND RecordClass = 'A';
UPDATE analysis_data SET zrose = 0.1197, znpm = 0.0712, ztat = 0.8200, zfnlr = 2.05
 WHERE period = '2023年' AND RecordClass = 'G';
UPDATE analysis_data SET zrose = 0.1238, znpm = 0.0855, ztat = 0.7538, zfnlr = 1.92
 WHERE period = '2022年' AND RecordClass = 'B';
UPDATE analysis_data SET zrose = 0.1233, znpm = 0.0847, ztat = 0.7662, zfnlr = 1.90
 WHERE period = '2022年' AND RecordClass = 'A';
UPDATE analysis_data SET zrose = 0.1161, znpm = 0.0698, ztat = 0.8000, zfnlr = 2.08
 WHERE period = '2022年' AND RecordClass = 'G';

-- Growth rates as fractions.
UPDATE analysis_data SET zsga1 = 0.1155, zsga3 = 0.3124, zgpga1 = 0.0931, zgpga3 = 0.2487,
                         znetinga1 = 0.1438, znetinga3 = 0.3562, zwaepsga1 = 0.1438, zwaepsga3 = 0.3562,
                         zTAGWA1 = 0.1011, zEGA3 = 0.2218
 WHERE period = '2023年' AND RecordClass = 'B';
UPDATE analysis_data SET zsga1 = 0.0942, zsga3 = 0.2710, zgpga1 = 0.0815, zgpga3 = 0.2236,
                         znetinga1 = 0.0768, znetinga3 = 0.2104, zwaepsga1 = 0.0731, zwaepsga3 = 0.1987,
                         zTAGWA1 = 0.0856, zEGA3 = 0.1845
 WHERE period = '2023年' AND RecordClass = 'G';
UPDATE analysis_data SET zsga1 = 0.0873, zsga3 = 0.2655, zgpga1 = 0.0712, zgpga3 = 0.2041,
                         znetinga1 = 0.0956, znetinga3 = 0.2843, zwaepsga1 = 0.0956, zwaepsga3 = 0.2843,
                         zTAGWA1 = 0.0764, zEGA3 = 0.1906
 WHERE period = '2022年' AND RecordClass = 'B';
UPDATE analysis_data SET zsga1 = 0.0815, zsga3 = 0.2533, zgpga1 = 0.0702, zgpga3 = 0.2011,
                         znetinga1 = 0.0695, znetinga3 = 0.1950, zwaepsga1 = 0.0670, zwaepsga3 = 0.1872,
                         zTAGWA1 = 0.0790, zEGA3 = 0.1760
 WHERE period = '2022年' AND RecordClass = 'G';
