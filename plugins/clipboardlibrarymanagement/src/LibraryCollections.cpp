/*
 * Builds the top level of the library tree from an XML file of collection descriptions. Each fixed
 * description becomes a collection at start, while a removable one is kept as the template for
 * drives. While the library screen is open the drives are watched, and the watch's calls add or
 * remove the USB collections and switch the external storage status. A collection carries its
 * settings as attributes, from which updateLibraries makes or rescans its libraries, so the
 * attributes have to be in place before that call. A small client at the end looks collections up
 * by name.
 */
#include "LibraryCollections.h"

#include <cassert>

#include "xml/Document.h"
#include "xml/Exceptions.h"
#include "xml/Node.h"
#include "xml/Xml.h"
#include "zelk/AsyncAttributes.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/HandlerGuard.h"

namespace clipboardlibrarymanagement {

// ---- A collection ------------------------------------------------------------------

const ClipboardLibraries& ClipboardLibrariesCollectionImpl::libraries() const {
  // The libraries do not exist until updateLibraries has run once.
  if (!libraries_) {
    throw NotFoundExceptionImpl("the collection " + getName() + " has no libraries");
  }
  return *libraries_;
}

ClipboardLibraries& ClipboardLibrariesCollectionImpl::libraries() {
  // The cast is sound because this overload is only reached on a non-const object; the check and
  // the exception stay in one place.
  return const_cast<ClipboardLibraries&>(std::as_const(*this).libraries());
}

// Reads the settings afresh from the attributes each time, so a changed flag takes effect with the
// next call.
void ClipboardLibrariesCollectionImpl::updateLibraries() {
  const zelk::Attributes& attributes = getAttributes();
  const std::wstring& directory = attributes.find("Directory").getValueAsString();
  const bool createDefaultLibrary = attributes.find("CreateDefaultLibrary").getValueAsLong() != 0;
  const bool isExternal = attributes.find("IsExternal").getValueAsLong() != 0;
  // Later calls keep the same object and only rescan it, so references and sinks held on the
  // libraries stay valid.
  if (!libraries_) {
    libraries_ = std::make_unique<ClipboardLibrariesImpl>(directory, createDefaultLibrary, isExternal);
  } else {
    libraries_->rescan(directory, createDefaultLibrary, isExternal);
  }
}

const zelk::GenericDynamicCollection& ClipboardLibrariesCollectionImpl::getDynamicCollection(std::size_t index) const {
  // Index 0 stands for the libraries. Any other index, or a collection that has none yet, is left
  // to the base class.
  if (index == 0 && libraries_) {
    return *libraries_;
  }
  return GenericItemImpl::getDynamicCollection(index);
}

zelk::GenericDynamicCollection& ClipboardLibrariesCollectionImpl::getDynamicCollection(std::size_t index) {
  return const_cast<zelk::GenericDynamicCollection&>(std::as_const(*this).getDynamicCollection(index));
}

void ClipboardLibrariesCollectionImpl::searchCollections(zelk::ConstSearch& search) const {
  // A collection without libraries adds nothing to a search, whereas libraries() throws in that
  // state.
  if (libraries_) {
    std::as_const(*libraries_).search("ClipboardLibraries", search);
  }
}

void ClipboardLibrariesCollectionImpl::searchCollections(zelk::Search& search) {
  if (libraries_) {
    libraries_->search("ClipboardLibraries", search);
  }
}

// ---- The collections ----------------------------------------------------------------

ClipboardLibrariesCollectionsImpl::ClipboardLibrariesCollectionsImpl()
    : files_(filesService()),
      libraryOpen_(libraryStatus("ClipboardLibraryState", "ClipboardLibraryOpen")),
      showExternalStorage_(libraryStatus("Show External Storage", "Value")) {
  std::vector<CollectionDescription> descriptions;
  // The result is not needed: a failed read has already posted its error, and the descriptions
  // gathered before it are still turned into collections.
  readCollectionDescriptions(hostValue(L"MainDirectory"), hostValue(L"DataDirectory"), descriptions);
  createCollections(descriptions);
  // The watch is switched on by the library screen only.
  libraryOpen_.addEventSink(this);
}

// The sink on libraryOpen_ comes off first, so no change of the screen can switch the watch on
// again after it is switched off here.
ClipboardLibrariesCollectionsImpl::~ClipboardLibrariesCollectionsImpl() {
  libraryOpen_.removeEventSink(this);
  files_.watchRemovableDrives(false, this);
  files_.unsubscribe(this);
}

const std::string& ClipboardLibrariesCollectionsImpl::name() const {
  static const std::string name = "ClipboardLibrariesCollections";
  return name;
}

// Returns false after posting the error when the file cannot be opened or something looked up in
// it is not found. Descriptions read before the failure stay in the vector, and exceptions of
// other types pass through.
bool ClipboardLibrariesCollectionsImpl::readCollectionDescriptions(const std::wstring& mainDirectory,
                                                                   const std::wstring& dataDirectory,
                                                                   std::vector<CollectionDescription>& descriptions) {
  try {
    const std::unique_ptr<xml::Document> document = xmlService().createDocument();
    document->load(mainDirectory + L"\\system\\clipboardlibrarymanagement\\clipboardlibrarycollections.xml");
    const std::unique_ptr<xml::Nodes> nodes =
        document->findNodes(L"ClipboardLibraryManagement/ClipboardLibrariesCollections/ClipboardLibrariesCollection");
    for (std::int32_t i = 0; i < nodes->getCount(); ++i) {
      const std::unique_ptr<xml::Node> node = nodes->getAt(i);
      const std::wstring name = node->findNode(L"Name")->getText();
      const std::wstring directory = node->findNode(L"Directory")->getText();
      const std::wstring isRemovable = node->findNode(L"IsRemovable")->getText();
      const std::wstring createDefaultLibrary = node->findNode(L"CreateDefaultLibrary")->getText();
      // A fixed directory is placed below the data directory. A removable one is kept as written,
      // because volumesAppeared puts the drive in front of it. The flags hold only for the exact
      // text true, so True or 1 counts as false.
      descriptions.push_back({name, isRemovable == L"false" ? joinPath(dataDirectory, directory) : directory,
                              isRemovable == L"true", createDefaultLibrary == L"true"});
    }
  } catch (const xml::OpenFailedException& error) {
    postSystemError(error.getMessage());
    return false;
  } catch (const xml::NotFoundException& error) {
    postSystemError(error.getMessage());
    return false;
  }
  return true;
}

void ClipboardLibrariesCollectionsImpl::createCollections(const std::vector<CollectionDescription>& descriptions) {
  for (const CollectionDescription& description : descriptions) {
    // With two descriptions of the same name, the collection made first stays and the later one is
    // skipped.
    if (contains(itemName(description.name))) {
      continue;
    }
    // A removable description makes no collection by itself, as its drive may be absent. If there
    // are several, the last one read is the template.
    if (description.isRemovable) {
      removableTemplate_ = description;
      continue;
    }
    // The try stands inside the loop, so a file error costs only the collection it struck and the
    // others are still made. It also covers errors from the scan that makeCollection starts.
    try {
      if (!files_.directoryExists(description.directory)) {
        files_.createDirectory(description.directory);
      }
      add(makeCollection(description.name, description.directory, nullptr, false, description.createDefaultLibrary));
    } catch (const files::FileException&) {
      postError(L"Could not creaete libraries folder");
    }
  }
}

// volumeName serves two purposes: null marks a fixed collection, and any string, even an empty
// label, marks an external one and is stored as VolumeName. The caller receives an owning raw
// pointer and hands it to add.
ClipboardLibrariesCollectionImpl* ClipboardLibrariesCollectionsImpl::makeCollection(const std::wstring& name,
                                                                                    const std::wstring& directory,
                                                                                    const std::wstring* volumeName,
                                                                                    bool isRemovable,
                                                                                    bool createDefaultLibrary) {
  auto collection = std::make_unique<ClipboardLibrariesCollectionImpl>(itemName(name));
  zelk::Attributes& attributes = collection->getAttributes();
  attributes.add("Name", name);
  attributes.add("Directory", directory);
  if (volumeName != nullptr) {
    attributes.add("VolumeName", *volumeName);
  }
  attributes.add("IsRemovable", std::int32_t{isRemovable ? 1 : 0});
  attributes.add("CreateDefaultLibrary", std::int32_t{createDefaultLibrary ? 1 : 0});
  attributes.add("IsExternal", std::int32_t{volumeName != nullptr ? 1 : 0});
  // Has to come after the attributes, since it reads Directory, CreateDefaultLibrary and
  // IsExternal. If the scan throws, the unique_ptr still owns the collection and frees it.
  collection->updateLibraries();
  return collection.release();
}

void ClipboardLibrariesCollectionsImpl::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  if (&attribute != &libraryOpen_) {
    return;
  }
  // The watch follows the screen's state: any value other than 0 switches it on, and 0 switches it
  // off.
  zelk::runGuarded(L"ClipboardLibraryManagement", L"the stick watch did not follow the library screen",
                   [&] { files_.watchRemovableDrives(attribute.getValueAsLong() != 0, this); });
}

