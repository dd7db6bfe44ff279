/*
 * Writes one element of a string-array attribute when constructed and empties it again when
 * destroyed, unless a change seen in between shows that the element now belongs to another writer.
 */
#include "tactronixmaplogic/ArrayDestination.h"

#include <algorithm>

#include "zelk/HandlerGuard.h"

namespace tactronixmaplogic {

ArrayDestination::ArrayDestination(zelk::Attribute& destination, std::size_t index, const std::wstring& text)
    : destination_(destination), index_(index) {
  destination_.setValueAt(index_, text);
  // Taken after the write and before the sink is added, so the first notification is compared with
  // an array that already holds the text.
  before_ = destination_.getValueAsStringArray();
  destination_.addEventSink(this);
}

ArrayDestination::~ArrayDestination() {
  destination_.removeEventSink(this);
  if (!owned_) return;
  zelk::runGuarded(L"TactronixMapLogic", L"a touch-screen destination was not emptied", [&] {
    if (index_ < destination_.getValueAsStringArray().size()) destination_.setValueAt(index_, std::wstring());
  });
}

void ArrayDestination::attributeChanged(zelk::Attribute&, const zelk::Attribute&) {
  const zelk::StringArray& now = destination_.getValueAsStringArray();
  if (now.empty() || before_.empty()) {
    owned_ = false;
  } else if (owned_) {
    bool otherChanged = false;
    const std::size_t length = std::max(now.size(), before_.size());
    for (std::size_t i = 0; i < length && !otherChanged; ++i) {
      if (i == index_) continue;
      otherChanged = i >= now.size() || i >= before_.size() || now[i] != before_[i];
    }
    // With index 0, {Level, A} becoming {Level, B} keeps ownership; becoming {Pan, A} ends it, and
    // the destructor leaves Pan alone.
    if (!otherChanged) owned_ = false;
  }
  before_ = now;
}

}  // namespace tactronixmaplogic
