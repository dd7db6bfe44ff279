#pragma once

// The service object of the plug-in "Tables": every value table and string
// table of the tables folder, by narrow name. Loaded and emptied on the main
// thread; read-only in between.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "TableImpl.h"
#include "tables/Tables.h"

namespace xml {
class Node;
class Xml;
}  // namespace xml

class StringTableImpl final : public tables::StringTable {
 public:
  // Reads the Entry children (Key, Value); a repeated key keeps its first value.
  explicit StringTableImpl(const xml::Node& element);
  const std::string& getName() const override { return name_; }
  const std::string& getValue(const std::string& key) const override;

 private:
  std::string name_;
  std::map<std::string, std::string> values_;
};

// Posts a user-visible message: type code, category, text.
using MessagePoster = std::function<void(std::int32_t, const std::wstring&, const std::wstring&)>;

class TablesImpl final : public tables::Tables {
 public:
  tables::Table* getTable(const std::string& name) override;
  tables::StringTable* getStringTable(const std::string& name) override;

  // Reads every *.xml of mainDirectory\system\tables in name order; a table
  // name met again is taken over by the later table. A missing folder is no
  // tables. False, after posting a SYSERROR message in category "Tables",
  // when the folder cannot be read or a file cannot be opened; tables of
  // earlier files stay. Other errors leave as exceptions, after a SYSERROR
  // message that names the file. Messages are posted on one line.
  bool load(xml::Xml& xml, const std::wstring& mainDirectory, const MessagePoster& post);
  // Reads the tables of one document root into the service.
  void addTables(const xml::Node& root);
  void clear();

  std::size_t tableCount() const { return tables_.size(); }
  std::size_t stringTableCount() const { return stringTables_.size(); }

 private:
  std::map<std::string, std::unique_ptr<TableImpl>> tables_;
  std::map<std::string, std::unique_ptr<StringTableImpl>> stringTables_;
};
