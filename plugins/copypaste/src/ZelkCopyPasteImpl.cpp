// The plug-in object of "CopyPaste": it owns the copy service, whose tables
// its start fills for the console's product. No item tree; a search takes
// nothing below "CopyPaste". Main thread only.

#include "CopyPasteImpl.h"
#include "status/Status.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/PluginObject.h"

namespace copypaste {
namespace {

// The console's product name as the status tree holds it, or, before the
// system information has published it there, as the host knows it.
std::wstring productName(zelk::Plugins& host, status::Status& status) {
  const std::wstring& published = status.categories()
                                      .find("System Information")
                                      .parameters()
                                      .find("Product Information")
                                      .getAttributes()
                                      .find("Name")
                                      .getValueAsString();
  return published.empty() ? host.getSystemInformation().productName : published;
}

}  // namespace

class ZelkCopyPasteImpl final : public zelk::PluginWithoutTree<ZelkCopyPasteImpl, ZelkCopyPaste> {
 public:
  PluginDependencies dependencies() override { return zelk::needsPlugins({status::ZelkStatus::pluginName}); }

  // zelk::NotFoundException when the status tree lacks the product name.
  bool start(zelk::Plugins& host) override {
    status::Status* status = status::findStatus(host);
    if (status == nullptr) throw NotFoundExceptionImpl("the plug-in Status is not loaded");
    service_.fill(productName(host, *status) == L"Ke1" ? 24 : 64);
    return true;
  }

  CopyPaste& copyPaste() override { return service_; }

 private:
  friend class zelk::PluginSingleton<ZelkCopyPasteImpl>;
  ZelkCopyPasteImpl() { service_.fill(64); }
  ~ZelkCopyPasteImpl() override = default;

  CopyPasteImpl service_;
};

}  // namespace copypaste

ZELK_EXPORT_PLUGIN(copypaste::ZelkCopyPasteImpl)
