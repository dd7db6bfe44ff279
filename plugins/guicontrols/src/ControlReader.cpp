/*
 * Turns the control definition files into control types below the given root. loadControlTypes
 * loads the listed files in turn and hands each to readControlFile, which calls readControl once
 * for a plain control and once per member of a name range. A member's number travels down as
 * index; 0 means no range member, and texts then stay unsubstituted. One PathExpansionContext
 * serves the whole run: its element names the place being read, so it must be set before the step
 * that may throw. The readers signal failure by exceptions, which loadControlTypes turns into a
 * report and the answer false.
 */
#include "ControlReader.h"

#include <charconv>
#include <memory>
#include <regex>
#include <utility>

#include "GuiControlsTree.h"
#include "PathExpansion.h"
#include "graphicalui/AttributeElement.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "xml/ConfigurationFolder.h"
#include "xml/Document.h"
#include "xml/Exceptions.h"
#include "xml/Node.h"
#include "xml/Xml.h"
#include "xml/ZelkXml.h"
#include "zelk/Exception.h"

namespace guicontrols {

namespace {

// Keeps only the low byte of each character, so a character above 0xFF does not survive the
// conversion.
std::string narrowed(const std::wstring& text) {
  std::string out;
  out.reserve(text.size());
  for (wchar_t c : text)
    out += static_cast<char>(c);
  return out;
}

bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// The leading decimal number of the text (blanks before it skipped); none
// when it does not start with one or has more than nine digits.
std::optional<std::int64_t> leadingNumber(std::wstring_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == L' ' || text[i] == L'\t'))
    ++i;
  bool negative = false;
  // Steps over one sign at most. A second sign or a blank behind it leaves no digit to read, so
  // "+-2" and "- 2" both give none.
  if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
  std::int64_t value = 0;
  std::size_t digits = 0;
  for (; i < text.size() && isDigit(text[i]); ++i, ++digits) {
    // Leading zeros count as digits too. Since nameRangeOf also limits range numbers to nine
    // digits, the product formed in substituteIndex for a range member stays below 10^18 and fits
    // 64 bits.
    if (digits == 9) return std::nullopt;
    value = value * 10 + (text[i] - L'0');
  }
  if (digits == 0) return std::nullopt;
  return negative ? -value : value;
}

// The caller owns the node. Used as a temporary it lives until the end of the full expression,
// which covers a call it is passed to, but a node needed longer must be kept in a variable.
std::unique_ptr<xml::Node> child(const xml::Node& node, const char* path) { return node.findNode(std::string(path)); }
bool has(const xml::Node& node, const char* path) { return node.hasNode(std::string(path)); }

void addConstant(zelk::Attributes& attributes, const xml::Node& constant, std::int64_t index) {
  const std::wstring type = child(constant, "Type")->getValueAsString();
  // This type is compared exactly and handled before "Value" is looked up, so such a constant
  // needs no value element. The remaining types are compared in lower case, and a type that
  // matches none adds no "Constant".
  if (type == L"StripIndex") {
    attributes.add("Constant", std::wstring(L"%stripindex%"));
    return;
  }
  const std::unique_ptr<xml::Node> value = child(constant, "Value");
  const std::wstring word = plat::asciiLower(type);
  if (word == L"long") {
    attributes.add("Constant", value->getValueAsLong());
  } else if (word == L"double") {
    attributes.add("Constant", value->getValueAsDouble());
  } else if (word == L"string") {
    std::wstring text = value->getValueAsString();
    // Among the constants only a plain string takes the member's number; the array types use their
    // text as it stands.
    if (index != 0) substituteIndex(text, index);
    attributes.add("Constant", text);
  } else if (word == L"longarray") {
    zelk::LongArray values;
    for (const std::wstring& element : listElements(value->getValueAsString()))
      values.push_back(listLong(element));
    attributes.add("Constant", values);
  } else if (word == L"doublearray") {
    zelk::DoubleArray values;
    for (const std::wstring& element : listElements(value->getValueAsString()))
      values.push_back(listDouble(element));
    attributes.add("Constant", values);
  } else if (word == L"stringarray") {
    attributes.add("Constant", zelk::StringArray(listElements(value->getValueAsString())));
  }
}

