// Reading the status configuration: type words, product groups, values, and
// the faults that make the plug-in refuse to start.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "status_fixture.h"

namespace {

// Builds one Attribute element. The values argument is pasted in as finished XML, so a test can
// pass several filtered values, a self-closed group or nothing at all. An empty product leaves the
// ProductName attribute out altogether, which is different from writing an empty filter. No text
// is escaped, so names and values must not contain XML special characters.
std::string attributeXml(const std::string& name, const std::string& type, const std::string& values,
                         const std::string& product = "") {
  const std::string filter = product.empty() ? "" : " ProductName=\"" + product + "\"";
  return "<Attribute" + filter + "><Name>" + name + "</Name><Type>" + type + "</Type>" + values + "</Attribute>";
}

std::string parameterXml(const std::string& name, const std::string& attributes, const std::string& product = "") {
  const std::string filter = product.empty() ? "" : " ProductName=\"" + product + "\"";
  return "<Parameter" + filter + "><Name>" + name + "</Name><Attributes>" + attributes + "</Attributes></Parameter>";
}

std::string categoryXml(const std::string& name, const std::string& parameters) {
  return "<Category><Name>" + name + "</Name><Parameters>" + parameters + "</Parameters></Category>";
}

std::string valueXml(const std::string& text, const std::string& product = "") {
  const std::string filter = product.empty() ? "" : " ProductName=\"" + product + "\"";
  return "<InitialValue" + filter + ">" + text + "</InitialValue>";
}

// The product filter sits on the group as a whole, while the values inside it carry none. A group
// is therefore taken or skipped in one piece, and texts {"1", "2"} with product "Di6" become two
// plain InitialValue elements under one filtered InitialValues.
std::string groupXml(const std::vector<std::string>& texts, const std::string& product = "") {
  std::string values;
  for (const std::string& text : texts) {
    values += valueXml(text);
  }
  const std::string filter = product.empty() ? "" : " ProductName=\"" + product + "\"";
  return "<InitialValues" + filter + ">" + values + "</InitialValues>";
}

using StatusConfigurationTest = StatusFixture;

TEST_F(StatusConfigurationTest, TypeWordsIgnoreCaseAndEveryKindIsCreated) {
  // The type words are spelled in mixed case on purpose. The fractions 2.5, 0.5 and 1.5 have exact
  // binary forms, so comparing them with EXPECT_EQ needs no tolerance.
  writeConfiguration(categoryXml(
      "Kinds",
      parameterXml("All", attributeXml("L", "LONG", valueXml("-7")) + attributeXml("D", "Double", valueXml("2.5")) +
                              attributeXml("S", "string", valueXml("Front")) +
                              attributeXml("LA", "LongArray", groupXml({"1", "2"})) +
                              attributeXml("DA", "doublearray", groupXml({"0.5"})) +
                              attributeXml("SA", "StringArray", groupXml({"a", "b"})) +
                              attributeXml("LL", "LongList", groupXml({"3"})) +
                              attributeXml("DL", "DoubleList", groupXml({"1.5"})) +
                              attributeXml("SL", "StringList", "<InitialValues/>"))));
  // This has to be an assertion that ends the test, because attribute() goes through the plug-in
  // the host returns and there is none after a failed start.
  ASSERT_TRUE(startStatus());
  EXPECT_EQ(attribute("Kinds", "All", "L").getValueAsLong(), -7);
  EXPECT_EQ(attribute("Kinds", "All", "D").getValueAsDouble(), 2.5);
  EXPECT_EQ(attribute("Kinds", "All", "S").getValueAsString(), L"Front");
  EXPECT_EQ(attribute("Kinds", "All", "LA").getValueAsLongArray(), (zelk::LongArray{1, 2}));
  EXPECT_EQ(attribute("Kinds", "All", "DA").getValueAsDoubleArray(), (zelk::DoubleArray{0.5}));
  EXPECT_EQ(attribute("Kinds", "All", "SA").getValueAsStringArray(), (zelk::StringArray{L"a", L"b"}));
  EXPECT_EQ(attribute("Kinds", "All", "LL").getValueAsLongList(), (zelk::LongList{3}));
  EXPECT_EQ(attribute("Kinds", "All", "DL").getValueAsDoubleList(), (zelk::DoubleList{1.5}));
  EXPECT_EQ(attribute("Kinds", "All", "SL").getType(), zelk::kTypeStringList);
  // An empty InitialValues element is a valid value for a list. It gives an attribute with no
  // entries, whereas an attribute with no value element at all is a fault, as the
  // MissingInitialValue case below shows.
  EXPECT_TRUE(attribute("Kinds", "All", "SL").getValueAsStringList().empty());
}

TEST_F(StatusConfigurationTest, ProductGroupsChooseTheValuesAndTheElements) {
  // The product must be set before the start, since the filters are applied while the
  // configuration is read.
  host.product = L"Di6";
  // With product Di6, Count skips the first value, takes 64 from the list that names Di6 and
  // ignores the unfiltered 128 after it, so a single value comes from the first match. Joined
  // works differently: every matching group contributes, so {1, 2} and the unfiltered {4} are
  // joined in file order and the Ke5k group drops out. Refresh shows that white space and an XML
  // comment around a number do not disturb it.
  writeConfiguration(categoryXml(
      "Core",
      parameterXml(
          "Channels",
          attributeXml("Count", "Long", valueXml("96", "Ke1k,De2d") + valueXml("64", "Ta2,Di6") + valueXml("128")) +
              attributeXml("Joined", "LongArray",
                           groupXml({"1", "2"}, "Di6") + groupXml({"3"}, "Ke5k") + groupXml({"4"})) +
              attributeXml("Refresh", "Long", "<InitialValue>\n    40 <!-- milliseconds -->\n  </InitialValue>") +
              attributeXml("Ke5kOnly", "Long", valueXml("1"), "Ke5k")) +
          parameterXml("Ke1Only", attributeXml("Value", "Long", valueXml("1")), "Ke1")));
  ASSERT_TRUE(startStatus());
  EXPECT_EQ(attribute("Core", "Channels", "Count").getValueAsLong(), 64);
  EXPECT_EQ(attribute("Core", "Channels", "Joined").getValueAsLongArray(), (zelk::LongArray{1, 2, 4}));
  EXPECT_EQ(attribute("Core", "Channels", "Refresh").getValueAsLong(), 40);
  // A filter on an attribute or a parameter removes the element itself and not just its value, so
  // the test asks contains() instead of fetching it.
  EXPECT_FALSE(root().categories().find("Core").parameters().find("Channels").getAttributes().contains("Ke5kOnly"));
  EXPECT_FALSE(root().categories().find("Core").parameters().contains("Ke1Only"));
}

// One broken configuration. An empty categories text means that no file is written at all, and
// reported is a piece of text that must occur somewhere in the error output, not the whole
// message.
struct Fault {
  const char* name;
  std::string categories;
  const char* reported;
};

// GoogleTest finds this function through the namespace of Fault, so it must stay beside the type.
// Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

class StatusConfigurationFaultTest : public StatusFixture, public testing::WithParamInterface<Fault> {};

TEST_P(StatusConfigurationFaultTest, StartFailsAndSaysWhy) {
  if (!GetParam().categories.empty()) {
    writeConfiguration(GetParam().categories);
  }
  // The capture must begin before the start, and fetching the text ends it. The trace is fetched
  // once into a string because both the search and the failure message need it.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(startStatus());
  const std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_NE(trace.find(GetParam().reported), std::string::npos) << trace;
  // A plug-in that failed to start must not stay registered with the host, where others could find
  // it by name.
  EXPECT_EQ(host.getPlugin(L"Status"), nullptr);
}

// A valid attribute shared by the fault cases, so that a duplicate or a missing part is the only
// thing wrong with the configuration around it.
const std::string kLong = attributeXml("Value", "Long", valueXml("1"));

// Each case holds a single fault and expects the place to be named, in full for UnknownTypeWord
// and in part for the others. NotWellFormed leaves Category open, so the closing tag of Categories
// that writeConfiguration adds does not match. NoValueForThisProduct needs a default host product
// that the Ke5k filter does not admit. The case names become test names, so they must be unique
// and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Faults, StatusConfigurationFaultTest,
    testing::Values(
        Fault{"MissingFile", "", "Status.xml"},
        Fault{"UnknownTypeWord", categoryXml("Gui", parameterXml("Mode", attributeXml("Value", "Lng", valueXml("1")))),
              "category 'Gui', parameter 'Mode', attribute 'Value': unknown type word 'Lng'"},
        Fault{"DuplicateCategory",
              categoryXml("Gui", parameterXml("A", kLong)) + categoryXml("Gui", parameterXml("B", kLong)),
              "category 'Gui': a second category of this name"},
        Fault{"DuplicateParameter", categoryXml("Gui", parameterXml("A", kLong) + parameterXml("A", kLong)),
              "parameter 'A': a second parameter of this name"},
        Fault{"DuplicateAttribute", categoryXml("Gui", parameterXml("A", kLong + kLong)),
              "attribute 'Value': a second attribute of this name"},
        Fault{"MissingInitialValue", categoryXml("Gui", parameterXml("A", attributeXml("Value", "Long", ""))),
              "category 'Gui', parameter 'A', attribute 'Value'"},
        Fault{"NoValueForThisProduct",
              categoryXml("Gui", parameterXml("A", attributeXml("Value", "Long", valueXml("1", "Ke5k")))),
              "attribute 'Value'"},
        Fault{"ValueNotANumber",
              categoryXml("Gui", parameterXml("A", attributeXml("Value", "Long", valueXml("forty")))), "forty"},
        Fault{"MissingParameters", "<Category><Name>Gui</Name></Category>", "category 'Gui'"},
        Fault{"NotWellFormed", "<Category><Name>Gui</Name>", "Status.xml"}),
    [](const testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

TEST_F(StatusConfigurationTest, StartFailsWithoutTheXmlPlugin) {
  writeConfiguration(categoryXml("Gui", parameterXml("A", kLong)));
  // The plug-in is started directly and not through startStatus(), which would start Xml first and
  // hide the missing dependency.
  zelk::Plugin* plugin = statusModule().plugin();
  testing::internal::CaptureStderr();
  EXPECT_FALSE(plugin->start(host));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Xml is not loaded"), std::string::npos);
  // The host never received this plug-in, so the releaseAll() in TearDown does not cover it and
  // the test releases it itself.
  plugin->release();
}

}  // namespace
