// Every model started on the built program folder and its shipped system
// tree: "Signaling" starts after the plug-ins it reads, runs, adds the
// virtual GPIO "FX Tap" to the GPIO tree with its ports in the local lists,
// and every function's target resolves for every parameter; and on Di6 a
// local card's input given "CH MUTE" on parameter 4 flips input 5's external
// mute at each closure, its output given "FDR START" on input 5 closes while
// that fader is at or above -85 dB (checks of the program models_test,
// zelktest/model_checks.h).

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "gpio/GPIO.h"
#include "mixer/Mixer.h"
#include "platform/text.h"
#include "signaling/ZelkSignaling.h"
#include "zelk/Attribute.h"
#include "zelktest/model_checks.h"

namespace signaling_models {

class SignalingModels {
 public:
  explicit SignalingModels(const zelktest::StartedModel& model) : model_(model), host_(&model_.host()) {}

  void setUp() {
    view_ = dynamic_cast<signaling::SignalingView*>(host_->getPlugin(L"Signaling"));
    ASSERT_NE(view_, nullptr);
    gpio_ = gpio::findGPIO(host_->plugins());
    ASSERT_NE(gpio_, nullptr);
  }

  void startsAfterWhatItReads() {
    model_.expectStartedAfter(L"Signaling", {L"Xml", L"Status", L"VirtualDesk", L"Tables", L"GPIO", L"Events"});
  }

  void addsTheTapGPIOAndResolvesEveryFunction() {
    const signaling::SignalingSummary summary = view_->signaling();
    ASSERT_TRUE(summary.running);
    EXPECT_GT(summary.gpiFunctions, 0u);
    EXPECT_GT(summary.gpoFunctions, 0u);
    ASSERT_TRUE(gpio_->virtuals().contains("VGPIO:FX Tap"));
    const gpio::GPIOPorts& ports = gpio_->virtuals().get("VGPIO:FX Tap").ports();
    std::size_t inputs = 0;
    for (std::size_t i = 0; i < ports.getCount(); ++i) {
      if (ports.getAt(i).getAttributes().find("Direction").getValueAsString() == L"Input") ++inputs;
    }
    EXPECT_GT(inputs, 0u);
    EXPECT_EQ(summary.ports[0], inputs);
    EXPECT_EQ(summary.ports[2], ports.getCount() - inputs);
    for (const std::wstring& missing : view_->unresolvedTargets())
      ADD_FAILURE() << plat::toUtf8(missing);
  }

  void aCardsPortsDriveAndFollowInput5() {
    mixer::Mixer* mixer = mixer::findMixer(host_->plugins());
    ASSERT_NE(mixer, nullptr);
    gpio::GPIOCard* card = gpio_->addCard("GPIO", 0, 0, 1, 1);
    ASSERT_NE(card, nullptr);
    gpio::GPIOPort& input = card->ports().getAt(0);
    gpio::GPIOPort& output = card->ports().getAt(1);
    configure(input, 1, 4, 0, 0);   // "CH MUTE", parameter 4 ("5"), edge "Rising"
    configure(output, 1, 4, 2, 1);  // "FDR START", parameter 4, edge "Both", polarity "Positive"
    zelk::Attribute& mute =
        mixer->channels().find("5").functions().find("Fader").parameters().find("Mute").getAttributes().find(
            "External Mute");
    zelk::Attribute& level =
        mixer->channels().find("5").functions().find("Fader").parameters().find("Level").getAttributes().find(
            "AudioValue");
    zelk::Attribute& inputContact = input.getAttributes().find("Contact");
    zelk::Attribute& outputContact = output.getAttributes().find("Contact");
    const std::int32_t before = mute.getValueAsLong();
    inputContact.setValue(std::int32_t{1});
    EXPECT_NE(mute.getValueAsLong(), before);
    inputContact.setValue(std::int32_t{0});
    EXPECT_NE(mute.getValueAsLong(), before);
    inputContact.setValue(std::int32_t{1});
    EXPECT_EQ(mute.getValueAsLong(), before);
    level.setValue(-84.5);
    EXPECT_EQ(outputContact.getValueAsLong(), 1);
    level.setValue(-85.0);
    EXPECT_EQ(outputContact.getValueAsLong(), 1);
    level.setValue(-85.5);
    EXPECT_EQ(outputContact.getValueAsLong(), 0);
    gpio_->removeCard("GPIO", 0, 0);
  }

 private:
  static void configure(gpio::GPIOPort& port, std::int32_t function, std::int32_t parameter, std::int32_t edge,
                        std::int32_t polarity) {
    auto control = [&port](const char* name) -> zelk::Attribute& {
      return port.controls().find(name).getAttributes().find("AudioValue");
    };
    control("On/Off").setValue(std::int32_t{1});
    control("Function").setValue(function);
    control("Parameter").setValue(parameter);
    control("Edge").setValue(edge);
    control("Polarity").setValue(polarity);
  }

  zelktest::StartedModel model_;
  zelkhost::InProcessHost* host_;
  signaling::SignalingView* view_ = nullptr;
  gpio::GPIO* gpio_ = nullptr;
};

const zelktest::ModelChecks<SignalingModels> kSignalingChecks{
    "Signaling",
    {
        {"StartsAfterWhatItReads", &SignalingModels::startsAfterWhatItReads},
        {"AddsTheTapGPIOAndResolvesEveryFunction", &SignalingModels::addsTheTapGPIOAndResolvesEveryFunction},
        // It moves input 5's fader and mute, so it runs last.
        {"ACardsPortsDriveAndFollowInput5",
         &SignalingModels::aCardsPortsDriveAndFollowInput5,
         {L"Di6"},
         zelktest::ModelCheckPhase::last},
    }};

}  // namespace signaling_models
