#include "guimodel/Bays.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "GuiTrace.h"
#include "events/ZelkEvents.h"
#include "guimessage/Messages.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/HandlerGuard.h"

namespace guimodel {

namespace {

std::atomic<std::size_t> stripMaximumValue{0};

}  // namespace

std::size_t stripMaximum() { return stripMaximumValue.load(std::memory_order_relaxed); }

// --- Area ---

Area::Area(std::string name, BayContext& context, graphicalui::Bay& bay, guicontrols::ControlTypes& types,
           graphicalui::Area& area, ControlsFactory& factory)
    : name_(std::move(name)),
      types_(types),
      context_(context),
      bay_(bay),
      visibleScreens_(area.getAttributes().find("Visible Screens")),
      factory_(factory) {
  visibleScreens_.addEventSink(this);
}

Area::~Area() {
  visibleScreens_.removeEventSink(this);
  screens_.clear();
}

void Area::refresh() {
  screens_.clear();
  buildScreens();
  if (window_ != 0) guimessage::postOrQueue(std::make_unique<guimessage::EraseUncoveredBackgroundMessage>(window_));
}

void Area::buildScreens() {
  // A copy: building places controls, whose sinks may change the screens.
  const zelk::StringArray names = visibleScreens_.getValueAsStringArray();
  for (const std::wstring& name : names) {
    graphicalui::Screen& screen = bay_.screens().find(narrowText(name));
    screens_.push_back(factory_.create(screen, types_, context_, window_));
  }
}

void Area::attachWindow(plat::Hwnd window) {
  window_ = window;
  for (const std::unique_ptr<Controls>& screen : screens_)
    screen->setWindow(window);
}

void Area::flush() {
  for (const std::unique_ptr<Controls>& screen : screens_)
    screen->flush();
  if (window_ != 0) guimessage::postOrQueue(std::make_unique<guimessage::RedrawControlsMessage>(window_));
}

void Area::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  if (&attribute != &visibleScreens_) return;
  zelk::runGuarded(L"Gui", L"the screens of the area '" + wideText(name_) + L"' were not built", [&] { refresh(); });
}

// --- Bay ---

Bay::Bay(graphicalui::Bay& bay, guicontrols::ControlTypes& types, ControlsFactory& factory)
    : context_(std::make_unique<BayContext>(bay)) {
  graphicalui::Areas& areas = bay.areas();
  areas_.reserve(areas.getCount());
  for (std::size_t index = 0; index < areas.getCount(); ++index) {
    graphicalui::Area& area = areas.getAt(index);
    areas_.push_back(std::make_unique<Area>(area.getName(), *context_, bay, types, area, factory));
  }
}

Bay::~Bay() {
  areas_.clear();
  context_.reset();
}

void Bay::attachWindow(plat::Hwnd window, const std::set<std::string>& areaNames) {
  for (const std::unique_ptr<Area>& area : areas_) {
    if (areaNames.empty() || areaNames.contains(area->name())) area->attachWindow(window);
  }
}

std::string Bay::name() const { return context_->bayType() + " " + context_->bayTypeIndexText(); }

// --- Bays ---

Bays::Bays(ControlsFactory& factory) : factory_(factory) {}

Bays::~Bays() {
  if (timer_ != nullptr) guimessage::setRefreshHook({});
  if (settings_ != nullptr) settings_->unregisterSink(*this);
  if (forceRefresh_ != nullptr) forceRefresh_->removeEventSink(&forceSink_);
  if (timer_ != nullptr && following_) timer_->removeEventSink(this);
  bays_.clear();
}

bool Bays::create(zelk::Plugins& host, guisettings::Settings& settings) {
  graphicalui::GraphicalUI* screens = graphicalui::findGraphicalUI(host);
  if (screens == nullptr) zelk::detail::throwNotFound("GraphicalUI");
  guicontrols::GuiControls* controlTypes = guicontrols::findGuiControls(host);
  if (controlTypes == nullptr) zelk::detail::throwNotFound("GuiControls");
  events::Events* events = events::findEvents(host);
  if (events == nullptr) zelk::detail::throwNotFound("Events");
  guicontrols::ControlTypes& types = controlTypes->controlTypes();

  settings_ = &settings;
  graphicalui::Bays& bays = screens->bays();
  std::size_t strips = 0;
  bays_.reserve(bays.getCount());
  for (std::size_t index = 0; index < bays.getCount(); ++index) {
    graphicalui::Bay& bay = bays.getAt(index);
    strips = std::max(strips, bay.strips().getCount());
    bays_.push_back(std::make_unique<Bay>(bay, types, factory_));
  }
  stripMaximumValue.store(strips, std::memory_order_relaxed);

  const std::int32_t period = settings.getSetting(refreshRateKey).getValueAsLong();
  events::TimerEvents& timers = events->timerEvents();
  timer_ = timers.lookup(timerName);
  if (timer_ == nullptr) timer_ = timers.create(timerName, period);
  events::StandardEvents& standard = events->standardEvents();
  forceRefresh_ = standard.lookup(forceRefreshName);
  if (forceRefresh_ == nullptr) forceRefresh_ = standard.create(forceRefreshName);

  timer_->addEventSink(this);
  following_ = true;
  changed_ = true;
  guimessage::setRefreshHook([this](bool again) { changed(again); });
  forceRefresh_->addEventSink(&forceSink_);
  settings.registerSink(*this);
  return true;
}

void Bays::changed(bool again) {
  if (flushing_) {
    again_ = again_ || again;
    return;
  }
  changed_ = true;
  if (!following_ && timer_ != nullptr) {
    timer_->addEventSink(this);
    following_ = true;
  }
}

void Bays::buildScreens() {
  for (const std::unique_ptr<Bay>& bay : bays_) {
    for (const std::unique_ptr<Area>& area : bay->areas())
      area->buildScreens();
  }
}

void Bays::onEvent(events::EventSink*) {
  if (!changed_) {
    if (following_) timer_->removeEventSink(this);
    following_ = false;
    return;
  }
  flushAll();
}

void Bays::flushAll() {
  // What the flush itself sends is this refresh's, not a change for the next.
  flushing_ = true;
  changed_ = false;
  for (const std::unique_ptr<Bay>& bay : bays_) {
    for (const std::unique_ptr<Area>& area : bay->areas()) {
      zelk::runGuarded(L"Gui", L"the area '" + wideText(area->name()) + L"' was not refreshed", [&] { area->flush(); });
    }
  }
  flushing_ = false;
  changed_ = again_;
  again_ = false;
}

void Bays::guiSettingChanged(const std::string& key, zelk::Attribute& value) {
  if (key != refreshRateKey || timer_ == nullptr) return;
  zelk::runGuarded(L"Gui", L"the refresh rate was not taken", [&] { timer_->setPeriod(value.getValueAsLong()); });
}

}  // namespace guimodel
