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

-- Turnovers, times. Total asset turnover is sales revenue over total assets;
-- its parts divide the same revenue by current assets (742,360,000 and
-- 668,910,000), fixed assets (698,140,000 and 652,300,000) and other
-- long-term assets, so the reciprocals add up.
UPDATE analysis_data SET zcat = 1.7329, zFXASTRN = 1.8426, zOLTATNOV = 5.2721,
                         zart = 8.2041, zINVTRN = 5.2570, zAPTNOV = 7.4603
 WHERE period = '2023年' AND RecordClass = 'B';
UPDATE analysis_data SET zcat = 1.9500, zFXASTRN = 1.6800, zOLTATNOV = 8.9700,
                         zart = 7.2000, zINVTRN = 4.6000, zAPTNOV = 6.8000
 WHERE period = '2023年' AND RecordClass = 'G';
UPDATE analysis_data SET zcat = 1.7240, zFXASTRN = 1.7679, zOLTATNOV = 5.5285,
                         zart = 7.7814, zINVTRN = 4.9898, zAPTNOV = 7.0408
 WHERE period = '2022年' AND RecordClass = 'B';
UPDATE analysis_data SET zcat = 1.9000, zFXASTRN = 1.6500, zOLTATNOV = 8.5000,
                         zart = 7.0500, zINVTRN = 4.5000, zAPTNOV = 6.7000
 WHERE period = '2022年' AND RecordClass = 'G';

-- Net profit margin factors, fractions of main business revenue. Gross margin
-- less the cost items plus the income items gives the net profit margin.
-- 2023: taxes 14,410,000, other operations 5,920,000, selling 84,260,000,
-- administrative 76,930,000, write-downs 2,700,000, financial 6,350,000,
-- investment income 6,120,000, subsidies 1,850,000, non-operating income
-- 2,340,000 and expenses 3,050,000, income tax 38,880,000, minority
-- interests 3,800,000.
UPDATE analysis_data SET zGPM = 0.2542, zSTNADDR = 0.0112, zPFOOAR = 0.0046, zsellexr = 0.0655,
                         zADEXR = 0.0598, zPFLOINVR = 0.0021, zFNEXR = 0.0049, zINVINR = 0.0048,
                         zSUBREVR = 0.0014, zNNOPAR = 0.0018, zNNOPEXR = 0.0024, zINTXR = 0.0302,
                         zDADJUSTR = 0, zMININTTR = 0.0030, zNPADNOIR = 0.0811
 WHERE period = '2023年' AND RecordClass = 'B';
UPDATE analysis_data SET zGPM = 0.2354, zSTNADDR = 0.0105, zPFOOAR = 0.0038, zsellexr = 0.0580,
                         zADEXR = 0.0612, zPFLOINVR = 0.0030, zFNEXR = 0.0152, zINVINR = 0.0062,
                         zSUBREVR = 0.0021, zNNOPAR = 0.0025, zNNOPEXR = 0.0028, zINTXR = 0.0245,
                         zDADJUSTR = 0, zMININTTR = 0.0036, zNPADNOIR = 0.0668
 WHERE period = '2023年' AND RecordClass = 'G';
UPDATE analysis_data SET zGPM = 0.2588, zSTNADDR = 0.0108, zPFOOAR = 0.0042, zsellexr = 0.0630,
                         zADEXR = 0.0593, zPFLOINVR = 0.0020, zFNEXR = 0.0138, zINVINR = 0.0035,
                         zSUBREVR = 0.0018, zNNOPAR = 0.0014, zNNOPEXR = 0.0017, zINTXR = 0.0298,
                         zDADJUSTR = 0, zMININTTR = 0.0037, zNPADNOIR = 0.0807
 WHERE period = '2022年' AND RecordClass = 'B';
UPDATE analysis_data SET zGPM = 0.2340, zSTNADDR = 0.0105, zPFOOAR = 0.0038, zsellexr = 0.0580,
                         zADEXR = 0.0612, zPFLOINVR = 0.0030, zFNEXR = 0.0152, zINVINR = 0.0062,
                         zSUBREVR = 0.0021, zNNOPAR = 0.0025, zNNOPEXR = 0.0028, zINTXR = 0.0245,
                         zDADJUSTR = 0, zMININTTR = 0.0036, zNPADNOIR = 0.0654
 WHERE period = '2022年' AND RecordClass = 'G';

