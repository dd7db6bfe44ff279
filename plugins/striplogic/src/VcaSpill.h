#pragma once

// VCA spill: an `F` press on a surface strip that shows a VCA lays the input
// channels assigned to that VCA out on the fader bays, through the virtual
// strips of the bank "Dazedazo VCA Spill", page by page behind the fader-bank
// buttons. Switching the fader bays into that bank and back is the logic
// rules' work: they follow "VCA Spill Solo", which this object sets and
// clears. It watches about sixty attributes of the status tree, the two
// desks and the strip-logic tree and writes some of the attributes it
// watches, so its handler re-enters itself; the order of the cases below and
// the state flags are what make those nested calls end.
//
// Main thread only; every reaction runs inside the set that caused it and
// never lets an exception out.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "VcaSpillModel.h"
#include "zelk/Attribute.h"
#include "zelk/Item.h"

namespace physicaldesk {
class PhysicalDesk;
}
namespace virtualdesk {
class VirtualDesk;
}
namespace mixer {
class Mixer;
}

namespace striplogic {

class ModesImpl;
class StripLockBaysImpl;

class VcaSpill final : public zelk::AttributeEventSink {
 public:
  struct Trees {
    zelk::GenericItem& status;
    physicaldesk::PhysicalDesk& physical;
    virtualdesk::VirtualDesk& virtualDesk;
    mixer::Mixer& mixer;
    ModesImpl& modes;
    StripLockBaysImpl& lockBays;
  };

  // A change and the changes nested in it: how deep, and how many in all,
  // the handler follows them before it takes them for a loop, stops
  // following any until the outermost change has returned and says so in
  // the trace (a line that begins with kLoopTrace). An `F` press that
  // starts a spill reaches it four deep in seven changes.
  static constexpr int kMaxNesting = 64;
  static constexpr int kMaxChanges = 5000;
  static constexpr const wchar_t* kLoopTrace = L"StripLogic: the VCA spill stops a loop";

  VcaSpill() = default;
  ~VcaSpill();
  VcaSpill(const VcaSpill&) = delete;
  VcaSpill& operator=(const VcaSpill&) = delete;

  // Resolves every attribute, takes the channel lists and subscribes;
  // zelk::NotFoundException (nothing subscribed) when a status, desk or
  // mixer attribute is missing. A model without spill pages (the Ke1) gets
  // an object that watches nothing; a tree without the spill bank or the
  // group "Rovudivado" spills onto nothing and follows no bank of that group.
  void initialise(const Trees& trees, const std::wstring& model);

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  struct PhysicalStrip {
    zelk::Attribute* button = nullptr;    // the `F` button's "Value"
    zelk::Attribute* led = nullptr;       // the `F` LED's "Value"
    zelk::Attribute* assigned = nullptr;  // "AssignedVirtualStrip"
    zelk::Attribute* lock = nullptr;      // the strip-lock strip's "Lock", when there is one
  };
  enum : std::size_t { kBankLeds = 10, kIndexes = 6 };

  void resolve(const Trees& trees);
  void subscribe(bool on);

  void dispatch(zelk::Attribute& attribute, const zelk::Attribute& context);
  bool bankLedRule(zelk::Attribute& attribute);
  void bankButton(zelk::Attribute& changed);
  void fallThrough(zelk::Attribute& attribute);
  void press(std::size_t bay, PhysicalStrip& strip);
  void startSpill();
  void endSpill();
  void disable();
  void unlockVcaStrips();
  void rewriteUserBank();
  void restoreTemporaryLayer();
  void suspendByGeq();
  void resumeFromGeq();

  void layout();
  // The spilled input channels by channel index, ascending, each once.
  void collect(std::vector<std::size_t>& channels) const;
  // The page of a bank name; -1 for a name that is no page.
  int pageOf(const std::wstring& name) const;
  void recomputeSpillOn();
  void refreshControlBay();
  void vcaLedsOff();
  // The VCA channel a strip shows, or -1 (nothing shown, no channel, no VCA).
  std::ptrdiff_t vcaShownBy(const PhysicalStrip& strip) const;
  bool backupIsUserBank() const;
  bool suspended() const { return suspendedByMatrixSolo_ || suspendedByGeq_; }
  std::int32_t spillSolo() const { return spillSolo_->getValueAsLong(); }

