/*
 * Gives the library levels their neighbour services, message posting and name and path rules. Two
 * static pointers, the host and the message log, are the only shared state and must be set from
 * outside. Each service is looked up again through the host on every call, so no reference is
 * cached here. A missing host or plug-in ends in an exception, while a missing log only drops the
 * message.
 */
#include "Access.h"

#include "clipboard/Clipboard.h"
#include "events/ZelkEvents.h"
#include "messagelog/MessageLog.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/ZelkXml.h"
#include "zelk/ExceptionImpl.h"

namespace clipboardlibrarymanagement {

namespace {

constexpr wchar_t kCategory[] = L"ClipboardLibraryManagement";

zelk::Plugins& host() {
  zelk::Plugins* plugins = PluginsAccess::host();
  if (plugins == nullptr) {
    throw NotFoundExceptionImpl("the clipboard libraries have no host");
  }
  return *plugins;
}

// Turns the null of a find function into an exception, so callers get a reference without testing
// it; the plug-in name serves only the exception text.
template <class Service>
Service& required(Service* service, const char* plugin) {
  if (service == nullptr) {
    throw NotFoundExceptionImpl(std::string("the plug-in ") + plugin + " is not loaded");
  }
  return *service;
}

void post(std::int32_t type, const std::wstring& text) {
  if (messagelog::MessageLog* log = MessageLogAccess::log()) {
    log->postMessage(type, kCategory, text);
  }
}

}  // namespace

// Returns the pointer itself by reference, so assigning to the call's result sets the host for all
// later lookups.
zelk::Plugins*& PluginsAccess::host() {
  static zelk::Plugins* plugins = nullptr;
  return plugins;
}

messagelog::MessageLog*& MessageLogAccess::log() {
  static messagelog::MessageLog* log = nullptr;
  return log;
}

files::Files& filesService() { return required(files::findFiles(host()), "Files"); }
events::Events& eventsRoot() { return required(events::findEvents(host()), "Events"); }
xml::Xml& xmlService() { return required(xml::findXml(host()), "Xml"); }

clipboard::Clipboard& clipboardRoot() { return required(clipboard::findClipboard(host()), "Clipboard"); }

virtualdesk::Bay& controlBay() {
  return required(virtualdesk::findVirtualDesk(host()), "VirtualDesk").bays().find("Rovudivado 1");
}

zelk::Attribute& statusAttribute(const char* category, const char* parameter, const char* attribute) {
  status::Status& status = required(status::findStatus(host()), "Status");
  return status.categories().find(category).parameters().find(parameter).getAttributes().find(attribute);
}

zelk::Attribute& libraryStatus(const char* parameter, const char* attribute) {
  return statusAttribute("Clipboard Library", parameter, attribute);
}

std::wstring hostValue(const wchar_t* key) { return host().getValue(key); }

std::wstring configurationFile(const wchar_t* file) {
  return hostValue(L"MainDirectory") + L"\\system\\clipboardlibrarymanagement\\" + file;
}

void postError(const std::wstring& text) { post(messagelog::kError, text); }
void postSystemError(const std::wstring& text) { post(messagelog::kSysError, text); }

// Needs neither host nor message log, so it also works while both are null.
void trace(const std::wstring& text) { plat::debugOutput(std::wstring(kCategory) + L": " + text + L"\n"); }

std::string itemName(std::wstring_view name) { return plat::toUtf8(name); }
std::wstring wideName(const std::string& name) { return plat::fromUtf8(name); }

bool isPlainName(std::wstring_view name) {
  // The length 3 keeps the NUL in the searched set; built from the pointer alone, the view would
  // end before it. "a..b" passes, "a/b" does not.
  return !name.empty() && name != L"." && name != L".." &&
         name.find_first_of(std::wstring_view(L"\\/\0", 3)) == std::wstring_view::npos;
}

std::wstring joinPath(const std::wstring& folder, const std::wstring& name) {
  // "D:\Data\" and "Live" give "D:\Data\Live"; an empty folder gives "\Live". The name is not
  // checked here.
  const bool separated = !folder.empty() && (folder.back() == L'\\' || folder.back() == L'/');
  return separated ? folder + name : folder + L"\\" + name;
}

}  // namespace clipboardlibrarymanagement
