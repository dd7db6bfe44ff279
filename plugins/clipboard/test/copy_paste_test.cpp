// Copying the small mixer of the test into entries and pasting entries back:
// the copy marks, the copy sets, effects by algorithm, contributions with
// "%channel%", the guards, the conversions of stored texts and the grouping
// service told after each write, in value order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clipboard_fixture.h"
#include "zelk/Exception.h"

namespace {

using clipboardtest::ClipboardFixture;
using clipboardtest::document;
using clipboardtest::entry;
using clipboardtest::SmallMixer;
using clipboardtest::valueLines;

// Reaches attributes of a parameter only; a channel's own attributes, such as "Next Attached
// Channel", are read directly. The function and parameter are expected to exist.
zelk::Attribute& attribute(mixer::Channel& channel, const std::string& function, const std::string& parameter,
                           const std::string& name) {
  return channel.functions().find(function).parameters().find(parameter).getAttributes().find(name);
}

// Each test builds its channels and effects in mixer_, runs copies and pastes through entries(),
// and reads from grouping_.journal what was written and in which order. The clipboard has no hash
// lookup until a test calls indexMixer, and no shipped copy sets until it calls
// useShippedDefinitions.
class CopyPaste : public ClipboardFixture {
 protected:
  // An input: "Equalizer" (copyable) with "LF Gain" and "LF Q" (double
  // "AudioValue", long "Touch"), "Input" (not copyable) with "Gain",
  // "Labels" with "User" ("Text").
  mixer::Channel& input(const std::string& name, std::int32_t copy = 2) {
    // copy reaches only the channel's own mark. The functions and parameters below keep theirs, so
    // an input made with 0 has the same content as one made with 2.
    mixer::Channel& channel = mixer_.channel(name, L"Input", copy);
    mixer::Function& eq = SmallMixer::function(channel, "Equalizer");
    for (const char* band : {"LF Gain", "LF Q"}) {
      zelk::Attributes& a = SmallMixer::parameter(eq, band).getAttributes();
      a.add("AudioValue", 1.5);
      a.add("Touch", std::int32_t{1});
    }
    // The parameter "Gain" is marked copyable and its function is not, so leaving it out of a copy
    // shows that the function's mark decides first.
    SmallMixer::parameter(SmallMixer::function(channel, "Input", 0), "Gain").getAttributes().add("AudioValue", 30.0);
    zelk::Attributes& label = SmallMixer::parameter(SmallMixer::function(channel, "Labels"), "User").getAttributes();
    label.add("Text", std::wstring(L"Kick"));
    label.add("Value", std::int32_t{4});
    return channel;
  }
  // A bus whose inputs contribute "<bus> Aux On/Off" in "Assign".
  mixer::Channel& bus(const std::string& name) { return mixer_.channel(name, L"Bus"); }
  static void contribution(mixer::Channel& source, const std::string& bus, std::int32_t on) {
    // The function is made on the first call and reused on later ones, so one source can hold a
    // parameter for several buses. For the bus "Aux 1" the parameter is "Aux 1 Aux On/Off".
    // Function and parameter both have the mark 0.
    mixer::Function* assign = source.functions().lookup("Assign");
    if (assign == nullptr) assign = &SmallMixer::function(source, "Assign", 0);
    SmallMixer::parameter(*assign, bus + " Aux On/Off", 0).getAttributes().add("AudioValue", on);
  }
  void useShippedDefinitions() {
    // Has to run before the copy it is meant to affect. The document is local and gone on return,
    // so the definitions cannot depend on it afterwards.
    const std::unique_ptr<xml::Document> definitions = xml_->createDocument();
    definitions->load(
        clipboard::clipboardConfigurationPath(clipboardtest::outFolder(), L"ClipboardEntryAttributeDefinitions.xml"));
    services().definitions = clipboard::ClipboardAttributeDefinitions(*definitions);
  }
};

TEST_F(CopyPaste, TheCopyMarksAndTheCopySetsChooseWhatIsCopied) {
  useShippedDefinitions();
  // Three inputs with equal content and the channel marks 2, 0 and 1. The mark 1 still lets the
  // copy go on; in the third input the 0 on "LF Q" takes out that one parameter and leaves "LF
  // Gain" and the label.
  mixer::Channel& marked = input("1");
  input("2", 0);
  mixer::Channel& partly = input("3", 1);
  partly.functions().find("Equalizer").parameters().find("LF Q").getAttributes().find("Copy").setValue(0);
  mixer::Channel& unmarked = mixer_.channels().find("2");
  entries().copyChannel("Marked", marked);
  entries().copyChannel("Unmarked", unmarked);
  entries().copyChannel("Partly", partly);
  // "Input" is not copyable; "Touch" is in no copy set; "User" copies only its "Text".
  EXPECT_EQ(valueLines(entries().get("Marked")),
            (std::vector<std::string>{"Equalizer|LF Gain|AudioValue = 1.5", "Equalizer|LF Q|AudioValue = 1.5",
                                      "Labels|User|Text = Kick"}));
  // A channel marked 0 still gives an entry, one without values. get would have nothing to return
  // if the copy had made none.
  EXPECT_TRUE(valueLines(entries().get("Unmarked")).empty());
  EXPECT_EQ(valueLines(entries().get("Partly")),
            (std::vector<std::string>{"Equalizer|LF Gain|AudioValue = 1.5", "Labels|User|Text = Kick"}));
  // A copied value keeps its type.
  EXPECT_EQ(entries().get("Marked").values().get("0").getAttributes().find("Value").getType(), zelk::kTypeDouble);

  // Pasting the empty copy changes nothing; the full one writes each value
  // and tells the grouping service after each write.
  attribute(unmarked, "Equalizer", "LF Gain", "AudioValue").setValue(-3.0);
  attribute(unmarked, "Labels", "User", "Text").setValue(std::wstring(L"Snare"));
  grouping_.journal.clear();
  // Returns true although there is nothing to write.
  EXPECT_TRUE(entries().pasteChannel(unmarked, "Unmarked"));
  EXPECT_TRUE(grouping_.journal.empty());
  EXPECT_TRUE(entries().pasteChannel(unmarked, "Marked"));
  EXPECT_EQ(attribute(unmarked, "Equalizer", "LF Gain", "AudioValue").getValueAsDouble(), 1.5);
  EXPECT_EQ(attribute(unmarked, "Labels", "User", "Text").getValueAsString(), L"Kick");
  // "LF Q" held 1.5 before the paste and is listed all the same: a value is written and reported
  // even when it changes nothing.
  EXPECT_EQ(grouping_.journal, (std::vector<std::string>{"channel 2 absolute Equalizer/LF Gain/AudioValue = 1.5",
                                                         "channel 2 absolute Equalizer/LF Q/AudioValue = 1.5",
                                                         "channel 2 absolute Labels/User/Text = Kick"}));
}

TEST_F(CopyPaste, AnEffectCopiesItsAlgorithmAndTheFunctionItNamesADynamicEqEveryFunction) {
  // Both algorithms have a copyable function. Only "Room", the one the "Algorithm" attribute
  // names, goes into the entry.
  mixer::Effect& reverb = mixer_.effect("1", L"Reverix", L"Room");
  for (const char* algorithm : {"Hall", "Room"})
    SmallMixer::parameter(SmallMixer::function(reverb, algorithm), "Decay").getAttributes().add("AudioValue", 2.0);
  // For this type the attribute "Algorithm" is present but neither copied nor used to choose a
  // function. "Band 2" is left out by its own mark 0.
  mixer::Effect& deq = mixer_.effect("2", L"DynamicEQ", L"Room");
  SmallMixer::parameter(SmallMixer::function(deq, "Band 1"), "Gain").getAttributes().add("AudioValue", 3.0);
  SmallMixer::parameter(SmallMixer::function(deq, "Band 2", 0), "Gain").getAttributes().add("AudioValue", 4.0);
  SmallMixer::parameter(SmallMixer::function(deq, "Band 3"), "Gain").getAttributes().add("AudioValue", 5.0);
  entries().copyEffect("Reverb", reverb);
  entries().copyEffect("Deq", deq);
  // A value of the item itself has an empty function and parameter, hence the leading "||". It
  // comes before the function's values, so a paste sets the algorithm first.
  EXPECT_EQ(valueLines(entries().get("Reverb")),
            (std::vector<std::string>{"||Algorithm = Room", "Room|Decay|AudioValue = 2"}));
  // The copy notes the effect's type on the entry.
  EXPECT_EQ(entries().get("Reverb").getAttributes().find("EffectType").getValueAsString(), L"Reverix");
  EXPECT_EQ(valueLines(entries().get("Deq")),
            (std::vector<std::string>{"Band 1|Gain|AudioValue = 3", "Band 3|Gain|AudioValue = 5"}));

  // The algorithm is written into the effect's own attribute.
  mixer::Effect& other = mixer_.effect("3", L"Reverix", L"Hall");
  // The target needs a "Room" function as well, since the value for "Decay" is written there and
  // not into "Hall".
  SmallMixer::parameter(SmallMixer::function(other, "Room"), "Decay").getAttributes().add("AudioValue", 9.0);
  EXPECT_TRUE(entries().pasteEffect(other, "Reverb"));
  EXPECT_EQ(other.getAttributes().find("Algorithm").getValueAsString(), L"Room");
  // The journal was not cleared before this, so it also shows that the copies above told the
  // grouping service nothing.
  EXPECT_EQ(grouping_.journal, (std::vector<std::string>{"effect 3 absolute //Algorithm = Room",
                                                         "effect 3 absolute Room/Decay/AudioValue = 2"}));

  // A copyable effect without "Algorithm" adds nothing.
  mixer::Effect& broken = mixer_.effect("4", L"Reverix", L"");
  EXPECT_THROW(entries().copyEffect("Broken", broken), zelk::NotFoundException);
  EXPECT_FALSE(entries().contains("Broken"));
}

TEST_F(CopyPaste, TheGuardsKeepAHalfFromATargetOfAnotherType) {
  mixer::Channel& source = input("1");
  entries().copyChannel("Input 1", source);
  clipboard::ClipboardEntry& copied = entries().get("Input 1");
  // Both guards are added by hand, so that one entry can refuse a channel and an effect
  // independently: "Type" is compared with the channel's type, "EffectType" with the effect's.
  copied.getAttributes().add("Type", std::wstring(L"Input"));
  copied.getAttributes().add("EffectType", std::wstring(L"Reverix"));
  mixer::Channel& other = input("2");
  attribute(other, "Equalizer", "LF Gain", "AudioValue").setValue(0.0);
  mixer::Channel& bus = mixer_.channel("1 Bus", L"Bus");
  mixer::Effect& geq = mixer_.effect("1", L"Graphic EQ", L"Graphic EQ +15/-15");
  // Added directly to the mixer because the helper would give it a "Type".
  mixer::Effect& untyped = mixer_.root().effects().add("2");

  // An effect of another type: the effect half does nothing, the channel half runs.
  EXPECT_FALSE(entries().pasteChannelAndEffect(other, geq, "Input 1"));
  EXPECT_EQ(attribute(other, "Equalizer", "LF Gain", "AudioValue").getValueAsDouble(), 1.5);
  grouping_.journal.clear();
  EXPECT_FALSE(entries().pasteChannel(bus, "Input 1"));
  EXPECT_FALSE(entries().pasteEffect(geq, "Input 1"));
  EXPECT_TRUE(grouping_.journal.empty());

  // A target without "Type" under a guard: nothing is written, not even the
  // half whose own guard would let it through.
  attribute(other, "Equalizer", "LF Gain", "AudioValue").setValue(0.0);
  EXPECT_THROW(entries().pasteChannelAndEffect(other, untyped, "Input 1"), zelk::NotFoundException);
  EXPECT_THROW(entries().pasteAll(other, untyped, mixer_.channels(), "Input 1"), zelk::NotFoundException);
  EXPECT_EQ(attribute(other, "Equalizer", "LF Gain", "AudioValue").getValueAsDouble(), 0.0);
  EXPECT_TRUE(grouping_.journal.empty());
}

TEST_F(CopyPaste, ContributionsFollowTheBusTheyArePastedOnto) {
  mixer::Channel& aux1 = bus("Aux 1");
  mixer::Channel& aux3 = bus("Aux 3");
  // Both inputs have the channel mark 0, and contribution marks its function and parameter 0 too,
  // so an ordinary copy of them would hold nothing.
  mixer::Channel& one = input("1", 0);
  mixer::Channel& two = input("2", 0);
  for (mixer::Channel* source : {&one, &two}) {
    contribution(*source, "Aux 1", source == &one ? 1 : 0);
    contribution(*source, "Aux 3", 0);
  }
  // "%channel%" stands for the name of the bus. Copying from "Aux 1" reads "Aux 1 Aux On/Off" but
  // stores the placeholder, so a paste onto "Aux 3" writes "Aux 3 Aux On/Off".
  const clipboard::SourceParameters parameters{{"Assign", "%channel% Aux On/Off"}};
  // "Input" chooses the source channels by type. The bus has no functions of its own, so the entry
  // holds contributions only.
  entries().copyChannelAndSources("Aux", aux1, mixer_.channels(), "Input", parameters);
  EXPECT_EQ(valueLines(entries().get("Aux")),
            (std::vector<std::string>{"1: Assign|%channel% Aux On/Off|AudioValue = 1",
                                      "2: Assign|%channel% Aux On/Off|AudioValue = 0"}))
      << "contributions ignore the copy marks";

  // A source channel the mixer no longer has is skipped.
  clipboard::ClipboardEntryImpl& pasted = static_cast<clipboard::ClipboardEntryImpl&>(entries().get("Aux"));
  // The mixer has no channel "9". The paste still returns true, and the journal below lists just
  // the two channels that exist.
  pasted.valueList().append(L"9", L"Assign", L"%channel% Aux On/Off", L"AudioValue", std::wstring(L"1"));
  EXPECT_TRUE(entries().pasteChannelAndSources(aux3, mixer_.channels(), "Aux"));
  EXPECT_EQ(attribute(one, "Assign", "Aux 3 Aux On/Off", "AudioValue").getValueAsLong(), 1);
  // Was 1 from the setup and must still be: the paste touches only the parameter of the bus it is
  // given.
  EXPECT_EQ(attribute(one, "Assign", "Aux 1 Aux On/Off", "AudioValue").getValueAsLong(), 1);
  EXPECT_EQ(grouping_.journal, (std::vector<std::string>{"channel 1 absolute Assign/Aux 3 Aux On/Off/AudioValue = 1",
                                                         "channel 2 absolute Assign/Aux 3 Aux On/Off/AudioValue = 0"}));

  // A source of the type lacking a named parameter fails the copy whole.
  mixer::Channel& three = input("3", 0);
  contribution(three, "Aux 3", 0);
  EXPECT_THROW(entries().copyChannelAndSources("Aux again", aux1, mixer_.channels(), "Input", parameters),
               zelk::NotFoundException);
  // Added directly, so this channel has no "Type". The second copy uses aux3, whose parameter all
  // three inputs have, which leaves the missing type as the only cause of the exception.
  mixer_.root().channels().add("No type");
  EXPECT_THROW(entries().copyChannelAndSources("Aux again", aux3, mixer_.channels(), "Input", parameters),
               zelk::NotFoundException);
  // Neither failed copy may leave an entry with the contributions read up to that point.
  EXPECT_FALSE(entries().contains("Aux again"));
}

TEST_F(CopyPaste, CopyAllOrdersChannelEffectAndContributions) {
  mixer::Channel& aux = bus("Aux 1");
  SmallMixer::parameter(SmallMixer::function(aux, "Fader"), "Level").getAttributes().add("AudioValue", -5.0);
  mixer::Channel& one = input("1", 0);
  contribution(one, "Aux 1", 1);
  mixer::Effect& reverb = mixer_.effect("1", L"Reverix", L"Room");
  SmallMixer::parameter(SmallMixer::function(reverb, "Room"), "Decay").getAttributes().add("AudioValue", 2.0);
  // The entry takes the bus's own values first, then the effect's algorithm and function, then the
  // contributions with their source channel. Input "1" is marked 0 and adds only its contribution.
  entries().copyAll("All", aux, reverb, mixer_.channels(), "Input", {{"Assign", "%channel% Aux On/Off"}});
  EXPECT_EQ(valueLines(entries().get("All")),
            (std::vector<std::string>{"Fader|Level|AudioValue = -5", "||Algorithm = Room", "Room|Decay|AudioValue = 2",
                                      "1: Assign|%channel% Aux On/Off|AudioValue = 1"}));
}

// A stored text is converted for the attribute it is pasted into.
TEST_F(CopyPaste, StoredTextsAreConvertedForTheAttribute) {
  mixer::Channel& target = mixer_.channel("1", L"Input");
  mixer::Channel& three = mixer_.channel("3", L"Input");
  // One parameter with an attribute of each type, so that the same kind of stored text meets each
  // conversion.
  mixer::Parameter& p = SmallMixer::parameter(SmallMixer::function(target, "F"), "P");
  zelk::Attributes& a = p.getAttributes();
  a.add("Long", std::int32_t{0});
  a.add("Double", 0.0);
  a.add("String", std::wstring());
  a.add("Array", zelk::LongArray{7});
  a.add("Reference", three.getReference());
  target.getAttributes().add("Next Attached Channel", three.getReference());
  // Has to follow the building of the channels, because the index is made from the mixer as it
  // stands now. known is then the hash of channel 3 as decimal text, the form in which a document
  // stores a reference.
  indexMixer();
  const std::string known = std::to_string(hashes_->hashOf(three.getReference()));

  // Writes a document of one value, loads it, pastes it and removes the entry, so that the next
  // call can load "E" again under the same name.
  const auto paste = [&](const std::string& attribute, const std::string& text) {
    entries().loadEntries(write("one.xml", document(entry("E", {{"F", "P", attribute, text}}))), "");
    entries().pasteChannel(target, "E");
    entries().removeEntry("E");
  };
  paste("Long", "-90");
  EXPECT_EQ(a.find("Long").getValueAsLong(), -90);
  paste("Double", "7943.28");
  EXPECT_EQ(a.find("Double").getValueAsDouble(), 7943.28);
  // The text is not plain ASCII, so this also covers the way from the document's UTF-8 to a wide
  // string.
  paste("String", "Bühne");
  EXPECT_EQ(a.find("String").getValueAsString(), L"Bühne");
  // Texts that name no item: zero, empty, not a number, a number with a letter after it, a
  // negative one, and two too large, 2 to the power 64 and 2 to the power 32. Each must give a
  // null reference, not leave the old one.
  for (const char* none : {"0", "", "x", "12x", "-1", "18446744073709551616", "4294967296"}) {
    SCOPED_TRACE(none);
    // Set again on each round; otherwise a reference already null from the round before would hide
    // a paste that did nothing.
    a.find("Reference").setValue(three.getReference());
    paste("Reference", none);
    EXPECT_TRUE(a.find("Reference").getValueAsItemReference().isNull());
  }
  paste("Reference", known);
  EXPECT_EQ(a.find("Reference").getValueAsItemReference(), three.getReference());
  // The item value of an empty function, through its own hash.
  target.getAttributes().find("Next Attached Channel").setValue(zelk::ItemReference());
  // Here the value stands in the entry's own "Attributes" and not under a function, so it goes to
  // the channel's own attribute. That attribute was set to null just above, so the reference can
  // only come from the paste.
  entries().loadEntries(write("item.xml", document("<ClipboardEntry><Name>I</Name><Functions/><Attributes><Attribute>"
                                                   "<Name>Next Attached Channel</Name><Value>" +
                                                   known + "</Value></Attribute></Attributes></ClipboardEntry>")),
                        "");
  entries().pasteChannel(target, "I");
  EXPECT_EQ(target.getAttributes().find("Next Attached Channel").getValueAsItemReference(), three.getReference());

  // A text the attribute cannot take is skipped, and the paste goes on.
  grouping_.journal.clear();
  // Three values, of which only the middle one can be written: the first meets an array attribute
  // and the last names a function the channel does not have. The good one stands after a bad one
  // to show that the paste goes on.
  entries().loadEntries(
      write("mixed.xml",
            document(entry("M", {{"F", "P", "Array", "1"}, {"F", "P", "Long", "5"}, {"Missing", "P", "Long", "6"}}))),
      "");
  EXPECT_TRUE(entries().pasteChannel(target, "M"));
  EXPECT_EQ(a.find("Array").getValueAsLongArray(), zelk::LongArray{7});
  EXPECT_EQ(a.find("Long").getValueAsLong(), 5);
  // Skipped values are not reported to the grouping service, so one line remains.
  EXPECT_EQ(grouping_.journal, std::vector<std::string>{"channel 1 absolute F/P/Long = 5"});
}

}  // namespace
