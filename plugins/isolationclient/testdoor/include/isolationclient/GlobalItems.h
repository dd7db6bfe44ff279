#pragma once

// The isolation client's handlers of the isolation root's global items, one
// of each per isolation tree (both read the same items, so each global item
// is handled once per tree with the same result), and the link of an
// isolation channel attribute to its automated attribute.
//
// StripAssign: "INPUT FDR ASSN" and "OUTPUT FDR ASSN" (the fader-strip
// assignments) turn into the "AutoMode" of the strip logic's items of both
// automation trees and of the "Show" tree's "Trigger Button" group.
// TielinesIsolationAndScopeHandler: "TIE LINES" turns into the "AutoMode" of
// the "Show" tree's "Patch Settings", is mirrored to the tie-line page's
// "IsolateAll Active", and holds the tie-line patching while a show loads.
//
// Everything is looked up by name at construction (zelk::NotFoundException
// when missing); destructors unsubscribe. Main thread only.

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "automation/Automation.h"
#include "isolationclient/ClientServices.h"
#include "isolationclient/IsolationItem.h"
#include "zelk/Attribute.h"

namespace isolationclient {

// A global item's handler: of the commands it takes only the global switch,
// the reset and the re-application of its isolation (the others do
// nothing); it never holds selective isolation.
class GlobalItem : public IsolationItem, public zelk::AttributeEventSink {
 public:
  void isolate(std::size_t) override {}
  void release(std::size_t) override {}
  void moveIsolation(std::size_t, std::size_t) override {}
  void setEnabled(bool) override {}
  void enableAll() override {}
  void applyScope(bool) override {}
  void applyScopeAutoMode(bool) override {}
  bool hasSelectiveIsolation() const override { return false; }

 protected:
  ~GlobalItem() override = default;
};

class StripAssign final : public GlobalItem {
 public:
  explicit StripAssign(const ClientServices& services);
  ~StripAssign() override;
  StripAssign(const StripAssign&) = delete;
  StripAssign& operator=(const StripAssign&) = delete;

  void setGlobalIsolation(bool on) override;
  void reset() override;
  void applyScope(bool on) override;
  void applyIsolation() override;
  void applyScopeAutoMode(bool on) override;
  bool isIsolated() const override { return (input_ || output_) && global_; }

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  // One side: the isolation item and the switches it drives.
  struct Side {
    zelk::Attribute& isolation;       // the root's "INPUT FDR ASSN" / "OUTPUT FDR ASSN"
    zelk::Attribute& showSwitch;      // "Show" "StripLogic" "Item" <side> "AutoMode"
    zelk::Attribute& snapshotSwitch;  // the same in "Snapshot"
    zelk::Attribute& scope;           // "Snapshot" scope "Misc" "ASSIGN" <side> "Scope"
    zelk::Attribute& scopeAutoMode;   // ... its "AutoMode"
  };
  static Side sideOf(const ClientServices& services, const std::string& name);

  Side inputSide_;
  Side outputSide_;
  zelk::Attribute& trigger_;
  bool global_ = false;
  bool input_ = false;
  bool output_ = false;
};

class TielinesIsolationAndScopeHandler final : public GlobalItem {
 public:
  explicit TielinesIsolationAndScopeHandler(const ClientServices& services);
  ~TielinesIsolationAndScopeHandler() override;
  TielinesIsolationAndScopeHandler(const TielinesIsolationAndScopeHandler&) = delete;
  TielinesIsolationAndScopeHandler& operator=(const TielinesIsolationAndScopeHandler&) = delete;

  void setGlobalIsolation(bool on) override;
  void reset() override;
  void applyIsolation() override;
  bool isIsolated() const override { return tielines_ && global_; }

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  // The tie-line page's "IsolateAll Active" it follows; null without one.
  const zelk::Attribute* isolateAll() const { return isolateAll_; }

 private:
  void loadFinished();

  zelk::Attribute& tieLines_;
  zelk::Attribute& patchSwitch_;
  zelk::Attribute& buttonStateChanged_;
  zelk::Attribute& isLoading_;
  zelk::Attribute* isolateAll_ = nullptr;
  // "TielinesOutput" and "Tielines" pool points by entry index.
  std::vector<zelk::Attribute*> outputs_;
  std::vector<zelk::Attribute*> tielinePoints_;
  std::unordered_map<const zelk::Attribute*, std::size_t> outputIndex_;
  bool global_ = false;
  bool tielines_ = false;
};

// An isolation channel attribute ("Mute Group Assign" ...) tied to the first
// automated attribute of the same name of the channel's automation item:
// while the attribute's "AutoMode" is 1 the recall skips it. Without such an
// automated attribute it links nothing.
class AutomationLink final : public zelk::AttributeEventSink {
 public:
  AutomationLink(zelk::GenericItem& channelAttribute, automation::AutomationItem& automationItem);
  ~AutomationLink();
  AutomationLink(const AutomationLink&) = delete;
  AutomationLink& operator=(const AutomationLink&) = delete;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  bool linked() const { return automated_ != nullptr; }

 private:
  zelk::Attribute& autoMode_;
  automation::AutomationAttribute* automated_ = nullptr;
};

}  // namespace isolationclient
