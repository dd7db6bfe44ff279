// The copy model on the small console (client_fixture.h): what the surface's
// copy switches, keys and touch fields mark, the group and function states,
// the labels the client hears, the element keys in and out of copy mode, and
// the groups of a library type.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_fixture.h"

namespace copypasteclienttest {
namespace {

using Lines = std::vector<std::string>;

class CopyModel : public ClientHost {
 protected:
  void SetUp() override {
    start();
    state_.take();
  }
  // A function attribute's press: it becomes 1, then goes back to 0.
  void press(const std::string& name, const std::string& function, const char* attribute) {
    setAttribute(name, function, attribute, 1);
    setAttribute(name, function, attribute, 0);
  }
  void tap(zelk::Attribute& key) {
    key.setValue(std::int32_t{1});
    key.setValue(std::int32_t{0});
  }
};

TEST_F(CopyModel, AFunctionSwitchMarksItsGroupAndTheLabelReachesTheState) {
  press("1", "Equalizer", "Copy Equalizer");
  EXPECT_EQ(mark("1", "Equalizer"), 2);
  for (const char* parameter : {"LF Gain", "HF Gain", "Band"})
    EXPECT_EQ(mark("1", "Equalizer", parameter), 2) << parameter;
  EXPECT_EQ(mark(channel("1")), 1);
  EXPECT_EQ(mark("1", "Dynamics"), 0);
  EXPECT_EQ(state_.take(), Lines{"partialSelected 1 EQ"});
  EXPECT_EQ(selectedType(), L"EQ");
  press("1", "Equalizer", "Copy Equalizer");
  EXPECT_EQ(mark("1", "Equalizer"), 0);
  EXPECT_EQ(mark("1", "Equalizer", "Band"), 0);
  EXPECT_EQ(mark(channel("1")), 0);
  EXPECT_EQ(state_.take(), Lines{"partialCleared 1"});
  EXPECT_EQ(selectedType(), L"");
}

TEST_F(CopyModel, LabelsOfSeveralSelections) {
  struct Row {
    std::vector<std::pair<const char*, const char*>> presses;
    const char* label;
    std::int32_t dynamics;
  };
  const std::vector<Row> rows = {
      {{{"Dynamics", "Copy Gate"}}, "Gate", 1},
      {{{"Dynamics", "Copy Deesser"}}, "Deesser", 1},
      // Both groups: the function whole, its own library type.
      {{{"Dynamics", "Copy Gate"}, {"Dynamics", "Copy Deesser"}}, "Dynamics", 2},
      // Two functions of different library types.
      {{{"Equalizer", "Copy Equalizer"}, {"Dynamics", "Copy Gate"}}, "Misc", 1},
  };
  for (const Row& row : rows) {
    for (const auto& [function, attribute] : row.presses)
      press("2", function, attribute);
    const Lines journal = state_.take();
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.back(), std::string("partialSelected 2 ") + row.label);
    EXPECT_EQ(mark("2", "Dynamics"), row.dynamics) << row.label;
    client_->selectTypeGroups(channel("2"), 0);
    for (const char* function : {"Equalizer", "Dynamics"})
      copypasteclient::markFunction(channel("2").functions().find(function), 0);
    state_.take();
  }
}

TEST_F(CopyModel, APartlyMarkedGroupIsMarkedWholeByItsSwitch) {
  setParameterAttribute("1", "Dynamics", "Gate Threshold", "Copy", 2);
  press("1", "Dynamics", "Copy Gate");
  EXPECT_EQ(mark("1", "Dynamics", "Gate On/Off"), 2);
  EXPECT_EQ(mark("1", "Dynamics", "Gate Threshold"), 2);
  EXPECT_EQ(mark("1", "Dynamics", "Deesser On/Off"), 0);
  // Gate all, Deesser none: the function is partly selected.
  EXPECT_EQ(mark("1", "Dynamics"), 1);
}

TEST_F(CopyModel, AParametersOwnSwitchTogglesItsGroup) {
  setParameterAttribute("3", "Dynamics", "Gate On/Off", "Copy Switch", 1);
  EXPECT_EQ(mark("3", "Dynamics", "Gate Threshold"), 2);
  EXPECT_EQ(state_.take(), Lines{"partialSelected 3 Gate"});
  setParameterAttribute("3", "Dynamics", "Gate On/Off", "Copy Switch", 0);
  EXPECT_TRUE(state_.take().empty());
}

TEST_F(CopyModel, AButtonGroupTogglesOnTheReleaseAndItsFollowerWithIt) {
  zelk::Attribute& key = stripButton("1", "PanCopy");
  key.setValue(std::int32_t{1});
  EXPECT_EQ(mark("1", "Pan", "Balance"), 0);
  EXPECT_TRUE(state_.take().empty());
  key.setValue(std::int32_t{0});
  // The second group naming the key ("Delay") follows the first ("Pan").
  EXPECT_EQ(mark("1", "Pan", "Balance"), 2);
  EXPECT_EQ(mark("1", "Delay", "Time"), 2);
  EXPECT_EQ(mark("1", "Pan"), 2);
  EXPECT_EQ(mark("1", "Delay"), 2);
  // Two "Misc" functions: the label is theirs.
  EXPECT_EQ(state_.take(), (Lines{"partialSelected 1 Misc", "partialSelected 1 Misc"}));
  tap(key);
  EXPECT_EQ(mark("1", "Delay", "Time"), 0);
  EXPECT_EQ(mark(channel("1")), 0);
  EXPECT_EQ(state_.take().back(), "partialCleared 1");
}

TEST_F(CopyModel, AGroupWithoutValidParametersChoosesTheWholeChannel) {
  setParameterAttribute("2", "Filters", "HPF", "Valid", 0);
  tap(stripTouch("2", "FilterTouch"));
  EXPECT_EQ(state_.take(), Lines{"channelChosen 2 InputChannel"});
  EXPECT_EQ(mark("2", "Filters", "HPF"), 0);
  EXPECT_EQ(mark("2", "Filters"), 0);
  EXPECT_EQ(selectedType(), L"InputChannel");
  // Valid again: a touch marks it (on 1; its release changes nothing).
  setParameterAttribute("2", "Filters", "HPF", "Valid", 1);
  stripTouch("2", "FilterTouch").setValue(std::int32_t{1});
  EXPECT_EQ(mark("2", "Filters", "HPF"), 2);
  stripTouch("2", "FilterTouch").setValue(std::int32_t{0});
  EXPECT_EQ(mark("2", "Filters", "HPF"), 2);
  EXPECT_EQ(state_.take(), Lines{"partialSelected 2 "});
}

TEST_F(CopyModel, ElementKeysToggleTheWholeItemOnlyInCopyOrPasteMode) {
  zelk::Attribute& busKey = stripButton("A", "BusSelect");
  tap(busKey);
  EXPECT_EQ(mark(channel("A")), 0);
  EXPECT_TRUE(state_.take().empty());
  desk("State").setValue(std::wstring(L"Copy"));
  state_.take();
  busKey.setValue(std::int32_t{1});
  EXPECT_EQ(mark(channel("A")), 2);
  EXPECT_EQ(mark("A", "Equalizer", "HF Gain"), 2);
  EXPECT_EQ(state_.take(), (Lines{"channelToggledOn A", "selectionDone"}));
  busKey.setValue(std::int32_t{0});
  busKey.setValue(std::int32_t{1});
  EXPECT_EQ(mark(channel("A")), 0);
  EXPECT_EQ(state_.take(), Lines{"deselect A"});
  // The reverb by its touch field, with its exclusions; the graphic EQ by its key.
  zelk::Attribute& touch = effectControl("FX1", "EffectCopySelection", true);
  touch.setValue(std::int32_t{1});
  EXPECT_EQ(mark(effect("FX1")), 2);
  EXPECT_EQ(mark(effect("FX1").functions().find("GEQ")), 2);
  EXPECT_EQ(mark(effect("FX1").functions().find("Effect Sources")), 0);
  touch.setValue(std::int32_t{0});
  touch.setValue(std::int32_t{1});
  EXPECT_EQ(mark(effect("FX1")), 0);
  tap(effectControl("A GEQ", "EffectCopySelection"));
  EXPECT_EQ(state_.take(), (Lines{"effectSelected FX1 FX", "effectCleared FX1", "effectSelected A GEQ GEQ"}));
  // The master's key on "Mix L" only; "Mix R" has no element.
  tap(stripButton("Mix R", "MasterSelect"));
  EXPECT_EQ(mark(channel("Mix R")), 0);
  tap(stripButton("Mix L", "MasterSelect"));
  EXPECT_EQ(mark(channel("Mix L")), 2);
}

TEST_F(CopyModel, TheGroupsOfTheCurrentLibraryTypeAreSetTogether) {
  status("Clipboard Library", "CurrentWorkingDirectory", "CurrentClipboardLibraryType").setValue(std::wstring(L"Gate"));
  client_->selectTypeGroups(channel("1"), 2);
  EXPECT_EQ(mark(channel("1")), 2);
  EXPECT_EQ(mark("1", "Dynamics", "Gate On/Off"), 2);
  EXPECT_EQ(mark("1", "Dynamics", "Deesser On/Off"), 0);
  EXPECT_EQ(mark("1", "Equalizer", "LF Gain"), 0);
  // A function's own library type enters its groups without one.
  status("Clipboard Library", "CurrentWorkingDirectory", "CurrentClipboardLibraryType").setValue(std::wstring(L"EQ"));
  client_->selectTypeGroups(channel("1"), 2);
  EXPECT_EQ(mark("1", "Equalizer", "Band"), 2);
  client_->selectTypeGroups(channel("1"), 0);
  EXPECT_EQ(mark("1", "Equalizer", "LF Gain"), 0);
  EXPECT_EQ(mark(channel("1")), 0);
  // Nothing reports, and a channel without element is left alone.
  EXPECT_EQ(state_.take(), (Lines{"libraryTypeChosen", "libraryTypeChosen"}));
  client_->selectTypeGroups(channel("Mix R"), 2);
  EXPECT_EQ(mark(channel("Mix R")), 0);
}

TEST_F(CopyModel, APlainGroupWithoutParametersMarksItsWholeFunction) {
  copypasteclient::ChannelElement* element = client_->channels().elementOf(channel("3"));
  ASSERT_NE(element, nullptr);
  element->selectLibraryTypeGroups("GEQ", 2);
  EXPECT_EQ(mark("3", "Fader"), 0);
  copypasteclient::EffectElement* geq = client_->effects().elementOf(effect("Mix L GEQ"));
  ASSERT_NE(geq, nullptr);
  geq->selectLibraryTypeGroups("GEQ", 2);
  EXPECT_EQ(mark(effect("Mix L GEQ").functions().find("GEQ")), 2);
  EXPECT_EQ(mark(effect("Mix L GEQ").functions().find("GEQ").parameters().find("2 Band")), 2);
  EXPECT_EQ(mark(effect("Mix L GEQ").functions().find("Effect Sources")), 0);
}

}  // namespace
}  // namespace copypasteclienttest
