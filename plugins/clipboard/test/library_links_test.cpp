// The library links of the plug-in module in a test host, over a small
// mixer and virtual desk of the test's own and link files of its own: the
// compare values, the channel and effect types (the effect's from the
// virtual desk), a definition for both, an entry gone after the start, the
// stop, and link files the trees do not fit.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clipboard/Clipboard.h"
#include "mixer/Mixer.h"
#include "platform/text.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/Exceptions.h"
#include "zelk/Exception.h"
#include "zelktest/program_folder.h"
#include "zelktest/recording_grouping.h"
#include "zelktest/test_host.h"
#include "zelktest/xml_plugin.h"

namespace {

// Names go into the XML unescaped, so they must not contain markup characters. A null compare
// leaves out the ButtonCompareValue element instead of writing an empty one, and an empty strips
// or effects leaves out its whole type list.
std::string link(const std::string& button, const char* compare, const std::string& entry, const std::string& strips,
                 const std::string& effects) {
  std::string text = "<ClipboardLibraryLink><Button><Name>" + button + "</Name>";
  if (compare != nullptr) text += std::string("<ButtonCompareValue>") + compare + "</ButtonCompareValue>";
  text += "</Button><ClipboardEntry><Name>" + entry + "</Name></ClipboardEntry>";
  if (!strips.empty()) text += "<StripTypes>" + strips + "</StripTypes>";
  if (!effects.empty()) text += "<EffectTypes>" + effects + "</EffectTypes>";
  return text + "</ClipboardLibraryLink>";
}

// Builds the inner part of a type list: names({"Input", "Bus"}) gives
// <Name>Input</Name><Name>Bus</Name>, which link() wraps in StripTypes or EffectTypes.
std::string names(std::initializer_list<const char*> list) {
  std::string text;
  for (const char* name : list)
    text += std::string("<Name>") + name + "</Name>";
  return text;
}

// One value of an entry of the start file.
std::string value(const std::string& function, const std::string& parameter) {
  return "<Function><Name>" + function + "</Name><Parameters><Parameter><Name>" + parameter +
         "</Name><Attributes><Attribute><Name>AudioValue</Name><Value>0</Value></Attribute></Attributes>"
         "</Parameter></Parameters></Function>";
}

// The values are Function elements from value(), simply joined, so one entry can hold several
// functions, as "Both" does.
std::string entry(const std::string& name, const std::string& values) {
  return "<ClipboardEntry><Name>" + name + "</Name><Functions>" + values + "</Functions></ClipboardEntry>";
}

const char* const kEq = "Equalizer";
const char* const kBand = "Graphic EQ +15/-15";

// Each test starts with every gain at 6 and every button at 0. The stored entries hold 0, so a
// gain that reads 0 shows that a paste took place, and 6 that none did.
class LibraryLinks : public testing::Test {
 protected:
  LibraryLinks() {
    host_.product = L"Di6";
    host_.mainDirectory = program_.mainDirectory();
    host_.add(xml_);
    host_.add(grouping_);
    // Both library files must be in place before the plug-ins start, because the clipboard reads
    // its links during its start.
    program_.write("system/clipboard/ClipboardLibrary.xml",
                   "<ClipboardLibrary><ClipboardEntries>" + entry("EQ Flat", value(kEq, "LF Gain")) +
                       entry("GEQ Flat", value(kBand, "1 Band")) +
                       entry("Both", value(kEq, "LF Gain") + value(kBand, "1 Band")) +
                       "</ClipboardEntries></ClipboardLibrary>");
    // Three definitions: "EQ flat" pastes at 2 on Input and Bus channels, "Other" has no compare
    // value and names a channel type as well as an effect type, and "GEQ Flat" pastes at 2 on
    // effects only. Button "EQ flat" and entry "EQ Flat" differ in case, so the two names can't be
    // swapped.
    writeLinks(link("EQ flat", "2", "EQ Flat", names({"Input", "Bus"}), "") +
               link("Other", nullptr, "Both", names({"VCA"}), names({"GraphicEQ"})) +
               link("GEQ Flat", "2", "GEQ Flat", "", names({"GraphicEQ"})));
    // The trees are still empty at this first start, so no button gets a link yet; restart() at
    // the end of the constructor makes the links.
    EXPECT_EQ(host_.startTestPlugins(),
              (std::vector<std::wstring>{L"Mixer", L"VirtualDesk", L"HashLookup", L"Clipboard"}));
    mixer_ = mixer::findMixer(host_);
    desk_ = virtualdesk::findVirtualDesk(host_);
    // Channels 1 Input, 2 VCA, 3 Matrix and two graphic equalisers, the
    // second of which the virtual desk calls another type.
    for (const auto& [name, type] : {std::pair{"1", L"Input"}, {"2", L"VCA"}, {"3", L"Matrix"}}) {
      mixer::Channel& channel = mixer_->channels().add(name);
      channel.getAttributes().add("Type", std::wstring(type));
      gain(channel.functions().add(kEq), "LF Gain");
      // Each channel needs a strip of the same name, since the clipboard's start throws for a
      // channel without one.
      virtualdesk::Strip& strip = desk_->strips().add(name);
      for (const char* button : {"EQ flat", "Other"})
        strip.buttons().add(button).getAttributes().add("Value", 0);
    }
    for (const auto& [name, deskType] : {std::pair{"1", L"GraphicEQ"}, {"2", L"Other"}}) {
      mixer::Effect& effect = mixer_->effects().add(name);
      effect.getAttributes().add("Type", std::wstring(L"Graphic EQ"));
      gain(effect.functions().add(kBand), "1 Band");
      virtualdesk::Effect& deskEffect = desk_->effects().add(name);
      deskEffect.getAttributes().add("Type", std::wstring(deskType));
      for (const char* button : {"GEQ Flat", "Other"})
        deskEffect.buttons().add(button).getAttributes().add("Value", 0);
    }
    // Must come after the trees are filled: links are made at the start, not when a channel or
    // button is added.
    restart();
  }
  ~LibraryLinks() override { host_.releaseAll(); }

