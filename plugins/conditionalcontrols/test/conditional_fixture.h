/*
 * Builds a small mixer and desk, then lets tests attach control groups to them and read back what
 * the groups placed. SetUp creates the channels, the bay state and the physical strips before it
 * reads the bay's values and makes the resolver, as the groups need both. A test then describes a
 * slot with addGroup, brings it to life with follow, changes attributes through the helpers and
 * compares the names placed returns. TearDown takes this apart in reverse.
 */
#pragma once

// Small trees for the conditional controls' tests, in the real Mixer,
// PhysicalDesk and VirtualDesk plug-ins with the screens' double: buses "1
// Bus" and "2 Bus" and input "3" with the mixer attribute "Visible" and
// their virtual strips; the control bay "Rovudivado 1" (USB ID 1) with four
// strips and its virtual bay's state; a GUI bay showing it, with a screen
// "BusScreen" of the test's own groups.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ConditionPaths.h"
#include "ConditionalControlGroup.h"
#include "mixer/Mixer.h"
#include "physicaldesk/PhysicalDesk.h"
#include "platform/text.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelktest/graphical_ui_double.h"
#include "zelktest/test_host.h"

namespace conditionaltest {

class ConditionalFixture : public testing::Test {
 protected:
  void SetUp() override {
    host.startTestPlugins();
    host.add(screens);
    mixer = mixer::findMixer(host);
    physical = physicaldesk::findPhysicalDesk(host);
    desk = virtualdesk::findVirtualDesk(host);
    // A fatal failure here skips the test body, but TearDown still runs; it then finds an empty
    // group list and a null resolver, which it can handle.
    ASSERT_NE(mixer, nullptr);
    // Just "1 Bus" starts invisible, so moving a strip from it to "2 Bus" flips the condition from
    // 0 to 1.
    for (const auto& [name, type, visible] :
         {std::tuple{"1 Bus", L"Bus", 0}, {"2 Bus", L"Bus", 1}, {"3", L"Input", 1}}) {
      mixer->channels().add(name).getAttributes().add("Visible", std::int32_t{visible});
      desk->strips().add(name).getAttributes().add("Type", std::wstring(type));
    }
    desk->effects().add("RVX 1").getAttributes().add("Type", std::wstring(L"Reverix"));
    virtualdesk::Bay& virtualBay = desk->bays().add("Rovudivado 1");
    zelk::Attributes& state = virtualBay.getAttributes();
    state.add("SelectedStripIndex", std::int32_t{-1});
    state.add("SelectedItem", std::wstring());
    state.add("TactronixElementsMode", std::wstring(L"Default"));
    // Null means nothing is selected. A group with an empty strip index made in this state follows
    // no strip, so tests select one beforehand when it should.
    state.add("SelectedVirtualStrip", zelk::ItemReference());
    state.add("SelectedVirtualEffect", zelk::ItemReference());
    physicaldesk::Bay& bay = physical->bays().add("Rovudivado 1");
    bay.getAttributes().add("USB ID", std::int32_t{1});
    bay.getAttributes().add("Bay Type", std::wstring(L"Rovudivado"));
    bay.getAttributes().add("AssignedVirtualBay", static_cast<const zelk::GenericItem&>(virtualBay).getReference());
    // The strips start unassigned, so a "%channel%" path of strip 1 has no channel until assign(1,
    // ...) is called.
    for (int s = 1; s <= 4; ++s)
      bay.strips().add("Strip " + std::to_string(s)).getAttributes().add("AssignedVirtualStrip", zelk::ItemReference());
    values = conditionalcontrols::readBayValues(bay);
    resolver = std::make_unique<conditionalcontrols::PathResolver>(host);
    guiBay = &screens.addBay();
    // The plug-in's start reads this reference to get from the GUI bay to the physical one, and
    // throws when it is not a physical bay.
    guiBay->getAttributes()
        .find("physicaldesk::Bay")
        .setValue(static_cast<const zelk::GenericItem&>(bay).getReference());
    busScreen = &guiBay->screens().add("BusScreen");
    // Empty, so strips of all types are taken until a test fills the list.
    busScreen->getAttributes().add("ValidStripTypes", zelk::StringArray{});
  }
  void TearDown() override {
    // The groups' destructors remove listeners from attributes in the host's plug-ins, so the
    // groups go while these still exist. The resolver was made from the host and goes before it as
    // well.
    groups.clear();
    resolver.reset();
    host.releaseAll();
  }

