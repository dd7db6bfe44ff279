// Effects in a core tree: the engines' parameters, slots, algorithms, tap
// tempo and effect numbers, and the equalisers an effect makes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreTreeFixture.h"
#include "EffectEngineImpl.h"

namespace {

using Entry = coretest::TableStandIn::Entry;

// Fixture for the effect tests. The tests that look at core values fill `tables` and build the
// mixer and core effects first, then call readMapping(), then root.initialise(host), and read the
// results from "CoreValue". The helpers give the mixer and core parameters distinct starting
// values, so a number found afterwards shows where it came from.
struct Effects : coretest::CoreTreeFixture, ::testing::Test {
  // A mixer effect with its inputs, tap tempo, switches and the algorithms
  // "Hall" (eight slots) and "Delay" (a time and a tempo).
  mixer::Effect& addMixerEffect(const std::string& name, const std::wstring& algorithm) {
    mixer::Effect& effect = mixer.effects().add(name);
    mixer::Functions& f = effect.functions();
    coretest::addAudioValue(f, "Effect Inputs", "Left", std::int32_t{3});
    coretest::addAudioValue(f, "Effect Inputs", "Right", std::int32_t{4});
    coretest::addAudioValue(f, "Tap Tempo", "Tap", std::int32_t{0});
    coretest::addAudioValue(f, "Tap Tempo", "Tap Indication", std::int32_t{0});
    // Parameter "P" + i starts with the value i, so a slot bound to the wrong parameter shows up
    // as a wrong core value.
    for (int i = 0; i < 8; ++i) coretest::addAudioValue(f, "Hall", "P" + std::to_string(i), std::int32_t{i});
    // Starts at 0, which is no number of "Hall" or "Delay" in putTables(). The 10 and 11 checked
    // later can therefore only have been written by the engine side.
    coretest::addAudioValue(f, "Hall", "Effect ID", std::int32_t{0});
    coretest::addAudioValue(f, "Delay", "Time", std::int32_t{20});
    // A tempo of 500 ms is 25 ticks of the "20ms" timer; the blink test counts on this value.
    coretest::addAudioValue(f, "Delay", "Tempo", std::int32_t{500});
    coretest::addAudioValue(f, "Delay", "Effect ID", std::int32_t{0});
    effect.getAttributes().add("Algorithm", algorithm);
    effect.getAttributes().add("On/Off", std::int32_t{1});
    effect.getAttributes().add("Mix/Wet", std::int32_t{50});
    return effect;
  }
  core::EffectEngineImpl& addEngine(core::Effect& effect, const std::string& name) {
    core::EffectEngine& engine = effect.effectEngines().add(name);
    for (const char* target : {"Target left", "Target right"}) {
      // The targets are added by hand before initialise(), so they take indices 0 and 1 ahead of
      // the parameters the engine builds itself.
      core::Parameter& p = engine.parameters().add(target);
      p.getAttributes().add("Resolution", std::int32_t{18});
      // -1 differs from the mixer inputs 3 and 4, so a core value of 3 proves that the target
      // follows its input.
      p.getAttributes().add("AudioValue", std::int32_t{-1});
    }
    // An unchecked cast: it holds as long as the core tree creates EffectEngineImpl objects in
    // add().
    return static_cast<core::EffectEngineImpl&>(engine);
  }
  // Fills the tables an engine looks up by name. "Effect Types" gives each algorithm its number,
  // and the table named like the algorithm lists one address and one conversion table per slot.
  // Passing 13 for hallEntries makes "Hall" longer than the twelve slots.
  void putTables(std::int32_t hallEntries = 8) {
    tables.put("Effect Types", {{10, "Hall"}, {11, "Delay"}});
    tables.put("Effect Parameter", {{100, "Mode Address"}, {1, "Mode"}, {101, "Effect ID Address"}});
    tables.put(coretest::TableStandIn::counting("Effect Bypass", 2));
    // 101 entries cover the indices 0 to 100, so the "Mix/Wet" value 50 lies inside the table.
    tables.put(coretest::TableStandIn::counting("Mix Wet", 101));
    tables.put(coretest::TableStandIn::counting("Conv", 100));
    tables.put(coretest::TableStandIn::counting("DelayTempo60000_12bpm_1000", 1001));
    std::vector<Entry> hall;
    // Slot i gets the address 0x200 + i, so an address read back names the table row it was taken
    // from.
    for (std::int32_t i = 0; i < hallEntries; ++i) hall.push_back({0x200 + i, "Conv"});
    tables.put("Hall", hall);
    // The second entry pairs with the "Tempo" parameter, whose conversion table is the tempo one;
    // the refusal test later recognises this row by its address 0x301.
    tables.put("Delay", {{0x300, "Conv"}, {0x301, "DelayTempo60000_12bpm_1000"}});
  }
  static std::int32_t longOf(core::Parameter& p, const char* attribute) {
    return p.getAttributes().find(attribute).getValueAsLong();
  }
  // Finds a parameter by name and returns the implementation type, because source() and table()
  // are called on it in the tests below.
  static core::ParameterImpl& param(core::EffectEngineImpl& engine, const std::string& name) {
    return static_cast<core::ParameterImpl&>(engine.parameters().find(name));
  }
};

TEST_F(Effects, AnEngineBuildsItsParametersAndBindsTheSlotsOfItsAlgorithm) {
  putTables();
  mixer::Effect& fx = addMixerEffect("FX 1", L"Hall");
  core::EffectEngineImpl& engine = addEngine(processor().effects().add("Rack 1"), "Engine");
  // The number is there as soon as the engine is added, before any mapping is read or the tree
  // initialised.
  EXPECT_EQ(engine.effectNumber(), 0);
  readMapping("");
  // The two 18-bit targets take a word each, then 32 fields of 16 bits 16 words.
  EXPECT_EQ(root.initialise(host), 18);

  std::vector<std::string> names;
  // Starts at 2 to skip the two targets. The ten names are the four fixed pairs followed by the
  // first slot's pair, each with the address before its value.
  for (std::size_t i = 2; i < 12; ++i) names.push_back(engine.parameters().getAt(i).getName());
  EXPECT_EQ(names, (std::vector<std::string>{"Mode Address", "Mode", "Effect ID Address", "Effect ID",
                                             "Effect Bypass Address", "Effect Bypass", "Mix Address", "Mix",
                                             "0 Address", "0"}));
  // Two targets, eight fixed parameters and twelve slots with an address and a value each make 34.
  EXPECT_EQ(engine.parameters().getCount(), 2u + 8u + 24u);
  EXPECT_EQ(longOf(param(engine, "Target left"), "CoreValue"), 3);
  // 100 and, below, 1 are the indices under which "Effect Parameter" lists these two names.
  EXPECT_EQ(longOf(param(engine, "Mode Address"), "CoreValue"), 100);
  EXPECT_EQ(longOf(param(engine, "Mode"), "CoreValue"), 1);
  EXPECT_EQ(longOf(param(engine, "Mix"), "CoreValue"), 50);
  EXPECT_EQ(longOf(param(engine, "Effect ID"), "CoreValue"), 10);
  // "Delay" is not the chosen algorithm, yet its "Effect ID" is filled in too: the number is
  // written to the algorithm's mixer function whether or not it is selected.
  EXPECT_EQ(fx.functions().find("Delay").parameters().find("Effect ID").getAttributes().find("AudioValue")
                .getValueAsLong(), 11);
  // Address, table name and value are checked together, since a slot is bound correctly only if
  // all three come from the same row and parameter.
  for (std::size_t i = 0; i < 8; ++i) {
    const std::string slot = std::to_string(i);
    EXPECT_EQ(longOf(param(engine, slot + " Address"), "CoreValue"), static_cast<std::int32_t>(0x200 + i));
    EXPECT_EQ(param(engine, slot).getAttributes().find("Table").getValueAsString(), L"Conv");
    EXPECT_EQ(longOf(param(engine, slot), "CoreValue"), static_cast<std::int32_t>(i));
  }
  // The slots past the table follow nothing; the core-value pass passed them over.
  for (std::size_t i = 8; i < 12; ++i) {
    const std::string slot = std::to_string(i);
    EXPECT_EQ(param(engine, slot).source(), nullptr) << i;
    EXPECT_EQ(longOf(param(engine, slot + " Address"), "CoreValue"), 0);
    EXPECT_EQ(param(engine, slot).getAttributes().find("Table").getValueAsString(), L"");
  }
  // A mixer slot value reaches its core value through its table.
  fx.functions().find("Hall").parameters().find("P2").getAttributes().find("AudioValue").setValue(std::int32_t{42});
  EXPECT_EQ(longOf(param(engine, "2"), "CoreValue"), 42);
}

TEST_F(Effects, AddressesPassUnchangedAndAnEmptyTableNameRemovesTheTable) {
  putTables();
  addMixerEffect("FX 1", L"Hall");
  core::EffectEngineImpl& engine = addEngine(processor().effects().add("Rack 1"), "Engine");
  readMapping("");
  root.initialise(host);
  core::ParameterImpl& address = param(engine, "Effect Bypass Address");
  // 3136 lies far past the end of every table in putTables(), so it could not come out unchanged
  // if an address were converted through one of them.
  address.getAttributes().find("AudioValue").setValue(std::int32_t{3136});
  EXPECT_EQ(longOf(address, "CoreValue"), 3136);

  core::ParameterImpl& slot = param(engine, "0");
  // Checked first so that the null pointer below shows a removal and not a table that was never
  // there.
  EXPECT_NE(slot.table(), nullptr);
  // Writing the attribute is enough; the parameter drops its table at once, without another
  // initialise().
  slot.getAttributes().find("Table").setValue(std::wstring());
  EXPECT_EQ(slot.table(), nullptr);
}

TEST_F(Effects, ATempoAlgorithmAtStartBlinksFromTheFirstTickAndTapsSetTheTempo) {
  putTables();
  mixer::Effect& fx = addMixerEffect("FX 1", L"Delay");
  core::EffectEngineImpl& engine = addEngine(processor().effects().add("Rack 1"), "Engine");
  readMapping("");
  root.initialise(host);
  zelk::Attribute& indication =
      fx.functions().find("Tap Tempo").parameters().find("Tap Indication").getAttributes().find("AudioValue");
  auto& tick = events.timers.event("20ms");
  tick.fire();
  EXPECT_EQ(indication.getValueAsLong(), 1);  // 500 ms: on for five ticks of 25
  // These five ticks make six with the one above. The indication is on for ticks 1 to 5 and goes
  // off on the sixth.
  for (int i = 0; i < 5; ++i) tick.fire();
  EXPECT_EQ(indication.getValueAsLong(), 0);

  // Another algorithm without tempo: the blink stops, taps change nothing.
  fx.getAttributes().find("Algorithm").setValue(std::wstring(L"Hall"));
  // The number changes from that of "Delay" to that of "Hall", which shows that the switch was
  // carried out before the taps are tried.
  EXPECT_EQ(longOf(param(engine, "Effect ID"), "CoreValue"), 10);
  // The tempo of the algorithm just left is watched, because a tap side still holding the old
  // parameter would write there.
  zelk::Attribute& tempo = fx.functions().find("Delay").parameters().find("Tempo").getAttributes().find("AudioValue");
  const std::int32_t before = tempo.getValueAsLong();
  zelk::Attribute& tap = fx.functions().find("Tap Tempo").parameters().find("Tap").getAttributes().find("AudioValue");
  // The tap value starts at 0, so 1, 2 and 3 are three real changes, each of which counts as a
  // press.
  for (int i = 1; i <= 3; ++i) tap.setValue(i);
  EXPECT_EQ(tempo.getValueAsLong(), before);
  for (int i = 0; i < 30; ++i) tick.fire();
  EXPECT_EQ(indication.getValueAsLong(), 0);
}

TEST_F(Effects, AnAlgorithmTableLongerThanTheSlotsIsRefused) {
  // The effect starts with "Delay", whose two entries fit, so initialise() succeeds and the long
  // "Hall" table is met only when the algorithm is switched.
  putTables(13);
  addMixerEffect("FX 1", L"Delay");
  core::EffectEngineImpl& engine = addEngine(processor().effects().add("Rack 1"), "Engine");
  readMapping("");
  root.initialise(host);
  mixer::Effect& fx = mixer.effects().find("FX 1");
  // The exception leaves through setValue(), so the engine handles the change inside that call and
  // the caller who sets the attribute has to expect it.
  EXPECT_THROW(fx.getAttributes().find("Algorithm").setValue(std::wstring(L"Hall")), core::AlgorithmTableTooLong);
  EXPECT_EQ(longOf(param(engine, "1 Address"), "CoreValue"), 0x301);  // the delay's slots stay
}

TEST_F(Effects, EnginesPairWithMixerEffectsByNumberCountedPerCore) {
  putTables();
  addMixerEffect("FX 1", L"Hall");
  addMixerEffect("FX 2", L"Delay");
  core::Effect& rack = processor().effects().add("Rack 1");
  core::EffectEngineImpl& a = addEngine(rack, "A");
  core::EffectEngineImpl& b = addEngine(rack, "B");
  // Numbers follow the order in which the engines are added. A gets 0 and pairs with "FX 1", B
  // gets 1 and pairs with "FX 2".
  EXPECT_EQ(a.effectNumber(), 0);
  EXPECT_EQ(b.effectNumber(), 1);
  readMapping("");
  root.initialise(host);
  // 10 is "Hall" and 11 is "Delay", so each engine took the algorithm of its own mixer effect.
  EXPECT_EQ(longOf(param(a, "Effect ID"), "CoreValue"), 10);
  EXPECT_EQ(longOf(param(b, "Effect ID"), "CoreValue"), 11);

  // A second core counts from 0 again, so its engines find the mixer's first effects.
  core::CoreImpl second;
  core::Board& board = second.boards().add("Board");
  core::EffectEngine& again = board.processors().add("DSP").effects().add("Rack").effectEngines().add("A");
  EXPECT_EQ(static_cast<core::EffectEngineImpl&>(again).effectNumber(), 0);
}

TEST_F(Effects, GraphicEqualizersFollowTheAlgorithmOnlyWhenTheMixerHasTheEffect) {
  // Only one of the two algorithms used below has a number here. "Graphic EQ +6/-6" can still be
  // followed, as its mapping table and mixer function exist.
  tables.put("Effect Types", {{0, "Graphic EQ +15/-15"}});
  // The mixer gets only the "2 Bus" effect, while the core gets a "5 Bus" one as well, which stays
  // without a partner.
  mixer::Effect& geq = mixer.effects().add("2 Bus Graphic Equalizer");
  coretest::addAudioValue(geq.functions(), "Effect Inputs", "Input", std::int32_t{9});
  // The values 7 and, in the other function, 8 tell which algorithm's "Band 1" the core parameter
  // is linked to.
  coretest::addAudioValue(geq.functions(), "Graphic EQ +15/-15", "Band 1", std::int32_t{7});
  coretest::addAudioValue(geq.functions(), "Graphic EQ +15/-15", "Effect ID", std::int32_t{-1});
  coretest::addAudioValue(geq.functions(), "Graphic EQ +6/-6", "Band 1", std::int32_t{8});
  zelk::Attribute& algorithm = geq.getAttributes().add("Algorithm", std::wstring(L"Graphic EQ +15/-15"));
  for (const char* name : {"2 Bus Graphic Equalizer", "5 Bus Graphic Equalizer"}) {
    core::Function& f = processor().effects().add(name).functions().add("GraphicEQ");
    for (const char* p : {"EQ Input", "Band 1"}) {
      core::Parameter& parameter = f.parameters().add(p);
      parameter.getAttributes().add("Resolution", std::int32_t{18});
      parameter.getAttributes().add("AudioValue", std::int32_t{0});
    }
  }
  // Builds one mapping table whose core function carries the algorithm's name, although the
  // function in the core tree is called "GraphicEQ". The table is thus picked by the algorithm and
  // not by the function's own name.
  const auto table = [](const std::string& name) {
    return "<ParameterMappings><CoreFunction>" + name + "</CoreFunction><ParameterMapping><CoreParameter>Band 1"
           "</CoreParameter><MixerFunction>" + name + "</MixerFunction><MixerParameter>Band 1</MixerParameter>"
           "</ParameterMapping></ParameterMappings>";
  };
  readMapping("", table("Graphic EQ +15/-15") + table("Graphic EQ +6/-6"));
  root.initialise(host);
  core::Function& linked = processor().effects().getAt(0).functions().getAt(0);
  EXPECT_EQ(longOf(linked.parameters().find("Band 1"), "CoreValue"), 7);
  EXPECT_EQ(longOf(linked.parameters().find("EQ Input"), "CoreValue"), 9);
  algorithm.setValue(std::wstring(L"Graphic EQ +6/-6"));
  // Calls update() so that the core value is computed again from the newly linked source before it
  // is read.
  linked.parameters().find("Band 1").update();
  EXPECT_EQ(longOf(linked.parameters().find("Band 1"), "CoreValue"), 8);
  algorithm.setValue(std::wstring(L"Unlisted"));  // keeps the links
  linked.parameters().find("Band 1").update();
  EXPECT_EQ(longOf(linked.parameters().find("Band 1"), "CoreValue"), 8);
  // The effect the mixer lacks keeps its own values.
  core::Function& alone = processor().effects().getAt(1).functions().getAt(0);
  // 0 is the value given when the parameter was added; with no mixer effect of that name,
  // initialise() neither links it nor fails.
  EXPECT_EQ(longOf(alone.parameters().find("Band 1"), "CoreValue"), 0);
}

}  // namespace
