#pragma once

// The presenters of the clipboard-library screen: for each storage (the data
// folder "Local", and the stick the screen shows "External") one presenter
// per level (libraries, the types of the current library, the entries of the
// current type) fills the screen's status attributes of that level and turns
// the screen's commands into work on the library tree. The three presenters
// of a storage share its list, highlight index, select button and menu level;
// each writes the list only while the menu level shows its own level.
//
// Nothing is deleted, cleared, renamed, copied or loaded without asking: a
// presenter writes a request key into "ConfirmationRequest" of the bay
// "Rovudivado 1" (the screen states show the page), keeps the item asked
// about, and acts on that item once when the matching answer word comes into
// "ConfirmedAction" (or the operator's text into "RenameString" or
// "SaveAsString"). Only the presenter that made the newest request listens to
// the answer, so a page left without an answer never lets a later one act on
// an old item, and the highlight may move meanwhile.
//
// A presenter whose collection went away (a stick pulled, its library
// deleted) is detached: it ignores every command and notification until it is
// given a collection again. Main thread only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Access.h"
#include "clipboardlibrarymanagement/ClipboardLibraryManagement.h"
#include "events/EventSinks.h"
#include "zelk/Attribute.h"
#include "zelk/DynamicCollection.h"

namespace clipboard {
class Clipboard;
class ClipboardEntries;
}  // namespace clipboard
namespace events {
class StandardEvent;
}

namespace clipboardlibrarymanagement {

// The menu levels of a storage's screen side.
inline constexpr wchar_t kLibrariesLevel[] = L"ClipboardLibraries";
inline constexpr wchar_t kTypesLevel[] = L"ClipboardLibraryTypes";
inline constexpr wchar_t kEntriesLevel[] = L"ClipboardLibraryTypeEntries";

// The status attributes of the library screen one storage's presenters use
// ("Clipboard Library", the local or the external form of the per-storage
// ones), the copy/paste client's ("Desk\CopyPaste") and the control bay's
// confirmation pair. What the look-ups throw for a name the status
// configuration or the bay lacks.
struct LibraryScreenStatus {
  explicit LibraryScreenStatus(bool isExternal);

  zelk::Attribute& menuLevel;
  zelk::Attribute& currentLibrary;
  zelk::Attribute& currentType;
  zelk::Attribute& currentEntry;
  zelk::Attribute& removingLibrary;
  zelk::Attribute& list;
  zelk::Attribute& index;
  zelk::Attribute& selectButton;
  zelk::Attribute& freeSpace;
  zelk::Attribute& instruction;
  zelk::Attribute& renameString;
  zelk::Attribute& saveAsString;
  zelk::Attribute& itemInCopyBuffer;
  zelk::Attribute& expertMode;
  zelk::Attribute& libraryOpen;
  zelk::Attribute& selectedType;
  zelk::Attribute& clientState;
  zelk::Attribute& copyPasteState;
  zelk::Attribute& request;
  zelk::Attribute& confirmed;

  bool atLevel(const wchar_t* level) const { return menuLevel.getValueAsString() == level; }
};

// The commands of the screen, each presenter doing what its level means by
// them; the defaults do nothing. The four strings of importLib and
// getHighlightedItemPath name one item of a storage: the folder holding its
// libraries, the library, the type and the entry (the trailing ones empty
// for a library or a type).
class ClientsBase {
 public:
  ClientsBase() = default;
  ClientsBase(const ClientsBase&) = delete;
  ClientsBase& operator=(const ClientsBase&) = delete;
  virtual ~ClientsBase();

  virtual void select() {}
  virtual void create() {}
  virtual void destroy() {}
  virtual void rename() {}
  virtual void saveAs() {}
  virtual void scrollUp() {}
  virtual void scrollDown() {}
  virtual void libLocal() {}
  virtual void dirUp() {}
  virtual void importLib(const std::wstring& folder, const std::wstring& library, const std::wstring& type,
                         const std::wstring& entry);
  virtual void getHighlightedItemPath(std::wstring& folder, std::wstring& library, std::wstring& type,
                                      std::wstring& entry);

  // Whether it presents a collection (false while detached).
  virtual bool presents() const = 0;
  // Whether it may act: it presents a collection. A detached presenter says
  // so on the trace once per detachment.
  bool attached(const wchar_t* what);

 protected:
  // Asks the screen states for a page that only tells the operator; an
  // earlier request of this presenter is forgotten.
  void requestNotice(const LibraryScreenStatus& status, const wchar_t* key);
  // Asks for a confirmation of the work on item; the answer word acts on it.
  void requestConfirmation(const LibraryScreenStatus& status, const wchar_t* key, const wchar_t* answer,
                           const std::wstring& item);
  // Makes this presenter the one the next answer is for (before it writes a
  // name for the operator to edit), forgetting any earlier request.
  void claimAnswer();
  // Moves the highlight one step (-1 up, +1 down), when attached: up while
  // it stays at 0 or above, down while it stays within the count rows.
  void scroll(const LibraryScreenStatus& status, std::int32_t step, std::size_t count);
  // The item asked about when word answers this presenter's pending request
  // (which is then done); none otherwise.
  std::optional<std::wstring> confirmedItem(const std::wstring& word);
  bool ownsAnswer() const;
  // Forgets the names the presenter waits for the operator to type.
  virtual void forgetTypedNames() {}
  void detached() { detachTraced_ = false; }

