// Copy and paste on a Di6 as StartZelk runs it, inside the private network
// namespace of scripts/netns (zelktest/road_test.h), with the keys pressed in
// ZelkSurfaceSim: COPY lights its lamp and puts the client into "Copy";
// input 1's EQ copy switch copies its equaliser into "Copy Buffer 0"; PASTE
// and input 2's switch paste it: input 2's gains become input 1's (in the
// tree and in ZelkCoreSim's words) and nothing else of its settings changes; UNDO edit lights while held and puts input 2's
// equaliser back, a second undo the paste again. Then whole channels with the
// strips' select keys: strip 2 copied in "Copy", strip 3 pasted in "Paste".
// And the local library: input 1's EQ copied for the library opened for
// "COPY TO" lands as "newItem_0" in "DEFAULT LIBRARY\EQ", is named "Vocal EQ",
// and, the library opened for "PASTE FROM" with input 5's EQ the target, its
// selection pastes it onto input 5. Last, the same entry exported to a stick's
// library "Gig" (a fake machine's volume), imported on a console started
// again with a fresh data folder, and pasted there onto input 5, whose
// words the core then holds.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "clipboard/Clipboard.h"
#include "core/Core.h"
#include "mixer/Mixer.h"
#include "platform/text.h"
#include "zelktest/core_fader_word.h"
#include "zelktest/fake_volumes.h"
#include "zelktest/road_test.h"

namespace {

using namespace std::chrono_literals;

class CopyPasteRoad : public zelktest::RoadTest {
 protected:
  CopyPasteRoad() : RoadTest("copypasteclient-road") {}

