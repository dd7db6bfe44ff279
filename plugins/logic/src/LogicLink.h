#pragma once

// The live objects the rules become. A LogicLink watches attributes through
// its conditions, grouped: the first group whose conditions all hold (an
// empty group holds) gives success, none gives failure. It then writes its
// success or failure value into every target, at once or when a one-shot
// delay timer runs out; the opposite result disarms a pending timer only
// when the link has a value for it. Targets: plain attributes, an attribute
// shared by the links of a group (the highest state of its members), an
// attribute re-bound at run time from a path with "%selecteditem%", and an
// attribute whose own text names the attribute to write. A PackLink packs
// long sources into bit fields of one long target.
//
// Main thread only. Every handler (a condition's change, a timer's expiry,
// a source's change) stops what its work throws at itself and traces it.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "events/EventSinks.h"
#include "util/AttributeValue.h"
#include "zelk/Attribute.h"

namespace events {
class OneTimeTimerEvent;
class OneTimeTimerEvents;
}  // namespace events

namespace zelk {
class GenericItem;
}

namespace logic {

// What the links need of the system: searches by path through the host and
// the one-shot timers of the events service.
class LogicEnvironment {
 public:
  // Every attribute the path finds, in search order; zelk::InvalidSearchString
  // passes when the path's first element names no loaded plug-in.
  virtual std::vector<zelk::Attribute*> searchAttributes(const std::string& path) = 0;
  // Every item the path finds; nothing for a path that names no loaded plug-in.
  virtual std::vector<zelk::GenericItem*> searchItems(const std::string& path) = 0;
  // Null when there is no events service: delayed results then never come.
  virtual events::OneTimeTimerEvents* timers() = 0;

 protected:
  ~LogicEnvironment() = default;
};

void traceLogic(const std::wstring& text);

enum class Operator : std::int32_t {
  kEqual = 0,
  kNotEqual = 1,
  kGreater = 2,
  kLess = 3,
  kGreaterEqual = 4,
  kLessEqual = 5
};

// "==", "!=", ">", "<", ">=", "<="; any other text is kEqual.
Operator operatorFromText(const std::string& text);

// Which changes wake a condition: those whose context equals a value of a
// type word (long, double, string and their arrays), or, for any other word
// ("Empty"), those made without context.
class ContextFilter {
 public:
  ContextFilter(const std::string& typeWord, const std::wstring& text);
  bool matches(const zelk::Attribute& context) const;

 private:
  zelk::AttributeType type_;
  std::unique_ptr<util::AttributeValue> value_;
};

class LogicLink;

// One test of one attribute. A condition that subscribes wakes its link on
// every change of the attribute its context filter lets through.
class Condition : public zelk::AttributeEventSink {
 public:
  Condition(zelk::Attribute& attribute, std::unique_ptr<ContextFilter> filter, LogicLink* wake);
  virtual ~Condition();
  Condition(const Condition&) = delete;
  Condition& operator=(const Condition&) = delete;

  virtual bool isTrue() const = 0;
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 protected:
  zelk::Attribute& attribute_;

 private:
  std::unique_ptr<ContextFilter> filter_;
  LogicLink* wake_;
};

// The value a condition element compares with, by the attribute's type: long,
// double, string or item reference ("==" holds while it references nothing);
// "*" holds whatever the value. An attribute of any other type gives a
// condition that never holds, so its group is never satisfied.
std::unique_ptr<Condition> makeCondition(zelk::Attribute& attribute, std::unique_ptr<ContextFilter> filter,
                                         LogicLink* wake, Operator op, const std::wstring& valueText);

// What a link writes to.
class Target {
 public:
  virtual ~Target() = default;
  virtual bool matches(const zelk::Attribute& attribute) const = 0;
  virtual void write(const util::AttributeValue& value) = 0;
  // A value that is the source's value at the time of writing.
  virtual std::unique_ptr<util::AttributeValue> valueFromSource(zelk::Attribute& source);
  // A value parsed from text after the target's type, carrying a context of
  // the type word; null for a type without text form or an unknown word.
  virtual std::unique_ptr<util::AttributeValue> valueFromText(const std::wstring& text, const std::string& contextType,
                                                              const std::wstring& contextText);
  // A value parsed from text; resolveItems makes an item-reference target
  // search the text as an item path (exactly one item gives a value).
  virtual std::unique_ptr<util::AttributeValue> valueFromText(const std::wstring& text, bool resolveItems) = 0;
  virtual void attach(LogicLink*) {}
  virtual void detach(LogicLink*) {}
  // A shared target stays with its registry when the link goes.
  virtual bool shared() const { return false; }
};

// One attribute.
class StaticTarget final : public Target {
 public:
  StaticTarget(zelk::Attribute& attribute, LogicEnvironment& environment)
      : attribute_(attribute), environment_(environment) {}
  bool matches(const zelk::Attribute& attribute) const override { return &attribute == &attribute_; }
  void write(const util::AttributeValue& value) override;
  std::unique_ptr<util::AttributeValue> valueFromSource(zelk::Attribute& source) override;
  std::unique_ptr<util::AttributeValue> valueFromText(const std::wstring& text, const std::string& contextType,
                                                      const std::wstring& contextText) override;
  std::unique_ptr<util::AttributeValue> valueFromText(const std::wstring& text, bool resolveItems) override;

