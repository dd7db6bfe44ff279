// The plug-in object of "Patch": it starts and stops the root and hands it
// out. The root is the patch tree's own singleton: stop deletes it, so a
// later patch, root or start finds a fresh, unstarted one.

#include "PatchImpl.h"
#include "PatchTrace.h"
#include "SourcePatchPoint.h"
#include "TargetPatchPoint.h"
#include "graphicalui/GraphicalUI.h"
#include "io/IO.h"
#include "messagelog/MessagePoster.h"
#include "mixer/Mixer.h"
#include "patch/Patch.h"
#include "status/Status.h"
#include "striplogic/StripLogic.h"
#include "treefactory/TreeFactory.h"
#include "xml/ZelkXml.h"
#include "zelk/AttributeImpl.h"
#include "zelk/CollectionImpl.h"
#include "zelk/PluginObject.h"
#include "zelk/SelfTest.h"

namespace patch {

class ZelkPatchImpl final : public zelk::PluginObject<ZelkPatchImpl, ZelkPatch> {
 public:
  // The graphical UI holds the screens of the touch pages; the message log,
  // weakly, hears of a failed start.
  PluginDependencies dependencies() override {
    PluginDependencies description = zelk::needsPlugins(
        {io::ZelkIO::pluginName, treefactory::ZelkTreeFactory::pluginName, graphicalui::ZelkGraphicalUI::pluginName,
         xml::ZelkXml::pluginName, striplogic::ZelkStripLogic::pluginName, status::ZelkStatus::pluginName,
         mixer::ZelkMixer::pluginName});
    zelk::needsPluginsWeakly(description, {messagelog::ZelkMessageLog::pluginName});
    return description;
  }
  // A patch file that cannot be read fails the start, told with the file.
  bool start(zelk::Plugins& host) override {
    return messagelog::reportedStart(host, pluginName, [&] {
      PatchImpl::instance().start(host);
      return true;
    });
  }
  void stop() override {
    if (PatchImpl* root = PatchImpl::existing()) {
      root->stop();
    }
  }
  void search(zelk::ConstSearch& search) const override {
    zelk::requirePluginElement(search, "Patch");
    static_cast<const zelk::GenericItem&>(PatchImpl::instance()).search(search);
  }
  void search(zelk::Search& search) override {
    zelk::requirePluginElement(search, "Patch");
    static_cast<zelk::GenericItem&>(PatchImpl::instance()).search(search);
  }
  const zelk::GenericItem* getRoot() const override { return &PatchImpl::instance(); }
  zelk::GenericItem* getRoot() override { return &PatchImpl::instance(); }
  Patch& patch() override { return PatchImpl::instance(); }
  void selfTest(zelk::SelfTest& output, zelk::Plugins& host) override;

 private:
  friend class zelk::PluginSingleton<ZelkPatchImpl>;
  ZelkPatchImpl() = default;
  ~ZelkPatchImpl() override = default;

