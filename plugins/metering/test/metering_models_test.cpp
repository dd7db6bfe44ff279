// "Metering" on a started model with every plug-in of the program folder and
// the shipped system tree: every channel and dynamic-EQ effect carries the
// links its type's configuration names, a strip for every channel, the links
// the same after the expanded bus mode went there and back, and nothing
// subscribed after a stop; checks of the program models_test
// (zelktest/model_checks.h). Each check puts back what it changed.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "metering/ZelkMetering.h"
#include "mixer/Mixer.h"
#include "platform/text.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/Document.h"
#include "xml/Node.h"
#include "xml/Xml.h"
#include "xml/ZelkXml.h"
#include "zelk/Attribute.h"
#include "zelktest/model_checks.h"

namespace metering_models {

using Links = std::vector<std::tuple<std::string, std::string, const zelk::Attribute*, const zelk::Attribute*>>;

class MeteringOnEveryModel {
 public:
  explicit MeteringOnEveryModel(const zelktest::StartedModel& model) : host_(&model.host()) {}

  void setUp() {
    plugin_ = dynamic_cast<metering::ZelkMetering*>(host_->getPlugin(L"Metering"));
    ASSERT_NE(plugin_, nullptr);
    mixer_ = mixer::findMixer(host_->plugins());
    desk_ = virtualdesk::findVirtualDesk(host_->plugins());
    ASSERT_NE(mixer_, nullptr);
    ASSERT_NE(desk_, nullptr);
  }

  // The meter links meters.xml names per channel type, as the model reads it.
  std::map<std::string, std::size_t> configured() {
    std::map<std::string, std::size_t> counts;
    xml::Xml* xml = xml::findXml(host_->plugins());
    auto document = xml->createDocument();
    document->load(host_->plugins().getValue(L"MainDirectory") + L"\\system\\Metering\\meters.xml");
    const auto types = document->findNodes(L"ChannelTypes/ChannelType");
    for (std::int32_t i = 0; i < types->getCount(); ++i) {
      const auto type = types->getAt(i);
      counts[type->findNode("Name")->getTextNarrow()] =
          static_cast<std::size_t>(type->findNodes("MeterLinks/MeterLink")->getCount());
    }
    return counts;
  }

  Links links() const {
    Links found;
    for (const auto& link : plugin_->metering().boundLinks())
      found.emplace_back(link.owner, link.name, link.source, link.target);
    return found;
  }

  // Every channel has its strip, and every channel and dynamic-EQ effect
  // carries as many links as its type's configuration names.
  void everyChannelCarriesItsTypesLinks() {
    const std::map<std::string, std::size_t> counts = configured();
    std::map<std::string, std::size_t> bound;
    for (const auto& link : plugin_->metering().boundLinks())
      ++bound[link.owner];
    EXPECT_EQ(mixer_->channels().getCount(), desk_->strips().getCount()) << "a strip for every channel";
    for (std::size_t i = 0; i < mixer_->channels().getCount(); ++i) {
      mixer::Channel& channel = mixer_->channels().getAt(i);
      std::string type = plat::toUtf8(channel.getAttributes().find("Type").getValueAsString());
      if (type == "Master") type = "Mix";
      const auto expected = counts.find(type);
      EXPECT_EQ(bound[channel.getName()], expected == counts.end() ? 0 : expected->second)
          << "channel " << channel.getName() << " of type " << type;
    }
    std::size_t dynamicEqs = 0;
    for (std::size_t i = 0; i < mixer_->effects().getCount(); ++i) {
      mixer::Effect& effect = mixer_->effects().getAt(i);
      if (effect.getAttributes().find("Type").getValueAsString() != L"DynamicEQ") continue;
      ++dynamicEqs;
      EXPECT_EQ(bound[effect.getName()], counts.at("DynamicEQ")) << "effect " << effect.getName();
    }
    std::size_t total = 0;
    for (const auto& [owner, count] : bound)
      total += count;
    EXPECT_EQ(total, plugin_->metering().boundLinks().size());
    if (host_->plugins().getSystemInformation().productName == L"Ke7k") {
      EXPECT_EQ(dynamicEqs, 16U);
    }
  }

  void busModeThereAndBackGivesTheSameLinks() {
    zelk::Attribute* mode = host_->getAttribute(
        "Status\\Categories\\System Information\\Parameters\\Core\\Attributes\\Expanded "
        "Stereo Busses Mode");
    ASSERT_NE(mode, nullptr);
    const Links before = links();
    const std::int32_t original = mode->getValueAsLong();
    mode->setValue(original == 0 ? std::int32_t{1} : std::int32_t{0});
    EXPECT_EQ(links().size(), before.size());
    mode->setValue(original);
    EXPECT_EQ(links(), before);
  }

  // After a stop no link follows input 1's meter; a start builds them again.
  void stopLeavesNoLinkSubscribed() {
    zelk::Attribute* level =
        host_->getAttribute("Mixer\\Channels\\1\\Functions\\Input\\Parameters\\Input Meter\\Attributes\\AudioValue");
    zelk::Attribute* mono = host_->getAttribute("VirtualDesk\\Strips\\1\\Meters\\Mono Meter\\Attributes\\Value");
    ASSERT_NE(level, nullptr);
    ASSERT_NE(mono, nullptr);
    const std::size_t count = plugin_->metering().boundLinks().size();
    const double before = level->getValueAsDouble();
    const std::int32_t shown = mono->getValueAsLong();
    plugin_->stop();
    EXPECT_TRUE(plugin_->metering().boundLinks().empty());
    level->setValue(before == -3.0 ? -30.0 : -3.0);
    EXPECT_EQ(mono->getValueAsLong(), shown) << "nothing follows the meter after stop";
    level->setValue(before);
    ASSERT_TRUE(plugin_->start(host_->plugins()));
    EXPECT_EQ(plugin_->metering().boundLinks().size(), count);
    level->setValue(-3.0);
    EXPECT_GE(mono->getValueAsLong(), 10) << "the started links follow it again";
    level->setValue(before);
  }

 private:
  zelkhost::InProcessHost* host_;
  metering::ZelkMetering* plugin_ = nullptr;
  mixer::Mixer* mixer_ = nullptr;
  virtualdesk::VirtualDesk* desk_ = nullptr;
};

const zelktest::ModelChecks<MeteringOnEveryModel> kMeteringChecks{
    "Metering",
    {
        {"EveryChannelCarriesItsTypesLinks", &MeteringOnEveryModel::everyChannelCarriesItsTypesLinks},
        {"BusModeThereAndBackGivesTheSameLinks", &MeteringOnEveryModel::busModeThereAndBackGivesTheSameLinks},
        {"StopLeavesNoLinkSubscribed", &MeteringOnEveryModel::stopLeavesNoLinkSubscribed},
    }};

}  // namespace metering_models
