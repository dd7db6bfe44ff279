#pragma once

// The receive parser of the I/O-system plug-in fed with any bytes, checking
// every message it hands on against the rule of its kind. Shared by the
// fuzzer and the replay test that runs in every build.

#include <cstddef>
#include <cstdint>
#include <span>

#include "Q47SerialData.h"

namespace q47fuzz {

class CheckingListener final : public q47::Q47MessageToHostEvents {
 public:
  void onModType(const q47::Q47ModTypeMessageToHost& m) override { check(m.module() < 64 && m.moduleType() < 0x80); }
  void onFwVer(const q47::Q47FwVerMessageToHost& m) override {
    check(m.major() < 32 && m.minor() < 16 && m.build() < 32);
  }
  void onStatus(const q47::Q47StatusMessageToHost& m) override { data(m); }
  void onCommand(const q47::Q47CommandMessageToHost& m) override { data(m); }
  void onFumble(const q47::Q47FumbleMessageToHost& m) override { check(m.slot() < 16); }
  void onWellness(const q47::Q47WellnessMessageToHost& m) override { check(m.flags() < 0x80); }
  void onError(const q47::Q47ErrorMessageToHost& m) override { check(!m.text().empty()); }

  std::size_t messages = 0;
  std::size_t faults = 0;

 private:
  void data(const q47::Q47DataMessageToHost& m) { check(m.slot() < 16 && m.payload().size() * 2 < q47::kMaxFrameData); }
  void check(bool good) {
    ++messages;
    if (!good) ++faults;
  }
};

// The number of bad messages the bytes made the parser hand on (0 is right).
inline std::size_t parse(const std::uint8_t* data, std::size_t size, std::size_t* messages = nullptr) {
  CheckingListener listener;
  q47::Q47Receiver receiver;
  receiver.addListener(&listener);
  receiver.receive(std::span<const std::uint8_t>(data, size));
  if (messages != nullptr) *messages = listener.messages;
  return listener.faults;
}

}  // namespace q47fuzz