  // The name must be one of the state attributes added in SetUp, as the lookup result is
  // dereferenced at once.
  zelk::Attribute& bayState(const char* name) { return *values.virtualBay->getAttributes().lookup(name); }
  zelk::Attribute& visible(const std::string& channel) {
    return mixer->channels().find(channel).getAttributes().find("Visible");
  }
  void assign(int strip, const std::string& channel) {
    // An empty channel, or one the desk has no strip for, ends as a null reference, so assign(1,
    // "") unassigns the strip.
    const zelk::GenericItem* to = channel.empty() ? nullptr : desk->strips().lookup(channel);
    physical->bays()
        .find("Rovudivado 1")
        .strips()
        .find("Strip " + std::to_string(strip))
        .getAttributes()
        .find("AssignedVirtualStrip")
        .setValue(to != nullptr ? to->getReference() : zelk::ItemReference());
  }

  // A group of the screen with its condition paths and its controls: name,
  // condition values, and the strip index and valid strip type when given.
  struct ControlRow {
    const char* name;
    // One text per path, in the order of the paths; a row with fewer is never shown.
    zelk::StringArray values;
    // Null and empty differ: null adds no attribute and leaves a bay group, while L"" makes a
    // group of the selected strip. The group looks at its first row alone for this.
    const wchar_t* stripIndex = nullptr;
    // Null and L"" have the same effect here, no limit on the strip type.
    const wchar_t* validType = nullptr;
  };
  zelktest::screens::ConditionalControlGroup& addGroup(zelktest::screens::Screen& screen, zelk::StringArray paths,
                                                       std::vector<ControlRow> controls) {
    // The count serves as a running number: the first group is "Slot 0", the next "Slot 1".
    auto& group =
        screen.conditionalControlGroups().add("Slot " + std::to_string(screen.conditionalControlGroups().getCount()));
    group.getAttributes().find("ConditionAttributes").setValue(paths);
    for (const ControlRow& row : controls) {
      zelk::Attributes& attributes = group.controls().create(row.name)->getAttributes();
      attributes.add("ConditionValues", row.values);
      if (row.stripIndex != nullptr) attributes.add("Current Strip Index", std::wstring(row.stripIndex));
      if (row.validType != nullptr) attributes.add("Valid Strip Type", std::wstring(row.validType));
    }
    return group;
  }
  conditionalcontrols::ConditionalControlGroup& follow(graphicalui::ConditionalControlGroup& group,
                                                       graphicalui::Screen& screen) {
    // When the constructor throws, as for a strip the bay lacks, nothing is added to the list. The
    // returned reference survives later calls, since the list holds pointers and the groups
    // themselves do not move.
    groups.push_back(
        std::make_unique<conditionalcontrols::ConditionalControlGroup>(group, screen, values, *resolver, *physical));
    return *groups.back();
  }
  // The names of the screen's placed controls, in order.
  static std::vector<std::string> placed(graphicalui::Screen& screen) {
    std::vector<std::string> names;
    std::unique_ptr<zelk::DynamicCollectionIterator<graphicalui::Control>> each(screen.controls().iterator());
    for (; !each->atEnd(); each->next())
      names.push_back(each->current()->getName());
    return names;
  }

  zelktest::TestHost host;
  zelktest::GraphicalUIDouble screens;
  mixer::Mixer* mixer = nullptr;
  physicaldesk::PhysicalDesk* physical = nullptr;
  virtualdesk::VirtualDesk* desk = nullptr;
  // The groups refer to this member instead of copying it, so it must stay unchanged in place
  // while they live.
  conditionalcontrols::BayValues values;
  std::unique_ptr<conditionalcontrols::PathResolver> resolver;
  zelktest::screens::Bay* guiBay = nullptr;
  zelktest::screens::Screen* busScreen = nullptr;
  std::vector<std::unique_ptr<conditionalcontrols::ConditionalControlGroup>> groups;
};

}  // namespace conditionaltest