void readProperty(PropertyImpl& property, const xml::Node& element, PathExpansionContext& context, std::int64_t index) {
  zelk::Attributes& attributes = property.getAttributes();
  attributes.add("Id", child(element, "Id")->getValueAsLong());
  if (has(element, "Constant")) addConstant(attributes, *child(element, "Constant"), index);
  if (has(element, "Attribute")) {
    std::wstring path = child(element, "Attribute")->getValueAsString();
    // The number has to be in place before the expansion, which then sees the final path of this
    // member.
    if (index != 0) substituteIndex(path, index);
    expandAttributePath(attributes, narrowed(path), context);
  }
  // Inside a conversion the type is read without a test, while the table and the parameter
  // attribute are optional.
  if (has(element, "Conversion")) {
    if (has(element, "Conversion/Table"))
      attributes.add("ConversionTable", child(element, "Conversion/Table")->getValueAsString());
    attributes.add("ConversionType", child(element, "Conversion/Type")->getValueAsString());
    if (has(element, "Conversion/ParameterAttribute"))
      attributes.add("ConversionParameterAttribute",
                     child(element, "Conversion/ParameterAttribute")->getValueAsString());
  }
  if (has(element, "TactronixElement"))
    attributes.add("TactronixElement", child(element, "TactronixElement")->getValueAsString());
}

void addDestination(TactronixElementImpl& element, const std::string& name, std::wstring value, std::int64_t index) {
  // Works on the function's own copy of the text. Variables such as "%0%" do not start with "%n",
  // so they stay for substituteVariables to fill later.
  if (index != 0) substituteIndex(value, index);
  element.destinations().create(name).getAttributes().add("Value", value);
}

void readTactronixElement(ControlTypeImpl& type, const xml::Node& node, std::int64_t index) {
  TactronixElementImpl& element = type.tactronixElements().create(child(node, "Type")->getTextNarrow());
  // A single "Destination" is short for a list with the one mode "Default"; when it is present,
  // "Destinations" is not read.
  if (has(node, "Destination")) {
    addDestination(element, "Default", child(node, "Destination")->getValueAsString(), index);
    return;
  }
  const std::unique_ptr<xml::Nodes> destinations = child(node, "Destinations")->getChildNodes();
  for (std::int32_t i = 0; i < destinations->getCount(); ++i) {
    const std::unique_ptr<xml::Node> destination = destinations->getAt(i);
    addDestination(element, child(*destination, "Name")->getValueAsStringNarrow(),
                   child(*destination, "Value")->getValueAsString(), index);
  }
}

}  // namespace

// Splits "Fader{1-24}" into prefix "Fader", first 1, last 24 and an empty suffix; the only other
// suffix is "{NoChannel}". The prefix matches greedily, so of several brace groups the last
// possible one is the range: "A{1-2}{3-4}" has the prefix "A{1-2}". The first number is built of
// the digits 1 to 9 alone and so is never 0, the index that stands for no range member.
std::optional<NameRange> nameRangeOf(const std::string& name) {
  static const std::regex range(R"((.+)\{([1-9]+)-(\d+)\}(\{NoChannel\}|(?:)))");
  std::smatch match;
  if (!std::regex_match(name, match, range)) return std::nullopt;
  // Nine digits fit 32 bits, so neither conversion below can throw or lose digits. A longer number
  // makes the name a plain one.
  if (match[2].length() > 9 || match[3].length() > 9) return std::nullopt;
  NameRange result;
  result.prefix = match[1];
  result.first = static_cast<std::uint32_t>(std::stoul(match[2]));
  result.last = static_cast<std::uint32_t>(std::stoul(match[3]));
  result.suffix = match[4];
  return result;
}