  static void testControls(zelk::SelfTest& output, PatchPoint& source, PatchPoint& target, zelk::Attribute& sourceGain,
                           zelk::Attribute& targetGain);
  static void testConnect(zelk::SelfTest& output, PatchPoint& source, TargetPatchPoint& target,
                          zelk::Attribute& targetValue, zelk::Attribute& sourceGain, zelk::Attribute& targetGain);
};

// A source and a target of types of the test's own, on stand-alone
// attributes, connected and disconnected; the two types go again at the end
// unless they were there before, so the live tree stays as it was.
void ZelkPatchImpl::selfTest(zelk::SelfTest& output, zelk::Plugins&) {
  AttributesImpl<1> scratch;
  zelk::Attribute& autoMode = scratch.add("AutoMode", std::int32_t{0});
  zelk::Attribute& sourceValue = scratch.add("AudioValue", std::int32_t{1234});
  zelk::Attribute& targetReference = scratch.add("AudioValue", zelk::ItemReference());
  zelk::Attribute& targetValue = scratch.add("AudioValue", std::int32_t{0});
  zelk::Attribute& sourceGain = scratch.add("AudioValue", 0.0);
  zelk::Attribute& targetGain = scratch.add("AudioValue", 0.0);
  zelk::Attribute* links[6];
  for (zelk::Attribute*& link : links) {
    link = &scratch.add("Connected Label", std::wstring());
  }
  const char* sourceType = "Test Source Patches";
  const char* targetType = "Test Target Patches";
  PatchPointTypes& types = PatchImpl::instance().patchPointTypes();
  const bool hadSourceType = types.contains(sourceType);
  const bool hadTargetType = types.contains(targetType);
  output.startTest(L"Testing PatchPoint creation");
  try {
    auto source = std::make_unique<SourcePatchPoint>(sourceType, "Test Source", "Test Device");
    source->bindSource(&sourceValue, links[0], links[1], links[2]);
    source->setLabel("SRC");
    SourcePatchPoint& sourcePoint = *source;
    patchPointsOf(types, sourceType).add(source.release());
    auto target = std::make_unique<TargetPatchPoint>(targetType, "Test Target", "Test Device");
    target->bindTarget(&autoMode, &targetReference, &targetValue, links[3], links[4], links[5]);
    target->setLabel("DEST");
    TargetPatchPoint& targetPoint = *target;
    patchPointsOf(types, targetType).add(target.release());
    output.succeeded();
    testControls(output, sourcePoint, targetPoint, sourceGain, targetGain);
    testConnect(output, sourcePoint, targetPoint, targetValue, sourceGain, targetGain);
    patchPointsOf(types, sourceType).remove("Test Source");
    patchPointsOf(types, targetType).remove("Test Target");
  } catch (...) {
    output.failed(L"PatchPoint creation failed");
  }
  if (!hadSourceType && types.contains(sourceType)) {
    types.remove(sourceType);
  }
  if (!hadTargetType && types.contains(targetType)) {
    types.remove(targetType);
  }
}

void ZelkPatchImpl::testControls(zelk::SelfTest& output, PatchPoint& source, PatchPoint& target,
                                 zelk::Attribute& sourceGain, zelk::Attribute& targetGain) {
  output.startTest(L"Testing Add Controls");
  try {
    source.addControl("Gain", sourceGain);
    target.addControl("Gain", targetGain);
    output.check(source.control("Gain") != nullptr, L"IOControls::addControl failed");
    output.check(target.control("Gain") != nullptr, L"IOControls::addControl failed");
    output.succeeded();
  } catch (...) {
    output.failed(L"Testing Add Controls failed");
  }
}

void ZelkPatchImpl::testConnect(zelk::SelfTest& output, PatchPoint& source, TargetPatchPoint& target,
                                zelk::Attribute& targetValue, zelk::Attribute& sourceGain,
                                zelk::Attribute& targetGain) {
  output.startTest(L"Testing Connect/Disconnect");
  try {
    zelk::Attribute& connect = target.getAttributes().find("Connect");
    output.check(connect.getValueAsItemReference().isNull(), L"Target connected on initialisation");
    target.connect(static_cast<const zelk::GenericItem&>(source).getReference());
    output.check(!connect.getValueAsItemReference().isNull(), L"Target connect to Source failed");
    output.check(targetValue.getValueAsLong() == 1234, L"Target connect to Source failed");
    targetGain.setValue(3.14);
    output.check(sourceGain.getValueAsDouble() == 3.14, L"Attribute Link update failed (target->source)");
    sourceGain.setValue(6.28);
    output.check(targetGain.getValueAsDouble() == 6.28, L"Attribute Link update failed (source->target)");
    target.disconnect();
    output.check(connect.getValueAsItemReference().isNull(), L"Target disconnect from Source failed");
    // An unpatched target holds -1, the value of no source.
    output.check(targetValue.getValueAsLong() == -1, L"Target disconnect from Source failed");
    sourceGain.setValue(3.14);
    targetGain.setValue(0.0);
    output.check(sourceGain.getValueAsDouble() == 3.14,
                 L"Disconnected Attribute Link failed (still connected target->source)");
    sourceGain.setValue(6.28);
    output.check(targetGain.getValueAsDouble() == 0.0,
                 L"Disconnected Attribute Link failed (still connected source->target)");
    output.stopTest();
  } catch (...) {
    output.failed(L"testConnect failed");
  }
}

}  // namespace patch

ZELK_EXPORT_PLUGIN(patch::ZelkPatchImpl)
