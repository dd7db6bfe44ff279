// The VCA spill of "StripLogic" on the shipped configuration of a model,
// started by the host with the plug-ins strip logic and the surface need,
// and the named double of the logic rules, which switches the fader bays into
// the spill bank and back as the logic plug-in will. Each scenario runs on
// the model's one host from an idle spill and fails, rather than hangs, when
// the spill's handler runs into a loop (it stops a loop at a bounded nesting
// and says so in the trace, which each scenario captures). Beside them, the
// table of what the spill takes of each of the twelve models.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "VcaSpill.h"
#include "VcaSpillModel.h"
#include "host_paths.h"
#include "mixer/Mixer.h"
#include "physicaldesk/PhysicalDesk.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "striplogic/StripLogic.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Attribute.h"
#include "zelkhost/InProcessHost.h"
#include "zelktest/host_log.h"
#include "zelktest/logic_rules_double.h"
#include "zelktest/message_pump.h"
#include "zelktest/model_checks.h"
#include "zelktest/program_folder.h"

namespace {

using striplogic::VcaSpill;
using striplogic::VcaSpillModel;

// ---------------------------------------------------------------- the twelve models

struct ModelRow {
  const wchar_t* model;
  std::int32_t pageSize;
  std::vector<std::wstring> pages;
  std::vector<std::string> fill;
  std::size_t vcaBay;
  std::size_t controlBay;
};

void PrintTo(const ModelRow& row, std::ostream* out) { *out << plat::toUtf8(row.model); }

constexpr std::size_t kNo = VcaSpillModel::kNoBay;
const std::vector<std::string> kFour = {"4", "3", "2", "1"};
const std::vector<std::string> kThree = {"3", "2", "1"};

const ModelRow kModelRows[] = {
    {L"Ke1", 0, {}, {}, kNo, kNo},
    {L"Ke1k",
     8,
     {L"Dazedazo A", L"Dazedazo B", L"Dazedazo C", L"Dazedazo D", L"Dazedazo E", L"Dazedazo USER 1", L"Dazedazo USER 2",
      L"Dazedazo USER 3", L"Dazedazo USER 4", L"Dazedazo USER 5"},
     {"1"},
     1,
     1},
    {L"Ta2", 32, {L"Dazedazo A"}, kFour, kNo, kNo},
    {L"Ru2r",
     8,
     {L"Dazedazo A Ta2", L"Dazedazo B Ta2", L"Dazedazo C Ta2", L"Dazedazo ALL BUSSES", L"Dazedazo USER 1",
      L"Dazedazo USER 2", L"Dazedazo USER 3"},
     {"4"},
     3,
     3},
    {L"De2d",
     16,
     {L"Dazedazo A", L"Dazedazo B", L"Dazedazo C", L"Dazedazo D", L"Dazedazo ALL BUSSES", L"Dazedazo USER 1",
      L"Dazedazo USER 2"},
     {"2", "1"},
     1,
     1},
    {L"Ke3k",
     24,
     {L"Dazedazo A", L"Dazedazo B", L"Dazedazo C", L"Dazedazo D", L"Dazedazo ALL BUSSES", L"Dazedazo USER 1"},
     kThree,
     2,
     2},
    {L"Zo4", 32, {L"Dazedazo A"}, kFour, kNo, kNo},
    {L"Ze4v", 24, {L"Dazedazo A", L"Dazedazo B", L"Dazedazo C", L"Dazedazo ALL BUSSES"}, kThree, 2, 2},
    {L"Ke5k",
     24,
     {L"Dazedazo A", L"Dazedazo B", L"Dazedazo C", L"Dazedazo D", L"Dazedazo ALL BUSSES", L"Dazedazo USER 1"},
     kThree,
     2,
     2},
    {L"Di6", 32, {L"Dazedazo A"}, kFour, kNo, kNo},
    {L"Ta6r", 32, {L"Dazedazo A", L"Dazedazo B", L"Dazedazo C"}, kFour, 3, 3},
    {L"Ke7k", 32, {L"Dazedazo A", L"Dazedazo B", L"Dazedazo C", L"Dazedazo D"}, kFour, 3, 3},
};

class VcaSpillModels : public testing::TestWithParam<ModelRow> {};

TEST_P(VcaSpillModels, PagesFillOrderAndBays) {
  const ModelRow& row = GetParam();
  const VcaSpillModel model = VcaSpillModel::of(row.model);
  EXPECT_EQ(model.pageSize, row.pageSize);
  EXPECT_EQ(model.pages, row.pages);
  EXPECT_EQ(model.fill, row.fill);
  EXPECT_EQ(model.vcaBay, row.vcaBay);
  EXPECT_EQ(model.controlBay, row.controlBay);
}

INSTANTIATE_TEST_SUITE_P(Twelve, VcaSpillModels, testing::ValuesIn(kModelRows),
                         [](const testing::TestParamInfo<ModelRow>& info) { return plat::toUtf8(info.param.model); });

// ---------------------------------------------------------------- scenarios

std::string nameOf(const zelk::Attribute& reference) {
  const zelk::GenericItem* item = reference.getValueAsItemReference().getItem();
  return item != nullptr ? item->getName() : std::string();
}

class VcaSpillScenarios : public testing::TestWithParam<const wchar_t*> {
 protected:
  void SetUp() override {
    host_ = std::make_unique<zelkhost::InProcessHost>(folder_.mainDirectory(), GetParam(), folder_.appDataFolder(),
                                                      zelktest::testHostLog());
    ASSERT_EQ(host_->stateOf(L"StripLogic"), zelkhost::PluginState::loaded);
    rules_ = std::make_unique<zelktest::LogicRulesDouble>(*host_->getPlugin(L"Status")->getRoot(),
                                                          &controlBay().getAttributes().find("TemporaryLayer"));
  }
  void TearDown() override {
    rules_.reset();
    if (host_) host_->stop([] { zelktest::pumpMessages(); });
  }

