// The dynamic and graphic equalisers: which mapping tables their functions
// are linked with, their inputs, the effect identifiers, and the graphic
// equaliser following the mixer's "Algorithm".

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MixerStandIn.h"
#include "core/Equalizers.h"

namespace {

// A core function that records what the equaliser asks of it.
class RecordingFunction final : public core::EqualizerFunction {
 public:
  explicit RecordingFunction(std::string name) : name_(std::move(name)) {}
  const std::string& functionName() const override { return name_; }
  // Keeps every table name in call order but only the last set of mixer functions, so the tests
  // can count links as well as compare them.
  void linkToMixer(mixer::Functions& functions, const std::string& tableName) override {
    links.push_back(tableName);
    linkedTo = &functions;
  }
  // Stores the address only. A null eqInput afterwards means that the equaliser never offered an
  // input.
  void setEqInputSource(zelk::Attribute& source) override { eqInput = &source; }

  std::vector<std::string> links;
  mixer::Functions* linkedTo = nullptr;
  zelk::Attribute* eqInput = nullptr;

 private:
  std::string name_;
};

// Fixture with one dynamic and one graphic equaliser effect in a mixer tree. The tests construct
// equalisers on a RecordingFunction and check what it was told. The mixer functions that carry an
// "Effect ID" are left to the tests that need them.
struct Equalizers : ::testing::Test {
  // Members are initialised in the order they are declared, so the tree has to stand before the
  // references into it below.
  mixer::OwnedMixer mixerTree = mixer::createMixerTree();
  mixer::Mixer& mixer = *mixerTree;
  coretest::TablesStandIn tables;
  mixer::Effect& dynamicEq = mixer.effects().add("1 DynamicEQ");
  mixer::Effect& graphicEq = mixer.effects().add("2 Bus Graphic Equalizer");
  // The values 3 and 4 play no part; the tests compare the addresses of the two input attributes.
  zelk::Attribute& dynamicInput = coretest::addAudioValue(dynamicEq.functions(), "Effect Inputs", "Input", 3);
  zelk::Attribute& graphicInput = coretest::addAudioValue(graphicEq.functions(), "Effect Inputs", "Input", 4);
  zelk::Attribute& algorithm = graphicEq.getAttributes().add("Algorithm", std::wstring(L"Graphic EQ +15/-15"));

  Equalizers() {
    // The numbers 0 and 7 are the ones expected in the "Effect ID" parameters of the two graphic
    // algorithms.
    tables.put("Effect Types", {{0, "Graphic EQ +15/-15"}, {1, "DynamicEQ"}, {7, "Graphic EQ +6/-6"}});
  }
  std::int32_t effectId(mixer::Effect& effect, const std::string& function) {
    return effect.functions().find(function).parameters().find("Effect ID").getAttributes().find("AudioValue")
        .getValueAsLong();
  }
};

TEST_F(Equalizers, DynamicFunctionsAreOfferedBothTablesAndOnlyTheMainOneTakesTheInput) {
  // The two functions differ only in name, and that name decides which of them receives the input.
  RecordingFunction main("DynamicEQ"), meter("DynamicEQMeter");
  core::DynamicEqualizer first(main, mixer.effects(), "1 DynamicEQ");
  core::DynamicEqualizer second(meter, mixer.effects(), "1 DynamicEQ");
  // Order matters in this comparison: the main table is offered before the meter table, to either
  // function.
  const std::vector<std::string> both{"DynamicEQ", "DynamicEQMeter"};
  EXPECT_EQ(main.links, both);
  EXPECT_EQ(meter.links, both);
  EXPECT_EQ(main.linkedTo, &dynamicEq.functions());
  EXPECT_EQ(main.eqInput, &dynamicInput);
  // The meter function is linked to both tables like the main one but gets no input source.
  EXPECT_EQ(meter.eqInput, nullptr);
}

TEST_F(Equalizers, GraphicFollowsTheAlgorithmUntilItIsGone) {
  // -1 stands for "not yet written". 0 would not do, as it is the real number of this algorithm.
  coretest::addAudioValue(graphicEq.functions(), "Graphic EQ +15/-15", "Effect ID", -1);
  coretest::addAudioValue(graphicEq.functions(), "Graphic EQ +6/-6", "Effect ID", -1);
  RecordingFunction function("GraphicEQ");
  {
    // The inner block ends the equaliser's life while the function and the attribute live on,
    // which the last change of the algorithm below relies on.
    core::GraphicEqualizer eq(function, mixer.effects(), "2 Bus Graphic Equalizer", tables);
    EXPECT_EQ(function.eqInput, &graphicInput);
    EXPECT_EQ(effectId(graphicEq, "Graphic EQ +15/-15"), 0);
    // Both numbers are written during construction, though only "Graphic EQ +15/-15" is selected
    // at that point.
    EXPECT_EQ(effectId(graphicEq, "Graphic EQ +6/-6"), 7);
    EXPECT_EQ(function.links, (std::vector<std::string>{"Graphic EQ +15/-15"}));

    algorithm.setValue(std::wstring(L"Graphic EQ +6/-6"));
    algorithm.setValue(std::wstring(L"Graphic EQ +6/-6"));  // unchanged: no relink
    algorithm.setValue(std::wstring(L"Graphic EQ +15/-15"));
    // One link from the construction and two from three assignments, because the repeated value
    // causes none. Going back to the first algorithm links again; earlier links are not
    // remembered.
    EXPECT_EQ(function.links, (std::vector<std::string>{"Graphic EQ +15/-15", "Graphic EQ +6/-6",
                                                        "Graphic EQ +15/-15"}));
  }
  algorithm.setValue(std::wstring(L"Graphic EQ +6/-6"));  // would reach a deleted equaliser
  // Still three: the change after the block was not passed on to the function.
  EXPECT_EQ(function.links.size(), 3u);
}

TEST_F(Equalizers, AMissingPieceFailsTheConstructionAndLeavesNoSubscription) {
  RecordingFunction function("GraphicEQ");
  EXPECT_THROW(core::GraphicEqualizer(function, mixer.effects(), "9 Bus Graphic Equalizer", tables),
               zelk::NotFoundException);
  EXPECT_THROW(core::DynamicEqualizer(function, mixer.effects(), "2 DynamicEQ"), zelk::NotFoundException);

  // A function that fails its link: the algorithm no longer reaches it.
  struct Failing final : core::EqualizerFunction {
    const std::string& functionName() const override { return name; }
    // Throws another type than the NotFoundException of a failed lookup, so the test can tell that
    // the construction got as far as linking.
    void linkToMixer(mixer::Functions&, const std::string&) override { throw std::runtime_error("link"); }
    void setEqInputSource(zelk::Attribute&) override {}
    std::string name = "GraphicEQ";
  } failing;
  // This test adds no mixer function for either algorithm. Since the link's own error is expected,
  // their absence must not end the construction earlier.
  EXPECT_THROW(core::GraphicEqualizer(failing, mixer.effects(), "2 Bus Graphic Equalizer", tables),
               std::runtime_error);
  // When a constructor throws, the destructor of that object does not run, so the subscription has
  // to be undone by members already built. If it were left, this assignment would call into an
  // object that no longer exists.
  EXPECT_NO_THROW(algorithm.setValue(std::wstring(L"Graphic EQ +6/-6")));
}

}  // namespace
