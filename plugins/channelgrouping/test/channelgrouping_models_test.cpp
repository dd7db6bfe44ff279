// "ChannelGrouping" on a started model with every plug-in of the program
// folder and the shipped system tree: the masters form one chain with their
// graphic equalisers, every channel carries its link attributes and has its
// virtual strip at the same position, the mode "Gang" is registered, and on
// the Di6 a gang of inputs 3, 5 and 7 built on the select keys moves together
// with input 3's fader, and bus 1's stereo format links buses 1 and 2 so that
// bus 1's fader moves bus 2; checks of the program models_test
// (zelktest/model_checks.h).

#include <gtest/gtest.h>

#include <string>

#include "channelgrouping/ChannelGrouping.h"
#include "mixer/Mixer.h"
#include "platform/text.h"
#include "selection/Selection.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Attribute.h"
#include "zelktest/model_checks.h"

namespace channelgrouping_models {

class ChannelGroupingOnEveryModel {
 public:
  explicit ChannelGroupingOnEveryModel(const zelktest::StartedModel& model) : host_(&model.host()) {}

  void setUp() {
    zelk::Plugins& plugins = host_->plugins();
    grouping_ = channelgrouping::findChannelGrouping(plugins);
    ASSERT_NE(grouping_, nullptr) << "ChannelGrouping did not start";
    ASSERT_NE(grouping_->channelGrouping(), nullptr);
    ASSERT_NE(grouping_->effectGrouping(), nullptr);
    mixer_ = mixer::findMixer(plugins);
    desk_ = virtualdesk::findVirtualDesk(plugins);
    selection_ = selection::findSelection(plugins);
    ASSERT_NE(mixer_, nullptr);
    ASSERT_NE(desk_, nullptr);
    ASSERT_NE(selection_, nullptr);
  }

  void mastersFormOneChain() {
    mixer::Channel& left = mixer_->channels().find("Mix L");
    mixer::Channel& right = mixer_->channels().find("Mix R");
    mixer::Channel& centre = mixer_->channels().find("Mix C");
    EXPECT_EQ(next(left), &right);
    EXPECT_EQ(next(right), &centre);
    EXPECT_EQ(previous(centre), &right);
    EXPECT_EQ(previous(right), &left);
    EXPECT_EQ(left.getAttributes().find("Width").getValueAsLong(), 3);
    EXPECT_EQ(right.getAttributes().find("Width").getValueAsLong(), 0);
    EXPECT_TRUE(grouping_->channelGrouping()->isLinked(centre));
    mixer::Effect& geq = mixer_->effects().find("Mix L Graphic Equalizer");
    EXPECT_EQ(geq.getAttributes().find("Width").getValueAsLong(), 3);
    EXPECT_TRUE(grouping_->effectGrouping()->isLinked(mixer_->effects().find("Mix C Graphic Equalizer")));
    // Only the equaliser, the bus output and (between L and R) the
    // compressor follow between the masters.
    EXPECT_EQ(link(centre, "Compressor/Limiter"), 0);
    EXPECT_EQ(link(centre, "Fader"), 0);
  }

  void everyChannelHasItsLinkAttributesAndStrip() {
    ASSERT_GE(desk_->strips().getCount(), mixer_->channels().getCount());
    for (std::size_t i = 0; i < mixer_->channels().getCount(); ++i) {
      const mixer::Channel& channel = mixer_->channels().getAt(i);
      EXPECT_NE(channel.getAttributes().lookup("Link Type"), nullptr) << channel.getName();
      EXPECT_EQ(desk_->strips().getAt(i).getName(), channel.getName());
    }
    EXPECT_TRUE(selection_->isRegistered(L"Gang"));
  }

