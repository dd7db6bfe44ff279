// Every model started on the built program folder and its shipped system
// tree: "ModeSelection" starts after the plug-ins it reads, binds every
// selection, selector, key and LED the shipped file holds for the model to
// each bay of a matching type with nothing refused, keeps no tree below its
// name, and on Di6 a bank key moves the fader bays, the bank LEDs and, through
// the link, the control bay (checks of the program models_test,
// zelktest/model_checks.h).

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "messagelog/MessageLog.h"
#include "modeselection/ZelkModeSelection.h"
#include "physicaldesk/PhysicalDesk.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/Document.h"
#include "xml/Node.h"
#include "xml/Xml.h"
#include "xml/ZelkXml.h"
#include "zelk/Attribute.h"
#include "zelk/Exception.h"
#include "zelk/Plugin.h"
#include "zelk/SearchImpl.h"
#include "zelktest/model_checks.h"

namespace modeselection_models {

class ModeSelectionModels {
 public:
  explicit ModeSelectionModels(const zelktest::StartedModel& model) : model_(model), host_(&model_.host()) {}

  void setUp() {
    view_ = dynamic_cast<modeselection::ModeSelectionView*>(host_->getPlugin(L"ModeSelection"));
    ASSERT_NE(view_, nullptr);
    status_ = status::findStatus(host_->plugins());
    desk_ = virtualdesk::findVirtualDesk(host_->plugins());
    ASSERT_NE(status_, nullptr);
    ASSERT_NE(desk_, nullptr);
  }

  void startsAfterWhatItReads() {
    model_.expectStartedAfter(L"ModeSelection", {L"Xml", L"Status", L"PhysicalDesk", L"TreeFactory", L"Events",
                                                 L"MessageLog", L"VirtualDesk", L"RizeDuzuvu"});
  }

  // The expectation is counted from the shipped file through the Xml service
  // (so with the model's filter), apart from the plug-in's reader.
  void bindsEverySelectorTheContentHolds() {
    xml::Xml* service = xml::findXml(host_->plugins());
    ASSERT_NE(service, nullptr);
    std::unique_ptr<xml::Document> document = service->createDocument();
    document->load(zelktest::shippedProgramFolder() + L"\\system\\ModeSelections\\ModeSelections.xml");
    const std::unique_ptr<xml::Nodes> nodes = document->findNode(L"Selections")->findNodes(std::string("BaySelection"));
    std::vector<modeselection::BaySelectionSummary> expected;
    for (std::int32_t i = 0; i < nodes->getCount(); ++i) {
      const std::unique_ptr<xml::Node> node = nodes->getAt(i);
      modeselection::BaySelectionSummary entry;
      entry.type = node->findNode(std::string("Type"))->getText();
      const std::unique_ptr<xml::Nodes> selections = node->findNodes(std::string("Selection"));
      entry.selections = static_cast<std::size_t>(selections->getCount());
      for (std::int32_t s = 0; s < selections->getCount(); ++s) {
        const std::unique_ptr<xml::Nodes> selectors =
            selections->getAt(s)->findNodes(std::string("Selectors/Selector"));
        for (std::int32_t k = 0; k < selectors->getCount(); ++k) {
          const std::unique_ptr<xml::Node> selector = selectors->getAt(k);
          ++entry.selectors;
          if (selector->hasNode(std::string("Button"))) ++entry.boundButtons;
          if (selector->hasNode(std::string("Led"))) ++entry.boundLeds;
        }
      }
      entry.link = node->hasNode(std::string("SelectionLink"));
      for (std::size_t b = 0; b < desk_->bays().getCount(); ++b) {
        const virtualdesk::Bay& bay = desk_->bays().getAt(b);
        if (bay.getAttributes().find("Bay Type").getValueAsString().find(entry.type) == std::wstring::npos) continue;
        entry.bay = bay.getName();
        expected.push_back(entry);
      }
    }
    const std::vector<modeselection::BaySelectionSummary> bound = view_->baySelections();
    ASSERT_EQ(bound.size(), expected.size());
    ASSERT_FALSE(bound.empty());
    for (std::size_t i = 0; i < bound.size(); ++i) {
      const std::string where = bound[i].bay;
      EXPECT_EQ(bound[i].bay, expected[i].bay);
      EXPECT_EQ(bound[i].type, expected[i].type) << where;
      EXPECT_EQ(bound[i].selections, expected[i].selections) << where;
      EXPECT_EQ(bound[i].selectors, expected[i].selectors) << where;
      EXPECT_EQ(bound[i].boundButtons, expected[i].boundButtons) << where;
      EXPECT_EQ(bound[i].boundLeds, expected[i].boundLeds) << where;
      EXPECT_EQ(bound[i].link, expected[i].link) << where;
    }
    messagelog::MessageLog* log = messagelog::findMessageLog(host_->plugins());
    ASSERT_NE(log, nullptr);
    for (const events::LogmessageData& message :
         log->getLogmessages({L"ModeSelection", messagelog::kSysError | messagelog::kSysWarning}))
      ADD_FAILURE() << "posted: " << std::string(message.text.begin(), message.text.end());
  }

