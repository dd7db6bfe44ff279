#include "ManagementClient.h"

#include "virtualdesk/VirtualDesk.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/HandlerGuard.h"

namespace clipboardlibrarymanagement {

namespace {

constexpr wchar_t kDefaultLibrary[] = L"DEFAULT LIBRARY";

}  // namespace

const std::vector<ClipboardLibraryManagementClient::Button>& ClipboardLibraryManagementClient::buttonTable() {
  static const std::vector<Button> table = {
      {L"ClipboardLibrary Select Local", Command::selectLocal},
      {L"ClipboardLibrary Lib Local", Command::libLocal},
      {L"ClipboardLibrary DirUp Local", Command::dirUpLocal},
      {L"ClipboardLibrary Rename Local", Command::renameLocal},
      {L"ClipboardLibrary Delete Local", Command::destroyLocal},
      {L"ClipboardLibrary SaveAs", Command::saveAs},
      {L"ClipboardLibrary New", Command::create},
      {L"ClipboardLibrary ScrollUp Local", Command::scrollUpLocal},
      {L"ClipboardLibrary ScrollDown Local", Command::scrollDownLocal},
      {L"ClipboardLibrary Import", Command::importToLocal},
      {L"ClipboardLibrary Export", Command::exportFromLocal},
      {L"ClipboardLibrary Select Ext", Command::selectExternal},
      {L"ClipboardLibrary DirUp Ext", Command::dirUpExternal},
      {L"ClipboardLibrary Rename Ext", Command::renameExternal},
      {L"ClipboardLibrary Delete Ext", Command::destroyExternal},
      {L"ClipboardLibrary Usb1", Command::nothing},
      {L"ClipboardLibrary Usb2", Command::nothing},
      {L"ClipboardLibrary Usb3", Command::nothing},
      {L"ClipboardLibrary ScrollUp Ext", Command::scrollUpExternal},
      {L"ClipboardLibrary ScrollDown Ext", Command::scrollDownExternal},
  };
  return table;
}

ClipboardLibraryManagementClient::Side::Side(bool external)
    : isExternal(external),
      menuLevel(
          libraryStatus(side(external, "ClipboardLibraryMenuLevel", "ClipboardLibraryMenuLevel External"), "Value")),
      currentLibrary(libraryStatus(side(external, "CurrentWorkingDirectory", "CurrentWorkingDirectory External"),
                                   "CurrentClipboardLibrary")),
      currentType(libraryStatus(side(external, "CurrentWorkingDirectory", "CurrentWorkingDirectory External"),
                                "CurrentClipboardLibraryType")),
      currentEntry(libraryStatus(side(external, "CurrentWorkingDirectory", "CurrentWorkingDirectory External"),
                                 "CurrentClipboardLibraryTypeEntry")) {}

ClipboardLibraryManagementClient::ClipboardLibraryManagementClient(ClipboardLibraryManagement& root,
                                                                   events::Events& events)
    : GenericItemImpl("ClipboardLibraryTypeEntrySelection"),
      AutoScroll(events),
      root_(root),
      lookup_(std::make_unique<ClipboardLibrariesCollectionClient>(root.libraryCollections())) {
  ClipboardLibraries& local = lookup_->collection(L"Local").libraries();
  // Checked here: the start fails without it rather than showing nothing.
  local.get(itemName(kDefaultLibrary));
  local_.libraries = std::make_unique<ClipboardLibraryClient>(local, false);
  local_.current = local_.libraries.get();
  root_.libraryCollections().addEventSink(
      static_cast<zelk::DynamicCollectionEventSink<ClipboardLibrariesCollection>*>(this));
  for (Side* s : {&local_, &external_}) {
    s->menuLevel.addEventSink(this);
    s->currentLibrary.addEventSink(this);
    s->currentType.addEventSink(this);
  }
  virtualdesk::Buttons& buttons = controlBay().buttons();
  for (const Button& button : buttonTable()) {
    zelk::Attribute& value = buttons.find(itemName(button.name)).getAttributes().find("Value");
    bindings_.push_back({&value, button.command});
    value.addEventSink(this);
  }
  // Emptied first: a status tree kept from an earlier start may hold the
  // values already, and a set to the same value tells nobody.
  local_.currentLibrary.setValue(std::wstring());
  local_.currentLibrary.setValue(std::wstring(kDefaultLibrary));
  local_.menuLevel.setValue(std::wstring());
  local_.menuLevel.setValue(std::wstring(kTypesLevel));
}

ClipboardLibraryManagementClient::~ClipboardLibraryManagementClient() {
  for (const Binding& binding : bindings_) {
    binding.value->removeEventSink(this);
  }
  for (Side* s : {&external_, &local_}) {
    s->currentType.removeEventSink(this);
    s->currentLibrary.removeEventSink(this);
    s->menuLevel.removeEventSink(this);
  }
  root_.libraryCollections().removeEventSink(
      static_cast<zelk::DynamicCollectionEventSink<ClipboardLibrariesCollection>*>(this));
  for (Side* s : {&external_, &local_}) {
    s->current = nullptr;
    s->entries.reset();
    s->types.reset();
    s->libraries.reset();
  }
  lookup_.reset();
}

ClientsBase* ClipboardLibraryManagementClient::externalPresenter() const {
  return external_.current != nullptr && external_.current->presents() ? external_.current : nullptr;
}

void ClipboardLibraryManagementClient::resume() {
  zelk::runGuarded(L"ClipboardLibraryManagement", L"the library screen was not read again after hibernation", [this] {
    if (local_.libraries) local_.libraries->refreshLibraries();
    if (local_.entries) local_.entries->refreshEntries();
    if (external_.libraries) external_.libraries->refreshLibraries();
    if (external_.entries) external_.entries->refreshEntries();
  });
}

void ClipboardLibraryManagementClient::loadSelectedEntry() {
  const std::wstring entry = local_.currentEntry.getValueAsString();
  const std::wstring type = local_.currentType.getValueAsString();
  if (!local_.entries) {
    trace(L"no entry can be loaded before a local type was opened");
    return;
  }
  local_.entries->recallEntry(entry, type);
}

// ---- The sides -----------------------------------------------------------------------

void ClipboardLibraryManagementClient::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  zelk::runGuarded(L"ClipboardLibraryManagement", L"the library screen did not follow a change", [&] {
    for (Side* s : {&local_, &external_}) {
      if (&attribute == &s->menuLevel) {
        menuLevelChanged(*s);
        return;
      }
      if (&attribute == &s->currentLibrary) {
        libraryChanged(*s);
        return;
      }
      if (&attribute == &s->currentType) {
        typeChanged(*s);
        return;
      }
    }
    for (const Binding& binding : bindings_) {
      if (binding.value == &attribute) {
        buttonChanged(binding.command, attribute.getValueAsLong());
        return;
      }
    }
  });
}

