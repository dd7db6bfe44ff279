// The module ZelkXml.so as the host uses it: loaded by path, its object taken
// from GetPlugin, started with a host object, and its factory reached through
// xml::ZelkXml.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/library.h"
#include "temp_folder.h"
#include "xml/Exceptions.h"
#include "xml/ZelkXml.h"
#include "xml_self_test_cases.h"
#include "zelk/Exception.h"
#include "zelk/SearchImpl.h"
#include "zelk_test_env.h"
#include "zelktest/plugin_module.h"
#include "zelktest/test_host.h"

namespace {

// Items for every model, for Ta2 only, and for Di6 and Ta6r.
constexpr const char* kItems =
    R"(<Items><A/><B ProductName="Ta2"/><!-- note --><C ProductName="Di6,Ta6r"/></Items>)";

class XmlPluginTest : public TempFolder {
protected:
  void SetUp() override {
    TempFolder::SetUp();
    module_ = std::make_unique<zelktest::PluginModule>(zelktest::declared("ZELK_XML_PLUGIN"));
    ASSERT_TRUE(module_->isLoaded()) << plat::toUtf8(plat::Library::lastError());
    getPlugin_ = module_->getPluginFunction();
    ASSERT_NE(getPlugin_, nullptr);
    plugin_ = fetch();
    ASSERT_NE(plugin_, nullptr);
  }
  void TearDown() override {
    if (plugin_ != nullptr) {
      plugin_->release();
    }
    TempFolder::TearDown();
  }

  zelk::Plugin* fetch() {
    zelk::Plugin* plugin = nullptr;
    EXPECT_EQ(getPlugin_(&plugin), &plugin);
    return plugin;
  }
  xml::Xml& factory() { return dynamic_cast<xml::ZelkXml&>(*plugin_).xml(); }
  std::int32_t itemsSeenBy(xml::Document& document) {
    document.load(write("items.xml", kItems));
    return document.findNode(L"Items")->getChildNodes()->getCount();
  }

  // Loaded for each test and unloaded after it, as the host unloads a module.
  std::unique_ptr<zelktest::PluginModule> module_;
  GetPluginFunction getPlugin_ = nullptr;
  zelk::Plugin* plugin_ = nullptr;
  zelktest::TestHost host_;
};

TEST_F(XmlPluginTest, DescribesAPluginWithoutDependenciesOrTree) {
  EXPECT_EQ(plugin_->name(), L"Xml");
  const PluginDependencies description = plugin_->dependencies();
  EXPECT_TRUE(description.dependencies.empty());
  EXPECT_TRUE(description.extendedPlugins.empty());
  EXPECT_TRUE(description.products.empty());
  EXPECT_EQ(plugin_->getRoot(), nullptr);
  EXPECT_EQ(static_cast<const zelk::Plugin*>(plugin_)->getRoot(), nullptr);
  // The host program's version, as every module of this build reports it.
  const PluginVersion version = plugin_->version();
  const PluginVersion build = makePluginVersion();
  EXPECT_EQ(version.valid, 1);
  EXPECT_EQ(version.fileVersion, build.fileVersion);
  EXPECT_EQ(version.productVersion, build.productVersion);
  EXPECT_EQ(version.specialBuild, build.specialBuild);
}

TEST_F(XmlPluginTest, StartGivesNewDocumentsTheProductAndTheXmlFolder) {
  std::filesystem::create_directories(folder_ / "system" / "xml");
  std::filesystem::copy_file(std::filesystem::path(zelktest::declared("ZELK_XML_SYSTEM_DIR")) / "PrettyPrint.xsl",
                             folder_ / "system" / "xml" / "PrettyPrint.xsl");
  const auto before = factory().createDocument();
  EXPECT_EQ(itemsSeenBy(*before), 3);
  EXPECT_THROW(before->save(at("before.xml")), xml::SaveFailedException);

  host_.product = L"Di6";
  host_.mainDirectory = at("");
  EXPECT_TRUE(plugin_->start(host_));
  const auto after = factory().createDocument();
  EXPECT_EQ(itemsSeenBy(*after), 2);
  after->save(at("after.xml"));
  EXPECT_NE(read("after.xml").find("<C ProductName=\"Di6,Ta6r\"/>"), std::string::npos);
  // A document keeps the settings it was made with.
  EXPECT_EQ(itemsSeenBy(*before), 3);
  plugin_->stop();
}

// No filter can hold such a name, so no configuration could be read for it:
// the start fails and says why, naming the character.
TEST_F(XmlPluginTest, StartRefusesAProductNameWithAControlCharacter) {
  for (const std::wstring product : {L"Di6\n", L"Di\x01" L"6", L"\x7F", L"Di6\x85"}) {
    host_.product = product;
    host_.mainDirectory = at("");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(plugin_->start(host_)) << plat::toUtf8(product);
    const std::string trace = testing::internal::GetCapturedStderr();
    EXPECT_NE(trace.find("control character"), std::string::npos) << trace;
    EXPECT_EQ(trace.find_first_of("\x01\x7F"), std::string::npos) << trace;
  }
  host_.product = L"Di\"6";
  EXPECT_TRUE(plugin_->start(host_));
  plugin_->stop();
}

TEST_F(XmlPluginTest, IsTheLibrarysOneObjectUntilReleased) {
  EXPECT_EQ(fetch(), plugin_);
  host_.product = L"Di6";
  EXPECT_TRUE(plugin_->start(host_));
  plugin_->stop();
  plugin_->release();
  plugin_ = fetch();
  ASSERT_NE(plugin_, nullptr);
  // A new object, not started: it knows no product, so every item passes.
  EXPECT_EQ(itemsSeenBy(*factory().createDocument()), 3);
}

TEST_F(XmlPluginTest, NothingLiesBelowThePlugin) {
  const struct {
    const char* path;
    const char* refused;  // the element the search is refused with; null: none
  } cases[] = {{"Xml", nullptr}, {"Xml\\Bla", "Bla"}, {"Xml\\*\\Attributes\\Name", "*"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    SearchImpl search{std::string(c.path)};
    ConstSearchImpl constSearch{std::string(c.path)};
    const zelk::Plugin& constPlugin = *plugin_;
    if (c.refused == nullptr) {
      plugin_->search(search);
      constPlugin.search(constSearch);
      EXPECT_TRUE(search.getResults().empty());
      EXPECT_TRUE(constSearch.getResults().empty());
      continue;
    }
    try {
      plugin_->search(search);
      ADD_FAILURE() << "a path below the plug-in was accepted";
    } catch (const zelk::InvalidSearchString& error) {
      EXPECT_EQ(error.element, c.refused);
    }
    try {
      constPlugin.search(constSearch);
      ADD_FAILURE() << "a path below the plug-in was accepted";
    } catch (const zelk::InvalidSearchString& error) {
      EXPECT_EQ(error.element, c.refused);
    }
  }
}

// The host hands its main folder to the self test; the shipped files lie in
// "system/xml" below it, which the test asks for as "\system\Xml\".
TEST_F(XmlPluginTest, SelfTestPassesOnTheShippedFiles) {
  host_.product = L"Di6";
  host_.mainDirectory = plat::fromUtf8(
      std::filesystem::path(zelktest::declared("ZELK_XML_SYSTEM_DIR")).parent_path().parent_path().string());
  ASSERT_TRUE(plugin_->start(host_));
  zelktest::RecordingOutput output;
  plugin_->selfTest(output, host_);
  EXPECT_EQ(output.lines, everyXmlCasePassed());
  plugin_->stop();
}

}  // namespace
