/*
 * Creates MixerImpl roots and deletes them through a cast that requires exactly that type.
 */
#include "mixer/MixerService.h"

#include "MixerTree.h"

namespace mixer {

void ServiceDeleter::operator()(Mixer* root) const { delete static_cast<MixerImpl*>(root); }

OwnedMixer createMixerTree() { return OwnedMixer(new MixerImpl()); }

}  // namespace mixer
