#pragma once

// The entry document from outside (a library file on a USB stick), through
// the real XML service into loadEntries with each library type; what was
// read is stored again and read back, which must give the same entries. A
// document that cannot be read whole adds nothing. Shared by the fuzzer and
// its replay test; the calling thread plays the main thread.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ClipboardTree.h"
#include "EntryDocument.h"
#include "platform/text.h"
#include "xml/XmlService.h"
#include "zelk/Exception.h"
#include "zelk_fuzz.h"

namespace clipboardfuzz {

// The stylesheet the XML service saves through: the identity transform,
// indented, as the shipped one.
inline constexpr char kPrettyPrint[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n"
    "  <xsl:output method=\"xml\" indent=\"yes\" encoding=\"UTF-8\"/>\n"
    "  <xsl:template match=\"@* | node()\"><xsl:copy><xsl:apply-templates select=\"@* | node()\"/></xsl:copy>"
    "</xsl:template>\n"
    "</xsl:stylesheet>\n";

// One line a value, "[Channel: ]Function|Parameter|Attribute = text".
inline std::wstring line(const zelk::Attributes& value) {
  std::wstring text;
  if (const zelk::Attribute* channel = value.lookup("Channel")) text = channel->getValueAsString() + L": ";
  return text + value.find("Function").getValueAsString() + L"|" + value.find("Parameter").getValueAsString() + L"|" +
         value.find("Attribute").getValueAsString() + L" = " + clipboard::valueText(value.find("Value"), nullptr);
}

// The entry's values as lines; with roundTrip, in the order a store and a
// load give them back: the values of no function and no parameter that lead
// the entry are written into its own "Attributes", which a reader gives back
// after the other values of the entry itself (and before the channels').
inline std::vector<std::wstring> lines(const clipboard::ClipboardEntry& entry, bool roundTrip) {
  std::vector<std::wstring> leading, own, channels;
  const std::unique_ptr<zelk::DynamicCollectionConstIterator<clipboard::ClipboardValue>> it(entry.values().iterator());
  for (; !it->atEnd(); it->next()) {
    const zelk::Attributes& value = it->current()->getAttributes();
    if (value.contains("Channel"))
      channels.push_back(line(value));
    else if (roundTrip && own.empty() && value.find("Function").getValueAsString().empty() &&
             value.find("Parameter").getValueAsString().empty())
      leading.push_back(line(value));
    else
      own.push_back(line(value));
  }
  own.insert(own.end(), leading.begin(), leading.end());
  own.insert(own.end(), channels.begin(), channels.end());
  return own;
}

struct Entry {
  std::string name;
  std::wstring effectType;
  std::vector<std::wstring> values;
  bool operator==(const Entry&) const = default;
};

class Harness {
 public:
  explicit Harness(const std::filesystem::path& folder)
      : folder_(folder), service_(xml::createXmlService(L"Di6", plat::fromUtf8(folder.string()))) {
    std::ofstream(folder_ / "PrettyPrint.xsl", std::ios::binary) << kPrettyPrint;
    root_.services().xml = service_.get();
  }

  void run(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path input = folder_ / "input.xml";
    zelkfuzz::writeFile(input, data, size);
    for (const char* type : {"", "FX", "OutputChannel"}) {
      clipboard::ClipboardEntriesImpl& entries = root_.entryList();
      if (!load(plat::fromUtf8(input.string()), type)) {
        zelkfuzz::check(entries.empty());  // nothing of a document read in part
        continue;
      }
      // What storing the names in order writes: the first entry of each name.
      std::vector<std::wstring> names;
      std::vector<Entry> expected;
      const std::unique_ptr<zelk::DynamicCollectionConstIterator<clipboard::ClipboardEntry>> it(
          std::as_const(entries).iterator());
      for (; !it->atEnd(); it->next())
        names.push_back(plat::fromUtf8(it->current()->getName()));
      for (const std::wstring& name : names)
        expected.push_back(entryOf(entries.get(plat::toUtf8(name)), true));
      const std::vector<Entry> again = storeAndLoad(names, type);
      zelkfuzz::check(again == expected);
      // Once stored, the form is fixed.
      std::vector<std::wstring> storedNames;
      for (const Entry& entry : again)
        storedNames.push_back(plat::fromUtf8(entry.name));
      zelkfuzz::check(storeAndLoad(storedNames, type) == again);
      clearAll();
    }
  }

 private:
  static Entry entryOf(const clipboard::ClipboardEntry& entry, bool roundTrip) {
    const zelk::Attribute* effectType = entry.getAttributes().lookup("EffectType");
    return {entry.getName(), effectType != nullptr ? effectType->getValueAsString() : L"", lines(entry, roundTrip)};
  }

  // Whether the document was read; what a bad one throws is the XML
  // service's (or the clipboard's refusal), a zelk::Exception, or the DOM
  // layer's std::exception.
  bool load(const std::wstring& path, const char* type) {
    try {
      root_.entryList().loadEntries(path, type);
      return true;
    } catch (const zelk::Exception&) {
    } catch (const std::exception&) {
    }
    return false;
  }

  std::vector<Entry> storeAndLoad(const std::vector<std::wstring>& names, const char* type) {
    const std::wstring stored = plat::fromUtf8((folder_ / "stored.xml").string());
    root_.entryList().storeEntries(names, stored);
    clearAll();
    zelkfuzz::check(load(stored, type));
    std::vector<Entry> read;
    const std::unique_ptr<zelk::DynamicCollectionConstIterator<clipboard::ClipboardEntry>> it(
        std::as_const(root_.entryList()).iterator());
    for (; !it->atEnd(); it->next())
      read.push_back(entryOf(*it->current(), false));
    return read;
  }

  void clearAll() {
    clipboard::ClipboardEntriesImpl& entries = root_.entryList();
    while (!entries.empty()) {
      const std::unique_ptr<zelk::DynamicCollectionIterator<clipboard::ClipboardEntry>> it(entries.iterator());
      entries.remove(it->current()->getName());
    }
  }

  std::filesystem::path folder_;
  std::unique_ptr<xml::XmlService> service_;
  clipboard::ClipboardImpl root_;
};

}  // namespace clipboardfuzz