  zelk::Attribute& at(const std::string& path) { return striplogictest::attributeAt(host_->plugins(), path); }
  zelk::Attribute& status(const std::string& category, const std::string& parameter,
                          const std::string& attribute = "Value") {
    return striplogictest::statusAt(host_->plugins(), category, parameter, attribute);
  }
  virtualdesk::Bay& controlBay() { return virtualdesk::findVirtualDesk(host_->plugins())->bays().find("Rovudivado 1"); }
  zelk::Attribute& bankLed(const std::string& name) {
    return controlBay().leds().find(name).getAttributes().find("Value");
  }
  physicaldesk::Strip& physical(const std::string& bay, int strip) {
    return physicaldesk::findPhysicalDesk(host_->plugins())
        ->bays()
        .find(bay)
        .strips()
        .find("Strip " + std::to_string(strip));
  }
  zelk::Attribute& fButton(const std::string& bay, int strip) {
    return physical(bay, strip).buttons().find("F").getAttributes().find("Value");
  }
  std::int32_t fLed(const std::string& bay, int strip) {
    return physical(bay, strip).leds().find("F").getAttributes().find("Value").getValueAsLong();
  }
  std::string shown(const std::string& bay, int strip) {
    return nameOf(physical(bay, strip).getAttributes().find("AssignedVirtualStrip"));
  }
  // The F key of a control-bay strip pressed and released.
  void pressF(int strip) {
    fButton("Rovudivado 1", strip).setValue(std::int32_t{1});
    fButton("Rovudivado 1", strip).setValue(std::int32_t{0});
  }
  // The virtual strip a strip mapping of the spill bank holds.
  std::string spilled(int bayMapping, int strip) {
    return nameOf(at("StripLogic\\Modes\\Default\\Groups\\Dazedazo\\Banks\\Dazedazo VCA Spill\\BayMappings\\" +
                     std::to_string(bayMapping) + "\\StripMappings\\" + std::to_string(strip) +
                     "\\Attributes\\VirtualStrip"));
  }
  // The strip mappings of the fill order from the first one on: the names
  // expected there, the rest empty.
  void expectSpilled(const std::vector<std::string>& names) {
    const VcaSpillModel model = VcaSpillModel::of(GetParam());
    std::size_t next = 0;
    for (const std::string& bay : model.fill) {
      if (host_->plugins().getAttribute("StripLogic\\Modes\\Default\\Groups\\Dazedazo\\Banks\\Dazedazo VCA "
                                        "Spill\\BayMappings\\" +
                                        bay + "\\Attributes\\VirtualBay") == nullptr)
        continue;
      for (int s = 8; s >= 1; --s, ++next)
        EXPECT_EQ(spilled(std::stoi(bay), s), next < names.size() ? names[next] : std::string())
            << "bay mapping " << bay << ", strip mapping " << s;
    }
  }
  // Makes channels members of a VCA (1-based), leaving their other VCAs.
  void assign(int vca, const std::vector<int>& inputs) {
    for (int input : inputs) {
      zelk::Attribute& mask = at("Mixer\\Channels\\" + std::to_string(input) + "\\Attributes\\VCA Assign");
      mask.setValue(mask.getValueAsLong() | (std::int32_t{1} << (vca - 1)));
    }
  }
  std::wstring bank() { return status("Desk", "Current Dazedazo Bank").getValueAsString(); }
  std::int32_t solo() { return status("Solo", "VCA Spill Solo").getValueAsLong(); }

