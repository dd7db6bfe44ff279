// The files of system/staticautomation on a started model, read through its
// XML service as the static automation reads them: the level folders (the
// Config folder made below the checks' scratch folder, not the user's data
// folder) and the running model's product file name; checks of the program
// models_test (zelktest/model_checks.h).

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "clipboard/Clipboard.h"
#include "platform/text.h"
#include "staticautomation/DefaultValueSets.h"
#include "staticautomation/ShowFolders.h"
#include "xml/ZelkXml.h"
#include "zelk/Plugins.h"
#include "zelktest/model_checks.h"

namespace staticautomation_models {

class StaticAutomationOnEveryModel {
 public:
  explicit StaticAutomationOnEveryModel(const zelktest::StartedModel& model) : model_(model) {}

  void theLevelFoldersAndTheProductFileNameAreRead() {
    zelk::Plugins& host = model_.host().plugins();
    xml::Xml* xml = xml::findXml(host);
    ASSERT_NE(xml, nullptr);
    const std::wstring data = plat::fromUtf8(model_.scratch().string());
    const staticautomation::SnapshotPool pool(host.getValue(L"MainDirectory"), data, *xml);
    EXPECT_EQ(pool.directory(L"Config"), data + L"\\Shows");
    EXPECT_EQ(pool.directory(L"Snapshot"), data + L"\\Shows\\Show1\\Snapshots");
    EXPECT_TRUE(std::filesystem::is_directory(model_.scratch() / "Shows"));

    // The product file each model's shows hold.
    static const std::map<std::wstring, std::wstring> kProducts = {
        {L"Ke1", L"Ke1"},   {L"Ke1k", L"Ke1"},  {L"Ta2", L"Di6"},  {L"Ru2r", L"Di6"},
        {L"De2d", L"Ke1"},  {L"Ke3k", L"Ke3k"}, {L"Zo4", L"Di6"},  {L"Ze4v", L"Zo4"},
        {L"Ke5k", L"Ke3k"}, {L"Di6", L"Di6"},   {L"Ta6r", L"Di6"}, {L"Ke7k", L"Di6"}};
    const std::wstring product =
        staticautomation::productFileName(staticautomation::readProductNames(host, *xml), host);
    EXPECT_EQ(product, kProducts.at(model_.model()));
    std::printf("%ls: shows hold %ls.snp_v3\n", model_.model().c_str(), product.c_str());
  }

  // The model's default values read as the snapshot control reads them;
  // every entry they name is one of the running clipboard's (not applied
  // here: the checks after this one read the model as it started).
  void theDefaultValuesNameEntriesOfTheClipboard() {
    zelk::Plugins& host = model_.host().plugins();
    xml::Xml* xml = xml::findXml(host);
    clipboard::Clipboard* clipboard = clipboard::findClipboard(host);
    ASSERT_NE(xml, nullptr);
    ASSERT_NE(clipboard, nullptr);
    const staticautomation::DefaultValueSets sets(host, *xml);
    ASSERT_EQ(sets.levels().count("Show"), 1u);
    for (const auto& [level, list] : sets.levels())
      for (const staticautomation::DefaultValueSet& set : list)
        EXPECT_TRUE(clipboard->entries().contains(set.clipboardEntryName)) << level << ": " << set.clipboardEntryName;
  }

 private:
  zelktest::StartedModel model_;
};

using Check = zelktest::ModelCheckOf<StaticAutomationOnEveryModel>;
const zelktest::ModelChecks<StaticAutomationOnEveryModel> kStaticAutomationChecks{
    "StaticAutomation",
    {Check{"TheLevelFoldersAndTheProductFileNameAreRead",
           &StaticAutomationOnEveryModel::theLevelFoldersAndTheProductFileNameAreRead},
     Check{"TheDefaultValuesNameEntriesOfTheClipboard",
           &StaticAutomationOnEveryModel::theDefaultValuesNameEntriesOfTheClipboard}}};

}  // namespace staticautomation_models