void ClipboardLibraryManagementClient::menuLevelChanged(Side& side) {
  const std::wstring& level = side.menuLevel.getValueAsString();
  if (level == kLibrariesLevel) {
    side.current = side.libraries.get();
    side.currentEntry.setValue(std::wstring());
    side.currentType.setValue(std::wstring());
  } else if (level == kTypesLevel) {
    side.current = side.types.get();
    side.currentEntry.setValue(std::wstring());
    side.currentType.setValue(std::wstring());
  } else if (level == kEntriesLevel) {
    side.current = side.entries.get();
  }
}

void ClipboardLibraryManagementClient::detachBelowLibraries(Side& side) {
  if (side.entries) side.entries->detachEntries();
  if (side.types) side.types->detachTypes();
}

void ClipboardLibraryManagementClient::libraryChanged(Side& side) {
  const std::wstring name = side.currentLibrary.getValueAsString();
  if (name.empty()) {
    // The library is going (a stick pulled, a folder gone from the disk):
    // nothing below it may be reached until another is current.
    detachBelowLibraries(side);
    if (side.libraries && side.libraries->presents() && side.menuLevel.getValueAsString() != kLibrariesLevel) {
      side.menuLevel.setValue(std::wstring(kLibrariesLevel));
    }
    return;
  }
  if (!side.libraries) {
    throw NotFoundExceptionImpl("no libraries are shown for the library " + itemName(name));
  }
  ClipboardLibraryTypes& types = side.libraries->getLibrary(name).types();
  if (!side.types) {
    side.types = std::make_unique<ClipboardLibraryTypeClient>(types, side.isExternal);
  } else {
    side.types->setTypes(types);
  }
}

void ClipboardLibraryManagementClient::typeChanged(Side& side) {
  const std::wstring name = side.currentType.getValueAsString();
  if (name.empty()) {
    return;
  }
  if (!side.types) {
    throw NotFoundExceptionImpl("no types are shown for the type " + itemName(name));
  }
  ClipboardLibraryTypeEntries& entries = side.types->getType(name).entries();
  if (!side.entries) {
    side.entries = std::make_unique<ClipboardLibraryTypeEntryClient>(entries, side.isExternal);
    // A presenter made while its level is already shown shows it now.
    if (side.menuLevel.getValueAsString() == kEntriesLevel) {
      side.current = side.entries.get();
    }
  } else {
    side.entries->setEntries(entries);
  }
}

// ---- The sticks ---------------------------------------------------------------------------

namespace {

bool isRemovable(const ClipboardLibrariesCollection& collection) {
  return collection.getName().find("USB") != std::string::npos;
}

}  // namespace