  zelktest::ProgramFolder folder_;
  std::unique_ptr<zelkhost::InProcessHost> host_;
  std::unique_ptr<zelktest::LogicRulesDouble> rules_;

 public:
  // Every scenario starts from here: the feature off and on again (which
  // ends any spill), no suspension, no VCA members, the fader bays on
  // "Dazedazo A" (which the backup rule records). It runs under a capture of
  // the trace, which must show no loop the spill had to stop.
  void runScenario(void (VcaSpillScenarios::*scenario)()) {
    plat::DebugOutputCapture trace;
    status("Setup", "Enable VCA Spill").setValue(std::int32_t{0});
    status("Solo", "Active Matrix Solo").setValue(std::wstring());
    status("Settings", "GEQ", "InGEQMode").setValue(std::int32_t{0});
    auto& channels = mixer::findMixer(host_->plugins())->channels();
    for (std::size_t i = 0; i < channels.getCount(); ++i)
      if (zelk::Attribute* mask = channels.getAt(i).getAttributes().lookup("VCA Assign"))
        mask->setValue(std::int32_t{0});
    status("Desk", "Current Dazedazo Bank").setValue(std::wstring(firstPage()));
    status("Setup", "Enable VCA Spill").setValue(std::int32_t{1});
    (this->*scenario)();
    EXPECT_EQ(trace.text().find(VcaSpill::kLoopTrace), std::wstring::npos) << plat::toUtf8(trace.text());
  }
  std::wstring firstPage() { return VcaSpillModel::of(GetParam()).pages.front(); }

  // Two VCAs spill the union of their inputs in channel order, a channel in
  // both once; on a four-bay model the lowest lands on the last strip of the
  // fourth bay mapping, which the fourth fader bay shows.
  void twoVcasSpillTheUnionInChannelOrder() {
    assign(1, {10, 3, 5});
    assign(2, {7, 3});
    pressF(1);
    EXPECT_EQ(solo(), 1);
    EXPECT_EQ(status("Desk", "VCA Spill On").getValueAsLong(), 1);
    EXPECT_EQ(bank(), L"Dazedazo VCA Spill");
    expectSpilled({"3", "5", "10"});
    pressF(2);
    expectSpilled({"3", "5", "7", "10"});
    EXPECT_EQ(fLed("Rovudivado 1", 1), 1);
    EXPECT_EQ(fLed("Rovudivado 1", 2), 1);
    EXPECT_EQ(shown("Dazedazo 4", 8), "3");
    EXPECT_EQ(shown("Dazedazo 4", 5), "10");
    EXPECT_EQ(shown("Dazedazo 4", 4), "");
    EXPECT_EQ(shown("Dazedazo 1", 1), "");
  }

