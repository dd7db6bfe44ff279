// The plug-in object and its start: the dependency record, the search, both
// core mappings read through the Xml service (with the "_<model>" variant
// and the product filter), their tables, the status entries of the
// core-to-core mapping, a failed start that says why, the self test, and the
// copying of patch-source identifiers by the mappings' tables.

#include <filesystem>
#include <fstream>

#include "CoreTree.h"
#include "ZelkCoreImpl.h"
#include "core_fixture.h"
#include "messagelog/MessageLog.h"
#include "platform/text.h"
#include "status/Status.h"
#include "zelk/Exception.h"
#include "zelk/SearchImpl.h"
#include "zelk_test_env.h"
#include "zelktest/plugin_stub.h"
#include "zelktest/recording_output.h"
#include "zelktest/scratch_folder.h"
#include "zelktest/test_host.h"

// Declared by hand, so the C linkage and the signature must match the definition. The tests take
// the object from the pointer written through the argument and ignore the return value.
extern "C" zelk::Plugin** GetPlugin(zelk::Plugin** plugin);

namespace {

namespace fs = std::filesystem;
using coretest::longOf;

// The host with a DSP configuration of its own.
class Host final : public zelktest::TestHost {
 public:
  // Has to be set before the core is started, as the tests do, because the status entry is checked
  // straight after the start.
  std::wstring dspConfiguration;
  zelk::HostSystemInformation getSystemInformation() override {
    // Takes the base class's answer and replaces one field, so the product set on the host still
    // comes through.
    auto information = TestHost::getSystemInformation();
    information.dspConfiguration = dspConfiguration;
    return information;
  }
};

class RecordingLog final : public messagelog::MessageLog {
 public:
  std::vector<events::LogmessageData> getLogmessages(const messagelog::LogmessageFilter&) override { return {}; }
  std::unique_ptr<messagelog::MessageLogSubscription> subscribe(messagelog::LogmessageSink*,
                                                                const messagelog::LogmessageFilter&) override {
    // No subscription is handed out, so code that subscribes here gets a null pointer and its sink
    // is never called.
    return nullptr;
  }
  void postMessage(const std::int32_t& type, const std::wstring& category, const std::wstring& text) override {
    // Only errors of the category "Core" are kept. That lets the tests demand exactly one text
    // without being disturbed by other messages.
    if (type == messagelog::kError && category == L"Core") texts.push_back(text);
  }
  void clear() override { texts.clear(); }
  std::vector<std::wstring> texts;
};

class LogStandIn final : public zelktest::PluginStub<messagelog::ZelkMessageLog> {
 public:
  // The stub registers under the name that the core lists as its dependency, so the core's
  // messages end up in log.
  LogStandIn() : PluginStub(L"MessageLog") {}
  messagelog::MessageLog& messageLog() override { return log; }
  RecordingLog log;
};

// Several entries exist to trip one rule each: a repeated name, an empty attribute as opposed to
// an absent one, an empty mixer function, a product filter, and a second table for a function that
// already has one. The patch source tables send two sources into the same mixer parameter on
// purpose, and "Osc" points to a system module that the tests do not create.
const char* const kMixerMapping = R"(<CoreToMixerMapping>
  <ParameterMappings>
    <CoreFunction>Fader</CoreFunction>
    <ParameterMapping><CoreParameter>Gain</CoreParameter><MixerFunction>Fader</MixerFunction><MixerParameter>Level</MixerParameter></ParameterMapping>
    <ParameterMapping><CoreParameter>Gain</CoreParameter><MixerFunction>Other</MixerFunction><MixerParameter>Level</MixerParameter></ParameterMapping>
    <ParameterMapping><CoreParameter>On</CoreParameter><MixerFunction>Fader</MixerFunction><MixerParameter>Level</MixerParameter><MixerAttribute>Mute</MixerAttribute></ParameterMapping>
    <ParameterMapping><CoreParameter>Blank</CoreParameter><MixerFunction>Fader</MixerFunction><MixerParameter>Level</MixerParameter><MixerAttribute></MixerAttribute></ParameterMapping>
    <ParameterMapping><CoreParameter>Unused</CoreParameter><MixerFunction></MixerFunction><MixerParameter>Level</MixerParameter></ParameterMapping>
    <ParameterMapping ProductName="Ke5k,Ke7k"><CoreParameter>Wide</CoreParameter><MixerFunction>Fader</MixerFunction><MixerParameter>Width</MixerParameter></ParameterMapping>
  </ParameterMappings>
  <ParameterMappings>
    <CoreFunction>Fader</CoreFunction>
    <ParameterMapping><CoreParameter>Late</CoreParameter><MixerFunction>Fader</MixerFunction><MixerParameter>Level</MixerParameter></ParameterMapping>
  </ParameterMappings>
  <ParameterMappings>
    <CoreFunction>ChannelPatchSources</CoreFunction>
    <ParameterMapping><CoreParameter>Direct</CoreParameter><MixerFunction>Sources</MixerFunction><MixerParameter>Channel Sources</MixerParameter><MixerAttribute>Direct Id</MixerAttribute></ParameterMapping>
  </ParameterMappings>
  <ParameterMappings>
    <CoreFunction>EffectPatchSources</CoreFunction>
    <ParameterMapping><CoreParameter>In L</CoreParameter><MixerFunction>Sources</MixerFunction><MixerParameter>Effect Sources</MixerParameter></ParameterMapping>
    <ParameterMapping><CoreParameter>In R</CoreParameter><MixerFunction>Sources</MixerFunction><MixerParameter>Effect Sources</MixerParameter></ParameterMapping>
  </ParameterMappings>
  <ParameterMappings>
    <CoreFunction>SystemModulePatchSources</CoreFunction>
    <ParameterMapping><CoreParameter>Talk</CoreParameter><MixerFunction>Talkback</MixerFunction><MixerParameter>Source</MixerParameter></ParameterMapping>
    <ParameterMapping><CoreParameter>Osc</CoreParameter><MixerFunction>Oscillator</MixerFunction><MixerParameter>Source</MixerParameter></ParameterMapping>
  </ParameterMappings>
  <ChannelMappings>
    <ChannelMapping><CoreChannel>Input 1</CoreChannel><MixerChannel>Ch 1</MixerChannel></ChannelMapping>
    <ChannelMapping><CoreChannel>Input 1</CoreChannel><MixerChannel>Ch 2</MixerChannel></ChannelMapping>
    <ChannelMapping><CoreChannel>Spare</CoreChannel><MixerChannel></MixerChannel></ChannelMapping>
  </ChannelMappings>
</CoreToMixerMapping>)";

