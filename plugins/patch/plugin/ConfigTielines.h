#pragma once

// The plug-in side of the touch screen "Tielines" of the control bay (the
// last virtual-desk bay whose "Bay Type" contains "Rovudivado"): the tie
// lines of the pool "Tielines" in pages of eight, with their labels, inputs
// and outputs (the entry's pool point 0 is the output side, 1 the input
// side). A tie line whose output target and input source are both set keeps
// the target connected to the source, with the target's "AutoMode" on; one
// target belongs to one tie line at most. The label buttons open the
// keyboard on the tie line's label, the edit buttons select the side's pool
// point for the patch page, and the isolate button toggles "IsolateAll
// Active". An entry with fewer than two pool points keeps its place in the
// lists with an empty text on the missing side. Main thread only.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>

#include "patch/PatchPoint.h"
#include "virtualdesk/TouchScreen.h"
#include "zelk/Attribute.h"

namespace graphicalui {
class GraphicalUI;
}
namespace virtualdesk {
class VirtualDesk;
}

namespace patch {

class PatchPoolsImpl;
class PatchPoolPatchPointImpl;

class ConfigTielines final : public util::TouchScreen<0>, public PatchPointEventSink {
 public:
  // The index of the control bay, none without a bay of that type.
  static std::optional<std::size_t> controlBay(virtualdesk::VirtualDesk& desk);

  // The page of the control bay and the screens' bay of the same index.
  // zelk::NotFoundException when there is no control bay, or that bay, its
  // screen "Tielines" or the pool "Tielines" lacks what the page needs.
  ConfigTielines(PatchPoolsImpl& pools, virtualdesk::VirtualDesk& desk, graphicalui::GraphicalUI& screens);
  ~ConfigTielines() override;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;
  void patchPointChanged(PatchPoint& point) override;

 protected:
  void buttonPressed(std::int32_t id) override;

 private:
  struct Pair {
    PatchPoint* input = nullptr;
    PatchPoint* output = nullptr;
  };

  void fillTielines(PatchPoolsImpl& pools);
  void addSide(std::size_t index, PatchPoolPatchPointImpl* poolPoint, bool output);
  void followChange(zelk::Attribute& attribute);
  void takeOutput(std::size_t index);
  void releaseOutput(std::size_t index);
  void releaseOtherTieline(PatchPoint* target, std::size_t keeping);
  void selectSide(const std::map<std::size_t, PatchPoolPatchPointImpl*>& side, std::size_t index);

  PatchPoolsImpl& pools_;
  zelk::Attribute* selectedLeft_ = nullptr;
  zelk::Attribute* selectedRight_ = nullptr;
  zelk::Attribute* longLabel_ = nullptr;
  zelk::Attribute* shortLabel_ = nullptr;
  zelk::Attribute* startIndex_ = nullptr;
  zelk::Attribute* labels_ = nullptr;
  zelk::Attribute* inputs_ = nullptr;
  zelk::Attribute* outputs_ = nullptr;
  zelk::Attribute* isolateAll_ = nullptr;
  std::map<zelk::Attribute*, std::size_t> labelMap_;
  std::map<zelk::Attribute*, std::size_t> inputMap_;
  std::map<zelk::Attribute*, std::size_t> outputMap_;
  std::map<PatchPoint*, std::size_t> watchedOutputs_;
  std::map<std::size_t, Pair> pairs_;
  std::map<std::size_t, PatchPoolPatchPointImpl*> inputPoolPoints_;
  std::map<std::size_t, PatchPoolPatchPointImpl*> outputPoolPoints_;
  std::map<std::size_t, std::string> entryNames_;
};

}  // namespace patch
