#pragma once

// The meter bridge's tests' world: a scratch program folder with a status
// tree of the attributes the bridge reads, the real Xml, Mixer, VirtualDesk
// and Status plug-ins started on it with empty trees the tests fill, a
// recording message log, and a bridge whose datagrams a recording transport
// keeps.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "MeterBridgeImpl.h"
#include "MeterEncoder.h"
#include "UDPClient.h"
#include "mixer/Mixer.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Attribute.h"
#include "zelktest/program_folder.h"
#include "zelktest/recording_message_log.h"
#include "zelktest/test_host.h"

namespace meterbridgetest {

// A datagram as it left: where to and its words.
struct SentDatagram {
  std::string address;
  std::vector<std::uint32_t> words;
  bool blank() const;
};

class RecordingTransport final : public meterbridge::DatagramTransport {
 public:
  std::size_t sendTo(const std::uint8_t* bytes, std::size_t length, const std::string& address,
                     std::uint16_t port) override;
  std::vector<SentDatagram> sent() const;
  void forget();

 private:
  mutable std::mutex lock_;
  std::vector<SentDatagram> sent_;
};

class BridgeFixture : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes <program>/system/meterbridge/MeterBridgeAttributes.xml.
  void writeMap(const std::string& body);
  mixer::Channel& channel(const std::string& name, const std::wstring& type);
  // A virtual strip with a meter of that name holding Value (and Peak).
  zelk::Attribute& meter(const std::string& strip, const std::wstring& type, const std::string& name,
                         const char* attribute = "Value");
  zelk::Attribute& status(const std::string& category, const std::string& parameter, const std::string& attribute);
  // A bridge that sends its first meter datagram after firstDelayMs.
  void startBridge(long firstDelayMs = 60000, long periodMs = 100);

  zelktest::ProgramFolder program;
  zelktest::TestHost host;
  zelktest::RecordingMessageLog messageLog;
  mixer::Mixer* mixer = nullptr;
  virtualdesk::VirtualDesk* desk = nullptr;
  RecordingTransport* transport = nullptr;
  std::unique_ptr<meterbridge::MeterBridgeImpl> bridge;
};

}  // namespace meterbridgetest
