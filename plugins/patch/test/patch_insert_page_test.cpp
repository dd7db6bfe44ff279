// The insert page of a bay on a Ke5k's shipped trees, started by the test,
// over the real root (pools, channel inserts), virtual-desk bays made from
// the shipped templates and the screens' double: the lists, the menus and
// pages, following the selected channel, selecting and releasing inserts,
// the override question, linked labels, the keyboard path, the send buttons,
// and a bay that lacks what the page needs. One host start runs the checks
// in order; each leaves the page as the next one expects it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ConfigInsert.h"
#include "PatchImpl.h"
#include "mixer/Mixer.h"
#include "platform/text.h"
#include "treefactory/TreeFactory.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Exception.h"
#include "zelktest/graphical_ui_double.h"
#include "zelktest/message_pump.h"
#include "zelktest/model_checks.h"
#include "zelktest/program_folder.h"
#include "zelktest/started_host.h"

namespace {

// Drives one insert page from outside: button values and bay attributes go in, and the screen
// double, the bay and the mixer's "CurrentExtended" are read back. SetUp builds host, patch root,
// bay and page once for the whole run, and the small helpers press buttons, select a channel or
// fetch a pool entry. The checks share this state, so the menu, the page, links and the selected
// strip carry over from one to the next. List rows and entry positions count from 0, while the
// button numbers and the external entries' "CurrentExtended" values count from 1.
class InsertPage : public testing::TestWithParam<const wchar_t*> {
 public:
  void listsThePoolAndShowsSendPortsShort();
  void followsTheSelectedChannelAndSelectsAndReleasesItsInsert();
  void anEntryUsedByAnotherChannelIsAskedForFirst();
  void aDynamicEqualiserInsertShowsItsMenu();
  void aLinkedPairSharesItsLabel();
  void aBayLackingAnAttributeGetsNoPage();

 protected:
  void SetUp() override {
    host_ = zelktest::startedHost(folder_.mainDirectory(), GetParam(), folder_.appDataFolder());
    mixer_ = mixer::findMixer(host_->plugins());
    desk_ = virtualdesk::findVirtualDesk(host_->plugins());
    treefactory::TreeFactory* factory = treefactory::findTreeFactory(host_->plugins());
    ASSERT_NE(mixer_, nullptr);
    ASSERT_NE(desk_, nullptr);
    ASSERT_NE(factory, nullptr);
    // The root has to be started before the page is built, because pools() and channelInserts()
    // are dereferenced for the page's constructor below.
    patch::PatchImpl::instance().start(host_->plugins());
    root_ = &patch::PatchImpl::instance();
    factory->createVirtualBay(L"Rovudivado 1", L"Rovudivado");
    bay_ = &desk_->bays().find("Rovudivado 1");
    bay_->getAttributes().find("Bay Type").setValue(std::wstring(L"Rovudivado"));
    page_ = std::make_unique<patch::ConfigInsert>(*root_->pools(), mixer_->channels(), *root_->channelInserts(), *bay_,
                                                  screens_.bays().getAt(0), plat::toUtf8(GetParam()));
  }
  void TearDown() override {
    // The page holds on to the pools, the channels and the bay, so it goes first, then the patch
    // root, then the host that owns the plug-ins. Leaving it to the member destructors would be
    // too late, as they run after this method.
    page_.reset();
    // A failed assertion in SetUp still leads here, possibly before the root was ever started,
    // hence the lookup through existing() instead of root_.
    if (patch::PatchImpl* root = patch::PatchImpl::existing()) root->stop();
    host_->stop([] { zelktest::pumpMessages(); });
  }

