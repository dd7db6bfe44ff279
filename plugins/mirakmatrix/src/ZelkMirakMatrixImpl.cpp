// The plug-in object of "MirakMatrix": its start builds the matrix pool over
// the mixer, patch, status and virtual-desk trees; its stop lets it all go
// (the trees keep their values).

#include "MirakMatrixImpl.h"
#include "mirakmatrix/ZelkMirakMatrix.h"
#include "mixer/Mixer.h"
#include "patch/Patch.h"
#include "status/Status.h"
#include "treefactory/TreeFactory.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/PluginObject.h"

namespace mirakmatrix {

class ZelkMirakMatrixImpl final : public zelk::PluginWithoutTree<ZelkMirakMatrixImpl, ZelkMirakMatrix> {
 public:
  // The virtual desk starts its surface driver, which makes the fader bays,
  // before anything that needs it starts.
  PluginDependencies dependencies() override {
    return zelk::needsPlugins({treefactory::ZelkTreeFactory::pluginName, patch::ZelkPatch::pluginName,
                               status::ZelkStatus::pluginName, mixer::ZelkMixer::pluginName,
                               virtualdesk::ZelkVirtualDesk::pluginName});
  }

  bool start(zelk::Plugins& host) override { return pool_.start(host); }
  void stop() override { pool_.stop(); }

 private:
  friend class zelk::PluginSingleton<ZelkMirakMatrixImpl>;
  ZelkMirakMatrixImpl() = default;
  ~ZelkMirakMatrixImpl() override = default;

  MirakMatrixImpl pool_;
};

}  // namespace mirakmatrix

ZELK_EXPORT_PLUGIN(mirakmatrix::ZelkMirakMatrixImpl)
