// The copy buffers, the paste and the undo of the copy/paste client with
// the real clipboard on the wide small console (client_fixture.h), and the
// twelve states driven as the surface drives them: the copy order and the
// buffer names, which buffer each destination receives, the paste onto an
// effect, the undo and its key, a failing copy inside a state.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client_fixture.h"
#include "copypasteclient/CopyPasteStates.h"
#include "platform/debug_output.h"

namespace copypasteclienttest {
namespace {

using copypasteclient::markEffect;
using Lines = std::vector<std::string>;

// Drives one client through its public calls or through desk attributes. The helpers make each
// fader value identify the channel it came from, so a single number shows which buffer a
// destination received.
class Pasting : public ClientHost {
 protected:
  Pasting() : ClientHost(true) {}
  // The client is built over states_, a member of this class, while client_ belongs to the base.
  // Members here are destroyed before the base's, so the client has to go first, or it would
  // outlive the states it refers to.
  ~Pasting() override { client_.reset(); }

  void SetUp() override {
    client_ = std::make_unique<copypasteclient::CopyPasteClientImpl>(host_, states_.empty);
    // Whatever the client's construction noted is dropped, so a test that compares the whole
    // journal sees only its own steps.
    selection_.journal.clear();
    // Every channel's fader its own number, so an entry shows whose it is.
    for (std::size_t index = 0; index < mixer().channels().getCount(); ++index) {
      mixer::Channel& each = mixer().channels().getAt(index);
      // Not every channel needs to have a "Fader" function; those without one are passed over and
      // get no number.
      if (each.functions().contains("Fader"))
        each.functions().find("Fader").parameters().find("Level").getAttributes().find("Value").setValue(
            static_cast<std::int32_t>(100 + index));
    }
  }
  copypasteclient::CopyPasteClientImpl& client() { return *client_; }
  copypasteclient::CopyPasteStates states_;
  std::wstring clientState() { return desk("CopyPasteClientState").getValueAsString(); }
  std::int32_t fader(const std::string& name) { return value(name, "Fader", "Level").getValueAsLong(); }
  // Computed from the channel's position, not read from the fader, so it still gives the original
  // number after the fader was scrambled or pasted over. A channel at index 3 gives 103.
  std::int32_t faderOf(const std::string& channelName) { return static_cast<std::int32_t>(100 + indexOf(channelName)); }
  std::size_t indexOf(const std::string& name) {
    for (std::size_t index = 0; index < mixer().channels().getCount(); ++index) {
      if (mixer().channels().getAt(index).getName() == name) return index;
    }
    // An unknown name gives the index of the first channel, so callers must pass names the mixer
    // has.
    return 0;
  }

  // The copy buffers in order, each with the fader value it holds ("Copy Buffer 0=102").
  Lines buffers() {
    Lines lines;
    std::unique_ptr<zelk::DynamicCollectionIterator<clipboard::ClipboardEntry>> entry(entries().iterator());
    for (; !entry->atEnd(); entry->next()) {
      std::string line = entry->current()->getName();
      // The clipboard also holds undo entries, named after their channel or effect, and at times
      // "Temp"; only names with this prefix are copy buffers.
      if (!line.starts_with("Copy Buffer ")) continue;
      std::unique_ptr<zelk::DynamicCollectionIterator<clipboard::ClipboardValue>> each(
          entry->current()->values().iterator());
      for (; !each->atEnd(); each->next()) {
        const zelk::Attributes& attributes = each->current()->getAttributes();
        const zelk::Attribute* contributor = attributes.lookup("Channel");
        // A buffer can also hold values contributed by other channels, which carry that channel's
        // name in "Channel". Only the copied channel's own fader counts, so "Channel" must be
        // absent or empty. A buffer without such a value is listed by its bare name.
        if (attributes.find("Function").getValueAsString() != L"Fader" ||
            (contributor != nullptr && !contributor->getValueAsString().empty()))
          continue;
        const zelk::Attribute& copied = attributes.find("Value");
        // The copied value may be stored as a number or as text; both end up as the same digits in
        // the line.
        line += "=" + (copied.getType() == zelk::kTypeLong ? std::to_string(copied.getValueAsLong())
                                                           : plat::toUtf8(copied.getValueAsString()));
      }
      lines.push_back(line);
    }
    return lines;
  }

