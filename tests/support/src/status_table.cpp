#include "zelktest/status_table.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

namespace zelktest {

namespace {

std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

bool isMultiValue(std::string type) {
  std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
  return type.ends_with("array") || type.ends_with("list");
}

void writeAttribute(std::ostringstream& out, const StatusRow& row) {
  out << "<Attribute><Name>" << escaped(row.attribute) << "</Name><Type>" << escaped(row.type) << "</Type>";
  if (isMultiValue(row.type)) {
    out << "<InitialValues>";
    for (const std::string& value : row.initial) {
      out << "<InitialValue>" << escaped(value) << "</InitialValue>";
    }
    out << "</InitialValues>";
  } else {
    out << "<InitialValue>" << escaped(row.initial.empty() ? std::string() : row.initial.front()) << "</InitialValue>";
  }
  out << "</Attribute>";
}

template <class T>
std::vector<std::string> firstSeen(const std::vector<StatusRow>& rows, T key) {
  std::vector<std::string> order;
  for (const StatusRow& row : rows) {
    if (std::find(order.begin(), order.end(), key(row)) == order.end()) {
      order.push_back(key(row));
    }
  }
  return order;
}

}  // namespace

std::string statusXml(const std::vector<StatusRow>& rows) {
  std::ostringstream out;
  out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Status><Categories>";
  for (const std::string& category : firstSeen(rows, [](const StatusRow& row) { return row.category; })) {
    std::vector<StatusRow> inCategory;
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(inCategory),
                 [&](const StatusRow& row) { return row.category == category; });
    out << "<Category><Name>" << escaped(category) << "</Name><Parameters>";
    for (const std::string& parameter : firstSeen(inCategory, [](const StatusRow& row) { return row.parameter; })) {
      out << "<Parameter><Name>" << escaped(parameter) << "</Name><Attributes>";
      for (const StatusRow& row : inCategory) {
        if (row.parameter == parameter) {
          writeAttribute(out, row);
        }
      }
      out << "</Attributes></Parameter>";
    }
    out << "</Parameters></Category>";
  }
  out << "</Categories></Status>\n";
  return out.str();
}

void writeStatusTable(const std::filesystem::path& programFolder, const std::vector<StatusRow>& rows) {
  const std::filesystem::path folder = programFolder / "system" / "status";
  std::filesystem::create_directories(folder);
  // A model's own file would win over the table.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with("Status_")) {
      std::filesystem::remove(entry.path());
    }
  }
  std::ofstream(folder / "Status.xml", std::ios::binary | std::ios::trunc) << statusXml(rows);
}

}  // namespace zelktest
