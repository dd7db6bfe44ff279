// "BusAssign" on a started model with every plug-in of the program folder and
// the shipped system tree: the parameters it creates, and how they follow each
// bus's format (validity, attached-bus pairs, on/off coupling, recall); checks
// of the program models_test (zelktest/model_checks.h).

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "mixer/Mixer.h"
#include "platform/text.h"
#include "zelk/Attribute.h"
#include "zelk/ItemReference.h"
#include "zelktest/model_checks.h"

namespace busassign_models {

std::vector<mixer::Channel*> ofType(mixer::Mixer& mixer, const std::wstring& type) {
  std::vector<mixer::Channel*> found;
  for (std::size_t i = 0; i < mixer.channels().getCount(); ++i) {
    mixer::Channel& channel = mixer.channels().getAt(i);
    const zelk::Attribute* attribute = channel.getAttributes().lookup("Type");
    if (attribute != nullptr && attribute->getValueAsString() == type) found.push_back(&channel);
  }
  return found;
}

std::vector<std::string> assignNames(mixer::Channel& channel) {
  std::vector<std::string> names;
  mixer::Parameters& parameters = channel.functions().find("Assign").parameters();
  for (std::size_t i = 0; i < parameters.getCount(); ++i)
    names.push_back(parameters.getAt(i).getName());
  return names;
}

zelk::Attribute& assign(mixer::Channel& channel, const std::string& parameter, const char* attribute) {
  return channel.functions().find("Assign").parameters().find(parameter).getAttributes().find(attribute);
}

zelk::Attribute& bus(mixer::Channel& channel, const std::string& parameter) {
  return channel.functions().find("Bus").parameters().find(parameter).getAttributes().find("AudioValue");
}

const char* const kBusSuffixes[] = {" On/Off",   " Aux On/Off",     " Group On/Off", " Send Level",
                                    " Position", " Point Position", " Pan"};

// Every model, as StartZelk starts it: BusAssign starts after the tree factory
// and gives every assignable channel one parameter per bus and suffix. On Ke1,
// the same started host then shows how the parameters follow each bus's
// format; each of those checks works on busses of its own and puts back the
// formats it changed.
class BusAssignOnEveryModel {
 public:
  explicit BusAssignOnEveryModel(const zelktest::StartedModel& model) : host_(&model.host()) {}

  void setUp() {
    auto* plugin = dynamic_cast<mixer::ZelkMixer*>(host_->getPlugin(L"Mixer"));
    ASSERT_NE(plugin, nullptr);
    mixer_ = &plugin->mixer();
    ASSERT_NE(host_->getPlugin(L"BusAssign"), nullptr);
    input_ = &mixer_->channels().find("1");
  }

 private:
  mixer::Channel& channel(const std::string& name) { return mixer_->channels().find(name); }
  // Sets a bus's format the way the surface does, one attribute at a time.
  void format(mixer::Channel& b, std::int32_t type, std::int32_t width, std::int32_t follow) {
    bus(b, "Type").setValue(type);
    b.getAttributes().find("Width").setValue(width);
    bus(b, "Follow Channel Pan").setValue(follow);
  }

  zelkhost::InProcessHost* host_;
  mixer::Mixer* mixer_ = nullptr;
  mixer::Channel* input_ = nullptr;