  // Sources are added in the order given, and copy() puts them into copy order itself. They stay
  // registered afterwards, so a test that copies again or goes on to other steps clears them.
  void copyWhole(const std::vector<std::string>& names) {
    for (const std::string& name : names)
      client().addCopySource(channel(name));
    client().copy();
  }
  // Destinations are cleared after the paste, so a second call reaches only the channels named in
  // it. The copy buffers stay and can be pasted again.
  void pasteWhole(const std::vector<std::string>& names) {
    for (const std::string& name : names)
      client().addPasteDestinations(channel(name), true);
    client().pasteToChannels();
    client().clearPasteDestinations();
  }
  // -1 lies outside the numbers 100 and up that SetUp gives, so a fader still at -1 received no
  // paste.
  void scrambleFaders(const std::vector<std::string>& names) {
    for (const std::string& name : names)
      value(name, "Fader", "Level").setValue(std::int32_t{-1});
  }
  zelk::Attribute& undoKey() {
    return desk().bays().find("Rovudivado 1").buttons().find("Undo").getAttributes().find("Value");
  }
  std::int32_t undoLed() {
    return desk().bays().find("Rovudivado 1").leds().find("Undo").getAttributes().find("Value").getValueAsLong();
  }
};

// Builds the expected line in the form buffers() returns: buffer("2a", 103) gives "Copy Buffer
// 2a=103".
std::string buffer(const char* name, std::int32_t fader) {
  return std::string("Copy Buffer ") + name + "=" + std::to_string(fader);
}

TEST_F(Pasting, CopiesInCopyOrderIntoNamedBuffers) {
  pair("1", "2");
  // Masters first, then numbers (a name without one counts 0), the pair's second channel after its first.
  copyWhole({"3", "2", "Mix L", "A", "1"});
  // A pair shares one number: channel 1 takes "2" and its partner "2a", so channel 3 follows as
  // "3" and not as "4".
  EXPECT_EQ(buffers(), (Lines{buffer("0", faderOf("Mix L")), buffer("1", faderOf("A")), buffer("2", faderOf("1")),
                              buffer("2a", faderOf("2")), buffer("3", faderOf("3"))}));
  EXPECT_EQ(client().copyBufferNames().size(), 5u);
}

TEST_F(Pasting, AnInputAndABusOfTheSameNumberAreBothCopiedAndPastedTheInputFirst) {
  copyWhole({"1 Bus", "1"});
  // Both names carry the number 1, so the number alone can't order them; the input goes first
  // although the bus was added first.
  EXPECT_EQ(buffers(), (Lines{buffer("0", faderOf("1")), buffer("1", faderOf("1 Bus"))}));
  scrambleFaders({"1", "1 Bus"});
  // The destinations are again given bus first. They are ordered like the sources, so the input
  // meets buffer 0 and the bus buffer 1; without that the two faders would be swapped.
  pasteWhole({"1 Bus", "1"});
  EXPECT_EQ(fader("1"), faderOf("1"));
  EXPECT_EQ(fader("1 Bus"), faderOf("1 Bus"));
}

TEST_F(Pasting, EachDestinationReceivesItsBufferAndTheRestTheLastOne) {
  struct Case {
    const char* what;
    std::vector<std::string> pairs;  // first, second, first, second...
    std::vector<std::string> sources;
    std::vector<std::string> destinations;
    std::vector<std::pair<std::string, std::string>> received;  // destination, source whose fader it has
  };
  // Destinations count like buffers, a pair sharing one number. In the third case channels 1 and 2
  // fill "0" and "0a". Channel 3 takes "0"; the pair 5 and 6 would need "1" and "1a", which don't
  // exist, so 5 falls back to "0" and 6 to "0a". In the fourth there is no "0a" either, so 6 gets
  // "0" like 5.
  const std::vector<Case> cases = {
      {"a pair and a mono onto a pair and a mono",
       {"1", "2", "5", "6"},
       {"1", "2", "3"},
       {"5", "6", "7"},
       {{"5", "1"}, {"6", "2"}, {"7", "3"}}},
      {"one mono onto three", {}, {"4"}, {"5", "6", "7"}, {{"5", "4"}, {"6", "4"}, {"7", "4"}}},
      {"a secondary destination whose buffer is missing takes the last buffer's letter",
       {"1", "2", "5", "6"},
       {"1", "2"},
       {"3", "5", "6"},
       {{"3", "1"}, {"5", "1"}, {"6", "2"}}},
      {"and without that the last buffer", {"5", "6"}, {"1"}, {"5", "6"}, {{"5", "1"}, {"6", "1"}}},
  };
  for (const Case& c : cases) {
    // Takes the list two names at a time. Comparing i + 1 with the size keeps an empty list from
    // entering the loop, where size() - 1 would wrap around.
    for (std::size_t i = 0; i + 1 < c.pairs.size(); i += 2)
      pair(c.pairs[i], c.pairs[i + 1]);
    copyWhole(c.sources);
    scrambleFaders(c.destinations);
    pasteWhole(c.destinations);
    for (const auto& [destination, source] : c.received)
      EXPECT_EQ(fader(destination), faderOf(source)) << c.what << ": " << destination;
    // Reset for the next case: no buffers, sources, undo entries or links.
    client().clearCopySources();
    client().clearCopyBuffers();
    client().forgetUndo();
    // Width and both links are put back because a pair left from one case would change the
    // numbering in the next. The faders get their own numbers again, since received is checked
    // against faderOf() and a source must hold its own value when it is copied.
    for (std::size_t index = 0; index < mixer().channels().getCount(); ++index) {
      mixer::Channel& each = mixer().channels().getAt(index);
      each.getAttributes().find("Width").setValue(std::int32_t{1});
      each.getAttributes().find("Next Attached Channel").setValue(mixer::ChannelReference());
      each.getAttributes().find("Last Attached Channel").setValue(mixer::ChannelReference());
      if (each.functions().contains("Fader")) value(each.getName(), "Fader", "Level").setValue(faderOf(each.getName()));
    }
  }
}

TEST_F(Pasting, NothingIsPastedWithoutTheFirstBuffer) {
  // Only buffer 1 exists. The fallback to the last buffer doesn't stand in for a missing buffer 0:
  // the fader keeps its -1, and no undo entry named "5" is made.
  entries().create("Copy Buffer 1");
  scrambleFaders({"5"});
  pasteWhole({"5"});
  EXPECT_EQ(fader("5"), -1);
  EXPECT_FALSE(entries().contains("5"));
}

TEST_F(Pasting, ABusIsPastedWithItsGraphicEqMarkedOnlyForThePasteAndItsSendsAsAsked) {
  effectValue("A GEQ", "1 Band").setValue(std::int32_t{3});
  value("2", "Assign", "A On/Off").setValue(std::int32_t{1});
  copyWhole({"A"});
  // The paste works from the buffers alone, so dropping the sources first doesn't stop it.
  client().clearCopySources();
  // The EQ band goes from 3 to 9 and the send from 1 to 0 after the copy, so a return to the old
  // value can only come from the paste.
  effectValue("A GEQ", "1 Band").setValue(std::int32_t{9});
  value("2", "Assign", "A On/Off").setValue(std::int32_t{0});
  scrambleFaders({"A"});
  pasteWhole({"A"});
  EXPECT_EQ(fader("A"), faderOf("A"));
  EXPECT_EQ(effectValue("A GEQ", "1 Band").getValueAsLong(), 3);
  // The bus's paste takes its graphic EQ along, yet the EQ is left unmarked and, like the bus,
  // with "Unlink" at 0.
  EXPECT_EQ(mark(effect("A GEQ")), 0);
  EXPECT_EQ(value("2", "Assign", "A On/Off").getValueAsLong(), 0) << "sends only with the contributions";
  EXPECT_EQ(channel("A").getAttributes().find("Unlink").getValueAsLong(), 0);
  EXPECT_EQ(effect("A GEQ").getAttributes().find("Unlink").getValueAsLong(), 0);

  // The buffer was filled before this switch was set and still holds the send of channel 2. The
  // switch therefore decides at the paste, not at the copy, whether contributions are written.
  desk("IncludeContributions").setValue(std::int32_t{1});
  markEffect(effect("A GEQ"), 2, nullptr);
  pasteWhole({"A"});
  EXPECT_EQ(value("2", "Assign", "A On/Off").getValueAsLong(), 1);
}

TEST_F(Pasting, PastingOnAnEffectPastesTheEffectOrTheBusItBelongsTo) {
  // "FX": the reverb itself, with its undo entry.
  effectValue("FX1", "1 Band").setValue(std::int32_t{5});
  markEffect(effect("FX1"), 2, nullptr);
  // The effect set here is also the one pasteToEffect() works on later; the selected library type
  // then decides whether the effect or its bus receives the paste.
  client().setSourceEffect(effect("FX1"), true, "FX");
  client().copy();
  // Traced through: 5 is copied, 8 is set, the paste brings back 5, and the undo returns the 8
  // that the undo entry kept.
  effectValue("FX1", "1 Band").setValue(std::int32_t{8});
  client().selectLibraryType("FX");
  client().pasteToEffect();
  EXPECT_EQ(effectValue("FX1", "1 Band").getValueAsLong(), 5);
  EXPECT_TRUE(entries().contains("FX1"));
  EXPECT_TRUE(client().undo());
  EXPECT_EQ(effectValue("FX1", "1 Band").getValueAsLong(), 8);
  client().releaseSourceEffect();
  client().clearCopyBuffers();

  // A bus's graphic EQ while the type is the bus's: the bus with its EQ.
  effectValue("A GEQ", "1 Band").setValue(std::int32_t{3});
  copyWhole({"A"});
  client().clearCopySources();
  effectValue("A GEQ", "1 Band").setValue(std::int32_t{9});
  scrambleFaders({"A"});
  // The effect is set with its own type "GEQ", but the type selected next is the bus's, and that
  // one counts: the fader of "A" is restored along with the EQ band.
  client().setSourceEffect(effect("A GEQ"), true, "GEQ");
  client().selectLibraryType("OutputChannel");
  client().pasteToEffect();
  EXPECT_EQ(fader("A"), faderOf("A"));
  EXPECT_EQ(effectValue("A GEQ", "1 Band").getValueAsLong(), 3);
  // pasteToEffect() leaves no destination behind, though the test never clears them here.
  EXPECT_TRUE(client().pasteDestinations().empty());
  EXPECT_TRUE(entries().contains("A"));
  EXPECT_FALSE(entries().contains("FX1")) << "the last paste's undo entries only";
}

TEST_F(Pasting, UndoSwapsThePasteAndASecondUndoPutsItBack) {
  copyWhole({"1"});
  pasteWhole({"4", "5"});
  EXPECT_EQ(fader("4"), faderOf("1"));
  // A "Temp" left over from a swap that did not finish never takes an undo entry's place.
  entries().create("Temp");
  // An undo exchanges the channel's values with those in its entry. Channel 4 gets its own fader
  // back and the entry now holds channel 1's, which is why the second undo restores the paste.
  EXPECT_TRUE(client().undo());
  EXPECT_EQ(fader("4"), faderOf("4"));
  EXPECT_EQ(fader("5"), faderOf("5"));
  EXPECT_FALSE(entries().contains("Temp"));
  EXPECT_EQ(mark(channel("4")), 0);
  EXPECT_TRUE(client().undo());
  EXPECT_EQ(fader("4"), faderOf("1"));
  EXPECT_EQ(fader("5"), faderOf("1"));
  // Forgetting removes the entries themselves, after which undo() has nothing to swap and returns
  // false.
  client().forgetUndo();
  EXPECT_FALSE(entries().contains("4"));
  EXPECT_FALSE(client().undo());
}

TEST_F(Pasting, TheSurfaceCopiesAndPastesWholeChannelsAndTheUndoKeyLightsWhileHeld) {
  desk("State").setValue(std::wstring(L"Copy"));
  EXPECT_EQ(clientState(), L"Copy");
  selection::SelectionMediator& keys = client();
  keys.select(channel("1"));
  // The copy is made when the keys are all released, so several sources selected together are
  // copied in one go.
  keys.allReleased();
  EXPECT_EQ(clientState(), L"CopyChannelSelected");
  EXPECT_EQ(buffers(), Lines{buffer("0", faderOf("1"))});
  // The Undo key in copy mode does nothing.
  undoKey().setValue(std::int32_t{1});
  EXPECT_EQ(undoLed(), 0);
  undoKey().setValue(std::int32_t{0});

  desk("State").setValue(std::wstring(L"Paste"));
  EXPECT_EQ(clientState(), L"Paste");
  // Entering paste mode drops the sources but keeps their buffers, which the paste below still
  // needs.
  EXPECT_TRUE(client().copySources().empty());
  // The scrambled -1 is what the undo entries keep, so the first undo must bring back -1 and not
  // the channel's original number.
  scrambleFaders({"2", "3"});
  keys.select(channel("2"));
  keys.select(channel("3"));
  keys.allReleased();
  EXPECT_EQ(fader("2"), faderOf("1"));
  EXPECT_EQ(fader("3"), faderOf("1"));
  EXPECT_TRUE(client().pasteDestinations().empty());
  EXPECT_EQ(mark(channel("2")), 0);

  // The undo happens on the press: the fader is checked while the key is still held. The release
  // only puts the light out.
  undoKey().setValue(std::int32_t{1});
  EXPECT_EQ(undoLed(), 1);
  EXPECT_EQ(fader("2"), -1);
  undoKey().setValue(std::int32_t{0});
  EXPECT_EQ(undoLed(), 0);
  undoKey().setValue(std::int32_t{1});
  EXPECT_EQ(fader("2"), faderOf("1"));
  undoKey().setValue(std::int32_t{0});

  // An empty "State" ends the mode. A copy buffer is still there, so the client rests in
  // "DataPresent" instead of "Empty".
  desk("State").setValue(std::wstring());
  EXPECT_EQ(clientState(), L"DataPresent");
  EXPECT_EQ(selection_.journal, (Lines{"activate CopySource", "deactivate CopySource", "activate PasteDestination",
                                       "reactivate", "deactivate PasteDestination"}));
  // Removing the last copy buffer by any means leaves nothing to paste.
  entries().removeEntry("Copy Buffer 0");
  EXPECT_EQ(clientState(), L"Empty");
}

TEST_F(Pasting, DeselectingTheLastSourceReturnsToCopyWithNothingLeft) {
  desk("State").setValue(std::wstring(L"Copy"));
  selection::SelectionMediator& keys = client();
  keys.select(channel("1"));
  keys.allReleased();
  // Set by hand, so that the empty type below shows the deselection cleared it.
  desk("SelectedClipboardLibraryType").setValue(std::wstring(L"InputChannel"));
  keys.deselect(channel("1"));
  EXPECT_EQ(clientState(), L"Copy");
  EXPECT_EQ(selectedType(), L"");
  EXPECT_TRUE(client().noCopyBuffers());
  EXPECT_EQ(mark(channel("1")), 0);
}

TEST_F(Pasting, InEmptyAPasteEndsTheSelectionAndAPartialChoiceOnlyLosesItsMarks) {
  desk("State").setValue(std::wstring(L"Paste"));
  // Without a copy buffer the client refuses paste mode and stays where it is; "leave" in the
  // journal is the only trace of the attempt.
  EXPECT_EQ(clientState(), L"Empty");
  EXPECT_EQ(selection_.journal, Lines{"leave"});
  setAttribute("1", "Equalizer", "Copy Equalizer", 1);
  EXPECT_EQ(mark(channel("1")), 0);
  EXPECT_EQ(mark("1", "Equalizer"), 0);
  EXPECT_EQ(clientState(), L"Empty");
}

TEST_F(Pasting, LeavingTheLibraryFromPasteFromLibraryStatesGoesToPasteOrEmpty) {
  zelk::Attribute& open = status("Clipboard Library", "ClipboardLibraryState", "ClipboardLibraryOpen");
  zelk::Attribute& mode = status("Clipboard Library", "ClipboardLibraryState", "Value");
  zelk::Attribute& type = status("Clipboard Library", "CurrentWorkingDirectory", "CurrentClipboardLibraryType");
  // The four rounds cover both library states, each with and without a buffer. Only the buffer
  // decides where closing the library leads; the chosen type makes no difference.
  for (bool withBuffers : {true, false}) {
    for (const wchar_t* chosenType : {L"", L"EQ"}) {
      client().setState(states_.empty);
      if (withBuffers) entries().create("Copy Buffer 0");
      // The mode is in place before the library opens, so the opening finds "PASTE FROM" and leads
      // to "PasteFromLibrary".
      mode.setValue(std::wstring(L"PASTE FROM"));
      open.setValue(std::int32_t{1});
      EXPECT_EQ(clientState(), L"PasteFromLibrary");
      type.setValue(std::wstring(chosenType));
      if (*chosenType != 0) {
        EXPECT_EQ(clientState(), L"PasteFromLibraryTypeSelected");
      }
      // These states answer neither the end of the mode nor the Undo key.
      if (*chosenType != 0) {
        desk("State").setValue(std::wstring(L"Paste"));
        desk("State").setValue(std::wstring());
        EXPECT_EQ(clientState(), L"PasteFromLibraryTypeSelected");
        undoKey().setValue(std::int32_t{1});
        EXPECT_EQ(undoLed(), 0);
        undoKey().setValue(std::int32_t{0});
      }
      open.setValue(std::int32_t{0});
      EXPECT_EQ(clientState(), withBuffers ? L"Paste" : L"Empty") << withBuffers << " " << plat::toUtf8(chosenType);
      // Type and buffers outlast the change of state, so both are cleared here; otherwise the next
      // round would start with "EQ" chosen or with a buffer it must not have.
      type.setValue(std::wstring());
      client().clearCopyBuffers();
    }
  }
}

TEST_F(Pasting, ACopyFailingInsideAStateEndsThatStepTraced) {
  plat::DebugOutputCapture trace;
  desk("State").setValue(std::wstring(L"Copy"));
  selection::SelectionMediator& keys = client();
  // "Mix R GEQ" names no effect of the mixer.
  keys.select(channel("Mix R"));
  keys.allReleased();
  // The state change stands although the copy inside it failed, and the failed copy leaves no
  // buffer behind. The trace names the state and the step that ended.
  EXPECT_EQ(clientState(), L"CopyChannelSelected");
  EXPECT_TRUE(client().noCopyBuffers());
  EXPECT_NE(trace.text().find(L"CopyChannelSelected.selectionDone"), std::wstring::npos) << plat::toUtf8(trace.text());
  // The client goes on: another source copies.
  keys.deselect(channel("Mix R"));
  keys.select(channel("1"));
  keys.allReleased();
  // The new copy starts at buffer 0, so the failed one used up no number.
  EXPECT_EQ(buffers(), Lines{buffer("0", faderOf("1"))});
}

}  // namespace
}  // namespace copypasteclienttest
