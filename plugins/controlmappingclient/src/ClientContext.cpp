/*
 * Reports configuration faults with their place, and guards access to per-bay values and virtual
 * effects. A fault is counted and traced each time, but reaches the user's log only during the
 * start and once per text. Per-bay reads and writes pass the same bounds check first.
 */
#include "ClientContext.h"

#include <stdexcept>

#include "messagelog/MessageLog.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "zelk/Exception.h"
#include "zelk/ExceptionImpl.h"

namespace controlmappingclient {

// A place with only the group "Fader Group" and the control "Fader" gives: group "Fader Group",
// control "Fader". The separator is added only once some text exists, so leading empty parts leave
// no stray comma.
std::wstring Place::text() const {
  std::wstring text;
  auto part = [&](const wchar_t* what, const std::wstring& name) {
    if (name.empty()) return;
    if (!text.empty()) text += L", ";
    text += what;
    text += L" \"" + name + L"\"";
  };
  part(L"bay type", bayType);
  part(L"strip", strip);
  part(L"group", plat::fromUtf8(group));
  part(L"control", plat::fromUtf8(control));
  part(L"key", plat::fromUtf8(key));
  return text;
}

namespace {

// The negative test comes before the cast to an unsigned type. With 8 values, 7 passes while 8 and
// -1 throw.
void requireBay(const zelk::Attribute& target, std::size_t values, std::int32_t bayIndex) {
  if (bayIndex >= 0 && static_cast<std::size_t>(bayIndex) < values) return;
  throw std::out_of_range("the per-bay attribute \"" + target.getName() + "\" holds " + std::to_string(values) +
                          " values, none for the bay of index " + std::to_string(bayIndex));
}

}  // namespace

std::int32_t bayValue(const zelk::Attribute& target, std::int32_t bayIndex) {
  const zelk::LongArray& values = target.getValueAsLongArray();
  requireBay(target, values.size(), bayIndex);
  return values[static_cast<std::size_t>(bayIndex)];
}

void setBayValue(zelk::Attribute& target, std::int32_t bayIndex, std::int32_t value) {
  requireBay(target, target.getValueAsLongArray().size(), bayIndex);
  target.setValueAt(static_cast<std::size_t>(bayIndex), value);
}

// The clock and the effects are kept by reference and pointer, so both must outlive the context.
ClientContext::ClientContext(virtualdesk::Effects* effects, const SteadyClock& clockSource, Poster poster)
    : clock(clockSource), effects_(effects), poster_(std::move(poster)) {}

zelk::GenericItem& ClientContext::effect(const std::string& name) const {
  if (effects_ == nullptr) zelk::detail::throwNotFound(name);
  return effects_->find(name);
}

void ClientContext::configurationFault(const Place& place) { configurationFault(place, zelk::currentExceptionText()); }

void ClientContext::configurationFault(const Place& place, const std::wstring& what) {
  const std::wstring text = place.text() + L": " + (what.empty() ? std::wstring(L"the reference names nothing") : what);
  ++faults;
  trace(text);
  // The order of the conditions matters: a text is remembered only when it is really posted. The
  // same fault met three times during the start gives three traces, a count of 3 and one message.
  if (starting && poster_ && posted_.insert(text).second) poster_(messagelog::kSysError, text);
}

void ClientContext::traceAt(const Place& place, const std::wstring& what) { trace(place.text() + L": " + what); }

void ClientContext::trace(const std::wstring& text) { plat::debugOutput(L"ControlMappingClient: " + text + L"\n"); }

}  // namespace controlmappingclient
