#pragma once

// How a bay's sources fall into the tabs of the source-selection screen. The
// sources are numbered from 1 in list order: the VCAs, then (control bay
// only) the buses, then the channels. Tab 1 holds the VCAs; on the control
// bay tab 2 holds the buses; the channel tabs follow with 32 channels each,
// the last one the rest. The source buttons of a tab are numbered from 1.

#include <cstdint>
#include <optional>
#include <string>

namespace stripassignment {

class SourceTabs {
 public:
  static constexpr std::int32_t kChannelsPerTab = 32;

  // total: the sources shown (the control bay: every source of its list;
  // another bay: the enabled channels and its VCAs).
  SourceTabs(std::int32_t vcas, std::int32_t buses, std::int32_t total, bool controlBay)
      : vcas_(vcas), buses_(buses), total_(total), control_(controlBay) {}

  std::int32_t total() const { return total_; }
  std::int32_t vcas() const { return vcas_; }
  std::int32_t buses() const { return buses_; }
  // The number of tabs: the VCA tab, the bus tab of the control bay, and one
  // per started 32 channels.
  std::int32_t tabs() const;
  // The first channel tab: 3 on the control bay, 2 elsewhere.
  std::int32_t firstChannelTab() const { return control_ ? 3 : 2; }
  // The sources on tab t and the number (from 0) of the source before its
  // first; 0 and 0 for a tab that does not exist.
  std::int32_t sourcesOnTab(std::int32_t t) const;
  std::int32_t firstSourceBefore(std::int32_t t) const;
  // The channel number (from 1) of the tab's first source; 1 for the VCA
  // and bus tabs.
  std::int32_t firstChannelNumber(std::int32_t t) const;
  // "VCA", "Bus 1..24", "CH 33..64"; empty for a tab that does not exist.
  std::wstring tabName(std::int32_t t) const;
  // The source number a press of source button b (from 1) on tab t names;
  // none when the tab has no such button.
  std::optional<std::int32_t> sourceOfButton(std::int32_t t, std::int32_t b) const;
  // The tab that shows source number s (from 1); 1 for a number no tab holds.
  std::int32_t tabOfSource(std::int32_t s) const;

 private:
  std::int32_t channels() const;

  std::int32_t vcas_;
  std::int32_t buses_;
  std::int32_t total_;
  bool control_;
};

}  // namespace stripassignment
