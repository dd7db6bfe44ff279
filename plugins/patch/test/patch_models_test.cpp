// "Patch" on every model with every plug-in of the program folder and the
// shipped system tree, one start per model: it starts after IO and
// StripLogic, makes one "Input1" point per input channel, connects the
// monitor outputs of the default patch, pairs the bus outputs as the model
// wants, builds the pools, answers searches, and its self test leaves the
// tree as it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "io/IO.h"
#include "mixer/Mixer.h"
#include "patch/Patch.h"
#include "platform/text.h"
#include "zelk/Attribute.h"
#include "zelk/AttributeImpl.h"
#include "zelk/CollectionImpl.h"
#include "zelk/Exception.h"
#include "zelk/SearchImpl.h"
#include "zelktest/message_pump.h"
#include "zelktest/recording_output.h"
#include "zelktest/scratch_folder.h"
#include "zelktest/started_host.h"

namespace {

std::wstring programFolder() { return plat::fromUtf8(std::getenv("ZELK_OUT_DIR")); }

struct ModelTable {
  const wchar_t* name;
  std::size_t inputs;
  std::size_t insertPool;  // 64 inserts, the effect units, the dynamic EQs
  bool pairsBuses;
  bool small;               // buses 25 to 32 hidden
  const char* firstOutput;  // the first output port of the model's default cards
};

const ModelTable kModels[] = {
    {L"Ke1", 64, 68, false, false, "OP:LOC:LINE:C01"},   {L"Ke1k", 96, 76, true, true, "OP:LOC:LINE:C01"},
    {L"Ta2", 96, 72, true, false, "OP:LOC:LINE:F01"},    {L"Ru2r", 96, 72, true, false, "OP:LOC:LINE:F01"},
    {L"De2d", 96, 76, true, true, "OP:LOC:LINE:C01"},    {L"Ke3k", 96, 76, true, true, "OP:LOC:LINE:C01"},
    {L"Zo4", 96, 72, true, false, "OP:LOC:LINE:F01"},    {L"Ze4v", 96, 72, true, false, "OP:LOC:LINE:F01"},
    {L"Ke5k", 128, 88, true, false, "OP:LOC+:LINE:E01"}, {L"Di6", 96, 72, true, false, "OP:LOC:LINE:F01"},
    {L"Ta6r", 96, 72, true, false, "OP:LOC:LINE:F01"},   {L"Ke7k", 128, 88, true, false, "OP:LOC+:LINE:E01"},
};

void PrintTo(const ModelTable& model, std::ostream* out) { *out << plat::toUtf8(model.name); }

const zelk::GenericItem& item(const patch::PatchPoint& point) { return point; }

class PatchModels : public testing::TestWithParam<ModelTable> {
 protected:
  void SetUp() override {
    host_ = zelktest::startedHost(programFolder(), GetParam().name, scratch_.path() / "appdata");
  }
  void TearDown() override {
    host_->stop([] { zelktest::pumpMessages(); });
  }

  patch::Patch& root() { return *patch::findPatch(host_->plugins()); }
  patch::PatchPoints& points(const std::string& type) { return root().patchPointTypes().get(type).patchPoints(); }
  // An item search below the root, the path starting at "Patch".
  std::vector<const zelk::GenericItem*> items(const std::string& path) {
    ConstItemSearchImpl<zelk::GenericItem> search(path);
    search.advance();
    static_cast<const zelk::GenericItem&>(root()).search(search);
    return search.getItems();
  }
  std::vector<zelk::Attribute*> attributes(const std::string& path) {
    SearchImpl search(path);
    host_->getPlugin(L"Patch")->search(search);
    return search.getResults();
  }