// "Out L" names no attribute and "Out R" does, which covers the default and the explicit case. A
// third output, "Out C", is used by a test and deliberately has no entry.
const char* const kCoreMapping = R"(<CoreToCoreMapping>
  <ChannelMappings>
    <ChannelMapping><CoreChannel>1 Stereo Matrix</CoreChannel><CoreCollectNode>1 Collect</CoreCollectNode></ChannelMapping>
  </ChannelMappings>
  <ParameterMappings>
    <CoreFunction>DistributedMatrixBusCollectPatchSources</CoreFunction>
    <ParameterMapping><CoreParameter>Out L</CoreParameter><CollectParameter>Matrix L</CollectParameter></ParameterMapping>
    <ParameterMapping><CoreParameter>Out R</CoreParameter><CollectParameter>Matrix R</CollectParameter><CollectAttribute>Source</CollectAttribute></ParameterMapping>
  </ParameterMappings>
</CoreToCoreMapping>)";

// Each test gets its own folder with both mapping files and its own host. The core is not started
// by the fixture, so a test can first change files, product or configuration and then call
// startCore.
class PluginTest : public testing::Test {
 protected:
  PluginTest() {
    // Also creates "system", which must exist before the next line can copy a folder into it.
    fs::create_directories(folder_ / "system" / "Core");
    // ZELK_OUT_DIR must be set in the environment. Without options, fs::copy takes the files of
    // the folder but does not descend into subfolders.
    fs::copy(fs::path(std::getenv("ZELK_OUT_DIR")) / "system" / "status", folder_ / "system" / "status");
    write("Core2MixerMappings.xml", kMixerMapping);
    write("Core2CoreMapping.xml", kCoreMapping);
    host_.mainDirectory = plat::fromUtf8(folder_.string());
    host_.product = L"Di6";
  }
  ~PluginTest() override {
    // The core goes before the plug-ins it was started with. Tests that release it themselves set
    // core_ to null so that it is not released twice.
    if (core_ != nullptr) core_->release();
    host_.releaseAll();
  }

