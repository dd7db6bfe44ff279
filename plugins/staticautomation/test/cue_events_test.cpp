// The functions that read a cue's events into the mediator's requests, and
// the Lumnet venue control with and without the plug-in "Lumnet".

#include <gtest/gtest.h>

#include <stdexcept>

#include "cue_fixture.h"
#include "staticautomation/CueMediator.h"
#include "zelk/Exception.h"
#include "zelktest/recording_lumnet.h"

namespace {

using Journal = std::vector<std::string>;

// Drives the free functions that turn a cue's stored events into mediator requests, then the venue
// control that carries a recall to the Lumnet root. The table tests write attributes on one cue of
// the real cue list, fire its events and compare the journal of the fixture's recording mediator
// with the expected request lines. Since cue and journal outlive a table row, each row sets what
// it depends on and clears the journal before firing. The remaining tests cover a mediator that
// throws, a cue lacking its events, the venue's display text and a host with and without the
// plug-in.
class CueEventsTest : public cuetest::CueFixture {};

TEST_F(CueEventsTest, TheSnapshotEventRecallsTheNamedSnapshot) {
  const struct {
    const wchar_t* name;
    // Only the value 1 switches crossfade on: the row with 2 expects position and time 0, just as
    // the row with 0 does.
    std::int32_t crossfade, position, time, attached;
    bool desk, ua;
    const char* request;  // "" for none
  } cases[] = {
      {L"Intro", 1, 2, 500, 1, true, true, "recallSnapshot Intro 2 500 desk ua"},
      // Without crossfade both values are 0 whatever the event holds.
      {L"Intro", 0, 2, 500, 1, true, true, "recallSnapshot Intro 0 0 desk ua"},
      {L"Intro", 2, 2, 500, 1, true, true, "recallSnapshot Intro 0 0 desk ua"},
      // No device snapshot attached: never a device recall.
      {L"Intro", 1, 1, 10, 0, true, true, "recallSnapshot Intro 1 10 desk"},
      {L"Intro", 1, 1, 10, 1, false, false, "recallSnapshot Intro 1 10"},
      {L"notAvailable", 1, 1, 10, 1, true, true, ""},
      {L"", 1, 1, 10, 1, true, true, ""},
  };
  cuelist::Cue& cue = newCue();
  zelk::Attributes& snapshot = cue.events().find("Snapshot").getAttributes();
  for (const auto& c : cases) {
    snapshot.find("Snapshot").setValue(std::wstring(c.name));
    snapshot.find("CrossfadeEnable").setValue(c.crossfade);
    snapshot.find("SwitchPosition").setValue(c.position);
    snapshot.find("CrossfadeTime").setValue(c.time);
    snapshot.find("UA Snapshot attached").setValue(c.attached);
    mediator.journal.clear();
    // The desk and ua flags come from the caller, while "UA Snapshot attached" comes from the cue.
    // With both flags true and attached 0 the request ends in "desk" alone, so a device recall
    // needs the flag and the attachment together.
    staticautomation::fireSnapshotEvent(cue, mediator, c.desk, c.ua);
    // No request means an empty journal, which differs from a journal holding one empty line.
    const Journal request = c.request[0] == '\0' ? Journal{} : Journal{c.request};
    EXPECT_EQ(mediator.journal, request) << plat::toUtf8(c.name) << " crossfade " << c.crossfade << " attached "
                                         << c.attached;
  }
}

// A cue without blackout ends one in force; the Lumnet venue only when active.
TEST_F(CueEventsTest, TheDeviceEventsRecallTheVenueAndSwitchTheBlackout) {
  const struct {
    std::int32_t lumnet, venue, blackout;
    // Order counts in this comparison: the venue recall has to precede the blackout request. An
    // "Active" of 2 sends no venue, and venue 0 is still recalled when "Active" is 1.
    Journal requests;
  } cases[] = {
      {1, 12, 1, {"recallLumnetVenue 12", "setBlackout 1"}},
      {0, 12, 1, {"setBlackout 1"}},
      {2, 12, 0, {"setBlackout 0"}},
      {1, 0, 0, {"recallLumnetVenue 0", "setBlackout 0"}},
  };
  cuelist::Cue& cue = newCue(L"notAvailable");
  for (const auto& c : cases) {
    cue.events().find("Lumnet").getAttributes().find("Active").setValue(c.lumnet);
    cue.events().find("Lumnet").getAttributes().find("Venue Number").setValue(c.venue);
    cue.events().find("Blackout").getAttributes().find("Active").setValue(c.blackout);
    mediator.journal.clear();
    staticautomation::fireDeviceEvents(cue, mediator);
    EXPECT_EQ(mediator.journal, c.requests) << c.lumnet << " " << c.venue << " " << c.blackout;
  }
}

// A request that fails is traced; the events after it still go out.
TEST_F(CueEventsTest, AFailedRequestStopsNoOther) {
  // Both recalls throw and only the blackout is recorded, so an entry in blackouts proves that the
  // venue's exception did not end the device events.
  struct Failing final : staticautomation::Mediator {
    void gpiPinChanged(std::int32_t, staticautomation::CueControl&) override {}
    void recallSnapshot(const std::wstring&, std::int32_t, std::int32_t, bool, bool) override {
      throw std::runtime_error("no engine");
    }
    void recallLumnetVenue(std::int32_t) override { throw std::runtime_error("no device"); }
    void setBlackout(bool active) override { blackouts.push_back(active); }
    std::vector<bool> blackouts;
  } failing;
  // A real snapshot name is needed here, because "notAvailable" sends no request and the throwing
  // recall would never be reached.
  cuelist::Cue& cue = newCue(L"Intro");
  // Without an active venue recallLumnetVenue is not called, and the test would pass without any
  // failure having occurred.
  cue.events().find("Lumnet").getAttributes().find("Active").setValue(std::int32_t{1});
  EXPECT_NO_THROW(staticautomation::fireSnapshotEvent(cue, failing, true, true));
  EXPECT_NO_THROW(staticautomation::fireDeviceEvents(cue, failing));
  EXPECT_EQ(failing.blackouts, std::vector<bool>{false});
}

TEST_F(CueEventsTest, ACueWithoutItsEventsThrows) {
  // Created directly in the collection instead of through addCue, this cue has none of the events
  // that the functions look up.
  cuelist::Cue& bare = *cueList->cues().create("bare");
  EXPECT_THROW(staticautomation::fireSnapshotEvent(bare, mediator, true, true), zelk::NotFoundException);
  EXPECT_THROW(staticautomation::fireDeviceEvents(bare, mediator), zelk::NotFoundException);
  EXPECT_THROW(staticautomation::setCueSnapshotName(L"x", bare), zelk::NotFoundException);
  // Unlike the calls above, the venue text answers a missing event with an empty text instead of
  // an exception.
  EXPECT_EQ(staticautomation::lumnetVenueText(bare), "");
  EXPECT_TRUE(mediator.journal.empty());
}

TEST_F(CueEventsTest, TheVenueTextShowsAnActiveVenue) {
  const struct {
    std::int32_t active, venue;
    const char* text;
  } cases[] = {{1, 12, "12"}, {0, 12, ""}, {2, 12, ""}, {1, -3, "-3"}, {1, 0, "0"}};
  cuelist::Cue& cue = newCue();
  for (const auto& c : cases) {
    cue.events().find("Lumnet").getAttributes().find("Active").setValue(c.active);
    // The venue is stored even in inactive rows, so their empty text comes from "Active" and not
    // from a missing number.
    cue.events().find("Lumnet").getAttributes().find("Venue Number").setValue(c.venue);
    EXPECT_EQ(staticautomation::lumnetVenueText(cue), c.text) << c.active << " " << c.venue;
  }
}

// Without the plug-in "Lumnet" a recall does nothing; with it every recall
// sets the root's "Venue", the same venue again too.
TEST_F(CueEventsTest, TheVenueGoesToTheLumnetRoot) {
  // This control is made before the plug-in joins the host and is used again after it has.
  staticautomation::LumnetControl without(host);
  EXPECT_FALSE(without.available());
  EXPECT_NO_THROW(without.recallVenue(12));

  zelktest::RecordingLumnet lumnet;
  host.add(lumnet);
  staticautomation::LumnetControl control(host);
  EXPECT_TRUE(control.available());
  control.recallVenue(12);
  control.recallVenue(12);
  control.recallVenue(4);
  without.recallVenue(5);
  // The 5 is absent: the control made before the plug-in was added still recalls nothing
  // afterwards.
  EXPECT_EQ(lumnet.venues, (std::vector<std::int32_t>{12, 12, 4}));
}

}  // namespace
