#pragma once

// The local show list: the show folders of the data folder's show root (the
// Config level's folder of system\staticAutomation\Directories.xml), the
// read-only (default) shows first while "Display Defaults" is 1. It keeps
// "Current Show" in step with the list: selecting a show makes static
// automation load it, a missing one falls back to the default show (saved
// as "Empty Show" when there is none), and Save As, rename and delete tell
// static automation what became of its folders. Main thread only.

#include <string>

#include "showmanagement/ShowListMaintainer.h"

namespace events {
class StandardEvent;
}
namespace staticautomation {
class StaticAutomation;
}
namespace xml {
class Xml;
}

namespace showmanagement {

class LocalShowListMaintainer final : public ShowListMaintainer {
 public:
  // Binds the attributes (zelk::NotFoundException for a missing one), reads
  // the show root and selects the current show unless its recall has not
  // come yet.
  LocalShowListMaintainer(ShowListNeighbours& neighbours, xml::Xml& xml, staticautomation::StaticAutomation& shows);
  ~LocalShowListMaintainer() override;

  void refreshList() override;
  // Sanitized as for a folder name; a name that then names another show
  // changes nothing. Static automation follows, and "Current Show" when it
  // was the renamed show.
  void renameSelectedShow(const std::wstring& newName) override;

  const std::wstring& currentShowPath() const { return currentShow_.getValueAsString(); }
  std::wstring currentShowName() const { return std::wstring(lastComponent(currentShowPath())); }
  bool isCurrentShowReadOnly() const;
  bool isSelectedShowReadOnly() const;
  // Whether the show of that name in the root is a read-only (default) show.
  bool isShowReadOnly(const std::wstring& name) const;
  bool isSelectedShowCurrent() const { return selectedShowPath() == currentShowPath(); }
  // Loads the show of the path, or the default show when it has none; the
  // markers of a recall to come load nothing, nor the path of the current show (the
  // selection follows it).
  void selectShow(const std::wstring& path);
  // "Current Show" set to the path (the load request), "IsReadOnly" and the selection follow.
  void makeCurrent(const std::wstring& path);
  void loadDefaultShow();
  // The current show copied to root\name (made fit for a folder name), then
  // saved there and made current once the copy is complete.
  void saveCurrentShowAs(const std::wstring& name);
  void toggleDefaults();
  void hideDefaults();
  void prepareHibernate(std::int32_t phase);

  // The delayed event that lists again once a show file held by a writer is free.
  static constexpr char kWaitForFileAccess[] = "WaitForFileAccess";
  static constexpr std::uint32_t kAccessRetryMs = 500;
  static constexpr wchar_t kEmptyShow[] = L"Empty Show";

 protected:
  void showDeleted(const std::wstring& path) override;
  void showCopied(const std::wstring& destination) override;
  void showFileUnreadable(std::wstring& entry, int error) override;
  void otherAttributeChanged(zelk::Attribute& attribute) override;

 private:
  struct AccessRetry final : events::EventSink {
    LocalShowListMaintainer& keeper;
    explicit AccessRetry(LocalShowListMaintainer& k) : keeper(k) {}
    void onEvent(events::EventSink*) override;
  };
  void accessFree();
  bool isReadOnlyShow(const std::wstring& folder) const;

  zelk::Attribute& currentShow_;
  zelk::Attribute& readOnly_;
  zelk::Attribute& loadFromDefault_;
  zelk::Attribute& saveAsClicked_;
  zelk::Attribute& defaultShow_;
  zelk::Attribute& numberOfDefaultShows_;
  zelk::Attribute& displayDefaults_;
  zelk::Attribute& copyShow_;
  zelk::Attribute& saveInProgress_;
  staticautomation::StaticAutomation& shows_;
  AccessRetry accessRetry_{*this};
  events::StandardEvent* waitForAccess_ = nullptr;
  std::wstring saveAsTarget_;  // the Save As whose copy is awaited
};

}  // namespace showmanagement