  void write(const std::string& name, const std::string& text) {
    // Opening the stream truncates an existing file, so a second write replaces the text. The XML
    // declaration is added here because it has to be the very first thing in the file; texts
    // passed in must not bring their own.
    std::ofstream(folder_ / "system" / "Core" / name) << "<?xml version=\"1.0\"?>\n" << text;
  }

  // Starts Xml, Mixer and Status, then the plug-in object.
  bool startCore() {
    if (host_.getPlugin(L"MessageLog") == nullptr) host_.add(log_);
    // These run before the core because its start reads the mappings through Xml and the later
    // checks need the mixer and the status tree.
    for (const char* path : {zelktest::declared("ZELK_XML_PLUGIN"), zelktest::declared("ZELK_MIXER_PLUGIN"),
                             zelktest::declared("ZELK_STATUS_PLUGIN")}) {
      EXPECT_TRUE(host_.start(zelktest::moduleAt(path).plugin())) << path;
    }
    zelk::Plugin* plugin = nullptr;
    GetPlugin(&plugin);
    // Stored before the start is attempted, so that a core whose start failed can still be
    // released.
    core_ = dynamic_cast<core::ZelkCore*>(plugin);
    return core_->start(host_);
  }
  // The context is reached through the implementation class, since the tests look at the mappings
  // directly. A cast of a reference throws std::bad_cast if the type does not fit, so a mismatch
  // cannot go on unnoticed.
  core::CoreContext& context() { return dynamic_cast<core::CoreImpl&>(core_->core()).context(); }
  // Valid only after startCore, because the plug-in pointer is dereferenced without a check.
  mixer::Mixer& mixerRoot() { return dynamic_cast<mixer::ZelkMixer&>(*host_.getPlugin(L"Mixer")).mixer(); }
  // Looks the entry up again on each call, so no reference is carried over when a test restarts
  // the plug-ins.
  status::Parameter& coreStatus() {
    return dynamic_cast<status::ZelkStatus&>(*host_.getPlugin(L"Status"))
        .status()
        .categories()
        .find("System Information")
        .parameters()
        .find("Core");
  }

  zelktest::ScratchFolder scratch_{"core-plugin"};
  // Refers into scratch_, which must therefore stay declared before it. Being first, scratch_ is
  // also destroyed last, after the host and the log.
  const fs::path& folder_ = scratch_.path();
  Host host_;
  LogStandIn log_;
  core::ZelkCore* core_ = nullptr;
};

TEST_F(PluginTest, DependenciesNameAndSearch) {
  ASSERT_TRUE(startCore());
  const auto record = core_->dependencies();
  std::vector<std::wstring> names;
  for (const auto& dependency : record.dependencies) {
    names.push_back(dependency.name);
    EXPECT_EQ(dependency.kind, PluginDependency::kStrong);
    EXPECT_TRUE(dependency.productFilter.empty());
  }
  // The comparison covers the order too, so a new dependency has to be added here at its place in
  // the list.
  EXPECT_EQ(names, (std::vector<std::wstring>{L"Events", L"MessageLog", L"Mixer", L"Status", L"Tables", L"Xml"}));
  EXPECT_TRUE(record.extendedPlugins.empty());
  EXPECT_TRUE(record.products.empty());
  EXPECT_EQ(core_->name(), L"Core");

  // Gives the search something to find below the board.
  core_->core().boards().add("DSP").getAttributes().add("TaskCount", std::int32_t{2});
  ConstSearchImpl found("Core\\Boards\\DSP\\Attributes\\TaskCount");
  // The cast to const selects the read-only search, which goes with ConstSearchImpl.
  static_cast<const zelk::Plugin&>(*core_).search(found);
  EXPECT_EQ(found.getResults().size(), 1u);
  // The first path differs only in the case of "core", so the root name is matched exactly. The
  // second belongs to another plug-in.
  for (const char* path : {"core\\Boards\\DSP\\Attributes\\TaskCount", "Mixer\\Channels"}) {
    ConstSearchImpl refused(path);
    EXPECT_THROW(static_cast<const zelk::Plugin&>(*core_).search(refused), zelk::InvalidSearchString) << path;
  }

  zelk::Plugin* again = nullptr;
  GetPlugin(&again);
  // As long as the object has not been released, GetPlugin hands out the same one.
  EXPECT_EQ(again, core_);
  // core_ dangles from here until it is assigned again below. The new assignment also makes the
  // destructor release the second object and not the first.
  core_->release();
  GetPlugin(&again);
  core_ = dynamic_cast<core::ZelkCore*>(again);
  // The board added above is gone, so the object is a fresh one and not the old one revived.
  EXPECT_EQ(core_->core().boards().getCount(), 0u);
}

