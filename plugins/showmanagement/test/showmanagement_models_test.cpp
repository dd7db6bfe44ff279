// The show lists' neighbours on every shipped model (checks of the program
// models_test, zelktest/model_checks.h): the model's show-menu bay is the
// one graphical-UI bay that carries the screen "ShowOverview", and every
// status, screen and control-bay attribute the two keepers use exists with
// its type; the USB keeper binds them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "graphicalui/GraphicalUI.h"
#include "showmanagement/ExtShowListMaintainer.h"
#include "showmanagement/ShowListMaintainer.h"
#include "zelk/Attribute.h"
#include "zelktest/model_checks.h"

namespace showlist_models {

namespace sm = showmanagement;

// Checks a started model's attribute tree against what the show lists rely on, going through the
// same ShowListNeighbours lookups the keepers are given. One check compares the bay named by
// showMenuBay() with the bays that really carry the screen; the other compares attribute types and
// then builds the USB keeper. kShowListChecks at the end ties both methods to their test names.
class ShowListsOnAModel {
 public:
  explicit ShowListsOnAModel(const zelktest::StartedModel& model) : model_(model) {}

  void theShowMenuBayIsTheOneCarryingShowOverview() {
    graphicalui::GraphicalUI* gui = graphicalui::findGraphicalUI(model_.host().plugins());
    ASSERT_NE(gui, nullptr);
    // All matches are collected rather than stopping at the first, so the comparison fails when no
    // bay, a second bay or the wrong bay carries the screen.
    std::vector<std::string> carrying;
    for (std::size_t i = 0; i < gui->bays().getCount(); ++i) {
      if (gui->bays().getAt(i).screens().lookup("ShowOverview") != nullptr)
        carrying.push_back(gui->bays().getAt(i).getName());
    }
    EXPECT_EQ(carrying, std::vector<std::string>{sm::showMenuBay(model_.model())});
  }

  void everyAttributeOfTheListsExists() {
    // Resolved from the running plug-ins, so the names below are looked up in the model's real
    // tree.
    const sm::ShowListNeighbours n = sm::ShowListNeighbours::of(model_.host().plugins());
    // The type matters as well as the name: an index that existed as a string would fail here.
    const std::vector<std::pair<const char*, zelk::AttributeType>> status = {
        {"Shows", zelk::kTypeStringArray},
        {"ShowIndex", zelk::kTypeLong},
        {"Local Show List Sorting Mode", zelk::kTypeLong},
        {"External Show List Sorting Mode", zelk::kTypeLong},
        {"Exception Files Found", zelk::kTypeLong},
        {"Exported Channel Names File Found", zelk::kTypeLong},
        {"Number of DefaultShows", zelk::kTypeLong},
        {"Default Show", zelk::kTypeString},
        {"Copy Show", zelk::kTypeString},
        {"Show Save In Progress", zelk::kTypeLong},
    };
    for (const auto& [item, type] : status)
      EXPECT_EQ(n.statusAttribute("Show", item).getType(), type) << item;
    for (const char* attribute : {"IsReadOnly", "LoadFromDefault", "SaveAsClicked"}) {
      EXPECT_EQ(n.statusAttribute("Show", "Current Show", attribute).getType(), zelk::kTypeLong) << attribute;
    }
    EXPECT_EQ(n.statusAttribute("Show", "Current Show").getType(), zelk::kTypeString);
    for (const char* attribute : {"Date Format", "Time Format"}) {
      EXPECT_EQ(n.statusAttribute("System Information", "Date Time", attribute).getType(), zelk::kTypeLong);
    }
    const std::vector<std::pair<const char*, zelk::AttributeType>> screen = {
        {"Display Defaults", zelk::kTypeLong},           {"ShowsExternal", zelk::kTypeStringArray},
        {"ShowIndexExternal", zelk::kTypeLong},          {"NumberOfUsbVolumes", zelk::kTypeLong},
        {"CurrentlySelectedUsbVolume", zelk::kTypeLong}, {"CurrentlySelectedUsbVolumeName", zelk::kTypeString},
        {"LocalFreeSpace", zelk::kTypeDouble},           {"ExternalFreeSpace", zelk::kTypeDouble},
        {"ExportExcPressed", zelk::kTypeLong},
    };
    for (const auto& [attribute, type] : screen)
      EXPECT_EQ(n.showOverview(attribute).getType(), type) << attribute;
    // The same control name is looked up twice, once as a knob and once as a button, and both have
    // to hold a long.
    for (const char* control : {"Menu - Show - Scroll Local Show List", "Menu - Show - Scroll External Show List"}) {
      EXPECT_EQ(n.knob(control).getType(), zelk::kTypeLong) << control;
      EXPECT_EQ(n.button(control).getType(), zelk::kTypeLong) << control;
    }
    EXPECT_EQ(n.controlBayAttribute("Display Ext Storage").getType(), zelk::kTypeString);
    // A copy that is not const, since n is. It outlives the keeper, which is destroyed at the end
    // of the next statement: building it without an exception is the whole check.
    sm::ShowListNeighbours bound = n;
    EXPECT_NO_THROW(std::make_unique<sm::ExtShowListMaintainer>(bound));
  }

 private:
  zelktest::StartedModel model_;  // a copy: the one given lives for the constructor only
};

// A check runs under the name given here, so a new method of the class needs its own entry.
const zelktest::ModelChecks<ShowListsOnAModel> kShowListChecks{
    "ShowManagement",
    {
        {"TheShowMenuBayIsTheOneCarryingShowOverview", &ShowListsOnAModel::theShowMenuBayIsTheOneCarryingShowOverview},
        {"EveryAttributeOfTheListsExists", &ShowListsOnAModel::everyAttributeOfTheListsExists},
    }};

}  // namespace showlist_models