  void writeLinks(const std::string& links) {
    program_.write("system/clipboard/ClipboardLibraryLinks.xml",
                   "<ClipboardLibraryLinks>" + links + "</ClipboardLibraryLinks>");
  }
  // The clipboard's start again, over the trees as they are now.
  void restart() {
    // A failed assertion here leaves only this function, so the constructor would still run to its
    // end.
    clipboard_ = host_.getPlugin(L"Clipboard");
    clipboard_->stop();
    ASSERT_TRUE(clipboard_->start(host_));
  }
  static void gain(mixer::Function& function, const char* name) {
    function.parameters().add(name).getAttributes().add("AudioValue", 6.0);
  }
  static zelk::Attribute& gainOf(mixer::Functions& functions, const char* function, const char* parameter) {
    return functions.find(function).parameters().find(parameter).getAttributes().find("AudioValue");
  }
  double channelGain(const char* channel) {
    return gainOf(mixer_->channels().find(channel).functions(), kEq, "LF Gain").getValueAsDouble();
  }
  double effectGain(const char* effect) {
    return gainOf(mixer_->effects().find(effect).functions(), kBand, "1 Band").getValueAsDouble();
  }
  // Sets the existing attribute, and the paste runs inside that call, so a test can read the gain
  // on the next line.
  void press(const char* strip, const char* button, std::int32_t value) {
    desk_->strips().find(strip).buttons().find(button).getAttributes().find("Value").setValue(value);
  }
  void pressEffect(const char* effect, const char* button, std::int32_t value) {
    desk_->effects().find(effect).buttons().find(button).getAttributes().find("Value").setValue(value);
  }