 public:
  void everyAssignableChannelGetsOneParameterPerBusAndSuffix() {
    const auto busses = ofType(*mixer_, L"Bus");
    const auto masters = ofType(*mixer_, L"Master");
    const auto solos = ofType(*mixer_, L"Solo Bus");
    ASSERT_FALSE(busses.empty());
    ASSERT_FALSE(masters.empty());
    ASSERT_FALSE(solos.empty());

    std::vector<std::string> masterPart, soloPart, busPart;
    for (mixer::Channel* m : masters)
      masterPart.push_back(m->getName() + " On/Off");
    for (mixer::Channel* s : solos) {
      soloPart.push_back(s->getName() + " On/Off");
      soloPart.push_back(s->getName() + " Position");
    }
    for (mixer::Channel* b : busses)
      for (const char* suffix : kBusSuffixes)
        busPart.push_back(b->getName() + suffix);
    auto tail = [](std::vector<std::string> all, std::size_t n) {
      return std::vector<std::string>(all.end() - static_cast<std::ptrdiff_t>(n), all.end());
    };
    auto join = [](std::initializer_list<const std::vector<std::string>*> parts) {
      std::vector<std::string> out;
      for (auto* part : parts)
        out.insert(out.end(), part->begin(), part->end());
      return out;
    };

    for (const std::wstring type : {L"Input", L"VCA"}) {
      for (mixer::Channel* c : ofType(*mixer_, type)) {
        const auto expected = join({&masterPart, &soloPart, &busPart});
        ASSERT_EQ(tail(assignNames(*c), expected.size()), expected) << c->getName();
      }
    }
    for (mixer::Channel* c : busses) {
      const auto expected = join({&masterPart, &soloPart});
      const auto names = assignNames(*c);
      ASSERT_EQ(tail(names, expected.size()), expected) << c->getName();
      EXPECT_EQ(std::count(names.begin(), names.end(), c->getName() + " Send Level"), 0);
    }
    for (mixer::Channel* c : masters) {
      if (c->functions().lookup("Assign") == nullptr) continue;
      ASSERT_EQ(tail(assignNames(*c), soloPart.size()), soloPart) << c->getName();
    }

    // The monitoring section: a solo trim per bus and the solo types, one per
    // bus (its type) and a 3 per master.
    mixer::Parameters& monitoring = channel("Monitor").functions().find("Monitor Control").parameters();
    zelk::LongArray types;
    for (mixer::Channel* b : busses) {
      EXPECT_TRUE(monitoring.contains(b->getName() + " Solo Trim")) << b->getName();
      types.push_back(bus(*b, "Type").getValueAsLong());
    }
    types.insert(types.end(), masters.size(), 3);
    EXPECT_EQ(monitoring.find("Output Solo Types").getAttributes().find("AudioValue").getValueAsLongArray(), types);
  }

  void bussesPublishEvenAndVcasStartWithEveryBusOn() {
    EXPECT_EQ(channel("1 Bus").getAttributes().find("Even").getValueAsLong(), 0);
    EXPECT_EQ(channel("2 Bus").getAttributes().find("Even").getValueAsLong(), 1);
    const auto vcas = ofType(*mixer_, L"VCA");
    ASSERT_FALSE(vcas.empty());
    for (mixer::Channel* b : ofType(*mixer_, L"Bus"))
      EXPECT_EQ(assign(*vcas.front(), b->getName() + " On/Off", "Value").getValueAsLong(), 1) << b->getName();
  }