TEST_F(PluginTest, StartWithoutTablesReadsTheMixerMappingByItsRules) {
  ASSERT_TRUE(startCore());
  const core::CoreToMixerMapping& mapping = context().mixerMapping;
  EXPECT_EQ(mapping.modelName, "Di6");
  const core::ParameterMapping* fader = mapping.parameterMapping("Fader");
  ASSERT_NE(fader, nullptr);
  EXPECT_EQ(fader->at("Gain").function, "Fader") << "the first entry of a name stays";
  // An absent MixerAttribute element gives "AudioValue", while the present but empty one of
  // "Blank" stays empty.
  EXPECT_EQ(fader->at("Gain").attribute, "AudioValue");
  EXPECT_EQ(fader->at("On").attribute, "Mute");
  EXPECT_EQ(fader->at("Blank").attribute, "");
  EXPECT_EQ(fader->count("Unused"), 0u) << "an entry without a mixer function";
  EXPECT_EQ(fader->count("Wide"), 0u) << "an entry for other models";
  EXPECT_EQ(fader->count("Late"), 0u) << "a second table of the same function";
  EXPECT_EQ(mapping.parameterMapping("Compressor"), nullptr);

  // Only "Input 2" exists so far, so the mapped "Ch 1" cannot be found yet.
  mixerRoot().channels().add("Input 2");
  try {
    mapping.mixerChannelName("Input 1");
    // FAIL returns from the test and does not throw, so the handler below sees only errors of the
    // mapping.
    FAIL() << "no error";
  } catch (const zelk::NotFoundException& error) {
    EXPECT_NE(error.getMessage().find(L"core channel 'Input 1'"), std::wstring::npos);
    EXPECT_NE(error.getMessage().find(L"mixer channel 'Ch 1'"), std::wstring::npos);
  }
  mixerRoot().channels().add("Ch 1");
  // The same call now succeeds: mixer channels are looked up at each call, not when the file is
  // read. The second entry, "Ch 2", has no effect.
  EXPECT_EQ(mapping.mixerChannelName("Input 1"), "Ch 1");
  // An empty mixer channel means there is none, and the empty name comes back without a lookup or
  // an error.
  EXPECT_EQ(mapping.mixerChannelName("Spare"), "");
  // A channel without an entry falls back to its own name, provided the mixer has a channel of
  // that name. "Input 3" below has neither and throws.
  EXPECT_EQ(mapping.mixerChannelName("Input 2"), "Input 2");
  try {
    mapping.mixerChannelName("Input 3");
    FAIL() << "no error";
  } catch (const zelk::NotFoundException& error) {
    EXPECT_NE(error.getMessage().find(L"core channel 'Input 3'"), std::wstring::npos);
  }
}

TEST_F(PluginTest, ChannelListsByTypeAreKeptOnceFound) {
  ASSERT_TRUE(startCore());
  core::CoreToMixerMapping& mapping = context().mixerMapping;
  // Asked on purpose before there are channels: this empty result must not be kept.
  EXPECT_TRUE(mapping.inputChannels().empty());
  const auto addChannel = [&](const char* name, const wchar_t* type) {
    mixerRoot().channels().add(name).getAttributes().add("Type", std::wstring(type));
  };
  addChannel("Bus 1", L"Bus");
  addChannel("Ch 1", L"Input");
  addChannel("Main", L"Master");
  const auto names = [](const std::vector<mixer::Channel*>& channels) {
    std::vector<std::string> result;
    for (const auto* channel : channels) result.push_back(channel->getName());
    return result;
  };
  EXPECT_EQ(names(mapping.inputChannels()), std::vector<std::string>{"Ch 1"}) << "an empty list is searched again";
  // Masters come before buses, even though "Bus 1" was added before "Main".
  EXPECT_EQ(names(mapping.masterAndBusChannels()), (std::vector<std::string>{"Main", "Bus 1"}));
  addChannel("Ch 2", L"Input");
  addChannel("Bus 2", L"Bus");
  EXPECT_EQ(names(mapping.inputChannels()), std::vector<std::string>{"Ch 1"}) << "a found list is kept";
  // "Bus 2" shows up because the bus list is first searched here; the earlier search for masters
  // and buses together did not fill it.
  EXPECT_EQ(names(mapping.busChannels()), (std::vector<std::string>{"Bus 1", "Bus 2"}));
}

