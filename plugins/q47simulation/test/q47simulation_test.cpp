// The simulation's service on the real XML and status services: the replies
// it fires on "Q47DataReceive" for a configuration file, which files it
// takes, what it writes back, and what it refuses.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "events/Events.h"
#include "platform/debug_output.h"
#include "q47simulation/ZelkQ47Simulation.h"
#include "q47simulation_hex.h"
#include "status/Status.h"
#include "zelktest/manual_events.h"
#include "zelktest/plugin_stub.h"
#include "zelktest/program_folder.h"
#include "zelktest/recording_message_log.h"
#include "zelktest/test_host.h"

namespace {

// Reads the replies as "module code [slot] payload", checking each frame's
// start byte and checksum on its own (apart from the plug-in's codec).
class ReplyRecorder final : public events::DataEventSink {
 public:
  void onData(const events::LogmessageData&) override {}
  void onData(const events::StringData&) override {}
  void onData(const events::Data& data) override {
    const auto& b = data.bytes;
    if (b.size() < 3 || (b.front() & 0xC0) != 0x80 || (b.back() & 0xC0) != 0xC0) {
      replies.push_back("bad frame " + q47simulation::q47SimHex(b));
      return;
    }
    unsigned sum = 0;
    for (std::size_t i = 1; i + 1 < b.size(); ++i)
      sum += b[i];
    if (((~sum) & 0x3F) != (b.back() & 0x3Fu)) replies.push_back("bad checksum " + q47simulation::q47SimHex(b));
    std::string text = std::to_string(b[0] & 0x3F) + " " + std::to_string(b[1]);
    std::vector<std::uint8_t> payload;
    if (b[1] == 80 || b[1] == 81) {
      text += " " + std::to_string(b[2]);
      for (std::size_t i = 3; i + 2 < b.size(); i += 2)
        payload.push_back(static_cast<std::uint8_t>(b[i] * 16 + b[i + 1]));
    } else {
      payload.assign(b.begin() + 2, b.end() - 1);
    }
    replies.push_back(text + " " + q47simulation::q47SimHex(payload));
    frames.push_back(b);
  }
  std::vector<std::string> replies;
  std::vector<std::vector<std::uint8_t>> frames;
};

std::string frame(int address, const std::string& cards, const std::string& gpio = "") {
  return "<Frame><Address>" + std::to_string(address) + "</Address>" + cards + gpio + "</Frame>";
}
std::string card(const std::string& slot, const std::string& id, const std::string& in, const std::string& out) {
  return "<Card><Slot>" + slot + "</Slot><Id>" + id + "</Id><Inputs>" + in + "</Inputs><Outputs>" + out +
         "</Outputs></Card>";
}
std::string cards(const std::string& list) { return "<Cards>" + list + "</Cards>"; }
std::string gpio(const std::string& list) { return "<GPIO>" + list + "</GPIO>"; }
std::string frames(const std::string& content, const std::string& product = "") {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Frames>" +
         (product.empty() ? std::string() : "<ProductName>" + product + "</ProductName>") + content + "</Frames>\n";
}

const std::string kEmpty = "40000000";

class Q47SimulationTest : public testing::Test {
 protected:
  void SetUp() override {
    // The test's own default set, without the shipped per-model variants.
    for (const auto& entry : std::filesystem::directory_iterator(folder_.system("q47simulation")))
      if (entry.path().filename().string().starts_with("DefaultCardsFixed")) std::filesystem::remove(entry.path());
    write("DefaultCardsFixed.xml", frames(frame(0, cards(card("4", "02", "8", "0")))));
    host_.product = L"Ke5k";
    host_.mainDirectory = folder_.mainDirectory();
    events_.events().dataEvents().create("Q47DataReceive")->addEventSink(&recorder_);
    host_.add(events_);
    host_.add(log_);
    host_.add(q47_);
    ASSERT_EQ(host_.startTestPlugins(), (std::vector<std::wstring>{L"Xml", L"Status", L"Q47Simulation"}));
    simulation_ = q47simulation::findQ47Simulation(host_);
    ASSERT_NE(simulation_, nullptr);
  }
  void TearDown() override {
    events_.events().dataEvents().find("Q47DataReceive").removeEventSink(&recorder_);
    host_.releaseAll();
  }