  // Forty channels on pages of 32: "Dazedazo B" shows the 33rd to 40th,
  // "Dazedazo C" is refused and the surface stays on the spill bank with page
  // B; the LED of the page shown does not go dark, another one does.
  void fortyChannelsOnTwoPages() {
    std::vector<int> inputs;
    for (int i = 1; i <= 40; ++i)
      inputs.push_back(i);
    assign(4, inputs);
    pressF(4);
    std::vector<std::string> first;
    for (int i = 1; i <= 32; ++i)
      first.push_back(std::to_string(i));
    expectSpilled(first);
    EXPECT_EQ(bankLed("Dazedazo A").getValueAsLong(), 1);
    status("Desk", "Current Dazedazo Bank").setValue(std::wstring(L"Dazedazo B"));
    EXPECT_EQ(bank(), L"Dazedazo VCA Spill");
    expectSpilled({"33", "34", "35", "36", "37", "38", "39", "40"});
    EXPECT_EQ(shown("Dazedazo 4", 8), "33");
    EXPECT_EQ(shown("Dazedazo 4", 1), "40");
    EXPECT_EQ(shown("Dazedazo 3", 8), "");
    status("Desk", "Current Dazedazo Bank").setValue(std::wstring(L"Dazedazo C"));
    EXPECT_EQ(bank(), L"Dazedazo VCA Spill");
    expectSpilled({"33", "34", "35", "36", "37", "38", "39", "40"});
    EXPECT_EQ(shown("Dazedazo 4", 8), "33");
    EXPECT_EQ(solo(), 1);
    // The bank-LED rule: page B's LED stays lit, "Dazedazo C" may go dark.
    bankLed("Dazedazo B").setValue(std::int32_t{0});
    EXPECT_EQ(bankLed("Dazedazo B").getValueAsLong(), 1);
    bankLed("Dazedazo C").setValue(std::int32_t{1});
    bankLed("Dazedazo C").setValue(std::int32_t{0});
    EXPECT_EQ(bankLed("Dazedazo C").getValueAsLong(), 0);
  }

  // With the backup "Dazedazo A" and no resume pending, deselecting the last
  // VCA ends the spill and the fader bays return to their bank.
  void deselectingTheLastVcaEndsTheSpill() {
    assign(3, {2, 6});
    pressF(3);
    ASSERT_EQ(solo(), 1);
    EXPECT_EQ(status("Desk", "VCA Spill Current Dazedazo Bank Backup").getValueAsString(), L"Dazedazo A");
    pressF(3);
    EXPECT_EQ(status("Desk", "VCA Spill On").getValueAsLong(), 0);
    EXPECT_EQ(solo(), 0);
    EXPECT_EQ(fLed("Rovudivado 1", 3), 0);
    EXPECT_EQ(bank(), L"Dazedazo A");
    EXPECT_EQ(shown("Dazedazo 1", 1), "1");
    EXPECT_EQ(shown("Dazedazo 4", 8), "32");
  }