TEST_F(PluginTest, TheModelsVariantFileIsPreferred) {
  // The name is built from the host's product, "Di6". The general file stays in the folder and
  // would map "Input 1" to "Ch 1", so "Ch 9" shows which one was read.
  write("Core2MixerMappings_Di6.xml", R"(<CoreToMixerMapping><ChannelMappings>
    <ChannelMapping><CoreChannel>Input 1</CoreChannel><MixerChannel>Ch 9</MixerChannel></ChannelMapping>
  </ChannelMappings></CoreToMixerMapping>)");
  ASSERT_TRUE(startCore());
  mixerRoot().channels().add("Ch 9");
  EXPECT_EQ(context().mixerMapping.mixerChannelName("Input 1"), "Ch 9");
  // The variant replaces the general file as a whole: its missing parameter tables are not filled
  // in from there.
  EXPECT_EQ(context().mixerMapping.parameterMapping("Fader"), nullptr);
}

TEST_F(PluginTest, AnUnreadableMappingFailsTheStartAndSaysWhy) {
  // In turn a file that does not exist, a wrong root element, and a right root without its channel
  // table. The reason is a piece of text that the message must contain.
  const struct {
    const char* file;
    const char* text;
    const wchar_t* reason;
  } cases[] = {{"Core2MixerMappings.xml", nullptr, L"Core2MixerMappings.xml"},
               {"Core2MixerMappings.xml", "<Mapping/>", L"CoreToMixerMapping"},
               {"Core2CoreMapping.xml", "<CoreToCoreMapping/>", L"ChannelMappings"}};
  for (const auto& c : cases) {
    // Both files are restored in each round, so only the one under test is bad.
    write("Core2MixerMappings.xml", kMixerMapping);
    write("Core2CoreMapping.xml", kCoreMapping);
    if (c.text == nullptr) {
      fs::remove(folder_ / "system" / "Core" / c.file);
    } else {
      write(c.file, c.text);
    }
    log_.log.clear();
    EXPECT_FALSE(startCore()) << c.file;
    ASSERT_EQ(log_.log.texts.size(), 1u) << c.file;
    EXPECT_NE(log_.log.texts[0].find(c.reason), std::wstring::npos) << plat::toUtf8(log_.log.texts[0]);
    // A failed start still leaves an object behind that needs its release before the next round
    // starts another.
    core_->release();
    core_ = nullptr;
    host_.releaseAll();
  }
}

TEST_F(PluginTest, CoreMappingTablesCollectBusesAndStatus) {
  ASSERT_TRUE(startCore());
  core::CoreToCoreMapping& mapping = context().coreMapping;
  EXPECT_EQ(mapping.collectNodeName("1 Stereo Matrix"), "1 Collect");
  // Unlike a mixer channel name, a missing collect node is no error and gives an empty name.
  EXPECT_EQ(mapping.collectNodeName("2 Stereo Matrix"), "");
  ASSERT_NE(mapping.parameterMapping("DistributedMatrixBusCollectPatchSources"), nullptr);
  EXPECT_EQ(mapping.parameterMapping("DistributedMatrixBusCollectPatchSources")->at("Out L").attribute, "AudioValue");
  EXPECT_EQ(mapping.parameterMapping("DistributedMatrixBusCollectPatchSources")->at("Out R").attribute, "Source");

  auto& buses = core_->core().boards().add("DSP").processors().add("P").buses();
  // The decoy has the same name but another type and comes first, so a search by name alone would
  // return the wrong bus.
  buses.add("1 Collect").getAttributes().add("Type", std::wstring(L"Mix"));
  auto& collect = buses.add("1 Collect");
  collect.getAttributes().add("Type", std::wstring(L"DistributedMatrixBusCollect"));
  EXPECT_EQ(mapping.collectBus("1 Collect"), &collect);
  EXPECT_EQ(mapping.collectBus("2 Collect"), nullptr);

  // Patch sources of a stereo matrix reach the collect bus's parameters.
  collect.parameters().add("Matrix L").getAttributes().add("AudioValue", std::int32_t{0});
  collect.parameters().add("Matrix R").getAttributes().add("Source", std::int32_t{0});
  core::PatchSourcesImpl sources;
  // Needed before numbering, since the sources reach the mapping tables through the context.
  sources.setContext(context());
  for (const char* name : {"Out L", "Out R", "Out C"}) sources.add(name).getAttributes().add("Core Id", std::int32_t{0});
  // The three sources get 60, 61 and 62. "Out C" has no table entry, so its identifier is copied
  // nowhere but is still used up, and 63 is next.
  EXPECT_EQ(sources.assignCollectCoreIds(60, "1 Collect"), 63);
  EXPECT_EQ(longOf(collect.parameters().find("Matrix L"), "AudioValue"), 60);
  EXPECT_EQ(longOf(collect.parameters().find("Matrix R"), "Source"), 61);

  auto& expanded = coreStatus().getAttributes().find("Expanded Stereo Busses Mode");
  // Only the value 1 switches the mode on; 2 does not count as true. The attribute is read at each
  // call, so a change takes effect without a new start.
  for (std::int32_t value : {0, 2, 1}) {
    expanded.setValue(value);
    EXPECT_EQ(mapping.expandedStereoBussesMode(), value == 1) << value;
  }
}