-- Value created by the company, yuan, and the industry's cost of capital.
UPDATE analysis_data SET zeva = 21560000.00 WHERE period = '2023年' AND RecordClass = 'B';
UPDATE analysis_data SET zeva = 12380000.00 WHERE period = '2022年' AND RecordClass = 'B';
UPDATE analysis_data SET zShzbcbl = 0.0785 WHERE period = '2023年' AND RecordClass = 'G';
UPDATE analysis_data SET zShzbcbl = 0.0810 WHERE period = '2022年' AND RecordClass = 'G';

-- Expense items, yuan; each kind adds up to its expense in the income
-- statement.
INSERT INTO expense_detail (period, kind, RecordClass, fyname, fymx, ntsl) VALUES
  ('2023年', '销售', 'B', '职工薪酬', 25310000.00, 1286400000.00),
  ('2023年', '销售', 'B', '运输费', 19870000.00, 1286400000.00),
  ('2023年', '销售', 'B', '广告宣传费', 14520000.00, 1286400000.00),
  ('2023年', '销售', 'B', '差旅费', 8640000.00, 1286400000.00),
  ('2023年', '销售', 'B', '售后服务费', 7360000.00, 1286400000.00),
  ('2023年', '销售', 'B', '业务招待费', 5180000.00, 1286400000.00),
  ('2023年', '销售', 'B', '其他', 3380000.00, 1286400000.00),
  ('2022年', '销售', 'B', '职工薪酬', 23120000.00, 1153200000.00),
  ('2022年', '销售', 'B', '运输费', 16450000.00, 1153200000.00),
  ('2022年', '销售', 'B', '广告宣传费', 11080000.00, 1153200000.00),
  ('2022年', '销售', 'B', '差旅费', 8210000.00, 1153200000.00),
  ('2022年', '销售', 'B', '售后服务费', 5640000.00, 1153200000.00),
  ('2022年', '销售', 'B', '业务招待费', 5420000.00, 1153200000.00),
  ('2022年', '销售', 'B', '其他', 2730000.00, 1153200000.00),
  ('2023年', '管理', 'B', '职工薪酬', 31240000.00, 1286400000.00),
  ('2023年', '管理', 'B', '研究开发费', 22150000.00, 1286400000.00),
  ('2023年', '管理', 'B', '折旧及摊销', 9870000.00, 1286400000.00),
  ('2023年', '管理', 'B', '办公费', 4360000.00, 1286400000.00),
  ('2023年', '管理', 'B', '业务招待费', 3120000.00, 1286400000.00),
  ('2023年', '管理', 'B', '中介机构费', 2180000.00, 1286400000.00),
  ('2023年', '管理', 'B', '其他', 4010000.00, 1286400000.00),
  ('2022年', '管理', 'B', '职工薪酬', 28650000.00, 1153200000.00),
  ('2022年', '管理', 'B', '研究开发费', 18320000.00, 1153200000.00),
  ('2022年', '管理', 'B', '折旧及摊销', 9410000.00, 1153200000.00),
  ('2022年', '管理', 'B', '办公费', 4520000.00, 1153200000.00),
  ('2022年', '管理', 'B', '业务招待费', 3350000.00, 1153200000.00),
  ('2022年', '管理', 'B', '中介机构费', 1960000.00, 1153200000.00),
  ('2022年', '管理', 'B', '其他', 2210000.00, 1153200000.00);

-- Segments, yuan. External revenue adds up to the sales revenue, operating
-- profit to the company's, assets and liabilities to the balance sheet's.
INSERT INTO segment_data (period, kind, RecordClass, fbname, ZFBYYWSR, ZFBDWYYSR, ZFBJYYSR,
                          ZFBXSCBHJ, ZFBDWXSCB, ZFBJXSCB, ZFBQJFYHJ, ZFBYYLRHJ, ZFBZCZE, ZFBFZZE)
