#pragma once

// The cue list page's global commands (LogicImpl): the scope page shown or
// hidden ("SnapScope - Show Scope", the strips' touch mapping "CueList" or
// "CueListNoScope"), the Tactronix mapping of recall-and-update ("Calculate
// Mapping Mode"), the question before a snapshot update ("Update String"),
// the end of a scope reset, and, each after its question on the control bay
// ("CueListBase - Confirm Reorder By Timecode", "... Confirm Renumber Cue
// List"; answered in "ConfirmedAction"), the cue list ordered by time code
// (ascending, an incomplete time code last) or renumbered 1, 2, 3, ... The
// cue list control makes it on its cue table. A missing bay, key or status
// attribute: it watches nothing. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "staticautomation/CueControlImpl.h"
#include "zelk/Attribute.h"
#include "zelk/Collection.h"

namespace zelk {
class Plugins;
}

namespace staticautomation {

class CueListStatusArrays;

class LogicImpl final : public zelk::AttributeEventSink {
 public:
  static constexpr std::size_t kQuestionLength = 70;

  // currentCueChanged tells the cue list control's listeners.
  LogicImpl(zelk::Plugins& host, CueTable& cues, CueListStatusArrays& arrays, std::function<void()> currentCueChanged);
  ~LogicImpl();
  LogicImpl(const LogicImpl&) = delete;
  LogicImpl& operator=(const LogicImpl&) = delete;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;
  bool watching() const { return watching_; }

  // The table in ascending time code order, as an exchange sort of position
  // pairs leaves it (equal keys are never exchanged with each other), each
  // moved entry taking its position once; "Last Recalled Cue" follows its
  // cue. The listeners hear currentCueChanged.
  void reorderByTimecode();
  // Numbers 1, 2, 3, ... in position order; "Cue Numbers" published.
  void renumber();

 private:
  struct Handles;
  template <class Visit>
  void forEachWatched(Visit&& visit);

  CueTable& cues_;
  CueListStatusArrays& arrays_;
  std::function<void()> currentCueChanged_;
  std::unique_ptr<Handles> h_;
  bool watching_ = false;
};

// The order an exchange sort of the keys gives: for each position i, each
// later position j whose key is below i's exchanges with i. The result is
// the original positions in their new order.
std::vector<std::size_t> exchangeSortOrder(const std::vector<std::uint32_t>& keys);

// "Are you sure you want to update the snapshot in: <name>", cut to 70
// characters and " ..." where it is longer.
std::wstring updateQuestion(const std::wstring& cueName);

}  // namespace staticautomation
