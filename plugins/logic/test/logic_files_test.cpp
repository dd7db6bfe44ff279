// The six rule files on fixture files of each test's own, over the real Xml,
// Mixer, VirtualDesk and PhysicalDesk plug-ins with small trees the test
// fills and one-shot timers it advances by hand: which rules become links for
// which items, the placeholders, values with delays and contexts, the valid
// and pack rules, group mode, the rules left out and the faults that end the
// start, hibernation and a stop with delays pending.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "LogicRules.h"
#include "events/Events.h"
#include "mixer/Mixer.h"
#include "physicaldesk/PhysicalDesk.h"
#include "platform/text.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Attribute.h"
#include "zelktest/manual_events.h"
#include "zelktest/program_folder.h"
#include "zelktest/test_host.h"

namespace logicfilestest {

// The body goes in unescaped, which lets calls nest into a tree, but text holding a character
// special to XML has to arrive already escaped; the less-than operator is passed as "&lt;" for
// that reason.
std::string tag(const std::string& name, const std::string& body) {
  return "<" + name + ">" + body + "</" + name + ">";
}

// The element name decides how the path is read: "Condition" takes a full path from the host,
// while "VirtualBayCondition" takes one relative to the bay the link is built for.
std::string condition(const std::string& element, const std::string& attribute, const std::string& op,
                      const std::string& value, const std::string& extra = "") {
  return tag(element, tag("Operation", op) + tag("Value", value) + tag("Attribute", attribute) + extra);
}

// The last context of each change an attribute saw (-1: none, else the long).
struct Contexts : zelk::AttributeEventSink {
  // The sink registers itself for its whole lifetime and keeps a reference, so the attribute must
  // outlive it. The tests hold it as a local, which is gone before TearDown releases the plug-ins.
  explicit Contexts(zelk::Attribute& a) : attribute(a) { attribute.addEventSink(this); }
  ~Contexts() { attribute.removeEventSink(this); }
  void attributeChanged(zelk::Attribute&, const zelk::Attribute& context) override {
    // A context of some other type than long is also recorded as -1, so a long context of -1 could
    // not be told from none. The tests use 1 for the context they expect.
    seen.push_back(context.getType() == zelk::kTypeLong ? context.getValueAsLong() : -1);
  }
  zelk::Attribute& attribute;
  std::vector<std::int32_t> seen;
};

// Each pair is the file name and the root element. The root element is also the key under which a
// test hands its rules to start().
const char* const kFiles[][2] = {
    {"StaticLogic.xml", "StaticLogic"},     {"VirtualBaysLogic.xml", "VirtualBaysLogic"},
    {"ChannelsLogic.xml", "ChannelsLogic"}, {"StripsLogic.xml", "StripsLogic"},
    {"EffectsLogic.xml", "EffectsLogic"},   {"PhysicalStripsLogic.xml", "PhysicalStripsLogic"},
};

class LogicFiles : public testing::Test {
 protected:
  void SetUp() override {
    // The directory has to be set before the plug-ins start. It belongs to the same program folder
    // that start() later writes the rule files into.
    host.mainDirectory = program.mainDirectory();
    host.startTestPlugins();
    host.add(manual);
    mixer = mixer::findMixer(host);
    desk = virtualdesk::findVirtualDesk(host);
    physical = physicaldesk::findPhysicalDesk(host);
    // A failed assertion here leaves SetUp at once and googletest skips the test body, so no test
    // runs on a null plug-in. TearDown still runs.
    ASSERT_NE(mixer, nullptr);
    ASSERT_NE(desk, nullptr);
    ASSERT_NE(physical, nullptr);
    addChannel("Input 1", "Input", true);
    // "Input 2" shares its type with "Input 1" but has no function "Input". That difference lets a
    // test see what a rule does on a channel lacking what the rule names.
    addChannel("Input 2", "Input", false);
    addChannel("VCA 1", "VCA", true);
    // The two Dazedazo bays differ only in the case of their type, which shows whether types are
    // compared exactly. The Rovudivado bay mostly serves as the source of conditions and as the
    // target of static rules.
    for (const auto& [name, type] : std::vector<std::pair<std::string, std::wstring>>{
             {"Dazedazo 1", L"Dazedazo"}, {"Dazedazo 2", L"dazedazo"}, {"Rovudivado 1", L"Rovudivado"}}) {
      zelk::Attributes& a = desk->bays().add(name).getAttributes();
      a.add("Bay Type", type);
      // The mapping modes begin at -1, a value no rule here writes, so an untouched attribute can
      // be told from one that a link set to 0.
      a.add("SoloSelectMappingMode", std::int32_t{-1});
      a.add("TouchMappingMode", std::int32_t{-1});
      // Zero makes every condition of the form "Solo Mode == 1" false when the rules start, so a
      // test chooses the moment it becomes true.
      a.add("Solo Mode", std::int32_t{0});
      a.add("Name Shown", std::wstring());
      a.add("MonitorStrip", zelk::ItemReference());
    }
    for (const char* name : {"Input 1", "Input 2"}) {
      virtualdesk::Strip& strip = desk->strips().add(name);
      strip.getAttributes().add("Type", std::wstring(L"Input"));
      strip.getAttributes().add("IsFXInserted", std::int32_t{0});
      strip.buttons().add("Flat 1").getAttributes().add("Value", std::int32_t{0});
    }
    for (const char* name : {"Gain 1", "Gain 2"}) {
      virtualdesk::Effect& effect = desk->effects().add(name);
      effect.getAttributes().add("Type", std::wstring(L"Gain"));
      effect.getAttributes().add("Level", std::int32_t{0});
      // All effect buttons begin at 0, so the rules that wait for a button to be 1 do not fire
      // during the start.
      for (const char* button : {"Fader Moving", "Flat 1"})
        effect.buttons().add(button).getAttributes().add("Value", std::int32_t{0});
    }
    physicaldesk::Bay& bay = physical->bays().add("Fader Bay 1");
    for (const char* name : {"Strip 1", "Strip 2"}) {
      physicaldesk::Strip& strip = bay.strips().add(name);
      strip.getAttributes().add("Type", std::wstring(L"Fader"));
      for (const char* button : {"TACTRONIX 1", "TACTRONIX TOUCH 114", "TACTRONIX TOUCH 214", "TACTRONIX TOUCH 314"})
        strip.buttons().add(button).getAttributes().add("Value", std::int32_t{0});
    }
  }