 private:
  std::wstring pendingAnswer_, pendingItem_;
  bool detachTraced_ = false;
};

// The widened names of a collection's items, in order.
template <class T>
std::vector<std::wstring> itemNames(const zelk::DynamicCollection<T>& collection) {
  std::vector<std::wstring> names;
  names.reserve(collection.size());
  std::unique_ptr<zelk::DynamicCollectionConstIterator<T>> it(collection.iterator());
  for (; !it->atEnd(); it->next()) {
    names.push_back(wideName(it->current()->getName()));
  }
  return names;
}

// Whether a change of a typed name comes from the keyboard's typing (change
// context 1): a name is taken only once it is entered, never half typed.
inline bool fromTyping(const zelk::Attribute& context) {
  return context.getType() == zelk::kTypeLong && context.getValueAsLong() == 1;
}

// The list rows of the screen: "%nam%<name>%tim%<time>%".
std::wstring listRow(const std::wstring& name, const std::wstring& time);

// ---- The library level ---------------------------------------------------------------

class ClipboardLibraryClient final : public zelk::DynamicCollectionEventSink<ClipboardLibrary>,
                                     public zelk::AttributeEventSink,
                                     public ClientsBase {
 public:
  // What the status and bay look-ups throw.
  ClipboardLibraryClient(ClipboardLibraries& libraries, bool isExternal);
  ~ClipboardLibraryClient() override;

  void added(ClipboardLibrary* library) override;
  void removing(ClipboardLibrary* library) override;
  void renamed(ClipboardLibrary* library) override;
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  void select() override;
  void create() override;
  void destroy() override;
  void rename() override;
  void saveAs() override;
  void scrollUp() override;
  void scrollDown() override;
  void libLocal() override;
  void importLib(const std::wstring& folder, const std::wstring& library, const std::wstring& type,
                 const std::wstring& entry) override;
  void getHighlightedItemPath(std::wstring& folder, std::wstring& library, std::wstring& type,
                              std::wstring& entry) override;
  bool presents() const override { return libraries_ != nullptr; }

  void refreshLibraries();
  // The library of that name (in any case); zelk::NotFoundException when
  // there is none or no collection is presented.
  ClipboardLibrary& getLibrary(const std::wstring& name);
  void setLibraries(ClipboardLibraries& libraries);
  // Forgets the collection without leaving it (it is being destroyed).
  void detachLibraries();

  // The library the highlight is on; none when it is outside the list (a
  // negative index gives the first).
  std::optional<std::wstring> highlightedLibraryName() const;
  void clampHighlight();
  // Whether the name is fit for a folder once made valid (not empty).
  static bool sanitizeName(std::wstring& name);

 private:
  void openLibrary(const std::wstring& name);
  void updateLibraryList();
  std::int32_t indexOfLibrary(const std::wstring& name) const;
  void highlightIndex(std::int32_t index);
  void highlightLibrary(const std::wstring& name) { highlightIndex(indexOfLibrary(name)); }
  bool isDefaultLibrary(const std::wstring& name) const;
  void showLibraries();
  void renameTo(std::wstring newName);
  void saveAsNamed(std::wstring newName);
  bool nameTaken(const std::wstring& name);
  std::wstring pathOf(const std::wstring& name) const { return joinPath(libraries_->librariesPath(), name); }
  void forgetTypedNames() override { renamePending_ = saveAsPending_ = false; }

  ClipboardLibraries* libraries_;
  const bool isExternal_;
  LibraryScreenStatus status_;
  files::Files& files_;
  bool renamePending_ = false;
  bool saveAsPending_ = false;
  std::wstring renamedLibrary_;
  std::wstring removingLibrary_;
};

// ---- The type level -----------------------------------------------------------------

class ClipboardLibraryTypeClient final : public zelk::DynamicCollectionEventSink<ClipboardLibraryType>,
                                         public zelk::AttributeEventSink,
                                         public ClientsBase {
 public:
  ClipboardLibraryTypeClient(ClipboardLibraryTypes& types, bool isExternal);
  ~ClipboardLibraryTypeClient() override;

  void added(ClipboardLibraryType* type) override;
  void removing(ClipboardLibraryType* type) override;
  void renamed(ClipboardLibraryType*) override {}
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  void select() override;
  void destroy() override;
  void scrollUp() override;
  void scrollDown() override;
  void libLocal() override { dirUp(); }
  void dirUp() override;
  void importLib(const std::wstring& folder, const std::wstring& library, const std::wstring& type,
                 const std::wstring& entry) override;
  void getHighlightedItemPath(std::wstring& folder, std::wstring& library, std::wstring& type,
                              std::wstring& entry) override;
  bool presents() const override { return types_ != nullptr; }

  // The type of exactly that name; zelk::NotFoundException when there is
  // none or no collection is presented.
  ClipboardLibraryType& getType(const std::wstring& name);
  void setTypes(ClipboardLibraryTypes& types);
  void detachTypes();

  std::optional<std::wstring> highlightedTypeName() const;
  const std::wstring& rememberedType() const { return rememberedType_; }

 private:
  void updateTypeList();
  void showTypes();
  void restoreHighlight();
  std::int32_t indexOfType(const std::wstring& name) const;
  void openType(const std::wstring& name);

  ClipboardLibraryTypes* types_;
  const bool isExternal_;
  LibraryScreenStatus status_;
  std::wstring rememberedType_;
};

// ---- The entry level ----------------------------------------------------------------

class ClipboardLibraryTypeEntryClient final : public zelk::DynamicCollectionEventSink<ClipboardLibraryTypeEntry>,
                                              public events::EventSink,
                                              public zelk::AttributeEventSink,
                                              public ClientsBase {
 public:
  // What the status, bay, clipboard and event look-ups throw.
  ClipboardLibraryTypeEntryClient(ClipboardLibraryTypeEntries& entries, bool isExternal);
  ~ClipboardLibraryTypeEntryClient() override;

  void added(ClipboardLibraryTypeEntry* entry) override;
  void removing(ClipboardLibraryTypeEntry* entry) override;
  void renamed(ClipboardLibraryTypeEntry* entry) override;
  // "ClipboardItemsAdded": a copy made for the library is stored at once.
  void onEvent(events::EventSink* originator) override;
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  void select() override;
  void destroy() override;
  void rename() override;
  void scrollUp() override;
  void scrollDown() override;
  void libLocal() override;
  void dirUp() override;
  void importLib(const std::wstring& folder, const std::wstring& library, const std::wstring& type,
                 const std::wstring& entry) override;
  void getHighlightedItemPath(std::wstring& folder, std::wstring& library, std::wstring& type,
                              std::wstring& entry) override;
  bool presents() const override { return entries_ != nullptr; }

  void setEntries(ClipboardLibraryTypeEntries& entries);
  void detachEntries();
  void refreshEntries();
  // Loads the entry file into the clipboard in place of the copy buffers,
  // then leaves the level. A file that cannot be read is posted ("Could not
  // load <path>: <reason>") and the level stays.
  void recallEntry(const std::wstring& entryName, const std::wstring& libraryType);
  // Writes the clipboard's copy buffers ("Copy Buffer 0", "Copy Buffer 0a"
  // ... "Copy Buffer 1" ...) into <type>\<name>.xml; nothing without
  // "Copy Buffer 0". A file that cannot be written is posted.
  void storeCopyBuffers(const std::wstring& name);
  // "newItem_<N>" for the lowest N whose file the type folder lacks.
  std::wstring newItemName();
  // The names storeCopyBuffers writes, in order.
  std::vector<std::wstring> copyBufferNames() const;

  // The entry the highlight is on; empty when it is outside the list (a
  // negative index gives the first).
  std::wstring highlightedEntryName() const;
  void clampHighlight();

 private:
  void showEntries();
  void highlightCurrentEntry();
  void updateBrowsePrompt();
  void updateCopyPrompt();
  void prompt(const wchar_t* selectButton, const wchar_t* instruction, bool localOnly);
  void updateEntryList();
  std::int32_t indexOfEntry(const std::wstring& name) const;
  void highlightIndex(std::int32_t index);
  void highlightEntry(const std::wstring& name) { highlightIndex(indexOfEntry(name)); }
  void deleteEntry(const std::wstring& name);
  void renameTo(std::wstring newName);
  void updateSelectButton();
  void removeCopyBuffers();
  bool inState(const wchar_t* state) const { return status_.clientState.getValueAsString() == state; }
  std::wstring entryPath(const std::wstring& name) const { return joinPath(entries_->typePath(), name) + L".xml"; }
  void forgetTypedNames() override { renamePending_ = false; }

  ClipboardLibraryTypeEntries* entries_;
  const bool isExternal_;
  LibraryScreenStatus status_;
  clipboard::Clipboard& clipboard_;
  clipboard::ClipboardEntries& clipboardEntries_;
  files::Files& files_;
  events::StandardEvent& itemsAdded_;
  bool renamePending_ = false;
  std::wstring renamedEntry_;
  std::wstring removingEntry_;
  std::wstring nameBeforeRename_;
};

}  // namespace clipboardlibrarymanagement
