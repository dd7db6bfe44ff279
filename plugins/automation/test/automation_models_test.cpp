// The shipped missed-hash files on every started model (checks of the
// program models_test, zelktest/model_checks.h): the Ke5k and the Ke7k read
// theirs through the host's XML service, as the long attribute tables will,
// and each entry maps a path that no point of the running tree has to the
// path of one that the long lookup of HashLookup knows; the other models
// read none.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "automation/MissedHashManager.h"
#include "hashlookup/HashLookup.h"
#include "platform/text.h"
#include "xml/Document.h"
#include "xml/Node.h"
#include "xml/ZelkXml.h"
#include "zelk/HashBytes.h"
#include "zelktest/model_checks.h"

namespace automation_models {

class MissedHashChecks {
 public:
  explicit MissedHashChecks(const zelktest::StartedModel& model) : model_(model) {}

  void theModelsMissedHashFileMapsGonePointsToCurrentOnes() {
    zelk::Plugins& host = model_.host().plugins();
    xml::Xml* xml = xml::findXml(host);
    hashlookup::HashLookup* hashes = hashlookup::findHashLookup(host);
    ASSERT_NE(xml, nullptr);
    ASSERT_NE(hashes, nullptr);
    const std::wstring main = host.getValue(L"MainDirectory");
    automation::MissedHashManager map;
    map.load(*xml, main, model_.model());
    const bool reads = model_.is(L"Ke5k") || model_.is(L"Ke7k");
    EXPECT_EQ(map.enabled(), reads);
    if (!reads) {
      EXPECT_EQ(map.size(), 0u);
      return;
    }
    hashlookup::LongLookup& b = hashes->longLookup();
    const std::unique_ptr<xml::Document> document = xml->createDocument();
    document->load(main + L"\\system\\automation\\MissedHash.xml");
    std::size_t entries = 0;
    for (const wchar_t* list : {L"MissedHashes/InputMissedHash", L"MissedHashes/OutputMissedHash"}) {
      const std::unique_ptr<xml::Nodes> nodes = document->findNode(list)->getChildNodes();
      for (std::int32_t i = 0; i < nodes->getCount(); ++i, ++entries) {
        const std::unique_ptr<xml::Node> entry = nodes->getAt(i);
        const std::wstring gone = entry->findNode(std::wstring(L"SourceHash"))->getValueAsString();
        const std::wstring current = entry->findNode(std::wstring(L"TargetHash"))->getValueAsString();
        EXPECT_FALSE(b.containsPath(pathHash(std::wstring_view(gone), 0))) << plat::toUtf8(gone);
        EXPECT_EQ(b.path(pathHash(std::wstring_view(current), 0)), current) << plat::toUtf8(current);
      }
    }
    EXPECT_LE(map.size(), 2 * entries);
  }

 private:
  zelktest::StartedModel model_;
};

const zelktest::ModelChecks<MissedHashChecks> kMissedHashChecks{
    "Automation",
    {
        {"TheModelsMissedHashFileMapsGonePointsToCurrentOnes",
         &MissedHashChecks::theModelsMissedHashFileMapsGonePointsToCurrentOnes},
    }};

}  // namespace automation_models
