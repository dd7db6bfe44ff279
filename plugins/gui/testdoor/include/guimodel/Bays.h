#pragma once

// The GUI model of the touch-screen bays on the main thread: one Bay per bay
// of the screens' model, one Area per screen area of a bay, and for each area
// one control collection per screen its "Visible Screens" names. A periodic
// timer ("ZelkGui:UpdateProperties", its period the GUI setting
// "RefreshRate\Value") and the event "ZelkGui:ForceRefresh" make every area
// send the pending changes of its controls to its bay window and ask for a
// repaint: the only pacing of GUI updates. The timer is followed while there
// is something to show: a tick that finds nothing sent or changed since the
// last one leaves it, and the next message or change the main thread makes
// for the windows (guimessage's refresh hook) takes it again. Everything runs on the main
// thread, except attachWindow, which the GUI thread calls while the main
// thread waits for it (window creation and destruction).

#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "events/EventSinks.h"
#include "events/StandardEvent.h"
#include "events/TimerEvent.h"
#include "graphicalui/GraphicalUI.h"
#include "guicontrols/GuiControls.h"
#include "guimodel/BayContext.h"
#include "guimodel/Controls.h"
#include "guisettings/Settings.h"
#include "platform/messages.h"
#include "zelk/Attribute.h"
#include "zelk/Plugins.h"

namespace guimodel {

// The largest number of strips of any bay of the screens' model; per-strip
// reference tables are laid out with it. Written by Bays::create.
std::size_t stripMaximum();

class Area final : public zelk::AttributeEventSink {
 public:
  // Subscribes to the area item's "Visible Screens" (zelk::NotFoundException
  // when it has none); builds no screens yet.
  Area(std::string name, BayContext& context, graphicalui::Bay& bay, guicontrols::ControlTypes& types,
       graphicalui::Area& area, ControlsFactory& factory);
  ~Area();
  Area(const Area&) = delete;
  Area& operator=(const Area&) = delete;

  const std::string& name() const { return name_; }
  plat::Hwnd window() const { return window_; }
  std::size_t screenCount() const { return screens_.size(); }

  // Deletes the screens' control collections and builds those of the screens
  // "Visible Screens" names now; then, with a window, posts the erase
  // message. An unknown screen name throws zelk::NotFoundException, keeping
  // the collections built before it and posting nothing.
  void refresh();
  // The build step of refresh alone.
  void buildScreens();
  // Stores the window and hands it to the existing collections (0: the
  // window goes).
  void attachWindow(plat::Hwnd window);
  // Sends every collection's pending changes; with a window, asks it to
  // repaint.
  void flush();

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  std::string name_;
  guicontrols::ControlTypes& types_;
  BayContext& context_;
  graphicalui::Bay& bay_;
  zelk::Attribute& visibleScreens_;
  ControlsFactory& factory_;
  std::vector<std::unique_ptr<Controls>> screens_;
  plat::Hwnd window_ = 0;
};

class Bay {
 public:
  Bay(graphicalui::Bay& bay, guicontrols::ControlTypes& types, ControlsFactory& factory);
  ~Bay();
  Bay(const Bay&) = delete;
  Bay& operator=(const Bay&) = delete;

  // For every area whose name is in the set (every area when it is empty).
  void attachWindow(plat::Hwnd window, const std::set<std::string>& areaNames);
  // The bay type, a blank and the bay type index text ("Dazedazo 1").
  std::string name() const;
  const std::string& bayType() const { return context_->bayType(); }

  const BayContext& context() const { return *context_; }
  std::vector<std::unique_ptr<Area>>& areas() { return areas_; }

 private:
  std::unique_ptr<BayContext> context_;
  std::vector<std::unique_ptr<Area>> areas_;
};

class Bays final : public events::EventSink, public guisettings::GuiSettingsEventSink {
 public:
  explicit Bays(ControlsFactory& factory);
  ~Bays();
  Bays(const Bays&) = delete;
  Bays& operator=(const Bays&) = delete;

  // Builds the bays of the loaded "GraphicalUI", takes (or creates) the
  // refresh timer and the force-refresh event and subscribes to them and to
  // the settings. Exceptions of the trees leave it. True when built.
  bool create(zelk::Plugins& host, guisettings::Settings& settings);
  // Builds the control collections of every area's visible screens.
  void buildScreens();

  std::vector<std::unique_ptr<Bay>>& bays() { return bays_; }

  // A tick: every area of every bay flushes, unless nothing was sent or
  // changed since the last tick, which leaves the timer until something is.
  void onEvent(events::EventSink* originator) override;
  // Every area of every bay flushes (the force-refresh event).
  void flushAll();
  // Whether the refresh timer is followed now.
  bool refreshing() const { return following_; }
  // "RefreshRate\Value" sets the timer's period; other settings are ignored.
  void guiSettingChanged(const std::string& key, zelk::Attribute& value) override;

  static constexpr const char* timerName = "ZelkGui:UpdateProperties";
  static constexpr const char* forceRefreshName = "ZelkGui:ForceRefresh";
  static constexpr const char* refreshRateKey = "RefreshRate\\Value";

 private:
  // The force-refresh event's sink: it flushes whatever the timer does.
  struct ForceRefresh final : events::EventSink {
    explicit ForceRefresh(Bays& owner) : bays(owner) {}
    void onEvent(events::EventSink*) override { bays.flushAll(); }
    Bays& bays;
  };
  // Something was sent or changed for the windows (the refresh hook); again:
  // a flush left it to the next one.
  void changed(bool again);

  ControlsFactory& factory_;
  std::vector<std::unique_ptr<Bay>> bays_;
  ForceRefresh forceSink_{*this};
  bool following_ = false;
  bool changed_ = false;
  bool flushing_ = false;
  bool again_ = false;
  events::TimerEvent* timer_ = nullptr;
  events::StandardEvent* forceRefresh_ = nullptr;
  guisettings::Settings* settings_ = nullptr;
};

}  // namespace guimodel
