/*
 * Makes single links for callers that have no rule file and hands them out behind the LinkHandle
 * and PackHandle interfaces. A condition link is fully set up and evaluated when its factory
 * returns, whereas a pack link leaves the call of packAll to its owner.
 */
#include "logic/LogicService.h"

#include <string>

#include "LogicLink.h"

namespace logic {

namespace {

// No searches and no timers: the links made here use neither.
class NoEnvironment final : public LogicEnvironment {
 public:
  std::vector<zelk::Attribute*> searchAttributes(const std::string&) override { return {}; }
  std::vector<zelk::GenericItem*> searchItems(const std::string&) override { return {}; }
  events::OneTimeTimerEvents* timers() override { return nullptr; }
};

class ConditionLinkHandle final : public LinkHandle {
 public:
  // The target gets the inverse of the condition: an attribute equal to "1" gives "0", anything
  // else gives "1". evaluate comes last, once target, values and condition are in place.
  ConditionLinkHandle(zelk::Attribute& condition, zelk::Attribute& target) : link_(environment_) {
    link_.addPlainTarget(target);
    link_.setSuccess(ValueSpec{ValueSpec::Kind::kText, L"0", {}, {}, nullptr, false});
    link_.setFailure(ValueSpec{ValueSpec::Kind::kText, L"1", {}, {}, nullptr, false});
    link_.addCondition(link_.newGroup(), condition, nullptr, Operator::kEqual, L"1", false);
    link_.evaluate();
  }

 private:
  // Has to stay declared before link_, which is constructed from it: members are built in this
  // order and destroyed in reverse.
  NoEnvironment environment_;
  LogicLink link_;
};

class PackLinkHandle final : public PackHandle {
 public:
  PackLinkHandle(std::uint32_t bits, const std::vector<zelk::Attribute*>& sources, zelk::Attribute& target)
      : pack_(bits, sources, target) {}
  void packAll() override { pack_.packAll(); }

 private:
  PackLink pack_;
};

}  // namespace

std::unique_ptr<LinkHandle> createConditionLink(zelk::Attribute& condition, zelk::Attribute& target) {
  return std::make_unique<ConditionLinkHandle>(condition, target);
}

std::unique_ptr<PackHandle> createPackLink(std::uint32_t bitsPerValue, const std::vector<zelk::Attribute*>& sources,
                                           zelk::Attribute& target) {
  return std::make_unique<PackLinkHandle>(bitsPerValue, sources, target);
}

}  // namespace logic
