/*
 * Owns one core tree and connects it to the value tables and the mixer mapping. Neither the tables
 * service nor the mixer is owned here, so both must live as long as the tree uses them.
 */
#include "core/CoreService.h"

#include "CoreContext.h"
#include "CoreTree.h"

namespace core {

namespace {

class CoreServiceImpl final : public CoreService {
 public:
  Core& core() override { return root_; }

  void useTables(tables::Tables& tables) override {
    CoreContext& context = root_.context();
    context.ownedTables = std::make_unique<TablesServiceSource>(tables);
    // Replacing ownedTables destroys an earlier source with its adapters, so the plain pointer has
    // to follow at once.
    context.tables = context.ownedTables.get();
  }

  void useMixerMapping(mixer::Mixer& mixer, const xml::Document& mapping) override {
    CoreContext& context = root_.context();
    context.mixerMapping.mixer = &mixer;
    context.mixerMapping.read(mapping);
  }

 private:
  CoreImpl root_;
};

}  // namespace

std::unique_ptr<CoreService> createCoreService() { return std::make_unique<CoreServiceImpl>(); }

}  // namespace core
