#pragma once

// The clipboard-library screen of the control bay: two sides, the data
// folder ("Local") and the stick shown last ("External"), each browsed on
// three levels (libraries, the types of the current library, the entries of
// the current type) by the presenters of that side; the side's menu level
// chooses which presenter the screen's buttons reach. ClipboardLibraryManagementClient
// owns the six presenters, makes and re-points them as the current library
// and type change, follows the sticks, turns the twenty library buttons of
// the bay "Rovudivado 1" into commands (the four scroll buttons repeat while
// held), and is the entry selection the copy/paste client loads the
// selected library entry through. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "LibraryCollections.h"
#include "Presenters.h"
#include "clipboardlibrarymanagement/ClipboardLibraryManagement.h"
#include "events/AutoScroll.h"
#include "zelk/Attribute.h"
#include "zelk/ItemImpl.h"

namespace clipboardlibrarymanagement {

class ClipboardLibraryManagementClient final
    : public zelk::AttributeEventSink,
      public GenericItemImpl<
          ItemImpl<ClipboardLibraryTypeEntrySelection, ClipboardLibraryTypeEntrySelectionReference, 1>, 0, 0>,
      public zelk::DynamicCollectionEventSink<ClipboardLibrariesCollection>,
      public util::AutoScroll {
 public:
  // The screen's commands of the buttons, in the order of the button table.
  enum class Command {
    selectLocal,
    libLocal,
    dirUpLocal,
    renameLocal,
    destroyLocal,
    saveAs,
    create,
    scrollUpLocal,
    scrollDownLocal,
    importToLocal,
    exportFromLocal,
    selectExternal,
    dirUpExternal,
    renameExternal,
    destroyExternal,
    nothing,
    scrollUpExternal,
    scrollDownExternal,
  };
  struct Button {
    const wchar_t* name;
    Command command;
  };
  // The twenty buttons in the order they are bound.
  static const std::vector<Button>& buttonTable();

  // Shows the types of "DEFAULT LIBRARY" on the local side. What the status,
  // bay and button look-ups throw; zelk::NotFoundException when the
  // collection "Local" or its "DEFAULT LIBRARY" is missing.
  ClipboardLibraryManagementClient(ClipboardLibraryManagement& root, events::Events& events);
  ~ClipboardLibraryManagementClient() override;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;
  // After hibernation: the libraries and the entries shown are read again.
  void resume();
  // The local current entry of the local current type into the clipboard.
  void loadSelectedEntry() override;

  void added(ClipboardLibrariesCollection* collection) override;
  void removing(ClipboardLibrariesCollection* collection) override;
  void renamed(ClipboardLibrariesCollection*) override {}

  // The presenter the buttons of a side reach now; null when none.
  ClientsBase* localPresenter() const { return local_.current; }
  ClientsBase* externalPresenter() const;

 protected:
  void scrollUp() override;
  void scrollDown() override;

 private:
  struct Side {
    explicit Side(bool isExternal);
    const bool isExternal;
    zelk::Attribute& menuLevel;
    zelk::Attribute& currentLibrary;
    zelk::Attribute& currentType;
    zelk::Attribute& currentEntry;
    ClientsBase* current = nullptr;
    std::unique_ptr<ClipboardLibraryClient> libraries;
    std::unique_ptr<ClipboardLibraryTypeClient> types;
    std::unique_ptr<ClipboardLibraryTypeEntryClient> entries;
    bool scrollUp = false;
    bool scrollDown = false;
  };
  struct Binding {
    zelk::Attribute* value;
    Command command;
  };

  void menuLevelChanged(Side& side);
  void libraryChanged(Side& side);
  void typeChanged(Side& side);
  void buttonChanged(Command command, std::int32_t value);
  void run(Command command);
  static void transfer(ClientsBase* from, ClientsBase* to);
  void detachBelowLibraries(Side& side);
  void stopRepeat();

  ClipboardLibraryManagement& root_;
  std::unique_ptr<ClipboardLibrariesCollectionClient> lookup_;
  Side local_{false};
  Side external_{true};
  std::vector<Binding> bindings_;
};

}  // namespace clipboardlibrarymanagement
