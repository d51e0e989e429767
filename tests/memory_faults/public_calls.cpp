#include "memory_faults/public_calls.h"

#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include "group_database.h"
#include "qvr/array.h"
#include "qvr/collection.h"
#include "qvr/report_business.h"
#include "sample_database.h"
#include "support/captured_diagnostics.h"
#include "support/fixtures.h"
#include "support/recordset_builder.h"
#include "support/same_document.h"
#include "support/text_table.h"

namespace qvr::test_support {

namespace {

using B = CReportBusiness;
using sample::Period;

// ---- The sample host's figures ---------------------------------------------

SqliteDatabase& CompanyDatabase() {
  static SqliteDatabase db =
      sample::OpenReportDatabase(std::nullopt, QVR_SAMPLE_DIR, sample::kCompanyScripts);
  return db;
}

SqliteDatabase& GroupDatabase() {
  static SqliteDatabase db =
      sample::OpenReportDatabase(std::nullopt, QVR_SAMPLE_DIR, sample::kGroupScripts);
  return db;
}

const sample::ReportHeader& Header() {
  static const sample::ReportHeader header = sample::ReadReportHeader(CompanyDatabase());
  return header;
}

// Both periods' figures of a section.
struct PeriodFigures {
  Recordset current;
  Recordset previous;
};

PeriodFigures Figures(const std::vector<std::string>& columns) {
  return {sample::LoadFigures(CompanyDatabase(), columns, Period::kAnalysed),
          sample::LoadFigures(CompanyDatabase(), columns, Period::kCompared)};
}

PeriodFigures ExpenseItems(const std::string& kind) {
  return {sample::LoadExpenseItems(CompanyDatabase(), kind, Period::kAnalysed),
          sample::LoadExpenseItems(CompanyDatabase(), kind, Period::kCompared)};
}

PeriodFigures BusinessSegments() {
  return {sample::LoadSegments(CompanyDatabase(), "业务", Period::kAnalysed),
          sample::LoadSegments(CompanyDatabase(), "业务", Period::kCompared)};
}

constexpr std::int16_t kBusinessSegments = 1;
const std::string kActual = "B";
const std::string kIndustryAverage = "G";
const std::string kStandardName = "行业平均标准值";

// ---- Calls of the business object ------------------------------------------

// Every business method writes into section A1 of a report laid out for it.
const std::string kSection = "A1";

using Body = std::function<bool(CReportBusiness&)>;

struct MethodOptions {
  bool presentation = false;  // it writes the stylesheet
  bool raises = false;        // it traps nothing
  bool result_without_fault = true;
  bool reason_without_fault = false;
  bool writes = true;
};

PreparedCall MethodCall(const std::string& method, Body body, MethodOptions options = {}) {
  Header();  // read before the call, whose allocations alone may fail
  PreparedCall prepared;
  prepared.session = std::make_unique<ReportSession>(std::vector<DisplayEntry>{{"A", "分析", "说明"}});
  if (options.presentation) prepared.session->UseStyleBuilder();
  prepared.session->Save();
  prepared.call = [business = &prepared.session->business(), body = std::move(body)] {
    return body(*business);
  };
  prepared.operation = method + " " + kSection;
  prepared.raises = options.raises;
  prepared.result_without_fault = options.result_without_fault;
  prepared.reason_without_fault = options.reason_without_fault;
  prepared.writes = options.writes;
  return prepared;
}

PublicCall Method(const std::string& name, const std::string& method,
                  std::function<Body()> make_body, MethodOptions options = {}) {
  return {name, [=] { return MethodCall(method, make_body(), options); }};
}

PublicCall Method(const std::string& method, std::function<Body()> make_body,
                  MethodOptions options = {}) {
  return Method(method, method, std::move(make_body), options);
}

constexpr MethodOptions kPresentation{.presentation = true};
// The statement-check presentations trap nothing and return a fixed false.
constexpr MethodOptions kCheckPresentation{
    .presentation = true, .raises = true, .result_without_fault = false};

template <typename Check>
PublicCall StatementCheck(const std::string& method, Check check,
                          std::vector<std::string> columns) {
  return Method(method, [=] {
    return Body([check, figures = Figures(columns)](B& b) mutable {
      std::string anomaly;
      return (b.*check)(kSection, figures.current, Header().period, kActual, anomaly, true);
    });
  });
}

template <typename Present>
PublicCall CheckPresentation(const std::string& method, Present present) {
  return Method(method, [=] { return Body([present](B& b) { return (b.*present)(kSection); }); },
                kCheckPresentation);
}

template <typename Analyse>
PublicCall Comparison(const std::string& method, Analyse analyse,
                      std::vector<std::string> columns) {
  return Method(method, [=] {
    return Body([analyse, figures = Figures(columns)](B& b) mutable {
      std::string standard = kIndustryAverage;
      return (b.*analyse)(kSection, figures.current, Header().period, figures.previous,
                          Header().compare_period, kActual, kActual, standard);
    });
  });
}

template <typename Present>
PublicCall ComparisonPresentation(const std::string& method, Present present) {
  return Method(method, [=] {
    return Body([present](B& b) {
      return (b.*present)(kSection, Header().period, Header().compare_period, kActual, kActual,
                          kIndustryAverage);
    });
  }, kPresentation);
}

template <typename Analyse>
PublicCall PeriodPair(const std::string& method, Analyse analyse,
                      std::function<PeriodFigures()> load) {
  return Method(method, [=] {
    return Body([analyse, figures = load()](B& b) mutable {
      return (b.*analyse)(kSection, figures.current, Header().period, figures.previous,
                          Header().compare_period, kActual, kActual);
    });
  });
}

template <typename Present>
PublicCall PeriodPairPresentation(const std::string& method, Present present) {
  return Method(method, [=] {
    return Body([present](B& b) {
      return (b.*present)(kSection, Header().period, Header().compare_period, kActual, kActual);
    });
  }, kPresentation);
}

template <typename Analyse>
PublicCall Segment(const std::string& method, Analyse analyse) {
  return Method(method, [=] {
    return Body([analyse, figures = BusinessSegments()](B& b) mutable {
      return (b.*analyse)(kSection, figures.current, Header().period, figures.previous,
                          Header().compare_period, kActual, kActual, kBusinessSegments);
    });
  });
}

template <typename Present>
PublicCall SegmentPresentation(const std::string& method, Present present) {
  return Method(method, [=] {
    return Body([present, figures = BusinessSegments()](B& b) mutable {
      return (b.*present)(kSection, Header().period, Header().compare_period, kActual, kActual,
                          figures.current, kBusinessSegments);
    });
  }, kPresentation);
}

template <typename Analyse>
PublicCall GroupContribution(const std::string& method, Analyse analyse) {
  return Method(method, [=] {
    return Body([analyse, industries = sample::LoadIndustryStandards(GroupDatabase()),
                 members = sample::LoadMemberIncome(GroupDatabase())](B& b) mutable {
      return (b.*analyse)(kSection, industries, members, "2023年", kStandardName);
    });
  });
}

// The recordsets and settings of a group ratio distribution.
struct GroupRatioInputs {
  sample::GroupSetup setup = sample::ReadGroupSetup(GroupDatabase());
  Recordset industries = sample::LoadIndustryStandards(GroupDatabase());
  Recordset members = sample::LoadMemberRatios(GroupDatabase());
  Recordset scores = sample::LoadAspectScores(GroupDatabase());
  Recordset consolidated_industry = sample::LoadConsolidatedIndustryStandards(GroupDatabase());
  Recordset parameters = sample::LoadGroupParameters(GroupDatabase());
};

template <typename Analyse>
PublicCall GroupRatio(const std::string& method, Analyse analyse) {
  return Method(method, [=] {
    return Body([analyse, in = GroupRatioInputs()](B& b) mutable {
      const auto& [a, b_marks, c, d] = in.setup.full_marks;
      std::string unused;
      return (b.*analyse)(kSection, in.industries, in.members, in.scores,
                          in.consolidated_industry, "2023年", in.parameters, unused, true, a,
                          b_marks, c, d, in.setup.consolidated_code,
                          in.setup.consolidated_industry);
    });
  });
}

template <typename Present>
PublicCall GroupPresentation(const std::string& method, Present present) {
  return Method(method, [=] { return Body([present](B& b) { return (b.*present)(kSection); }); },
                kPresentation);
}

PublicCall PerformanceEvaluation() {
  return Method("EffAssess", [] {
    return Body([in = sample::LoadEvaluation(CompanyDatabase())](B& b) mutable {
      const auto& [a, b_marks, c, d] = in.full_marks;
      std::string grade;
      return b.EffAssess(kSection, in.total_score, in.parameters, in.weights, in.values,
                         Header().period, grade, true, a, b_marks, c, d, in.industry_code,
                         in.company_code);
    });
  }, {.raises = true});
}

// A statement check that writes its section and then ends with the false
// of a check that reaches no verdict (the figures hold no value): memory that
// runs out while that reason is put into words takes the section back, as
// memory anywhere else in the call does.
PublicCall StatementCheckWithoutVerdict() {
  return Method("BrowseProfit reaching no verdict", "BrowseProfit", [] {
    return Body([figures = RecordsetBuilder({"RecordClass", "zPFPOA", "zOPPF", "zINATX"})
                               .Row({kActual, Variant::Null(), Variant::Null(), Variant::Null()})
                               .Build()](B& b) mutable {
      std::string anomaly;
      return b.BrowseProfit(kSection, figures, Header().period, kActual, anomaly, true);
    });
  }, {.result_without_fault = false, .reason_without_fault = true});
}

// EffAssess raising an error of the host's data (its total scores are read
// from a recordset without their fields), made a false with its reason so
// that a run is judged as a trapping call's: memory that runs out while the
// reason is put into words must raise overflow, with the reason in the same
// words, never the data error under a reason of memory.
PublicCall PerformanceEvaluationOfBadData() {
  return Method("EffAssess raising a data error", "EffAssess", [] {
    return Body([in = sample::LoadEvaluation(CompanyDatabase())](B& b) mutable {
      const auto& [a, b_marks, c, d] = in.full_marks;
      std::string grade;
      try {
        return b.EffAssess(kSection, in.values, in.parameters, in.weights, in.values,
                           Header().period, grade, true, a, b_marks, c, d, in.industry_code,
                           in.company_code);
      } catch (const Error& error) {
        if (error.kind() != ErrorKind::kItemNotFound) throw;
        return false;
      }
    });
  }, {.raises = true, .result_without_fault = false, .reason_without_fault = true, .writes = false});
}

const std::vector<std::string> kSolvency = {"zCURRTO", "zQKRTO2", "zCFRTCL", "zTDR", "zTMIEN"};

// Calls that fail without a fault: memory that runs out while their reason
// is put into words must not turn them into something else.
PublicCall RefusedText() {
  return Method("AnalyseDebt refusing a text", "AnalyseDebt", [] {
    return Body([figures = Figures(kSolvency)](B& b) mutable {
      std::string standard = kIndustryAverage;
      return b.AnalyseDebt(kSection, figures.current, "2023\x01年", figures.previous,
                           Header().compare_period, kActual, kActual, standard);
    });
  }, {.result_without_fault = false, .reason_without_fault = true, .writes = false});
}

PublicCall EntryGuard() {
  return Method("AnalyseGrowth finding no row", "AnalyseGrowth", [] {
    return Body([no_row = RecordsetBuilder({"RecordClass", "zsga1"}).Build()](B& b) mutable {
      std::string standard = kIndustryAverage;
      return b.AnalyseGrowth(kSection, no_row, Header().period, no_row, Header().compare_period,
                             kActual, kActual, standard);
    });
  }, {.result_without_fault = false, .reason_without_fault = true, .writes = false});
}

// ---- Calls of the document builder -----------------------------------------

enum class Builder { kData, kStyle };

using Operation = std::function<bool(CXml&)>;

PreparedCall BuilderCall(const std::string& operation, std::unique_ptr<ReportSession> session,
                         Builder builder, Operation call, CallKind kind = CallKind::kWriter) {
  Header();  // read before the call, whose allocations alone may fail
  PreparedCall prepared;
  prepared.session = std::move(session);
  CXml* target = builder == Builder::kData ? &prepared.session->data() : &prepared.session->style();
  prepared.call = [target, call = std::move(call)] { return call(*target); };
  prepared.operation = operation;
  prepared.kind = kind;
  return prepared;
}

std::unique_ptr<ReportSession> LaidOut(const DisplayEntry& entry) {
  auto session = std::make_unique<ReportSession>(std::vector<DisplayEntry>{entry});
  session->Save();
  return session;
}

std::unique_ptr<ReportSession> NotLaidOut() {
  auto session = std::make_unique<ReportSession>(ReportSession::NotLaidOut{});
  session->Save();
  return session;
}

const DisplayEntry kTextEntry{"A", "分析", "说明"};
const DisplayEntry kFormEntry{"R", "报表分析", "主要财务数据（元）"};
const DisplayEntry kChartEntry{"G", "图表分析", "净资产收益率对比图"};

PublicCall Writer(const std::string& operation, Builder builder, const DisplayEntry& entry,
                  std::function<Operation()> make_call) {
  return {operation, [=] { return BuilderCall(operation, LaidOut(entry), builder, make_call()); }};
}

PublicCall Layout(const std::string& operation, Builder builder,
                  std::function<Operation()> make_call) {
  return {operation, [=] { return BuilderCall(operation, NotLaidOut(), builder, make_call()); }};
}

// The display order of a company report with a text, a report form and a
// chart.
Array<std::string> DisplayOrder() {
  return MakeDisplayOrder({kTextEntry, kFormEntry, kChartEntry});
}

// A table of three rows as TableToXmlNew takes it.
Array<Collection> Rows() {
  Array<Collection> rows(0, 3);
  rows(1) = Collection{"甲", 1, "一"};
  rows(2) = Collection{"乙", 2.5, "二"};
  rows(3) = Collection{"丙", "", "三"};
  return rows;
}

// The stylesheet side of two tables: keys, captions and titles.
struct TableLayout {
  Array<Collection> keys{0, 2};
  Array<Collection> captions{0, 2};
  Collection titles{"表一", "表二"};
  TableLayout() {
    keys(1) = Collection{"指标名称", "值1"};
    keys(2) = Collection{"指标名称", "值2", "差值"};
    captions(1) = Collection{"指标", "本期"};
    captions(2) = Collection{"指标", "上期", "差额"};
  }
};

// The report form of the sample host: six rows of the income and cash-flow
// statements, both periods and their change.
struct ReportForm {
  std::string company = sample::ReadCompanyCodes(CompanyDatabase()).company;
  Array<std::string> columns = TextTable({{"", "", ""},
                                          {"项目", company, company},
                                          {"", Header().period, Header().compare_period},
                                          {"", "BQ", "SQ"},
                                          {"", "决算", "决算"},
                                          {"", "B", "B"},
                                          {"", "", ""}});
  Array<std::string> rows = TextTable({{"", "Zntsl", "zOPPF", "zINATX"},
                                       {"", "主营业务收入", "营业利润", "净利润"}});
  Recordset figures = sample::LoadPeriodFigures(CompanyDatabase(), {"Zntsl", "zOPPF", "zINATX"});
};

// The return on equity of both periods: actual and budget against the
// industry average.
struct SeriesChart {
  sample::CompanyCodes codes = sample::ReadCompanyCodes(CompanyDatabase());
  Array<std::string> series = TextTable({{codes.company, "zrose", "b", "a", "g"},
                                         {"", "净资产收益率", "决算数", "预算数", kStandardName}});
  Array<std::string> rows =
      TextTable({{"", "BQ", "SQ"}, {"", Header().period, Header().compare_period}});
  Recordset figures = sample::LoadPeriodFigures(CompanyDatabase(), {"zrose"});
};

// The revenue of the regional segments, the two largest and the rest.
struct PieChart {
  std::vector<std::string> names = sample::LoadSegmentNames(CompanyDatabase(), "地区");
  Recordset revenues = sample::LoadSegmentRevenues(CompanyDatabase(), "地区", names);
  Array<std::string> slices = Slices();
  Array<std::string> rows =
      TextTable({{"", "BQ", "SQ"}, {"", Header().period, Header().compare_period}});