 private:
  zelk::Attribute& attribute_;
  LogicEnvironment& environment_;
};

// One long attribute that several links write in group mode: a value bound to
// a long source joins the group with the source's state; a write of a member
// shows the highest positive state of all members (2 the highest looked
// for), else -1 when a member is -1, else 0, and a result below 1 clears every
// member's state.
class GroupTarget final : public Target {
 public:
  explicit GroupTarget(zelk::Attribute& attribute) : attribute_(attribute) {}
  bool matches(const zelk::Attribute& attribute) const override { return &attribute == &attribute_; }
  void write(const util::AttributeValue& value) override;
  std::unique_ptr<util::AttributeValue> valueFromSource(zelk::Attribute& source) override;
  std::unique_ptr<util::AttributeValue> valueFromText(const std::wstring& text, bool resolveItems) override;
  bool shared() const override { return true; }
  // The members' cached states, in registration order (for the checks).
  std::vector<std::int32_t> states() const;

 private:
  struct Member {
    const util::AttributeValue* value;
    zelk::Attribute* source;
    std::int32_t state;
  };
  zelk::Attribute& attribute_;
  std::vector<Member> members_;
};

// The group targets of one link set, one per attribute; they live as long as
// the registry.
class GroupTargetRegistry {
 public:
  GroupTarget& targetFor(zelk::Attribute& attribute);
  std::size_t size() const { return targets_.size(); }

 private:
  std::map<const zelk::Attribute*, std::unique_ptr<GroupTarget>> targets_;
};

// The attribute a path with "%selecteditem%" names once the replace-string
// attribute's text is put in: bound again on every change of that text (the
// attribute left gets back the value it had when bound), nothing bound while
// the text is empty or names nothing; a write then writes nothing.
class DynamicTarget final : public Target, public zelk::AttributeEventSink {
 public:
  DynamicTarget(zelk::Attribute& replaceString, const std::string& targetPath, LogicEnvironment& environment);
  ~DynamicTarget() override;
  bool matches(const zelk::Attribute& attribute) const override { return &attribute == bound_; }
  void write(const util::AttributeValue& value) override;
  std::unique_ptr<util::AttributeValue> valueFromSource(zelk::Attribute& source) override;
  std::unique_ptr<util::AttributeValue> valueFromText(const std::wstring& text, const std::string& contextType,
                                                      const std::wstring& contextText) override;
  std::unique_ptr<util::AttributeValue> valueFromText(const std::wstring& text, bool resolveItems) override;
  void attach(LogicLink* link) override { link_ = link; }
  void detach(LogicLink*) override { link_ = nullptr; }
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;
  zelk::Attribute* bound() const { return bound_; }

 private:
  void bind();
  void restoreBound();

  zelk::Attribute& replaceString_;
  std::string targetPath_;
  LogicEnvironment& environment_;
  zelk::Attribute* bound_ = nullptr;
  std::unique_ptr<util::AttributeValue> saved_;
  LogicLink* link_ = nullptr;
};

// An attribute holding the path of the attribute to write: a write resolves
// the path and, where it names an item-reference attribute, sets it to the
// one item that the value's source text (or the value's own text) names.
class IndirectTarget final : public Target {
 public:
  IndirectTarget(zelk::Attribute& pathHolder, LogicEnvironment& environment)
      : pathHolder_(pathHolder), environment_(environment) {}
  bool matches(const zelk::Attribute& attribute) const override { return &attribute == &pathHolder_; }
  void write(const util::AttributeValue& value) override;
  std::unique_ptr<util::AttributeValue> valueFromSource(zelk::Attribute& source) override;
  // Only the text without item resolution: with resolveItems the value is
  // refused (null), as the rule readers refuse such rules.
  std::unique_ptr<util::AttributeValue> valueFromText(const std::wstring& text, bool resolveItems) override;