  // A matrix solo suspends the spill: an F press then only sets "VCA Spill
  // Executed"; when the solo ends the spill comes back with its VCA.
  void matrixSoloSuspendsTheSpill() {
    assign(1, {11, 12});
    assign(2, {20});
    pressF(1);
    ASSERT_EQ(solo(), 1);
    status("Solo", "Active Matrix Solo").setValue(std::wstring(L"1 Matrix"));
    EXPECT_EQ(solo(), 0);
    EXPECT_EQ(bank(), L"Dazedazo A");
    status("Desk", "VCA Spill Executed").setValue(std::int32_t{0});
    pressF(2);
    EXPECT_EQ(status("Desk", "VCA Spill Executed").getValueAsLong(), 1);
    EXPECT_EQ(fLed("Rovudivado 1", 2), 0);
    EXPECT_EQ(solo(), 0);
    EXPECT_EQ(bank(), L"Dazedazo A");
    status("Solo", "Active Matrix Solo").setValue(std::wstring());
    EXPECT_EQ(solo(), 1);
    EXPECT_EQ(bank(), L"Dazedazo VCA Spill");
    expectSpilled({"11", "12"});
    EXPECT_EQ(fLed("Rovudivado 1", 1), 1);
  }

  // The graphic-EQ mode suspends the spill and darkens the F LEDs; leaving
  // it spills the same VCA again and lights its LED.
  void graphicEqModeSuspendsAndResumes() {
    assign(5, {30, 31});
    pressF(5);
    ASSERT_EQ(solo(), 1);
    status("Settings", "GEQ", "InGEQMode").setValue(std::int32_t{1});
    EXPECT_EQ(solo(), 0);
    EXPECT_EQ(fLed("Rovudivado 1", 5), 0);
    EXPECT_EQ(status("Desk", "VCA Spill On").getValueAsLong(), 1);
    status("Settings", "GEQ", "InGEQMode").setValue(std::int32_t{0});
    EXPECT_EQ(solo(), 1);
    EXPECT_EQ(bank(), L"Dazedazo VCA Spill");
    expectSpilled({"30", "31"});
    EXPECT_EQ(fLed("Rovudivado 1", 5), 1);
  }

  // Turning the feature off ends the spill and forgets its VCAs.
  void disablingEndsTheSpillAndEmptiesTheList() {
    assign(1, {1});
    assign(2, {2});
    pressF(1);
    ASSERT_EQ(solo(), 1);
    status("Setup", "Enable VCA Spill").setValue(std::int32_t{0});
    EXPECT_EQ(solo(), 0);
    EXPECT_EQ(fLed("Rovudivado 1", 1), 0);
    EXPECT_EQ(bank(), L"Dazedazo A");
    pressF(2);  // off: nothing happens
    EXPECT_EQ(solo(), 0);
    status("Setup", "Enable VCA Spill").setValue(std::int32_t{1});
    pressF(2);
    expectSpilled({"2"});
  }

