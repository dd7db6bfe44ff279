#pragma once

// The fields of the cue list page that show and edit the cue at "Current
// Index" (the status "Snapshot"\"Cue List" and "Cue Global Controls"):
// - CueNameControlImpl: the comment ("Selected Cue Comment"; cleared, it
//   becomes "please enter comments here"), the desk and device snapshot
//   recall switches, the device snapshot's completion report, the snapshot
//   crossfade switch, time and switch position, and the notes key;
// - CueNumberControlImpl: "Cue Enable", the time code switch and the go-to
//   cue ("GoToCue", "GoToCueAfter", "GoToCueActive"), whose target the knob
//   "CueList - Go To Cue" chooses among the other cues' numbers, one step for
//   five detents.
// The cue list control makes both and calls cueListChanged whenever the cue
// at "Current Index" (or the list) changed; an index outside the list makes
// every change do nothing. Main thread only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "staticautomation/StaticAutomation.h"
#include "zelk/Attribute.h"

namespace zelk {
class Plugins;
}

namespace staticautomation {

class CueListStatusArrays;

class CueNameControlImpl final : public CueListControlEventSink, public zelk::AttributeEventSink {
 public:
  // A status attribute or the control bay's notes key missing: the control
  // watches nothing and does nothing.
  CueNameControlImpl(zelk::Plugins& host, CueListControl& control);
  ~CueNameControlImpl();
  CueNameControlImpl(const CueNameControlImpl&) = delete;
  CueNameControlImpl& operator=(const CueNameControlImpl&) = delete;

  // The fields show the cue at "Current Index" (none: the comment empty).
  void cueListChanged() override;
  void currentCueChanged() override {}
  void cueRecalled(CueControl*) override {}
  void cueListLoaded() override {}

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;
  bool watching() const { return watching_; }

 private:
  struct Handles;
  template <class Visit>
  void forEachWatched(Visit&& visit);

  CueListControl& control_;
  std::unique_ptr<Handles> h_;
  bool watching_ = false;
};

class CueNumberControlImpl final : public CueListControlEventSink, public zelk::AttributeEventSink {
 public:
  static constexpr std::int32_t kDetentsPerStep = 5;

  // zelk::NotFoundException for a missing status attribute; a desk without
  // the control bay's knob has none.
  CueNumberControlImpl(zelk::Plugins& host, CueListStatusArrays& arrays, CueListControl& control);
  ~CueNumberControlImpl();
  CueNumberControlImpl(const CueNumberControlImpl&) = delete;
  CueNumberControlImpl& operator=(const CueNumberControlImpl&) = delete;

  void cueListChanged() override;
  void currentCueChanged() override {}
  void cueRecalled(CueControl*) override {}
  void cueListLoaded() override {}

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;
  std::int32_t detents() const { return counter_; }
  bool hasKnob() const { return knob_ != nullptr; }

 private:
  // The index at "Current Index" when it is one of "Cue Numbers"; -1.
  std::int32_t currentPosition() const;
  void knobStep(std::int32_t value, CueControl& entry);
  void takeTarget(double number, CueControl& entry);
  void clearTarget(CueControl& entry);

  CueListStatusArrays& arrays_;
  CueListControl& control_;
  zelk::Attribute& cueEnable_;
  zelk::Attribute& cueNumbers_;
  zelk::Attribute& timeCodeEnabled_;
  zelk::Attribute& currentIndex_;
  zelk::Attribute& goToCue_;
  zelk::Attribute& goToCueAfter_;
  zelk::Attribute& goToCueActive_;
  zelk::Attribute* knob_ = nullptr;
  std::int32_t counter_ = 0;
  // Into "Cue Numbers"; its size is past the end.
  std::size_t cursor_ = 0;
  bool cursorValid_ = false;
};

// A cue number as the page shows it: six significant digits, no trailing
// zeros ("12", "1.5", "10.25"); the empty text for 0 and below.
std::wstring goToCueText(double number);

}  // namespace staticautomation