  bool active_ = false;
  bool ze4v_ = false;
  bool ke1k_ = false;
  bool ru2r_ = false;
  VcaSpillModel table_;
  std::vector<zelk::Attribute*> watched_;

  // Status.
  zelk::Attribute* enable_ = nullptr;
  zelk::Attribute* spillSolo_ = nullptr;
  zelk::Attribute* spillOn_ = nullptr;
  zelk::Attribute* executed_ = nullptr;
  zelk::Attribute* dazedazoBank_ = nullptr;
  zelk::Attribute* dazedazoBankForStripLogic_ = nullptr;  // Ze4v only
  zelk::Attribute* rovudivadoBank_ = nullptr;
  zelk::Attribute* backup_ = nullptr;
  zelk::Attribute* stripLocking_ = nullptr;
  zelk::Attribute* temporaryBankActive_ = nullptr;
  zelk::Attribute* activeTemporaryLayer_ = nullptr;
  std::array<zelk::Attribute*, kIndexes> selectionIndexes_{};
  std::array<zelk::Attribute*, kIndexes> setButtonValid_{};
  zelk::Attribute* perEncoder_ = nullptr;
  zelk::Attribute* vcaEncoder_ = nullptr;
  zelk::Attribute* matrixSolo_ = nullptr;
  zelk::Attribute* geqMode_ = nullptr;
  zelk::Attribute* snapshotRecalled_ = nullptr;
  zelk::Attribute* isLoading_ = nullptr;
  zelk::Attribute* saveAsClicked_ = nullptr;

  // The control bay "Rovudivado 1" of the virtual desk.
  std::array<zelk::Attribute*, kBankLeds> bankLeds_{};
  zelk::Attribute* rovudivadoLedB_ = nullptr;
  std::array<zelk::Attribute*, 3> rovudivadoLedsCToE_{};
  zelk::Attribute* rovudivadoVcaButton_ = nullptr;
  zelk::Attribute* rovudivadoAButton_ = nullptr;
  zelk::Attribute* setupScreen_ = nullptr;

  // The first five physical bays, eight strips each.
  std::vector<std::vector<PhysicalStrip>> bays_;

  // The strip-logic tree: "Current Bank" of the group "Rovudivado" and the
  // "VirtualStrip" of the spill bank's strip mappings "1" to "8", per bay
  // mapping the fill order names (null where the bank lacks one).
  zelk::Attribute* rovudivadoGroupBank_ = nullptr;
  std::vector<std::array<zelk::Attribute*, 8>> spillStrips_;

  // The mixer, taken once: per channel its virtual strip and its VCA number
  // (0 when it is no VCA); the input channels with their "VCA Assign".
  std::vector<zelk::ItemReference> virtualStrips_;
  std::vector<std::int32_t> vcaNumbers_;
  std::unordered_map<const zelk::GenericItem*, std::size_t> channelOfStrip_;
  std::vector<std::size_t> inputs_;
  std::vector<const zelk::Attribute*> vcaAssign_;

  // State.
  std::vector<std::size_t> spilled_;  // VCA channels in selection order
  std::wstring page_;
  std::array<std::int32_t, kIndexes> savedIndexes_{};
  zelk::StringArray savedPerEncoder_;
  std::wstring savedVcaEncoder_;
  std::wstring savedLayer_;
  bool vcaBayPress_ = false;
  bool bankChanged_ = false;
  bool suspendedByMatrixSolo_ = false;
  bool suspendedByGeq_ = false;
  bool resumeByMatrixSolo_ = false;
  bool resumeByGeq_ = false;
  bool userBankWasActive_ = false;
  int nesting_ = 0;
  int changes_ = 0;
  bool stopped_ = false;
  std::vector<std::size_t> scratch_;
};

}  // namespace striplogic
