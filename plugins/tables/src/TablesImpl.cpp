/*
 * Fills two maps, one of value tables and one of string tables, from the XML files of the tables
 * folder and answers lookups by name. load lists the folder and passes each document's root to
 * addTables, which builds the objects that getTable and getStringTable hand out as plain pointers.
 * The maps own the tables, so a pointer lasts until clear runs or a table of the same kind and
 * name replaces it. An unknown name or key throws instead of giving null.
 */
#include "TablesImpl.h"

#include <cerrno>

#include "platform/fs.h"
#include "platform/text.h"
#include "xml/Document.h"
#include "xml/Exceptions.h"
#include "xml/Node.h"
#include "xml/Xml.h"
#include "zelk/ExceptionImpl.h"

namespace {

// Type code of all messages that load posts.
constexpr std::int32_t kSysError = 16;

std::string nameOf(const xml::Node& element) {
  return plat::narrowLow8(element.getAttributes()->find(std::string("Name"))->getValueAsString());
}

// The message log drops line breaks from a message, which would run the
// parser's reason into "Error in line ...": each break becomes a separator.
std::wstring onOneLine(const std::wstring& text) {
  std::wstring line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') {
      continue;
    }
    if (text[i] != L'\n' && text[i] != L'\r') {
      line += text[i];
    } else if (i + 1 < text.size()) {
      line += line.empty() || line.back() == L'.' ? L" " : L". ";
    }
  }
  return line;
}

template <class Map>
auto* lookUp(Map& tables, const std::string& name) {
  const auto found = tables.find(name);
  if (found == tables.end()) {
    throw NotFoundExceptionImpl("Table '" + name + "' not found");
  }
  return found->second.get();
}

}  // namespace

StringTableImpl::StringTableImpl(const xml::Node& element) : name_(nameOf(element)) {
  const auto entries = element.findNodes(std::string("Entry"));
  for (std::int32_t index = 0; index < entries->getCount(); ++index) {
    const auto entry = entries->getAt(index);
    values_.emplace(entry->findNode(std::string("Key"))->getValueAsStringNarrow(),
                    entry->findNode(std::string("Value"))->getValueAsStringNarrow());
  }
}

const std::string& StringTableImpl::getValue(const std::string& key) const {
  const auto found = values_.find(key);
  if (found == values_.end()) {
    throw NotFoundExceptionImpl("Key '" + key + "' not found");
  }
  return found->second;
}

tables::Table* TablesImpl::getTable(const std::string& name) { return lookUp(tables_, name); }

tables::StringTable* TablesImpl::getStringTable(const std::string& name) { return lookUp(stringTables_, name); }

bool TablesImpl::load(xml::Xml& xml, const std::wstring& mainDirectory, const MessagePoster& post) {
  // The poster may be empty; the text is then dropped and the caller learns of a failure only from
  // the return value or the exception.
  const auto report = [&post](const std::wstring& text) {
    if (post) {
      post(kSysError, L"Tables", onOneLine(text));
    }
  };
  const std::wstring folder = mainDirectory + L"\\system\\tables";
  const auto listing = plat::fs::listDirectory(folder, L"*.xml");
  if (!listing) {
    // No tables folder is no tables; one that cannot be read is a fault.
    if (listing.error() == ENOENT) {
      return true;
    }
    report(L"Reading the folder " + folder + L" failed: " + listing.status().message());
    return false;
  }
  for (const auto& entry : *listing) {
    const std::wstring path = folder + L"\\" + entry.name;
    const auto document = xml.createDocument();
    try {
      document->load(path);
    } catch (const xml::OpenFailedException& error) {
      report(error.getMessage());
      return false;
    }
    try {
      addTables(*document->findNode(L"Tables"));
    } catch (const zelk::Exception& error) {
      // The table's own error names the table; which file holds it is said here.
      report(L"Loading tables file " + path + L" failed. " + error.getMessage());
      // Rethrowing keeps the original exception type for the caller. Tables added before the bad
      // one stay in the maps.
      throw;
    }
  }
  return true;
}

void TablesImpl::addTables(const xml::Node& root) {
  const auto tables = root.findNodes(std::string("Table"));
  for (std::int32_t index = 0; index < tables->getCount(); ++index) {
    // The table is complete before the map changes, so a constructor that throws leaves an earlier
    // table of the same name in place.
    auto table = std::make_unique<TableImpl>(*tables->getAt(index));
    const std::string name = table->getName();
    tables_[name] = std::move(table);
  }
  const auto stringTables = root.findNodes(std::string("StringTable"));
  for (std::int32_t index = 0; index < stringTables->getCount(); ++index) {
    auto table = std::make_unique<StringTableImpl>(*stringTables->getAt(index));
    const std::string name = table->getName();
    stringTables_[name] = std::move(table);
  }
}

void TablesImpl::clear() {
  tables_.clear();
  stringTables_.clear();
}