  // The spill takes the selection state over and gives it back at its end:
  // the six trigger-button indexes, the encoder assignments and the
  // temporary layer (the value only: with "Temporary Bank Active" the rules
  // would lay the layer over the VCA strips).
  void selectionStateIsSavedAndRestored() {
    for (int i = 1; i <= 6; ++i) {
      status("Desk", "Mode Selection Link", "Trigger Button Current Selection Index " + std::to_string(i))
          .setValue(std::int32_t{i});
    }
    status("Desk", "Mode Selection Link", "Assigned Trigger Button VCA Encoder").setValue(std::wstring(L"VCA 3"));
    status("Desk", "Mode Selection Link", "Assigned Trigger Button Per Encoder")
        .setValue(zelk::StringArray{L"Gain", L"Pan"});
    status("Desk", "Active Temporary Layer").setValue(std::wstring(L"1-8"));
    assign(6, {40});
    pressF(6);
    ASSERT_EQ(solo(), 1);
    for (int i = 1; i <= 6; ++i)
      EXPECT_EQ(status("Desk", "Mode Selection Link", "Trigger Button Current Selection Index " + std::to_string(i))
                    .getValueAsLong(),
                0);
    EXPECT_EQ(status("Desk", "Mode Selection Link", "Assigned Trigger Button VCA Encoder").getValueAsString(),
              L"(none)");
    EXPECT_EQ(status("Desk", "Mode Selection Link", "Assigned Trigger Button Per Encoder").getValueAsStringArray(),
              zelk::StringArray(5, L"(none)"));
    EXPECT_EQ(status("Desk", "Active Temporary Layer").getValueAsString(), L"");
    for (int i = 1; i <= 6; ++i)
      status("Desk", "Mode Selection Link", "Set Button Valid Index " + std::to_string(i)).setValue(std::int32_t{1});

    pressF(6);
    ASSERT_EQ(solo(), 0);
    for (int i = 1; i <= 6; ++i) {
      const std::string n = std::to_string(i);
      EXPECT_EQ(status("Desk", "Mode Selection Link", "Trigger Button Current Selection Index " + n).getValueAsLong(),
                i);
      EXPECT_EQ(status("Desk", "Mode Selection Link", "Set Button Valid Index " + n).getValueAsLong(), 0);
    }
    EXPECT_EQ(status("Desk", "Mode Selection Link", "Assigned Trigger Button VCA Encoder").getValueAsString(),
              L"VCA 3");
    EXPECT_EQ(status("Desk", "Mode Selection Link", "Assigned Trigger Button Per Encoder").getValueAsStringArray(),
              (zelk::StringArray{L"Gain", L"Pan"}));
    EXPECT_EQ(status("Desk", "Active Temporary Layer").getValueAsString(), L"1-8");
    status("Desk", "Active Temporary Layer").setValue(std::wstring());
  }

  // Pages of eight on the fourth fader bay only; "Dazedazo B Ta2" is the
  // second page, whose LED is "Dazedazo B".
  void pagesOfEightOnTheFourthBay() {
    std::vector<int> inputs;
    for (int i = 1; i <= 10; ++i)
      inputs.push_back(i * 2);
    assign(7, inputs);
    pressF(7);
    expectSpilled({"2", "4", "6", "8", "10", "12", "14", "16"});
    EXPECT_EQ(shown("Dazedazo 4", 8), "2");
    EXPECT_EQ(shown("Dazedazo 3", 8), "");  // the spill bank's other bays stay empty
    status("Desk", "Current Dazedazo Bank").setValue(std::wstring(L"Dazedazo B Ta2"));
    EXPECT_EQ(bank(), L"Dazedazo VCA Spill");
    expectSpilled({"18", "20"});
    bankLed("Dazedazo B").setValue(std::int32_t{0});
    EXPECT_EQ(bankLed("Dazedazo B").getValueAsLong(), 1);
    status("Desk", "Current Dazedazo Bank").setValue(std::wstring(L"Dazedazo C Ta2"));  // no third page
    expectSpilled({"18", "20"});
    pressF(7);
    EXPECT_EQ(bank(), L"Dazedazo A Ta2");
  }

  // The Ze4v's fader bays follow a status value of their own, which the
  // second form of the set/restore rule sets.
  void ze4vSwitchesItsOwnBankValue() {
    assign(8, {9, 1});
    pressF(8);
    EXPECT_EQ(status("Desk", "Current Dazedazo Bank For StripLogic").getValueAsString(), L"Dazedazo VCA Spill");
    expectSpilled({"1", "9"});
    EXPECT_EQ(shown("Dazedazo 3", 8), "1");
    status("Desk", "Current Dazedazo Bank").setValue(std::wstring(L"Dazedazo B"));
    EXPECT_EQ(status("Desk", "Current Dazedazo Bank For StripLogic").getValueAsString(), L"Dazedazo VCA Spill");
    pressF(8);
    EXPECT_EQ(status("Desk", "Current Dazedazo Bank For StripLogic").getValueAsString(), L"Dazedazo A");
    EXPECT_EQ(shown("Dazedazo 1", 1), "1");
  }

