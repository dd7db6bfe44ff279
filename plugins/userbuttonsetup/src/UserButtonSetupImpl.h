#pragma once

// The two setup dialogues of "UserButtonSetup" (see the door). Everything is
// attribute writes in reaction to attribute changes, on the main thread; the
// writes to attributes it listens to itself (the selects, the row values)
// come back into attributeChanged at once and are handled before the outer
// change goes on.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "zelk/Attribute.h"

namespace mixer {
class Mixer;
}
namespace physicaldesk {
class PhysicalDesk;
}
namespace status {
class Status;
}

namespace userbuttonsetup {

// Row value count and encoder value count of a model; 0 and 0 for a name
// the table lacks.
struct ValueCounts {
  std::int32_t row = 0;
  std::int32_t encoder = 0;
};
ValueCounts valueCountsFor(const std::wstring& product);

class UserButtonSetupImpl final : public zelk::AttributeEventSink {
 public:
  // Binds the setup keys of the physical bay "Rovudivado 1" and, with a
  // status, the two dialogues. zelk::NotFoundException when an item named is
  // missing (but "Lower TCX Encoder Assign" and "Expanded Stereo Busses
  // Mode", which may be).
  UserButtonSetupImpl(mixer::Mixer& mixer, physicaldesk::PhysicalDesk& desk, status::Status* status);
  ~UserButtonSetupImpl();
  UserButtonSetupImpl(const UserButtonSetupImpl&) = delete;
  UserButtonSetupImpl& operator=(const UserButtonSetupImpl&) = delete;

  bool bound() const { return bound_; }

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  static constexpr std::size_t kPositions = 100;
  struct Row {
    zelk::Attribute* position = nullptr;
    zelk::Attribute* label = nullptr;
    zelk::Attribute* select = nullptr;
    zelk::Attribute* showSelect = nullptr;
    zelk::Attribute* knob = nullptr;
    zelk::Attribute* values = nullptr;
    zelk::Attribute* encoderValues = nullptr;  // null: the model has no such row
    std::int32_t lastKnob = 0;
    std::int32_t current = 0;
  };
  struct Key {
    zelk::Attribute* label = nullptr;
    zelk::Attribute* displayLabel = nullptr;
    zelk::Attribute* select = nullptr;
    zelk::Attribute* showSelect = nullptr;
    zelk::Attribute* assigned = nullptr;
  };

  void subscribe(zelk::Attribute& attribute);
  void handle(zelk::Attribute& attribute);
  void knobTurned(Row& row);
  void rowSelected(Row& row);
  void rowValuesChanged(Row& row);
  void rebuildChoices();
  void keyLabelChanged(Key& key);
  void keySelected(Key& key);
  void applyEqNaming(Key& key);
  // The stereo rule for a bus number: with stereo buses not expanded, the
  // even member of a linked pair (its "Link Type" 2) is not offered.
  bool passesStereo(std::int32_t number) const;
  std::wstring busLabel(const std::wstring& value) const;
  std::int32_t busKind(const std::string& channel) const;

  mixer::Mixer& mixer_;
  zelk::Attribute* rowSetupKey_;
  zelk::Attribute* keySetupKey_;
  zelk::Attribute* expanded_ = nullptr;
  zelk::Attribute* eqUnit_ = nullptr;
  std::array<Row, 2> rows_{};
  std::array<Key, 2> keys_{};
  std::map<std::int32_t, std::wstring> choices_;  // position -> bus label
  std::array<std::int32_t, kPositions> busAt_{};  // position -> bus number, 0 unset
  ValueCounts counts_;
  std::vector<zelk::Attribute*> subscriptions_;
  bool bound_ = false;
};

}  // namespace userbuttonsetup
