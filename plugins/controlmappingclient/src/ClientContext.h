#pragma once

// What every part of the client shares: the virtual desk's effects, the
// software debounce time and its clock, and where configuration faults go.

#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "SteadyClock.h"
#include "virtualdesk/VirtualDesk.h"

namespace controlmappingclient {

// Where in the configuration a fault lies; the empty parts are left out of
// the text.
struct Place {
  std::wstring bayType;
  std::wstring strip;
  std::string group;
  std::string control;
  std::string key;

  std::wstring text() const;
};

// The value a per-bay target (a long array, one value a bay) holds for the
// bay, and its setting; a bay beyond the array is refused with a
// std::out_of_range that names the attribute, the values it holds and the
// bay asked for (a tree its plug-in left unfilled, for instance).
std::int32_t bayValue(const zelk::Attribute& target, std::int32_t bayIndex);
void setBayValue(zelk::Attribute& target, std::int32_t bayIndex, std::int32_t value);

class ClientContext {
 public:
  // Posts a message to the user's log (type, text); may be empty.
  using Poster = std::function<void(std::int32_t, const std::wstring&)>;

  ClientContext(virtualdesk::Effects* effects, const SteadyClock& clock, Poster poster);

  // The virtual effect of that name (zelk::NotFoundException when unknown or
  // without a virtual desk).
  zelk::GenericItem& effect(const std::string& name) const;

  // Inside a catch block: the configuration at the place does not resolve.
  // While the client starts this is a SYSERROR of the message log (once for
  // each text) and a trace; later (a mode switch) a trace.
  void configurationFault(const Place& place);
  // The same with the fault's own text.
  void configurationFault(const Place& place, const std::wstring& what);
  // What the running console may well hold (an empty selection): traced at
  // the place, never posted.
  static void traceAt(const Place& place, const std::wstring& what);
  // A trace line "ControlMappingClient: <text>".
  static void trace(const std::wstring& text);

  // The software debounce time in milliseconds and the clock it is measured on.
  std::int32_t debounceTime = 50;
  const SteadyClock& clock;
  bool starting = true;
  std::size_t faults = 0;

 private:
  virtualdesk::Effects* effects_;
  Poster poster_;
  std::set<std::wstring> posted_;
};

}  // namespace controlmappingclient
