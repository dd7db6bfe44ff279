// The automated attributes' kinds and recall rules: the factory's choice of
// kind and flags, when each kind lets a recall change its attribute, the
// target patch's own test, and the stored value's undo.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/AutomationAttributeTableImpl.h"
#include "automation/CrossfadeBehaviour.h"
#include "automation_fixture.h"
#include "hashlookup/HashLookupService.h"
#include "zelk/Exception.h"

namespace automationtest {
namespace {

using RecallRules = AutomationFixture;

// One row of the rule table: the kind asked of the factory, the state a recall meets and the
// answer expected. The numbers are written into the attributes as they stand, so a row can hold a
// state such as 2 that must not count as isolation.
struct RuleCase {
  const char* description;
  const char* type;
  bool fader;  // the wrapped item has "Touch", "Mute" and "Safe"
  bool protection;
  std::int32_t isolationState;
  // Written to the strip only when fader is true, since a strip without a fader has no "Touch" or
  // "Safe" to set; the same holds for safe.
  std::int32_t touch;
  std::int32_t safe;
  bool allowed;
};

// Each kind under protection, isolation (state 1), isolatability
// ("StaticNoIsolation" clears it), a touched fader and a safe mute.
const RuleCase kRuleCases[] = {
    {"plain, unprotected and isolated", "Static", false, false, 1, 0, 0, true},
    {"plain, protected", "Static", false, true, 0, 0, 0, true},
    {"plain, protected and isolated", "Static", false, true, 1, 0, 0, false},
    {"plain, protected, isolation state 2 is no isolation", "Static", false, true, 2, 0, 0, true},
    {"not isolatable, protected and isolated", "StaticNoIsolation", false, true, 1, 0, 0, true},
    {"unknown type as plain, protected and isolated", "Fancy", false, true, 1, 0, 0, false},
    {"level, untouched and unprotected", "Static", true, false, 0, 0, 0, true},
    {"level, touched and unprotected", "Static", true, false, 0, 1, 0, false},
    {"level, touched and protected", "Static", true, true, 0, 1, 0, false},
    {"level, protected and isolated", "Static", true, true, 1, 0, 0, false},
    {"level, not isolatable, protected and isolated", "StaticNoIsolation", true, true, 1, 0, 0, true},
    {"level, not isolatable but touched", "StaticNoIsolation", true, true, 1, 1, 0, false},
    {"mute, unprotected, safe and isolated", "Mute", true, false, 1, 0, 1, true},
    {"mute, protected and safe", "Mute", true, true, 0, 0, 1, false},
    {"mute, protected, not safe", "Mute", true, true, 0, 0, 0, true},
    {"mute, protected and isolated", "Mute", true, true, 1, 0, 0, false},
    {"mute, touched fader does not matter", "Mute", true, false, 0, 1, 0, true},
    {"system patch, protected and isolated", "SystemPatch", false, true, 1, 0, 0, true},
    {"system patch, unprotected", "SystemPatch", false, false, 0, 0, 0, false},
    {"system patch, touched fader does not matter", "SystemPatch", true, true, 0, 1, 0, true},
    {"dynamic update, protected", "DynamicUpdate", false, true, 0, 0, 0, true},
    {"dynamic update, protected and isolated", "DynamicUpdate", false, true, 1, 0, 0, false},
    {"dynamic update, unprotected and isolated", "DynamicUpdate", true, false, 1, 1, 0, true},
    {"target patch, protected and isolated", "TargetPatch", false, true, 1, 0, 0, false},
    {"target patch, unprotected and isolated", "TargetPatch", true, false, 1, 1, 1, true},
};

// Checks each row twice, by the rule's own answer and by what an apply does to the wrapped value,
// so a kind whose rule is right but whose apply does not ask it would still fail.
TEST_F(RecallRules, EachKindAllowsARecallByItsRule) {
  for (const RuleCase& rule : kRuleCases) {
    SCOPED_TRACE(rule.description);
    // A strip for each row, so "Count" starts at 0 again; a 7 left by an allowed row would
    // otherwise hide a refusal in the next.
    StripImpl& strip = console.strips.create("1", rule.fader);
    if (rule.fader) {
      strip["Touch"].setValue(rule.touch);
      strip["Safe"].setValue(rule.safe);
    }
    protect(rule.protection);
    auto attribute = make(strip, "Count", rule.type);
    attribute->setIsolationState(rule.isolationState);
    EXPECT_EQ(impl(*attribute).isRecallAllowed(), rule.allowed);
    attribute->applyLong(7);
    // 7 differs from the starting 0, which is what tells an applied value from a refused one.
    EXPECT_EQ(strip["Count"].getValueAsLong(), rule.allowed ? 7 : 0);
  }
}

TEST_F(RecallRules, TheFactoryPicksKindFlagsAndCrossfadeFromTheDescription) {
  StripImpl& fader = console.strips.create("1", true);
  StripImpl& module = console.strips.create("2", false);
  EXPECT_NE(dynamic_cast<automation::AutomationAttributeLevelImpl*>(make(fader, "Level", "Static").get()), nullptr);
  // Compared by typeid because a dynamic_cast to the base class would succeed for every kind.
  // Without "Touch" the same "Static" description must give exactly the plain class, not the level
  // derived from it.
  EXPECT_EQ(typeid(*make(module, "Level", "Static")), typeid(automation::AutomationAttributeImpl));
  EXPECT_NE(dynamic_cast<automation::AutomationAttributeMuteImpl*>(make(fader, "Mute", "Mute").get()), nullptr);
  EXPECT_FALSE(impl(*make(module, "Level", "StaticNoIsolation")).isIsolatable());
  EXPECT_TRUE(impl(*make(module, "Level", "Static")).isIsolatable());

  for (const char* type : {"TargetPatch", "DynamicUpdate"}) {
    EXPECT_TRUE(make(module, "Source", type)->isDynamicUpdate()) << type;
  }
  // The fader strip is needed here: a mute cannot be made without "Safe". It also turns "Static"
  // into the level kind, so that kind is covered too.
  for (const char* type : {"Static", "Mute", "SystemPatch"}) {
    EXPECT_FALSE(make(fader, "Mute", type)->isDynamicUpdate()) << type;
  }

  // AutomatedAttribute, ReadOnlyAttribute, ImmutableAttribute.
  const auto automated = make(module, "Count", "Static", "", true, true);
  const auto readOnly = make(module, "Count", "Static", "", false, true);
  const auto immutable = make(module, "Count", "Static", "", false, false);
  // The last two arguments of make are the stored and recallable flags, in that order. The three
  // pairs are told apart by both flags together: the second is recallable though not stored, the
  // third is neither.
  EXPECT_TRUE(automated->isStored() && automated->isRecallable());
  EXPECT_TRUE(!readOnly->isStored() && readOnly->isRecallable());
  EXPECT_TRUE(!immutable->isStored() && !immutable->isRecallable());

  EXPECT_NE(
      dynamic_cast<automation::CrossfadeLevelBehaviour*>(impl(*make(fader, "Level", "Static", "Level")).crossfade()),
      nullptr);
  EXPECT_NE(
      dynamic_cast<automation::CrossfadeSwitchBehaviour*>(impl(*make(fader, "Mute", "Mute", "Switch")).crossfade()),
      nullptr);
  EXPECT_EQ(impl(*make(fader, "Level", "Static", "level")).crossfade(), nullptr) << "exact, case-sensitive";

  EXPECT_THROW(make(module, "Gain", "Static"), zelk::NotFoundException);
  // The module has "Count" but was made without a fader, so it is the missing "Safe" that throws,
  // not the wrapped name.
  EXPECT_THROW(make(module, "Count", "Mute"), zelk::NotFoundException) << "a mute needs \"Safe\"";
}

TEST_F(RecallRules, EveryApplySetsItsTypeWithoutContext) {
  StripImpl& strip = console.strips.create("1", false);
  make(strip, "Name", "Static")->applyString(L"Lead");
  make(strip, "Gains", "Static")->applyDoubleArray({1.5, -3.0});
  make(strip, "Source", "Static")->applyItemReference(console.getReference());
  make(strip, "Level", "Static")->applyDouble(-6.5);
  EXPECT_EQ(strip["Name"].getValueAsString(), L"Lead");
  EXPECT_EQ(strip["Gains"].getValueAsDoubleArray(), (zelk::DoubleArray{1.5, -3.0}));
  EXPECT_EQ(strip["Source"].getValueAsItemReference(), console.getReference());
  EXPECT_EQ(strip["Level"].getValueAsDouble(), -6.5);
  // The recall rule allows this apply, so the mismatch of a string and a double surfaces from the
  // wrapped attribute and passes through to the caller.
  EXPECT_ANY_THROW(make(strip, "Level", "Static")->applyString(L"x")) << "the wrapped attribute's BadType";
}

// swapStored exchanges the attribute's value with the stored one. Here -10 is stored and 0
// applied; the first swap leaves -10 in the attribute and 0 stored, the second turns them round
// again. Only a full exchange makes the redo possible.
TEST_F(RecallRules, SwapStoredUndoesARecallAndASecondSwapRedoesIt) {
  StripImpl& strip = console.strips.create("1", true);
  auto level = make(strip, "Level", "Static");
  strip["Level"].setValue(-10.0);
  level->storeCurrent();
  level->applyDouble(0.0);
  level->swapStored();
  EXPECT_EQ(strip["Level"].getValueAsDouble(), -10.0);
  level->swapStored();
  EXPECT_EQ(strip["Level"].getValueAsDouble(), 0.0);

  // Refused (a touched fader): neither undo nor redo.
  strip["Touch"].setValue(std::int32_t{1});
  // The strip has "Touch", so this "Static" attribute is a level and its rule refuses while the
  // fader is touched, even with protection off. The value stays 0 instead of going back to -10.
  level->swapStored();
  EXPECT_EQ(strip["Level"].getValueAsDouble(), 0.0);
  // storeCurrent asks no rule.
  strip["Level"].setValue(3.0);
  // Stored while the fader is still touched. The value is then moved to 4 and the touch released,
  // so the last swap must bring back 3; had the store been refused, an older value would appear.
  level->storeCurrent();
  strip["Touch"].setValue(std::int32_t{0});
  strip["Level"].setValue(4.0);
  level->swapStored();
  EXPECT_EQ(strip["Level"].getValueAsDouble(), 3.0);
}

TEST_F(RecallRules, StateAndIsolationAreKeptAsGiven) {
  StripImpl& strip = console.strips.create("1", false);
  auto attribute = make(strip, "Count", "Static");
  attribute->setState(5);
  attribute->setIsolationState(1);
  EXPECT_EQ(attribute->state(), 5);
  EXPECT_EQ(impl(*attribute).isolationState(), 1);
  // Compares addresses: the automated attribute refers to the strip's own attribute, not to a copy
  // of it.
  EXPECT_EQ(attribute->attribute(), &strip["Count"]);
}

// A target patch's recalled reference: a monitor source only while a show
// loads, else unprotected always, else not when the point left or joined
// names a guard whose automated attribute refuses, else the plain rule.
class TargetPatch : public AutomationFixture {
 protected:
  void SetUp() override {
    output = &console.strips.create("Output 1", false);
    guardItem = &console.strips.create("Guards", true);
    guarded = &console.points.create("Matrix Send 1", "Channel Matrix Send", &(*guardItem)["Count"]);
    plain = &console.points.create("Bus Out 1", "Bus Out", nullptr);
    monitor = &console.points.create("Monitor A", "MonitorA Output", nullptr);
    // The lookup comes before the insert below, because a table without one cannot hash an
    // attribute and refuses it.
    lookup = hashlookup::createHashLookup({{L"Console", &console}});
    table.connect(lookup->longLookup());
    // The context keeps a pointer to the table, and a target patch finds the guard's automated
    // attribute through it.
    context.addLongTable(table);
    // Wraps the same "Count" that the guarded point names. "Guards" has a fader, so this is a
    // level: untouched, it refuses exactly when protection is on and its isolation state is 1.
    guard = make(*guardItem, "Count", "Static");
    // Asserted because a guard left out of the table would never be asked, and the tests that
    // expect a refusal would fail for a misleading reason.
    ASSERT_TRUE(table.insert(guard.get()));
    patch = make(*output, "Source", "TargetPatch");
  }