  // A bus's type, width and pan following decide which of an input's sends to
  // it are usable; the solo types follow the type.
  void validityFollowsTheBusFormat() {
    struct Case {
      std::int32_t type, width, follow;
      std::int32_t onOff, send, point, position, pan;
    };
    const Case cases[] = {
        {2, 1, 0, 0, 0, 0, 0, 0},  // an input cannot feed a type-2 bus
        {0, 1, 0, 1, 1, 1, 1, 0},  // mono: no pan
        {0, 2, 0, 1, 1, 1, 1, 1},  // stereo: pan
        {0, 2, 1, 1, 1, 1, 1, 0},  // stereo following the channel's pan
        {1, 1, 0, 1, 0, 1, 1, 0},  // type 1: positions only
        {1, 2, 0, 1, 0, 1, 1, 0},
    };
    mixer::Channel& b = channel("3 Bus");
    const auto busses = ofType(*mixer_, L"Bus");
    const std::size_t index = std::find(busses.begin(), busses.end(), &b) - busses.begin();
    zelk::Attribute& soloTypes = channel("Monitor")
                                     .functions()
                                     .find("Monitor Control")
                                     .parameters()
                                     .find("Output Solo Types")
                                     .getAttributes()
                                     .find("AudioValue");
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "type " << c.type << " width " << c.width << " follow " << c.follow);
      format(b, c.type, c.width, c.follow);
      EXPECT_EQ(assign(*input_, "3 Bus On/Off", "Valid").getValueAsLong(), c.onOff);
      EXPECT_EQ(assign(*input_, "3 Bus Send Level", "Valid").getValueAsLong(), c.send);
      EXPECT_EQ(assign(*input_, "3 Bus Point Position", "Valid").getValueAsLong(), c.point);
      EXPECT_EQ(assign(*input_, "3 Bus Position", "Valid").getValueAsLong(), c.position);
      EXPECT_EQ(assign(*input_, "3 Bus Pan", "Valid").getValueAsLong(), c.pan);
      EXPECT_EQ(soloTypes.getValueAsLongArray().at(index), c.type);
    }
    format(b, 0, 1, 0);
  }

  // Attached busses: the second follows the first, a direct change is undone,
  // and after the group splits both are free again.
  void attachedBussesFollowTheFirstUntilTheGroupSplits() {
    mixer::Channel& first = channel("7 Bus");
    mixer::Channel& second = channel("8 Bus");
    first.getAttributes()
        .find("Next Attached Channel")
        .setValue(zelk::ItemReference(static_cast<zelk::GenericItem*>(&second)));
    zelk::Attribute& level1 = assign(*input_, "7 Bus Send Level", "Value");
    zelk::Attribute& level2 = assign(*input_, "8 Bus Send Level", "Value");
    zelk::Attribute& pan1 = assign(*input_, "7 Bus Pan", "AudioValue");
    zelk::Attribute& pan2 = assign(*input_, "8 Bus Pan", "AudioValue");
    level1.setValue(-12.0);
    pan1.setValue(static_cast<std::int32_t>(40));

    format(first, 0, 2, 0);
    EXPECT_DOUBLE_EQ(level2.getValueAsDouble(), -12.0);
    EXPECT_EQ(pan2.getValueAsLong(), 40);
    level1.setValue(-6.0);
    EXPECT_DOUBLE_EQ(level2.getValueAsDouble(), -6.0);
    level2.setValue(0.0);
    EXPECT_DOUBLE_EQ(level2.getValueAsDouble(), -6.0);  // undone at once
    EXPECT_DOUBLE_EQ(level1.getValueAsDouble(), -6.0);

    first.getAttributes().find("Width").setValue(static_cast<std::int32_t>(1));
    level2.setValue(-20.0);
    EXPECT_DOUBLE_EQ(level2.getValueAsDouble(), -20.0);
    level1.setValue(-3.0);
    EXPECT_DOUBLE_EQ(level2.getValueAsDouble(), -20.0);
    first.getAttributes().find("Next Attached Channel").setValue(zelk::ItemReference());
  }

  // "On/Off" follows the aux on/off of a type-0 bus and the group on/off of a
  // type-1 bus, both ways; type 2 couples nothing.
  void onOffFollowsTheOnOffOfTheBusType() {
    mixer::Channel& b = channel("9 Bus");
    zelk::Attribute& onOff = assign(*input_, "9 Bus On/Off", "Value");
    zelk::Attribute& aux = assign(*input_, "9 Bus Aux On/Off", "Value");
    zelk::Attribute& group = assign(*input_, "9 Bus Group On/Off", "Value");
    format(b, 0, 1, 0);
    aux.setValue(static_cast<std::int32_t>(1));
    group.setValue(static_cast<std::int32_t>(0));
    EXPECT_EQ(onOff.getValueAsLong(), 1);

    format(b, 1, 1, 0);  // takes the group's
    EXPECT_EQ(onOff.getValueAsLong(), 0);
    onOff.setValue(static_cast<std::int32_t>(1));
    EXPECT_EQ(group.getValueAsLong(), 1);
    EXPECT_EQ(aux.getValueAsLong(), 1);
    aux.setValue(static_cast<std::int32_t>(0));  // not the coupled one
    EXPECT_EQ(onOff.getValueAsLong(), 1);

    format(b, 0, 1, 0);  // back to the aux's
    EXPECT_EQ(onOff.getValueAsLong(), 0);

    format(b, 2, 1, 0);  // nothing is copied either way
    aux.setValue(static_cast<std::int32_t>(1));
    group.setValue(static_cast<std::int32_t>(0));
    EXPECT_EQ(onOff.getValueAsLong(), 0);
    onOff.setValue(static_cast<std::int32_t>(1));
    EXPECT_EQ(aux.getValueAsLong(), 1);
    EXPECT_EQ(group.getValueAsLong(), 0);
    format(b, 0, 1, 0);
  }

  void aRecalledOnOffReachesBothAuxAndGroup() {
    zelk::Attribute* recalling =
        host_->getAttribute("Status\\Categories\\Snapshot\\Parameters\\Snapshot Being Recalled\\Attributes\\Value");
    ASSERT_NE(recalling, nullptr);
    mixer::Channel& b = channel("10 Bus");
    format(b, 0, 1, 0);
    zelk::Attribute& onOff = assign(*input_, "10 Bus On/Off", "Value");
    zelk::Attribute& aux = assign(*input_, "10 Bus Aux On/Off", "Value");
    zelk::Attribute& group = assign(*input_, "10 Bus Group On/Off", "Value");
    onOff.setValue(static_cast<std::int32_t>(0));
    group.setValue(static_cast<std::int32_t>(0));
    recalling->setValue(static_cast<std::int32_t>(1));
    onOff.setValue(static_cast<std::int32_t>(1));
    recalling->setValue(static_cast<std::int32_t>(0));
    EXPECT_EQ(aux.getValueAsLong(), 1);
    EXPECT_EQ(group.getValueAsLong(), 1);
    onOff.setValue(static_cast<std::int32_t>(0));  // outside a recall only the aux follows
    EXPECT_EQ(aux.getValueAsLong(), 0);
    EXPECT_EQ(group.getValueAsLong(), 1);
  }
};

