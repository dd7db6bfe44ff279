// Signaling's figure on Di6 with the shipped functions, the plug-in started
// over the trees the tree factory filled and a local GPIO card added: a GPI
// port given "F KEY LED" (the control bay's LED "F1") on both edges, each
// contact change setting the LED (held to 5 µs a change), in CPU time. The
// ratio is to the figure (below 1: within it).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gpio/GPIO.h"
#include "signaling/ZelkSignaling.h"
#include "zelkbench/Ratios.h"
#include "zelkbench/ScratchHost.h"
#include "zelkbench/Smoke.h"

namespace {

const std::vector<zelkbench::Limit> kLimits = {{"BM_ContactChangeToItsTarget", 5e-6}};

std::vector<std::wstring> modules() {
  std::vector<std::wstring> names = zelkbench::kDeskModules;
  names.insert(names.end(), {L"ZelkCore.so", L"ZelkGPIO.so"});
  return names;
}

void BM_ContactChangeToItsTarget(benchmark::State& state) {
  zelkbench::StartedPlugin<signaling::ZelkSignaling> started("signaling-bench", L"Di6", modules());
  gpio::GPIO* gpio = started.started() ? gpio::findGPIO(started.plugins()) : nullptr;
  zelk::Attribute* led = started.attribute("VirtualDesk\\Bays\\Rovudivado 1\\Leds\\F1\\Attributes\\Value");
  gpio::GPIOCard* card = gpio != nullptr ? gpio->addCard("GPIO", 0, 0, 1, 1) : nullptr;
  if (card == nullptr || led == nullptr) {
    state.SkipWithError("Signaling did not start on Di6 with a GPIO card");
    return;
  }
  gpio::GPIOPort& input = card->ports().getAt(0);
  auto control = [&input](const char* name) -> zelk::Attribute& {
    return input.controls().find(name).getAttributes().find("AudioValue");
  };
  control("On/Off").setValue(std::int32_t{1});
  control("Function").setValue(std::int32_t{2});  // "F KEY LED"
  control("Edge").setValue(std::int32_t{2});      // "Both"
  control("Polarity").setValue(std::int32_t{1});  // "Positive"
  zelk::Attribute& contact = input.getAttributes().find("Contact");
  std::int32_t closed = 0;
  std::int64_t wrong = 0;
  for (auto _ : state) {
    closed = 1 - closed;
    contact.setValue(closed);
    wrong += led->getValueAsLong() != closed ? 1 : 0;
  }
  if (wrong != 0) state.SkipWithError("a contact change did not reach the LED");
  contact.setValue(std::int32_t{0});
  gpio->removeCard("GPIO", 0, 0);
}
BENCHMARK(BM_ContactChangeToItsTarget)->Unit(benchmark::kMicrosecond)->Iterations(zelkbench::count(20000));

}  // namespace

int main(int argc, char** argv) {
  // CPU time: the machine's other work would stretch wall time.
  return zelkbench::runWithRatios(argc, argv, {}, zelkbench::Clock::kCpu, zelkbench::Pick::kMedian, kLimits);
}