TEST_F(PluginTest, EnabledChannelsFollowTheDspConfigurationOnKe5kAndKe7k) {
  // The last case has the 128 channel text but expects 64, because for "Di6" the configuration is
  // not taken into account.
  const struct {
    const wchar_t* model;
    const wchar_t* configuration;
    std::int32_t enabled;
  } cases[] = {{L"Ke7k", L"64ch96kHz", 64}, {L"Ke5k", L"128ch48kHz", 128}, {L"Di6", L"128ch48kHz", 64}};
  for (const auto& c : cases) {
    // Product and configuration must be in place before the start, which works out the entry.
    host_.product = c.model;
    host_.dspConfiguration = c.configuration;
    ASSERT_TRUE(startCore());
    EXPECT_EQ(longOf(coreStatus(), "Enabled channels"), c.enabled) << plat::toUtf8(c.model);
    core_->release();
    core_ = nullptr;
    host_.releaseAll();
  }
  // A configuration text that names neither of the known channel counts gives 0 and no error.
  EXPECT_EQ(core::enabledChannelsFor("Ke7k", L"48ch"), 0);
}

TEST_F(PluginTest, PatchSourceIdentifiersAreCopiedWhereTheTablesSay) {
  ASSERT_TRUE(startCore());
  auto& mixer = mixerRoot();
  auto& direct = mixer.channels().add("Ch 1").functions().add("Sources").parameters().add("Channel Sources");
  direct.getAttributes().add("Direct Id", std::int32_t{0});
  // The order matters: two equalisers come first, so "FX n" sits at index n, and the indexes used
  // below rely on that.
  for (const char* name : {"1 DynamicEQ", "2 DynamicEQ", "FX 2", "FX 3", "FX 4", "FX 5", "FX 6"}) {
    mixer.effects().add(name).functions().add("Sources").parameters().add("Effect Sources").getAttributes().add(
        "AudioValue", std::int32_t{0});
  }
  // "Oscillator" is left out on purpose, to have a copy without a target.
  mixer.systemModules().add("Talkback").parameters().add("Source").getAttributes().add("AudioValue", std::int32_t{0});
  // Reads the value that the copy left in the mixer, not the one held by the source.
  const auto effectSource = [&](std::size_t index) {
    return longOf(mixer.effects().getAt(index).functions().find("Sources").parameters().find("Effect Sources"),
                  "AudioValue");
  };

  core::PatchSourcesImpl channel, effect, group, module;
  for (auto* sources : {&channel, &effect, &group, &module}) sources->setContext(context());
  for (const char* name : {"Direct", "Insert"}) channel.add(name).getAttributes().add("Core Id", std::int32_t{0});
  for (const char* name : {"In L", "In R"}) effect.add(name).getAttributes().add("Core Id", std::int32_t{0});
  // The names repeat because each pair belongs to another effect, and the table is looked up by
  // source name.
  for (const char* name : {"In L", "In R", "In L", "In R", "In L", "In R"})
    group.add(name).getAttributes().add("Core Id", std::int32_t{0});
  for (const char* name : {"Talk", "Osc"}) module.add(name).getAttributes().add("Core Id", std::int32_t{0});

  // "Insert" has no table entry, so it takes 101 without being copied.
  EXPECT_EQ(channel.assignCoreIds(100, false, 0, "Ch 1"), 102);
  EXPECT_EQ(longOf(direct, "Direct Id"), 100);
  // Numbers the one named source and still copies it to the mixer: 300 is used and 301 is next.
  EXPECT_EQ(channel.assignCoreId(300, "Direct", "Ch 1"), 301);
  EXPECT_EQ(longOf(direct, "Direct Id"), 300);

  // The "2" in the name outranks side 0, so the sources get 41 and 43.
  EXPECT_EQ(effect.assignEffectCoreIds("EffectPatchSources", "2 DynamicEQ", 40, true, 0), 44);
  EXPECT_EQ(longOf(effect.getAt(0), "Core Id"), 41);
  EXPECT_EQ(effectSource(1), 43) << "both sources copy into the one mixer parameter, the last stays";
  EXPECT_EQ(effect.assignEffectCoreIds("EffectPatchSources", "1 DynamicEQ", 40, true, 1), 40);
  EXPECT_EQ(longOf(effect.getAt(1), "Core Id"), 42);
  // An effect that the mixer lacks is no error: the sources get 40 and 41 and nothing is copied.
  // The count of log texts further down shows that it is not reported either.
  EXPECT_EQ(effect.assignEffectCoreIds("EffectPatchSources", "No Effect", 40, true, 0), 42);

  // Identifiers 10 to 15 go in pairs to the effects at index 4, 5 and 6. Both sources of a pair
  // write the same parameter, so the second of each remains: 11, 13 and 15.
  EXPECT_EQ(group.assignEffectGroupCoreIds("EffectPatchSources", 10, 4, 3), 16);
  EXPECT_EQ((std::vector<std::int32_t>{effectSource(4), effectSource(5), effectSource(6)}),
            (std::vector<std::int32_t>{11, 13, 15}));

  EXPECT_EQ(module.assignSystemModuleCoreIds(200), 202);
  EXPECT_EQ(longOf(mixer.systemModules().find("Talkback").parameters().find("Source"), "AudioValue"), 200);
  EXPECT_EQ(longOf(module.getAt(1), "Core Id"), 201) << "the missing module skips only the copy";
  // Counts over the whole test so far, so the missing oscillator is the only thing reported as an
  // error.
  ASSERT_EQ(log_.log.texts.size(), 1u);
  EXPECT_NE(log_.log.texts[0].find(L"system module 'Oscillator'"), std::wstring::npos);

  try {
    // A missing channel, in contrast to a missing effect or system module, ends the call with an
    // exception.
    channel.assignCoreIds(100, false, 0, "Ch 7");
    FAIL() << "no error";
  } catch (const zelk::NotFoundException& error) {
    EXPECT_NE(error.getMessage().find(L"channel 'Ch 7'"), std::wstring::npos);
  }
}