  void TearDown() override {
    // The rules are stopped before the plug-ins are released, because their links refer to
    // attributes those plug-ins own. This also runs after a start that returned false or threw.
    rules.stop();
    host.releaseAll();
  }

  // Names need not be unique: one test adds a second "VCA 1" to see which of the two a path
  // reaches. Without withInput the channel still gets its "Assign" function, so pack rules can be
  // built on it.
  void addChannel(const std::string& name, const char* type, bool withInput) {
    mixer::Channel& channel = mixer->channels().add(name);
    channel.getAttributes().add("Type", plat::widenBytes(type));
    channel.getAttributes().add("Enabled", std::int32_t{-1});
    channel.getAttributes().add("Name", plat::widenBytes(name));
    if (withInput) {
      mixer::Function& input = channel.functions().add("Input");
      input.getAttributes().add("Selection", std::int32_t{0});
      for (const char* parameter : {"Corvel Gain", "Selected Input"}) {
        zelk::Attributes& a = input.parameters().add(parameter).getAttributes();
        a.add("AudioValue", std::int32_t{0});
        // Valid starts at -1 so that both results of a valid rule, 0 and 1, show up as a change.
        a.add("Valid", std::int32_t{-1});
      }
    }
    mixer::Function& assign = channel.functions().add("Assign");
    assign.getAttributes().add("Bus On/Off 1-16 AudioValue", std::int32_t{0});
    for (int bus = 1; bus <= 3; ++bus)
      assign.parameters().add(std::to_string(bus) + " Bus On/Off").getAttributes().add("AudioValue", std::int32_t{0});
  }

  // Writes the six files (those not given empty) and starts the rules.
  bool start(std::map<std::string, std::string> bodies) {
    // All six files are rewritten on each call, so a test that starts twice does not read rules
    // left from its first start. Indexing the map adds an empty body for a file not given, which
    // is why it is taken by value. A misspelt key is silently ignored, as only the names in kFiles
    // are looked up.
    for (const auto& file : kFiles)
      program.write(std::string("system/logic/") + file[0], "<?xml version=\"1.0\"?>" + tag(file[1], bodies[file[1]]));
    // There are two ways to fail: a rule without a name makes this return false, while a valid
    // rule whose condition cannot be resolved throws std::runtime_error through it.
    return rules.start(host);
  }

  zelk::Attribute& bayAttribute(const std::string& bay, const std::string& name) {
    return desk->bays().find(bay).getAttributes().find(name);
  }
  zelk::Attribute& channelAttribute(const std::string& channel, const std::string& function,
                                    const std::string& parameter, const std::string& name) {
    mixer::Function& f = mixer->channels().find(channel).functions().find(function);
    // An empty parameter selects an attribute of the function itself, such as "Selection", the
    // same meaning an empty Parameter element has in the rules.
    return parameter.empty() ? f.getAttributes().find(name) : f.parameters().find(parameter).getAttributes().find(name);
  }
  zelk::Attribute& effectButton(const std::string& effect, const std::string& button) {
    return desk->effects().find(effect).buttons().find(button).getAttributes().find("Value");
  }
  zelk::Attribute& physicalButton(const std::string& strip, const std::string& button) {
    return physical->bays()
        .find("Fader Bay 1")
        .strips()
        .find(strip)
        .buttons()
        .find(button)
        .getAttributes()
        .find("Value");
  }
  // This counts the one-shot timers held by the event plug-in, whereas rules.pendingTimers() is
  // the rules' own count. Checking here proves that a stopped timer is really gone from the
  // plug-in and not just forgotten by the rules.
  std::size_t runningTimers() { return manual.events().oneTimeTimerEvents().size(); }

