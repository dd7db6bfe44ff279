/*
 * Connects mixer channels and DynamicEQ effects to their virtual desk counterparts through meter
 * links, and keeps those links until a rebuild or stop. start finds the services, the timer event
 * and three status attributes, then build has a factory fill all_ and ticking_. After that the
 * timer event drives onEvent, while a bus mode change reaches attributeChanged, which runs clear
 * and build again. all_ and owners_ run in step by index, and boundLinks depends on that.
 */
#include "MeteringImpl.h"

#include <memory>

#include "MeterLinkKinds.h"
#include "events/Events.h"
#include "events/TimerEvent.h"
#include "events/ZelkEvents.h"
#include "mixer/Mixer.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "status/Status.h"
#include "tables/Tables.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/Document.h"
#include "xml/Xml.h"
#include "xml/ZelkXml.h"
#include "zelk/Exception.h"
#include "zelk/HandlerGuard.h"

namespace metering {

namespace meteringstart {

constexpr char kTimerName[] = "40ms";
constexpr std::int32_t kTimerPeriodMs = 40;

void trace(const std::wstring& text) { plat::debugOutput(L"Metering: " + text + L"\n"); }

// Walks category, parameter and attribute, and gives null as soon as one level is missing, so
// callers must treat each status attribute as optional.
zelk::Attribute* statusValue(status::Status& root, const char* category, const char* parameter, const char* attribute) {
  status::Category* found = root.categories().lookup(category);
  status::Parameter* item = found != nullptr ? found->parameters().lookup(parameter) : nullptr;
  return item != nullptr ? item->getAttributes().lookup(attribute) : nullptr;
}

// The document at that path below the main folder; null (traced) when it is
// missing or does not parse.
std::unique_ptr<xml::Document> load(xml::Xml& factory, const std::wstring& folder, const wchar_t* name) {
  auto document = factory.createDocument();
  try {
    document->load(folder + L"\\system\\Metering\\" + name);
  } catch (const zelk::Exception& failure) {
    trace(std::wstring(L"no ") + name + L": " + failure.getMessage());
    return nullptr;
  }
  return document;
}

}  // namespace meteringstart

// Without a clock of its own choosing, the caller gets the member systemClock_. clockInjected
// compares against that address, which is also why copying is deleted in the class.
MeteringImpl::MeteringImpl(const MeterClock* clock) : clock_(clock != nullptr ? clock : &systemClock_) {}

MeteringImpl::~MeteringImpl() { stop(); }

bool MeteringImpl::start(zelk::Plugins& host) {
  // Kept because attributeChanged calls build long after start has returned, so the host has to
  // outlive the subscriptions.
  host_ = &host;
  started_ = true;
  tables::Tables* tables = tables::findTables(host);
  events::Events* events = events::findEvents(host);
  status::Status* status = status::findStatus(host);
  if (tables == nullptr || events == nullptr || status == nullptr) {
    meteringstart::trace(L"a service it needs is missing (Tables, Events or Status)");
    return false;
  }
  // The event is shared by name: an existing one is used with whatever period it has, and
  // kTimerPeriodMs counts only when it is created here.
  timer_ = events->timerEvents().lookup(meteringstart::kTimerName);
  if (timer_ == nullptr)
    timer_ = events->timerEvents().create(meteringstart::kTimerName, meteringstart::kTimerPeriodMs);
  productName_ = meteringstart::statusValue(*status, "System Information", "Product Information", "Name");
  busMode_ = meteringstart::statusValue(*status, "System Information", "Core", "Expanded Stereo Busses Mode");
  holdTime_ = meteringstart::statusValue(*status, "Settings", "Meter Peak Hold Time", "Value");
  // Subscribed before build, so even when build fails a later mode change tries again. Without
  // this attribute the buses stay paired as neighbours.
  if (busMode_ != nullptr) busMode_->addEventSink(this);
  return build();
}

// The mode sink goes first so that no rebuild can start during teardown. timer_ is reset last
// because clear needs it to unsubscribe. Both pointers end up null, so the destructor can call
// this again after an explicit stop.
void MeteringImpl::stop() {
  if (busMode_ != nullptr) busMode_->removeEventSink(this);
  busMode_ = nullptr;
  clear();
  timer_ = nullptr;
}

bool MeteringImpl::build() {
  xml::Xml* xml = xml::findXml(*host_);
  tables::Tables* tables = tables::findTables(*host_);
  mixer::Mixer* mixer = mixer::findMixer(*host_);
  virtualdesk::VirtualDesk* desk = virtualdesk::findVirtualDesk(*host_);
  if (xml == nullptr || tables == nullptr || mixer == nullptr || desk == nullptr) {
    meteringstart::trace(L"a service it needs is missing (Xml, Tables, Mixer or VirtualDesk)");
    return false;
  }
  const std::wstring folder = host_->getValue(L"MainDirectory");
  const auto meters = meteringstart::load(*xml, folder, L"meters.xml");
  const auto linkTypes = meteringstart::load(*xml, folder, L"meterlinks.xml");
  // The factory and both documents last only for this call, so each rebuild reads the files again.
  // A file that failed to load is passed on as null.
  const MeterLinkFactory factory(*tables, holdTime_, *clock_, meters.get(), linkTypes.get());
  mixer::Channels& channels = mixer->channels();
  virtualdesk::Strips& strips = desk->strips();
  try {
    for (std::size_t i = 0; i < channels.getCount(); ++i) {
      mixer::Channel& channel = channels.getAt(i);
      // Channels and strips belong together by position, not by name: channel i gets strip i. Once
      // the strips run out, each remaining channel is traced and skipped.
      if (i >= strips.getCount()) {
        meteringstart::trace(L"the channel \"" + plat::fromUtf8(channel.getName()) + L"\" has no strip: no meters");
        continue;
      }
      virtualdesk::Strip& strip = strips.getAt(i);
      const bool bus = channel.getAttributes().find("Type").getValueAsString() == L"Bus";
      // A channel that is not a bus serves as its own partner, and so does its strip. For a bus,
      // the two partners are searched separately, each in its own collection.
      mixer::Channel& partnerChannel = bus ? partnerIn(channels, channel) : channel;
      virtualdesk::Strip& partnerStrip = bus ? partnerIn(strips, strip) : strip;
      factory.instantiateForChannel(*host_, all_, channel, strip, partnerChannel, partnerStrip, ticking_);
      // Gives only the links just added this owner. If all_ grew from 5 to 8, entries 5 to 7
      // receive the channel's name and the earlier ones keep theirs.
      owners_.resize(all_.size(), channel.getName());
    }
    for (std::size_t i = 0; i < mixer->effects().getCount(); ++i) {
      mixer::Effect& effect = mixer->effects().getAt(i);
      if (effect.getAttributes().find("Type").getValueAsString() != L"DynamicEQ") continue;
      if (virtualdesk::Effect* virtualEffect = desk->effects().lookup(effect.getName())) {
        factory.instantiateForEffect(all_, effect, *virtualEffect, ticking_);
        owners_.resize(all_.size(), effect.getName());
      }
    }
  } catch (const zelk::NotFoundException& missing) {
    meteringstart::trace(L"the meters are not complete: " + missing.getMessage());
    // The throw may have come after some links of the current channel or effect were added. Those
    // get an empty owner, which keeps owners_[i] valid for each link in all_.
    owners_.resize(all_.size());
    return false;
  }
  // Comes last, so a build that failed part way never receives ticks. The flag tells clear whether
  // there is a subscription to remove.
  timer_->addEventSink(this);
  timerSubscribed_ = true;
  return true;
}

// Unsubscribes before deleting, and empties the plain pointers in ticking_ before the links in
// all_ that they refer to.
void MeteringImpl::clear() {
  if (timer_ != nullptr && timerSubscribed_) timer_->removeEventSink(this);
  timerSubscribed_ = false;
  ticking_.clear();
  all_.clear();
  owners_.clear();
}

void MeteringImpl::onEvent(events::EventSink*) {
  for (MeterLink* link : ticking_) {
    // The guard is around each link rather than around the loop, so that trouble in one link is
    // handled without giving up the rest of the tick.
    zelk::runGuarded(L"Metering", L"a meter missed its tick", [link] { link->tick(); });
  }
}

// Neither argument is read: build asks expanded() for the current mode when it pairs the buses.
// Links are replaced, not adjusted, so pointers to old ones are invalid afterwards.
void MeteringImpl::attributeChanged(zelk::Attribute&, const zelk::Attribute&) {
  zelk::runGuarded(L"Metering", L"the meters were not rebuilt for the bus mode", [this] {
    clear();
    build();
  });
}

std::vector<BoundMeterLink> MeteringImpl::boundLinks() const {
  std::vector<BoundMeterLink> links;
  links.reserve(all_.size());
  for (std::size_t i = 0; i < all_.size(); ++i) {
    const MeterLink& link = *all_[i];
    links.push_back({owners_[i], link.name(), link.source(), link.target(), link.needsTick()});
  }
  return links;
}

bool MeteringImpl::expanded() const { return busMode_ != nullptr && busMode_->getValueAsLong() == 1; }

std::int32_t MeteringImpl::expandedDistance() {
  // The model is asked once and the answer kept.
  if (!ke1m2_) ke1m2_ = productName_ != nullptr && productName_->getValueAsString() == L"Ke1M2";
  // A missing product name counts as a different model and gives 32.
  return *ke1m2_ ? 24 : 32;
}

// In normal mode 7 gives 8 and 8 gives 7. In expanded mode with distance 32, 5 gives 37 and 37
// gives 5; with distance 24, 5 gives 29. Bus numbers are taken to start at 1.
std::int32_t MeteringImpl::partnerNumber(std::int32_t number) {
  if (expanded()) {
    const std::int32_t distance = expandedDistance();
    return number <= distance ? number + distance : number - distance;
  }
  return number % 2 != 0 ? number + 1 : number - 1;
}

// Scans in collection order and compares numbers rather than full names. The collection must not
// be empty, because both fallbacks return its first item; build calls this only with an item from
// the same collection.
template <class Item, class Items>
Item& MeteringImpl::partnerIn(Items& items, const Item& bus) {
  const std::int32_t number = leadingNumber(bus.getName());
  if (number < 0) return items.getAt(0);
  const std::int32_t partner = partnerNumber(number);
  for (std::size_t i = 0; i < items.getCount(); ++i) {
    Item& item = items.getAt(i);
    // Items lacking a "Type" are passed over here, so a strip without one does not end the search.
    const zelk::Attribute* type = item.getAttributes().lookup("Type");
    if (type != nullptr && type->getValueAsString() == L"Bus" && leadingNumber(item.getName()) == partner) return item;
  }
  return items.getAt(0);
}

}  // namespace metering