// The parameters of every model and, on Ke1, the states they start with;
// then, on Ke1, how they follow each bus's format. Those change formats,
// levels and on/off states (what they set stays), so they run last.
using Check = zelktest::ModelCheckOf<BusAssignOnEveryModel>;
const std::vector<std::wstring> kKe1 = {L"Ke1"};
constexpr auto kLast = zelktest::ModelCheckPhase::last;
const zelktest::ModelChecks<BusAssignOnEveryModel> kBusAssignChecks{
    "BusAssign",
    {
        Check{"EveryAssignableChannelGetsOneParameterPerBusAndSuffix",
              &BusAssignOnEveryModel::everyAssignableChannelGetsOneParameterPerBusAndSuffix},
        Check{"BussesPublishEvenAndVcasStartWithEveryBusOn",
              &BusAssignOnEveryModel::bussesPublishEvenAndVcasStartWithEveryBusOn, kKe1},
        Check{"ValidityFollowsTheBusFormat", &BusAssignOnEveryModel::validityFollowsTheBusFormat, kKe1, kLast},
        Check{"AttachedBussesFollowTheFirstUntilTheGroupSplits",
              &BusAssignOnEveryModel::attachedBussesFollowTheFirstUntilTheGroupSplits, kKe1, kLast},
        Check{"OnOffFollowsTheOnOffOfTheBusType", &BusAssignOnEveryModel::onOffFollowsTheOnOffOfTheBusType, kKe1,
              kLast},
        Check{"ARecalledOnOffReachesBothAuxAndGroup", &BusAssignOnEveryModel::aRecalledOnOffReachesBothAuxAndGroup,
              kKe1, kLast},
    }};

}  // namespace busassign_models
