#pragma once

// What the signaling tests share: a host with the real Xml, Status,
// VirtualDesk and Tables plug-ins on a program folder of the test's own (the
// GPIO lists and edit rows, five small "channels" in the status as targets,
// the functions and tables of the test), the hand-ticked events double, a GPIO
// root on the shipped card definitions, a recording message log behind a stand-in of the plug-in
// "GPIO", and the control bay "Rovudivado 1" with the GPIO screen's keys.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "SignalingImpl.h"
#include "gpio/GPIOService.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelktest/manual_events.h"
#include "zelktest/plugin_stub.h"
#include "zelktest/program_folder.h"
#include "zelktest/recording_message_log.h"
#include "zelktest/test_host.h"

namespace signalingtest {

// The GPI functions of the test (value: name): 1 "CH MUTE" (a long mute of
// "Channel <n>", on 1 off 0), 2 "BAD TYPE" (a function of another type, left
// out), 3 "MISSING" (a function the file lacks). GPO: 1 "FDR START" (the
// double level of "Channel <n>", on -85 off -88), 2 "CH MUTE" (the mute, on 0
// off 1). The parameter table "Test Channels" names "1" to "5".
inline constexpr std::int32_t kChMute = 1;
inline constexpr std::int32_t kFaderStart = 1;
inline constexpr std::int32_t kInvertedMute = 2;
inline constexpr std::int32_t kRising = 0, kFalling = 1, kBoth = 2;
inline constexpr std::int32_t kNegative = 0, kPositive = 1;

class GPIOStandIn final : public zelktest::PluginStub<gpio::ZelkGPIO> {
 public:
  explicit GPIOStandIn(gpio::OwnedGPIO root) : PluginStub(gpio::ZelkGPIO::pluginName), root_(std::move(root)) {}
  gpio::GPIO& gpio() override { return *root_; }

 private:
  gpio::OwnedGPIO root_;
};

class SignalingFixture : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the signaling part on the host (the fixture's plug-ins are
  // started on the first call).
  void startSignaling();
  // A GPIO card at the unit (0: the console) and slot with that many ports.
  gpio::GPIOCard& addCard(std::int32_t unit, std::int32_t slot, std::int32_t inputs, std::int32_t outputs);
  gpio::GPIOPort& port(const std::string& name);
  zelk::Attribute& control(const std::string& port, const std::string& name);
  zelk::Attribute& contact(const std::string& port);
  // Sets the port's controls: on, function, parameter, edge, polarity, time.
  void configure(const std::string& port, std::int32_t function, std::int32_t parameter, std::int32_t edge,
                 std::int32_t polarity = 0, std::int32_t time = 0);
  zelk::Attribute& mute(int channel);
  zelk::Attribute& level(int channel);
  zelk::Attribute& column(const std::string& list, const std::string& name);
  zelk::Attribute& edit(const std::string& kind, const std::string& name);
  zelk::Attribute& key(const std::string& name);
  zelk::Attribute& screen();
  std::vector<std::string> texts(const std::string& list, const std::string& name);

  zelktest::ProgramFolder program;
  zelktest::TestHost host;
  zelktest::ManualEvents events;
  zelktest::RecordingMessageLog log;  // the tables need a message log
  std::unique_ptr<GPIOStandIn> gpio;
  status::Status* status = nullptr;
  virtualdesk::VirtualDesk* desk = nullptr;
  std::unique_ptr<signaling::SignalingImpl> signaling;
};

}  // namespace signalingtest
