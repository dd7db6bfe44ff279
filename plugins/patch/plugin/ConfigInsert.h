#pragma once

// The plug-in side of the touch screen "Insert" of one bay: the entries of
// the pool "Insert Pool" (external inserts, then effects, then dynamic
// equalisers) page by page with their labels, sends, returns, links and used
// marks; it follows the channel selected on the bay while the bay's touch
// mode is "Insert" and shows its insert, and its buttons choose the menu and
// page, select or release the channel's insert, link pairs, open the
// keyboard on a label and pick a send or return for the patch page. Taking
// an entry another channel uses is asked first ("Insert Override"); the
// answer "Override Insert" takes it. The selection itself is carried out by
// the channel's insert configuration, which listens to the same attribute.
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "virtualdesk/TouchScreen.h"
#include "zelk/Attribute.h"

namespace graphicalui {
class Bay;
}
namespace mixer {
class Channel;
class Channels;
}  // namespace mixer
namespace virtualdesk {
class Bay;
}

namespace patch {

class ChannelInsertConfigs;
class PatchPoolsImpl;
class PatchPoolPatchPointImpl;

class ConfigInsert final : public util::TouchScreen<0> {
 public:
  // zelk::NotFoundException naming what the bay, its screens or the pool
  // lack; nothing stays subscribed then.
  ConfigInsert(PatchPoolsImpl& pools, mixer::Channels& channels, ChannelInsertConfigs& inserts, virtualdesk::Bay& bay,
               graphicalui::Bay& screens, const std::string& model);
  ~ConfigInsert() override;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 protected:
  void buttonPressed(std::int32_t id) override;

 private:
  class Entry;
  enum Menu : std::int32_t { kExternal = 0, kEffects = 1, kDynamicEQ = 2 };

  void buildEntries();
  void followSelectedStrip(zelk::GenericItem& strip);
  void releaseFollowedChannel();
  void updateCurrentSelection();
  void selectInsert(std::size_t position);
  void requestOverride(std::size_t position);
  void showMenu(Menu menu, const wchar_t* page, std::size_t start);
  void selectionMenu(Menu menu);
  void pressSelect(std::size_t k);
  void pickSide(std::size_t position, bool send);

  // What the entries tell the page.
  void entryLabelChanged(std::size_t position, const std::wstring& text);
  void entryLongChanged(zelk::Attribute& list, std::size_t position, std::int32_t value);
  void entrySendChanged(std::size_t position, const zelk::Attribute& reference);
  void entryReturnChanged(std::size_t position, const zelk::Attribute& reference);

  std::int32_t positionOf(std::int32_t number) const;
  std::size_t menuBase(std::int32_t menu) const;
  bool isLinked(std::size_t position) const;
  std::size_t pairSide(std::size_t position) const;
  bool isSecondOfPair(mixer::Channel& channel) const;
  std::wstring tielineCarrying(const Entry& entry);
  static std::int32_t long0(const zelk::Attribute* attribute);

  PatchPoolsImpl& pools_;
  mixer::Channels& channels_;
  ChannelInsertConfigs& inserts_;
  std::string model_;
  zelk::Attribute* touchMode_ = nullptr;
  zelk::Attribute* touchMappingMode_ = nullptr;
  zelk::Attribute* currentInsertPage_ = nullptr;
  zelk::Attribute* selectedStrip_ = nullptr;
  zelk::Attribute* selectedLeft_ = nullptr;
  zelk::Attribute* selectedRight_ = nullptr;
  zelk::Attribute* longLabel_ = nullptr;
  zelk::Attribute* shortLabel_ = nullptr;
  zelk::Attribute* confirmationRequest_ = nullptr;
  zelk::Attribute* confirmedAction_ = nullptr;
  zelk::Attribute* startIndex_ = nullptr;
  zelk::Attribute* labels_ = nullptr;
  zelk::Attribute* sends_ = nullptr;
  zelk::Attribute* returns_ = nullptr;
  zelk::Attribute* links_ = nullptr;
  zelk::Attribute* used_ = nullptr;
  zelk::Attribute* currentSelection_ = nullptr;
  zelk::Attribute* currentMenu_ = nullptr;
  zelk::Attribute* setupMode_ = nullptr;
  zelk::Attribute* effectsOffset_ = nullptr;
  zelk::Attribute* dynamicEQOffset_ = nullptr;
  zelk::Attribute* confirmationMessage_ = nullptr;
  std::vector<std::unique_ptr<Entry>> entries_;
  std::size_t externals_ = 0;
  std::size_t effects_ = 0;
  std::size_t dynamicEQs_ = 0;
  std::size_t firstEffect_ = 0;
  std::size_t firstDynamicEQ_ = 0;
  // The page starts on the first page of the external menu.
  std::size_t selectButtons_ = 8;
  std::int32_t pending_ = -1;
  zelk::Attribute* followed_ = nullptr;
  mixer::Channel* followedChannel_ = nullptr;
  std::vector<zelk::Attribute*> subscribed_;
};

}  // namespace patch