  zelk::Attribute& screen(const char* name) { return screens_.screenAttribute(0, "Insert", name); }
  zelk::Attribute& bayAttribute(const char* name) { return bay_->getAttributes().find(name); }
  // Sets the button to 1 and back to 0, so that the next press of the same button is again a
  // change from 0 to 1.
  void press(const std::string& name) {
    zelk::Attribute& value = bay_->buttons().find(name).getAttributes().find("Value");
    value.setValue(1);
    value.setValue(0);
  }
  // The insert a channel uses, as the mixer holds it. 0 means none; "Insert 3" is 3, which the
  // page shows as row 2.
  zelk::Attribute& extended(const std::string& channel) {
    return mixer_->channels().find(channel).functions().find("Insert").parameters().find("Config").getAttributes().find(
        "CurrentExtended");
  }
  patch::PatchPoolEntry& entry(std::size_t position) {
    return root_->patchPools()->find("Insert Pool").entries().getAt(position);
  }
  // The bay shows the insert page with the strip of the channel selected.
  void follow(const std::string& channel) {
    // The assertion ends only this helper, not the check that called it; without a strip the bay
    // keeps its former mode and selection.
    virtualdesk::Strip* strip = desk_->strips().lookup(channel);
    ASSERT_NE(strip, nullptr) << channel;
    bayAttribute("TouchTopLeftMode").setValue(std::wstring(L"Insert"));
    bayAttribute("SelectedVirtualStrip").setValue(static_cast<const zelk::GenericItem&>(*strip).getReference());
  }
  std::wstring listed(const char* list, std::size_t index) { return screen(list).getValueAsStringArray().at(index); }

