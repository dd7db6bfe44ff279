/*
 * Derives every tab, source number and label from the three counts and the bay kind, with nothing
 * stored per tab. channels() is what remains of the total, tabs() rounds it up to whole tabs, and
 * the other methods build on these two. sourceOfButton() and tabOfSource() work in opposite
 * directions over the same ranges.
 */
#include "SourceTabs.h"

#include <algorithm>

namespace stripassignment {

std::int32_t SourceTabs::channels() const { return std::max(0, total_ - vcas_ - (control_ ? buses_ : 0)); }

// Channel tabs hold at most 32 channels, so a started 32 opens one more.
std::int32_t SourceTabs::tabs() const {
  return firstChannelTab() - 1 + (channels() + kChannelsPerTab - 1) / kChannelsPerTab;
}

std::int32_t SourceTabs::sourcesOnTab(std::int32_t t) const {
  if (t < 1 || t > tabs()) return 0;
  if (t == 1) return vcas_;
  if (t < firstChannelTab()) return buses_;
  if (t < tabs()) return kChannelsPerTab;
  // On a control bay with 12 VCAs, 24 buses and 108 sources, 72 channels remain and tabs() is 2 +
  // 3 = 5. Tab 5 then holds 72 - 2 * 32 = 8 sources, after source 100.
  return channels() - (t - firstChannelTab()) * kChannelsPerTab;
}

std::int32_t SourceTabs::firstSourceBefore(std::int32_t t) const {
  if (t <= 1 || t > tabs()) return 0;
  if (t < firstChannelTab()) return vcas_;
  return vcas_ + (control_ ? buses_ : 0) + (t - firstChannelTab()) * kChannelsPerTab;
}

std::int32_t SourceTabs::firstChannelNumber(std::int32_t t) const {
  return t < firstChannelTab() ? 1 : (t - firstChannelTab()) * kChannelsPerTab + 1;
}

std::wstring SourceTabs::tabName(std::int32_t t) const {
  if (t < 1 || t > tabs()) return {};
  if (t == 1) return L"VCA";
  if (t < firstChannelTab()) return L"Bus 1.." + std::to_wstring(std::min(buses_, total_ - vcas_));
  const std::int32_t first = firstChannelNumber(t);
  const std::int32_t last = std::min((t - firstChannelTab() + 1) * kChannelsPerTab, channels());
  return L"CH " + std::to_wstring(first) + L".." + std::to_wstring(last);
}

std::optional<std::int32_t> SourceTabs::sourceOfButton(std::int32_t t, std::int32_t b) const {
  if (b < 1 || b > sourcesOnTab(t)) return std::nullopt;
  return firstSourceBefore(t) + b;
}

std::int32_t SourceTabs::tabOfSource(std::int32_t s) const {
  for (std::int32_t t = 1; t <= tabs(); ++t) {
    if (s > firstSourceBefore(t) && s <= firstSourceBefore(t) + sourcesOnTab(t)) return t;
  }
  return 1;
}

}  // namespace stripassignment
