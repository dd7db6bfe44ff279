// A module loaded with dlopen by the tests: it builds a tree with the static
// item-tree library compiled into it (over the process's one item-tree store)
// and throws a framework exception from inside, as a plug-in does, so the
// tests can show both cross the module boundary intact.

#include "../TestTree.h"
#include "platform/api.h"

extern "C" ZELK_EXPORT zelk::GenericItem* CreateTree() {
  auto* mixer = new demo::MixerImpl();
  mixer->channels().create("Fader 1").getAttributes().find("Gain").setValue(6);
  mixer->channels().create("Fader 2");
  return mixer;
}

extern "C" ZELK_EXPORT void FindInTree(zelk::GenericItem* root, const char* channelName) {
  root->getCollection(0).find(channelName);
}