  // Declared before the host, so the folders the host was started on are destroyed after it.
  zelktest::ProgramFolder folder_;
  std::unique_ptr<zelkhost::InProcessHost> host_;
  mixer::Mixer* mixer_ = nullptr;
  virtualdesk::VirtualDesk* desk_ = nullptr;
  virtualdesk::Bay* bay_ = nullptr;
  patch::PatchImpl* root_ = nullptr;
  zelktest::GraphicalUIDouble screens_{1};
  std::unique_ptr<patch::ConfigInsert> page_;
};

void InsertPage::listsThePoolAndShowsSendPortsShort() {
  const std::size_t count = root_->patchPools()->find("Insert Pool").entries().getCount();
  EXPECT_EQ(screen("Labels").getValueAsStringArray().size(), count);
  EXPECT_EQ(listed("Labels", 2), L"Insert 3");
  EXPECT_EQ(screen("Labels FX Offset").getValueAsLong(), 64);
  EXPECT_EQ(screen("Labels DEQ Offset").getValueAsLong(), 72);
  // Only the external entries list a send: 64 rows, the same number at which the FX labels begin,
  // while "Labels" and "Links" cover the whole pool.
  EXPECT_EQ(screen("Sends").getValueAsStringArray().size(), 64u);
  EXPECT_EQ(screen("Links").getValueAsLongArray().size(), count);

  // An external entry's send patched to a local port lists the port short.
  patch::PatchPoint& port = root_->patchPointTypes().get("Bus Out").patchPoints().get("3 Bus");
  // The short form keeps the last two parts of the label: "OP:LOC:LINE:H01" becomes "LINE|H01".
  port.getAttributes().find("Label").setValue(std::wstring(L"OP:LOC:LINE:H01"));
  entry(4)
      .patchPoints()
      .get("Send")
      .getAttributes()
      .find("PatchPoint")
      .setValue(static_cast<const zelk::GenericItem&>(port).getReference());
  EXPECT_EQ(listed("Sends", 4), L"LINE|H01");
}

void InsertPage::followsTheSelectedChannelAndSelectsAndReleasesItsInsert() {
  follow("1");
  EXPECT_EQ(bayAttribute("CurrentInsertPage").getValueAsString(), L"External");
  EXPECT_EQ(screen("Current Selection").getValueAsLong(), -1);
  press("Insert Select 3");
  EXPECT_EQ(extended("1").getValueAsLong(), 3);
  EXPECT_EQ(screen("Current Selection").getValueAsLong(), 2);
  EXPECT_EQ(screen("Used").getValueAsLongArray().at(2), 1);
  press("Insert Select 3");  // the selected entry again releases it
  EXPECT_EQ(extended("1").getValueAsLong(), 0);
  EXPECT_EQ(screen("Current Selection").getValueAsLong(), -1);

  // Pages of the external menu; the label buttons open the keyboard on the
  // entry's label.
  press("Insert Page 17-24");
  EXPECT_EQ(screen("Start Index").getValueAsLong(), 16);
  // This page starts at row 8, and the buttons count from there: "Insert Label 3" is row 8 + 2 =
  // 10, named "Insert 11", and "Insert Send 2" is row 8 + 1 = 9, which is entry(9).
  press("Insert Page 9-16");
  press("Insert Label 3");
  EXPECT_EQ(bayAttribute("KeyboardInputShortLabel").getValueAsString(), L"");
  EXPECT_EQ(bayAttribute("KeyboardInputLongLabel").getValueAsString(),
            L"Patch\\PatchPools\\Insert Pool\\PatchPoolEntries\\Insert 11\\Attributes\\Label");
  press("Insert Send 2");
  EXPECT_EQ(bayAttribute("SelectedPatchPoint L").getValueAsItemReference(),
            static_cast<const zelk::GenericItem&>(entry(9).patchPoints().get("Send")).getReference());
  // The entry is not linked, so only the left selection is filled; the linked pair further down
  // fills the right one too.
  EXPECT_TRUE(bayAttribute("SelectedPatchPoint R").getValueAsItemReference().isNull());

  // Leaving the insert page stops following.
  bayAttribute("TouchTopLeftMode").setValue(std::wstring(L"Home"));
  // If the page still followed the channel, these two presses would select row 0 and write 1.
  press("Insert Page 1-8");
  press("Insert Select 1");
  EXPECT_EQ(extended("1").getValueAsLong(), 0);
}

void InsertPage::anEntryUsedByAnotherChannelIsAskedForFirst() {
  mixer_->channels()
      .find("2")
      .functions()
      .find("Labels")
      .parameters()
      .find("User")
      .getAttributes()
      .find("Text")
      .setValue(std::wstring(L"Snare"));
  // Channel 2 takes "Insert 5", which marks row 4 as used. Without that mark the press below would
  // select the entry at once, so the check stops here if it is missing.
  extended("2").setValue(std::int32_t{5});
  ASSERT_EQ(screen("Used").getValueAsLongArray().at(4), 1);
  follow("1");
  // The presses made after leaving the page can't be counted on to have turned it back. On page
  // 9-16 "Insert Select 5" would mean "Insert 13", which nobody uses.
  press("Insert Page 1-8");
  press("Insert Select 5");
  EXPECT_EQ(extended("1").getValueAsLong(), 0);
  EXPECT_EQ(bayAttribute("ConfirmationRequest").getValueAsString(), L"Insert Override");
  EXPECT_EQ(screens_.screenAttribute(0, "ConfirmInsertOverride", "Confirmation Message").getValueAsString(),
            L"Insert 5 is already used by Snare.  Are you sure you want to override this connection?");
  // Cancel leaves the channel's insert alone but does not drop the question: the "Override Insert"
  // that follows still sets 5.
  bayAttribute("ConfirmedAction").setValue(std::wstring(L"Cancel"));
  EXPECT_EQ(extended("1").getValueAsLong(), 0);
  bayAttribute("ConfirmedAction").setValue(std::wstring(L"Override Insert"));
  EXPECT_EQ(extended("1").getValueAsLong(), 5);
  // The answer is used once.
  extended("1").setValue(std::int32_t{0});
  bayAttribute("ConfirmedAction").setValue(std::wstring(L"Override Insert"));
  EXPECT_EQ(extended("1").getValueAsLong(), 0);
}

void InsertPage::aDynamicEqualiserInsertShowsItsMenu() {
  // Beyond the external entries the value is no longer the row plus one: 35 shows as row 74, the
  // third after the DEQ offset of 72.
  extended("1").setValue(std::int32_t{35});
  follow("1");
  EXPECT_EQ(screen("Current Menu Selection").getValueAsLong(), 2);
  EXPECT_EQ(screen("Start Index").getValueAsLong(), 0);
  EXPECT_EQ(bayAttribute("CurrentInsertPage").getValueAsString(), L"Pelmar 901");
  EXPECT_EQ(screen("Current Selection").getValueAsLong(), 74);
  press("Insert Menu Reverix");
  EXPECT_EQ(screen("Current Menu Selection").getValueAsLong(), 1);
  EXPECT_EQ(bayAttribute("CurrentInsertPage").getValueAsString(), L"Reverix");
  // Also puts the page back on the first external rows, which the "Insert Link 1" and "Insert Send
  // 1" presses of the next check rely on.
  press("Insert Menu External");
  EXPECT_EQ(screen("Current Menu Selection").getValueAsLong(), 0);
  EXPECT_EQ(screen("Start Index").getValueAsLong(), 0);
}

void InsertPage::aLinkedPairSharesItsLabel() {
  // Links row 0 with its neighbour, row 1, and both are flagged. The label is then set on the
  // second entry, to show that it reaches the first as well.
  press("Insert Link 1");
  EXPECT_EQ(screen("Links").getValueAsLongArray().at(0), 1);
  EXPECT_EQ(screen("Links").getValueAsLongArray().at(1), 1);
  entry(1).getAttributes().find("Label").setValue(std::wstring(L"Vocal comp"));
  EXPECT_EQ(listed("Labels", 0), L"Vocal comp");
  EXPECT_EQ(listed("Labels", 1), L"Vocal comp");
  press("Insert Send 1");
  EXPECT_EQ(bayAttribute("SelectedPatchPoint R").getValueAsItemReference(),
            static_cast<const zelk::GenericItem&>(entry(1).patchPoints().get("Send")).getReference());
}

// A bay without the attributes the page needs gets no page, and the failure
// names what is missing.
void InsertPage::aBayLackingAnAttributeGetsNoPage() {
  virtualdesk::Bay& bare = desk_->bays().add("Bare");
  // The type is present, so the constructor fails on a later need, and the message must name
  // "TouchTopLeftMode".
  bare.getAttributes().add("Bay Type", std::wstring(L"Rovudivado"));
  try {
    patch::ConfigInsert page(*root_->pools(), mixer_->channels(), *root_->channelInserts(), bare,
                             screens_.bays().getAt(0), "Ke5k");
    // Reached only if the constructor did not throw. ADD_FAILURE records the failure without
    // throwing, so the handler below is not entered.
    ADD_FAILURE() << "a page was made";
  } catch (const zelk::NotFoundException& missing) {
    EXPECT_NE(missing.getMessage().find(L"TouchTopLeftMode"), std::wstring::npos);
  }
}

// The table takes the addresses of the checks outside the class, which is why they are public. A
// new or moved check must fit the state its predecessor leaves, such as the strip of channel "1"
// still being followed when the link check starts.
const zelktest::ModelCheck<InsertPage> kChecks[] = {
    {L"Ke5k", "ListsThePoolAndShowsSendPortsShort", &InsertPage::listsThePoolAndShowsSendPortsShort},
    {L"Ke5k", "FollowsTheSelectedChannelAndSelectsAndReleasesItsInsert",
     &InsertPage::followsTheSelectedChannelAndSelectsAndReleasesItsInsert},
    {L"Ke5k", "AnEntryUsedByAnotherChannelIsAskedForFirst", &InsertPage::anEntryUsedByAnotherChannelIsAskedForFirst},
    {L"Ke5k", "ADynamicEqualiserInsertShowsItsMenu", &InsertPage::aDynamicEqualiserInsertShowsItsMenu},
    {L"Ke5k", "ALinkedPairSharesItsLabel", &InsertPage::aLinkedPairSharesItsLabel},
    {L"Ke5k", "ABayLackingAnAttributeGetsNoPage", &InsertPage::aBayLackingAnAttributeGetsNoPage},
};

TEST_P(InsertPage, Checks) { zelktest::runModelChecks(*this, GetParam(), kChecks); }
INSTANTIATE_TEST_SUITE_P(Ke5k, InsertPage, testing::Values(L"Ke5k"));

}  // namespace
