#pragma once

// The keepers of the show menu's two lists: the local shows (the data
// folder's show root) and the shows on a USB stick. A keeper finds the show
// folders of its root, publishes the sorted list with each show's date and
// time, keeps the selection (by name across a re-sort or a copy), scrolls
// it from the control bay's knob and sorts it from its button, reports the
// root's free space and carries out the menu's copies, deletes and renames
// through the Files service, retrying a failed copy on the retry timer.
//
// A copy never writes into the show it replaces: it fills a new folder
// beside the target and, once complete, the new folder takes the target's
// place and the old one is deleted; a copy that fails for good removes the
// new folder and leaves the old show whole.
//
// Main thread only: attribute changes, timer ticks and the Files service's
// completions all arrive there.

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "events/EventSinks.h"
#include "files/Files.h"
#include "platform/status.h"
#include "showmanagement/TimerEvent.h"
#include "zelk/Attribute.h"

namespace events {
class Events;
class TimerEvent;
}  // namespace events
namespace graphicalui {
class GraphicalUI;
}
namespace messagelog {
class MessageLog;
}
namespace mixer {
class Mixer;
}
namespace status {
class Status;
}
namespace virtualdesk {
class Bay;
}
namespace zelk {
class Plugins;
}

namespace showmanagement {

// The moment of a show file's last write as the list reads it: the file is
// opened as a reader that lets others read and write, so a file a writer
// holds exclusively fails with kSharingViolation; other failures give their
// error.
using ShowFileTime = std::function<plat::Result<std::chrono::system_clock::time_point>(const std::wstring& path)>;
plat::Result<std::chrono::system_clock::time_point> readShowFileTime(const std::wstring& path);
extern const int kSharingViolation;

// The graphical-UI bay that carries a model's show menu ("Bay 2" to "Bay 4");
// empty for a product not in the table.
std::string showMenuBay(std::wstring_view productName);

// folder + "\" + name, one separator between them.
std::wstring appendPath(std::wstring_view folder, std::wstring_view name);
// The part after the last separator ("\" or "/").
std::wstring_view lastComponent(std::wstring_view path);

// What both keepers reach beyond themselves, found through the host;
// zelk::NotFoundException names a neighbour that is not loaded.
struct ShowListNeighbours {
  files::Files& files;
  events::Events& events;
  status::Status& status;
  graphicalui::GraphicalUI& graphicalUI;
  virtualdesk::Bay& controlBay;  // "Rovudivado 1"
  messagelog::MessageLog* log;   // null: nothing is posted
  std::wstring product;
  std::wstring mainDirectory;
  std::wstring dataDirectory;
  ShowFileTime showFileTime = readShowFileTime;
  mixer::Mixer* mixer = nullptr;  // the channel labels; null: none are exchanged

  static ShowListNeighbours of(zelk::Plugins& host);