TEST_F(PluginTest, UsbModelsNumberEachProcessorFrom256Steps) {
  // The product decides how processors are numbered, so it is set before the start.
  host_.product = L"De2d";
  ASSERT_TRUE(startCore());
  auto& board = core_->core().boards().add("DSP");
  board.getAttributes().add("TaskCount", std::int32_t{1});
  for (int i = 0; i < 4; ++i) {
    auto& io = board.processors().add("P" + std::to_string(i)).ioInterfaces().add("IO");
    // Processor i gets i + 1 sources, so starts derived from the number of sources used before
    // would differ from multiples of 256. The initial -1 would show a source left without a
    // number.
    for (int k = 0; k <= i; ++k) io.patchSources().add("S").getAttributes().add("Core Id", std::int32_t{-1});
  }
  // Numbering happens here, so boards, processors and sources must all be in place by now.
  core_->core().initialise(host_);
  EXPECT_EQ(longOf(board.processors().getAt(2).ioInterfaces().getAt(0).patchSources().getAt(0), "Core Id"), 512);
  // Processor 3 starts at 3 * 256 = 768, and its third source is two further on.
  EXPECT_EQ(longOf(board.processors().getAt(3).ioInterfaces().getAt(0).patchSources().getAt(2), "Core Id"), 770);
}

TEST_F(PluginTest, SelfTestReportsHonestResults) {
  ASSERT_TRUE(startCore());
  zelktest::RecordingOutput output;
  core_->selfTest(output, host_);
  // Compares the complete output, so an additional, missing or reordered line fails the test as
  // well.
  EXPECT_EQ(output.lines, (std::vector<std::wstring>{L"Testing blah: ok", L"second test: ok"}));
}

}  // namespace
