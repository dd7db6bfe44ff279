// "Patch" on every model with every plug-in of the program folder and the
// shipped system tree, one start per model: it starts after IO and
// StripLogic, makes one "Input1" point per input channel, connects the
// monitor outputs of the default patch, pairs the bus outputs as the model
// wants, builds the pools, answers searches, and its self test leaves the
// tree as it was (checks of the program models_test,
// zelktest/model_checks.h: each model starts once for the checks of every
// module).

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "io/IO.h"
#include "mixer/Mixer.h"
#include "patch/Patch.h"
#include "platform/text.h"
#include "zelk/Attribute.h"
#include "zelk/AttributeImpl.h"
#include "zelk/CollectionImpl.h"
#include "zelk/SearchImpl.h"
#include "zelktest/model_checks.h"
#include "zelktest/recording_output.h"

namespace patch_models {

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

const ModelTable& modelRow(const std::wstring& model) {
  for (const ModelTable& row : kModels)
    if (model == row.name) return row;
  throw std::runtime_error("no row of the model " + plat::toUtf8(model));
}

const zelk::GenericItem& item(const patch::PatchPoint& point) { return point; }

class PatchModels {
 public:
  explicit PatchModels(const zelktest::StartedModel& model) : model_(modelRow(model.model())), host_(&model.host()) {}
  void setUp() { ASSERT_NE(patch::findPatch(host_->plugins()), nullptr); }

  void startsAfterIOAndStripLogic();
  void makesAnInputPointPerInputChannel();
  void consolePatches();
  void labelsFollowTheChannelsShortLabel();
  void theDefaultPatch();
  void busPairing();
  void poolsAndSearchesThroughThem();
  void aMicrophoneCardFollowsItsChannelAndOutlivesBeingPulled();
  void theSelfTestPassesAndLeavesTheTypesAsTheyWere();

 private:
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

  const ModelTable& model_;
  zelkhost::InProcessHost* host_;
};

void PatchModels::startsAfterIOAndStripLogic() {
  const std::vector<std::wstring> order = host_->plugins().getLoadedPlugins();
  const auto at = [&order](const wchar_t* name) { return std::find(order.begin(), order.end(), name) - order.begin(); };
  EXPECT_LT(at(L"IO"), at(L"Patch"));
  EXPECT_LT(at(L"StripLogic"), at(L"Patch"));
}

// One "Input1" per input channel, named like the channel.
void PatchModels::makesAnInputPointPerInputChannel() {
  const ModelTable& model = model_;
  const auto inputs = items("Patch\\PatchPointTypes\\Input1\\PatchPoints\\*\\Attributes\\TypeName");
  ASSERT_EQ(inputs.size(), model.inputs);
  EXPECT_EQ(inputs.front()->getName(), "1");
  EXPECT_EQ(inputs.back()->getName(), std::to_string(model.inputs));
  EXPECT_TRUE(points("Input1").get("1").isBound());
}

// Console patches: the matrix sources and the effect points in groups of two.
void PatchModels::consolePatches() {
  const ModelTable& model = model_;
  const std::string lastSource = model.inputs == 64 ? "16" : "32";
  EXPECT_TRUE(points("Matrix Input").contains("1 Matrix Source " + lastSource));
  EXPECT_FALSE(points("Matrix Input").contains("1 Matrix Source 33"));
  patch::PatchPoint& reverixLeft = points("Reverix Input").get("RVX 1|LEFT");
  ASSERT_EQ(reverixLeft.groupMembers().size(), 1u);
  EXPECT_EQ(reverixLeft.groupMembers().front(), &points("Reverix Input").get("RVX 1|RIGHT"));
  EXPECT_TRUE(points("Reverix Output").get("RVX 1|RIGHT").isBound());
}

// The points' labels follow the channel's short label.
void PatchModels::labelsFollowTheChannelsShortLabel() {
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
}

// The default patch: the monitor outputs feed the first output ports of the
// model's default cards.
void PatchModels::theDefaultPatch() {
  const ModelTable& model = model_;
  patch::PatchPoint& monitorL = points("Output Local").get(model.firstOutput);
  EXPECT_EQ(monitorL.getAttributes().find("Connect").getValueAsItemReference(),
            item(points("MonitorA Output").get("Out L")).getReference());
  EXPECT_EQ(monitorL.getAttributes().find("Label").getValueAsString(), L"MON A|L");
  EXPECT_EQ(points("Input Local").get("IP:LOC:MIC:A01").getAttributes().find("Label").getValueAsString(), L"MIC|1");
}

void PatchModels::busPairing() {
  const ModelTable& model = model_;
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
}

// The pools, and attribute searches through them only.
void PatchModels::poolsAndSearchesThroughThem() {
  const ModelTable& model = model_;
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
}

// A microphone card in the first local slot: its first port is the default
// patch's point, now bound; channel 1's "Input1" patched to it follows its
// gain, pad and phantom power both ways, and the connection outlives the card
// being pulled and put back.
void PatchModels::aMicrophoneCardFollowsItsChannelAndOutlivesBeingPulled() {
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
}

void PatchModels::theSelfTestPassesAndLeavesTheTypesAsTheyWere() {
  const std::size_t types = root().patchPointTypes().size();
  zelktest::RecordingOutput output;
  host_->getPlugin(L"Patch")->selfTest(output, host_->plugins());
  ASSERT_EQ(output.lines.size(), 3u);
  for (const std::wstring& line : output.lines) {
    EXPECT_TRUE(line.ends_with(L": ok")) << plat::toUtf8(line);
  }
  EXPECT_EQ(root().patchPointTypes().size(), types);
  EXPECT_FALSE(root().patchPointTypes().contains("Test Source Patches"));
}

// What the start builds, in the first phase; the label, the card and the
// self test change the tree (the label and the connection stay), so they
// run last.
using Check = zelktest::ModelCheckOf<PatchModels>;
constexpr auto kLast = zelktest::ModelCheckPhase::last;
const zelktest::ModelChecks<PatchModels> kPatchChecks{
    "Patch",
    {
        Check{"StartsAfterIOAndStripLogic", &PatchModels::startsAfterIOAndStripLogic},
        Check{"MakesAnInputPointPerInputChannel", &PatchModels::makesAnInputPointPerInputChannel},
        Check{"ConsolePatches", &PatchModels::consolePatches},
        Check{"TheDefaultPatch", &PatchModels::theDefaultPatch},
        Check{"BusPairing", &PatchModels::busPairing},
        Check{"PoolsAndSearchesThroughThem", &PatchModels::poolsAndSearchesThroughThem},
        Check{"LabelsFollowTheChannelsShortLabel", &PatchModels::labelsFollowTheChannelsShortLabel, {}, kLast},
        Check{"AMicrophoneCardFollowsItsChannelAndOutlivesBeingPulled",
              &PatchModels::aMicrophoneCardFollowsItsChannelAndOutlivesBeingPulled,
              {},
              kLast},
        Check{"TheSelfTestPassesAndLeavesTheTypesAsTheyWere",
              &PatchModels::theSelfTestPassesAndLeavesTheTypesAsTheyWere,
              {},
              kLast},
    }};

}  // namespace patch_models
