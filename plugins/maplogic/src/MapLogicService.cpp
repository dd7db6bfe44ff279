/*
 * Builds single links outside the mapping objects and hands each out as an opaque StandaloneLink.
 * The three functions put different link types into one holder template, so the returned pointer
 * owns the link. The dynamic fader link also takes the services of a MapLogicImpl.
 */
#include "maplogic/MapLogicService.h"

#include "DynamicLinks.h"
#include "Links.h"
#include "MapLogicImpl.h"

namespace maplogic {

namespace standalone {

template <class Link>
class Holder final : public StandaloneLink {
 public:
  // The link is constructed in place from the forwarded arguments, so Link needs neither a copy
  // nor a move constructor.
  template <class... Args>
  explicit Holder(Args&&... args) : link_(std::forward<Args>(args)...) {}

 private:
  Link link_;
};

}  // namespace standalone

std::unique_ptr<StandaloneLink> createFaderLink(const tables::Table& table, zelk::Attribute& fader,
                                                zelk::Attribute& target) {
  return std::make_unique<standalone::Holder<FaderLink>>(table, fader, target, LinkItem{});
}

std::unique_ptr<StandaloneLink> createKnobLink(const tables::Table& table,
                                               const std::vector<std::array<double, 3>>& ranges, zelk::Attribute& knob,
                                               zelk::Attribute& target) {
  // The signature carries plain triples: {0.0, 0.5, 2.0} becomes the range from 0.0 to 0.5 with
  // sensitivity 2.0.
  std::vector<SensitivityRange> copied;
  for (const auto& [from, to, sensitivity] : ranges)
    copied.push_back({from, to, sensitivity});
  return std::make_unique<standalone::Holder<KnobLink<AttributeLink>>>(table, std::move(copied), knob, target);
}

std::unique_ptr<StandaloneLink> createDynamicFaderLink(MapLogic& service, zelk::Attribute& value,
                                                       zelk::Attribute& destination, mixer::Channel& channel) {
  auto* impl = dynamic_cast<MapLogicImpl*>(&service);
  // Another implementation of MapLogic has no services() to offer, so the caller gets null and
  // must check for it.
  if (impl == nullptr) return nullptr;
  return std::make_unique<standalone::Holder<DynamicFaderLink>>(value, destination, DynamicOwner{&channel, nullptr},
                                                                impl->services());
}

}  // namespace maplogic
