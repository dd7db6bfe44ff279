// The copy/paste client on a small console (client_fixture.h) in the
// recording state: its start, the dispatch of the status, the select-key
// mediator, the reports of the copy models, the clipboard's entries, the
// operations the states call, and the plug-in object across a stop.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <variant>
#include <vector>

#include "client_fixture.h"
#include "copypasteclient/ZelkCopyPasteClientImpl.h"
#include "events/EventSinks.h"
#include "events/Events.h"
#include "events/StandardEvent.h"
#include "events/ZelkEvents.h"
#include "zelk/Search.h"

namespace copypasteclienttest {
namespace {

using copypasteclient::markChannel;
using copypasteclient::markEffect;
using Lines = std::vector<std::string>;

// Starts the client before each test and empties the journals of the state and the selection, so a
// test compares just the calls it causes itself. The grouping journal is left alone, because the
// first test reads what the start wrote there.
class CopyPasteClient : public ClientHost {
 protected:
  void SetUp() override {
    start();
    // take() hands out the journal and empties it; called for its effect alone, it discards what
    // came before.
    state_.take();
    selection_.journal.clear();
  }
  copypasteclient::CopyPasteClientImpl& client() { return *client_; }
};

// Looks at what the start has built from the configuration and the trees: one element per
// configured item, the library types, and the parameters registered with channel grouping.
TEST_F(CopyPasteClient, StartsWithAnElementPerConfiguredChannelAndEffectAndRegistersItsModes) {
  EXPECT_EQ(desk("CopyPasteClientState").getValueAsString(), L"Recording");
  const copypasteclient::Channels& channels = client().channels();
  // Inputs 1-3, the bus, only "Mix L" of the masters; the VCA's type has no node.
  EXPECT_EQ(channels.elementCount(), 5u);
  for (const char* name : {"1", "2", "3", "A", "Mix L"})
    EXPECT_NE(channels.elementOf(channel(name)), nullptr) << name;
  EXPECT_EQ(channels.elementOf(channel("Mix R")), nullptr);
  EXPECT_EQ(channels.elementOf(channel("V")), nullptr);
  EXPECT_EQ(channels.libraryTypeOf(channel("V")), "");
  // A library type does not imply an element: Mix R has the type of a master although it got no
  // element above.
  EXPECT_EQ(channels.libraryTypeOf(channel("Mix R")), "LRC Master");
  EXPECT_EQ(channels.libraryTypeOf(channel("A")), "OutputChannel");
  // The reverb and both graphic EQs; "Z" has no node.
  EXPECT_EQ(client().effects().elementCount(), 3u);
  EXPECT_EQ(client().effects().elementOf(effect("Z")), nullptr);
  EXPECT_EQ(client().effects().libraryTypeOf(effect("A GEQ")), "GEQ");
  // Each group parameter's switch once, though three inputs carry it; hidden ones never.
  EXPECT_EQ(grouping_.journal, (Lines{"channel unlinked Dynamics/Gate On/Off/Copy Switch",
                                      "channel unlinked Dynamics/Gate Threshold/Link Free"}));
  // Fatal, because the next line dereferences the pointer.
  ASSERT_NE(channels.contributionsOf(channel("A")), nullptr);
  // With the bus's name in the placeholder this spells A On/Off, the parameter that the inputs
  // carry in their Assign function.
  EXPECT_EQ(channels.contributionsOf(channel("A"))->parameters,
            (clipboard::SourceParameters{{"Assign", "%channel% On/Off"}}));
  EXPECT_EQ(channels.contributionsOf(channel("1")), nullptr);
  // The name is formed from the channel's own; the console has no effect called Mix R GEQ, so a
  // related effect's name does not prove that the effect exists.
  EXPECT_EQ(channels.relatedEffectOf(channel("Mix R")), "Mix R GEQ");
}

// Writes status attributes one after the other and compares the state calls each one causes. The
// rows share one client and build on each other, so their order is part of the test.
TEST_F(CopyPasteClient, DispatchesTheStatusToTheStateAndKeepsTheModeText) {
  struct Row {
    const char* parameter;
    const char* attribute;
    // The alternative held decides whether the attribute is written as a number or as text.
    std::variant<std::int32_t, std::wstring> value;
    Lines journal;
  };
  // The library's Value causes no call itself but decides what the next opening means. COPY TO and
  // then open 1 gives libraryCopyToOpened, PASTE FROM gives libraryPasteFromOpened, and after ELSE
  // the same 1 gives nothing. Closing with 0 gives libraryClosed after either of the two known
  // texts.
  const std::vector<Row> rows = {
      {"CopyPaste", "State", L"Copy", {"copyRequested"}},
      {"CopyPaste", "State", L"Paste", {"pasteRequested"}},
      {"CopyPaste", "State", L"Other", {}},
      {"CopyPaste", "State", L"", {"modeCleared"}},
      {"CurrentWorkingDirectory", "CurrentClipboardLibraryType", L"EQ", {"libraryTypeChosen"}},
      {"CurrentWorkingDirectory", "CurrentClipboardLibraryType", L"", {"libraryTypeCleared"}},
      {"ClipboardLibraryState", "Value", L"COPY TO", {}},
      {"ClipboardLibraryState", "ClipboardLibraryOpen", 1, {"libraryCopyToOpened"}},
      {"ClipboardLibraryState", "ClipboardLibraryOpen", 0, {"libraryClosed"}},
      {"ClipboardLibraryState", "Value", L"PASTE FROM", {}},
      {"ClipboardLibraryState", "ClipboardLibraryOpen", 1, {"libraryPasteFromOpened"}},
      {"ClipboardLibraryState", "ClipboardLibraryOpen", 0, {"libraryClosed"}},
      {"ClipboardLibraryState", "Value", L"ELSE", {}},
      {"ClipboardLibraryState", "ClipboardLibraryOpen", 1, {}},
      {"CurrentWorkingDirectory", "CurrentClipboardLibraryTypeEntry", L"x", {}},
  };
  for (const Row& row : rows) {
    // The rows leave the category out: CopyPaste lies under Desk, the other parameters under
    // Clipboard Library.
    const char* category = std::string(row.parameter) == "CopyPaste" ? "Desk" : "Clipboard Library";
    zelk::Attribute& attribute = status(category, row.parameter, row.attribute);
    std::visit([&](const auto& value) { attribute.setValue(value); }, row.value);
    EXPECT_EQ(state_.take(), row.journal) << row.parameter << "/" << row.attribute;
    // The configuration keeps the text as written, even Other, for which the state hears nothing.
    if (std::string(row.attribute) == "State")
      EXPECT_EQ(client().configuration().mode(), std::get<std::wstring>(row.value));
  }
  // A mode text other than the three still counts as copy or paste mode.
  desk("State").setValue(std::wstring(L"Other"));
  EXPECT_EQ(client().configuration().mode(), L"Other");
  desk("State").setValue(std::wstring(L"Copy"));
  // Drops the call caused by the write, so the copyRequested below can only come from
  // reapplyState(), which repeats the call for the current mode without any attribute changing.
  state_.take();
  client().reapplyState();
  EXPECT_EQ(state_.take(), Lines{"copyRequested"});
}

// Drives the client through its mediator interface, as the selection would, and checks which calls
// are passed on to the state and which the client answers itself.
TEST_F(CopyPasteClient, TheMediatorHandsTheSelectKeysToTheStateAndRefusesAVca) {
  selection::SelectionMediator& mediator = client();
  EXPECT_FALSE(mediator.select(channel("V")));
  // The VCA is refused before the state hears of it, so the refusal does not depend on the current
  // state.
  EXPECT_TRUE(state_.take().empty());
  EXPECT_TRUE(mediator.select(channel("1")));
  EXPECT_TRUE(mediator.deselect(channel("2")));
  // Adds a source directly, without a state call, so that selectedItems() has a channel to return.
  client().addCopySource(channel("3"));
  EXPECT_EQ(mediator.selectedItems(), (selection::SelectedChannels{&channel("3")}));
  mediator.clear(&channel("1"));
  mediator.modeSwitched(L"Gang");
  // The range question is the state's to answer; with the answer set to false the client has to
  // pass on the refusal.
  state_.rangeAnswer = false;
  EXPECT_FALSE(mediator.allowRange(channel("1"), channel("2")));
  mediator.allReleased();
  mediator.cancel();
  // allReleased() and cancel() together leave a single selectionDone.
  EXPECT_EQ(state_.take(), (Lines{"select 1", "deselect 2", "selectedItems", "clear", "modeSwitched Gang",
                                  "maySelectRange 1 2", "selectionDone"}));
  // Key values -1, 0 and 1 are accepted and 2 is not; the client decides this without a state call
  // being compared here.
  for (std::int32_t value : {1, 0, -1})
    EXPECT_TRUE(mediator.acceptsKeyState(value)) << value;
  EXPECT_FALSE(mediator.acceptsKeyState(2));
}

// Feeds in the reports that the copy models make. When a partial or an effect is cleared while a
// source of the other kind is still set, the state is told of that source again, after the
// clearing.
TEST_F(CopyPasteClient, ModelReportsReachTheStateAndReannounceTheOtherSource) {
  client().setSourceEffect(effect("FX1"), false, "FX");
  client().partialCleared(channel("1"));
  // The clearing of channel 1 comes first, then FX1 once more with the label FX it was set with.
  // Setting the source had made no call of its own.
  EXPECT_EQ(state_.take(), (Lines{"partialCleared 1", "effectSelected FX1 FX"}));
  // The effect has to be released before the roles are swapped, so that the channel is the one
  // source left to announce again.
  client().releaseSourceEffect();
  client().setSourceChannel(channel("2"), false, "EQ");
  client().effectCleared(effect("FX1"));
  EXPECT_EQ(state_.take(), (Lines{"effectCleared FX1", "partialSelected 2 EQ"}));
  // With no source left, the reports below pass through one to one. A channel toggled off reaches
  // the state as a plain deselect.
  client().releaseSourceChannel();
  client().partialSelected(channel("1"), "Gate");
  client().effectSelected(effect("A GEQ"), "GEQ");
  client().channelToggledOff(channel("1"));
  client().channelChosen(channel("3"), "InputChannel");
  EXPECT_EQ(state_.take(), (Lines{"partialSelected 1 Gate", "effectSelected A GEQ GEQ", "deselect 1",
                                  "channelChosen 3 InputChannel"}));
  // A chosen channel also publishes its library type in the status, besides the state call.
  EXPECT_EQ(selectedType(), L"InputChannel");
}

// Sets up one of everything a reset has to remove: a copy buffer, a copy source, a source channel,
// a source effect with its mark, and a selected library type. One channel toggled on must then
// clear them all.
TEST_F(CopyPasteClient, AChannelToggledOnResetsEverySourceFirst) {
  entries().create("Copy Buffer 0");
  client().addCopySource(channel("1"));
  client().setSourceChannel(channel("2"), false, "EQ");
  client().setSourceEffect(effect("FX1"), true, "FX");
  // Marked by hand, so that the 0 checked further down shows the reset at work.
  markEffect(effect("FX1"), 2, nullptr);
  desk("SelectedClipboardLibraryType").setValue(std::wstring(L"EQ"));
  // Empties the journal after the set-up, so the list at the end holds the calls of the toggle
  // alone.
  state_.take();
  client().channelToggledOn(channel("3"), "InputChannel");
  EXPECT_FALSE(entries().contains("Copy Buffer 0"));
  EXPECT_EQ(client().sourceChannel(), nullptr);
  EXPECT_EQ(client().sourceEffect(), nullptr);
  EXPECT_TRUE(client().copySources().empty());
  EXPECT_EQ(mark(channel("1")), 0);
  EXPECT_EQ(mark(effect("FX1")), 0);
  EXPECT_EQ(selectedType(), L"");
  EXPECT_EQ(selection_.journal, Lines{"reactivate"});
  // The order is the point: copyBuffersGone precedes channelToggledOn, so the state handles the
  // new channel when the old buffers are already gone.
  EXPECT_EQ(state_.take(), (Lines{"copyBuffersGone", "channelToggledOn 3", "selectionDone"}));
}

// Two rules are compared. The list of names takes entries that begin with Copy Buffer, while
// noCopyBuffers() is satisfied only when no entry contains these words anywhere.
TEST_F(CopyPasteClient, KeepsTheNamesOfTheCopyBuffersOnly) {
  entries().create("Copy Buffer 0");
  entries().create("Copy Buffer 0a");
  entries().create("My Copy Buffer 1");
  entries().create("Other");
  EXPECT_EQ(client().copyBufferNames(), (std::set<std::string, std::less<>>{"Copy Buffer 0", "Copy Buffer 0a"}));
  EXPECT_FALSE(client().noCopyBuffers());
  entries().removeEntry("Other");
  entries().removeEntry("Copy Buffer 0");
  // Nothing is reported yet: Other is no buffer, and after Copy Buffer 0 went, Copy Buffer 0a is
  // still there.
  EXPECT_TRUE(state_.take().empty());
  client().clearCopyBuffers();
  // Removing Copy Buffer 0a, the last name in the list, brings the report, although My Copy Buffer
  // 1 stays.
  EXPECT_EQ(state_.take(), Lines{"copyBuffersGone"});
  EXPECT_FALSE(entries().contains("Copy Buffer 0a"));
  // "My Copy Buffer 1" is no copy buffer, but still holds the words.
  EXPECT_FALSE(client().noCopyBuffers());
  entries().removeEntry("My Copy Buffer 1");
  // The report comes a second time when the last entry with the words goes, so a state has to bear
  // hearing it more than once.
  EXPECT_EQ(state_.take(), Lines{"copyBuffersGone"});
  EXPECT_TRUE(client().noCopyBuffers());
  client().clipboardChanged();
  EXPECT_EQ(state_.take(), Lines{"clipboardLoaded"});
}

// Marks a channel once with the configured exclusions and once without. Copy sources take the
// exclusions; a paste destination added with true gets every mark.
TEST_F(CopyPasteClient, MarksWithAndWithoutExclusions) {
  client().addCopySource(channel("1"));
  // 2 is the mark and 0 an excluded item. Exclusion works at two levels: Equalizer is marked
  // without its Band, while Input is left out together with its Gain.
  EXPECT_EQ(marks("1"), (Lines{"2",
                               "Equalizer=2",
                               "Equalizer/LF Gain=2",
                               "Equalizer/HF Gain=2",
                               "Equalizer/Band=0",
                               "Dynamics=2",
                               "Dynamics/Gate On/Off=2",
                               "Dynamics/Gate Threshold=2",
                               "Dynamics/Deesser On/Off=2",
                               "Pan=2",
                               "Pan/Balance=2",
                               "Delay=2",
                               "Delay/Time=2",
                               "Filters=2",
                               "Filters/HPF=2",
                               "Fader=2",
                               "Fader/Level=2",
                               "Input=0",
                               "Input/Gain=0",
                               "Assign=2",
                               "Assign/A On/Off=2"}));
  EXPECT_EQ(selectedType(), L"InputChannel");
  EXPECT_EQ(client().copySources(), (copypasteclient::ChannelSet{&channel("1")}));
  // Marking with exclusions clears nothing it leaves alone.
  setParameterAttribute("2", "Input", "Gain", "Copy", 2);
  client().addCopySource(channel("2"));
  EXPECT_EQ(mark("2", "Input", "Gain"), 2);
  // Unmarking takes every mark, excluded ones too.
  EXPECT_EQ(client().removeCopySource(channel("2")), 1u);
  // Marks are single digits here, so the last character of a line is the mark itself, also for the
  // channel's own line.
  for (const std::string& line : marks("2"))
    EXPECT_EQ(line.back(), '0') << line;
  // With true the excluded Gain and Band are marked as well.
  client().addPasteDestinations(channel("3"), true);
  EXPECT_EQ(mark("3", "Input", "Gain"), 2);
  EXPECT_EQ(mark("3", "Equalizer", "Band"), 2);
  EXPECT_EQ(client().removePasteDestination(channel("3")), 0u);
  EXPECT_EQ(mark(channel("3")), 0);
}

// Adds linked channels from different places in the chain and expects the whole chain each time,
// for sources and for destinations.
TEST_F(CopyPasteClient, LinkedChannelsJoinFromTheFirstOfTheirChain) {
  link("1", "2");
  link("2", "3");
  // Starts at the end of the chain 1, 2, 3; that 1 and 2 join shows that the links are followed
  // backwards too.
  client().addLinkedCopySources(channel("3"));
  EXPECT_EQ(client().copySources(), (copypasteclient::ChannelSet{&channel("1"), &channel("2"), &channel("3")}));
  EXPECT_EQ(mark(channel("1")), 2);
  // The linked sources are marked with the exclusions, so Input stays at 0.
  EXPECT_EQ(mark("1", "Input"), 0);
  client().clearCopySources();
  EXPECT_TRUE(client().copySources().empty());
  EXPECT_EQ(mark(channel("3")), 0);
  // Starts in the middle. With false the channels join the set but get no mark, so membership has
  // to be asked through isPasteDestination() and not read from the marks.
  client().addPasteDestinations(channel("2"), false);
  EXPECT_EQ(client().pasteDestinations(), (copypasteclient::ChannelSet{&channel("1"), &channel("2"), &channel("3")}));
  EXPECT_EQ(mark(channel("2")), 0);
  EXPECT_TRUE(client().isPasteDestination(channel("3")));
  // A chain that loops back ends where it began.
  link("3", "1");
  // Empties the set first, so the size of 3 counts what the walk round the ring adds. Following
  // the links of a ring until they end would not stop.
  client().clearPasteDestinations();
  client().addPasteDestinations(channel("2"), true);
  EXPECT_EQ(client().pasteDestinations().size(), 3u);
  EXPECT_EQ(mark(channel("1")), 2);
  client().clearPasteDestinations();
  EXPECT_EQ(mark(channel("1")), 0);
  EXPECT_TRUE(client().pasteDestinations().empty());
}

// Walks the source channel and the source effect through their combinations. The flag asks to keep
// the other source, but it helps only where the effect is the one related to the channel.
TEST_F(CopyPasteClient, ASourceChannelAndASourceEffectGoTogetherOnlyWhenTheEffectIsTheChannels) {
  // The effect of another channel goes when a channel becomes the source.
  client().setSourceEffect(effect("FX1"), false, "FX");
  markEffect(effect("FX1"), 2, nullptr);
  // The flag is true and FX1 goes all the same, with its mark, because the related effect of A is
  // A GEQ.
  client().setSourceChannel(channel("A"), true, "EQ");
  EXPECT_EQ(client().sourceEffect(), nullptr);
  EXPECT_EQ(mark(effect("FX1")), 0);
  // Its own related effect stays with keep, and the channel with it.
  client().setSourceEffect(effect("A GEQ"), true, "GEQ");
  EXPECT_EQ(client().sourceChannel(), &channel("A"));
  // The same channel is set again with another label: the effect stays and the label is replaced.
  client().setSourceChannel(channel("A"), true, "OutputChannel");
  EXPECT_EQ(client().sourceEffect(), &effect("A GEQ"));
  EXPECT_EQ(client().sourceChannelLabel(), "OutputChannel");
  // Without keep each drops the other; a new source unmarks the one before.
  markChannel(channel("A"), 2, nullptr);
  // With false the relation does not count; A is dropped and unmarked although A GEQ belongs to
  // it.
  client().setSourceEffect(effect("A GEQ"), false, "GEQ");
  EXPECT_EQ(client().sourceChannel(), nullptr);
  EXPECT_EQ(mark(channel("A")), 0);
  client().setSourceChannel(channel("1"), false, "EQ");
  EXPECT_EQ(client().sourceEffect(), nullptr);
  // The marks are written by hand before each change, so that their return to 0 can be seen.
  markChannel(channel("1"), 2, nullptr);
  client().setSourceChannel(channel("2"), false, "EQ");
  EXPECT_EQ(mark(channel("1")), 0);
  EXPECT_TRUE(client().isSourceChannel(channel("2")));
  markChannel(channel("2"), 2, nullptr);
  // Clearing takes the channel, its label and its mark together; the effect is cleared in the same
  // way below.
  client().clearSourceChannel(channel("2"));
  EXPECT_EQ(client().sourceChannel(), nullptr);
  EXPECT_EQ(client().sourceChannelLabel(), "");
  EXPECT_EQ(mark(channel("2")), 0);
  client().setSourceEffect(effect("FX1"), false, "FX");
  EXPECT_TRUE(client().isSourceEffect(effect("FX1")));
  markEffect(effect("FX1"), 2, nullptr);
  client().clearSourceEffect(effect("FX1"));
  EXPECT_EQ(client().sourceEffect(), nullptr);
  EXPECT_EQ(mark(effect("FX1")), 0);
}

// Turns one of several copy sources into the single source. The set is emptied and the other
// channels lose their marks, but the kept channel stays marked.
TEST_F(CopyPasteClient, KeepingASingleSourceKeepsItsMarkAndTakesItsRelatedEffect) {
  client().addCopySource(channel("1"));
  client().addCopySource(channel("A"));
  client().keepSingleSource(channel("A"));
  EXPECT_TRUE(client().copySources().empty());
  EXPECT_EQ(mark(channel("1")), 0);
  EXPECT_EQ(mark(channel("A")), 2);
  // A GEQ comes along without being asked for: it becomes the source effect, labelled with its
  // library type and marked down to its functions.
  EXPECT_EQ(client().sourceEffect(), &effect("A GEQ"));
  EXPECT_EQ(client().sourceEffectLabel(), "GEQ");
  EXPECT_EQ(mark(effect("A GEQ")), 2);
  EXPECT_EQ(mark(effect("A GEQ").functions().find("Effect Sources")), 2);
  // An input has no related effect.
  client().releaseSourceEffect();
  client().addCopySource(channel("2"));
  client().keepSingleSource(channel("2"));
  EXPECT_EQ(client().sourceEffect(), nullptr);
  EXPECT_EQ(mark(channel("2")), 2);
}

// Writes the current library type into the status and asks the client each question about it, with
// the bus A and the input 1 as the channels compared.
TEST_F(CopyPasteClient, AnswersTheLibraryTypeQuestions) {
  zelk::Attribute& current = status("Clipboard Library", "CurrentWorkingDirectory", "CurrentClipboardLibraryType");
  struct Row {
    const wchar_t* current;
    // relatedOfBus is asked for channel A, whose related effect is a graphic EQ, and matchesInput
    // for channel 1.
    bool partType, effectType, relatedOfBus, matchesInput;
  };
  // "Gate" became a part type by the configuration; whole-channel types are none.
  for (const Row& row : {Row{L"Gate", true, false, false, false}, Row{L"Misc", true, false, false, false},
                         Row{L"GEQ", true, true, true, false}, Row{L"InputChannel", false, false, false, true},
                         Row{L"", false, false, false, false}}) {
    current.setValue(std::wstring(row.current));
    const std::string text = plat::narrowLow8(row.current);
    EXPECT_EQ(client().currentLibraryType(), text);
    EXPECT_TRUE(client().isCurrentLibraryType(text));
    EXPECT_EQ(client().currentTypeIsPartType(), row.partType) << text;
    EXPECT_EQ(client().currentTypeIsEffectType(), row.effectType) << text;
    EXPECT_EQ(client().currentTypeIsRelatedEffectType(channel("A")), row.relatedOfBus) << text;
    EXPECT_EQ(client().currentTypeIsRelatedEffectType(channel("1")), false) << text;
    EXPECT_EQ(client().matchesCurrentLibraryType(channel("1")), row.matchesInput) << text;
  }
  // These two name the type themselves, so the empty type left by the loop does not matter.
  EXPECT_TRUE(client().isPartType("Deesser"));
  EXPECT_FALSE(client().isPartType("LRC Master"));
  // The first call derives the type from the channel, the second takes it as given; both publish
  // it in the same status attribute.
  client().selectLibraryTypeOf(channel("Mix L"));
  EXPECT_EQ(selectedType(), L"LRC Master");
  client().selectLibraryType("EQ");
  EXPECT_EQ(selectedType(), L"EQ");
}

// An effect finds its channel by the configured relation first. FX1 has none and yields null until
// a strip names it as inserted.
TEST_F(CopyPasteClient, FindsTheChannelOfAnEffectByRelationThenByInsertion) {
  EXPECT_EQ(client().channelOfEffect(effect("A GEQ")), &channel("A"));
  EXPECT_EQ(client().channelOfEffect(effect("Mix L GEQ")), &channel("Mix L"));
  EXPECT_EQ(client().channelOfEffect(effect("FX1")), nullptr);
  zelk::Attribute& inserted = desk().strips().find("2").getAttributes().find("InsertedEffect");
  // The strip holds the effect's name, and the channel returned is the one with the strip's name,
  // 2.
  inserted.setValue(std::wstring(L"FX1"));
  EXPECT_EQ(client().channelOfEffect(effect("FX1")), &channel("2"));
  // Emptying the attribute ends the match at once, so the answer follows the strip's present
  // value.
  inserted.setValue(std::wstring());
  EXPECT_EQ(client().channelOfEffect(effect("FX1")), nullptr);
}

// Goes through the remaining operations the states call: the two selection modes, loading a
// library entry, the clipboard event, and the change of state.
TEST_F(CopyPasteClient, SelectionModesAndTheLibraryEntryAndItemsEvent) {
  client().beginCopySourceSelection();
  client().refreshSelection();
  client().endCopySourceSelection();
  client().beginPasteDestinationSelection();
  client().endPasteDestinationSelection();
  client().endSelection();
  // Each mode is activated and deactivated under its own name, while refreshing and leaving name
  // no mode.
  EXPECT_EQ(selection_.journal, (Lines{"activate CopySource", "reactivate", "deactivate CopySource",
                                       "activate PasteDestination", "deactivate PasteDestination", "leave"}));
  zelk::Attribute& entry = status("Clipboard Library", "CurrentWorkingDirectory", "CurrentClipboardLibraryTypeEntry");
  // With no entry chosen the call returns false and loads nothing; the count of 1 below covers
  // both calls.
  EXPECT_FALSE(client().openSelectedLibraryEntry());
  entry.setValue(std::wstring(L"Vocals"));
  EXPECT_TRUE(client().openSelectedLibraryEntry());
  EXPECT_EQ(library_.selection.loads, 1);

  // Keeps the originator of each event, so one comparison checks both how often the event came and
  // from whom.
  struct Counter final : events::EventSink {
    void onEvent(events::EventSink* from) override { originators.push_back(from); }
    std::vector<events::EventSink*> originators;
  } counter;
  events::StandardEvent& added = events::findEvents(host_)->standardEvents().find("ClipboardItemsAdded");
  added.addEventSink(&counter);
  client().announceClipboardItems();
  // counter is a local object and the event outlives it, so it must be taken off before the scope
  // ends.
  added.removeEventSink(&counter);
  // Exactly one event, with the client itself as originator; a sink can tell the client's own
  // announcements by this pointer.
  EXPECT_EQ(counter.originators, std::vector<events::EventSink*>{&client()});

  copypasteclienttest::RecordingState other(L"Copy");
  client().setState(other);
  EXPECT_EQ(desk("CopyPasteClientState").getValueAsString(), L"Copy");
  EXPECT_EQ(&client().state(), &other);
  // other is destroyed at the end of this test, while the client lives on until the fixture's
  // destructor, so the lasting state has to be put back.
  client().setState(state_);
}

// Presses the key twice, first with the state answering no and then yes, and checks the LED after
// each change.
TEST_F(CopyPasteClient, TheUndoKeyAsksTheStateAndLightsOnlyWhenSomethingWasUndone) {
  virtualdesk::Bay& bay = desk().bays().find("Rovudivado 1");
  zelk::Attribute& key = bay.buttons().find("Undo").getAttributes().find("Value");
  zelk::Attribute& led = bay.leds().find("Undo").getAttributes().find("Value");
  key.setValue(std::int32_t{1});
  EXPECT_EQ(led.getValueAsLong(), 0);
  state_.undoAnswer = true;
  // The key is still at 1 from the first press; writing the same value again reaches the client as
  // a new press.
  key.setValue(std::int32_t{1});
  EXPECT_EQ(led.getValueAsLong(), 1);
  key.setValue(std::int32_t{0});
  EXPECT_EQ(led.getValueAsLong(), 0);
  // Two requests for three writes: the release put the LED out without asking the state.
  EXPECT_EQ(state_.take(), (Lines{"undoRequested", "undoRequested"}));
}

// Has no SetUp, so no client is running when the test constructs its own.
class CopyPasteClientStart : public ClientHost {};

// When a constructor throws, the object's destructor does not run; only the members already built
// are destroyed. The subscriptions made by then must therefore be undone by those members.
TEST_F(CopyPasteClientStart, AStartThatFailsLeavesNothingSubscribedOrRegistered) {
  // The same neighbours without the library plug-in, whose entry selection
  // the construction takes after it has built its models.
  zelktest::TestHost partial;
  partial.mainDirectory = host_.mainDirectory;
  for (const wchar_t* name :
       {L"Xml", L"Events", L"Status", L"Mixer", L"VirtualDesk", L"Clipboard", L"Selection", L"ChannelGrouping"})
    partial.add(*host_.getPlugin(name));
  EXPECT_THROW(copypasteclient::CopyPasteClientImpl(partial, state_), zelk::NotFoundException);
  // The journal would show a registration even if it had been withdrawn again, so an empty one
  // means that no mode was registered at all.
  EXPECT_TRUE(selection_.journal.empty());
  // A sink left behind would be called here, on a client that is gone.
  desk("State").setValue(std::wstring(L"Copy"));
  status("Clipboard Library", "ClipboardLibraryState", "ClipboardLibraryOpen").setValue(std::int32_t{1});
  // Would mark the Equalizer if a copy model were still listening; the mark is checked at the end.
  // The other writes would show in the state's journal.
  setAttribute("1", "Equalizer", "Copy Equalizer", 1);
  entries().create("Copy Buffer 0");
  EXPECT_TRUE(state_.journal.empty());
  EXPECT_EQ(mark("1", "Equalizer"), 0);
}

// --- The plug-in object -----------------------------------------------------------------------------------------

class CopyPasteClientPlugin : public ClientHost {};

// Runs the plug-in object through two starts and stops. The fixture starts no client here, so the
// selection journal holds only what the plug-in does.
TEST_F(CopyPasteClientPlugin, AStopWithdrawsBothModesSoARestartedClientTakesTheKeys) {
  // Held by a plain pointer, since the object is given up through release() at the end and not by
  // delete.
  auto* plugin = new copypasteclient::ZelkCopyPasteClientImpl(state_);
  EXPECT_EQ(plugin->name(), L"CopyPasteClient");
  EXPECT_EQ(plugin->getRoot(), nullptr);
  std::vector<std::wstring> names;
  for (const PluginDependency& dependency : plugin->dependencies().dependencies) {
    names.push_back(dependency.name);
    EXPECT_EQ(dependency.kind, PluginDependency::kStrong) << plat::toUtf8(dependency.name);
  }
  // The names arrive in alphabetical order, not in the order in which dependencies() lists them.
  EXPECT_EQ(names,
            (std::vector<std::wstring>{L"ChannelGrouping", L"Clipboard", L"ClipboardLibraryManagement", L"CopyPaste",
                                       L"Events", L"Mixer", L"Selection", L"Status", L"VirtualDesk", L"Xml"}));
  ASSERT_TRUE(plugin->start(host_));
  ASSERT_NE(plugin->client(), nullptr);
  plugin->stop();
  EXPECT_EQ(plugin->client(), nullptr);
  // The modes are withdrawn in the reverse order of their registration, all within stop().
  EXPECT_EQ(selection_.journal, (Lines{"register CopySource", "register PasteDestination",
                                       "unregister PasteDestination", "unregister CopySource"}));
  EXPECT_TRUE(selection_.mediators.empty());
  ASSERT_TRUE(plugin->start(host_));
  // Two and not four: nothing of the first client is left beside the registrations of the second.
  EXPECT_EQ(selection_.mediators.size(), 2u);
  // The mediator has to be the new client, since the first was destroyed by stop().
  EXPECT_EQ(selection_.mediator(L"CopySource"), plugin->client());
  // Drops the calls of the start, so that those from activating the mode and pressing the key
  // stand alone.
  state_.take();
  selection_.activate(L"CopySource");
  selection_.pressSelect(channel("1"));
  EXPECT_EQ(state_.take(), (Lines{"selectedItems", "select 1"}));
  // Stops before the release, so the client withdraws its modes while the selection is still
  // there.
  plugin->stop();
  plugin->release();
}

}  // namespace
}  // namespace copypasteclienttest