  Array<std::string> Slices() const {
    const int total = static_cast<int>(names.size());
    Array<std::string> table(0, 3, 0, total);
    table(0, 0) = "3";
    table(2, 0) = std::to_string(total + 1);
    table(3, 0) = "地区分部营业收入";
    for (int s = 1; s <= total; ++s) {
      if (s <= 2) {
        table(0, s) = "S" + std::to_string(s);
        table(1, s) = names[s - 1];
      }
      table(2, s) = "S" + std::to_string(s);
    }
    return table;
  }
};

// The alternate chart's tables: one row laid out by row, two metric columns
// and three class columns of company C01.
struct AlternateChart {
  Array<std::string> rows = TextTable({{"", "r1"}, {"x-1-1", "收入"}});
  Array<std::string> axis =
      TextTable({{"C01", "m1", "m2", "B", "A", "S"}, {"3", "本期", "上期", "决算", "预算", "标准"}});
  Recordset figures = RecordsetBuilder({"recordclass", "Code", "m1_r1", "m2_r1"})
                          .Row({"B", "C01", 1, 2})
                          .Row({"A", "C01", 3, kNull})
                          .Row({"S", "C01", 5, 6})
                          .Build();
};

// A business object without a builder makes one when the host reads it.
PublicCall BuilderProperty() {
  return {"lobjCxml", [] {
            PreparedCall prepared;
            prepared.session = LaidOut(kTextEntry);
            auto business = std::make_shared<CReportBusiness>();
            prepared.call = [business] { return business->lobjCxml() != nullptr; };
            prepared.operation = "lobjCxml";
            prepared.raises = true;
            prepared.writes = false;
            return prepared;
          }};
}

// The output layout goes into a sub-division of the section's division,
// which a host's stylesheet holds.
PublicCall OutputLayout() {
  return {"AnalysePartToXslForOutput", [] {
            auto session = LaidOut(kTextEntry);
            const std::string division = "<div id=\"A1\"/>";
            std::string style = ReadFileBytes(session->style_path());
            const std::size_t at = style.find(division);
            if (at == std::string::npos) throw std::runtime_error("no division A1");
            WriteFileBytes(session->style_path(),
                           style.replace(at, division.size(), "<div id=\"A1\"><div id=\"A1X\"/></div>"));
            if (!session->style().LoadXml(session->style_path())) {
              throw std::runtime_error("the stylesheet does not load");
            }
            return BuilderCall(
                "AnalysePartToXslForOutput", std::move(session), Builder::kStyle,
                [names = Collection{"营业收入", "净利润"}, t = TableLayout()](CXml& b) {
                  return b.AnalysePartToXslForOutput("A1", "A1X", names, t.keys, t.captions,
                                                     t.titles);
                });
          }};
}

// A save into the encoding the data document declares: UTF-8, or another
// one, which the save first checks it can write and read back (libxml2
// then opens a converter, which says no more than "unknown" when memory
// runs out as it does).
PublicCall Save(const std::string& name, const std::string& encoding) {
  return {name, [encoding] {
            auto session = LaidOut(kTextEntry);
            if (encoding != "UTF-8") {
              const std::string path = session->data_path();
              std::string data = ReadFileBytes(path);
              const std::string declared = "encoding=\"UTF-8\"";
              const std::size_t at = data.find(declared);
              if (at == std::string::npos) throw std::runtime_error("no declared encoding");
              WriteFileBytes(path, data.replace(at, declared.size(), "encoding=\"" + encoding + "\""));
              if (!session->data().LoadXml(path)) throw std::runtime_error("the document does not load");
            }
            // A change not yet saved: the save has something to write.
            if (!session->data().StrToXml("REPORTCONTENT", "A1", "ONEOFREPORT", "未保存的说明")) {
              throw std::runtime_error("StrToXml failed");
            }
            PreparedCall prepared =
                BuilderCall("SaveXml", std::move(session), Builder::kData,
                            [](CXml& builder) { return builder.SaveXml(); }, CallKind::kSave);
            // Where libxml2 fails in the check of another encoding, it may
            // say nothing at all: each of its steps is run out of memory.
            prepared.every_allocation = encoding != "UTF-8";
            return prepared;
          }};
}

// A save of the data document loaded through a symbolic link next to it,
// which the save resolves (the C library allocates to do so): the link
// keeps naming the file, which is the one replaced. A save that replaced
// the link with a file of its own would leave the old document in the
// file that other readers open; the link is made again for the next run.
PublicCall SaveThroughALink() {
  return {"SaveXml through a symbolic link", [] {
            auto session = LaidOut(kTextEntry);
            const std::filesystem::path target =
                std::filesystem::path(session->data_path()).filename();
            const std::filesystem::path link = session->directory() / "link.xml";
            std::filesystem::create_symlink(target, link);
            if (!session->data().LoadXml(link.string()) ||
                !session->data().StrToXml("REPORTCONTENT", "A1", "ONEOFREPORT", "未保存的说明")) {
              throw std::runtime_error("the document does not load through the link");
            }
            PreparedCall prepared =
                BuilderCall("SaveXml", std::move(session), Builder::kData,
                            [](CXml& builder) { return builder.SaveXml(); }, CallKind::kSave);
            prepared.check_after = [target, link](bool) -> std::string {
              if (std::filesystem::is_symlink(link)) return "";
              std::filesystem::remove(link);
              std::filesystem::create_symlink(target, link);
              return "the save replaced the link with a file; the file it names kept the old "
                     "document";
            };
            prepared.every_allocation = true;
            return prepared;
          }};
}

// StrToXml into a section whose id holds an entity reference, which is put
// together, allocating (the id is too long to be kept in place), each time a
// lookup reads it: a value cut short by memory would make the lookup miss
// the section, and a writer give the true of an id the document does not
// hold, having written nothing.
PublicCall WriterIntoAnIdWithAnEntity() {
  return {"StrToXml into an id with an entity", [] {
            auto session = LaidOut(kTextEntry);
            const std::string path = session->data_path();
            std::string data = ReadFileBytes(path);
            const std::string declaration = "?>\n";
            const std::string section = "<REPORTCONTENT name=\"A1\"/>";
            const std::size_t after_declaration = data.find(declaration);
            const std::size_t at = data.find(section);
            if (after_declaration == std::string::npos || at == std::string::npos) {
              throw std::runtime_error("no section A1");
            }
            data.replace(at, section.size(), "<REPORTCONTENT name=\"A&one;\"/>");
            data.insert(after_declaration + declaration.size(),
                        "<!DOCTYPE ANALYSEREPORT [<!ENTITY one \"1号说明之一\">]>\n");
            WriteFileBytes(path, data);
            if (!session->data().LoadXml(path)) throw std::runtime_error("the document does not load");
            return BuilderCall("StrToXml", std::move(session), Builder::kData,
                               [id = std::string("A1号说明之一")](CXml& builder) {
                                 return builder.StrToXml("REPORTCONTENT", id, "ONEOFREPORT",
                                                         "说明");
                               });
          }};
}

// How a load names its file.
enum class Named { kByPath, kRelative };

// A builder of its own loads the data document: a failed load leaves it
// without a document, which its save then says. A name relative to the
// working directory (the call enters the document's folder first) is made
// absolute by the load, which has the C library read the working
// directory.
PublicCall Load(Named named = Named::kByPath) {
  return {"LoadXml", [named] {
            PreparedCall prepared;
            prepared.session = LaidOut(kTextEntry);
            auto loader = std::make_shared<CXml>();
            const std::string path = prepared.session->data_path();
            if (named == Named::kRelative) {
              prepared.call = [loader, folder = prepared.session->directory(),
                               name = std::filesystem::path(path).filename().string()] {
                return ::chdir(folder.c_str()) == 0 && loader->LoadXml(name);
              };
            } else {
              prepared.call = [loader, path] { return loader->LoadXml(path); };
            }
            prepared.check_after = [loader, path](bool loaded) -> std::string {
              CapturedDiagnostics reasons;
              if (loader->SaveXml() != loaded) {
                return loaded ? "loaded, but the builder cannot save"
                              : "not loaded, but the builder saves";
              }
              return "";
            };
            prepared.operation = "LoadXml";
            prepared.kind = CallKind::kLoad;
            prepared.writes = false;
            return prepared;
          }};
}

// A builder of its own loads a small document made of `bytes` in place of
// the data document. Small enough for every allocation to fail in turn, also in
// CI. A load that succeeds holds exactly what a load without a fault holds.
PublicCall LoadNamed(const std::string& name, std::function<std::string()> bytes, Named named) {
  return {name, [bytes, named] {
            PreparedCall prepared = Load(named).prepare();
            const std::string path = prepared.session->data_path();
            WriteFileBytes(path, bytes());
            // Saved as a load without a fault leaves it, so that a load and a
            // save give the same bytes again; the session's own builder, which
            // the sweep saves after each run, holds it too.
            CXml& clean = prepared.session->data();
            if (!clean.LoadXml(path) || !clean.SaveXml()) {
              throw std::runtime_error("the document does not load and save");
            }
            const std::string expected = ReadFileBytes(path);
            auto loaded_as_without_fault = prepared.check_after;
            prepared.check_after = [=](bool loaded) -> std::string {
              if (std::string wrong = loaded_as_without_fault(loaded); !wrong.empty()) return wrong;
              if (!loaded) return "";
              const std::string saved = ReadFileBytes(path);
              return SameDocument(saved, expected)
                         ? ""
                         : "loaded, but holds other than without a fault:\n" + saved;
            };
            prepared.every_allocation = true;
            return prepared;
          }};
}

}  // namespace

PublicCall LoadOf(const std::string& name, std::function<std::string()> bytes) {
  return LoadNamed(name, std::move(bytes), Named::kByPath);
}

namespace {

// Names enough to make libxml2's dictionary take more room while it reads
// them. Where it cannot keep a name that is not plain ASCII, libxml2 says
// "invalid element name", not that memory ran out.
std::string ManyNames() {
  std::string bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r>";
  for (int i = 1000; i < 1100; ++i) bytes += "<项目_" + std::to_string(i) + "/>";
  return bytes + "</r>\n";
}

}  // namespace

const std::vector<PublicCall>& PublicCalls() {
  static const std::vector<PublicCall> calls = {
      Method("BrowsPs", [] {
        return Body([text = std::string("本报告分析甲公司2023年的财务状况。")](B& b) {
          return b.BrowsPs(kSection, text);
        });
      }),
      Method("BrowsPstoXsl", [] { return Body([](B& b) { return b.BrowsPstoXsl(kSection); }); },
             kPresentation),
      StatementCheck("BrowseProfit", &B::BrowseProfit, {"zPFPOA", "zOPPF", "zINATX"}),
      StatementCheck("BrowseDurProfit", &B::BrowseDurProfit, {"zNPADNOI", "zINATX"}),
      StatementCheck("BrowseCashFlow", &B::BrowseCashFlow, {"zNCFFOA", "zOP"}),
      StatementCheck("BrowseCash", &B::BrowseCash, {"zODOC", "zCIFFS"}),
      Method("BrowseElseAccount", [] {
        return Body([figures = Figures({"zor", "zTCA"})](B& b) mutable {
          std::string anomaly;
          return b.BrowseElseAccount(kSection, figures.current, figures.previous,
                                     Header().period, kActual, anomaly, true);
        });
      }),
      StatementCheck("BrowseErrorItem", &B::BrowseErrorItem,
                     {"zNLCAT", "zNLFATD", "zPRYEX", "zDFFA", "zSFPY"}),
      CheckPresentation("BrowseProfitXSL", &B::BrowseProfitXSL),
      CheckPresentation("BrowseDurProfitXSL", &B::BrowseDurProfitXSL),
      CheckPresentation("BrowseCashFlowXSL", &B::BrowseCashFlowXSL),
      CheckPresentation("BrowseCashXSL", &B::BrowseCashXSL),
      Method("BrowseElseAccountXSL", [] {
        return Body([](B& b) {
          return b.BrowseElseAccountXSL(kSection, Header().period, Header().compare_period,
                                        kActual);
        });
      }, kCheckPresentation),
      CheckPresentation("BrowseErrorItemXSL", &B::BrowseErrorItemXSL),
      Comparison("AnalyseDebt", &B::AnalyseDebt, kSolvency),
      Comparison("AnalyseGrowth", &B::AnalyseGrowth,
                 {"Zntsl", "Zpfpoa", "Zinatx", "zaeps", "zTLASS", "zsga1", "zsga3", "zgpga1",
                  "zgpga3", "znetinga1", "znetinga3", "zwaepsga1", "zwaepsga3", "zTAGWA1",
                  "zEGA3"}),
      Comparison("AnalyseRose", &B::AnalyseRose, {"zrose", "znpm", "ztat", "zfnlr"}),
      Comparison("AnalyseTat", &B::AnalyseTat,
                 {"ztat", "zcat", "zFXASTRN", "zOLTATNOV", "zart", "zINVTRN", "zAPTNOV"}),
      Comparison("AnalyseNpm", &B::AnalyseNpm,
                 {"znpm", "zGPM", "zSTNADDR", "zPFOOAR", "zsellexr", "zADEXR", "zPFLOINVR",
                  "zFNEXR", "zINVINR", "zSUBREVR", "zNNOPAR", "zNNOPEXR", "zINTXR", "zDADJUSTR",
                  "zMININTTR", "zNPADNOIR"}),
      ComparisonPresentation("AnalyseDebtXSL", &B::AnalyseDebtXSL),
      ComparisonPresentation("AnalyseGrowthXSL", &B::AnalyseGrowthXSL),
      ComparisonPresentation("AnalyseRoseXSL", &B::AnalyseRoseXSL),
      ComparisonPresentation("AnalyseTatXSL", &B::AnalyseTatXSL),
      ComparisonPresentation("AnalyseNpmXSL", &B::AnalyseNpmXSL),
      Method("AnalyseGraphXSL",
             [] { return Body([](B& b) { return b.AnalyseGraphXSL(kSection, ""); }); },
             kPresentation),
      PeriodPair("AnalyseSale", &B::AnalyseSale, [] { return ExpenseItems("销售"); }),
      PeriodPair("AnalyseManager", &B::AnalyseManager, [] { return ExpenseItems("管理"); }),
      PeriodPairPresentation("AnalyseSaleXSL", &B::AnalyseSaleXSL),
      PeriodPairPresentation("AnalyseManagerXSL", &B::AnalyseManagerXSL),
      Segment("AnalyseFb", &B::AnalyseFb),
      Segment("AnalyseFbRatio", &B::AnalyseFbRatio),
      SegmentPresentation("AnalyseFbXSL", &B::AnalyseFbXSL),
      SegmentPresentation("AnalyseFbRatioXSL", &B::AnalyseFbRatioXSL),
      PerformanceEvaluation(),
      Method("EffAssessXSL", [] { return Body([](B& b) { return b.EffAssessXSL(kSection); }); },
             {.presentation = true, .raises = true}),
      PeriodPair("EvaAssess", &B::EvaAssess, [] { return Figures({"zeva", "zShzbcbl"}); }),
      PeriodPairPresentation("EvaAssessXSL", &B::EvaAssessXSL),
      GroupContribution("AnalyseGroupSale1", &B::AnalyseGroupSale1),
      GroupContribution("AnalyseGroupSale2", &B::AnalyseGroupSale2),
      GroupContribution("AnalyseGroupSale3", &B::AnalyseGroupSale3),
      GroupContribution("AnalyseGroupSale4", &B::AnalyseGroupSale4),
      GroupPresentation("AnalyseGroupSaleXSL1", &B::AnalyseGroupSaleXSL1),
      GroupPresentation("AnalyseGroupSaleXSL2", &B::AnalyseGroupSaleXSL2),
      GroupPresentation("AnalyseGroupSaleXSL3", &B::AnalyseGroupSaleXSL3),
      GroupPresentation("AnalyseGroupSaleXSL4", &B::AnalyseGroupSaleXSL4),
      GroupRatio("AnalyseGroupRatio1", &B::AnalyseGroupRatio1),
      GroupRatio("AnalyseGroupRatio2", &B::AnalyseGroupRatio2),
      GroupRatio("AnalyseGroupRatio3", &B::AnalyseGroupRatio3),
      GroupRatio("AnalyseGroupRatio4", &B::AnalyseGroupRatio4),
      GroupPresentation("AnalyseGroupRatioXSL1", &B::AnalyseGroupRatioXSL1),
      GroupPresentation("AnalyseGroupRatioXSL2", &B::AnalyseGroupRatioXSL2),
      GroupPresentation("AnalyseGroupRatioXSL3", &B::AnalyseGroupRatioXSL3),
      GroupPresentation("AnalyseGroupRatioXSL4", &B::AnalyseGroupRatioXSL4),
      RefusedText(),
      PerformanceEvaluationOfBadData(),
      StatementCheckWithoutVerdict(),
      EntryGuard(),
      BuilderProperty(),

      Load(),
      // White space kept under xml:space="preserve", which a load that ran
      // out of memory reading the attribute would remove.
      LoadOf("LoadXml xml:space",
             [] {
               return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<r>\n  <a xml:space=\"preserve\"> <b/> </a>\n  <c> <d/> </c>\n</r>\n";
             }),
      LoadOf("LoadXml names", ManyNames),
      // libxml2 reads it whole, but raises a namespace error on the way.
      LoadOf("LoadXml with an undeclared prefix",
             [] { return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r><q:a/></r>\n"; }),
      // libxml2 names an element or attribute whose prefix no declaration
      // binds by the prefixed name, which it puts together in its dictionary.
      LoadOf("LoadXml with undeclared prefixes in sections",
             [] {
               return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<REPORT><SECTION id=\"A1\"><x:P>正文</x:P><P y:note=\"注\">第二段</P>"
                      "</SECTION><SECTION id=\"A2\" z:attr=\"1\"/></REPORT>\n";
             }),
      LoadNamed("LoadXml of a relative name",
                [] { return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r><a>说明</a></r>\n"; },
                Named::kRelative),
      // libxml2 opens the C library's converter for the declared encoding.
      LoadOf("LoadXml in GB2312", [] { return ReadFileBytes(FixturePath("report_data_gb2312.xml")); }),
      Save("SaveXml", "UTF-8"),
      Save("SaveXml in GB2312", "GB2312"),
      SaveThroughALink(),
      Layout("AnalyseOrgFormatOrderToXsl", Builder::kStyle, [] {
        return Operation(
            [order = DisplayOrder()](CXml& b) { return b.AnalyseOrgFormatOrderToXsl(order); });
      }),
      Layout("AnalyseOrgBlankDataToXml", Builder::kData, [] {
        return Operation(
            [order = DisplayOrder()](CXml& b) { return b.AnalyseOrgBlankDataToXml(order, ""); });
      }),
      Layout("AnalyseOrgBlankDataToXmlNew", Builder::kData, [] {
        return Operation([order = DisplayOrder(), h = Header()](CXml& b) {
          return b.AnalyseOrgBlankDataToXmlNew(order, true, h.company, h.period, h.compare_period,
                                               kStandardName, h.template_name);
        });
      }),
      Writer("StrToXml", Builder::kData, kTextEntry, [] {
        return Operation([text = std::string("引言 & <说明>\r\n  续")](CXml& b) {
          return b.StrToXml("REPORTCONTENT", "A1", "ONEOFREPORT", text);
        });
      }),
      WriterIntoAnIdWithAnEntity(),
      Writer("TableToXmlNew", Builder::kData, kTextEntry, [] {
        return Operation([keys = Collection{"name", "value", "note"}, rows = Rows()](CXml& b) {
          return b.TableToXmlNew("REPORTCONTENT", "A1", "SECONDOFREPORT", "A11", keys, rows);
        });
      }),
      Writer("AnalysePartTableToXsl", Builder::kStyle, kTextEntry, [] {
        return Operation([t = TableLayout()](CXml& b) {
          return b.AnalysePartTableToXsl("A1", t.keys, t.captions, t.titles);
        });
      }),
      Writer("AnalysePartStrToXsl", Builder::kStyle, kTextEntry,
             [] { return Operation([](CXml& b) { return b.AnalysePartStrToXsl("A1"); }); }),
      OutputLayout(),
      Writer("TableToXmlForReportForm", Builder::kData, kFormEntry, [] {
        return Operation([form = ReportForm()](CXml& b) mutable {
          return b.TableToXmlForReportForm("REPORTCONTENT", "R1", "SECONDOFREPORT", "R1",
                                           form.columns, form.rows, "CHANGCOMP", form.figures);
        });
      }),
      Writer("AnalysePartForReportFormToXsl", Builder::kStyle, kFormEntry, [] {
        return Operation([form = ReportForm()](CXml& b) {
          return b.AnalysePartForReportFormToXsl("R1", form.columns, "CHANGCOMP");
        });
      }),
      Writer("GraphDataToXml", Builder::kData, kChartEntry, [] {
        return Operation([chart = SeriesChart()](CXml& b) mutable {
          return b.GraphDataToXml("REPORTCONTENT", "G1", "", "", chart.series, chart.rows, "B",
                                  chart.figures, "", chart.codes.industry);
        });
      }),
      Writer("GraphPieDataToXml", Builder::kData, kChartEntry, [] {
        return Operation([chart = PieChart()](CXml& b) mutable {
          return b.GraphPieDataToXml("REPORTCONTENT", "G1", "", "", chart.slices, chart.rows, "P",
                                     chart.revenues);
        });
      }),
      Writer("AnalysePartGraphToXsl", Builder::kStyle, kChartEntry, [] {
        return Operation(
            [](CXml& b) { return b.AnalysePartGraphToXsl("G1", "", "chart-G1.svg"); });
      }),
      Writer("GraphDataToXml_For_Q470DVZQ", Builder::kData, kChartEntry, [] {
        return Operation([chart = AlternateChart()](CXml& b) mutable {
          return b.GraphDataToXml_For_Q470DVZQ("REPORTCONTENT", "G1", "", "", chart.axis,
                                               chart.rows, "XB", chart.figures, "", "");
        });
      }),
  };
  return calls;
}

std::string TestNameOf(const PublicCall& call) {
  std::string name;
  for (char c : call.name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

}  // namespace qvr::test_support
