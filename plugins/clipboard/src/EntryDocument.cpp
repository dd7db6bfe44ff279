/*
 * Converts clipboard entries to and from their XML form. An entry holds its values as a flat
 * sequence; writeEntry nests them into channels, functions and parameters by comparing each value
 * with the one before, and EntryReader walks that nesting to append them one by one again. A
 * document must be loaded, as loadEntryDocument does, before readEntries or readEntry looks into
 * it. Both return new entries that the caller owns, and a refusal partway discards what was read
 * so far.
 */
#include "EntryDocument.h"

#include <charconv>
#include <optional>

#include "HashLookupAccess.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "xml/Document.h"
#include "xml/Exceptions.h"
#include "xml/Node.h"
#include "zelk/Attribute.h"
#include "zelk/ExceptionImpl.h"

namespace clipboard {
namespace {

// Refused as the XML service refuses a file it cannot read, so a caller
// handles a hostile document as it handles a broken one.
class RefusedDocument final : public ExceptionImpl<xml::OpenFailedException> {
 public:
  RefusedDocument(const std::wstring& path, const std::wstring& reason)
      : ExceptionImpl(L"Loading XML-file " + path + L" failed. " + reason) {}
};

std::wstring wide(const std::string& text) { return plat::fromUtf8(text); }

// Element names are ASCII: their paths take the narrow forms, which the
// service walks without a conversion.
std::wstring childText(const xml::Node& node, const char* child) {
  return node.findNode(std::string(child))->getValueAsString();
}

std::string required(const xml::Node& node, const char* child) { return plat::toUtf8(childText(node, child)); }

template <class F>
void forEachChild(const xml::Node& parent, const char* name, F&& f) {
  // The node given to f is a temporary that ends with the call, so f must copy what it needs and
  // not keep the reference.
  const std::unique_ptr<xml::Nodes> nodes = parent.findNodes(std::string(name));
  const std::int32_t count = nodes->getCount();
  for (std::int32_t i = 0; i < count; ++i)
    f(*nodes->getAt(i));
}

// As a stream writes it by default (six significant digits, "%g"), which
// other consoles' documents hold too.
std::wstring doubleText(double value) {
  // Ample for six significant digits with sign and exponent, so the result's error code needs no
  // test. 1234567.0 becomes "1.23457e+06" and 0.5 becomes "0.5": further digits are lost on
  // storing.
  char digits[32];
  const auto written = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 6);
  return std::wstring(digits, written.ptr);
}

// Reads the entries of one document into entries of their own; nothing
// reaches the clipboard until the caller adds them.
class EntryReader {
 public:
  // The path is held by reference, for the messages, and must outlive the reader. The services
  // pointer is passed on to each entry.
  EntryReader(const ClipboardServices* services, const std::wstring& path) : services_(services), path_(path) {}

  std::unique_ptr<ClipboardEntryImpl> entry(const xml::Node& node, const std::string& name,
                                            const std::string& libraryType) {
    auto entry = std::make_unique<ClipboardEntryImpl>(name, services_);
    const ValueNames own(std::nullopt, {}, {});
    // The entry's own values are read before those of the channels, the order writeEntry needs if
    // the entry is stored again.
    functions(*entry, *node.findNode(std::string("Functions")), own);
    // writeEntry stores the values but not the entry's own attributes, so the effect type has to
    // come from the library type. Any other type, such as the empty one readEntry passes, leaves
    // the entry without "EffectType".
    if (libraryType == "FX")
      entry->getAttributes().add("EffectType", std::wstring(L"Reverix"));
    else if (libraryType == "OutputChannel")
      entry->getAttributes().add("EffectType", std::wstring(L"Graphic EQ"));
    // These values follow those of the functions, even if they came first when written, so the
    // index that names a value can change between storing and loading.
    if (node.hasNode(std::string("Attributes"))) {
      forEachChild(*node.findNode(std::string("Attributes")), "Attribute",
                   [&](const xml::Node& attribute) { value(*entry, own, attribute); });
    }
    // Optional, since writeEntry creates "Channels" at the first contribution; "Functions" above
    // is always written and is looked up without a test.
    if (node.hasNode(std::string("Channels"))) {
      forEachChild(*node.findNode(std::string("Channels")), "Channel", [&](const xml::Node& channel) {
        const ValueNames source(childText(channel, "Name"), {}, {});
        functions(*entry, *channel.findNode(std::string("Functions")), source);
      });
    }
    return entry;
  }

