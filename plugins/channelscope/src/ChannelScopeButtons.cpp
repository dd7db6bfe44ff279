/*
 * Turns value changes of virtual-desk buttons into calls on the selection object, and switches the
 * select-key mode along with "ConfigActive". The constructor looks up the services, works out how
 * many channel and bus buttons the status parameters call for, and builds one watcher per button
 * name. From then on everything is event driven: a button value of 1 runs the action stored with
 * it. Select keys take the other path, through the mediator registered under kSelectMode.
 */
#include "ChannelScopeButtons.h"

#include <utility>

#include "platform/debug_output.h"
#include "platform/text.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Exception.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/HandlerGuard.h"

namespace channelscope {

// Subscribes itself for its whole lifetime, so it can be neither copied nor moved: the attribute
// holds its address.
class ChannelScopeButtons::NamedButton final : public zelk::AttributeEventSink {
 public:
  NamedButton(std::string name, ChannelScopeSelection& selection, Action action, zelk::Attribute& value)
      : name_(std::move(name)), selection_(selection), action_(std::move(action)), value_(value) {
    value_.addEventSink(this);
  }
  ~NamedButton() { value_.removeEventSink(this); }
  NamedButton(const NamedButton&) = delete;
  NamedButton& operator=(const NamedButton&) = delete;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) override {
    zelk::runGuarded(L"ChannelScope", L"the button \"" + plat::fromUtf8(name_) + L"\" failed", [&] {
      // Only the change to 1 counts as a press; the change back on release runs nothing, so one
      // press gives one command.
      if (attribute.getValueAsLong() == 1) action_(selection_);
    });
  }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  ChannelScopeSelection& selection_;
  Action action_;
  zelk::Attribute& value_;
};

// Throws when a service, button or status attribute is not found.
ChannelScopeButtons::ChannelScopeButtons(zelk::Plugins& host, ChannelScopeSelection& selection)
    : selection_(selection) {
  virtualdesk::VirtualDesk* desk = virtualdesk::findVirtualDesk(host);
  status::Status* status = status::findStatus(host);
  keys_ = selection::findSelection(host);
  if (desk == nullptr || status == nullptr || keys_ == nullptr) zelk::detail::throwNotFound("VirtualDesk");
  virtualdesk::Bay& bay = desk->bays().find("Rovudivado 1");
  zelk::Attributes& scope = status->categories().find("Snapshot").parameters().find("ChannelScope").getAttributes();
  configActive_ = &scope.find("ConfigActive");
  const std::int32_t perLayer = scope.find("ChannelsPerLayer").getValueAsLong();
  std::int32_t subPages = scope.find("SubPageCount").getValueAsLong();
  // The count divides the layers below, so zero must not get through.
  if (subPages < 1) {
    plat::debugOutput(L"ChannelScope: \"SubPageCount\" below 1 counts as 1\n");
    subPages = 1;
  }

  // Bays are numbered from 1 here, while the sub pages passed to selectBaySubPage below start at
  // 0. The number is captured by value because the action runs long after the loop has ended.
  for (std::int32_t i = 1; i <= selection.bayCount(); ++i)
    add(bay, "ChannelScope Select Bay " + std::to_string(i), [i](ChannelScopeSelection& s) { s.selectBay(i); });
  add(bay, "ChannelScope Select A-B", [](ChannelScopeSelection& s) { s.selectBaySubPage(1, 0); });
  add(bay, "ChannelScope Select C-D", [](ChannelScopeSelection& s) { s.selectBaySubPage(1, 1); });
  add(bay, "ChannelScope Select VCA Master", [](ChannelScopeSelection& s) { s.selectBaySubPage(2, 0); });
  // Channel buttons cover one sub page: 4 layers on 2 sub pages with 8 channels per layer give 4 /
  // 2 * 8 = 16 buttons. The division comes first and drops a remainder, so 5 layers also give 16.
  const std::int32_t channels = selection.layerCount() / subPages * perLayer;
  for (std::int32_t k = 1; k <= channels; ++k)
    add(bay, "ChannelScope Select Channel " + std::to_string(k), [k](ChannelScopeSelection& s) { s.toggleChannel(k); });
  add(bay, "ChannelScope Select AllChannels", [](ChannelScopeSelection& s) { s.selectAllChannels(); });
  add(bay, "ChannelScope Select NoneChannels", [](ChannelScopeSelection& s) { s.selectNoChannels(); });
  for (std::int32_t i = 1; i <= perLayer; ++i)
    add(bay, "ChannelScope Select Bus " + std::to_string(i), [i](ChannelScopeSelection& s) { s.toggleBus(i); });
  add(bay, "ChannelScope Select AllBusses", [](ChannelScopeSelection& s) { s.selectAllBusses(); });
  add(bay, "ChannelScope Select NoneBusses", [](ChannelScopeSelection& s) { s.selectNoBusses(); });
  add(bay, "ChannelScope Select AllOnAllBays", [](ChannelScopeSelection& s) { s.selectAllOnAllBays(); });
  add(bay, "ChannelScope Select NoneOnAllBays", [](ChannelScopeSelection& s) { s.selectNoneOnAllBays(); });
  add(bay, "Select master", [](ChannelScopeSelection& s) { s.selectMaster(); });

  // These two registrations come last because a constructor that throws never reaches its
  // destructor. The buttons made before a failed lookup still unsubscribe, as members of buttons_.
  configActive_->addEventSink(this);
  keys_->registerMediator(kSelectMode, *this);
}

ChannelScopeButtons::~ChannelScopeButtons() {
  configActive_->removeEventSink(this);
  // The selection service must not keep a mediator that is gone.
  keys_->unregisterMediator(kSelectMode, *this);
  buttons_.clear();
}

void ChannelScopeButtons::add(virtualdesk::Bay& bay, const std::string& name, Action action) {
  zelk::Attribute& value = bay.buttons().find(name).getAttributes().find("Value");
  // Held by pointer so that a growing vector never moves a subscribed button.
  buttons_.push_back(std::make_unique<NamedButton>(name, selection_, std::move(action), value));
}

std::vector<std::string> ChannelScopeButtons::buttonNames() const {
  std::vector<std::string> names;
  for (const auto& button : buttons_)
    names.push_back(button->name());
  return names;
}

void ChannelScopeButtons::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  zelk::runGuarded(L"ChannelScope", L"the select keys cannot follow \"ConfigActive\"", [&] {
    // Values other than 1 and 0 leave the mode as it is.
    if (attribute.getValueAsLong() == 1) keys_->activate(kSelectMode, false);
    if (attribute.getValueAsLong() == 0) keys_->deactivate(kSelectMode);
  });
}

}  // namespace channelscope