  void keepsNoTreeBelowItsName() {
    SearchImpl beyond("ModeSelection\\Selections");
    EXPECT_THROW(host_->plugins().search(beyond), zelk::InvalidSearchString);
    SearchImpl plain("ModeSelection");
    host_->plugins().search(plain);
    EXPECT_TRUE(plain.getResults().empty());
  }

  // The road of a fader-bank key: "Dazedazo B" writes "Current Dazedazo
  // Bank", strip logic moves the fader bays, the bank LEDs follow, and the
  // control bay follows through the link once an encoder bank is assigned
  // to it on the set-up page (knob index, confirm key).
  void aBankKeyMovesTheFaderBaysTheLedsAndTheControlBay() {
    virtualdesk::Bay& control = desk_->bays().find("Rovudivado 1");
    physicaldesk::PhysicalDesk* physical = physicaldesk::findPhysicalDesk(host_->plugins());
    ASSERT_NE(physical, nullptr);
    const zelk::Attribute& firstStrip =
        physical->bays().find("Dazedazo 1").strips().find("Strip 1").getAttributes().find("AssignedVirtualStrip");
    zelk::Attribute& bank = desk("Current Dazedazo Bank");
    zelk::Attribute& controlBank = desk("Current Rovudivado Bank");
    ASSERT_EQ(bank.getValueAsString(), L"Dazedazo A");
    const zelk::ItemReference onA = firstStrip.getValueAsItemReference();

    // Assign "Dazedazo B" to the second encoder bank ("Rovudivado B").
    const zelk::StringArray triggers = desk("Mode Selection Link", "Available Trigger Buttons").getValueAsStringArray();
    const auto position = std::find(triggers.begin(), triggers.end(), L"Dazedazo B") - triggers.begin();
    ASSERT_LT(static_cast<std::size_t>(position), triggers.size());
    desk("Mode Selection Link", "Trigger Button Current Selection Index 2")
        .setValue(static_cast<std::int32_t>(position));
    EXPECT_EQ(desk("Mode Selection Link", "Set Button Valid Index 2").getValueAsLong(), 1);
    press(control, "ConfirmInputTriggerSelectionButton2");
    EXPECT_EQ(desk("Mode Selection Link", "Assigned Trigger Button Per Encoder").getValueAsStringArray().at(1),
              L"Dazedazo B");

    press(control, "Dazedazo B");
    EXPECT_EQ(bank.getValueAsString(), L"Dazedazo B");
    EXPECT_FALSE(firstStrip.getValueAsItemReference() == onA);
    EXPECT_EQ(led(control, "Dazedazo A"), 0);
    EXPECT_EQ(led(control, "Dazedazo B"), 1);
    EXPECT_EQ(controlBank.getValueAsString(), L"Rovudivado B");
    EXPECT_EQ(led(control, "Rovudivado B"), 1);

    // A bank assigned to no encoder returns the control bay to the user's own choice.
    press(control, "Dazedazo A");
    EXPECT_EQ(bank.getValueAsString(), L"Dazedazo A");
    EXPECT_TRUE(firstStrip.getValueAsItemReference() == onA);
    EXPECT_EQ(controlBank.getValueAsString(), desk("User Selected Rovudivado Bank").getValueAsString());
  }

 private:
  zelk::Attribute& desk(const std::string& parameter, const std::string& attribute = "Value") {
    return status_->categories().find("Desk").parameters().find(parameter).getAttributes().find(attribute);
  }
  static void press(virtualdesk::Bay& bay, const std::string& key) {
    zelk::Attribute& value = bay.buttons().find(key).getAttributes().find("Value");
    value.setValue(std::int32_t{1});
    value.setValue(std::int32_t{0});
  }
  static std::int32_t led(virtualdesk::Bay& bay, const std::string& name) {
    return bay.leds().find(name).getAttributes().find("Value").getValueAsLong();
  }

  zelktest::StartedModel model_;
  zelkhost::InProcessHost* host_;
  modeselection::ModeSelectionView* view_ = nullptr;
  status::Status* status_ = nullptr;
  virtualdesk::VirtualDesk* desk_ = nullptr;
};

using Check = zelktest::ModelCheckOf<ModeSelectionModels>;
const zelktest::ModelChecks<ModeSelectionModels> kModeSelectionChecks{
    "ModeSelection",
    {
        Check{"StartsAfterWhatItReads", &ModeSelectionModels::startsAfterWhatItReads},
        Check{"BindsEverySelectorTheContentHolds", &ModeSelectionModels::bindsEverySelectorTheContentHolds},
        Check{"KeepsNoTreeBelowItsName", &ModeSelectionModels::keepsNoTreeBelowItsName},
        Check{"ABankKeyMovesTheFaderBaysTheLedsAndTheControlBay",
              &ModeSelectionModels::aBankKeyMovesTheFaderBaysTheLedsAndTheControlBay,
              {L"Di6"},
              zelktest::ModelCheckPhase::last},
    }};

}  // namespace modeselection_models
