/*
 * Decodes 60-byte input reports into attributes through a SurfaceBay that opens no device.
 * addControl fills the bay's input tables, and decodeReport then passes each report through the
 * same handleReport that a bay with hardware uses. Both knob kinds share the encoder table, so a
 * second knob added under an id takes the place of the first.
 */
#include "rizeduzuvu/InputService.h"

#include "SurfaceBay.h"
#include "SurfaceDevices.h"

namespace rizeduzuvu {

namespace inputservice {

// A bay object without hardware that only reads: no message log, no event
// log, no writers.
class InputServiceImpl final : public InputService {
 public:
  InputServiceImpl()
      : links_{driver_, timing_, [](std::int32_t, const std::wstring&) {},      nullptr,
               nullptr, nullptr, [](std::function<void()> change) { change(); }},
        bay_(std::wstring(), links_) {}

  void addControl(InputControl control, std::int16_t id, zelk::Attribute& value) override {
    switch (control) {
      case InputControl::button:
        bay_.input.buttons[id] = std::make_unique<DeskReadElementButton>(&value);
        break;
      case InputControl::fader:
        bay_.input.faders[id] = std::make_unique<DeskReadElementGeneric>(&value);
        break;
      case InputControl::knob:
        bay_.input.encoders[id] = std::make_unique<DeskReadElementKnob>(&value);
        break;
      case InputControl::tactronixKnob:
        bay_.input.encoders[id] = std::make_unique<DeskReadElementTactronixKnob>(&value);
        break;
    }
  }

  void decodeReport(std::span<const std::uint8_t> report) override { bay_.handleReport(report, nullptr); }

 private:
  // The order of these members matters: links_ refers to driver_ and timing_, and bay_ keeps a
  // reference to links_, so each must be built before its user and destroyed after it.
  NoSurface driver_;
  Timing timing_;
  BayLinks links_;
  SurfaceBay bay_;
};

}  // namespace inputservice

std::unique_ptr<InputService> createInputService() { return std::make_unique<inputservice::InputServiceImpl>(); }

}  // namespace rizeduzuvu