VALUES
  ('2023年', '业务', 'B', '精密轴承', 812500000.00, 786300000.00, 26200000.00, 596800000.00, 577550000.00, 19250000.00, 118400000.00, 97300000.00, 1052600000.00, 486700000.00),
  ('2023年', '业务', 'B', '传动部件', 512400000.00, 500100000.00, 12300000.00, 390050000.00, 381200000.00, 8850000.00, 71390000.00, 50960000.00, 631900000.00, 292200000.00),
  ('2022年', '业务', 'B', '精密轴承', 735200000.00, 712400000.00, 22800000.00, 536700000.00, 519950000.00, 16750000.00, 108100000.00, 90400000.00, 963500000.00, 452600000.00),
  ('2022年', '业务', 'B', '传动部件', 451300000.00, 440800000.00, 10500000.00, 344500000.00, 336900000.00, 7600000.00, 65730000.00, 41070000.00, 566300000.00, 280480000.00),
  ('2023年', '地区', 'B', '华东地区', 660900000.00, 642500000.00, 18400000.00, 487700000.00, 474100000.00, 13600000.00, 72450000.00, 100750000.00, 835200000.00, 389600000.00),
  ('2023年', '地区', 'B', '华南地区', 391600000.00, 385300000.00, 6300000.00, 297500000.00, 292600000.00, 4900000.00, 45620000.00, 48480000.00, 507400000.00, 232500000.00),
  ('2023年', '地区', 'B', '境外', 260700000.00, 258600000.00, 2100000.00, 193650000.00, 192050000.00, 1600000.00, 68020000.00, -970000.00, 341900000.00, 156800000.00),
  ('2022年', '地区', 'B', '华东地区', 613900000.00, 598700000.00, 15200000.00, 450150000.00, 438850000.00, 11300000.00, 68120000.00, 95630000.00, 772100000.00, 371900000.00),
  ('2022年', '地区', 'B', '华南地区', 341500000.00, 336100000.00, 5400000.00, 258400000.00, 254300000.00, 4100000.00, 41250000.00, 41850000.00, 461500000.00, 221900000.00),
  ('2022年', '地区', 'B', '境外', 220200000.00, 218400000.00, 1800000.00, 165100000.00, 163700000.00, 1400000.00, 61110000.00, -6010000.00, 296200000.00, 139280000.00);

-- Performance evaluation of 2023, scored beforehand.
INSERT INTO evaluation_setup VALUES ('SJ001', 'C34', 42, 18, 22, 18);
INSERT INTO total_score VALUES (75.16, 33.42, 11.97, 16.90, 12.87);
INSERT INTO evaluation_parameter (parm_name, parm_val) VALUES
  ('effassessa', 85), ('effassessb', 70), ('effassessc', 50), ('effassessd', 40);
INSERT INTO evaluation_value (code, recordclass, rose, roseb, rosea, roa1, roa1b, roa1a, cmner, cmner_dxxs, cmner_zhxs, oppm3, oppm3_dxxs, oppm3_zhxs, Nptcnex, Nptcnex_dxxs, Nptcnex_zhxs, tat, tatb, tata, cat, catb, cata, INVTRN, INVTRN_dxxs, INVTRN_zhxs, art, art_dxxs, art_zhxs, pfoltta, pfoltta_dxxs, pfoltta_zhxs, tdr, tdrb, tdra, tmien, tmienb, tmiena, CURRTO, CURRTO_dxxs, CURRTO_zhxs, QKRTO2, QKRTO2_dxxs, QKRTO2_zhxs, CFRTCL, CFRTCL_dxxs, CFRTCL_zhxs, Ltctltta, Ltctltta_dxxs, Ltctltta_zhxs, pfolte, pfolte_dxxs, pfolte_zhxs, sga1, sga1b, sga1a, Segw, Segwb, Segwa, TagwA1, TagwA1_dxxs, TagwA1_zhxs, NFXATCFX, NFXATCFX_dxxs, NFXATCFX_zhxs, PgA3, PgA3_dxxs, PgA3_zhxs, EgA3, EgA3_dxxs, EgA3_zhxs, total_a, total_b, total_c, total_d, ATotal_A, ATotal_B, ATotal_C, ATotal_D, ATotal) VALUES
  ('SJ001', 'B', 0.1246, 18, 5.38, 0.0812, 9.6, 0.32, 1.1043, 1.0036, 0.3823, 0.1153, 1.0036, 0.3345, 0.1318, 1.0036, 0.2867, 0.7637, 5.4, 0.84, 1.7329, 5.4, 0.96, 5.257, 0.95, 0.2639, 8.2041, 0.95, 0.2639, 0.0215, 0.95, 0.4222, 0.4624, 9.6, 0.16, 14.45, 8, 1.36, 1.4901, 0.8655, 0.236, 1.0236, 0.8655, 0.1574, 0.2548, 0.9655, 0.1755, 1.3865, 0.8655, 0.1574, 0.0042, 0.8655, 0.1574, 0.1155, 7.2, 1.79, 0.1362, 4.8, 0.44, 0.1011, 0.9047, 0.2513, 0.6245, 0.9047, 0.2513, 0.1083, 0.9047, 0.201, 0.0687, 0.9047, 0.201, 33.3, 12.6, 19.12, 14.23, 33.42, 11.97, 16.9, 12.87, 75.16);
