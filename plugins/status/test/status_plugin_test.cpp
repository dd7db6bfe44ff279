// The plug-in on the shipped configuration: every configured attribute for
// each of the twelve models, the values that differ by model, the item paths,
// change policy 1 and the self test.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text.h"
#include "status_fixture.h"
#include "zelk/Attribute.h"
#include "zelk_test_env.h"

namespace {

const char* const kModels[] = {"Ke1", "Ke1k", "Ta2",  "Ru2r", "De2d", "Ke3k",
                               "Zo4", "Ze4v", "Ke5k", "Di6",  "Ta6r", "Ke7k"};

// One row of the configuration table, with the filters of its parameter and attribute.
struct Row {
  std::string category, parameter, parameterModels, attribute, attributeModels, type;
};

// Splits a trailing filter off a name: for "Mode [Ke5k]" the bracket pair starts at 4, so the name
// is the first 4 characters and the models are the 11 - 4 - 3 = 4 characters from position 6. The
// search runs from the end, so an earlier bracket stays part of the name. An empty field is caught
// by the first condition, before back() would be called on it.
std::pair<std::string, std::string> nameAndModels(const std::string& field) {
  const auto open = field.rfind(" [");
  if (open == std::string::npos || field.back() != ']') {
    return {field, ""};
  }
  return {field.substr(0, open), field.substr(open + 2, field.size() - open - 3)};
}

std::vector<Row> readTable() {
  std::vector<Row> rows;
  // A table that cannot be opened yields no rows, which then shows up as a mismatch with the tree
  // and not as an error here.
  std::ifstream table(zelktest::declared("ZELK_STATUS_TABLE"));
  for (std::string line; std::getline(table, line);) {
    if (line.empty() || line[0] == '#') {
      continue;
    }
    std::vector<std::string> fields;
    std::istringstream columns(line);
    for (std::string field; std::getline(columns, field, '\t');) {
      fields.push_back(field);
    }
    Row row;
    // at() throws on a line with fewer than four columns, so a damaged row stops the test instead
    // of reading past the fields. Further columns are ignored.
    row.category = fields.at(0);
    std::tie(row.parameter, row.parameterModels) = nameAndModels(fields.at(1));
    std::tie(row.attribute, row.attributeModels) = nameAndModels(fields.at(2));
    // Lower case is needed because typeOf() compares with lower-case words only.
    row.type = plat::asciiLower(fields.at(3));
    rows.push_back(row);
  }
  return rows;
}

// The XML service's filter: no models, or a list that contains the model's name.
bool passes(const std::string& models, const std::string& model) {
  // This is a plain substring search, so a list naming Ke1k also passes for the model Ke1, but a
  // list naming only Ke1 does not pass for Ke1k. The expected tree is built with this rule, so it
  // has to agree with the filter used when the configuration is read.
  return models.empty() || models.find(model) != std::string::npos;
}

// A word that is not listed gives kTypeNone, and that includes longlist and doublelist. A table
// row using a further type needs an entry here before the type comparison can succeed.
zelk::AttributeType typeOf(const std::string& word) {
  static const std::pair<const char*, zelk::AttributeType> types[] = {{"long", zelk::kTypeLong},
                                                                      {"double", zelk::kTypeDouble},
                                                                      {"string", zelk::kTypeString},
                                                                      {"longarray", zelk::kTypeLongArray},
                                                                      {"doublearray", zelk::kTypeDoubleArray},
                                                                      {"stringarray", zelk::kTypeStringArray},
                                                                      {"stringlist", zelk::kTypeStringList}};
  for (const auto& [name, type] : types) {
    if (word == name) {
      return type;
    }
  }
  return zelk::kTypeNone;
}

std::string pathOf(const std::string& category, const std::string& parameter, const std::string& attribute) {
  return category + "/" + parameter + "/" + attribute;
}

// An attribute's value as text: numbers and texts as they are, arrays in braces.
std::wstring shown(const zelk::Attribute& attribute) {
  auto join = [](const auto& values, auto show) {
    std::wstring text = L"{";
    for (const auto& value : values) {
      // The text starts as the opening brace alone, so a length above 1 means that something has
      // already been added and a separator is due. The values 1680 and 525 become {1680|525}.
      text += (text.size() > 1 ? L"|" : L"") + show(value);
    }
    return text + L"}";
  };
  auto number = [](auto value) { return std::to_wstring(value); };
  switch (attribute.getType()) {
    case zelk::kTypeLong:
      return std::to_wstring(attribute.getValueAsLong());
    case zelk::kTypeString:
      return attribute.getValueAsString();
    case zelk::kTypeLongArray:
      return join(attribute.getValueAsLongArray(), number);
    case zelk::kTypeStringArray:
      return join(attribute.getValueAsStringArray(), [](const std::wstring& text) { return text; });
    default:
      return L"?";
  }
}

// One expected initial value, written in the form that shown() produces.
struct ModelValue {
  const char* model;
  const char* category;
  const char* parameter;
  const char* attribute;
  const wchar_t* value;
};

// Initial values that differ by model, and those other plug-ins rely on.
const ModelValue kModelValues[] = {
    ModelValue{"Ke1", "Gui", "ScreenResolution", "Value", L"{1680|525}"},
    ModelValue{"Ke1k", "Gui", "ScreenResolution", "Value", L"{800|600}"},
    ModelValue{"Ke1", "Gui", "DisplayMode", "Value", L"4"},
    ModelValue{"Ke1k", "Gui", "DisplayMode", "Value", L"0"},
    ModelValue{"Ke1", "Snapshot", "ChannelScope", "ChannelsPerLayer", L"16"},
    ModelValue{"Ke1", "Snapshot", "ChannelScope", "SubPageCount", L"2"},
    ModelValue{"Ta6r", "Snapshot", "ChannelScope", "ChannelsPerLayer", L"8"},
    ModelValue{"Ke1", "System Information", "Core", "Enabled channels", L"64"},
    ModelValue{"De2d", "System Information", "Core", "Enabled channels", L"96"},
    ModelValue{"Ke7k", "System Information", "Core", "Enabled channels", L"128"},
    ModelValue{"Ze4v", "System Information", "Core", "DSP Capacity Level", L"1"},
    ModelValue{"Ke5k", "System Information", "Core", "DSP Capacity Level", L"3"},
    ModelValue{"Ke1", "Desk", "Brightness Settings", "High Led", L"255"},
    ModelValue{"Ru2r", "Desk", "Brightness Settings", "High Led", L"7"},
    ModelValue{"Zo4", "Offline Editor", "Status", "ProductName", L"Zo4"},
    ModelValue{"Ke1", "Offline Editor", "Status", "ProductName", L"Ke1"},
    ModelValue{"Ta2", "Gui", "RefreshRate", "Value", L"40"},
    ModelValue{"Ta2", "System Information", "MessageLog", "Max Index", L"1000"},
    ModelValue{"Ta2", "System Information", "MessageLog", "Trace Message Types", L"-1"},
    ModelValue{"Ta2", "Test", "create log message", "Message", L"Test message"},
    ModelValue{"Ta2", "Snapshot", "ChannelScope", "Layers", L"{A|B|C|D|E}"},
    ModelValue{"Ta2", "Settings", "DSP Configuration", "ConfigList", L"{128ch/48kHz|64ch/96kHz}"},
};

class StatusModelTest : public StatusFixture, public testing::WithParamInterface<const char*> {};

TEST_P(StatusModelTest, TreeHoldsEveryConfiguredAttributeOfTheModelInOrder) {
  // The model and the main folder must both be in place before the start, which reads the
  // configuration once for that model.
  host.product = plat::fromUtf8(GetParam());
  useShippedConfiguration();
  ASSERT_TRUE(startStatus());
  std::vector<std::string> expected;
  std::vector<zelk::AttributeType> expectedTypes;
  for (const Row& row : readTable()) {
    // Both filters must pass, since a parameter that is left out takes all its attributes with it.
    if (passes(row.parameterModels, GetParam()) && passes(row.attributeModels, GetParam())) {
      expected.push_back(pathOf(row.category, row.parameter, row.attribute));
      expectedTypes.push_back(typeOf(row.type));
    }
  }
  std::vector<std::string> found;
  std::vector<zelk::AttributeType> foundTypes;
  const status::Categories& categories = root().categories();
  // The tree is walked by index and in depth, so found lists the attributes in tree order. The
  // vectors are compared element by element, which makes a wrong order a failure just like a
  // missing attribute.
  for (std::size_t c = 0; c < categories.getCount(); ++c) {
    const status::Parameters& parameters = categories.getAt(c).parameters();
    for (std::size_t p = 0; p < parameters.getCount(); ++p) {
      const zelk::Attributes& attributes = parameters.getAt(p).getAttributes();
      for (std::size_t a = 0; a < attributes.getCount(); ++a) {
        found.push_back(
            pathOf(categories.getAt(c).getName(), parameters.getAt(p).getName(), attributes.getAt(a).getName()));
        foundTypes.push_back(attributes.getAt(a).getType());
      }
    }
  }
  // Counted separately because a category without attributes leaves no trace in found. The number
  // is the same for every model, as the table puts filters on parameters and attributes but not on
  // categories.
  EXPECT_EQ(categories.getCount(), 27U);
  EXPECT_EQ(found, expected);
  EXPECT_EQ(foundTypes, expectedTypes);
  for (const ModelValue& row : kModelValues) {
    // The conversion to std::string makes this compare the text and not the two pointers. Ke3k and
    // Di6 have no rows, so for them only the checks outside this loop apply.
    if (std::string(row.model) == GetParam()) {
      EXPECT_EQ(shown(attribute(row.category, row.parameter, row.attribute)), row.value)
          << row.category << "/" << row.parameter << "/" << row.attribute;
    }
  }
  // The keyboard state is set by virtual-key code, 0 to 254.
  EXPECT_EQ(attribute("Keyboard", "ExternalKeyboard", "VirtualKeyValues").getValueAsLongArray().size(), 255U);
}

INSTANTIATE_TEST_SUITE_P(EveryModel, StatusModelTest, testing::ValuesIn(kModels),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

using StatusPluginTest = StatusFixture;

TEST_F(StatusPluginTest, AttributesAreFoundByItemPath) {
  useShippedConfiguration();
  ASSERT_TRUE(startStatus());
  // The addresses are compared, so the path must lead to the very object in the tree and not to an
  // equal copy.
  EXPECT_EQ(host.getAttribute("Status\\Categories\\Show\\Parameters\\Current Show\\Attributes\\Value"),
            &attribute("Show", "Current Show", "Value"));
  // The star stands for every parameter of the category, and only those that have an attribute
  // named Status add a result.
  SearchImpl all("Status\\Categories\\System Information\\Parameters\\*\\Attributes\\Status");
  host.search(all);
  EXPECT_EQ(all.getResults().size(), 10U);  // Desk, Core, Local I/O, six stage boxes, Lumnet
  const zelk::GenericItem& top = root();
  EXPECT_EQ(top.getCollection(0).getName(), "Categories");
  // The root has the single collection Categories, so index 1 is already out of range.
  EXPECT_THROW(top.getCollection(1), zelk::InvalidIndexException);
  EXPECT_EQ(root().categories().find("Gui").getCollection(0).getName(), "Parameters");
  SearchImpl wrong("State\\Categories\\Show");
  // Written as try and catch because the test also looks at the path element the exception
  // carries. ADD_FAILURE covers the case where nothing is thrown, which would otherwise pass
  // unnoticed.
  try {
    host.getPlugin(L"Status")->search(wrong);
    ADD_FAILURE() << "a path that does not start with Status was searched";
  } catch (const zelk::InvalidSearchString& error) {
    EXPECT_EQ(error.element, "State");
  }
}

// Counts the notifications and ignores what changed.
class CountingSink : public zelk::AttributeEventSink {
 public:
  void attributeChanged(zelk::Attribute&, const zelk::Attribute&) override { ++calls; }
  int calls = 0;
};

TEST_F(StatusPluginTest, SettingTheHeldValueTellsNobody) {
  useShippedConfiguration();
  ASSERT_TRUE(startStatus());
  zelk::Attribute& show = attribute("Show", "Default Show", "Value");
  CountingSink sink;
  show.addEventSink(&sink);
  // This is the value the shipped configuration already gives the attribute, so the sink must stay
  // at 0. The second text differs and must bring exactly one call, which also proves that the sink
  // was connected.
  show.setValue(std::wstring(L"Front-of-House"));
  EXPECT_EQ(sink.calls, 0);
  show.setValue(std::wstring(L"Monitor"));
  EXPECT_EQ(sink.calls, 1);
  // The attribute lives on until TearDown, while the sink ends with this function, so it has to be
  // taken off first.
  show.removeEventSink(&sink);
}

TEST_F(StatusPluginTest, SelfTestReadsTheConfigurationWithoutTouchingTheTree) {
  useShippedConfiguration();
  ASSERT_TRUE(startStatus());
  // A changed value makes a reload visible: a self test that filled the live tree again would
  // bring back the configured value, 40 in the Ta2 row above, in place of 20. The category count
  // at the end would likewise reveal entries added a second time.
  attribute("Gui", "RefreshRate", "Value").setValue(20);
  zelktest::RecordingOutput output;
  host.getPlugin(L"Status")->selfTest(output, host);
  EXPECT_EQ(output.lines, (std::vector<std::wstring>{L"reading the status configuration: ok"}));
  EXPECT_EQ(attribute("Gui", "RefreshRate", "Value").getValueAsLong(), 20);
  EXPECT_EQ(root().categories().getCount(), 27U);
}

}  // namespace