  std::filesystem::path file(const std::string& name) const { return folder_.system("q47simulation") / name; }
  std::wstring path(const std::string& name) const { return file(name).wstring(); }
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(file(name), std::ios::binary) << text;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  zelk::Attributes& row(const std::string& module) {
    return status::findStatus(host_)->categories().find("System Information").parameters().find(module).getAttributes();
  }
  std::vector<std::string> take() {
    std::vector<std::string> taken;
    taken.swap(recorder_.replies);
    recorder_.frames.clear();
    return taken;
  }
  // The full reply set of a module: allocation, then fumble and status of slots 0..12.
  static std::vector<std::string> fullSet(int module, const std::string& allocation,
                                          const std::map<int, std::string>& statuses) {
    const std::string m = std::to_string(module);
    std::vector<std::string> set{m + " 81 13 " + allocation};
    for (int slot = 0; slot <= 12; ++slot) {
      char fumble[8];
      std::snprintf(fumble, sizeof fumble, "%02X", (slot % 16) | 0x30);
      set.push_back(m + " 84 " + fumble);
      const auto found = statuses.find(slot);
      set.push_back(m + " 80 " + std::to_string(slot) + " " + (found != statuses.end() ? found->second : kEmpty));
    }
    return set;
  }

  zelktest::ProgramFolder folder_;
  zelktest::TestHost host_;
  zelktest::ManualEvents events_;
  zelktest::RecordingMessageLog log_;
  zelktest::PluginStub<> q47_{L"Q47"};
  ReplyRecorder recorder_;
  q47simulation::Q47Simulation* simulation_ = nullptr;
};

TEST_F(Q47SimulationTest, AFileBecomesTheModulesFullReplySet) {
  write("show.xml",
        frames(frame(0, cards(card("0", "16", "4", "0") + card("1", "17", "4", "0") + card("6", "18", "64", "64")),
                     gpio(card("12", "07", "16", "16")))));
  simulation_->loadFrames(path("show.xml"));
  // Slot 0 (a microphone half of 4 inputs) sets the left flag of its double
  // slot; the MADI card counts in eights: 64 channels fill both unit masks.
  EXPECT_EQ(take(), fullSet(0, "80000000FF00000000000000FF000000",
                            {{0, "56200800"}, {1, "57200800"}, {6, "D8880106000000000000"}, {12, "478802020000"}}));
}

TEST_F(Q47SimulationTest, RepliesFollowTheFileAndTheModulesState) {
  const std::vector<std::string> defaultSet = fullSet(0,
                                                      "0000080000000000"
                                                      "0000000000000000",
                                                      {{4, "42400000"}});
  write("two.xml", frames(frame(0, cards(card("0", "16", "4", "0"))) + frame(1, cards(card("3", "1A", "8", "0")))));
  const std::vector<std::string> local = fullSet(0,
                                                 "8000000000000000"
                                                 "0000000000000000",
                                                 {{0, "56200800"}});
  const std::vector<std::string> stagebox = fullSet(1,
                                                    "0010000000000000"
                                                    "0000000000000000",
                                                    {{3, "5A401000"}});
  auto joined = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };

  // The same content applied twice by loadFrames sends once; reloadFrames
  // sends every time.
  simulation_->loadFrames(path("two.xml"));
  EXPECT_EQ(take(), joined(local, stagebox));
  simulation_->loadFrames(path("two.xml"));
  EXPECT_TRUE(take().empty());
  simulation_->reloadFrames(path("two.xml"));
  EXPECT_EQ(take(), joined(local, stagebox));
  simulation_->reloadFrames(path("two.xml"));
  EXPECT_EQ(take().size(), 54u);

  // A module with real hardware behind it is left alone.
  row("Local I/O").find("Communication").setValue(std::int32_t{1});
  simulation_->reloadFrames(path("two.xml"));
  EXPECT_EQ(take(), stagebox);
  row("Local I/O").find("Communication").setValue(std::int32_t{0});

  // Module 0 missing from the file after it had cards: one wellness reply
  // "module gone", no status replies for it.
  write("one.xml", frames(frame(1, cards(card("3", "1A", "8", "0")))));
  simulation_->loadFrames(path("one.xml"));
  EXPECT_EQ(take(), joined({"0 120 0001"}, stagebox));
  // Gone already: nothing more to report.
  simulation_->reloadFrames(path("one.xml"));
  EXPECT_EQ(take(), stagebox);

