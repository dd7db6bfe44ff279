// Virtual GPIOs on a small tree of the test's own that stands in for the
// mixer's effects: ports found by the host's search, contacts copied both ways.

#include <gtest/gtest.h>

#include <memory>

#include "gpio_fixture.h"
#include "platform/debug_output.h"
#include "zelk/Attribute.h"
#include "zelk/PluginObject.h"
#include "zelktest/plugin_stub.h"
#include "zelktest/test_host.h"

namespace {

using gpiotest::portNames;
using Names = std::vector<std::string>;

// Adds nothing to the item interface, so one node type can stand for an effect, a function and a
// parameter alike.
class TreeNodeInterface : public zelk::ItemInterface<zelk::ItemReference> {};

class TreeNode;
// TreeNode is just declared here, because a node holds its TreeNodes by value and the collection
// in turn owns nodes. That is why add is defined below TreeNode and not in the class.
class TreeNodes final : public GenericCollectionImpl<
                            CollectionImpl<zelk::CollectionInterface<TreeNodeInterface>, TreeNodeInterface, TreeNode>> {
 public:
  explicit TreeNodes(std::string name) : name_(std::move(name)) {}
  const std::string& getName() const override { return name_; }
  TreeNode& add(const std::string& name, const std::string& children);

 private:
  std::string name_;
};

// An item with one child collection of the given name.
class TreeNode final : public GenericItemImpl<ItemImpl<TreeNodeInterface, zelk::ItemReference, 1>, 1, 0> {
 public:
  TreeNode(const std::string& name, const std::string& children) : GenericItemImpl(name), children_(children) {}
  TreeNodes& children() { return children_; }
  // The index is ignored, since a node has exactly one child collection.
  const zelk::GenericCollection& getCollection(std::size_t) const override { return children_; }
  zelk::GenericCollection& getCollection(std::size_t) override { return children_; }
  using GenericItemImpl::searchCollections;
  // The collection is searched under the name it was built with, so the same class answers to
  // "Functions" below an effect and to "Parameters" below a function.
  void searchCollections(zelk::ConstSearch& search) const override {
    children_.searchCollection(children_.getName(), search);
  }
  void searchCollections(zelk::Search& search) override { children_.searchCollection(children_.getName(), search); }

 private:
  TreeNodes children_;
};

// make_unique needs the complete TreeNode. The returned reference lets addEffect chain its calls
// down the tree.
TreeNode& TreeNodes::add(const std::string& name, const std::string& children) {
  return append(std::make_unique<TreeNode>(name, children));
}

// "Mixer\Effects\<effect>\Functions\<function>\Parameters\<parameter>\Attributes\AudioValue".
class MixerStandIn final : public zelktest::PluginStub<> {
 public:
  MixerStandIn() : PluginStub(L"Mixer") {}
  void search(zelk::Search& search) override {
    zelk::requirePluginElement(search, "Mixer");
    static_cast<zelk::GenericItem&>(root_).search(search);
  }
  // An effect with a "Tap Tempo" function (or another one), its two values
  // holding value.
  void addEffect(const std::string& name, const std::string& function, std::int32_t value = 0) {
    // Each add names the new node and the collection below it, and children() steps into that
    // collection. The chain therefore ends in the "Parameters" of the new function.
    TreeNodes& parameters = root_.children().add(name, "Functions").children().add(function, "Parameters").children();
    for (const char* parameter : {"Tap Indication", "Tap"}) {
      parameters.add(parameter, "none").getAttributes().add("AudioValue", value);
    }
  }
  // The effect index counts all effects of the mixer, also those without a tap function. Function
  // 0 is the one function that addEffect creates per effect.
  zelk::Attribute& value(std::size_t effect, const char* parameter) {
    TreeNode& node = static_cast<TreeNode&>(root_.children().getAt(effect));
    TreeNode& function = static_cast<TreeNode&>(node.children().getAt(0));
    return function.children().find(parameter).getAttributes().find("AudioValue");
  }
  // Public, so that a test can build a branch that addEffect cannot, such as one with a string
  // value.
  TreeNode root_{"Mixer", "Effects"};
};

class VirtualGPIOs : public gpiotest::GPIOFixture {
 protected:
  // The base is constructed before host_, so it receives the address of a host that does not exist
  // yet. The mixer is added in the body, when both members are complete.
  VirtualGPIOs() : GPIOFixture(&host_) { host_.add(mixer_); }
  // The virtual GPIO goes before the tree its ports listen to.
  ~VirtualGPIOs() override { root_.removeVirtual("FX Tap"); }
  gpio::GPIOPort& port(gpio::GPIOVirtual& virtualGPIO, std::size_t index) { return virtualGPIO.ports().getAt(index); }
  zelk::Attribute& contact(gpio::GPIOVirtual& virtualGPIO, std::size_t index) {
    return port(virtualGPIO, index).getAttributes().find("Contact");
  }

