#include "coredriver/CoreTreeWords.h"

#include "core/Core.h"

namespace coredriver {

CoreWords coreWordsOf(core::Core& core) { return collectCoreWords(core); }

}  // namespace coredriver