INSERT INTO evaluation_value (code, recordclass, rose, roa1, cmner, oppm3, Nptcnex, tat, cat, INVTRN, art, pfoltta, tdr, tmien, CURRTO, QKRTO2, CFRTCL, Ltctltta, pfolte, sga1, Segw, TagwA1, NFXATCFX, PgA3, EgA3) VALUES
  ('SJ001', 'C', 0.6, 0.8, 0.8, 0.8, 0.8, 0.6, 0.6, 0.6, 0.6, 0.6, 0.8, 0.8, 0.6, 0.6, 0.8, 0.6, 0.6, 0.6, 0.8, 0.6, 0.6, 0.6, 0.6);
INSERT INTO evaluation_value (code, recordclass, rose, roa1, cmner, oppm3, Nptcnex, tat, cat, INVTRN, art, pfoltta, tdr, tmien, CURRTO, QKRTO2, CFRTCL, Ltctltta, pfolte, sga1, Segw, TagwA1, NFXATCFX, PgA3, EgA3) VALUES
  ('C34', 'C1', 0.165, 0.102, 1.125, 0.142, 0.168, 1.12, 2.45, 7.2, 11.5, 0.005, 0.382, 16.8, 2.05, 1.42, 0.312, 1.82, 0.001, 0.182, 0.168, 0.152, 0.752, 0.168, 0.146),
  ('C34', 'C2', 0.128, 0.078, 1.086, 0.108, 0.124, 0.86, 1.92, 5.6, 8.6, 0.012, 0.468, 9.5, 1.62, 1.08, 0.215, 1.45, 0.004, 0.126, 0.118, 0.108, 0.665, 0.118, 0.101),
  ('C34', 'C3', 0.095, 0.056, 1.052, 0.081, 0.086, 0.68, 1.52, 4.4, 6.3, 0.024, 0.552, 5.2, 1.31, 0.86, 0.142, 1.16, 0.012, 0.085, 0.072, 0.068, 0.583, 0.078, 0.064),
  ('C34', 'C4', 0.052, 0.032, 1.018, 0.052, 0.047, 0.51, 1.16, 3.2, 4.4, 0.041, 0.658, 2.6, 1.02, 0.62, 0.071, 0.92, 0.028, 0.042, 0.031, 0.027, 0.496, 0.036, 0.028),
  ('C34', 'C5', 0.015, 0.008, 0.962, 0.021, 0.012, 0.35, 0.82, 2.1, 2.8, 0.068, 0.774, 1.1, 0.78, 0.41, 0.018, 0.68, 0.055, -0.015, -0.012, -0.018, 0.412, -0.008, -0.011);
INSERT INTO indicator_weight (fld_name, ind_class, ind_qz) VALUES
  ('rose', '0', 30),
  ('roa1', '0', 12),
  ('cmner', '1', 16),
  ('oppm3', '1', 14),
  ('Nptcnex', '1', 12),
  ('tat', '0', 9),
  ('cat', '0', 9),
  ('INVTRN', '1', 5),
  ('art', '1', 5),
  ('pfoltta', '1', 8),
  ('tdr', '0', 12),
  ('tmien', '0', 10),
  ('CURRTO', '1', 6),
  ('QKRTO2', '1', 4),
  ('CFRTCL', '1', 4),
  ('Ltctltta', '1', 4),
  ('pfolte', '1', 4),
  ('sga1', '0', 12),
  ('Segw', '0', 6),
  ('TagwA1', '1', 5),
  ('NFXATCFX', '1', 5),
  ('PgA3', '1', 4),
  ('EgA3', '1', 4);