 private:
  // A channel's functions give its values, also for a channel of an empty
  // name: the writer keeps them apart from the entry's own values.
  void functions(ClipboardEntryImpl& entry, const xml::Node& node, const ValueNames& channel) {
    forEachChild(node, "Function", [&](const xml::Node& function) {
      // Made once per "Function" element and handed down, so the values below it share one
      // function text.
      const ValueNames functionNames = channel.withFunction(childText(function, "Name"), {});
      forEachChild(*function.findNode(std::string("Parameters")), "Parameter", [&](const xml::Node& parameter) {
        const ValueNames names = functionNames.withParameter(childText(parameter, "Name"));
        forEachChild(*parameter.findNode(std::string("Attributes")), "Attribute",
                     [&](const xml::Node& attribute) { value(entry, names, attribute); });
      });
    });
  }

  // The most numerous element: its children are looked at once, and looked
  // up by name only when they are not "Name" and "Value" in that order.
  void value(ClipboardEntryImpl& entry, const ValueNames& names, const xml::Node& attribute) {
    std::wstring name, text;
    const std::unique_ptr<xml::Nodes> children = attribute.getChildNodes();
    if (children->getCount() == 2) {
      const std::unique_ptr<xml::Node> first = children->getAt(0);
      const std::unique_ptr<xml::Node> second = children->getAt(1);
      if (first->getNameNarrow() == "Name" && second->getNameNarrow() == "Value") {
        name = first->getValueAsString();
        text = second->getValueAsString();
      }
    }
    // Also reached when the quick path read two empty texts, which are then merely read again. A
    // named attribute with an empty value, such as "Label" and "", does not come here.
    if (name.empty() && text.empty()) {
      name = childText(attribute, "Name");
      text = childText(attribute, "Value");
    }
    // Tested before the value is added, so an entry may hold exactly the maximum and the next
    // value refuses the whole document.
    if (entry.values().size() >= kMaximumEntryValues) {
      throw RefusedDocument(path_, L"The entry \"" + wide(entry.getName()) + L"\" holds more than " +
                                       std::to_wstring(kMaximumEntryValues) + L" values.");
    }
    entry.valueList().append(names, name, text);
  }

  const ClipboardServices* services_;
  const std::wstring& path_;
};

// The entries lie at ClipboardLibrary, ClipboardEntries, ClipboardEntry; writeEntry expects the
// middle one as its parent node.
std::unique_ptr<xml::Nodes> entryNodes(const xml::Document& document) {
  return document.findNode(std::wstring(L"ClipboardLibrary"))
      ->findNode(std::string("ClipboardEntries"))
      ->findNodes(std::string("ClipboardEntry"));
}

}  // namespace

std::wstring valueText(const zelk::Attribute& value, const HashLookupAccess* hashes) {
  // The type itself is not stored: a long 5 is written as "5" and comes back as a text. A type
  // without a case gives an empty text.
  switch (value.getType()) {
    case zelk::kTypeLong:
      return std::to_wstring(value.getValueAsLong());
    case zelk::kTypeDouble:
      return doubleText(value.getValueAsDouble());
    case zelk::kTypeString:
      return value.getValueAsString();
    case zelk::kTypeItemReference:
      return hashes != nullptr ? hashes->textOf(value.getValueAsItemReference()) : std::wstring();
    default:
      return {};
  }
}