  // A missing file, a folder or a pattern that would match a file are no
  // file: the default set is applied.
  for (const std::string name : {"missing.xml", "", "*.xml"}) {
    simulation_->reloadFrames(name.empty() ? folder_.system("q47simulation").wstring() : path(name));
    EXPECT_EQ(take(), joined(defaultSet, {"1 120 0001"})) << name;  // the default lists no module 1
    simulation_->reloadFrames(path("one.xml"));
    take();
  }
}

TEST_F(Q47SimulationTest, AStageboxWithOnlyAGpioCard) {
  write("gpio.xml", frames(frame(5, "", gpio(card("3", "0F", "8", "8") + card("12", "07", "16", "16")))));
  simulation_->loadFrames(path("gpio.xml"));
  // The first GPIO card is taken whatever its slot says; the allocation is empty.
  EXPECT_EQ(take(), fullSet(5, std::string(32, '0'), {{12, "4F44010100"}}));
}

TEST_F(Q47SimulationTest, TheFileMustFitTheConsole) {
  // Ke5k: a file made for a Ke3k is not applied, the default set is.
  write("ke3k.xml", frames(frame(2, cards(card("0", "02", "8", "0"))), "Ke3k"));
  simulation_->loadFrames(path("ke3k.xml"));
  const std::vector<std::string> replies = take();
  ASSERT_FALSE(replies.empty());
  for (const std::string& reply : replies)
    EXPECT_EQ(reply.substr(0, 2), "0 ") << reply;
  // reloadFrames applies it all the same.
  simulation_->reloadFrames(path("ke3k.xml"));
  const std::vector<std::string> applied = take();
  ASSERT_EQ(applied.size(), 28u);
  EXPECT_EQ(applied[0], "0 120 0001");
  EXPECT_EQ(applied[1], "2 81 13 " + std::string("8000000000000000") + std::string(16, '0'));
}

TEST_F(Q47SimulationTest, CardsTheConsoleCannotTakeAreSkipped) {
  plat::DebugOutputCapture trace;
  write("odd.xml", frames(frame(0, cards(card("12", "02", "8", "0") +   // a GPIO slot among the card slots
                                         card("-1", "02", "8", "0") +   // no slot
                                         card("x", "02", "8", "0") +    // no number
                                         card("0", "1FF", "8", "0") +   // beyond one byte
                                         card("0", "zz", "8", "0") +    // no hexadecimal number
                                         card("1", "02", "32", "0") +   // 16 pairs: more than four bits
                                         card("2", "18", "128", "0") +  // 16 eights
                                         card("3", "02", "-2", "0") +   // negative
                                         card("4", "02", "8", "0") + card("4", "01", "0", "8") +  // the first holds
                                         card("5", " 0x1a ", "30", "0") +                         // 15 pairs
                                         card("7", "39", "8", "8")))  // slot 7 of module 0 reports a 0x38
                          + frame(1, cards(card("7", "39", "8", "8")))));
  simulation_->loadFrames(path("odd.xml"));
  const std::vector<std::string> replies = take();
  ASSERT_EQ(replies.size(), 54u);
  EXPECT_EQ(replies[1 + 2 * 0 + 1], "0 80 0 " + kEmpty);
  EXPECT_EQ(replies[1 + 2 * 1 + 1], "0 80 1 " + kEmpty);
  EXPECT_EQ(replies[1 + 2 * 2 + 1], "0 80 2 " + kEmpty);
  EXPECT_EQ(replies[1 + 2 * 3 + 1], "0 80 3 " + kEmpty);
  EXPECT_EQ(replies[1 + 2 * 4 + 1], "0 80 4 42400000");
  EXPECT_EQ(replies[1 + 2 * 5 + 1], "0 80 5 5AF01000");
  EXPECT_EQ(replies[1 + 2 * 7 + 1], "0 80 7 F8110000");
  EXPECT_EQ(replies[27 + 1 + 2 * 7 + 1], "1 80 7 79441000");
  const std::wstring text = trace.text();
  EXPECT_NE(text.find(L"card in slot 12 skipped"), std::wstring::npos) << text;
  EXPECT_NE(text.find(L"card type \"1FF\" skipped"), std::wstring::npos) << text;
  EXPECT_NE(text.find(L"128 channels do not fit"), std::wstring::npos) << text;
}

