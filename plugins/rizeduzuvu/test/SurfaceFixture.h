/*
 * Builds the surroundings of a bay manager for a test and reads the results back out of the host's
 * attribute tree. A test adds its simulated bays to the surface, then calls startHost, then
 * startBays, which takes the desks and services from the host's plug-ins. Pauses and messages come
 * in through callbacks and are kept in two lists under one lock. The report function packs input
 * records into the bytes a bay would send, so tests can feed the decoding directly.
 */
#pragma once

// A started host of the plug-ins the surface driver needs (the built program
// folder and its shipped system tree), simulated bays in process and a bay
// manager over them, with pauses counted instead of slept and messages kept.

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Bays.h"
#include "events/Events.h"
#include "events/TimerEvent.h"
#include "events/ZelkEvents.h"
#include "physicaldesk/PhysicalDesk.h"
#include "platform/text.h"
#include "status/Status.h"
#include "surfacesim/SimulatedSurface.h"
#include "treefactory/TreeFactory.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/ZelkXml.h"
#include "zelk/Attribute.h"
#include "zelk/Plugin.h"
#include "zelkhost/InProcessHost.h"
#include "zelktest/message_pump.h"
#include "zelktest/scratch_folder.h"

namespace rizeduzuvutest {

using Record = std::pair<std::uint8_t, std::uint16_t>;

// A 60-byte input report: the records, then records of kind 0.
inline std::vector<std::uint8_t> report(const std::vector<Record>& records) {
  // Twenty records of three bytes fill the 60. The zero fill is what makes the unused records kind
  // 0.
  std::vector<std::uint8_t> bytes(60, 0);
  // Records after the twentieth are silently dropped, so the size stays 60.
  for (std::size_t i = 0; i < records.size() && i < 20; ++i) {
    bytes[3 * i] = records[i].first;
    // The value goes high byte first: the record {1, 0xFFF3} becomes 01 FF F3.
    bytes[3 * i + 1] = static_cast<std::uint8_t>(records[i].second >> 8);
    bytes[3 * i + 2] = static_cast<std::uint8_t>(records[i].second & 0xFF);
  }
  return bytes;
}

// The manager's callbacks write into lists declared after bays_, which would be destroyed before
// it. TearDown therefore has to reset the manager while those lists still exist.
class SurfaceFixture : public testing::Test {
 protected:
  // The host of one model; the bay manager is made by startBays.
  void startHost(const std::wstring& product) {
    product_ = product;
    host_ = std::make_unique<zelkhost::InProcessHost>(
        plat::fromUtf8(std::getenv("ZELK_OUT_DIR")), product, scratch_.path() / "appdata",
        std::vector<std::wstring>{L"ZelkXml.so", L"ZelkStatus.so", L"ZelkMessageLog.so", L"ZelkEvents.so",
                                  L"ZelkPhysicalDesk.so", L"ZelkVirtualDesk.so", L"ZelkTreeFactory.so"});
  }

  bool startBays() {
    // The hooks are set before the manager is constructed with timing_. They lock because the
    // manager runs threads of its own, which may pause or post while the test reads the lists.
    timing_.sleep = [this](std::chrono::milliseconds span) {
      std::lock_guard<std::mutex> hold(lock_);
      pauses_.push_back(span);
    };
    timing_.threadLimit = std::chrono::milliseconds(5000);
    // A test that wants another driver sets driver_ before this call; otherwise the bays come from
    // surface_.
    bays_ = std::make_unique<rizeduzuvu::Bays>(product_, driver_ != nullptr ? *driver_ : surface_, timing_,
                                               [this](std::int32_t type, const std::wstring& text) {
                                                 std::lock_guard<std::mutex> hold(lock_);
                                                 messages_.emplace_back(type, text);
                                               });
    auto* events = dynamic_cast<events::ZelkEvents*>(host_->getPlugin(L"Events"));
    rizeduzuvu::Bays::Services services{
        physicalDesk().bays(),
        virtualDesk().bays(),
        dynamic_cast<treefactory::ZelkTreeFactory*>(host_->getPlugin(L"TreeFactory"))->treeFactory(),
        dynamic_cast<xml::ZelkXml*>(host_->getPlugin(L"Xml"))->xml(),
        dynamic_cast<status::ZelkStatus*>(host_->getPlugin(L"Status"))->status(),
        events->events().timerEvents().lookup("DisplayScrollUpdate")};
    // The result is handed on rather than asserted, since a test may expect the start to fail.
    return bays_->start(services, plat::fromUtf8(std::getenv("ZELK_OUT_DIR")));
  }

