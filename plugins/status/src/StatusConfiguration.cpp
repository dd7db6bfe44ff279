/*
 * Walks the document from categories through parameters to attributes and fills the given tree on
 * the way: a category or parameter is added once its name is read and found new, before its
 * children are read. Each level passes its Place down by value, so a fault names the element it
 * lies in and the next sibling starts from the parent's place again. An attribute's type word
 * picks, from one table, the function that reads its value and adds it. The first fault ends the
 * whole read by exception.
 */
#include "StatusConfiguration.h"

#include <functional>
#include <memory>

#include "platform/text.h"
#include "xml/Node.h"
#include "zelk/Attribute.h"
#include "zelk/Exception.h"

namespace {

// Where in the file a fault lies, for the message.
struct Place {
  std::string category;
  std::string parameter;
  std::string attribute;

  std::string describe() const {
    std::string text = "category '" + category + "'";
    if (category.empty()) {
      return "a category without a name";
    }
    if (!parameter.empty()) {
      text += ", parameter '" + parameter + "'";
    }
    if (!attribute.empty()) {
      text += ", attribute '" + attribute + "'";
    }
    return text;
  }
};

[[noreturn]] void refuse(const Place& place, const std::string& fault) {
  throw StatusConfigurationError(place.describe() + ": " + fault);
}

// Runs one level's reading; a missing element or a value of the wrong type
// below it is reported with the place it was found.
template <class F>
void within(const Place& place, F&& read) {
  // The place is read only when a fault is reported. A name that could not be read leaves its
  // field empty, so the message names the parent: an attribute without "Name" in parameter "B" of
  // category "A" gives "category 'A', parameter 'B': ...".
  try {
    read();
  } catch (const zelk::Exception& error) {
    refuse(place, plat::toUtf8(error.getMessage()));
  }
}

// Has to run before the add, because add itself accepts a second item of the same name.
template <class Collection>
void refuseDuplicate(const Collection& collection, const std::string& name, const Place& place, const char* kind) {
  if (collection.contains(name)) {
    refuse(place, std::string("a second ") + kind + " of this name");
  }
}

std::string nameOf(const xml::Node& element) { return element.findNode("Name")->getValueAsStringNarrow(); }

// Keeps document order, duplicates included; no value elements give an empty container.
template <class Container, class Read>
Container valuesOf(const xml::Nodes& values, Read read) {
  Container container;
  for (std::int32_t i = 0; i < values.getCount(); ++i) {
    container.push_back(read(*values.getAt(i)));
  }
  return container;
}

// The return types of these three matter: they select the overload of Attributes::add in
// singleValue, and so the type of the attribute.
std::int32_t asLong(const xml::Node& value) { return value.getValueAsLong(); }
double asDouble(const xml::Node& value) { return value.getValueAsDouble(); }
std::wstring asString(const xml::Node& value) { return value.getValueAsString(); }

// The nine type words, compared in lower case, each with the way it reads
// its value elements and adds the attribute.
using Adder = std::function<void(zelk::Attributes&, const std::string&, const xml::Node&)>;

template <class Container, class Read>
Adder multiValue(Read read) {
  return [read](zelk::Attributes& attributes, const std::string& name, const xml::Node& element) {
    attributes.add(name, valuesOf<Container>(*element.findNodes("InitialValues/InitialValue"), read));
  };
}

template <class Read>
Adder singleValue(Read read) {
  return [read](zelk::Attributes& attributes, const std::string& name, const xml::Node& element) {
    attributes.add(name, read(*element.findNode("InitialValue")));
  };
}

// The table is built on the first call and lives until the program ends, so the returned pointer
// stays valid. Null means an unknown word; "LongArray" is lowered to "longarray" and finds its
// row.
const Adder* adderFor(const std::wstring& typeWord) {
  static const std::pair<const wchar_t*, Adder> adders[] = {
      {L"long", singleValue(asLong)},
      {L"double", singleValue(asDouble)},
      {L"string", singleValue(asString)},
      {L"longarray", multiValue<zelk::LongArray>(asLong)},
      {L"doublearray", multiValue<zelk::DoubleArray>(asDouble)},
      {L"stringarray", multiValue<zelk::StringArray>(asString)},
      {L"longlist", multiValue<zelk::LongList>(asLong)},
      {L"doublelist", multiValue<zelk::DoubleList>(asDouble)},
      {L"stringlist", multiValue<zelk::StringList>(asString)},
  };
  const std::wstring word = plat::asciiLower(typeWord);
  for (const auto& [name, adder] : adders) {
    if (word == name) {
      return &adder;
    }
  }
  return nullptr;
}

void readAttribute(const xml::Node& element, zelk::Attributes& attributes, Place place) {
  within(place, [&] { place.attribute = nameOf(element); });
  refuseDuplicate(attributes, place.attribute, place, "attribute");
  std::wstring typeWord;
  within(place, [&] { typeWord = element.findNode("Type")->getValueAsString(); });
  const Adder* adder = adderFor(typeWord);
  if (adder == nullptr) {
    refuse(place, "unknown type word '" + plat::toUtf8(typeWord) + "'");
  }
  // The value is converted before add is called, so one of the wrong type leaves no attribute
  // behind.
  within(place, [&] { (*adder)(attributes, place.attribute, element); });
}

// Reads each element of the group (a child of element) in document order.
template <class Read>
void readEach(const xml::Node& element, const char* group, const char* member, const Place& place, Read read) {
  std::unique_ptr<xml::Nodes> members;
  // Only the lookup of the members runs inside within; each read reports its own faults, with the
  // deeper place.
  within(place, [&] { members = element.findNode(group)->findNodes(member); });
  for (std::int32_t i = 0; i < members->getCount(); ++i) {
    read(*members->getAt(i));
  }
}

void readParameter(const xml::Node& element, status::Parameters& parameters, Place place) {
  within(place, [&] { place.parameter = nameOf(element); });
  refuseDuplicate(parameters, place.parameter, place, "parameter");
  // The reference leads into the parameter just added, so the attributes land directly in the
  // tree.
  zelk::Attributes& attributes = parameters.add(place.parameter).getAttributes();
  readEach(element, "Attributes", "Attribute", place,
           [&](const xml::Node& attribute) { readAttribute(attribute, attributes, place); });
}

void readCategory(const xml::Node& element, status::Categories& categories) {
  Place place;
  within(place, [&] { place.category = nameOf(element); });
  refuseDuplicate(categories, place.category, place, "category");
  status::Parameters& parameters = categories.add(place.category).parameters();
  readEach(element, "Parameters", "Parameter", place,
           [&](const xml::Node& parameter) { readParameter(parameter, parameters, place); });
}

}  // namespace

void readStatusConfiguration(const xml::Document& document, status::Categories& categories) {
  // Outside within, since no category is known yet: a missing element here keeps its own exception
  // type.
  const auto list = document.findNode(L"Status")->findNode("Categories")->findNodes("Category");
  for (std::int32_t i = 0; i < list->getCount(); ++i) {
    readCategory(*list->getAt(i), categories);
  }
}