  // The attribute of a status item; zelk::NotFoundException when missing.
  zelk::Attribute& statusAttribute(const char* category, const char* item, const char* attribute = "Value") const;
  // An attribute of the screen "ShowOverview" in the model's show-menu bay.
  zelk::Attribute& showOverview(const char* attribute) const;
  // An attribute of the control bay itself.
  zelk::Attribute& controlBayAttribute(const char* attribute) const;
  // The "Value" of a knob or button of the control bay.
  zelk::Attribute& knob(const char* name) const;
  zelk::Attribute& button(const char* name) const;
  // Posted with type ERROR and category "ShowManagement".
  void postError(const std::wstring& text) const;
};

// The category of the show menu's messages and the name of its traces.
inline constexpr wchar_t kModule[] = L"ShowManagement";
// A line of the show menu's trace: "ShowManagement: " and the text.
void trace(const std::wstring& text);

// The extensions a show copy takes.
inline constexpr wchar_t kShowExtensions[] = L"snp_v3|snp|xml|ua|ua_v3";

class ShowListMaintainer : public files::FilesEventSink,
                           public zelk::AttributeEventSink,
                           protected util::TimerEventSink {
 public:
  // The attributes a keeper publishes to and listens to.
  struct Bindings {
    zelk::Attribute* list;           // string array
    zelk::Attribute* selectedIndex;  // long
    zelk::Attribute* freeSpace;      // double, MiB
    zelk::Attribute* sortingMode;    // long: 1 by time, otherwise by name
    zelk::Attribute* sortToggle;     // the sort button's value
    zelk::Attribute* scrollKnob;     // the scroll knob's value
    zelk::Attribute* dateFormat;
    zelk::Attribute* timeFormat;
  };

  ShowListMaintainer(const ShowListMaintainer&) = delete;
  ShowListMaintainer& operator=(const ShowListMaintainer&) = delete;
  virtual ~ShowListMaintainer();

  // The list scanned again from the root and published, the selection kept.
  virtual void refreshList() = 0;
  // The selected show's folder takes the name, made fit for a folder name;
  // a name that then names another folder of the root changes nothing.
  virtual void renameSelectedShow(const std::wstring& newName) = 0;

  const std::wstring& root() const { return root_; }
  std::int32_t selectedIndex() const { return selectedIndex_.getValueAsLong(); }
  // The name of the selected entry; empty when the list is empty.
  std::wstring selectedShowName() const;
  std::wstring selectedShowPath() const { return appendPath(root_, selectedShowName()); }
  std::wstring nameAt(std::int32_t index) const;
  // The first entry whose name is the path's last component (exactly); 0 when none.
  std::int32_t indexOfShow(std::wstring_view path) const;
  // Clamped to the list; nothing on an empty list.
  void moveSelection(std::int32_t delta);
  bool showExists(const std::wstring& name) const;
  // MiB free on the root's volume; 0 when unknown.
  double freeSpaceMB() const;
  // Whether the folder's files fit into the free space; a folder that cannot
  // be measured is posted and has no room.
  bool hasRoomFor(const std::wstring& sourceFolder) const;
  // The show folder copied as root\name (replacing a show of that name once
  // the copy is complete); a name that is no single folder name is refused.
  void copyShowIn(const std::wstring& source, const std::wstring& name);
  void overwriteShowIn(const std::wstring& source, const std::wstring& name) { copyShowIn(source, name); }
  void deleteShow(const std::wstring& name);
  void deleteSelectedShow() { deleteShow(selectedShowName()); }
  const std::wstring& rememberedName() const { return rememberedName_; }

  // files::FilesEventSink
  void copyDirectoryFinished(const std::wstring& source, const std::wstring& destination,
                             const std::wstring& extensions, const std::wstring& filter, bool removeReadOnly) override;
  void copyDirectoryFailed(const std::wstring& source, const std::wstring& destination, const std::wstring& extensions,
                           const std::wstring& filter, bool removeReadOnly) override;
  void createDirectoryFinished(const std::wstring& path) override;
  void createDirectoryFailed(const std::wstring&) override {}
  void deleteDirectoryFinished(const std::wstring& path) override;
  void deleteDirectoryFailed(const std::wstring&) override {}
  void clearDirectoryFinished(const std::wstring&) override {}
  void clearDirectoryFailed(const std::wstring&) override {}
  void removableDrivesChanged(bool) override {}

  // zelk::AttributeEventSink: the knob, the sort button and what a keeper adds.
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  // The retry timer's name and period.
  static constexpr char kRetryTimer[] = "FileOperationRetry";
  static constexpr std::int32_t kRetryPeriodMs = 100;
  // A copy is tried at most this often.
  static constexpr int kCopyAttempts = 6;

 protected:
  ShowListMaintainer(ShowListNeighbours& neighbours, const Bindings& bindings);

  // Hooks of the two keepers.
  virtual void showDeleted(const std::wstring&) {}
  virtual void showCopied(const std::wstring&) {}
  // A copy given up after its last attempt.
  virtual void showCopyFailed(const std::wstring&) {}
  // The entry of a show file that could not be read takes the blank time.
  virtual void showFileUnreadable(std::wstring& entry, int error);
  // Whether the knob and the sort button act now.
  virtual bool surfaceActive() const { return true; }
  // A change of an attribute the keeper itself subscribed to.
  virtual void otherAttributeChanged(zelk::Attribute&) {}
  // util::TimerEventSink: the retry timer; a keeper with timers of its own
  // hands the others on.
  void onTimer(util::TimerEvent& timer) override;

  // The shows of a root in one pass, appended to out, sorted among
  // themselves and rewritten for display; with filter the read-only ones go
  // to readOnlyOut instead (sorted there the same way) and are left out when
  // it is null. Writes the root's free space.
  void scanRoot(const std::wstring& root, std::vector<std::wstring>& out, std::vector<std::wstring>* readOnlyOut,
                bool filter);
  // Publishes the list and the selection: by the remembered name after a
  // re-sort or a copy, else the old index clamped to the list.
  void publish(std::vector<std::wstring> list);
  // The rename of the selected folder to the name made valid; true with
  // both paths when it was done. The list is refreshed and the new name selected.
  bool renameInRoot(const std::wstring& newName, std::wstring& oldPath, std::wstring& newPath);
  // A copy of source into a new folder beside target, which takes the
  // target's place once complete; folders are made in it first.
  void copyReplacing(const std::wstring& source, const std::wstring& target, const std::wstring& filter,
                     bool removeReadOnly, const std::vector<std::wstring>& folders);
  void selectIndex(std::int32_t index);
  void subscribe(zelk::Attribute& attribute);

  ShowListNeighbours& neighbours_;
  files::Files& files_;
  zelk::Attribute& list_;
  zelk::Attribute& selectedIndex_;
  zelk::Attribute& freeSpace_;
  zelk::Attribute& sortingMode_;
  zelk::Attribute& sortToggle_;
  zelk::Attribute& scrollKnob_;
  zelk::Attribute& dateFormat_;
  zelk::Attribute& timeFormat_;
  std::wstring root_;
  std::int32_t knobSteps_ = 0;
  std::wstring rememberedName_;
  bool restoreAfterSort_ = false;
  bool restoreAfterCopy_ = false;

 private:
  struct CopyRecord {
    std::wstring source, destination, extensions, filter;
    bool removeReadOnly;
    auto key() const { return std::tie(source, destination, extensions, filter, removeReadOnly); }
    bool operator<(const CopyRecord& other) const { return key() < other.key(); }
  };
  void retryCopies();
  // The staged folder's place taken by it; false when a rename failed.
  bool swapIn(const std::wstring& staged, const std::wstring& target);
  std::wstring stagingFolder(const std::wstring& target) const;

  std::map<CopyRecord, int> retryCounts_;
  std::deque<CopyRecord> retryQueue_;
  std::map<std::wstring, std::wstring> staged_;  // staging folder -> target
  std::vector<zelk::Attribute*> subscribed_;
  util::TimerEvent retry_;
};

}  // namespace showmanagement