  zelktest::ProgramFolder program;
  zelktest::TestHost host;
  zelktest::ManualEvents manual;
  mixer::Mixer* mixer = nullptr;
  virtualdesk::VirtualDesk* desk = nullptr;
  physicaldesk::PhysicalDesk* physical = nullptr;
  // Declared last so that it is destroyed first, while the host, the timers and the program folder
  // it was started with still exist.
  logic::LogicRules rules;
};

// A full path from the host down to the bay's attributes, ending in a separator; callers append
// just the attribute name.
const std::string kRovudivado = "VirtualDesk\\Bays\\Rovudivado 1\\Attributes\\";

// --- Static and virtual-bay rules ----------------------------------------------------------------------------------

TEST_F(LogicFiles, StaticRulesNamingAPluginNotLoadedAreLeftOutAndTheOthersBuilt) {
  // With no conditions and only a Failure, this rule writes its value once at the start and has
  // nothing that could trigger it again.
  const std::string rule =
      tag("LogicMapping", tag("Name", "Default Rovudivado Touch Mapping Mode") +
                              tag("Target", kRovudivado + "TouchMappingMode") + tag("Failure", "3"));
  const std::string automation =
      tag("LogicMapping",
          tag("Name", "Automation") + tag("Target", "Automation\\Running\\Attributes\\Value") + tag("Failure", "1"));
  // Here the target exists and only the condition names a plug-in that is not loaded. That alone
  // is enough to drop the rule, so "Solo Mode" gets no link.
  const std::string guiCondition = tag(
      "LogicMapping", tag("Name", "Gui") + tag("Target", kRovudivado + "Solo Mode") + tag("Success", "1") +
                          tag("Conditions", condition("Condition", "GuiControls\\X\\Attributes\\Value", "==", "1")));
  // The plug-in is loaded this time but has no such bay, so the path fails one level further down.
  const std::string nowhere =
      tag("LogicMapping",
          tag("Name", "Nowhere") + tag("Target", "VirtualDesk\\Bays\\Nobay\\Attributes\\X") + tag("Failure", "1"));
  // The good rule stands between the others, so the test also shows that a dropped rule does not
  // stop the reading of those after it. One link remains of four rules.
  ASSERT_TRUE(start({{"StaticLogic", automation + rule + guiCondition + nowhere}}));
  EXPECT_EQ(rules.linkCounts().staticLinks, 1u);
  EXPECT_EQ(bayAttribute("Rovudivado 1", "TouchMappingMode").getValueAsLong(), 3) << "the failure is written at start";
  // A value set by hand has to stand, since no condition exists whose change would make the link
  // write its 3 again.
  bayAttribute("Rovudivado 1", "TouchMappingMode").setValue(std::int32_t{1});
  EXPECT_EQ(bayAttribute("Rovudivado 1", "TouchMappingMode").getValueAsLong(), 1) << "and never again";
}

TEST_F(LogicFiles, ARuleWithoutNameInAnyFileEndsTheStart) {
  const std::map<std::string, std::string> nameless = {
      {"StaticLogic", tag("LogicMapping", tag("Target", kRovudivado + "Solo Mode") + tag("Failure", "1"))},
      {"VirtualBaysLogic",
       tag("VirtualBayLogic", tag("Type", "Dazedazo") +
                                  tag("VirtualBayLogicMappings", tag("VirtualBayLogicMapping", tag("Failure", "1"))))},
      {"ChannelsLogic",
       tag("ChannelLogic",
           tag("Type", "Input") + tag("ChannelLogicMappings", tag("ChannelLogicMapping", tag("AttributePath", "X"))))},
      {"StripsLogic",
       tag("StripLogic",
           tag("Type", "Input") + tag("StripLogicMappings", tag("StripLogicMapping", tag("AttributePath", "X"))))},
      {"EffectsLogic",
       tag("EffectLogic",
           tag("Type", "Gain") + tag("EffectLogicMappings", tag("EffectLogicMapping", tag("AttributePath", "X"))))},
      {"PhysicalStripsLogic",
       tag("PhysicalStripLogic",
           tag("Type", "Fader") + tag("StripLogicMappings", tag("StripLogicMapping", tag("AttributePath", "X"))))},
  };
  // Each pass puts one nameless rule into one file and leaves the other five empty, so a false
  // result can only come from the file named in the trace.
  for (const auto& [file, body] : nameless) {
    SCOPED_TRACE(file);
    EXPECT_FALSE(start({{file, body}}));
    // The rules are brought back to a stopped state even though the start failed, so the next pass
    // begins from nothing.
    rules.stop();
  }
}

TEST_F(LogicFiles, ABayRuleGivesOneLinkPerBayOfExactlyItsType) {
  // The rule mixes both kinds of condition, and both must hold for the Success. With the control
  // bay's and the own bay's "Solo Mode" at 0 the target gets 0, with only the control bay's at 1
  // it stays 0, and with both at 1 it becomes 2.
  const std::string rule =
      tag("VirtualBayLogic",
          tag("Type", "Dazedazo") +
              tag("VirtualBayLogicMappings",
                  tag("VirtualBayLogicMapping",
                      tag("Name", "Solo Mode") + tag("Target", "Attributes\\SoloSelectMappingMode") +
                          tag("Success", "2") + tag("Failure", "0") +
                          tag("VirtualBayConditions",
                              condition("Condition", kRovudivado + "Solo Mode", "==", "1") +
                                  condition("VirtualBayCondition", "Attributes\\Solo Mode", "==", "1")))));
  ASSERT_TRUE(start({{"VirtualBaysLogic", rule}}));
  EXPECT_EQ(rules.linkCounts().virtualBayLinks, 1u);
  EXPECT_EQ(bayAttribute("Dazedazo 1", "SoloSelectMappingMode").getValueAsLong(), 0);
  EXPECT_EQ(bayAttribute("Dazedazo 2", "SoloSelectMappingMode").getValueAsLong(), -1) << "'dazedazo' is not its type";
  bayAttribute("Rovudivado 1", "Solo Mode").setValue(std::int32_t{1});
  EXPECT_EQ(bayAttribute("Dazedazo 1", "SoloSelectMappingMode").getValueAsLong(), 0);
  bayAttribute("Dazedazo 1", "Solo Mode").setValue(std::int32_t{1});
  EXPECT_EQ(bayAttribute("Dazedazo 1", "SoloSelectMappingMode").getValueAsLong(), 2);
}

// A static rule on the control bay's "TouchMappingMode" while its "Solo Mode" is 1.
std::string staticRuleOnSoloMode(const std::string& success) {
  // The caller passes a complete Success element, so it can hold plain text or a Value with a
  // Delay or Context. There is no Failure, so nothing is written while "Solo Mode" is 0 and the
  // target keeps its -1.
  return tag("LogicMapping", tag("Name", "static") + tag("Target", kRovudivado + "TouchMappingMode") + success +
                                 tag("Conditions", condition("Condition", kRovudivado + "Solo Mode", "==", "1")));
}

// An effect rule of the type "Gain" on an attribute of each effect while one
// of its buttons is 1.
std::string effectRuleOnButton(const std::string& target, const std::string& success, const std::string& button,
                               bool useAsTrigger) {
  // The leading "*" in a path stands for the effect the link belongs to, so one rule gives each
  // "Gain" effect a link on its own button and its own target.
  const std::string test = tag("Operation", "==") + tag("Value", "1") + (useAsTrigger ? tag("UseAsTrigger", "") : "") +
                           tag("StripParameter", tag("AttributePath", "*\\Buttons\\" + button + "\\Attributes\\Value"));
  return tag("EffectLogic",
             tag("Type", "Gain") + tag("EffectLogicMappings",
                                       tag("EffectLogicMapping",
                                           tag("Name", "effect") + tag("StripParameter", tag("AttributePath", target)) +
                                               success + tag("StripConditions", tag("StripCondition", test)))));
}

// A Success with Value, Context and Delay has no delay; its context is
// carried only in the strip, effect and physical-strip scopes.
TEST_F(LogicFiles, ASuccessWithContextHasNoDelayAndCarriesItsContextOnlyInTheStripScopes) {
  const std::string success = tag(
      "Success", tag("Value", "260") + tag("Context", tag("Type", "Long") + tag("Value", "1")) + tag("Delay", "1000"));
  const std::string staticRule = staticRuleOnSoloMode(success);
  const std::string effectRule = effectRuleOnButton("*\\Attributes\\Level", success, "Flat 1", false);
  // Both sinks are attached before the start, so a write made while the links are built would be
  // recorded too. The lists of exactly one entry below therefore also prove that the start wrote
  // nothing to either target.
  Contexts staticTarget(bayAttribute("Rovudivado 1", "TouchMappingMode"));
  Contexts effectTarget(desk->effects().find("Gain 1").getAttributes().find("Level"));
  ASSERT_TRUE(start({{"StaticLogic", staticRule}, {"EffectsLogic", effectRule}}));
  bayAttribute("Rovudivado 1", "Solo Mode").setValue(std::int32_t{1});
  effectButton("Gain 1", "Flat 1").setValue(std::int32_t{1});
  EXPECT_EQ(bayAttribute("Rovudivado 1", "TouchMappingMode").getValueAsLong(), 260) << "written at once";
  EXPECT_EQ(staticTarget.seen, std::vector<std::int32_t>{-1});
  EXPECT_EQ(desk->effects().find("Gain 1").getAttributes().find("Level").getValueAsLong(), 260);
  EXPECT_EQ(effectTarget.seen, std::vector<std::int32_t>{1});
  // The Delay of 1000 in the same Success started no timer, which agrees with both values being
  // there without the clock having been advanced.
  EXPECT_EQ(runningTimers(), 0u);
}

TEST_F(LogicFiles, HibernationPhaseTwoStopsTheStaticTimersAndStopStopsEveryTimer) {
  const std::string staticRule = staticRuleOnSoloMode(tag("Success", tag("Value", "1") + tag("Delay", "500")));
  // "Gain n Fader Moving Off": the touch flag falls back one second after it was last set.
  const std::string effectRule =
      effectRuleOnButton("*\\Buttons\\Fader Moving\\Attributes\\Value",
                         tag("Success", tag("Value", "0") + tag("Delay", "1000")), "Fader Moving", true);
  ASSERT_TRUE(start({{"StaticLogic", staticRule}, {"EffectsLogic", effectRule}}));
  bayAttribute("Rovudivado 1", "Solo Mode").setValue(std::int32_t{1});
  effectButton("Gain 1", "Fader Moving").setValue(std::int32_t{1});
  effectButton("Gain 2", "Fader Moving").setValue(std::int32_t{1});
  // One timer belongs to the static rule and one to each of the two effects, as every effect has
  // its own link and its own delay.
  EXPECT_EQ(rules.pendingTimers(), 3u);
  // Phase 1 leaves all three delays running; only phase 2 drops the static one and keeps the two
  // of the effects.
  rules.prepareHibernate(1);
  EXPECT_EQ(rules.pendingTimers(), 3u);
  rules.prepareHibernate(2);
  EXPECT_EQ(rules.pendingTimers(), 2u);
  // At 999 ms the static delay of 500 ms would long have ended, while the effects' delay of 1000
  // ms is one step short. The next millisecond completes it.
  manual.advance(999);
  EXPECT_EQ(effectButton("Gain 1", "Fader Moving").getValueAsLong(), 1);
  manual.advance(1);
  EXPECT_EQ(effectButton("Gain 1", "Fader Moving").getValueAsLong(), 0) << "the touch flag falls back after 1 s";
  // The start value is still there, so the delay dropped by phase 2 was cancelled and not merely
  // hidden from the count.
  EXPECT_EQ(bayAttribute("Rovudivado 1", "TouchMappingMode").getValueAsLong(), -1);
  // Both effect timers have fired by now, so setting one flag again gives exactly one new timer
  // for stop() to remove.
  effectButton("Gain 2", "Fader Moving").setValue(std::int32_t{1});
  EXPECT_EQ(runningTimers(), 1u);
  rules.stop();
  EXPECT_EQ(runningTimers(), 0u) << "stop leaves no timer behind";
  manual.advance(5000);
  // Five seconds are far beyond the delay, so the flag staying at 1 shows that the stopped timer
  // wrote nothing.
  EXPECT_EQ(effectButton("Gain 2", "Fader Moving").getValueAsLong(), 1);
}

TEST_F(LogicFiles, AnIndirectTargetWithAValueTextIsRefused) {
  // TargetAttribute names an attribute through which the target is found, and such a rule does not
  // accept a fixed text as its Success. The refusal costs only this rule: the start still
  // succeeds, with no static link.
  const std::string rule =
      tag("LogicMapping", tag("Name", "indirect") + tag("TargetAttribute", kRovudivado + "Name Shown") +
                              tag("Success", "VirtualDesk\\Strips\\Input 1"));
  ASSERT_TRUE(start({{"StaticLogic", rule}}));
  EXPECT_EQ(rules.linkCounts().staticLinks, 0u);
}

// --- Channel rules -------------------------------------------------------------------------------------------------

TEST_F(LogicFiles, AChannelRuleIsLeftOutForAChannelWithoutItsFunction) {
  // Two channels have the type "Input" but only "Input 1" has the function, so one link is built
  // and the start goes on. The same lack in the condition of a valid rule ends the start instead.
  const std::string rule =
      tag("ChannelLogic",
          tag("Type", "Input") +
              tag("ChannelLogicMappings",
                  tag("ChannelLogicMapping",
                      tag("Name", "Selected") +
                          tag("MixerParameter", tag("Function", "Input") + tag("Parameter", "Selected Input") +
                                                    tag("Attribute", "AudioValue")) +
                          tag("Failure", "4"))));
  ASSERT_TRUE(start({{"ChannelsLogic", rule}}));
  EXPECT_EQ(rules.linkCounts().channelLinks, 1u);
  EXPECT_EQ(channelAttribute("Input 1", "Input", "Selected Input", "AudioValue").getValueAsLong(), 4);
}

TEST_F(LogicFiles, EnabledChannelComparesEachChannelsOwnNameOnce) {
  // "%channel%" twice: only the first is replaced.
  const std::string rule = tag(
      "ChannelLogic",
      tag("Type", "Input") +
          tag("ChannelLogicMappings",
              tag("ChannelLogicMapping",
                  tag("Name", "Enabled Channel") +
                      tag("MixerParameter", tag("Function", "") + tag("Parameter", "") + tag("Attribute", "Enabled")) +
                      tag("Success", "0") + tag("Failure", "1") +
                      tag("Conditions", condition("Condition", kRovudivado + "Name Shown", "&lt;", "%channel%")))) +
          tag("ChannelLogicMappings",
              tag("ChannelLogicMapping",
                  tag("Name", "Twice") + tag("AttributePath", "Mixer\\Channels\\%channel%\\Attributes\\Name") +
                      tag("Success", "matched") +
                      tag("Conditions",
                          condition("Condition", kRovudivado + "Name Shown", "==", "%channel%%channel%")))));
  // The rule has two ChannelLogicMappings blocks and both are read: the first drives "Enabled",
  // the second "Name". The empty Function and Parameter in the first make it reach an attribute of
  // the channel itself.
  ASSERT_TRUE(start({{"ChannelsLogic", rule}}));
  zelk::Attribute& enabled1 = mixer->channels().find("Input 1").getAttributes().find("Enabled");
  zelk::Attribute& enabled2 = mixer->channels().find("Input 2").getAttributes().find("Enabled");
  EXPECT_EQ(enabled1.getValueAsLong(), 0) << "'' < 'Input 1'";
  bayAttribute("Rovudivado 1", "Name Shown").setValue(std::wstring(L"Input 2"));
  // The comparison is by text and strict. "Input 2" is neither less than "Input 1" nor less than
  // itself, so both channels get the Failure of 1; with "Input 1" shown, only the second channel's
  // test holds and it gets 0.
  EXPECT_EQ(enabled1.getValueAsLong(), 1);
  EXPECT_EQ(enabled2.getValueAsLong(), 1);
  bayAttribute("Rovudivado 1", "Name Shown").setValue(std::wstring(L"Input 1"));
  EXPECT_EQ(enabled2.getValueAsLong(), 0);
  // For "Input 1" the condition value "%channel%%channel%" becomes "Input 1%channel%", so the
  // literal placeholder must be part of the shown text to match.
  bayAttribute("Rovudivado 1", "Name Shown").setValue(std::wstring(L"Input 1%channel%"));
  // The channel is still found as "Input 1" after the write, because the attribute "Name" is
  // separate from the name the item was added under.
  EXPECT_EQ(mixer->channels().find("Input 1").getAttributes().find("Name").getValueAsString(), L"matched");
}

std::string validRule(const std::string& type, const std::string& parameter) {
  // The rule names no attribute for its target, since a valid rule always writes "Valid" of the
  // parameter. Its condition has an empty Parameter and so reads "Selection" of the function
  // itself.
  return tag("ChannelLogic",
             tag("Type", type) +
                 tag("ValidMappings",
                     tag("ValidMapping",
                         tag("Name", "Input " + parameter) +
                             tag("MixerParameter", tag("Function", "Input") + tag("Parameter", parameter)) +
                             tag("ChannelConditions",
                                 tag("ChannelCondition",
                                     tag("Operation", "==") + tag("Value", "2") +
                                         tag("MixerParameter", tag("Function", "Input") + tag("Parameter", "") +
                                                                   tag("Attribute", "Selection")))))));
}

TEST_F(LogicFiles, AValidRuleSetsValidByItsConditions) {
  // A parameter without "Valid": the link keeps its conditions and writes nothing.
  ASSERT_TRUE(start({{"ChannelsLogic", validRule("VCA", "Corvel Gain") + validRule("VCA", "Missing")}}));
  // The type "VCA" has a single channel, and it owns the function "Input", so the condition
  // resolves. "Selection" starts at 0, which is not 2, and so the start already turns the -1 into
  // 0.
  zelk::Attribute& valid = channelAttribute("VCA 1", "Input", "Corvel Gain", "Valid");
  EXPECT_EQ(valid.getValueAsLong(), 0);
  channelAttribute("VCA 1", "Input", "", "Selection").setValue(std::int32_t{2});
  EXPECT_EQ(valid.getValueAsLong(), 1);
  EXPECT_EQ(rules.linkCounts().validLinks, 2u);
}

TEST_F(LogicFiles, AValidConditionNamingWhatAChannelLacksFailsTheStartWithTheRulesName) {
  const std::string rule = validRule("Input", "Corvel Gain");
  try {
    // "Input 2" has no function "Input".
    start({{"ChannelsLogic", rule}});
    ADD_FAILURE() << "the start went on";
  } catch (const std::runtime_error& fault) {
    // The message has to carry both the rule's name, built by validRule() as "Input " plus the
    // parameter, and the channel it failed on, as the rule alone would not tell which of several
    // channels is at fault.
    EXPECT_NE(std::string(fault.what()).find("Input Corvel Gain"), std::string::npos) << fault.what();
    EXPECT_NE(std::string(fault.what()).find("Input 2"), std::string::npos) << fault.what();
  }
}

TEST_F(LogicFiles, PackRulesPackTheirSourcesMaskedAndRefuseFieldsBeyondBit31) {
  std::string sources;
  // The order of the sources fixes their place: with 2 bits per value, bus 1 takes bits 0 and 1,
  // bus 2 bits 2 and 3, bus 3 bits 4 and 5.
  for (int bus = 1; bus <= 3; ++bus)
    sources += tag("SourceAttribute", "Mixer\\Channels\\%channel%\\Functions\\Assign\\Parameters\\" +
                                          std::to_string(bus) + " Bus On/Off\\Attributes\\AudioValue");
  const std::string target = "Mixer\\Channels\\%channel%\\Functions\\Assign\\Attributes\\Bus On/Off 1-16 AudioValue";
  // Seventeen fields of 2 bits need 34 bits, so the last would start at bit 32, beyond a long.
  // Sixteen would just fit.
  std::string seventeen;
  for (int i = 0; i < 17; ++i)
    seventeen += tag("SourceAttribute", "Mixer\\Channels\\%channel%\\Attributes\\Enabled");
  const std::string rule =
      tag("ChannelLogic",
          tag("Type", "VCA") +
              tag("PackMappings",
                  tag("PackMapping", tag("Name", "Bus On/Off 1-16 AudioValue") + tag("BitsPerValue", "2") +
                                         tag("SourceAttributes", sources) + tag("TargetAttribute", target)) +
                      tag("PackMapping", tag("Name", "too wide") + tag("BitsPerValue", "2") +
                                             tag("SourceAttributes", seventeen) + tag("TargetAttribute", target))));
  // The sources are set before the start, so the first value read shows that building the link
  // already packs them: 1 + (1 << 2) = 5.
  channelAttribute("VCA 1", "Assign", "1 Bus On/Off", "AudioValue").setValue(std::int32_t{1});
  channelAttribute("VCA 1", "Assign", "2 Bus On/Off", "AudioValue").setValue(std::int32_t{1});
  ASSERT_TRUE(start({{"ChannelsLogic", rule}}));
  EXPECT_EQ(rules.linkCounts().packLinks, 1u);
  zelk::Attribute& packed = channelAttribute("VCA 1", "Assign", "", "Bus On/Off 1-16 AudioValue");
  EXPECT_EQ(packed.getValueAsLong(), 5);
  channelAttribute("VCA 1", "Assign", "2 Bus On/Off", "AudioValue").setValue(std::int32_t{0});
  EXPECT_EQ(packed.getValueAsLong(), 1);
  // The mask keeps a value from spilling into the neighbouring fields: 5 & 3 is 1, shifted by 4
  // gives 16, and with bus 1 still on the sum is 17, or 0x11.
  channelAttribute("VCA 1", "Assign", "3 Bus On/Off", "AudioValue").setValue(std::int32_t{5});
  EXPECT_EQ(packed.getValueAsLong(), 0x11) << "5 in a 2-bit field sets its bit 0 only";
}

// A search from the host enters the first channel of a name only: a second
// channel of that name packs the first one's sources into the first one's
// target, as it always did.
TEST_F(LogicFiles, PackRulesOfAChannelNamedAsAnEarlierOneReachTheEarlierOne) {
  addChannel("VCA 1", "VCA", false);
  // Looking up the name would return the first "VCA 1", so the new channel is taken by its
  // position at the end.
  mixer::Channel& second = mixer->channels().getAt(mixer->channels().getCount() - 1);
  const std::string rule = tag(
      "ChannelLogic",
      tag("Type", "VCA") +
          tag("PackMappings",
              tag("PackMapping",
                  tag("Name", "Bus On/Off 1-16 AudioValue") + tag("BitsPerValue", "2") +
                      tag("SourceAttributes", tag("SourceAttribute",
                                                  "Mixer\\Channels\\%channel%\\Functions\\Assign\\Parameters\\1 Bus "
                                                  "On/Off\\Attributes\\AudioValue")) +
                      tag("TargetAttribute",
                          "Mixer\\Channels\\%channel%\\Functions\\Assign\\Attributes\\Bus On/Off 1-16 AudioValue"))));
  ASSERT_TRUE(start({{"ChannelsLogic", rule}}));
  // Both channels match the type and each gets a link, but the placeholder turns into the same
  // name for both, so the two links share their source and their target.
  EXPECT_EQ(rules.linkCounts().packLinks, 2u);
  zelk::Attribute& ownTarget = second.functions().find("Assign").getAttributes().find("Bus On/Off 1-16 AudioValue");
  second.functions()
      .find("Assign")
      .parameters()
      .find("1 Bus On/Off")
      .getAttributes()
      .find("AudioValue")
      .setValue(std::int32_t{1});
  // Setting the second channel's own source reaches neither link, so its target keeps 0. The 2 set
  // on the first channel fits its field and arrives unchanged in the first target.
  EXPECT_EQ(ownTarget.getValueAsLong(), 0);
  channelAttribute("VCA 1", "Assign", "1 Bus On/Off", "AudioValue").setValue(std::int32_t{2});
  EXPECT_EQ(channelAttribute("VCA 1", "Assign", "", "Bus On/Off 1-16 AudioValue").getValueAsLong(), 2);
  EXPECT_EQ(ownTarget.getValueAsLong(), 0);
}

// --- Strip, effect and physical-strip rules ------------------------------------------------------------------------

std::string touchRule(const std::string& touch, const std::string& groupMode) {
  // SuccessAttribute makes the link copy the value of another attribute in place of a fixed one.
  // Three such rules aim at the same button, and GroupMode decides how they share it.
  // "%virtualstrip%" is replaced by the name of the physical strip itself.
  return tag(
      "StripLogicMapping",
      tag("Name", touch) + tag("StripParameter", tag("AttributePath", "*\\Buttons\\TACTRONIX 1\\Attributes\\Value")) +
          tag("SuccessAttribute",
              "PhysicalDesk\\Bays\\Fader Bay 1\\Strips\\%virtualstrip%\\Buttons\\" + touch + "\\Attributes\\Value") +
          tag("GroupMode", groupMode));
}

TEST_F(LogicFiles, PhysicalStripTouchesMergeInGroupModeOnly) {
  // The second spelling checks that the mode is matched exactly: "group" counts as no group mode,
  // so each rule writes on its own.
  for (const char* mode : {"Group", "group"}) {
    SCOPED_TRACE(mode);
    std::string mappings;
    for (const char* touch : {"TACTRONIX TOUCH 114", "TACTRONIX TOUCH 214", "TACTRONIX TOUCH 314"})
      mappings += touchRule(touch, mode);
    ASSERT_TRUE(start({{"PhysicalStripsLogic",
                        tag("PhysicalStripLogic", tag("Type", "Fader") + tag("StripLogicMappings", mappings))}}));
    // Three rules on each of two strips.
    EXPECT_EQ(rules.linkCounts().physicalStripLinks, 6u);
    physicalButton("Strip 1", "TACTRONIX TOUCH 114").setValue(std::int32_t{1});
    physicalButton("Strip 1", "TACTRONIX TOUCH 214").setValue(std::int32_t{2});
    // This set repeats the 0 the button already holds and must still reach its link. Without a
    // group the last write wins and the target ends at 0; in a group the 2 survives, and it is not
    // a bitwise or, which would give 3.
    physicalButton("Strip 1", "TACTRONIX TOUCH 314").setValue(std::int32_t{0});
    const bool group = std::string(mode) == "Group";
    EXPECT_EQ(physicalButton("Strip 1", "TACTRONIX 1").getValueAsLong(), group ? 2 : 0);
    EXPECT_EQ(physicalButton("Strip 2", "TACTRONIX 1").getValueAsLong(), 0);
    // Stopping first keeps the resets below from running through the links, so the second pass
    // starts with all four buttons at 0.
    rules.stop();
    for (const char* touch : {"TACTRONIX TOUCH 114", "TACTRONIX TOUCH 214", "TACTRONIX TOUCH 314", "TACTRONIX 1"})
      physicalButton("Strip 1", touch).setValue(std::int32_t{0});
  }
}

TEST_F(LogicFiles, AnEffectsAbsoluteTargetKeepsEffectWhileItsConditionsSubstituteIt) {
  const std::string absoluteTarget =
      tag("EffectLogicMapping", tag("Name", "absolute target") +
                                    tag("AttributePath", "VirtualDesk\\Effects\\%effect%\\Attributes\\Level") +
                                    tag("Failure", "7"));
  const std::string absoluteCondition =
      tag("EffectLogicMapping",
          tag("Name", "absolute condition") + tag("StripParameter", tag("AttributePath", "*\\Attributes\\Level")) +
              tag("Success", "9") +
              tag("StripConditions",
                  tag("StripCondition",
                      tag("Operation", "==") + tag("Value", "1") +
                          tag("AttributePath", "VirtualDesk\\Effects\\%effect%\\Buttons\\Flat 1\\Attributes\\Value"))));
  ASSERT_TRUE(start(
      {{"EffectsLogic",
        tag("EffectLogic", tag("Type", "Gain") + tag("EffectLogicMappings", absoluteTarget + absoluteCondition))}}));
  // Two rules on two effects could give four links. In the target, "%effect%" stays as literal
  // text and matches no effect, so only the two links of the second rule remain.
  EXPECT_EQ(rules.linkCounts().effectLinks, 2u) << "the absolute target names nothing";
  effectButton("Gain 2", "Flat 1").setValue(std::int32_t{1});
  EXPECT_EQ(desk->effects().find("Gain 2").getAttributes().find("Level").getValueAsLong(), 9);
  // The 0 shows two things: the condition of "Gain 1" looked at its own button and not at that of
  // "Gain 2", and the Failure of 7 was not written anywhere on this effect.
  EXPECT_EQ(desk->effects().find("Gain 1").getAttributes().find("Level").getValueAsLong(), 0);
}

}  // namespace logicfilestest