  void type(const std::string& line) { ASSERT_TRUE(surface_->type(line)); }
  // A control-bay key pressed and released, past the key's debounce since its last press.
  void pressKey(const std::string& key) {
    zelktest::pumpUntil([] { return false; }, 300ms);
    type("press 4 " + key);
    type("release 4 " + key);
  }
  std::wstring clientState() {
    return at("Status\\Categories\\Desk\\Parameters\\CopyPaste\\Attributes\\CopyPasteClientState").getValueAsString();
  }
  bool becomes(const wchar_t* state) {
    return zelktest::pumpUntil([&] { return clientState() == state; }, 10s);
  }
  zelk::Attribute& eq(int input, const char* parameter) {
    return at("Mixer\\Channels\\" + std::to_string(input) + "\\Functions\\Equalizer\\Parameters\\" + parameter +
              "\\Attributes\\AudioValue");
  }
  zelk::Attribute& fader(int input) {
    return at("Mixer\\Channels\\" + std::to_string(input) +
              "\\Functions\\Fader\\Parameters\\Level\\Attributes\\AudioValue");
  }
  // Every parameter value of an input outside its equaliser, by function and parameter.
  std::map<std::string, std::wstring> otherSettings(int input) {
    std::map<std::string, std::wstring> values;
    mixer::Channel& channel = mixer::findMixer(host_->plugins())->channels().find(std::to_string(input));
    for (std::size_t f = 0; f < channel.functions().getCount(); ++f) {
      mixer::Function& function = channel.functions().getAt(f);
      if (function.getName() == "Equalizer") continue;
      for (std::size_t p = 0; p < function.parameters().getCount(); ++p) {
        mixer::Parameter& parameter = function.parameters().getAt(p);
        const zelk::Attribute* value = parameter.getAttributes().lookup("AudioValue");
        if (value == nullptr) continue;
        std::wstring& text = values[function.getName() + "/" + parameter.getName()];
        switch (value->getType()) {
          case zelk::kTypeLong:
            text = std::to_wstring(value->getValueAsLong());
            break;
          case zelk::kTypeDouble:
            text = std::to_wstring(value->getValueAsDouble());
            break;
          case zelk::kTypeString:
            text = value->getValueAsString();
            break;
          default:
            text = L"type " + std::to_wstring(value->getType());
            break;
        }
      }
    }
    return values;
  }
  // The EQ screen's copy field of an input, pressed.
  void copyField(int input) {
    zelk::Attribute& field =
        at("Mixer\\Channels\\" + std::to_string(input) + "\\Functions\\Equalizer\\Attributes\\Copy Equalizer");
    field.setValue(std::int32_t{1});
    field.setValue(std::int32_t{0});
  }
  std::int32_t lamp(const char* name) {
    return at(std::string("VirtualDesk\\Bays\\Rovudivado 1\\Leds\\") + name + "\\Attributes\\Value").getValueAsLong();
  }
  // The field of an input's equaliser gain in the core's word image, and
  // what the core driver makes of the core parameter's value; both ~0 when
  // no core channel carries the input or the layout places no word for it.
  std::pair<std::uint32_t, std::uint32_t> coreGain(int input, const char* gain) {
    core::Core* core = core::findCore(host_->plugins());
    if (core == nullptr) return {~0U, ~0U};
    if (!layout_)
      layout_ = std::make_unique<zelktest::CoreWordLayout>(*core, coredriver::CoreParameterTable::Ranges::none);
    core::Channel* channel = zelktest::coreFaderChannel(*core, std::to_string(input));
    if (channel == nullptr) return {~0U, ~0U};
    core::Parameter& parameter = channel->functions().find("Equalizer").parameters().find(gain);
    const coredriver::Parameter* placed = layout_->placed(parameter);
    if (placed == nullptr) return {~0U, ~0U};
    const auto value = static_cast<std::uint32_t>(parameter.getAttributes().find("CoreValue").getValueAsLong());
    return {zelktest::fieldOf(core_->image(), *placed), zelktest::fieldValue(value, *placed)};
  }
  std::unique_ptr<zelktest::CoreWordLayout> layout_;
  // A key of the control bay's virtual bay pressed and released (the library screen's own).
  void bayKey(const std::string& key) {
    zelk::Attribute& value = at(std::string(kBay) + "Buttons\\" + key + "\\Attributes\\Value");
    value.setValue(std::int32_t{1});
    value.setValue(std::int32_t{0});
  }
  // The row of a side's list (libraries, types or entries) named so, highlighted; false when it is not listed.
  bool highlight(const std::string& side, const std::string& name) {
    zelk::Attribute& rows = at(std::string(kLibrary) + "ClipboardLibraries " + side + "\\Attributes\\Value");
    const std::wstring wanted = L"%nam%" + plat::fromUtf8(name) + L"%";
    std::int32_t row = -1;
    zelktest::pumpUntil(
        [&] {
          const std::vector<std::wstring> shown = rows.getValueAsStringArray();
          for (std::size_t i = 0; i < shown.size(); ++i) {
            if (shown[i].rfind(wanted, 0) == 0) row = static_cast<std::int32_t>(i);
          }
          return row >= 0;
        },
        10s);
    if (row < 0) {
      for (const std::wstring& shown : rows.getValueAsStringArray())
        std::printf("%s row: %s\n", side.c_str(), plat::toUtf8(shown).c_str());
      return false;
    }
    at(std::string(kLibrary) + "ClipboardLibraryIndex " + side + "\\Attributes\\Value").setValue(row);
    return true;
  }
  // Highlighted and selected: one level down on that side.
  bool enter(const std::string& side, const std::string& name) {
    if (!highlight(side, name)) return false;
    bayKey(side == "Local" ? "ClipboardLibrary Select Local" : "ClipboardLibrary Select Ext");
    return true;
  }
  static constexpr const char* kGains[] = {"LF Gain", "LMF Gain", "HMF Gain", "HF Gain"};
  static constexpr const char* kBay = "VirtualDesk\\Bays\\Rovudivado 1\\";
  static constexpr const char* kLibrary = "Status\\Categories\\Clipboard Library\\Parameters\\";
};

TEST_F(CopyPasteRoad, AnEqualizerIsCopiedPastedAndUndoneAndWholeChannelsWithTheSelectKeys) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_NE(host_->getPlugin(L"CopyPasteClient"), nullptr);
  zelk::Attribute& coreStatus = at("Status\\Categories\\System Information\\Parameters\\Core\\Attributes\\Status");
  ASSERT_TRUE(zelktest::pumpUntil([&] { return coreStatus.getValueAsLong() == 1; }, 30s));
  ASSERT_EQ(clientState(), L"Empty");
  eq(1, "LF Gain").setValue(6.0);
  eq(1, "HF Gain").setValue(-3.0);
  fader(2).setValue(-20.0);
  const std::map<std::string, std::wstring> others2 = otherSettings(2);
  ASSERT_GT(others2.size(), 20u);

  std::size_t printed = surface_->output().size();
  pressKey("COPY");
  ASSERT_TRUE(becomes(L"Copy")) << plat::toUtf8(clientState());
  EXPECT_EQ(lamp("Copy"), 1);
  EXPECT_TRUE(zelktest::pumpUntil(
      [&] { return surface_->output().substr(printed).find("bay 4 LED COPY ") != std::string::npos; }, 5s))
      << surface_->output().substr(printed);
  copyField(1);
  EXPECT_EQ(clientState(), L"CopyPartialChannelSelected");
  EXPECT_TRUE(clipboard::findClipboard(host_->plugins())->entries().contains("Copy Buffer 0"));