// Opens an element when a name differs from the previous value's. Own values ("", "", A), ("EQ",
// "Gain", B), ("EQ", "Gain", C), ("EQ", "Freq", D) put A under the entry's "Attributes", open
// function "EQ" with parameter "Gain" for B, add C beside it, and open parameter "Freq" in the
// same function for D. Equal names that are not neighbours get separate elements.
void writeEntry(xml::Node& entries, const ClipboardEntry& entry, const HashLookupAccess* hashes) {
  const std::unique_ptr<xml::Node> element = entries.appendChild(std::wstring(L"ClipboardEntry"));
  element->appendChild(std::wstring(L"Name"), wide(entry.getName()));
  std::unique_ptr<xml::Node> functions = element->appendChild(std::wstring(L"Functions"));
  std::unique_ptr<xml::Node> attributes = element->appendChild(std::wstring(L"Attributes"));
  std::unique_ptr<xml::Node> channels;
  std::unique_ptr<xml::Node> parameters;  // of the last "Function"; none yet
  std::optional<std::wstring> channel;    // none open yet
  std::wstring function, parameter;
  bool parameterOpen = true;  // the empty parameter is current until a function opens

  const std::unique_ptr<zelk::DynamicCollectionConstIterator<ClipboardValue>> it(entry.values().iterator());
  for (; !it->atEnd(); it->next()) {
    const ValueFields value = ClipboardValueImpl::fieldsOf(*it->current());
    if (value.function == nullptr || value.parameter == nullptr || value.attribute == nullptr || value.value == nullptr)
      continue;  // a value of another class without all its fields
    // A value without a channel leaves the open one as it is, so the entry's own values must all
    // come before the first contribution.
    if (const zelk::Attribute* source = value.channel) {
      if (!channels) channels = element->appendChild(std::wstring(L"Channels"));
      // While no channel is open the optional is empty and differs from any text, so a channel
      // with an empty name is opened too.
      if (source->getValueAsString() != channel) {
        channel = source->getValueAsString();
        const std::unique_ptr<xml::Node> channelElement = channels->appendChild(std::wstring(L"Channel"));
        channelElement->appendChild(std::wstring(L"Name"), *channel);
        functions = channelElement->appendChild(std::wstring(L"Functions"));
        // Forgets the previous channel's place. Otherwise a first value in "Send", when the last
        // channel also ended in "Send", would be added to that channel's function.
        function.clear();
        parameters.reset();
        parameterOpen = false;
      }
    }
    const std::wstring& valueFunction = value.function->getValueAsString();
    const bool openFunction = valueFunction != function;
    if (openFunction) {
      function = valueFunction;
      // The next function may begin with the same parameter name, for example "Level" after
      // "Level", and still needs a "Parameter" of its own.
      parameterOpen = false;
    }
    const std::wstring& valueParameter = value.parameter->getValueAsString();
    if (!parameterOpen || valueParameter != parameter) {
      // A parameter without a function to hold it (an empty function name
      // right after a channel began, or before any function) opens one.
      if (openFunction || !parameters) {
        const std::unique_ptr<xml::Node> functionElement = functions->appendChild(std::wstring(L"Function"));
        functionElement->appendChild(std::wstring(L"Name"), function);
        parameters = functionElement->appendChild(std::wstring(L"Parameters"));
      }
      parameter = valueParameter;
      parameterOpen = true;
      const std::unique_ptr<xml::Node> parameterElement = parameters->appendChild(std::wstring(L"Parameter"));
      parameterElement->appendChild(std::wstring(L"Name"), parameter);
      attributes = parameterElement->appendChild(std::wstring(L"Attributes"));
    }
    const std::unique_ptr<xml::Node> attribute = attributes->appendChild(std::wstring(L"Attribute"));
    attribute->appendChild(std::wstring(L"Name"), value.attribute->getValueAsString());
    attribute->appendChild(std::wstring(L"Value"), valueText(*value.value, hashes));
  }
}

void loadEntryDocument(xml::Document& document, const std::wstring& path) {
  // Tested before loading, so an oversized file is never parsed. A file of exactly the maximum
  // passes; a folder, or a path without file information, is left for load() to deal with. The
  // shift turns bytes into megabytes: 3145728 >> 20 is 3.
  if (const auto info = plat::fs::fileInfo(path); info && !info->isFolder && info->size > kMaximumDocumentBytes) {
    throw RefusedDocument(path, L"The file is larger than " + std::to_wstring(kMaximumDocumentBytes >> 20) + L" MB.");
  }
  document.load(path);
}

ReadEntries readEntries(const xml::Document& document, const std::string& libraryType,
                        const ClipboardServices* services, const std::wstring& path) {
  ReadEntries read;
  EntryReader reader(services, path);
  const std::unique_ptr<xml::Nodes> nodes = entryNodes(document);
  for (std::int32_t i = 0; i < nodes->getCount(); ++i) {
    const std::unique_ptr<xml::Node> node = nodes->getAt(i);
    // Entries of the same name are kept side by side here, in document order.
    read.push_back(reader.entry(*node, required(*node, "Name"), libraryType));
  }
  return read;
}

// Takes the first entry whose name matches exactly, in UTF-8, and ignores later ones of that name.
// The result holds one entry, or none when the name is not found, which the caller has to test.
// Values of entries that do not match are not read, so their size cannot cause a refusal.
ReadEntries readEntry(const xml::Document& document, const std::string& name, const ClipboardServices* services,
                      const std::wstring& path) {
  ReadEntries read;
  EntryReader reader(services, path);
  const std::unique_ptr<xml::Nodes> nodes = entryNodes(document);
  for (std::int32_t i = 0; i < nodes->getCount(); ++i) {
    const std::unique_ptr<xml::Node> node = nodes->getAt(i);
    if (required(*node, "Name") == name) {
      read.push_back(reader.entry(*node, name, std::string()));
      break;
    }
  }
  return read;
}

}  // namespace clipboard