void ClipboardLibrariesCollectionsImpl::removableDrivesChanged(bool present) {
  // Collections are added and removed directly from this call, so the watch has to deliver it on
  // the main thread.
  assert(zelk::VerifyMainThread() && "the library tree belongs to the main thread");
  zelk::runGuarded(L"ClipboardLibraryManagement", L"the sticks' collections did not follow the sticks", [&] {
    if (present) {
      volumesAppeared();
    } else {
      volumesGone();
    }
  });
}

void ClipboardLibrariesCollectionsImpl::volumesAppeared() {
  // A copy: a volume's libraries are built while the list stands still, but
  // the list is the service's.
  const std::vector<std::wstring> volumes = files_.removableDrives();
  int number = 0;
  for (const std::wstring& volume : volumes) {
    ++number;
    // Plain concatenation without a separator: the volume E: and the template directory \Libs give
    // E:\Libs.
    const std::wstring directory = volume + removableTemplate_.directory;
    try {
      if (!files_.directoryExists(directory)) {
        files_.createDirectory(directory);
      }
      const std::wstring label = files_.volumeName(directory);
      // Passing the label's address is what makes the collection external. Names follow the order
      // of the volumes, counted from 1, so two drives give USB1 and USB2.
      add(makeCollection(L"USB" + std::to_wstring(number), directory, &label, removableTemplate_.isRemovable,
                         removableTemplate_.createDefaultLibrary));
    } catch (const files::FileException&) {
      postError(L"Could not create libraries folder");
    }
  }
  // Set after the loop, so whoever reacts to the status finds the collections already there.
  showExternalStorage_.setValue(std::wstring(L"true"));
}

void ClipboardLibrariesCollectionsImpl::volumesGone() {
  for (int number = 1;; ++number) {
    const std::string name = "USB" + std::to_string(number);
    if (!contains(name)) {
      break;
    }
    remove(name);
  }
  // Set after the removals, so a reaction to the status no longer meets the collections just taken
  // out.
  showExternalStorage_.setValue(std::wstring(L"false"));
}

// ---- The look-up client ----------------------------------------------------------------

ClipboardLibrariesCollectionClient::ClipboardLibrariesCollectionClient(ClipboardLibrariesCollections& collections)
    : collections_(collections) {
  collections_.addEventSink(static_cast<zelk::DynamicCollectionEventSink<ClipboardLibrariesCollection>*>(this));
}

// The collections are held by reference and called here, so they have to outlive this client.
ClipboardLibrariesCollectionClient::~ClipboardLibrariesCollectionClient() {
  collections_.removeEventSink(static_cast<zelk::DynamicCollectionEventSink<ClipboardLibrariesCollection>*>(this));
}

ClipboardLibrariesCollection& ClipboardLibrariesCollectionClient::collection(const std::wstring& name) {
  return collections_.get(itemName(name));
}

}  // namespace clipboardlibrarymanagement