 private:
  struct Remembered {
    zelk::Attribute* source = nullptr;
    std::wstring text;
  };
  zelk::Attribute& pathHolder_;
  LogicEnvironment& environment_;
  std::map<const util::AttributeValue*, Remembered> remembered_;
};

// Which value a link's reader gives it.
struct ValueSpec {
  enum class Kind { kNone, kText, kTextWithContext, kSource } kind = Kind::kNone;
  std::wstring text;
  std::string contextType;
  std::wstring contextText;
  zelk::Attribute* source = nullptr;
  bool resolveItems = false;
};

class LogicLink final : public events::OneTimeTimerEventSink {
 public:
  explicit LogicLink(LogicEnvironment& environment);
  ~LogicLink();
  LogicLink(const LogicLink&) = delete;
  LogicLink& operator=(const LogicLink&) = delete;

  void addPlainTarget(zelk::Attribute& attribute);
  void addTarget(std::unique_ptr<Target> target);
  void addGroupTarget(zelk::Attribute& attribute, GroupTargetRegistry& registry);
  std::size_t targetCount() const { return targets_.size(); }
  bool isTarget(const zelk::Attribute& attribute) const;

  // Built by the first target; without a target no value is built.
  void setSuccess(const ValueSpec& described);
  void setFailure(const ValueSpec& described);
  bool hasSuccess() const { return success_ != nullptr; }
  bool hasFailure() const { return failure_ != nullptr; }
  void setSuccessDelay(std::uint32_t ms) { successDelay_ = ms; }
  void setFailureDelay(std::uint32_t ms) { failureDelay_ = ms; }

  // Appends an empty group; its index.
  std::size_t newGroup();
  // A condition of group on the attribute; it subscribes unless the attribute
  // is one of this link's targets and useAsTrigger is false.
  void addCondition(std::size_t group, zelk::Attribute& attribute, std::unique_ptr<ContextFilter> filter, Operator op,
                    const std::wstring& valueText, bool useAsTrigger);
  // A subscribed condition that always holds.
  void addTrigger(std::size_t group, zelk::Attribute& attribute);
  std::size_t groupCount() const { return groups_.size(); }

  void evaluate();
  // Stops the pending delay timers; nothing of them comes afterwards.
  void disarm();
  std::size_t pendingTimers() const { return (pendingSuccess_ ? 1 : 0) + (pendingFailure_ ? 1 : 0); }

  void onTimeout(events::OneTimeTimerEvent* timer) override;

 private:
  std::unique_ptr<util::AttributeValue> buildValue(const ValueSpec& described);
  void writeAll(const util::AttributeValue& value);
  void result(const util::AttributeValue* value, std::uint32_t delay, events::OneTimeTimerEvent*& pending,
              events::OneTimeTimerEvent*& opposite);

  LogicEnvironment& environment_;
  std::vector<std::unique_ptr<Target>> owned_;
  std::vector<Target*> targets_;
  std::unique_ptr<util::AttributeValue> success_;
  std::unique_ptr<util::AttributeValue> failure_;
  std::vector<std::vector<std::unique_ptr<Condition>>> groups_;
  std::uint32_t successDelay_ = 0;
  std::uint32_t failureDelay_ = 0;
  events::OneTimeTimerEvent* pendingSuccess_ = nullptr;
  events::OneTimeTimerEvent* pendingFailure_ = nullptr;
};

// Packs the long values of its sources into consecutive fields of bits of
// one long target: field i holds source i in bits i*w to i*w+w-1, masked to
// w bits; a source that was not found leaves its field alone.
class PackLink final : public zelk::AttributeEventSink {
 public:
  // bitsPerValue * sources.size() must not exceed 32 (the reader refuses
  // more); std::invalid_argument otherwise.
  PackLink(std::uint32_t bitsPerValue, std::vector<zelk::Attribute*> sources, zelk::Attribute& target);
  ~PackLink();
  PackLink(const PackLink&) = delete;
  PackLink& operator=(const PackLink&) = delete;

  void packAll();
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  void packField(std::size_t index);

  std::uint32_t bits_;
  std::vector<zelk::Attribute*> sources_;
  zelk::Attribute& target_;
};

}  // namespace logic