  zelktest::ScratchFolder scratch_{"patch"};
  std::unique_ptr<zelkhost::InProcessHost> host_;
};

TEST_P(PatchModels, StartsOnTheShippedTree) {
  try {
    const ModelTable& model = GetParam();
    ASSERT_NE(patch::findPatch(host_->plugins()), nullptr);
    const std::vector<std::wstring> order = host_->plugins().getLoadedPlugins();
    const auto at = [&order](const wchar_t* name) {
      return std::find(order.begin(), order.end(), name) - order.begin();
    };
    EXPECT_LT(at(L"IO"), at(L"Patch"));
    EXPECT_LT(at(L"StripLogic"), at(L"Patch"));

    // One "Input1" per input channel, named like the channel.
    const auto inputs = items("Patch\\PatchPointTypes\\Input1\\PatchPoints\\*\\Attributes\\TypeName");
    ASSERT_EQ(inputs.size(), model.inputs);
    EXPECT_EQ(inputs.front()->getName(), "1");
    EXPECT_EQ(inputs.back()->getName(), std::to_string(model.inputs));
    EXPECT_TRUE(points("Input1").get("1").isBound());

    // Console patches: the matrix sources, the effect points in groups of two,
    // and labels that follow the channel's short label.
    const std::string lastSource = model.inputs == 64 ? "16" : "32";
    EXPECT_TRUE(points("Matrix Input").contains("1 Matrix Source " + lastSource));
    EXPECT_FALSE(points("Matrix Input").contains("1 Matrix Source 33"));
    patch::PatchPoint& reverixLeft = points("Reverix Input").get("RVX 1|LEFT");
    ASSERT_EQ(reverixLeft.groupMembers().size(), 1u);
    EXPECT_EQ(reverixLeft.groupMembers().front(), &points("Reverix Input").get("RVX 1|RIGHT"));
    EXPECT_TRUE(points("Reverix Output").get("RVX 1|RIGHT").isBound());
    mixer::Channel& labelled = mixer::findMixer(host_->plugins())->channels().find("2");
    labelled.functions()
        .find("Labels")
        .parameters()
        .find("Short User")
        .getAttributes()
        .find("Text")
        .setValue(std::wstring(L"Kick"));
    EXPECT_EQ(points("Input2").get("2").getAttributes().find("Label").getValueAsString(), L"Kick");
    EXPECT_EQ(points("Direct Out").get("2").getAttributes().find("Label").getValueAsString(), L"Kick");

    // The default patch: the monitor outputs feed the first output ports of
    // the model's default cards.
    patch::PatchPoint& monitorL = points("Output Local").get(model.firstOutput);
    EXPECT_EQ(monitorL.getAttributes().find("Connect").getValueAsItemReference(),
              item(points("MonitorA Output").get("Out L")).getReference());
    EXPECT_EQ(monitorL.getAttributes().find("Label").getValueAsString(), L"MON A|L");
    EXPECT_EQ(points("Input Local").get("IP:LOC:MIC:A01").getAttributes().find("Label").getValueAsString(), L"MIC|1");

    // Bus pairing.
    patch::PatchPoints& buses = points("Bus Out");
    if (model.pairsBuses) {
      EXPECT_TRUE(buses.get("40 Bus").isHidden());
      EXPECT_EQ(buses.get("40 Bus").pairFirst(), &buses.get("8 Bus"));
      EXPECT_EQ(buses.get("8 Bus").pairSecond(), &buses.get("40 Bus"));
      EXPECT_EQ(buses.get("57 Bus").isPaired(), !model.small);
      EXPECT_EQ(buses.get("25 Bus").isHidden(), model.small);
      EXPECT_EQ(points("Bus Matrix Send").get("25 Bus").isHidden(), model.small);
    } else {
      EXPECT_FALSE(buses.contains("33 Bus"));
      EXPECT_EQ(buses.get("8 Bus").pairSecond(), nullptr);
    }

    // The pools, and attribute searches through them only.
    ASSERT_NE(root().patchPools(), nullptr);
    patch::PatchPools& pools = *root().patchPools();
    EXPECT_EQ(pools.find("Insert Pool").entries().getCount(), model.insertPool);
    EXPECT_EQ(pools.find("Tielines").entries().getCount(), 128u);
    EXPECT_EQ(pools.find("Monitor Sources").entries().getCount(), 7u);
    patch::PatchPoolEntry& effect = pools.find("Insert Pool").entries().find("RVX 2");
    EXPECT_EQ(effect.patchPoints().get("In Left").getAttributes().find("PatchPoint").getValueAsItemReference(),
              item(points("Reverix Input").get("RVX 2|LEFT")).getReference());
    EXPECT_EQ(effect.getAttributes().find("InsertNumber").getValueAsLong(), 26);
    const auto labels = attributes("Patch\\PatchPools\\Tielines\\PatchPoolEntries\\3\\Attributes\\Label");
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels.front()->getValueAsString(), L"3");
    EXPECT_TRUE(attributes("Patch\\PatchPointTypes\\Input1\\PatchPoints\\1\\Attributes\\Label").empty());
    EXPECT_EQ(items("Patch\\*\\Tielines\\PatchPoolEntries\\*\\Attributes\\Used=0").size(), 128u);

    // A microphone card in the first local slot: its first port is the default
    // patch's point, now bound; channel 1's "Input1" patched to it follows its
    // gain, pad and phantom power both ways, and the connection outlives the
    // card being pulled and put back.
    io::IO& io = *io::findIO(host_->plugins());
    AttributesImpl<1> coreIds;
    std::vector<zelk::Attribute*> channels;
    for (std::int32_t i = 0; i < 8; ++i) {
      channels.push_back(&coreIds.add("Core Id", std::int32_t{40 + i}));
    }
    io::IOCard* card = io.addCard("HQ MIC", 0, 0, channels, {}, {}, 0, false);
    ASSERT_NE(card, nullptr);
    patch::PatchPoint& port = points("Input Local").get("IP:LOC:MIC:A01");
    EXPECT_TRUE(port.isBound());
    EXPECT_EQ(port.getAttributes().find("Label").getValueAsString(), L"MIC|1");
    mixer::Channel& first = mixer::findMixer(host_->plugins())->channels().find("1");
    mixer::Parameters& input = first.functions().find("Input").parameters();
    auto value = [&input](const char* name) -> zelk::Attribute& {
      return input.find(name).getAttributes().find("AudioValue");
    };
    io::IOPort& cardPort = card->ports().getAt(0);
    auto portValue = [&cardPort](const char* name) -> zelk::Attribute& {
      return cardPort.controls().find(name).getAttributes().find("AudioValue");
    };
    value("Input Select").setValue(std::int32_t{0});
    points("Input1").get("1").connect(item(port).getReference());
    EXPECT_EQ(value("Input1").getValueAsLong(), 40);
    value("48V").setValue(std::int32_t{1});
    EXPECT_EQ(portValue("48V").getValueAsLong(), 1);
    portValue("Mic Gain").setValue(30.0);
    EXPECT_EQ(value("Mic Gain").getValueAsDouble(), 30.0);
    value("Pad").setValue(std::int32_t{1});
    EXPECT_EQ(portValue("Pad").getValueAsLong(), 1);
    io.removeCard("HQ MIC", 0, 0);
    EXPECT_FALSE(port.isBound());
    ASSERT_NE(io.addCard("HQ MIC", 0, 0, channels, {}, {}, 0, false), nullptr);
    EXPECT_EQ(&points("Input Local").get("IP:LOC:MIC:A01"), &port);
    EXPECT_TRUE(port.isBound());
    EXPECT_EQ(points("Input1").get("1").getAttributes().find("Connect").getValueAsItemReference(),
              item(port).getReference());
    EXPECT_EQ(value("Input1").getValueAsLong(), 40);
    io.removeCard("HQ MIC", 0, 0);

    // The self test passes and leaves the types as they were.
    const std::size_t types = root().patchPointTypes().size();
    zelktest::RecordingOutput output;
    host_->getPlugin(L"Patch")->selfTest(output, host_->plugins());
    ASSERT_EQ(output.lines.size(), 3u);
    for (const std::wstring& line : output.lines) {
      EXPECT_TRUE(line.ends_with(L": ok")) << plat::toUtf8(line);
    }
    EXPECT_EQ(root().patchPointTypes().size(), types);
    EXPECT_FALSE(root().patchPointTypes().contains("Test Source Patches"));
  } catch (...) {
    ADD_FAILURE() << plat::toUtf8(zelk::currentExceptionText());
  }
}

INSTANTIATE_TEST_SUITE_P(EveryModel, PatchModels, testing::ValuesIn(kModels));

}  // namespace