  // The Zo4's spill bank has no bay mapping "4": the others are filled, from
  // the third fader bay's last strip on.
  void zo4SkipsTheBayMappingItLacks() {
    assign(1, {4, 8});
    pressF(1);
    EXPECT_EQ(solo(), 1);
    EXPECT_EQ(spilled(3, 8), "4");
    EXPECT_EQ(spilled(3, 7), "8");
    EXPECT_EQ(shown("Dazedazo 3", 8), "4");
    pressF(1);
    EXPECT_EQ(solo(), 0);
  }

  // A handler of another plug-in that keeps undoing the spill's end makes a
  // loop through the spill's own handler; the spill stops it at its bound.
  void aLoopThroughAnotherHandlerIsStopped() {
    struct Undoer final : zelk::AttributeEventSink {
      zelk::Attribute& solo;
      zelk::Attribute& locking;
      Undoer(zelk::Attribute& s, zelk::Attribute& l) : solo(s), locking(l) { solo.addEventSink(this); }
      ~Undoer() { solo.removeEventSink(this); }
      void attributeChanged(zelk::Attribute&, const zelk::Attribute&) override {
        if (solo.getValueAsLong() == 0)
          solo.setValue(std::int32_t{1});
        else
          locking.setValue(locking.getValueAsLong() + 1);
      }
    };
    plat::DebugOutputCapture trace;
    {
      Undoer undoer(status("Solo", "VCA Spill Solo"), status("Desk", "Strip Locking"));
      assign(1, {1});
      pressF(1);
    }
    EXPECT_NE(trace.text().find(VcaSpill::kLoopTrace), std::wstring::npos);
  }
};

using Scenario = zelktest::ModelCheck<VcaSpillScenarios>;
const Scenario kScenarios[] = {
    {L"Ke7k", "TwoVcasSpillTheUnionInChannelOrder", &VcaSpillScenarios::twoVcasSpillTheUnionInChannelOrder},
    {L"Ke7k", "FortyChannelsOnTwoPages", &VcaSpillScenarios::fortyChannelsOnTwoPages},
    {L"Ke7k", "DeselectingTheLastVcaEndsTheSpill", &VcaSpillScenarios::deselectingTheLastVcaEndsTheSpill},
    {L"Ke7k", "MatrixSoloSuspendsTheSpill", &VcaSpillScenarios::matrixSoloSuspendsTheSpill},
    {L"Ke7k", "GraphicEqModeSuspendsAndResumes", &VcaSpillScenarios::graphicEqModeSuspendsAndResumes},
    {L"Ke7k", "DisablingEndsTheSpillAndEmptiesTheList", &VcaSpillScenarios::disablingEndsTheSpillAndEmptiesTheList},
    {L"Ke7k", "SelectionStateIsSavedAndRestored", &VcaSpillScenarios::selectionStateIsSavedAndRestored},
    {L"Ke7k", "ALoopThroughAnotherHandlerIsStopped", &VcaSpillScenarios::aLoopThroughAnotherHandlerIsStopped},
    {L"Ru2r", "PagesOfEightOnTheFourthBay", &VcaSpillScenarios::pagesOfEightOnTheFourthBay},
    {L"Ze4v", "Ze4vSwitchesItsOwnBankValue", &VcaSpillScenarios::ze4vSwitchesItsOwnBankValue},
    {L"Zo4", "Zo4SkipsTheBayMappingItLacks", &VcaSpillScenarios::zo4SkipsTheBayMappingItLacks},
};

TEST_P(VcaSpillScenarios, OnTheShippedConfiguration) {
  for (const Scenario& scenario : kScenarios) {
    if (std::wstring(GetParam()) != scenario.model) continue;
    SCOPED_TRACE(scenario.name);
    runScenario(scenario.check);
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, VcaSpillScenarios, testing::Values(L"Ke7k", L"Ru2r", L"Ze4v", L"Zo4"),
                         [](const testing::TestParamInfo<const wchar_t*>& info) { return plat::toUtf8(info.param); });

}  // namespace
