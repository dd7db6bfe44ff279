// The plug-in object of "Q47": its start finds the core's I/O-system
// channels and builds the hub of the local I/O system.

#include <exception>

#include "Q47Hub.h"
#include "channelgrouping/ChannelGrouping.h"
#include "core/Core.h"
#include "coredrivertcp/CoreDriverTCP.h"
#include "coredriverusb/CoreDriverUSB.h"
#include "events/ZelkEvents.h"
#include "gpio/GPIO.h"
#include "io/IO.h"
#include "messagelog/MessageLog.h"
#include "messagelog/MessagePoster.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "q47/ZelkQ47.h"
#include "status/Status.h"
#include "zelk/PluginObject.h"

namespace q47 {

namespace {

// The size check keeps the subtraction from wrapping around: "Gain" against " Gain" would be 4 -
// 5.
bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The lists hold pointers to the core's own attributes, not copies, in the order of boards,
// processors and collection entries. An entry without the wanted attribute is left out, so the
// three lists need not have the same length.
Q47CoreParameters q47CoreParametersOf(core::Core& core) {
  Q47CoreParameters lists;
  for (std::size_t b = 0; b < core.boards().getCount(); ++b) {
    auto& processors = core.boards().getAt(b).processors();
    for (std::size_t p = 0; p < processors.getCount(); ++p) {
      core::IOInterface* q47m = processors.getAt(p).ioInterfaces().lookup("Q47mInOut");
      if (q47m == nullptr) continue;
      for (std::size_t s = 0; s < q47m->patchSources().getCount(); ++s)
        if (zelk::Attribute* id = q47m->patchSources().getAt(s).getAttributes().lookup("Core Id"))
          lists.coreIds.push_back(id);
      // Both suffixes begin with a space, so suffix[1] is the first letter: 'T' picks the targets,
      // 'G' the gains. The parameters are walked once per suffix, and a name ending in neither
      // goes nowhere.
      for (const char* suffix : {" Target", " Gain"}) {
        auto& list = suffix[1] == 'T' ? lists.targets : lists.gains;
        for (std::size_t i = 0; i < q47m->parameters().getCount(); ++i) {
          auto& parameter = q47m->parameters().getAt(i);
          if (!endsWith(parameter.getName(), suffix)) continue;
          if (zelk::Attribute* value = parameter.getAttributes().lookup("AudioValue")) list.push_back(value);
        }
      }
    }
  }
  return lists;
}

}  // namespace

class ZelkQ47Impl final : public zelk::PluginWithoutTree<ZelkQ47Impl, ZelkQ47> {
 public:
  PluginDependencies dependencies() override {
    PluginDependencies record = zelk::needsPlugins(
        {messagelog::ZelkMessageLog::pluginName, events::ZelkEvents::pluginName, io::ZelkIO::pluginName,
         gpio::ZelkGPIO::pluginName, status::ZelkStatus::pluginName, core::ZelkCore::pluginName});
    // The two driver plug-ins are entered by hand because each carries a product filter, which the
    // plain name list above has no place for.
    PluginDependency usb(coredriverusb::ZelkCoreDriverUSB::pluginName);
    usb.productFilter = L"Ke1,Ke1k,De2d,Ke3k";
    record.dependencies.insert(usb);
    PluginDependency tcp(coredrivertcp::ZelkCoreDriverTCP::pluginName);
    tcp.productFilter = L"Ta2,Ru2r,Zo4,Ze4v,Ke5k,Di6,Ta6r,Ke7k";
    record.dependencies.insert(tcp);
    // Channel grouping is named by the I/O system but none of its operations
    // is called here: weak, so the I/O system runs without it.
    zelk::needsPluginsWeakly(record, {channelgrouping::ZelkChannelGrouping::pluginName});
    return record;
  }

  bool start(zelk::Plugins& host) override {
    poster_ = messagelog::posterFor(host);
    events::Events* events = events::findEvents(host);
    io::IO* io = io::findIO(host);
    gpio::GPIO* gpio = gpio::findGPIO(host);
    status::Status* status = status::findStatus(host);
    core::Core* core = core::findCore(host);
    // Leaves before the core is initialised or a hub is built. The poster is not among the
    // conditions.
    if (events == nullptr || io == nullptr || gpio == nullptr || status == nullptr || core == nullptr) return false;
    try {
      // The channel lists are read from the core's boards, so the core has to be initialised
      // before they are collected.
      if (!core->isInitialised()) core->initialise(host);
      Q47CoreParameters lists = q47CoreParametersOf(*core);
      // Logged before the lists are moved into the hub, as their sizes cannot be relied on
      // afterwards.
      plat::debugOutput(L"Q47: " + std::to_wstring(lists.coreIds.size()) + L" core ids, " +
                        std::to_wstring(lists.targets.size()) + L" targets, " + std::to_wstring(lists.gains.size()) +
                        L" gains\n");
      Q47HubRoots roots{events, io, gpio, status, poster_};
      hub_ = std::make_unique<Q47Hub>(std::move(roots), std::move(lists));
      return true;
    } catch (const std::exception& e) {
      // Reached when the core's initialisation, the collecting of channels or the hub's
      // constructor throws. The plug-in then reports a failed start and holds no hub.
      plat::debugOutput(L"Q47: cannot start: " + plat::fromUtf8(e.what()) + L"\n");
      hub_.reset();
      return false;
    }
  }

  // Resetting an empty pointer does nothing, so this also works after a failed start or a second
  // time.
  void stop() override { hub_.reset(); }
  void prepareHibernate(std::int32_t phase) override {
    if (hub_) hub_->prepareHibernate(phase);
  }
  void resume() override {
    if (hub_) hub_->resume();
  }
  // The map lends out the hub without giving it away: the pointer is valid until stop() resets
  // hub_. Without a started hub the map is empty.
  std::map<std::string, Q47Hub*> hubs() override {
    std::map<std::string, Q47Hub*> map;
    if (hub_) map.emplace("Local I/O", hub_.get());
    return map;
  }

 private:
  // The constructor is private, so the singleton helper needs friendship to create the object.
  friend class zelk::PluginSingleton<ZelkQ47Impl>;
  ZelkQ47Impl() = default;
  ~ZelkQ47Impl() override = default;

  messagelog::MessagePoster poster_;
  std::unique_ptr<Q47Hub> hub_;
};

}  // namespace q47

ZELK_EXPORT_PLUGIN(q47::ZelkQ47Impl)
