#pragma once

// The channel link page of one bay: while the bay's touch mode is "Pairing"
// it shows the channels of the bay's fader layout around the selected
// channel ("ChannelLink" of the graphical-UI bay: labels, link types, which
// neighbours can be linked), and its keys link the selected channel to its
// left, right, lower or upper neighbour (copying the selected channel's
// settings to the partner and panning the pair hard left and right), clear
// its links, or set the copy direction. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "LinkChain.h"
#include "channelgrouping/ChannelGrouping.h"
#include "graphicalui/GraphicalUI.h"
#include "mixer/Mixer.h"
#include "physicaldesk/PhysicalDesk.h"
#include "striplogic/StripLogic.h"
#include "tables/Tables.h"
#include "virtualdesk/TouchScreen.h"
#include "virtualdesk/VirtualDesk.h"

namespace channelgrouping {

// What a link made on the page does to the two channels besides linking.
class Action {
 public:
  virtual ~Action() = default;
  virtual void execute(mixer::Channel& first, mixer::Channel& second) = 0;
};

// The first channel hard left and the second hard right, in the "Pan" and in
// every valid bus pan of "Assign".
class SetPanAction final : public Action {
 public:
  // busPans: how many "<n> Bus Pan" parameters to set; no table "PanLR"
  // leaves the pans alone.
  SetPanAction(const tables::Table* panTable, std::int32_t busPans);
  void execute(mixer::Channel& first, mixer::Channel& second) override;

 private:
  const tables::Table* table_;
  std::int32_t busPans_;
};

// The neighbours a page offers, by key number.
enum NeighbourKey : std::int32_t { kLeft = 1, kRight = 2, kLower = 3, kUpper = 4 };

struct ChannelLinkPageSetup {
  virtualdesk::Bay* bay = nullptr;
  // The bay's screen "ChannelLink", whose attributes the page writes.
  graphicalui::Screen* screen = nullptr;
  const physicaldesk::Bay* physicalBay = nullptr;
  mixer::Channels* channels = nullptr;
  striplogic::StripLogic* stripLogic = nullptr;
  std::vector<std::string> layers;
  std::wstring model;
  const tables::Table* panTable = nullptr;
};

class ConfigChannelLink final : public util::TouchScreen<0> {
 public:
  ConfigChannelLink(const ChannelLinkPageSetup& setup, ChannelGrouping& grouping,
                    const LinkChain<LinkedChannels>& chains);
  ~ConfigChannelLink() override;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;
  // After a strip-logic mode switch: the shown list is built again.
  void refresh();

 protected:
  void buttonPressed(std::int32_t id) override;

 private:
  void update();
  void reset();
  void rebuildChannelList(const std::string& selected);
  void buildPage(mixer::Channel& selected);
  void offer(std::int32_t position, NeighbourKey key, mixer::Channel*& neighbour);
  void refreshNeighbourCells();
  void writeCell(std::size_t position, mixer::Channel& channel);
  void link(mixer::Channel* first, mixer::Channel* second);
  void unlinkChain(mixer::Channel& channel);
  mixer::Channel* channelAt(std::int32_t position) const;
  bool pairedRows() const;

  virtualdesk::Bay& bay_;
  ChannelGrouping& grouping_;
  const LinkChain<LinkedChannels>& chains_;
  const physicaldesk::Bay* physicalBay_;
  mixer::Channels* channels_;
  striplogic::StripLogic* stripLogic_;
  std::vector<std::string> layers_;
  zelk::Attribute* touchMode_ = nullptr;
  zelk::Attribute* selectedStrip_ = nullptr;
  zelk::Attribute* labels_ = nullptr;
  zelk::Attribute* possible_ = nullptr;
  zelk::Attribute* current_ = nullptr;
  zelk::Attribute* linkType_ = nullptr;
  zelk::Attribute* direction_ = nullptr;
  zelk::Attribute* currentIndex_ = nullptr;
  std::int32_t index_ = -1;
  mixer::Channel* selected_ = nullptr;
  mixer::Channel* left_ = nullptr;
  mixer::Channel* right_ = nullptr;
  mixer::Channel* lower_ = nullptr;
  mixer::Channel* upper_ = nullptr;
  std::wstring model_;
  std::int32_t rowLength_;
  std::vector<std::unique_ptr<Action>> actions_;
  std::string layout_;
  std::vector<std::string> channelList_;
  // The names shown, from the list's position windowStart_ on.
  std::vector<std::string> window_;
  bool refresh_ = false;
};

}  // namespace channelgrouping
