#include "graph_data.h"

#include <libxml/tree.h>

#include <optional>
#include <stdexcept>
#include <vector>

#include "host_input.h"
#include "qvr/variant.h"

namespace qvr::sample {

namespace {

const char* Name(const xmlNode* node) { return reinterpret_cast<const char*>(node->name); }

// libxml2 copies a value out of the document, and gives none where that
// copy runs out of memory: a value that is there but comes back missing
// failed for memory, and would otherwise be drawn as missing.
std::string Attribute(const xmlNode* node, const char* name) {
  const auto* key = reinterpret_cast<const xmlChar*>(name);
  xmlChar* value = xmlGetProp(node, key);
  if (!value && xmlHasProp(node, key)) FailForMemory(std::string("reading the attribute ") + name);
  std::string text = value ? reinterpret_cast<const char*>(value) : "";
  xmlFree(value);
  return text;
}

std::string Content(const xmlNode* node) {
  xmlChar* value = xmlNodeGetContent(node);
  if (!value) FailForMemory(std::string("reading the element ") + Name(node));
  std::string text = reinterpret_cast<const char*>(value);
  xmlFree(value);
  return text;
}

std::vector<const xmlNode*> ChildElements(const xmlNode* parent) {
  std::vector<const xmlNode*> children;
  for (const xmlNode* child = parent->children; child; child = child->next) {
    if (child->type == XML_ELEMENT_NODE) children.push_back(child);
  }
  return children;
}

// A value as the graph writers write it: a number, or "-" when missing.
std::optional<double> Value(const std::string& text) {
  const Variant value(text);
  if (IsMissing(value)) return std::nullopt;
  return value.ToDouble();
}

// A row element's caption: its name without the leading "Z".
std::string Caption(const xmlNode* row) { return std::string(Name(row)).substr(1); }

// The saved document and its graph element: the report section of the id.
class GraphSection {
 public:
  GraphSection(const std::string& data_path, const std::string& section_id)
      : doc_(ReadXmlFile(data_path)) {
    for (const xmlNode* child : ChildElements(xmlDocGetRootElement(doc_.get()))) {
      if (std::string(Name(child)) == "REPORTCONTENT" && Attribute(child, "name") == section_id) {
        section_ = child;
      }
    }
    if (!section_) throw std::runtime_error(data_path + " has no section " + section_id);
  }

  std::string Title() const { return Attribute(section_, "Title"); }
  std::vector<const xmlNode*> Rows() const { return ChildElements(section_); }

 private:
  XmlDocPtr doc_;
  const xmlNode* section_ = nullptr;
};

}  // namespace

SeriesChart ReadSeriesChart(const std::string& data_path, const std::string& section_id) {
  GraphSection section(data_path, section_id);
  SeriesChart chart{section.Title(), {}, {}};
  for (const xmlNode* row : section.Rows()) {
    const std::size_t category = chart.categories.size();
    chart.categories.push_back(Caption(row));
    std::vector<const xmlNode*> values = ChildElements(row);
    for (std::size_t s = 0; s < values.size(); ++s) {
      if (s == chart.series.size()) chart.series.push_back({Name(values[s]), {}});
      chart.series[s].values.resize(category + 1);
      chart.series[s].values[category] = Value(Content(values[s]));
    }
  }
  return chart;
}

PieChart ReadPieChart(const std::string& data_path, const std::string& section_id) {
  static const std::string kActualShare = "决算数";
  GraphSection section(data_path, section_id);
  PieChart chart{section.Title(), {}};
  for (const xmlNode* row : section.Rows()) {
    PieChart::Pie pie{Caption(row), {}, {}};
    for (const xmlNode* field : ChildElements(row)) {
      pie.slices.push_back(Attribute(field, "Name"));
      std::optional<double> share;
      for (const xmlNode* value : ChildElements(field)) {
        if (Name(value) == kActualShare) share = Value(Content(value));
      }
      pie.shares.push_back(share);
    }
    chart.pies.push_back(std::move(pie));
  }
  return chart;
}

}  // namespace qvr::sample
