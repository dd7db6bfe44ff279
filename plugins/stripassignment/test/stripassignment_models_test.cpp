// The plug-in "StripAssignment" on every shipped model as StartZelk starts
// it, with the touch screens' model "GraphicalUI" it writes: opening the
// setup screen of "Dazedazo 1" and of "Rovudivado 1" by its trigger fills
// the source screen of the screens' bay that shows that bay; strip 2's page
// key of the first page and source 5 of the tab "CH 1..32" put input 5 into
// the page's strip mapping and onto the strip's page labels; leaving empties
// the lists. Each check puts back what it changes.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "graphicalui/GraphicalUI.h"
#include "host_paths.h"
#include "platform/text.h"
#include "zelk/Attribute.h"
#include "zelk/Item.h"
#include "zelktest/model_checks.h"

namespace {

class StripAssignmentChecks {
 public:
  // The started model is handed over for the constructor only.
  explicit StripAssignmentChecks(const zelktest::StartedModel& model)
      : host_(model.host()),
        model_(model.model()),
        started_(model.startedAt(L"StripAssignment") < model.host().plugins().getLoadedPlugins().size()) {}

  void setUp() { ASSERT_TRUE(started_) << "StripAssignment did not start"; }

  void faderBayAssignsAnInput() {
    const bool threePages = model_ == L"Ta2" || model_ == L"Ru2r" || model_ == L"Zo4" || model_ == L"Ze4v" ||
                            model_ == L"Di6" || model_ == L"Ta6r";
    assignsInputFive(
        {"Dazedazo 1", threePages ? "K1 3" : "K1 5", "Dazedazo", "Dazedazo USER 1", L"Input Fader Page USER 1", false});
  }

  void controlBayAssignsAnInput() {
    assignsInputFive({"Rovudivado 1", "K1 5", "Rovudivado", "Rovudivado A", L"Output Fader Page A", true});
  }

 private:
  struct Bay {
    std::string name;
    std::string pageKey;
    std::string group;
    std::string bank;
    std::wstring page;
    bool control;
  };

  zelk::Attribute& at(const std::string& path) { return stripassigntest::attributeAt(host_, path); }
  void press(const std::string& path) { stripassigntest::pressAt(host_, path); }
  // The screens' bay that shows the physical bay of that name.
  graphicalui::Bay* screensBayShowing(const std::string& bay) {
    graphicalui::Bays& bays = graphicalui::findGraphicalUI(host_.plugins())->bays();
    for (std::size_t i = 0; i < bays.getCount(); ++i) {
      const zelk::Attribute* shown = bays.getAt(i).getAttributes().lookup("physicaldesk::Bay");
      const zelk::GenericItem* physical = shown != nullptr ? shown->getValueAsItemReference().getItem() : nullptr;
      if (physical != nullptr && physical->getName() == bay) return &bays.getAt(i);
    }
    return nullptr;
  }
  static std::string assigned(const zelk::Attribute& mapping) {
    const zelk::GenericItem* item = mapping.getValueAsItemReference().getItem();
    return item != nullptr ? item->getName() : "";
  }

  void assignsInputFive(const Bay& bay) {
    graphicalui::Bay* screens = screensBayShowing(bay.name);
    ASSERT_NE(screens, nullptr) << "no screens' bay shows " << bay.name;
    zelk::Attributes& source = screens->screens().find("StripAssignmentSourceSelection").getAttributes();
    zelk::Attributes& strip2 = screens->strips().getAt(1).getAttributes();
    const std::string virtualBay = "VirtualDesk\\Bays\\" + bay.name + "\\";
    const std::string mappingPath = "StripLogic\\Modes\\Default\\Groups\\" + bay.group + "\\Banks\\" + bay.bank +
                                    "\\BayMappings\\1\\StripMappings\\2\\Attributes\\";
    // The control bay's pages edit the forward attribute where the mapping has one.
    zelk::Attribute* forward = bay.control ? host_.getAttribute(mappingPath + "VirtualStrip61") : nullptr;
    zelk::Attribute& mapping = forward != nullptr ? *forward : at(mappingPath + "VirtualStrip");
    const zelk::ItemReference before = mapping.getValueAsItemReference();
    zelk::Attribute& trigger = at(virtualBay + "Attributes\\TouchMode");
    const std::wstring closed = trigger.getValueAsString();

    trigger.setValue(std::wstring(L"Strip Assignment"));
    const zelk::StringArray tabs = source.find("Tab Names").getValueAsStringArray();
    ASSERT_GE(tabs.size(), bay.control ? 3u : 2u);
    EXPECT_EQ(tabs[0], L"VCA");
    if (bay.control) {
      EXPECT_EQ(tabs[1].rfind(L"Bus 1..", 0), 0u) << plat::toUtf8(tabs[1]);
    }
    EXPECT_EQ(tabs[bay.control ? 2 : 1], L"CH 1..32");
    const std::size_t sources = source.find("Source Names").getValueAsStringArray().size();
    EXPECT_GT(sources, 32u);
    EXPECT_EQ(source.find("Colour Schemes").getValueAsLongArray().size(), sources);

    press(virtualBay + "Strips\\Strip 2\\Buttons\\" + bay.pageKey + "\\Attributes\\Value");
    EXPECT_EQ(screens->getAttributes().find("Selected Strip Assignment User").getValueAsString(), bay.page);
    press(virtualBay + "Buttons\\Strip Assign Source Select Channel 1 Tab\\Attributes\\Value");
    press(virtualBay + "Buttons\\K5 40\\Attributes\\Value");
    EXPECT_EQ(assigned(mapping), "5");
    EXPECT_NE(strip2.find("User Strip Assignment Button Labels").getValueAsStringArray().at(0), L"NONE");
    EXPECT_EQ(strip2.find("User Strip Assignment Button Colour Schemes").getValueAsLongArray().at(0), 7)
        << "an input channel";

    mapping.setValue(before);
    trigger.setValue(closed);
    EXPECT_TRUE(source.find("Source Names").getValueAsStringArray().empty()) << "left";
    EXPECT_TRUE(source.find("Tab Names").getValueAsStringArray().empty()) << "left";
  }

  zelkhost::InProcessHost& host_;
  std::wstring model_;
  bool started_;
};

const zelktest::ModelChecks<StripAssignmentChecks> kStripAssignmentChecks{
    "StripAssignment",
    {
        {"FaderBayAssignsAnInput", &StripAssignmentChecks::faderBayAssignsAnInput},
        {"ControlBayAssignsAnInput", &StripAssignmentChecks::controlBayAssignsAnInput},
    }};

}  // namespace
