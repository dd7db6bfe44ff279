#pragma once

// The plug-in side of the touch screen "Patch" of one bay. In a strip mode
// (the bay's "CurrentPatchMode" names a point type such as "Input1") the
// page edits the point of that type of the selected strip's channel, both
// halves of a stereo channel as the L and R entries; in "Generic" mode it
// edits the bay's "SelectedPatchPoint L" and "SelectedPatchPoint R". For the
// edited point it publishes the menus (the point type's possible
// connections), the submenus (ranges of 66 ports, stage boxes or MADI
// letters) and the list of candidate points with their used and selected
// marks; the slot buttons "K1 80" to "K80 80" connect or disconnect the
// pressed point, "None" unpatches. Taking a point from another user is asked
// first ("Patch Override"); the answer "Override Patch" or "Override Input
// Patch" carries it out. A question whose page was reset (another strip,
// mode or point) before the answer is forgotten: the late answer does
// nothing. With the strips ganged ("Gang" the active selection mode) a press
// patches the ganged range after the selected strip to consecutive ports,
// and "None" clears it. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PatchPointImpl.h"
#include "PortOrder.h"
#include "patch/PatchPoint.h"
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
namespace zelk {
class Plugins;
}

namespace selection {
class Selection;
}

namespace patch {

class ConsolePatchSet;
class PatchPoolsImpl;
class ConfigPatchPoint;

class ConfigPatch final : public util::TouchScreen<80>,
                          public PatchPointConfigurationInterface,
                          public PatchPointEventSink {
 public:
  // zelk::NotFoundException naming what the bay or its screens lack.
  ConfigPatch(PatchPoolsImpl& pools, PatchPointTypes& types, ConsolePatchSet& consolePatches, mixer::Channels& channels,
              virtualdesk::Bay& bay, graphicalui::Bay& screens, const std::string& product, zelk::Plugins& host);
  ~ConfigPatch() override;

  // Rebuilds the list of the edited point's shown type.
  void refresh();
  // Stops watching every slot button and listed point.
  void releaseSlots();
  // The width of bus position + 1 in expanded-busses mode (not on "Ke1").
  void setBusWidth(std::int32_t position, std::int32_t width);
  void setExpandedBusses(bool on) { expandedBusses_ = on; }

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;
  void patchPointChanged(PatchPoint& point) override;

  // PatchPointConfigurationInterface: the entry of the visited point.
  void oneToOneTarget(One2OneTargetPatchPoint& point, const std::vector<std::wstring>& possible) override;
  void poolPoint(PatchPoolPatchPointImpl& point, const std::vector<std::wstring>& possible) override;
  void source(SourcePatchPoint& point, const std::vector<std::wstring>& possible) override;
  void target(TargetPatchPoint& point, const std::vector<std::wstring>& possible) override;

  // The page's buttons: 1 to 5 the menus, 6 and 7 the left and right half,
  // 8 to 13 the submenus; any other id does nothing.
  void buttonPressed(std::int32_t id) override;

 private:
  struct InputSelector {
    mixer::Channel* channel = nullptr;
    zelk::Attribute* input1 = nullptr;
    zelk::Attribute* input2 = nullptr;
    zelk::Attribute* sameAsSelected = nullptr;
  };
  class Exclusive;

  // Selection.
  void modeChanged();
  void selectFromAttributes();
  void selectStrip(const std::string& mode);
  void selectGeneric();
  void acceptAs(std::size_t side, PatchPoint& point);
  void rebuildForPoint(PatchPoint& point);
  PatchPoint* selectChannelPoints(mixer::Channel& channel, PatchPoints& points);
  void pairHalves(PatchPoint& point, PatchPoint& other);
  void clearSelection();
  void resetEntries();
  void storeEntry(std::unique_ptr<ConfigPatchPoint> entry);
  void buildMenus(const std::vector<std::wstring>& menus);
  std::wstring currentMode() const;

  // Lists.
  void fill(PatchPoints& points, bool sorted, bool sourceDirection);
  void listPoint(PatchPoint& point, std::int32_t position, const std::string& label, bool sourceDirection,
                 zelk::StringArray& names, zelk::LongArray& numbers, zelk::LongArray& used, std::int32_t& slot);
  bool inSubmenu(const std::string& label, std::int32_t position) const;
  bool usedMark(PatchPoint& point, bool sourceDirection) const;
  bool isUsedTarget(PatchPoint& point) const;
  bool isUsedSource(PatchPoint& point) const;
  void buildSubmenus();
  void setSubmenuNames(const std::vector<std::string>& names);
  void removeSubmenuButtons();
  void updateSelectedPatches();
  void updateUsedPatches();
  void updateInputSameAsSelected();
  bool stereoBusRightSide() const;
  std::vector<PatchPoint*> listablePoints(PatchPoints& points) const;
  std::map<std::string, PatchPoint*, PortNameLess> sortedPoints(const std::vector<PatchPoint*>& listable) const;

  // Actions.
  void slotPressed(std::int32_t slot);
  void patchSlot(PatchPoint& pressed, std::int32_t slot);
  void askOverride(const Exclusive& held, PatchPoint& pressed);
  void askInsertOverride(PatchPoint& used, PatchPoint& pressed);
  void ask(const std::string& message, PatchPoint* toFree, PatchPoint* toPatch);
  void unpatch();
  void confirmedAction();
  void disconnectAll();
  bool isUsedElsewhere(PatchPoint& target) const;
  PatchPoint* insertSendOf(PatchPoint& point);
  bool isInsertSend(PatchPoint& point) { return insertSendOf(point) != nullptr; }
  std::string tielineEntryName(PatchPoint& point);
  void switchOffInsertThrough(PatchPoint& source);
  // The loaded selection service, null without the plug-in "Selection".
  selection::Selection* gang();
  bool gangApplies();
  bool isGangedRange();
  void clearGang();
  void patchGangSequentially(PatchPoint& first);
  PatchPoint* nextCandidate(PatchPoint& after, PatchPoint& first);
  bool isCompatible(PatchPoint& candidate, PatchPoint& first);

  PatchPoolsImpl& pools_;
  PatchPointTypes& types_;
  ConsolePatchSet& consolePatches_;
  mixer::Channels& channels_;
  zelk::Plugins& host_;
  virtualdesk::Bay& bay_;
  std::string product_;

  zelk::Attribute* mode_ = nullptr;
  zelk::Attribute* selectedStrip_ = nullptr;
  zelk::Attribute* selectedLeft_ = nullptr;
  zelk::Attribute* selectedRight_ = nullptr;
  zelk::Attribute* confirmationRequest_ = nullptr;
  zelk::Attribute* confirmedAction_ = nullptr;
  zelk::Attribute* activeLR_ = nullptr;
  zelk::Attribute* direction_ = nullptr;
  zelk::Attribute* names_ = nullptr;
  zelk::Attribute* numbers_ = nullptr;
  zelk::Attribute* selectedPatches_ = nullptr;
  zelk::Attribute* usedPatches_ = nullptr;
  zelk::Attribute* menuNames_ = nullptr;
  zelk::Attribute* submenuNames_ = nullptr;
  zelk::Attribute* currentMenu_ = nullptr;
  zelk::Attribute* currentSubmenu_ = nullptr;
  zelk::Attribute* confirmationMessage_ = nullptr;
  zelk::Attribute* cardTypes_ = nullptr;
  zelk::Attribute* none_ = nullptr;

  ConfigPatchPoint* current_ = nullptr;
  std::unique_ptr<ConfigPatchPoint> entries_[2];
  std::size_t entrySide_ = 0;
  mixer::Channel* selectedChannel_ = nullptr;

  // The open question: what its answer frees, releases and patches. Only a
  // question asked for the entries that still stand is answered.
  bool questionOpen_ = false;
  PatchPoint* toFree_ = nullptr;
  PatchPoint* toRelease_ = nullptr;
  PatchPoint* toPatch_ = nullptr;

  std::vector<PatchPoint*> linkedPoints_;
  std::map<zelk::Attribute*, std::int32_t> slotButtons_;
  std::map<std::int32_t, PatchPoint*> slots_;
  std::map<std::int32_t, PatchPoint*> partnerSlots_;
  std::map<std::string, std::int32_t> submenuChoice_;
  std::vector<std::int32_t> busWidths_;
  std::vector<InputSelector> inputSelectors_;
  bool expandedBusses_ = false;
  bool monitorSourceTarget_ = false;
};

}  // namespace patch