// Replaces each "%n%" and "%n<operator><number>%" in place. With n = 3, "Fader %n*2%" has its
// start at 6 and the operator at 8; the operand "2" gives 6 and the text becomes "Fader 6".
void substituteIndex(std::wstring& text, std::int64_t n) {
  std::size_t position = 0;
  while ((position = text.find(L"%n", position)) != std::wstring::npos) {
    const std::size_t start = position;
    const std::size_t after = start + 2;
    std::int64_t value = n;
    std::size_t end = 0;  // one past the placeholder
    if (after < text.size() && text[after] == L'%') {
      end = after + 1;
    } else {
      const std::size_t close = after < text.size() ? text.find(L'%', after + 1) : std::wstring::npos;
      // No "%" follows from here on, so no later placeholder could be complete either.
      if (close == std::wstring::npos) return;  // no closing mark: the rest stays
      const std::wstring_view operand(text.data() + after + 1, close - after - 1);
      const std::optional<std::int64_t> number = leadingNumber(operand);
      if (!number)
        throw LoadError("the index placeholder \"" + narrowed(text.substr(start, close + 1 - start)) +
                        "\" has no number after its operator");
      switch (text[after]) {
        case L'*':
          value = n * *number;
          break;
        case L'+':
          value = n + *number;
          break;
        case L'-':
          value = n - *number;
          break;
        case L'/':
          if (*number == 0)
            throw LoadError("the index placeholder \"" + narrowed(text.substr(start, close + 1 - start)) +
                            "\" divides by 0");
          // Integer division cuts toward zero: n = 7 with "%n/2%" gives 3.
          value = n / *number;
          break;
        default:
          break;
      }
      end = close + 1;
    }
    const std::wstring replacement = plat::widenBytes(std::to_string(value));
    text.replace(start, end - start, replacement);
    // Continues behind the inserted number, so the scan always moves forward and ends even where
    // the text grows.
    position = start + replacement.size();
  }
}

// Braces and bars all act as plain separators and empty pieces are dropped, so "{1||2}" gives "1"
// and "2" and an empty text gives no elements.
std::vector<std::wstring> listElements(const std::wstring& text) {
  std::vector<std::wstring> elements;
  std::size_t begin = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    // The end of the text counts as a separator, which picks up a last element without a closing
    // brace.
    if (i == text.size() || text[i] == L'{' || text[i] == L'|' || text[i] == L'}') {
      if (i > begin) elements.push_back(text.substr(begin, i - begin));
      begin = i + 1;
    }
  }
  return elements;
}

// Never fails: blank, unreadable or out-of-range text gives 0, because from_chars leaves the value
// untouched on an error. Text after the number is ignored, so "12 dB" gives 12.
std::int32_t listLong(const std::wstring& element) {
  std::string ascii = narrowed(element);
  const std::size_t first = ascii.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return 0;
  const char* begin = ascii.data() + first;
  // from_chars accepts a minus but no plus sign and skips no blanks, hence both are stepped over
  // by hand.
  if (*begin == '+') ++begin;
  std::int32_t value = 0;
  std::from_chars(begin, ascii.data() + ascii.size(), value);
  return value;
}

// Follows the same rules as listLong, with 0.0 for text that gives no number.
double listDouble(const std::wstring& element) {
  std::string ascii = narrowed(element);
  const std::size_t first = ascii.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return 0.0;
  const char* begin = ascii.data() + first;
  if (*begin == '+') ++begin;
  double value = 0.0;
  std::from_chars(begin, ascii.data() + ascii.size(), value);
  return value;
}

// Creates the type first and fills it afterwards, so an exception on the way leaves a partly
// filled type in the root.
ControlTypeImpl& readControl(const std::string& name, const xml::Node& control, GuiControlsImpl& root,
                             PathExpansionContext& context, std::int64_t index) {
  context.element = "Control \"" + name + "\"";
  ControlTypeImpl& type = root.controlTypes().create(name);
  type.getAttributes().add("Type", plat::widenSignedBytes(child(control, "Type")->getTextNarrow()));
  if (has(control, "Attributes")) {
    const std::unique_ptr<xml::Nodes> declared = child(control, "Attributes")->findNodes(std::string("Attribute"));
    for (std::int32_t i = 0; i < declared->getCount(); ++i) {
      context.element = "Control \"" + name + "\", Attribute " + std::to_string(i + 1);
      graphicalui::addAttributeElement(*declared->getAt(i), type.getAttributes());
    }
  }
  context.element = "Control \"" + name + "\", Properties";
  const std::unique_ptr<xml::Nodes> properties = child(control, "Properties")->findNodes(std::string("Property"));
  for (std::int32_t i = 0; i < properties->getCount(); ++i) {
    const std::unique_ptr<xml::Node> element = properties->getAt(i);
    context.element = "Control \"" + name + "\", Property " + std::to_string(i + 1);
    PropertyImpl& property = type.properties().create(child(*element, "Id")->getTextNarrow());
    readProperty(property, *element, context, index);
  }
  if (has(control, "TactronixElements")) {
    const std::unique_ptr<xml::Nodes> elements =
        child(control, "TactronixElements")->findNodes(std::string("TactronixElement"));
    for (std::int32_t i = 0; i < elements->getCount(); ++i) {
      context.element = "Control \"" + name + "\", TactronixElement " + std::to_string(i + 1);
      readTactronixElement(type, *elements->getAt(i), index);
    }
  }
  return type;
}

