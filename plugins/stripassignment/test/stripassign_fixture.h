#pragma once

// What the strip-assignment tests share: a host with the real Xml, Status,
// Mixer and VirtualDesk plug-ins on a program folder of the test's own and
// the screens' double; trees the test fills (inputs, VCAs and buses with
// their mixer channels, fader bays "Dazedazo n" and the control bay
// "Rovudivado 1" with their keys); and a strip-logic group of the test's own
// with user banks of empty strip mappings.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "StripAssign.h"
#include "StripAssignConfig.h"
#include "StripAssignmentPerBay.h"
#include "StripSourceInfo.h"
#include "mixer/Mixer.h"
#include "striplogic/StripLogic.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/CollectionImpl.h"
#include "zelk/ItemImpl.h"
#include "zelktest/graphical_ui_double.h"
#include "zelktest/program_folder.h"
#include "zelktest/test_host.h"

namespace stripassigntest {

using stripassignment::StripAssignConfig;

// A node of the strip-logic tree of the test's own: up to two named child
// collections ("Groups"; "Banks"; "BayMappings"; "StripMappings" and
// "TactronixMappings") and attributes.
class TreeNode;
class TreeNodes final : public GenericCollectionImpl<CollectionImpl<striplogic::Banks, striplogic::Bank, TreeNode>> {
 public:
  explicit TreeNodes(std::string name) : name_(std::move(name)) {}
  const std::string& getName() const override { return name_; }
  TreeNode& add(const std::string& name, const std::string& first = "", const std::string& second = "");

 private:
  std::string name_;
};

class TreeNode final : public GenericItemImpl<ItemImpl<striplogic::Bank, striplogic::BankReference, 1>, 2, 0> {
 public:
  TreeNode(const std::string& name, const std::string& first, const std::string& second)
      : GenericItemImpl(name), first_(first), second_(second) {}
  const zelk::GenericCollection& getCollection(std::size_t i) const override { return i == 0 ? first_ : second_; }
  zelk::GenericCollection& getCollection(std::size_t i) override { return i == 0 ? first_ : second_; }
  TreeNodes& first() { return first_; }
  TreeNodes& second() { return second_; }

 private:
  TreeNodes first_;
  TreeNodes second_;
};

// A mode of the strip logic of the test's own, with its "Groups".
class ModeNode final : public GenericItemImpl<ItemImpl<striplogic::Mode, striplogic::ModeReference, 1>, 1, 0> {
 public:
  explicit ModeNode(const std::string& name) : GenericItemImpl(name) {}
  const zelk::GenericCollection& getCollection(std::size_t) const override { return groups_; }
  zelk::GenericCollection& getCollection(std::size_t) override { return groups_; }
  TreeNodes& groups() { return groups_; }

 private:
  TreeNodes groups_{"Groups"};
};

class ModeNodes final : public GenericCollectionImpl<CollectionImpl<striplogic::Modes, striplogic::Mode, ModeNode>> {
 public:
  const std::string& getName() const override { return name_; }
  ModeNode& add(const std::string& name) { return append(std::make_unique<ModeNode>(name)); }

 private:
  std::string name_ = "Modes";
};

// The root of the strip logic of the test's own: its modes only.
class StripLogicRoot final
    : public GenericItemImpl<ItemImpl<striplogic::StripLogic, striplogic::StripLogicReference, 1>, 1, 0> {
 public:
  StripLogicRoot() : GenericItemImpl("StripLogic") {}
  const striplogic::Modes& modes() const override { return modes_; }
  striplogic::Modes& modes() override { return modes_; }
  const zelk::GenericCollection& getCollection(std::size_t) const override { return modes_; }
  zelk::GenericCollection& getCollection(std::size_t) override { return modes_; }
  void virtualStripsOnPhysicalBay(const physicaldesk::Bay&, const std::string&, const std::vector<std::string>&,
                                  std::vector<std::string>&) const override {}
  const physicaldesk::Bay* physicalBayOfVirtualStrip(const std::string&, const std::vector<std::string>&,
                                                     const std::string&) const override {
    return nullptr;
  }
  bool dazedazoVirtualBank(std::string&) const override { return false; }
  ModeNodes& modeNodes() { return modes_; }

 private:
  ModeNodes modes_;
};

struct BayShape {
  std::string name = "Dazedazo 1";
  std::string type = "Dazedazo";
  int strips = 4;
};

class StripAssignFixture : public testing::Test {
 protected:
  static constexpr int kInputs = 96;
  static constexpr int kVcas = 8;
  static constexpr int kBuses = 32;

  void SetUp() override;
  void TearDown() override;

  // A virtual bay with every key the shipped configuration names, its strips
  // with page keys "K1 5" to "K5 5", Select key and lamp.
  virtualdesk::Bay& makeBay(const BayShape& shape);
  // A group of the strip logic's mode with user banks of empty strip
  // mappings ("VirtualStrip", or "VirtualStrip61" too when forward), one
  // bay mapping per bay in the order given.
  TreeNode& makeGroup(const std::string& name, const std::vector<std::string>& banks, const std::vector<BayShape>& bays,
                      bool forward = false);
  // The node as the shipped file describes the kind, for the fixture's bays.
  StripAssignConfig config(const std::string& kind = "Dazedazo") const;

  // A per-bay object set up on bay n of the group; the fault's text in setUpFault.
  std::unique_ptr<stripassignment::StripAssignmentPerBay> makePerBay(const StripAssignConfig& config, TreeNode& group,
                                                                     std::size_t n = 0);

  void press(zelk::Attribute& value);
  zelk::Attribute& bayButton(const std::string& bay, const std::string& button);
  zelk::Attribute& stripButton(const std::string& bay, int strip, const std::string& button);
  zelk::Attribute& stripLed(const std::string& bay, int strip);
  void pressPageKey(const std::string& bay, int strip, int page) { press(stripButton(bay, strip, pageKey(page))); }
  static std::string pageKey(int page) { return "K" + std::to_string(page) + " 5"; }
  void open(const std::string& bay, bool opened = true);
  // The "VirtualStrip" of the group's bank's mapping of bay n, strip s (from 1).
  zelk::Attribute& assignment(TreeNode& group, const std::string& bank, std::size_t n, int strip,
                              const char* name = "VirtualStrip");
  zelk::ItemReference strip(const std::string& name);
  std::string assignedName(zelk::Attribute& assignment);
  zelk::Attribute& screensBay(std::size_t bay, const std::string& name);
  zelk::Attribute& screenStrip(std::size_t bay, int strip, const std::string& name);
  zelk::Attribute& sourceScreen(std::size_t bay, const std::string& name);
  zelk::Attribute& status(const std::string& category, const std::string& parameter, const std::string& name);

  zelktest::ProgramFolder program;
  zelktest::TestHost host;
  zelktest::GraphicalUIDouble screens{5};
  mixer::Mixer* mixer = nullptr;
  virtualdesk::VirtualDesk* desk = nullptr;
  std::unique_ptr<stripassignment::StripSourceInfo> sources;
  std::unique_ptr<stripassignment::StripAssignContext> context;
  StripLogicRoot stripLogic;
  ModeNode* mode = nullptr;
  std::wstring setUpFault;
};

}  // namespace stripassigntest
