#include "ChooseNetworkAdapterDialogImpl.h"

#include "platform/library.h"

namespace network {

ChooseNetworkAdapterDialogImpl::ChooseNetworkAdapterDialogImpl(const NetworkAdapters& adapters)
    : adapters_(adapters) {}

std::int32_t ChooseNetworkAdapterDialogImpl::show() {
  // Loaded once and kept: the library brings the window and drawing layer,
  // which a console that never shows the dialog does not load.
  static const plat::Library* const library =
      new plat::Library(plat::Library::load(plat::sharedLibraryFolder() + L"/" + kDialogLibraryFile));
  auto* showDialog = library->function<ShowDialogEntry>(kShowDialogEntry);
  if (showDialog == nullptr) {
    return -1;
  }
  return showDialog(adapters_, selected_, onOpened);
}

}  // namespace network