  pressKey("PASTE");
  ASSERT_TRUE(becomes(L"Paste")) << plat::toUtf8(clientState());
  EXPECT_EQ(lamp("Paste"), 1);
  EXPECT_EQ(lamp("Copy"), 0);
  // Before the paste the core holds input 1's gains and input 2's flat ones: they differ.
  EXPECT_TRUE(zelktest::pumpUntil(
      [&] {
        const auto [heard, sent] = coreGain(1, "LF Gain");
        return heard != ~0U && heard == sent;
      },
      10s));
  EXPECT_NE(coreGain(2, "LF Gain").first, coreGain(1, "LF Gain").first);
  copyField(2);
  for (const char* gain : kGains)
    EXPECT_DOUBLE_EQ(eq(2, gain).getValueAsDouble(), eq(1, gain).getValueAsDouble()) << gain;
  EXPECT_DOUBLE_EQ(eq(2, "LF Gain").getValueAsDouble(), 6.0);
  EXPECT_EQ(otherSettings(2), others2) << "only the equaliser is pasted";
  // The core hears input 2's new gains: its words hold what input 1's hold.
  for (const char* gain : {"LF Gain", "HF Gain"}) {
    EXPECT_TRUE(zelktest::pumpUntil(
        [&] {
          const auto [heard, sent] = coreGain(2, gain);
          return heard != ~0U && heard == sent && heard == coreGain(1, gain).first;
        },
        10s))
        << gain << ": input 2 " << coreGain(2, gain).first << " of " << coreGain(2, gain).second << ", input 1 "
        << coreGain(1, gain).first;
  }

  zelktest::pumpUntil([] { return false; }, 300ms);
  type("press 4 UNDO edit");
  EXPECT_TRUE(zelktest::pumpUntil([&] { return lamp("Undo") == 1; }, 10s));
  EXPECT_DOUBLE_EQ(eq(2, "LF Gain").getValueAsDouble(), 0.0);
  EXPECT_DOUBLE_EQ(eq(2, "HF Gain").getValueAsDouble(), 0.0);
  type("release 4 UNDO edit");
  EXPECT_TRUE(zelktest::pumpUntil([&] { return lamp("Undo") == 0; }, 10s));
  pressKey("UNDO edit");
  EXPECT_TRUE(zelktest::pumpUntil([&] { return eq(2, "LF Gain").getValueAsDouble() == 6.0; }, 10s));
  EXPECT_DOUBLE_EQ(eq(2, "HF Gain").getValueAsDouble(), -3.0);

  // Whole channels: out of paste mode, into copy mode, strip 2's select key, then paste onto strip 3.
  pressKey("PASTE");
  ASSERT_TRUE(becomes(L"DataPresent")) << plat::toUtf8(clientState());
  for (int input = 1; input <= 8; ++input)
    fader(input).setValue(-20.0 + input);
  pressKey("COPY");
  ASSERT_TRUE(becomes(L"Copy")) << plat::toUtf8(clientState());
  zelktest::pumpUntil([] { return false; }, 300ms);
  type("press 1 2/SOLO SEL");
  type("release 1 2/SOLO SEL");
  ASSERT_TRUE(becomes(L"CopyChannelSelected")) << plat::toUtf8(clientState());
  // The channel strip 2 shows is the one marked for the copy.
  int source = 0;
  for (int input = 1; input <= 8; ++input) {
    if (at("Mixer\\Channels\\" + std::to_string(input) + "\\Attributes\\Copy").getValueAsLong() == 2) source = input;
  }
  ASSERT_NE(source, 0);
  const double sourceFader = fader(source).getValueAsDouble();
  pressKey("PASTE");
  ASSERT_TRUE(becomes(L"Paste")) << plat::toUtf8(clientState());
  zelktest::pumpUntil([] { return false; }, 300ms);
  type("press 1 3/SOLO SEL");
  type("release 1 3/SOLO SEL");
  // One other input now holds the source's settings.
  int destination = 0;
  EXPECT_TRUE(zelktest::pumpUntil(
      [&] {
        for (int input = 1; input <= 8; ++input) {
          if (input != source && fader(input).getValueAsDouble() == sourceFader) destination = input;
        }
        return destination != 0;
      },
      10s));
  ASSERT_NE(destination, 0);
  EXPECT_DOUBLE_EQ(eq(destination, "LF Gain").getValueAsDouble(), eq(source, "LF Gain").getValueAsDouble());
  EXPECT_EQ(at("Mixer\\Channels\\" + std::to_string(destination) + "\\Attributes\\Copy").getValueAsLong(), 0);
}