void readControlFile(const xml::Document& document, GuiControlsImpl& root, PathExpansionContext& context) {
  const std::unique_ptr<xml::Nodes> controls = document.findNodes(std::wstring(L"Controls/Control"));
  for (std::int32_t i = 0; i < controls->getCount(); ++i) {
    const std::unique_ptr<xml::Node> control = controls->getAt(i);
    // Until the name is read, the position in the file, counted from 1, is all a failure report
    // can give.
    context.element = "Control " + std::to_string(i + 1);
    const std::string name = child(*control, "Name")->getTextNarrow();
    const std::optional<NameRange> range = nameRangeOf(name);
    if (!range) {
      readControl(name, *control, root, context, 0);
      continue;
    }
    // Each member reads the same element again under its own name: "Fader{1-3}" gives "Fader{1}",
    // "Fader{2}" and "Fader{3}". A range whose last number is below its first creates nothing.
    for (std::uint32_t n = range->first; n <= range->last && n >= range->first; ++n)
      readControl(range->prefix + "{" + std::to_string(n) + "}" + range->suffix, *control, root, context, n);
  }
}

bool loadControlTypes(zelk::Plugins& host, GuiControlsImpl& root,
                      const std::function<void(const std::wstring&)>& report, LoadReport* result) {
  std::wstring file;
  // Optional because it is made only after the XML service was found; fail can run before that and
  // therefore tests it.
  std::optional<PathExpansionContext> context;
  const auto fail = [&](const std::wstring& text) {
    std::wstring where;
    if (!file.empty()) where += L" File: " + file + L".";
    if (context && !context->element.empty()) where += L" Element: " + plat::widenSignedBytes(context->element) + L".";
    if (report) report(text + where);
    return false;
  };
  try {
    xml::Xml* service = xml::findXml(host);
    if (service == nullptr) return fail(L"The XML service is not loaded.");
    context.emplace(host);
    context->dropped = [](const std::string& path) {
      plat::debugOutput(L"GuiControls: no place in its list for " + plat::widenSignedBytes(path) + L"\n");
    };
    const std::wstring folder = host.getValue(L"MainDirectory") + L"\\system\\controls";
    const std::vector<std::wstring> files = xml::listConfigurationFiles(folder, [](const std::wstring& name) {
      plat::debugOutput(L"GuiControls: the folder " + name + L" is not read as a control definition file\n");
    });
    for (const std::wstring& path : files) {
      file = path;
      // Cleared so that a failure to load this file is not reported with the last element of the
      // file before it.
      context->element.clear();
      const std::unique_ptr<xml::Document> document = service->createDocument();
      document->load(path);
      readControlFile(*document, root, *context);
      // Counts only files read to their end, while the resolutions are handed over only when all
      // files succeeded.
      if (result != nullptr) ++result->files;
    }
    if (result != nullptr) result->resolutions = context->resolutions;
    return true;
  } catch (const zelk::Exception& error) {
    return fail(error.getMessage());
  } catch (const LoadError& error) {
    return fail(plat::widenSignedBytes(error.what()));
  } catch (const zelk::InvalidSearchString& error) {
    return fail(L"Invalid search element \"" + plat::widenSignedBytes(error.element) + L"\".");
  } catch (const std::exception& error) {
    return fail(plat::widenSignedBytes(error.what()));
  }
}

}  // namespace guicontrols
