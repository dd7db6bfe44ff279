#include "ZelkMixerImpl.h"

#include "MixerSelfTest.h"
#include "mixer/MixerService.h"

void ZelkMixerImpl::selfTest(zelk::SelfTest& output, zelk::Plugins&) {
  mixer::testChannels(output);
  mixer::testParameter(output);
}

ZELK_EXPORT_PLUGIN(ZelkMixerImpl)

// Here rather than beside createMixerTree: a program that needs only a tree
// does not take in this file, and so not the library's export.
mixer::OwnedZelkMixer mixer::createMixerPlugin() { return OwnedZelkMixer(new ZelkMixerImpl()); }
