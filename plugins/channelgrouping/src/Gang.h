#pragma once

// The gang set-up: the selection mode "Gang", switched by the control bay's
// key "Gang" and shown by "Setup" / "Gang", in which the select keys pick the
// channels that move together. Gang is the mode's mediator and holds the
// ganged channels; EffectGang follows the same selection with the channels'
// graphic equalisers. Main thread only.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "mixer/Mixer.h"
#include "selection/Selection.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Attribute.h"

namespace zelk {
class Plugins;
}

namespace channelgrouping {

inline constexpr const wchar_t* kGangMode = L"Gang";

class Gang final : public zelk::AttributeEventSink, public selection::SelectionMediator {
 public:
  Gang() = default;
  Gang(const Gang&) = delete;
  Gang& operator=(const Gang&) = delete;
  ~Gang();

  // Finds the mixer's channels, subscribes to the "Gang" key of every
  // control bay, registers the mode "Gang" (same type only) and finds the
  // status "Setup" / "Gang"; without "Selection" or "Status" the gang is
  // never registered and never gangs anything.
  void initialise(zelk::Plugins& host);

  // The gang set-up is on, the gang holds more than one channel, and the
  // channel is one of them.
  bool isGanged(mixer::Channel& channel) const;
  const selection::SelectedChannels& members() const { return gang_; }

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  const selection::SelectedChannels& selectedItems() const override { return gang_; }
  void clear(mixer::Channel* context) override;
  bool select(mixer::Channel& channel) override;
  bool deselect(mixer::Channel& channel) override;
  void modeSwitched(const std::wstring& mode) override;
  bool allowRange(mixer::Channel&, mixer::Channel&) override { return true; }
  void allReleased() override {}
  void cancel() override;
  bool acceptsKeyState(std::int32_t) const override { return true; }

 private:
  void keyChanged(std::int32_t value);
  void selectAllInputs();
  std::int32_t status() const;
  void setStatus(std::int32_t value);

  selection::Selection* selection_ = nullptr;
  mixer::Channels* channels_ = nullptr;
  selection::SelectedChannels gang_;
  zelk::Attribute* status_ = nullptr;
  zelk::Attribute* key_ = nullptr;
  std::vector<zelk::Attribute*> keys_;
  bool registered_ = false;
  std::int32_t swallow_ = 15;
  bool hold_ = false;
};

class EffectGang final : public selection::SelectionEventSink {
 public:
  EffectGang() = default;
  EffectGang(const EffectGang&) = delete;
  EffectGang& operator=(const EffectGang&) = delete;
  ~EffectGang();

  void initialise(zelk::Plugins& host);

  // The mode "Gang" is active and the effect is ganged.
  bool isGanged(mixer::Effect& effect) const;
  const std::set<mixer::Effect*>& members() const { return gang_; }

  void selected(mixer::Channel& channel) override;
  void deselected(mixer::Channel& channel) override;

 private:
  // The channel's graphic equaliser: the effect named by "GEQ" of the
  // virtual strip of the channel's name; null when the strip has no "GEQ".
  mixer::Effect* equaliserOf(mixer::Channel& channel) const;

  selection::Selection* selection_ = nullptr;
  virtualdesk::Strips* strips_ = nullptr;
  mixer::Effects* effects_ = nullptr;
  std::set<mixer::Effect*> gang_;
};

}  // namespace channelgrouping