  // The order matters: xml_ is built from a path in program_, and host_ comes last so that it is
  // destroyed before the plug-ins added to it.
  zelktest::ProgramFolder program_;
  zelktest::XmlPlugin xml_{L"Di6", plat::fromUtf8(program_.system("xml").string())};
  zelktest::RecordingGrouping grouping_;
  zelktest::TestHost host_;
  mixer::Mixer* mixer_ = nullptr;
  virtualdesk::VirtualDesk* desk_ = nullptr;
  zelk::Plugin* clipboard_ = nullptr;
};

TEST_F(LibraryLinks, AButtonPastesItsEntryOntoItsStripsChannelAtItsCompareValue) {
  press("1", "EQ flat", 1);
  EXPECT_EQ(channelGain("1"), 6.0) << "1 is not the compare value 2";
  press("1", "EQ flat", 2);
  EXPECT_EQ(channelGain("1"), 0.0);
  // The journal holds one line although the button was set twice, so the value 1 wrote nothing.
  EXPECT_EQ(grouping_.journal, std::vector<std::string>{"channel 1 absolute Equalizer/LF Gain/AudioValue = 0"});
  // A channel of a type the definition does not list has no link.
  press("2", "EQ flat", 2);
  press("3", "EQ flat", 2);
  // Channel 3 is a Matrix, which neither strip list names, so "Other" leaves it at 6 even at the
  // value 1.
  press("3", "Other", 1);
  EXPECT_EQ(channelGain("2"), 6.0);
  EXPECT_EQ(channelGain("3"), 6.0);
}

// "Both" stores an equalizer and a band value, while channel 2 and effect 1 have just one of these
// functions each. Each target takes the value it has a place for.
TEST_F(LibraryLinks, ADefinitionWithoutACompareValuePastesOnOneAndServesChannelsAndEffects) {
  press("2", "Other", 2);
  EXPECT_EQ(channelGain("2"), 6.0);
  press("2", "Other", 1);
  EXPECT_EQ(channelGain("2"), 0.0);
  pressEffect("1", "Other", 1);
  EXPECT_EQ(effectGain("1"), 0.0);
}

// The mixer calls both effects "Graphic EQ"; the virtual desk calls the
// second another type, and that is the type the links compare.
TEST_F(LibraryLinks, AnEffectLinkFollowsTheVirtualEffectsType) {
  pressEffect("2", "GEQ Flat", 2);
  pressEffect("2", "Other", 1);
  EXPECT_EQ(effectGain("2"), 6.0);
  pressEffect("1", "GEQ Flat", 2);
  EXPECT_EQ(effectGain("1"), 0.0);
  EXPECT_EQ(grouping_.journal, std::vector<std::string>{"effect 1 absolute Graphic EQ +15/-15/1 Band/AudioValue = 0"});
}

TEST_F(LibraryLinks, AnEntryGoneAfterTheStartLeavesTheButtonsSetterAlone) {
  // The rename comes after the links were made. A link that held the entry itself would still
  // paste and bring the gain to 0.
  clipboard::findClipboard(host_)->entries().renameEntry("EQ Flat", "Old EQ");
  EXPECT_NO_THROW(press("1", "EQ flat", 2));
  EXPECT_EQ(desk_->strips().find("1").buttons().find("EQ flat").getAttributes().find("Value").getValueAsLong(), 2);
  EXPECT_EQ(channelGain("1"), 6.0);
}

TEST_F(LibraryLinks, TheStopTakesTheLinksOffTheirButtons) {
  clipboard_->stop();
  press("1", "EQ flat", 2);
  EXPECT_EQ(channelGain("1"), 6.0);
  ASSERT_TRUE(clipboard_->start(host_));
  // The button still holds 2 from the press without links, so it goes to 0 first to make the next
  // 2 a real change.
  press("1", "EQ flat", 0);
  press("1", "EQ flat", 2);
  EXPECT_EQ(channelGain("1"), 0.0);
}

TEST_F(LibraryLinks, ALinkFileTheTreesDoNotFitEndsTheStart) {
  clipboard_->stop();
  writeLinks(link("Missing", "2", "EQ Flat", names({"Input"}), ""));
  EXPECT_THROW(clipboard_->start(host_), zelk::NotFoundException) << "input 1's strip has no such button";
  writeLinks(link("EQ flat", "2", "EQ Flat", "", ""));
  EXPECT_TRUE(clipboard_->start(host_)) << "a definition for no type makes no link";
  clipboard_->stop();
  writeLinks("<ClipboardLibraryLink><Button><Name>EQ flat</Name></Button><StripTypes/></ClipboardLibraryLink>");
  EXPECT_THROW(clipboard_->start(host_), xml::NotFoundException) << "no entry named";
  writeLinks(link("EQ flat", "2", "EQ Flat", names({"Input"}), ""));
  // The new channel stays in the mixer and would make any later start throw as well, so this case
  // comes last. The link file is a valid one again, which leaves the channel as the only cause.
  mixer_->channels().add("4");
  EXPECT_THROW(clipboard_->start(host_), zelk::InvalidIndexException) << "a channel without its strip";
  EXPECT_EQ(clipboard::findClipboard(host_), nullptr);
}

}  // namespace