TEST_F(CopyPasteRoad, AnEqualizerGoesIntoTheLocalLibraryAndComesBackOntoAnotherInput) {
  ASSERT_NO_FATAL_FAILURE(start());
  eq(1, "LF Gain").setValue(6.0);
  eq(1, "HF Gain").setValue(-3.0);
  pressKey("COPY");
  ASSERT_TRUE(becomes(L"Copy")) << plat::toUtf8(clientState());
  copyField(1);
  ASSERT_EQ(clientState(), L"CopyPartialChannelSelected");

  // The library opened for "COPY TO" on the chosen type takes the copy as its next new entry.
  bayKey("ClipboardLibrary CopyTo");
  ASSERT_TRUE(becomes(L"CopyToLibraryTargetSelected")) << plat::toUtf8(clientState());
  const std::filesystem::path eqFolder = scratch_.path() / "appdata" / "d" / "Libraries" / "DEFAULT LIBRARY" / "EQ";
  EXPECT_TRUE(zelktest::pumpUntil([&] { return std::filesystem::exists(eqFolder / "newItem_0.xml"); }, 10s));
  // Named by the operator.
  bayKey("ClipboardLibrary Rename Local");
  EXPECT_EQ(at(std::string(kBay) + "Attributes\\ConfirmationRequest").getValueAsString(),
            L"ClipboardLibraryTypeEntry Rename");
  at(std::string(kLibrary) + "RenameString\\Attributes\\Value").setValue(std::wstring(L"Vocal EQ"));
  EXPECT_TRUE(zelktest::pumpUntil([&] { return std::filesystem::exists(eqFolder / "Vocal EQ.xml"); }, 10s));
  EXPECT_FALSE(std::filesystem::exists(eqFolder / "newItem_0.xml"));
  // Out of the keyboard page, then out of the library.
  bayKey("Exit");
  bayKey("Exit");
  ASSERT_TRUE(becomes(L"Copy")) << plat::toUtf8(clientState()) << " "
                                << plat::toUtf8(
                                       at(std::string(kBay) + "Attributes\\TactronixStateMachine").getValueAsString());

  // Paste mode (nothing to paste of its own), the library opened for "PASTE FROM", input 5's EQ the target.
  pressKey("PASTE");
  ASSERT_TRUE(becomes(L"Empty")) << plat::toUtf8(clientState());
  bayKey("ClipboardLibrary PasteFrom");
  ASSERT_TRUE(becomes(L"PasteFromLibrary")) << plat::toUtf8(clientState());
  copyField(5);
  ASSERT_TRUE(becomes(L"PasteFromLibraryTargetSelected")) << plat::toUtf8(clientState());
  // "Vocal EQ" highlighted and selected: loaded into the clipboard, pasted onto input 5.
  zelk::Attribute& rows = at(std::string(kLibrary) + "ClipboardLibraries Local\\Attributes\\Value");
  std::int32_t row = -1;
  EXPECT_TRUE(zelktest::pumpUntil(
      [&] {
        const std::vector<std::wstring> shown = rows.getValueAsStringArray();
        for (std::size_t i = 0; i < shown.size(); ++i) {
          if (shown[i].rfind(L"%nam%Vocal EQ%tim%", 0) == 0) row = static_cast<std::int32_t>(i);
        }
        return row >= 0;
      },
      10s));
  ASSERT_GE(row, 0);
  at(std::string(kLibrary) + "ClipboardLibraryIndex Local\\Attributes\\Value").setValue(row);
  bayKey("ClipboardLibrary Select Local");
  EXPECT_TRUE(zelktest::pumpUntil([&] { return eq(5, "LF Gain").getValueAsDouble() == 6.0; }, 10s))
      << eq(5, "LF Gain").getValueAsDouble();
  EXPECT_DOUBLE_EQ(eq(5, "HF Gain").getValueAsDouble(), -3.0);
  EXPECT_EQ(clientState(), L"PasteFromLibrary");
}

