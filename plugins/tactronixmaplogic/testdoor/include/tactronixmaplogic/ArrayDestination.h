#pragma once

// One bay's element of a "Destination" array (one element per bay) that a
// touch-screen control wrote. Made, it writes its text into the element and
// then listens to the array; destroyed, it stops listening and empties the
// element, unless the element has passed to another writer meanwhile.
//
// Who owns the element: a change of the array in which no other element
// differs from what the array held before was a write of this element (by
// another control of the same bay, or another writer), and the element
// passes to that writer; a change of another element (another bay's) leaves
// the ownership as it is. An emptied array also ends it. Each change is
// compared with the value before it, so a change of another bay's element
// does not hide a later overwrite of this one. Main thread only.

#include <cstddef>
#include <string>

#include "zelk/Attribute.h"

namespace tactronixmaplogic {

class ArrayDestination final : public zelk::AttributeEventSink {
 public:
  // zelk::InvalidIndexException when the array has no element at index.
  ArrayDestination(zelk::Attribute& destination, std::size_t index, const std::wstring& text);
  ~ArrayDestination();
  ArrayDestination(const ArrayDestination&) = delete;
  ArrayDestination& operator=(const ArrayDestination&) = delete;

  bool owned() const { return owned_; }
  const zelk::Attribute& destination() const { return destination_; }

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  zelk::Attribute& destination_;
  std::size_t index_;
  zelk::StringArray before_;
  bool owned_ = true;
};

}  // namespace tactronixmaplogic
