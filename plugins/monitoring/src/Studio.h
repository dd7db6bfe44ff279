#pragma once

// One monitor output of the control bay (a studio of monitoring.xml) and its
// follow rules. Selector i of the studio stands for bit i of its selection
// attribute (a long of the mixer): a press of its button toggles the bit;
// interlocked selectors combine ("LCR" and "C" give 3, "LCR+C"), one without
// interlock always stands alone. A change of the selection applies the
// selection's name to the studio's targets, unless a follow rule of the
// studio is switched on: then the followed studio's selection, translated by
// the rule's mappings, decides.
//
// A selector whose button the bay lacks keeps its bit but has no button; a
// path that resolves to nothing leaves that attribute out. Main thread only.

#include <bitset>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Mediators.h"
#include "OutputSoloGroup.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/Node.h"
#include "zelk/Attribute.h"
#include "zelk/Plugins.h"

namespace monitoring {

class FollowStudio final : public zelk::AttributeEventSink {
 public:
  FollowStudio(const xml::Node& rule, zelk::Plugins& host, FollowStudioMediator& studio);
  ~FollowStudio();
  FollowStudio(const FollowStudio&) = delete;
  FollowStudio& operator=(const FollowStudio&) = delete;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  bool isFollowing() const { return switch_ != nullptr && switch_->getValueAsLong() == 1; }
  // The followed studio applied that source name.
  void followedStudioChanged(const std::string& studio, const std::string& source);
  const std::string& followedStudio() const { return followed_; }
  const std::map<std::string, std::string>& mappings() const { return mappings_; }

 private:
  void switched();

  FollowStudioMediator& studio_;
  zelk::Attribute* switch_ = nullptr;
  std::string followed_;
  std::map<std::string, std::string> mappings_;
};

class Studio final : public zelk::AttributeEventSink, public FollowStudioMediator {
 public:
  static constexpr std::size_t kMaxSelectors = 32;

  Studio(const xml::Node& studio, zelk::Plugins& host, virtualdesk::Buttons& buttons, StudioMediator& mediator);
  ~Studio();
  Studio(const Studio&) = delete;
  Studio& operator=(const Studio&) = delete;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  std::string selectionName() const override;
  std::string selectionNameOf(const std::string& studio) override { return mediator_.selectionNameOf(studio); }
  bool hasStudio(const std::string& studio) const override { return mediator_.hasStudio(studio); }
  void applySourceName(const std::string& source) override;
  void clearTargets() override;

  const std::string& name() const { return name_; }
  const std::vector<std::unique_ptr<FollowStudio>>& followers() const { return followers_; }
  zelk::Attribute* selection() const { return selection_; }

 private:
  void selectorPressed(std::size_t index);
  void selectionChanged();

  std::string name_;
  StudioMediator& mediator_;
  std::map<zelk::Attribute*, std::size_t> buttons_;
  std::map<std::size_t, std::string> names_;
  TargetMap targets_;
  zelk::Attribute* selection_ = nullptr;
  std::bitset<kMaxSelectors> interlock_;
  std::vector<std::unique_ptr<FollowStudio>> followers_;
  OutputSoloGroup soloGroup_;
};

}  // namespace monitoring