  // The bays go first, then messages already queued are run while the attributes they may write to
  // still exist, and the host goes last. Calling it twice does no harm, so a test can tear down
  // one model and start the next.
  void TearDown() override {
    bays_.reset();
    zelktest::pumpMessages();
    host_.reset();
  }

  physicaldesk::PhysicalDesk& physicalDesk() {
    return dynamic_cast<physicaldesk::ZelkPhysicalDesk*>(host_->getPlugin(L"PhysicalDesk"))->physicalDesk();
  }
  virtualdesk::VirtualDesk& virtualDesk() {
    return dynamic_cast<virtualdesk::ZelkVirtualDesk*>(host_->getPlugin(L"VirtualDesk"))->virtualDesk();
  }
  // Throws on an unknown path, so a mistyped name fails the test with that path in the text
  // instead of dereferencing null.
  zelk::Attribute& attribute(const std::string& path) {
    zelk::Attribute* found = host_->getAttribute(path);
    if (found == nullptr)
      throw std::runtime_error("no attribute " + path);
    return *found;
  }
  // For example, ("Desk", "Lock Desk", "Value") gives Status\Categories\Desk\Parameters\Lock
  // Desk\Attributes\Value.
  zelk::Attribute& status(const std::string& category, const std::string& parameter, const std::string& name) {
    return attribute("Status\\Categories\\" + category + "\\Parameters\\" + parameter + "\\Attributes\\" + name);
  }
  zelk::StringArray bayStates() { return status("System Information", "Desk", "Bay States").getValueAsStringArray(); }
  std::int32_t deskStatus() { return status("System Information", "Desk", "Status").getValueAsLong(); }
  std::vector<std::string> physicalBayNames() {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < physicalDesk().bays().getCount(); ++i)
      names.push_back(physicalDesk().bays().getAt(i).getName());
    return names;
  }
  // Returns copies made under the lock, in the order posted, so the caller can look at them while
  // further messages arrive.
  std::vector<std::wstring> messageTexts(std::int32_t type) {
    std::lock_guard<std::mutex> hold(lock_);
    std::vector<std::wstring> texts;
    for (const auto& [t, text] : messages_)
      if (t == type)
        texts.push_back(text);
    return texts;
  }
  std::size_t pauseCount() {
    std::lock_guard<std::mutex> hold(lock_);
    return pauses_.size();
  }

  // For example, (L"Mirak", L"dazedazo", 3) gives "Mirak dazedazo address 3 revision 0102AABB".
  static std::wstring descriptor(const wchar_t* deskType, const wchar_t* kind, int id) {
    return std::wstring(deskType) + L" " + kind + L" address " + std::to_wstring(id) + L" revision 0102AABB";
  }

  zelktest::ScratchFolder scratch_{"rizeduzuvu"};
  std::wstring product_;
  std::unique_ptr<zelkhost::InProcessHost> host_;
  surfacesim::SimulatedSurface surface_;
  plat::surfaceusb::Driver* driver_ = nullptr;  // null: the simulated bays in process
  rizeduzuvu::Timing timing_;
  std::unique_ptr<rizeduzuvu::Bays> bays_;
  // Guards messages_ and pauses_.
  std::mutex lock_;
  std::vector<std::pair<std::int32_t, std::wstring>> messages_;
  std::vector<std::chrono::milliseconds> pauses_;
};

}  // namespace rizeduzuvutest
