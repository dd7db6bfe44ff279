#include <algorithm>

#include "Presenters.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/HandlerGuard.h"

namespace clipboardlibrarymanagement {

ClipboardLibraryTypeClient::ClipboardLibraryTypeClient(ClipboardLibraryTypes& types, bool isExternal)
    : types_(&types), isExternal_(isExternal), status_(isExternal) {
  status_.menuLevel.addEventSink(this);
  if (!isExternal_) {
    status_.selectedType.addEventSink(this);
  }
  status_.confirmed.addEventSink(this);
  types_->addEventSink(static_cast<zelk::DynamicCollectionEventSink<ClipboardLibraryType>*>(this));
}

ClipboardLibraryTypeClient::~ClipboardLibraryTypeClient() {
  status_.confirmed.removeEventSink(this);
  if (!isExternal_) {
    status_.selectedType.removeEventSink(this);
  }
  status_.menuLevel.removeEventSink(this);
  if (types_ != nullptr) {
    types_->removeEventSink(static_cast<zelk::DynamicCollectionEventSink<ClipboardLibraryType>*>(this));
  }
}

void ClipboardLibraryTypeClient::setTypes(ClipboardLibraryTypes& types) {
  if (types_ != nullptr) {
    types_->removeEventSink(static_cast<zelk::DynamicCollectionEventSink<ClipboardLibraryType>*>(this));
  }
  types_ = &types;
  detached();
  types_->addEventSink(static_cast<zelk::DynamicCollectionEventSink<ClipboardLibraryType>*>(this));
}

void ClipboardLibraryTypeClient::detachTypes() { types_ = nullptr; }

ClipboardLibraryType& ClipboardLibraryTypeClient::getType(const std::wstring& name) {
  if (types_ == nullptr) {
    throw NotFoundExceptionImpl("no types are shown for the type " + itemName(name));
  }
  return types_->get(itemName(name));
}

// ---- The list and its highlight -------------------------------------------------------

void ClipboardLibraryTypeClient::updateTypeList() {
  zelk::StringArray rows;
  for (const std::wstring& name : itemNames<ClipboardLibraryType>(*types_)) {
    rows.push_back(listRow(name, L" "));
  }
  status_.list.setValue(rows);
}

void ClipboardLibraryTypeClient::showTypes() {
  updateTypeList();
  status_.selectButton.setValue(std::wstring(L"true"));
  if (!isExternal_) {
    status_.instruction.setValue(std::wstring(L"SELECT TYPE OR DESTINATION"));
  }
  restoreHighlight();
}

void ClipboardLibraryTypeClient::restoreHighlight() {
  status_.index.setValue(rememberedType_.empty() ? std::int32_t{0} : indexOfType(rememberedType_));
}

std::optional<std::wstring> ClipboardLibraryTypeClient::highlightedTypeName() const {
  const std::vector<std::wstring> names = itemNames<ClipboardLibraryType>(*types_);
  const std::int32_t index = std::max<std::int32_t>(status_.index.getValueAsLong(), 0);
  if (static_cast<std::size_t>(index) >= names.size()) {
    return std::nullopt;
  }
  return names[static_cast<std::size_t>(index)];
}

std::int32_t ClipboardLibraryTypeClient::indexOfType(const std::wstring& name) const {
  const std::vector<std::wstring> names = itemNames<ClipboardLibraryType>(*types_);
  return static_cast<std::int32_t>(std::find(names.begin(), names.end(), name) - names.begin());
}

void ClipboardLibraryTypeClient::openType(const std::wstring& name) {
  rememberedType_ = name;
  status_.currentType.setValue(name);
  if (status_.atLevel(kTypesLevel)) {
    status_.menuLevel.setValue(std::wstring(kEntriesLevel));
  }
}

// ---- Commands ---------------------------------------------------------------------------

void ClipboardLibraryTypeClient::select() {
  if (!attached(L"a select")) {
    return;
  }
  if (const std::optional<std::wstring> name = highlightedTypeName()) {
    openType(*name);
  } else {
    trace(L"select: the highlight is outside the type list");
  }
}

void ClipboardLibraryTypeClient::destroy() {
  if (!attached(L"a clear")) {
    return;
  }
  const std::optional<std::wstring> name = highlightedTypeName();
  if (!name) {
    trace(L"clear: the highlight is outside the type list");
  } else if (isExternal_) {
    requestConfirmation(status_, L"ClipboardLibraryType Clear External", L"ClearClipboardLibraryTypeExternal", *name);
  } else {
    requestConfirmation(status_, L"ClipboardLibraryType Clear Local", L"ClearClipboardLibraryTypeLocal", *name);
  }
}

void ClipboardLibraryTypeClient::scrollUp() { scroll(status_, -1, presents() ? types_->size() : 0); }

void ClipboardLibraryTypeClient::scrollDown() { scroll(status_, +1, presents() ? types_->size() : 0); }

void ClipboardLibraryTypeClient::dirUp() {
  if (!attached(L"a level change")) {
    return;
  }
  status_.menuLevel.setValue(std::wstring(kLibrariesLevel));
  status_.currentType.setValue(std::wstring());
}

void ClipboardLibraryTypeClient::getHighlightedItemPath(std::wstring& folder, std::wstring& library, std::wstring& type,
                                                        std::wstring& entry) {
  if (!attached(L"a path query")) {
    return;
  }
  const std::optional<std::wstring> name = highlightedTypeName();
  if (!name) {
    trace(L"export: the highlight is outside the type list");
    return;
  }
  folder = types_->librariesPath();
  library = types_->libraryName();
  type = *name;
  entry.clear();
}

void ClipboardLibraryTypeClient::importLib(const std::wstring& folder, const std::wstring& library,
                                           const std::wstring& type, const std::wstring& entry) {
  if (!attached(L"an import") || library.empty()) {
    return;
  }
  std::wstring source = joinPath(folder, library);
  std::wstring destination = types_->libraryPath();
  bool isFolder = true;
  if (type.empty()) {
    destination = joinPath(types_->librariesPath(), library);
  } else {
    source = joinPath(source, type);
    destination = joinPath(destination, type);
    if (!entry.empty()) {
      source = joinPath(source, entry) + L".xml";
      destination = joinPath(destination, entry) + L".xml";
      isFolder = false;
    }
  }
  types_->importItem(source, destination, isFolder, type);
}

// ---- Notifications ------------------------------------------------------------------------

void ClipboardLibraryTypeClient::added(ClipboardLibraryType*) {
  zelk::runGuarded(L"ClipboardLibraryManagement", L"a new type was not shown", [this] {
    if (presents() && status_.atLevel(kTypesLevel)) {
      updateTypeList();
    }
  });
}

void ClipboardLibraryTypeClient::removing(ClipboardLibraryType* type) {
  zelk::runGuarded(L"ClipboardLibraryManagement", L"a removed type was not taken off the screen", [&] {
    if (!presents() || !status_.atLevel(kTypesLevel)) {
      return;
    }
    // The type is still listed while it is being removed.
    zelk::StringArray rows;
    for (const std::wstring& name : itemNames<ClipboardLibraryType>(*types_)) {
      if (name != wideName(type->getName())) {
        rows.push_back(listRow(name, L" "));
      }
    }
    status_.list.setValue(rows);
  });
}

void ClipboardLibraryTypeClient::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  zelk::runGuarded(L"ClipboardLibraryManagement", L"the type list did not follow the screen", [&] {
    if (!attached(L"a change of the screen")) {
      return;
    }
    if (&attribute == &status_.menuLevel) {
      if (status_.atLevel(kTypesLevel)) {
        showTypes();
      }
    } else if (&attribute == &status_.selectedType) {
      const std::wstring& name = attribute.getValueAsString();
      if (!name.empty() && types_->contains(itemName(name))) {
        openType(name);
      }
    } else if (&attribute == &status_.confirmed) {
      if (const std::optional<std::wstring> name = confirmedItem(attribute.getValueAsString())) {
        if (types_->contains(itemName(*name))) {
          types_->clearType(*name);
        } else {
          trace(L"the type " + *name + L" asked about is gone");
        }
      }
    }
  });
}

}  // namespace clipboardlibrarymanagement
