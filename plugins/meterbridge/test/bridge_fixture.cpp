/*
 * Builds the surroundings of a bridge test and records what the bridge sends. SetUp writes the
 * status table and starts the plug-ins, but no bridge: a test first fills channels, meters and the
 * map, then calls startBridge. Datagrams reach RecordingTransport as bytes and are kept as words
 * behind a lock, since the bridge may send from another thread while the test reads.
 */
#include "bridge_fixture.h"

#include "platform/text.h"
#include "zelktest/status_table.h"

namespace meterbridgetest {

bool SentDatagram::blank() const {
  // The length counts too: a shorter datagram of nothing but pad words is not blank.
  if (words.size() != meterbridge::kDatagramWords) return false;
  for (std::uint32_t word : words) {
    if (word != meterbridge::kPadWord) return false;
  }
  return true;
}

std::size_t RecordingTransport::sendTo(const std::uint8_t* bytes, std::size_t length, const std::string& address,
                                       std::uint16_t port) {
  SentDatagram datagram{address + ":" + std::to_string(port), {}};
  // Only whole words are recorded; one to three bytes left at the end are dropped.
  for (std::size_t at = 0; at + 4 <= length; at += 4) {
    // Lowest byte first: 7F 00 14 10 becomes 0x1014007F. The cast keeps a top byte of 0x80 or more
    // out of an int's sign bit.
    datagram.words.push_back(bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
                             (static_cast<std::uint32_t>(bytes[at + 3]) << 24));
  }
  std::lock_guard guard(lock_);
  sent_.push_back(std::move(datagram));
  // Reporting the full length makes UDPClient::send count the datagram as sent.
  return length;
}

std::vector<SentDatagram> RecordingTransport::sent() const {
  std::lock_guard guard(lock_);
  // Returns a copy, so the caller can go through it while more datagrams arrive.
  return sent_;
}

void RecordingTransport::forget() {
  std::lock_guard guard(lock_);
  sent_.clear();
}

void BridgeFixture::SetUp() {
  // The table and the main directory must be in place before startTestPlugins, so that Status can
  // find its tree when it starts.
  zelktest::writeStatusTable(program.path(), {{"Meterbridge", "Status", "Enabled", "Long", {"1"}},
                                              {"Meterbridge", "Status", "Status", "Long", {"0"}},
                                              {"Meterbridge", "Status", "MeterCount", "Long", {"0"}},
                                              {"Meterbridge", "Status", "Networkaddress", "String", {""}},
                                              {"Lumnet", "Enabled", "Value", "Long", {"0"}},
                                              {"Lumnet", "Address", "SetPressed", "Long", {"0"}},
                                              {"System Information", "Lumnet", "IP address", "String", {""}},
                                              {"Mirroring", "Status", "Mode", "Long", {"0"}},
                                              {"Mirroring", "Status", "Meter Mode", "Long", {"0"}},
                                              {"Mirroring", "Status", "Enabled", "Long", {"0"}}});
  host.mainDirectory = program.mainDirectory();
  host.add(messageLog);
  host.startTestPlugins();
  mixer = mixer::findMixer(host);
  desk = virtualdesk::findVirtualDesk(host);
  ASSERT_NE(mixer, nullptr);
  ASSERT_NE(desk, nullptr);
}

void BridgeFixture::TearDown() {
  // A test may never have started a bridge. One that runs is stopped and destroyed before
  // releaseAll, while the host's objects it works with still exist.
  if (bridge) {
    bridge->setRunning(false);
    bridge->shutdown();
  }
  bridge.reset();
  host.releaseAll();
}

void BridgeFixture::writeMap(const std::string& body) {
  program.write("system/meterbridge/MeterBridgeAttributes.xml", "<?xml version=\"1.0\"?>" + body);
}

// Adds without looking the name up first, unlike meter, so call it once for each name.
mixer::Channel& BridgeFixture::channel(const std::string& name, const std::wstring& type) {
  mixer::Channel& made = mixer->channels().add(name);
  made.getAttributes().add("Type", type);
  return made;
}

// Finds or creates strip, meter and attribute in turn, so calls for "Value" and "Peak" of one
// meter share the control. The type counts only when the strip is new, and an attribute that
// exists keeps its value; a new one starts at 0.
zelk::Attribute& BridgeFixture::meter(const std::string& strip, const std::wstring& type, const std::string& name,
                                      const char* attribute) {
  virtualdesk::Strip* found = desk->strips().lookup(strip);
  if (found == nullptr) {
    found = &desk->strips().add(strip);
    found->getAttributes().add("Type", type);
  }
  virtualdesk::Meter* control = found->meters().lookup(name);
  if (control == nullptr) control = &found->meters().add(name);
  zelk::Attribute* value = control->getAttributes().lookup(attribute);
  return value != nullptr ? *value : control->getAttributes().add(attribute, std::int32_t{0});
}

zelk::Attribute& BridgeFixture::status(const std::string& category, const std::string& parameter,
                                       const std::string& attribute) {
  zelk::Attribute* found = host.getAttribute("Status\\Categories\\" + category + "\\Parameters\\" + parameter +
                                             "\\Attributes\\" + attribute);
  // A reference cannot report absence, so a mistyped name ends the test here with the attribute's
  // name.
  if (found == nullptr) throw std::runtime_error("no status attribute " + attribute);
  return *found;
}

void BridgeFixture::startBridge(long firstDelayMs, long periodMs) {
  bridge = std::make_unique<meterbridge::MeterBridgeImpl>(
      [this] {
        auto made = std::make_unique<RecordingTransport>();
        // The bridge takes ownership of the transport; this plain pointer lets the test read the
        // recording and is valid only as long as the bridge keeps it.
        transport = made.get();
        return made;
      },
      meterbridge::MeterBridgeImpl::Timing{firstDelayMs, periodMs});
  bridge->start(host);
}

}  // namespace meterbridgetest
