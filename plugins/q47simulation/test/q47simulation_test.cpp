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
#include "status/Status.h"
#include "zelktest/manual_events.h"
#include "zelktest/plugin_stub.h"
#include "zelktest/program_folder.h"
#include "zelktest/recording_message_log.h"
#include "zelktest/test_host.h"

namespace {

std::string hexOf(const std::vector<std::uint8_t>& bytes) {
  std::string text;
  char digits[3];
  for (std::uint8_t byte : bytes) {
    std::snprintf(digits, sizeof digits, "%02X", byte);
    text += digits;
  }
  return text;
}

// Reads the replies as "module code [slot] payload", checking each frame's
// start byte and checksum on its own (apart from the plug-in's codec).
class ReplyRecorder final : public events::DataEventSink {
 public:
  void onData(const events::LogmessageData&) override {}
  void onData(const events::StringData&) override {}
  void onData(const events::Data& data) override {
    const auto& b = data.bytes;
    if (b.size() < 3 || (b.front() & 0xC0) != 0x80 || (b.back() & 0xC0) != 0xC0) {
      replies.push_back("bad frame " + hexOf(b));
      return;
    }
    unsigned sum = 0;
    for (std::size_t i = 1; i + 1 < b.size(); ++i) sum += b[i];
    if (((~sum) & 0x3F) != (b.back() & 0x3Fu)) replies.push_back("bad checksum " + hexOf(b));
    std::string text = std::to_string(b[0] & 0x3F) + " " + std::to_string(b[1]);
    std::vector<std::uint8_t> payload;
    if (b[1] == 80 || b[1] == 81) {
      text += " " + std::to_string(b[2]);
      for (std::size_t i = 3; i + 2 < b.size(); i += 2) payload.push_back(static_cast<std::uint8_t>(b[i] * 16 + b[i + 1]));
    } else {
      payload.assign(b.begin() + 2, b.end() - 1);
    }
    replies.push_back(text + " " + hexOf(payload));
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
    return status::findStatus(host_)
        ->categories()
        .find("System Information")
        .parameters()
        .find(module)
        .getAttributes();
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
  write("show.xml", frames(frame(0, cards(card("0", "16", "4", "0") + card("1", "17", "4", "0") +
                                          card("6", "18", "64", "64")),
                                 gpio(card("12", "07", "16", "16")))));
  simulation_->loadFrames(path("show.xml"));
  // Slot 0 (a microphone half of 4 inputs) sets the left flag of its double
  // slot; the MADI card counts in eights: 64 channels fill both unit masks.
  EXPECT_EQ(take(), fullSet(0, "80000000FF00000000000000FF000000",
                            {{0, "56200800"}, {1, "57200800"}, {6, "D8880106000000000000"}, {12, "478802020000"}}));
}

}  // namespace