  // Reads the wrapped attribute itself, so the tests see what was really patched; it is null until
  // a first patch succeeds.
  zelk::ItemReference current() const { return (*output)["Source"].getValueAsItemReference(); }

  StripImpl* output = nullptr;
  StripImpl* guardItem = nullptr;
  PointDouble* guarded = nullptr;
  PointDouble* plain = nullptr;
  PointDouble* monitor = nullptr;
  // Declared before the table so that it is destroyed after it: the table does not own its lookup
  // and needs it to live longer.
  std::unique_ptr<hashlookup::OwnedHashLookup> lookup;
  automation::LongAutomationAttributeTableImpl table;
  std::unique_ptr<automation::AutomationAttribute> guard;
  std::unique_ptr<automation::AutomationAttribute> patch;
};

TEST_F(TargetPatch, AMonitorSourceIsPatchedOnlyWhileAShowLoads) {
  patch->applyItemReference(monitor->getReference());
  EXPECT_TRUE(current().isNull());
  loading(true);
  protect(true);
  // With protection on and the patch isolated, the plain rule would refuse; the load alone must
  // let the monitor source through.
  patch->setIsolationState(1);  // nothing else is asked
  patch->applyItemReference(monitor->getReference());
  EXPECT_EQ(current(), monitor->getReference());
}

// One patch is moved step by step, and each step starts from the connection the last one left. The
// order matters, because the point being left is asked for its guard as well as the point being
// joined.
TEST_F(TargetPatch, UnderProtectionARefusedGuardKeepsThePatchEitherWay) {
  protect(true);
  patch->applyItemReference(plain->getReference());
  EXPECT_EQ(current(), plain->getReference()) << "no guard: the plain rule";

  guard->setIsolationState(1);
  patch->applyItemReference(guarded->getReference());
  EXPECT_EQ(current(), plain->getReference()) << "the point joined is guarded";

  // Releasing the guard lets the patch reach the guarded point, which the next step needs in order
  // to test leaving it.
  guard->setIsolationState(0);
  patch->applyItemReference(guarded->getReference());
  EXPECT_EQ(current(), guarded->getReference());
  guard->setIsolationState(1);
  patch->applyItemReference(plain->getReference());
  EXPECT_EQ(current(), guarded->getReference()) << "the point left is guarded";

  protect(false);
  patch->applyItemReference(plain->getReference());
  EXPECT_EQ(current(), plain->getReference()) << "unprotected, no guard is asked";

  protect(true);
  // The guard is still isolated, but the patch now leaves the plain point for a null reference, so
  // no guard comes into it. The refusal can only come from the patch's own isolation.
  patch->setIsolationState(1);
  patch->applyItemReference(zelk::ItemReference());
  EXPECT_EQ(current(), plain->getReference()) << "then the plain rule";
}

TEST_F(TargetPatch, AGuardNoTableHoldsDoesNotRefuse) {
  protect(true);
  // The guard would refuse in this state, as the test above shows. Out of the table it can no
  // longer be found from the point's guard attribute, and the patch goes ahead.
  table.remove(guard.get());
  guard->setIsolationState(1);
  patch->applyItemReference(guarded->getReference());
  EXPECT_EQ(current(), guarded->getReference());
}

TEST_F(TargetPatch, IgnoresCrossfadesAndSwitchPositions) {
  patch = make(*output, "Source", "TargetPatch", "Switch");
  // Position 2 switches at the end of the window, so a kind that honoured the crossfade would wait
  // 5000 ms and leave the old reference in place for now.
  patch->setSwitchPosition(2);
  patch->setCrossfade(5000);
  patch->applyItemReference(plain->getReference());
  EXPECT_EQ(current(), plain->getReference());
  // An empty clock list shows that nothing was left waiting for a later tick. The list must be
  // running here, both for this call and because no window opens without one.
  EXPECT_EQ(context.crossfades()->size(), 0u);
}

}  // namespace
}  // namespace automationtest
