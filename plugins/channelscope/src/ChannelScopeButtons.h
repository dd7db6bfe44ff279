#pragma once

// The channel-scope screen's buttons (virtual-desk buttons of the bay
// "Rovudivado 1"), each turned into one command of the selection object, and
// the select keys: while "ConfigActive" is 1 the selection mode
// "ChannelScopeSelect" is active and a select key puts its channel into or
// out of the recall scope. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ChannelScopeSelection.h"
#include "selection/Selection.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Attribute.h"
#include "zelk/Plugins.h"

namespace channelscope {

inline constexpr wchar_t kSelectMode[] = L"ChannelScopeSelect";

class ChannelScopeButtons final : public selection::SelectionMediator, public zelk::AttributeEventSink {
 public:
  // zelk::NotFoundException when a button or status attribute is missing.
  ChannelScopeButtons(zelk::Plugins& host, ChannelScopeSelection& selection);
  ~ChannelScopeButtons();
  ChannelScopeButtons(const ChannelScopeButtons&) = delete;
  ChannelScopeButtons& operator=(const ChannelScopeButtons&) = delete;

  const selection::SelectedChannels& selectedItems() const override { return selection_.scopeSet(); }
  void clear(mixer::Channel*) override {}
  bool select(mixer::Channel& channel) override { return selection_.addToScope(channel); }
  bool deselect(mixer::Channel& channel) override { return selection_.removeFromScope(channel); }
  void modeSwitched(const std::wstring&) override {}
  bool allowRange(mixer::Channel&, mixer::Channel&) override { return true; }
  void allReleased() override {}
  void cancel() override {}
  bool acceptsKeyState(std::int32_t value) const override { return value != 2; }

  // "ConfigActive".
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  using Action = std::function<void(ChannelScopeSelection&)>;

  // The names of the watched buttons, in creation order (for tests).
  std::vector<std::string> buttonNames() const;

 private:
  class NamedButton;

  void add(virtualdesk::Bay& bay, const std::string& name, Action action);

  ChannelScopeSelection& selection_;
  selection::Selection* keys_ = nullptr;
  zelk::Attribute* configActive_ = nullptr;
  std::vector<std::unique_ptr<NamedButton>> buttons_;
};

}  // namespace channelscope