TEST_F(CopyPasteRoad, AnEqualizerTravelsOnAStickToAFreshConsole) {
  zelktest::FakeVolumes machine;
  const std::filesystem::path stick = scratch_.path() / "stick";
  std::filesystem::create_directories(stick / "Libraries" / "Gig" / "EQ");
  machine.plug(stick, {"ZELKSTICK"});
  ASSERT_NO_FATAL_FAILURE(start());
  eq(1, "LF Gain").setValue(6.0);
  eq(1, "HF Gain").setValue(-3.0);
  pressKey("COPY");
  ASSERT_TRUE(becomes(L"Copy"));
  copyField(1);
  bayKey("ClipboardLibrary CopyTo");
  ASSERT_TRUE(becomes(L"CopyToLibraryTargetSelected")) << plat::toUtf8(clientState());
  const std::filesystem::path eqFolder = scratch_.path() / "appdata" / "d" / "Libraries" / "DEFAULT LIBRARY" / "EQ";
  ASSERT_TRUE(zelktest::pumpUntil([&] { return std::filesystem::exists(eqFolder / "newItem_0.xml"); }, 10s));
  bayKey("ClipboardLibrary Rename Local");
  at(std::string(kLibrary) + "RenameString\\Attributes\\Value").setValue(std::wstring(L"Vocal EQ"));
  ASSERT_TRUE(zelktest::pumpUntil([&] { return std::filesystem::exists(eqFolder / "Vocal EQ.xml"); }, 10s));
  // The stick's "Gig\EQ" on the external side, "Vocal EQ" highlighted on the local side: exported.
  ASSERT_TRUE(enter("External", "Gig"));
  ASSERT_TRUE(enter("External", "EQ"));
  ASSERT_TRUE(highlight("Local", "Vocal EQ"));
  bayKey("ClipboardLibrary Export");
  const std::filesystem::path exported = stick / "Libraries" / "Gig" / "EQ" / "Vocal EQ.xml";
  ASSERT_TRUE(zelktest::pumpUntil([&] { return std::filesystem::exists(exported); }, 10s));

  // A fresh console (another data folder) with the same stick: imported, then pasted onto input 5.
  host_->stop([] { zelktest::pumpMessages(); });
  host_ = std::make_unique<zelkhost::InProcessHost>(plat::fromUtf8(outFolder().string()), L"Di6",
                                                    scratch_.path() / "fresh", zelkhost::HostLog{},
                                                    zelkhost::PluginStarted{}, zelkhost::StartSwitch::splash);
  ASSERT_EQ(clientState(), L"Empty");
  EXPECT_DOUBLE_EQ(eq(5, "LF Gain").getValueAsDouble(), 0.0);
  pressKey("PASTE");
  bayKey("ClipboardLibrary PasteFrom");
  ASSERT_TRUE(becomes(L"PasteFromLibrary")) << plat::toUtf8(clientState());
  ASSERT_TRUE(enter("External", "Gig"));
  ASSERT_TRUE(enter("External", "EQ"));
  ASSERT_TRUE(highlight("External", "Vocal EQ"));
  ASSERT_TRUE(highlight("Local", "EQ"));
  bayKey("ClipboardLibrary Import");
  const std::filesystem::path imported =
      scratch_.path() / "fresh" / "d" / "Libraries" / "DEFAULT LIBRARY" / "EQ" / "Vocal EQ.xml";
  ASSERT_TRUE(zelktest::pumpUntil([&] { return std::filesystem::exists(imported); }, 10s));
  copyField(5);
  ASSERT_TRUE(becomes(L"PasteFromLibraryTargetSelected")) << plat::toUtf8(clientState());
  ASSERT_TRUE(highlight("Local", "Vocal EQ"));
  bayKey("ClipboardLibrary Select Local");
  EXPECT_TRUE(zelktest::pumpUntil([&] { return eq(5, "LF Gain").getValueAsDouble() == 6.0; }, 10s))
      << eq(5, "LF Gain").getValueAsDouble();
  EXPECT_DOUBLE_EQ(eq(5, "HF Gain").getValueAsDouble(), -3.0);
  // The fresh console's core hears it: input 5's words hold what was sent, no longer the flat gains input 6 keeps.
  zelk::Attribute& coreStatus = at("Status\\Categories\\System Information\\Parameters\\Core\\Attributes\\Status");
  ASSERT_TRUE(zelktest::pumpUntil([&] { return coreStatus.getValueAsLong() == 1; }, 30s));
  for (const char* gain : {"LF Gain", "HF Gain"}) {
    EXPECT_TRUE(zelktest::pumpUntil(
        [&] {
          const auto [heard, sent] = coreGain(5, gain);
          return heard != ~0U && heard == sent && heard != coreGain(6, gain).first;
        },
        10s))
        << gain << ": input 5 " << coreGain(5, gain).first << " of " << coreGain(5, gain).second << ", input 6 "
        << coreGain(6, gain).first;
  }
}

}  // namespace