  // Both members are destroyed after the destructor's body but before the base with root_. Ports
  // still present at that point would outlive the attributes they listen to.
  zelktest::TestHost host_;
  MixerStandIn mixer_;
};

// Contacts 0 to 3 are the inputs and 4 to 7 the outputs, so the pair of tap effect n has the
// contacts n - 1 and n + 3. "EQ 1" sits at mixer index 2 and gets no ports, which moves the later
// effects: "Delay 3" is tap 3 at index 3, "Delay 4" tap 4 at index 4.
TEST_F(VirtualGPIOs, FxTapGetsAPortPairPerTapTempoEffectAndCopiesBothWays) {
  for (const char* effect : {"Delay 1", "Delay 2", "EQ 1", "Delay 3", "Delay 4"}) {
    mixer_.addEffect(effect, effect[0] == 'E' ? "Graphic EQ" : "Tap Tempo", 1);
  }
  gpio::GPIOVirtual* tap = root_.addVirtual("FX Tap");
  ASSERT_NE(tap, nullptr);
  EXPECT_EQ(tap->getName(), "VGPIO:FX Tap");
  EXPECT_EQ(portNames(tap->ports()),
            (Names{"IP:VGPI:FX Tap 1", "IP:VGPI:FX Tap 2", "IP:VGPI:FX Tap 3", "IP:VGPI:FX Tap 4", "OP:VGPO:FX Tap 1",
                   "OP:VGPO:FX Tap 2", "OP:VGPO:FX Tap 3", "OP:VGPO:FX Tap 4"}));
  EXPECT_EQ(port(*tap, 4).getAttributes().find("Label").getValueAsString(), L"OP:VGPO:FX Tap 1");
  // The mixer's values start at 1 while the contacts read 0: adding the virtual GPIO copies no
  // current value.
  for (std::size_t i = 0; i < 8; ++i)
    EXPECT_EQ(contact(*tap, i).getValueAsLong(), 0) << i;
  // The fourth effect with a tap is the mixer's fifth.
  mixer_.value(4, "Tap Indication").setValue(std::int32_t{0});
  // The value began at 1, so the step through 0 makes this set a real change.
  mixer_.value(4, "Tap Indication").setValue(std::int32_t{1});
  EXPECT_EQ(contact(*tap, 3).getValueAsLong(), 1);
  // Contact 7 is the output of the same effect, whose target is "Tap".
  contact(*tap, 7).setValue(std::int32_t{0});
  contact(*tap, 7).setValue(std::int32_t{1});
  EXPECT_EQ(mixer_.value(4, "Tap").getValueAsLong(), 1);
  // Contact 0 is an input, yet setting it writes back: "Tap Indication" of the first effect goes
  // from its initial 1 to 0.
  contact(*tap, 0).setValue(std::int32_t{1});
  contact(*tap, 0).setValue(std::int32_t{0});
  EXPECT_EQ(mixer_.value(0, "Tap Indication").getValueAsLong(), 0);
  // An output does not follow its target.
  mixer_.value(1, "Tap").setValue(std::int32_t{0});
  EXPECT_EQ(contact(*tap, 5).getValueAsLong(), 0);
  root_.removeVirtual("FX Tap");
  EXPECT_EQ(root_.virtuals().size(), 0U);
  // Gone ports no longer listen.
  mixer_.value(0, "Tap Indication").setValue(std::int32_t{1});
}

// An unknown name gives null and leaves the list alone, so the size stays 1 for the portless "FX
// Tap".
TEST_F(VirtualGPIOs, WithoutEffectsFxTapHasNoPorts) {
  gpio::GPIOVirtual* tap = root_.addVirtual("FX Tap");
  ASSERT_NE(tap, nullptr);
  EXPECT_EQ(tap->ports().getCount(), 0U);
  EXPECT_EQ(root_.addVirtual("No Such Virtual"), nullptr);
  EXPECT_EQ(root_.virtuals().size(), 1U);
}

// The target holds a string while the contact is a long, so neither direction can copy. The setter
// must not see that failure: the contact keeps its 1 and the trace names the port.
TEST_F(VirtualGPIOs, AWrongTypedTargetIsTracedAndTheSetStands) {
  TreeNodes& parameters =
      mixer_.root_.children().add("Odd", "Functions").children().add("Tap Tempo", "Parameters").children();
  zelk::Attribute& indication =
      parameters.add("Tap Indication", "none").getAttributes().add("AudioValue", std::wstring(L"on"));
  gpio::GPIOVirtual* tap = root_.addVirtual("FX Tap");
  // The function has "Tap Indication" but no "Tap", so one port appears instead of a pair.
  ASSERT_EQ(tap->ports().getCount(), 1U);
  plat::DebugOutputCapture trace;
  EXPECT_NO_THROW(contact(*tap, 0).setValue(std::int32_t{1}));
  EXPECT_EQ(contact(*tap, 0).getValueAsLong(), 1);
  EXPECT_NE(trace.text().find(L"IP:VGPI:FX Tap 1"), std::wstring::npos);
  EXPECT_NO_THROW(indication.setValue(std::wstring(L"off")));
  EXPECT_EQ(indication.getValueAsString(), L"off");
}

// Uses a root of its own, so the extra type "Lost" does not reach the fixture's root_. The host
// knows the mixer alone, so the path's first element "Nowhere" finds no plug-in; the exception
// leaves addVirtual and no entry stays behind.
TEST_F(VirtualGPIOs, APathOfNoStartedPlugInFailsTheAdd) {
  gpio::GPIOImpl root;
  auto definitions = std::make_unique<gpio::GPIODefinitions>();
  definitions->readFolder(gpiotest::xmlService(), gpiotest::shippedFolder("gpio"));
  definitions->virtuals.read(gpiotest::xmlService(),
                             write("v.xml",
                                   "<Virtuals><Virtual><Type>Lost</Type><TypeLabel>V</TypeLabel><Ports><Output>"
                                   "<Name>VGPIO OUT</Name><VirtualContact>Nowhere\\X\\Attributes\\Y</VirtualContact>"
                                   "</Output></Ports></Virtual></Virtuals>"));
  root.useDefinitions(std::move(definitions), &host_);
  EXPECT_THROW(root.addVirtual("Lost"), zelk::InvalidSearchString);
  EXPECT_EQ(root.virtuals().size(), 0U);
}

}  // namespace