  // "Gang" tapped, the select keys of inputs 3, 5 and 7, then input 3's
  // fader moves all three; a bus's key starts the gang anew (one channel
  // type per gang); a second tap ends the set-up.
  void aGangMovesWithInputThree() {
    zelk::Attribute& key = desk_->bays().find("Rovudivado 1").buttons().find("Gang").getAttributes().find("Value");
    zelk::Attribute* status = host_->getAttribute("Status\\Categories\\Setup\\Parameters\\Gang\\Attributes\\Value");
    ASSERT_NE(status, nullptr);
    tap(key);
    EXPECT_EQ(status->getValueAsLong(), 1);
    EXPECT_EQ(selection_->activeMode(), L"Gang");
    for (const char* input : {"3", "5", "7"})
      tap(strip(input).buttons().find("Select").getAttributes().find("Value"));
    EXPECT_EQ(selection_->selectedItems(L"Gang").size(), 3u);
    zelk::Attribute& fader = strip("3").faders().find("Level").getAttributes().find("Value");
    fader.setValue(fader.getValueAsLong() + 40);
    const double moved = level("3");
    EXPECT_EQ(level("5"), moved);
    EXPECT_EQ(level("7"), moved);
    EXPECT_NE(level("4"), moved);
    // A gang holds one channel type: a bus's select key starts it anew.
    tap(strip("5 Bus").buttons().find("Select").getAttributes().find("Value"));
    const selection::SelectedChannels afterBus = selection_->selectedItems(L"Gang");
    EXPECT_EQ(afterBus.size(), 1u);
    EXPECT_TRUE(afterBus.contains(&mixer_->channels().find("5 Bus")));
    tap(key);
    EXPECT_EQ(status->getValueAsLong(), 0);
    EXPECT_EQ(selection_->activeMode(), L"");
  }

  // Bus 1's stereo format links "1 Bus" and "2 Bus" (and their graphic
  // equalisers); bus 1's fader then moves bus 2.
  void aStereoBusMovesItsPartner() {
    mixer::Channel& first = mixer_->channels().find("1 Bus");
    mixer::Channel& second = mixer_->channels().find("2 Bus");
    first.functions()
        .find("Bus")
        .parameters()
        .find("Format48")
        .getAttributes()
        .find("AudioValue")
        .setValue(std::int32_t{1});
    EXPECT_EQ(next(first), &second);
    EXPECT_EQ(first.getAttributes().find("Link Type").getValueAsLong(), 1);
    EXPECT_EQ(mixer_->effects().find("1 Bus Graphic Equalizer").getAttributes().find("Width").getValueAsLong(), 2);
    zelk::Attribute& fader = strip("1 Bus").faders().find("Level").getAttributes().find("Value");
    fader.setValue(fader.getValueAsLong() + 30);
    EXPECT_EQ(level("2 Bus"), level("1 Bus"));
  }

 private:
  static void tap(zelk::Attribute& key) {
    key.setValue(std::int32_t{1});
    key.setValue(std::int32_t{0});
  }
  virtualdesk::Strip& strip(const char* name) { return desk_->strips().find(name); }
  double level(const char* channel) {
    return mixer_->channels()
        .find(channel)
        .functions()
        .find("Fader")
        .parameters()
        .find("Level")
        .getAttributes()
        .find("Value")
        .getValueAsDouble();
  }
  static std::int32_t link(mixer::Channel& channel, const char* function) {
    const zelk::Attribute* found = channel.functions().find(function).getAttributes().lookup("Link");
    return found != nullptr ? found->getValueAsLong() : 1;
  }
  static mixer::Channel* referenced(mixer::Channel& channel, const char* name) {
    return dynamic_cast<mixer::Channel*>(channel.getAttributes().find(name).getValueAsItemReference().getItem());
  }
  static mixer::Channel* next(mixer::Channel& channel) { return referenced(channel, "Next Attached Channel"); }
  static mixer::Channel* previous(mixer::Channel& channel) { return referenced(channel, "Last Attached Channel"); }

  zelkhost::InProcessHost* host_;
  channelgrouping::ZelkChannelGrouping* grouping_ = nullptr;
  mixer::Mixer* mixer_ = nullptr;
  virtualdesk::VirtualDesk* desk_ = nullptr;
  selection::Selection* selection_ = nullptr;
};

const zelktest::ModelChecks<ChannelGroupingOnEveryModel> kChannelGroupingChecks{
    "ChannelGrouping",
    {
        {"MastersFormOneChain", &ChannelGroupingOnEveryModel::mastersFormOneChain},
        {"EveryChannelHasItsLinkAttributesAndStrip",
         &ChannelGroupingOnEveryModel::everyChannelHasItsLinkAttributesAndStrip},
        {"AGangMovesWithInputThree",
         &ChannelGroupingOnEveryModel::aGangMovesWithInputThree,
         {L"Di6", L"Ke7k"},
         zelktest::ModelCheckPhase::last},
        {"AStereoBusMovesItsPartner",
         &ChannelGroupingOnEveryModel::aStereoBusMovesItsPartner,
         {L"Di6", L"Ke7k"},
         zelktest::ModelCheckPhase::last},
    }};

}  // namespace channelgrouping_models
