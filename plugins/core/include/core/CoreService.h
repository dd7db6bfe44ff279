#pragma once

// A core tree without the plug-in, for programs that link the plug-in's code
// (target zelk_code_Core): benchmarks and tools that lay out a core of their
// own over a mixer tree and value tables they made themselves. The tree and
// every call belong to the calling thread, which plays the main thread.

#include <memory>

#include "core/Core.h"

namespace mixer {
class Mixer;
}
namespace tables {
class Tables;
}
namespace xml {
class Document;
}

namespace core {

class CoreService {
 public:
  virtual ~CoreService() = default;

  // The root, empty until the caller fills it; initialise lays it out.
  virtual Core& core() = 0;
  // Parameters that name a value table convert through these tables, as
  // through the Tables plug-in's (the caller's; they outlive this object).
  virtual void useTables(tables::Tables& tables) = 0;
  // Links the core to the mixer by the core-to-mixer mapping of the document
  // (root "CoreToMixerMapping"), as the plug-in's start does with the
  // model's mapping file; the mixer outlives this object.
  virtual void useMixerMapping(mixer::Mixer& mixer, const xml::Document& mapping) = 0;
};

std::unique_ptr<CoreService> createCoreService();

}  // namespace core