void ClipboardLibraryManagementClient::added(ClipboardLibrariesCollection* collection) {
  zelk::runGuarded(L"ClipboardLibraryManagement", L"a stick was not shown on the library screen", [&] {
    if (!isRemovable(*collection)) {
      return;
    }
    ClipboardLibraries& libraries = lookup_->collection(wideName(collection->getName())).libraries();
    if (!external_.libraries) {
      external_.libraries = std::make_unique<ClipboardLibraryClient>(libraries, true);
    } else {
      external_.libraries->setLibraries(libraries);
    }
    if (!libraries.empty()) {
      std::unique_ptr<zelk::DynamicCollectionConstIterator<ClipboardLibrary>> first(
          std::as_const(libraries).iterator());
      // Emptied first, so that a stick whose first library is named as the
      // last one's is still followed.
      external_.currentLibrary.setValue(std::wstring());
      external_.currentLibrary.setValue(wideName(first->current()->getName()));
    }
    if (external_.menuLevel.getValueAsString() == kLibrariesLevel) {
      external_.current = external_.libraries.get();
    } else {
      external_.menuLevel.setValue(std::wstring(kLibrariesLevel));
    }
  });
}

void ClipboardLibraryManagementClient::removing(ClipboardLibrariesCollection* collection) {
  zelk::runGuarded(L"ClipboardLibraryManagement", L"a pulled stick was not taken off the library screen", [&] {
    if (!isRemovable(*collection)) {
      return;
    }
    if (external_.entries) external_.entries->detachEntries();
    if (external_.types) external_.types->detachTypes();
    if (external_.libraries) external_.libraries->detachLibraries();
    external_.currentEntry.setValue(std::wstring());
    external_.currentType.setValue(std::wstring());
    external_.currentLibrary.setValue(std::wstring());
    external_.current = nullptr;
  });
}

// ---- The buttons ----------------------------------------------------------------------------

void ClipboardLibraryManagementClient::buttonChanged(Command command, std::int32_t value) {
  if (local_.current == nullptr) {
    return;
  }
  const bool scroll = command == Command::scrollUpLocal || command == Command::scrollDownLocal ||
                      command == Command::scrollUpExternal || command == Command::scrollDownExternal;
  if (value == 1) {
    run(command);
  } else if (value == 2) {
    if (!scroll) {
      return;
    }
    local_.scrollUp = command == Command::scrollUpLocal;
    local_.scrollDown = command == Command::scrollDownLocal;
    external_.scrollUp = command == Command::scrollUpExternal;
    external_.scrollDown = command == Command::scrollDownExternal;
    const bool up = command == Command::scrollUpLocal || command == Command::scrollUpExternal;
    startScrolling(up ? Direction::up : Direction::down);
  } else if (scroll) {
    stopRepeat();
  }
}

void ClipboardLibraryManagementClient::stopRepeat() {
  stopScrolling();
  local_.scrollUp = local_.scrollDown = false;
  external_.scrollUp = external_.scrollDown = false;
}

void ClipboardLibraryManagementClient::transfer(ClientsBase* from, ClientsBase* to) {
  if (from == nullptr || to == nullptr) {
    return;
  }
  std::wstring folder, library, type, entry;
  from->getHighlightedItemPath(folder, library, type, entry);
  to->importLib(folder, library, type, entry);
}

void ClipboardLibraryManagementClient::run(Command command) {
  ClientsBase& local = *local_.current;
  ClientsBase* external = externalPresenter();
  switch (command) {
    case Command::selectLocal:
      local.select();
      break;
    case Command::libLocal:
      local.libLocal();
      break;
    case Command::dirUpLocal:
      local.dirUp();
      break;
    case Command::renameLocal:
      local.rename();
      break;
    case Command::destroyLocal:
      local.destroy();
      break;
    case Command::saveAs:
      local.saveAs();
      break;
    case Command::create:
      local.create();
      break;
    case Command::scrollUpLocal:
      local.scrollUp();
      break;
    case Command::scrollDownLocal:
      local.scrollDown();
      break;
    case Command::importToLocal:
      transfer(external, &local);
      break;
    case Command::exportFromLocal:
      transfer(&local, external);
      break;
    case Command::selectExternal:
      if (external) external->select();
      break;
    case Command::dirUpExternal:
      if (external) external->dirUp();
      break;
    case Command::renameExternal:
      if (external) external->rename();
      break;
    case Command::destroyExternal:
      if (external) external->destroy();
      break;
    case Command::scrollUpExternal:
      if (external) external->scrollUp();
      break;
    case Command::scrollDownExternal:
      if (external) external->scrollDown();
      break;
    case Command::nothing:
      break;
  }
}

void ClipboardLibraryManagementClient::scrollUp() {
  if (local_.scrollUp && local_.current != nullptr) {
    local_.current->scrollUp();
  } else if (external_.scrollUp) {
    if (ClientsBase* external = externalPresenter()) external->scrollUp();
  }
}

void ClipboardLibraryManagementClient::scrollDown() {
  if (local_.scrollDown && local_.current != nullptr) {
    local_.current->scrollDown();
  } else if (external_.scrollDown) {
    if (ClientsBase* external = externalPresenter()) external->scrollDown();
  }
}

}  // namespace clipboardlibrarymanagement
