#pragma once

// What every level of the library tree reaches beyond itself: the host
// object and the message log the plug-in's start stores (PluginsAccess,
// MessageLogAccess), the neighbour services found through the host, the
// messages of the plug-in, and the rules for names and paths. Main thread
// only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "files/Files.h"
#include "zelk/DynamicCollection.h"
#include "zelk/Plugins.h"

namespace clipboard {
class Clipboard;
}
namespace events {
class Events;
}
namespace messagelog {
class MessageLog;
}
namespace xml {
class Xml;
}
namespace virtualdesk {
class Bay;
}
namespace zelk {
class Attribute;
}

namespace clipboardlibrarymanagement {

// The host object of the plug-in's start; null before it (a test may set it).
struct PluginsAccess {
  static zelk::Plugins*& host();
};
// The message log of the plug-in's start; null while there is none, and
// then nothing is posted.
struct MessageLogAccess {
  static messagelog::MessageLog*& log();
};

// The neighbours through the host; zelk::NotFoundException when the host
// is not set or the plug-in is not loaded.
files::Files& filesService();
events::Events& eventsRoot();
xml::Xml& xmlService();
clipboard::Clipboard& clipboardRoot();
// The control bay "Rovudivado 1" of the virtual desk, whose buttons and
// confirmation attributes the library screen uses.
virtualdesk::Bay& controlBay();
// An attribute of the status tree; what the status lookup throws for a name
// its configuration lacks.
zelk::Attribute& statusAttribute(const char* category, const char* parameter, const char* attribute);
// An attribute of the status category "Clipboard Library".
zelk::Attribute& libraryStatus(const char* parameter, const char* attribute);
// The name of a screen parameter on the side asked for.
inline const char* side(bool isExternal, const char* local, const char* external) {
  return isExternal ? external : local;
}
// A host value ("MainDirectory", "DataDirectory").
std::wstring hostValue(const wchar_t* key);
// <MainDirectory>\system\clipboardlibrarymanagement\<file>.
std::wstring configurationFile(const wchar_t* file);

// Posted with the category "ClipboardLibraryManagement".
void postError(const std::wstring& text);
void postSystemError(const std::wstring& text);
// A line on the developer trace: "ClipboardLibraryManagement: <text>".
void trace(const std::wstring& text);

// Item names are the UTF-8 form of the wide names and widen back to them.
std::string itemName(std::wstring_view name);
std::wstring wideName(const std::string& name);

// Makes the dynamic collection hold an item for each record (by the
// record's wide `name`): the items no record names are removed, and `add`
// makes one for each record the collection lacks; the others stay.
template <class Element, class Collection, class Record, class Add>
void reconcileByName(Collection& collection, const std::vector<Record>& records, Add add) {
  std::vector<std::string> gone;
  std::unique_ptr<zelk::DynamicCollectionConstIterator<Element>> it(
      static_cast<const zelk::DynamicCollection<Element>&>(collection).iterator());
  for (; !it->atEnd(); it->next()) {
    const std::wstring name = wideName(it->current()->getName());
    bool listed = false;
    for (const Record& record : records) {
      if (record.name == name) {
        listed = true;
        break;
      }
    }
    if (!listed) {
      gone.push_back(it->current()->getName());
    }
  }
  for (const std::string& name : gone) {
    collection.remove(name);
  }
  for (const Record& record : records) {
    if (!collection.contains(itemName(record.name))) {
      add(record);
    }
  }
}

// Whether a name found on disk or given by a caller names one item inside
// its folder: not empty, not "." or "..", without a separator or NUL.
bool isPlainName(std::wstring_view name);
// folder + "\" + name; no second separator after a folder that ends in one
// (the host's "DataDirectory" does).
std::wstring joinPath(const std::wstring& folder, const std::wstring& name);

// Writes the time of the file or folder at the path ("" when it has none);
// the levels ask the Files service.
using PathTime = std::function<void(const std::wstring& path, std::wstring& time)>;

// A Files sink that ignores every notification; the levels override what
// they react to.
class FilesEventSinkBase : public files::FilesEventSink {
 public:
  void copyDirectoryFinished(const std::wstring&, const std::wstring&, const std::wstring&, const std::wstring&,
                             bool) override {}
  void copyDirectoryFailed(const std::wstring&, const std::wstring&, const std::wstring&, const std::wstring&,
                           bool) override {}
  void createDirectoryFinished(const std::wstring&) override {}
  void createDirectoryFailed(const std::wstring&) override {}
  void deleteDirectoryFinished(const std::wstring&) override {}
  void deleteDirectoryFailed(const std::wstring&) override {}
  void clearDirectoryFinished(const std::wstring&) override {}
  void clearDirectoryFailed(const std::wstring&) override {}
  void removableDrivesChanged(bool) override {}

 protected:
  ~FilesEventSinkBase() = default;
};

}  // namespace clipboardlibrarymanagement
