/*
 * Gathers the services, folders and attributes that the show lists and menu keys work with, so
 * that they need not search the plug-ins themselves. ShowListNeighbours::of does the search once
 * and throws if a required plug-in is missing; the message log alone may be absent. The methods
 * below it find an attribute by its names anew on each call.
 */
#include <array>
#include <utility>

#include "events/ZelkEvents.h"
#include "graphicalui/GraphicalUI.h"
#include "messagelog/MessageLog.h"
#include "mixer/Mixer.h"
#include "showmanagement/ShowListMaintainer.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/Plugins.h"

namespace showmanagement {

namespace {

template <class Service>
Service& required(Service* service, const char* plugin) {
  // Turns a null service into an exception naming the plug-in, so the structure can hold
  // references.
  if (service == nullptr) throw NotFoundExceptionImpl(std::string("the plug-in ") + plugin + " is not loaded");
  return *service;
}

// The graphical-UI bay of each model's show menu.
constexpr std::array<std::pair<std::wstring_view, const char*>, 12> kShowMenuBays{{
    {L"Ke7k", "Bay 4"},
    {L"Ta6r", "Bay 4"},
    {L"Di6", "Bay 4"},
    {L"Ke5k", "Bay 3"},
    {L"Ze4v", "Bay 3"},
    {L"Zo4", "Bay 3"},
    {L"Ke3k", "Bay 3"},
    {L"De2d", "Bay 2"},
    {L"Ru2r", "Bay 4"},
    {L"Ta2", "Bay 4"},
    {L"Ke1k", "Bay 2"},
    {L"Ke1", "Bay 2"},
}};

}  // namespace

std::string showMenuBay(std::wstring_view productName) {
  // The product name must match exactly; "Ke1" and "Ke1k" are separate models.
  for (const auto& [model, bay] : kShowMenuBays) {
    if (model == productName) return bay;
  }
  return {};
}

ShowListNeighbours ShowListNeighbours::of(zelk::Plugins& host) {
  // The values are matched to the members by position, so their order must follow that of the
  // declaration.
  return ShowListNeighbours{
      required(files::findFiles(host), "Files"),
      required(events::findEvents(host), "Events"),
      required(status::findStatus(host), "Status"),
      required(graphicalui::findGraphicalUI(host), "GraphicalUI"),
      required(virtualdesk::findVirtualDesk(host), "VirtualDesk").bays().find("Rovudivado 1"),
      messagelog::findMessageLog(host),
      host.getSystemInformation().productName,
      host.getValue(L"MainDirectory"),
      host.getValue(L"DataDirectory"),
      readShowFileTime,
      &required(mixer::findMixer(host), "Mixer"),
  };
}

zelk::Attribute& ShowListNeighbours::statusAttribute(const char* category, const char* item,
                                                     const char* attribute) const {
  return status.categories().find(category).parameters().find(item).getAttributes().find(attribute);
}

zelk::Attribute& ShowListNeighbours::showOverview(const char* attribute) const {
  // A model without a show-menu bay finds no bay of the empty name.
  return graphicalUI.bays().find(showMenuBay(product)).screens().find("ShowOverview").getAttributes().find(attribute);
}

zelk::Attribute& ShowListNeighbours::controlBayAttribute(const char* attribute) const {
  return controlBay.getAttributes().find(attribute);
}

// The attribute returned is the control's "Value", the one its handlers subscribe to.
zelk::Attribute& ShowListNeighbours::knob(const char* name) const {
  return controlBay.knobs().find(name).getAttributes().find("Value");
}

zelk::Attribute& ShowListNeighbours::button(const char* name) const {
  return controlBay.buttons().find(name).getAttributes().find("Value");
}

void ShowListNeighbours::postError(const std::wstring& text) const {
  // Without a message log the text is dropped, so callers can post without checking first.
  if (log != nullptr) log->postMessage(messagelog::kError, kModule, text);
}

}  // namespace showmanagement
