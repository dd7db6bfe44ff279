#pragma once

// Small collectors of attribute values for the bay selections: each watches
// the attributes handed to it, keeps their values in the order they were
// added and tells its listeners which kind of list changed. They never write
// status attributes themselves. Main thread only.

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ChannelScopeSinks.h"
#include "mixer/Mixer.h"
#include "zelk/Attribute.h"

namespace channelscope {

// The mixer channels whose recall scope is on, shared by the selection
// object and every bay's scope collector.
using ScopeSet = std::set<mixer::Channel*>;

// The attributes one sink watches; unsubscribes it from each at destruction.
class WatchedAttributes {
 public:
  explicit WatchedAttributes(zelk::AttributeEventSink& sink) : sink_(sink) {}
  WatchedAttributes(const WatchedAttributes&) = delete;
  WatchedAttributes& operator=(const WatchedAttributes&) = delete;
  ~WatchedAttributes();

  void watch(zelk::Attribute& attribute);
  // The first position of the attribute; -1 when it is not watched.
  std::ptrdiff_t find(const zelk::Attribute& attribute) const;
  std::size_t size() const { return attributes_.size(); }

 private:
  zelk::AttributeEventSink& sink_;
  std::vector<zelk::Attribute*> attributes_;
};

// The texts of string attributes (short names); which listener operation a
// change calls is the collector's kind.
class NameAttributes final : public zelk::AttributeEventSink {
 public:
  using Notify = void (ChannelScopeChannelAttributeEventSink::*)();
  explicit NameAttributes(Notify notify) : notify_(notify) {}

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;
  void setListener(ChannelScopeChannelAttributeEventSink& sink) { listener_ = &sink; }
  void clearListener() { listener_ = nullptr; }
  void add(zelk::Attribute& attribute);
  const zelk::StringArray& texts() const { return texts_; }

 private:
  Notify notify_;
  WatchedAttributes watched_{*this};
  zelk::StringArray texts_;
  ChannelScopeChannelAttributeEventSink* listener_ = nullptr;
};

// The bus types ("AudioValue" of a bus's "Type").
class BusTypeAttributes final : public zelk::AttributeEventSink {
 public:
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;
  void setGlobalListener(ChannelScopeChannelGlobalAttributeEventSink& sink) { global_ = &sink; }
  void setListener(ChannelScopeChannelAttributeEventSink& sink) { listener_ = &sink; }
  void clearGlobalListener() { global_ = nullptr; }
  void clearListener() { listener_ = nullptr; }
  void add(zelk::Attribute& attribute);
  const zelk::LongArray& values() const { return values_; }

 private:
  WatchedAttributes watched_{*this};
  zelk::LongArray values_;
  ChannelScopeChannelAttributeEventSink* listener_ = nullptr;
  ChannelScopeChannelGlobalAttributeEventSink* global_ = nullptr;
};

// The link codes the screen shows for the channels' and buses' "Link Type".
class ChannelLinkAttributes final : public zelk::AttributeEventSink {
 public:
  // "Link Type" as the channel grouping writes it, as the screen's code.
  static std::int32_t code(std::int32_t linkType);

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;
  void setListener(ChannelScopeChannelAttributeEventSink& sink) { listener_ = &sink; }
  void clearListener() { listener_ = nullptr; }
  void addChannel(zelk::Attribute& attribute);
  void addBus(zelk::Attribute& attribute);
  const zelk::LongArray& channelCodes() const { return channelCodes_; }
  const zelk::LongArray& busCodes() const { return busCodes_; }

 private:
  WatchedAttributes channels_{*this};
  WatchedAttributes buses_{*this};
  zelk::LongArray channelCodes_;
  zelk::LongArray busCodes_;
  ChannelScopeChannelAttributeEventSink* listener_ = nullptr;
};

// The recall scopes (isolation "Scope") of a bay's channels and buses; keeps
// the shared scope set in step with them.
class ChannelScopeAttributes final : public zelk::AttributeEventSink {
 public:
  explicit ChannelScopeAttributes(ScopeSet& scopeSet) : scopeSet_(scopeSet) {}

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;
  void setGlobalListener(ChannelScopeChannelGlobalAttributeEventSink& sink) { global_ = &sink; }
  void setListener(ChannelScopeChannelAttributeEventSink& sink) { listener_ = &sink; }
  void clearGlobalListener() { global_ = nullptr; }
  void clearListener() { listener_ = nullptr; }
  void addChannel(zelk::Attribute& attribute, mixer::Channel& channel);
  void addBus(zelk::Attribute& attribute, mixer::Channel& channel);
  const zelk::LongArray& channelValues() const { return channelValues_; }
  const zelk::LongArray& busValues() const { return busValues_; }

 private:
  ScopeSet& scopeSet_;
  WatchedAttributes channels_{*this};
  WatchedAttributes buses_{*this};
  zelk::LongArray channelValues_;
  zelk::LongArray busValues_;
  std::vector<std::pair<const zelk::Attribute*, mixer::Channel*>> pairs_;
  ChannelScopeChannelAttributeEventSink* listener_ = nullptr;
  ChannelScopeChannelGlobalAttributeEventSink* global_ = nullptr;
};

}  // namespace channelscope