TEST_F(Q47SimulationTest, SavedCardsComeBackAndSendNothingRightAway) {
  zelk::Attributes& local = row("Local I/O");
  local.find("Card Ids").setValue(zelk::LongArray{22, 23, 0, 0, 0, 0, 0, 72, 0, 0, 0, 0});
  local.find("Card Inputs").setValue(zelk::LongArray{4, 4, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0});
  local.find("Card Outputs").setValue(zelk::LongArray{0, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0});
  zelk::Attributes& third = row("3 Stagebox");
  third.find("GPIO Id").setValue(std::int32_t{15});
  third.find("GPIO Inputs").setValue(std::int32_t{8});
  third.find("GPIO Outputs").setValue(std::int32_t{8});
  simulation_->saveFrames(path("saved.xml"));
  const std::string saved = read("saved.xml");
  EXPECT_NE(saved.find("<ProductName>Ke5k</ProductName>"), std::string::npos) << saved;
  // Type 72 is written as the type its slot reports for it.
  EXPECT_NE(saved.find("<Id>38</Id>"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("<Id>48</Id>"), std::string::npos) << saved;
  EXPECT_NE(saved.find("<Id>16</Id>"), std::string::npos) << saved;
  EXPECT_NE(saved.find("<GPIO>"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("<Address>1</Address>"), std::string::npos) << saved;

  simulation_->loadFrames(path("saved.xml"));
  EXPECT_TRUE(take().empty());
  simulation_->reloadFrames(path("saved.xml"));
  const std::vector<std::string> replies = take();
  EXPECT_EQ(replies, [&] {
    auto set = fullSet(0,
                       "8000000001000000"
                       "0000000001000000",
                       {{0, "56200800"}, {1, "57200800"}, {7, "F8110000"}});
    auto box = fullSet(3, std::string(32, '0'), {{12, "4F44010100"}});
    set.insert(set.end(), box.begin(), box.end());
    return set;
  }());
  EXPECT_TRUE(log_.messages().empty());
}

TEST_F(Q47SimulationTest, FilesThatCannotBeReadOrWrittenAreReported) {
  write("broken.xml", "<Frames><Frame>");
  // Entities are not substituted: the card's inputs are no number, so the
  // card is skipped and the module has nothing to send.
  write("entity.xml",
        "<?xml version=\"1.0\"?>\n<!DOCTYPE Frames [<!ENTITY a \"8\">]>\n"
        "<Frames><Frame><Address>0</Address><Cards>" +
            card("0", "02", "&a;", "0") + "</Cards></Frame></Frames>");
  simulation_->loadFrames(path("broken.xml"));
  simulation_->reloadFrames(path("entity.xml"));
  simulation_->saveFrames(path("no/such/folder/saved.xml"));
  EXPECT_TRUE(take().empty());
  const auto messages = log_.messages();
  ASSERT_EQ(messages.size(), 2u);
  for (const auto& message : messages) {
    EXPECT_EQ(message.type, 2);
    EXPECT_EQ(message.category, L"IO");
    EXPECT_FALSE(message.text.empty());
  }
}

TEST_F(Q47SimulationTest, TheServiceRefusesWhileThePluginIsStopped) {
  auto* plugin = zelk::findPlugin<q47simulation::ZelkQ47Simulation>(host_);
  ASSERT_NE(plugin, nullptr);
  plugin->stop();
  {
    plat::DebugOutputCapture trace;
    simulation_->loadFrames(path("DefaultCardsFixed.xml"));
    simulation_->reloadFrames(path("DefaultCardsFixed.xml"));
    simulation_->saveFrames(path("saved.xml"));
    EXPECT_NE(trace.text().find(L"reloadFrames refused"), std::wstring::npos) << trace.text();
  }
  EXPECT_TRUE(take().empty());
  EXPECT_FALSE(std::filesystem::exists(file("saved.xml")));
  ASSERT_TRUE(plugin->start(host_));
  simulation_->loadFrames(L"");
  EXPECT_EQ(take().size(), 27u);
}

}  // namespace
