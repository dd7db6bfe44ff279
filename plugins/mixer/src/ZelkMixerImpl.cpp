#include "ZelkMixerImpl.h"

#include "MixerSelfTest.h"

void ZelkMixerImpl::selfTest(zelk::SelfTest& output, zelk::Plugins&) {
  mixer::testChannels(output);
  mixer::testParameter(output);
}

ZELK_EXPORT_PLUGIN(ZelkMixerImpl)
