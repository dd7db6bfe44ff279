// The patch point item, its types and their collections: labels, the
// connection attribute's policy, event sinks, groups, enabling, the types'
// get-or-create, order and removal.

#include <string>
#include <vector>

#include "patch_fixture.h"

namespace {

using patchtest::ChangeCounter;
using patchtest::PatchFixture;
using patchtest::PointWatcher;

// The type name is kept twice, as the "TypeName" text attribute and behind typeName(), and both
// are read here so that the two cannot drift apart. A fresh point refers to nothing, which shows
// as a null "Connect" reference.
TEST_F(PatchFixture, NewPointHasItsNameAsLabelAndNoConnection) {
  auto& point = unboundTarget("Input", "Ch 1");
  EXPECT_EQ(text(&point.getAttributes().find("Label")), L"Ch 1");
  EXPECT_EQ(text(&point.getAttributes().find("TypeName")), L"Input");
  EXPECT_TRUE(connectOf(point).isNull());
  EXPECT_EQ(point.typeName(), "Input");
  EXPECT_FALSE(point.isHidden());
  EXPECT_FALSE(point.isPaired());
}

TEST_F(PatchFixture, SettingConnectToTheReferenceItHoldsTellsNobody) {
  auto& point = unboundTarget("Input", "Ch 1");
  auto& src = unboundSource("Local", "In 1");
  ChangeCounter counter;
  zelk::Attribute& connect = point.getAttributes().find("Connect");
  connect.addEventSink(&counter);
  // "Connect" starts as a null reference, so writing another null one is no change and the counter
  // stays at 0. Of the two connects below the first changes the value and the second repeats it,
  // which leaves the count at 1 and not 2 or 3.
  connect.setValue(zelk::ItemReference());
  EXPECT_EQ(counter.count, 0);
  point.connect(ref(src));
  point.connect(ref(src));
  EXPECT_EQ(counter.count, 1);
  // The counter is a local of this test, so it is taken off before it goes out of scope and the
  // attribute keeps no pointer to it.
  connect.removeEventSink(&counter);
}

TEST_F(PatchFixture, EventSinkAddedTwiceIsToldOnce) {
  auto& point = unboundTarget("Input", "Ch 1");
  PointWatcher watcher;
  point.addEventSink(&watcher);
  point.addEventSink(&watcher);
  point.notifyChanged();
  EXPECT_EQ(watcher.told.size(), 1u);
  // One removal undoes both adds, because the second add was dropped and not counted. The next
  // notification therefore leaves the watcher at 1.
  point.removeEventSink(&watcher);
  point.notifyChanged();
  EXPECT_EQ(watcher.told.size(), 1u);
}

TEST_F(PatchFixture, DisplayLabel) {
  struct Case {
    const char* label;
    const char* shown;
  };
  // A text holding "IP:" or "OP:" loses its first three characters, so "IP:LOC:MIC:A01" becomes
  // "LOC:MIC:A01", while "Stage IP:3" loses "Sta" and keeps its "IP:". A bar becomes a space
  // wherever it stands. The last row holds a two-byte UTF-8 letter, whose bytes must come through
  // untouched.
  const Case cases[] = {
      {"IP:LOC:MIC:A01", "LOC:MIC:A01"},
      {"OP:R01:LINE:B02", "R01:LINE:B02"},
      {"Stage IP:3", "ge IP:3"},  // anywhere in the text: the first three characters go
      {"RVX 1|LEFT", "RVX 1 LEFT"},
      {"a|b|c", "a b c"},
      {"Vocal", "Vocal"},
      {"Caf\xC3\xA9|2", "Caf\xC3\xA9 2"},
  };
  auto& point = unboundSource("Local", "In 1");
  for (const Case& c : cases) {
    // One point serves all the rows: the shown text has to follow the label just set, with nothing
    // left of the row before.
    point.setLabel(c.label);
    EXPECT_EQ(point.displayLabel(), c.shown) << c.label;
  }
}

TEST_F(PatchFixture, BindLabelSettlesBothWaysAndFollowsUntilUnbound) {
  // A label set explicitly wins and is written out.
  auto& named = unboundSource("Local", "IP:LOC:MIC:A01");
  zelk::Attribute& portLabel = textAttribute("Label", L"Port");
  // The label has to differ from the point's name before the binding is made, since that
  // difference is what marks it as set explicitly. "Kick" then overwrites "Port" in the outside
  // attribute.
  named.setLabel("Kick");
  named.bindLabel(portLabel);
  EXPECT_EQ(portLabel.getValueAsString(), L"Kick");

  // A label still equal to the name takes the outside text, non-ASCII kept.
  auto& plain = unboundSource("Local", "IP:LOC:MIC:A02");
  zelk::Attribute& userLabel = textAttribute("Label", L"Caf\u00e9");
  plain.bindLabel(userLabel);
  EXPECT_EQ(text(&plain.getAttributes().find("Label")), L"Caf\u00e9");
  // The binding goes on after it has settled: a later change of the outside text reaches the point
  // without another bindLabel call.
  userLabel.setValue(std::wstring(L"Snare \u00fc"));
  EXPECT_EQ(text(&plain.getAttributes().find("Label")), L"Snare \u00fc");

  // A new binding releases the previous one; unbind stops following.
  zelk::Attribute& other = textAttribute("Label", L"Other");
  plain.bindLabel(other);
  userLabel.setValue(std::wstring(L"Ignored"));
  EXPECT_EQ(text(&plain.getAttributes().find("Label")), L"Snare \u00fc");
  EXPECT_EQ(other.getValueAsString(), L"Snare \u00fc");
  plain.unbind();
  other.setValue(std::wstring(L"After"));
  EXPECT_EQ(text(&plain.getAttributes().find("Label")), L"Snare \u00fc");
}

// Groups of n targets and m sources, each point of a group holding the others.
class GroupFixture : public PatchFixture {
 protected:
  // A template, so that targets and sources can be grouped alike. addGroupMember is called once
  // for each ordered pair, which makes two calls for two points and six for three; the test on i
  // and j keeps a point out of its own member list.
  template <class Point>
  static void join(const std::vector<Point*>& points) {
    for (std::size_t i = 0; i < points.size(); ++i)
      for (std::size_t j = 0; j < points.size(); ++j)
        if (i != j) points[i]->addGroupMember(points[j]);
  }
};

TEST_F(GroupFixture, ConnectGroupMembersInStep) {
  struct Case {
    std::size_t targets;
    std::size_t sources;
  };
  for (const Case c : {Case{3, 2}, Case{2, 3}}) {
    // The rounds share one fixture, so the tag puts the target and source counts into the type
    // names, "32" and then "23". The second round thus starts with types and points of its own.
    const std::string tag = std::to_string(c.targets) + std::to_string(c.sources);
    possible("Reverix Output " + tag, L"Reverix Return " + patchtest::wide(tag));
    // Index 0 holds the lead and 1 onwards the members, which is why the filling loops run up to
    // and including the count. A member's index is then also its number in the expectations below.
    std::vector<patch::TargetPatchPoint*> targets;
    std::vector<patch::SourcePatchPoint*> sources;
    // The lead of each group plus its members.
    for (std::size_t i = 0; i <= c.targets; ++i)
      targets.push_back(&unboundTarget("Reverix Return " + tag, "T" + std::to_string(i)));
    for (std::size_t i = 0; i <= c.sources; ++i)
      sources.push_back(&unboundSource("Reverix Output " + tag, "S" + std::to_string(i)));
    // The lead alone is given members here, unlike in join. Starting at 1 keeps it from becoming a
    // member of itself.
    for (std::size_t i = 1; i <= c.targets; ++i)
      targets[0]->addGroupMember(targets[i]);
    for (std::size_t i = 1; i <= c.sources; ++i)
      sources[0]->addGroupMember(sources[i]);
    // A target already fed by the last source member.
    auto& fed = unboundTarget("Reverix Return " + tag, "Fed");
    // The last source is S2 in the first round and S3 in the second. This target stands outside
    // the group, so it shows what happens to a source's earlier connections.
    fed.connect(ref(*sources.back()));

    patch::connectGroupMembers(*targets[0], *sources[0], true);
    // With three targets and two sources the pairs are T1 with S1 and T2 with S2, and T3 stays
    // without a source. With two targets and three sources the same pairs form and S3 is left
    // over.
    const std::size_t paired = std::min(c.targets, c.sources);
    for (std::size_t i = 1; i <= paired; ++i)
      EXPECT_EQ(targets[i]->source(), sources[i]) << tag << " member " << i;
    for (std::size_t i = paired + 1; i <= c.targets; ++i)
      EXPECT_EQ(targets[i]->source(), nullptr) << tag << " member " << i;
    // The source member left over is disconnected (with three targets and two
    // sources none is left, and the last source keeps its own target too).
    const bool leftOver = c.sources > c.targets;
    // Both directions are checked in one comparison: the extra target must have lost its source
    // exactly when a source is left over. In the first round S2 feeds T2 and this target together.
    EXPECT_EQ(fed.source() == nullptr, leftOver) << tag;
  }
}

TEST_F(GroupFixture, TargetGroupFollowsOnlyWhileNoMemberIsFedByThatType) {
  auto& a = unboundTarget("Reverix Input", "RVX 1|LEFT");
  auto& b = unboundTarget("Reverix Input", "RVX 1|RIGHT");
  auto& lone = unboundTarget("Reverix Input", "RVX 2|LEFT");
  // The groups come from this call and not from the names: the third point is left out, so it has
  // no members and answers false even for a type that feeds nobody.
  join(std::vector<patch::TargetPatchPoint*>{&a, &b});
  auto& out = unboundSource("Reverix Output", "RVX 3|LEFT");
  EXPECT_TRUE(a.hasGroupMembers("Reverix Output"));
  // The connection is made on b while a is the one asked. Its answer turns false for the type that
  // now feeds b and stays true for another type.
  b.connect(ref(out));
  EXPECT_FALSE(a.hasGroupMembers("Reverix Output"));
  EXPECT_TRUE(a.hasGroupMembers("Input Local"));
  EXPECT_FALSE(lone.hasGroupMembers("Reverix Output"));
}

TEST_F(PatchFixture, IsEnabledFollowsTheEnableLink) {
  auto& free = unboundSource("Local", "In 1");
  EXPECT_TRUE(free.isEnabled());
  zelk::Attribute& enabled = longAttribute("Enabled", 1);
  auto& linked = unboundSource("Local", "In 2");
  // The fourth argument alone is given, so the point is bound to nothing but its enable link.
  // Without such a link, as for the first point, it counts as enabled.
  linked.bind(nullptr, nullptr, nullptr, &enabled);
  // Exactly 1 means enabled. The row with 2 tells this apart from a test for any value other than
  // zero.
  for (const auto& [value, expected] : {std::pair{1, true}, std::pair{0, false}, std::pair{2, false}}) {
    enabled.setValue(std::int32_t{value});
    EXPECT_EQ(linked.isEnabled(), expected) << value;
  }
}

TEST_F(PatchFixture, PatchPointsOfGetsOrCreatesByExactName) {
  patch::PatchPointsImpl& first = patch::patchPointsOf(root_.types, "Input Local");
  patch::PatchPointsImpl& again = patch::patchPointsOf(root_.types, "Input Local");
  EXPECT_EQ(&first, &again);
  EXPECT_EQ(root_.types.size(), 1u);
  // The name is compared with its case, so this call adds a second type and does not find the
  // first.
  patch::PatchPointsImpl& lower = patch::patchPointsOf(root_.types, "input local");
  EXPECT_NE(&first, &lower);
  EXPECT_EQ(root_.types.size(), 2u);
  EXPECT_TRUE(first.possibleConnections().empty());
  EXPECT_FALSE(first.isSorted());
  EXPECT_EQ(first.name(), "PatchPoints");
  EXPECT_EQ(root_.types.name(), "PatchPointTypes");
  // get does not create: an unknown name throws, where patchPointsOf would add the type. The last
  // line asks the type for a nested collection at index 1, which is out of range.
  EXPECT_THROW(root_.types.get("Missing"), zelk::NotFoundException);
  EXPECT_THROW(root_.possibleConnections("Missing"), zelk::NotFoundException);
  EXPECT_THROW(root_.types.get("Input Local").getDynamicCollection(1), zelk::InvalidIndexException);
}

TEST_F(PatchFixture, CreatePatchPointMakesOneToOneTargetsOnly) {
  patch::PatchPointsImpl& points = patch::patchPointsOf(root_.types, "Lumnet Corvel");
  // The caller owns the returned point. It is not put into the collection, which is still empty
  // below, so the unique_ptr here is what deletes it.
  std::unique_ptr<patch::PatchPoint> made(points.createPatchPoint(4, "RX 1"));
  ASSERT_NE(dynamic_cast<patch::One2OneTargetPatchPoint*>(made.get()), nullptr);
  EXPECT_EQ(made->typeName(), "Lumnet Corvel");
  EXPECT_EQ(made->getAttributes().find("Available").getValueAsLong(), 0);
  EXPECT_EQ(made->getAttributes().find("Locate").getValueAsLong(), 0);
  EXPECT_TRUE(points.empty());
  // Kinds other than 4 give a null pointer and no exception, so a caller has to test the result.
  for (std::int32_t kind : {0, 1, 2, 3, 5})
    EXPECT_EQ(points.createPatchPoint(kind, "X"), nullptr) << kind;
}

// Names are copied while the point can still be read; once the removal is over the pointer must
// not be used, so the lists hold strings.
struct RemovalWatcher : zelk::DynamicCollectionEventSink<patch::PatchPoint> {
  void added(patch::PatchPoint* point) override { added_.push_back(point->getName()); }
  void removing(patch::PatchPoint* point) override { removing_.push_back(point->getName()); }
  void renamed(patch::PatchPoint*) override {}
  std::vector<std::string> added_;
  std::vector<std::string> removing_;
};

TEST_F(PatchFixture, PointsKeepTheirOrderAndSinksHearRemovalFirst) {
  patch::PatchPointsImpl& points = patch::patchPointsOf(root_.types, "Input");
  RemovalWatcher watcher;
  points.addEventSink(&watcher);
  // The names are added out of alphabetical order, so that an order kept from insertion can be
  // told from a sorted one.
  for (const char* name : {"3", "1", "2"})
    unboundTarget("Input", name);
  std::vector<std::string> order;
  std::unique_ptr<zelk::DynamicCollectionIterator<patch::PatchPoint>> it(points.iterator());
  for (; !it->atEnd(); it->next())
    order.push_back(it->current()->getName());
  // The extra parentheses keep the commas of the list from splitting the macro's arguments.
  EXPECT_EQ(order, (std::vector<std::string>{"3", "1", "2"}));
  points.remove("1");
  // Removing a name that is not there does nothing: no exception, no event and no change of size,
  // so the watcher has heard of "1" alone.
  points.remove("absent");
  EXPECT_EQ(watcher.removing_, std::vector<std::string>{"1"});
  EXPECT_EQ(points.size(), 2u);
  points.removeEventSink(&watcher);
}

TEST_F(PatchFixture, RemovedPointsLeaveTheirPeers) {
  possible("Local", L"Input");
  const auto in = parameter(7);
  auto& src = source("Local", "In 1", in);
  const auto p1 = parameter();
  const auto p2 = parameter();
  auto& t1 = target("Input", "1", p1);
  target("Input", "2", p2);
  // Writing the bound parameter's value is what connects the point: the target joins the source's
  // set and takes over its audio value, here 7.
  p1.value->setValue(ref(src));
  p2.value->setValue(ref(src));
  ASSERT_EQ(src.targets().size(), 2u);

  // A removed target leaves its source's set and the source's info moves on.
  patch::patchPointsOf(root_.types, "Input").remove("1");
  (void)t1;
  EXPECT_EQ(src.targets().size(), 1u);
  EXPECT_EQ(text(in.label), L"2");

  // A removed source disconnects its targets.
  patch::patchPointsOf(root_.types, "Local").remove("In 1");
  // The removal clears what the connection had written to the remaining target's parameter: the
  // reference becomes null, the audio value -1 and the label empty.
  EXPECT_TRUE(p2.value->getValueAsItemReference().isNull());
  EXPECT_EQ(p2.audioValue->getValueAsLong(), -1);
  EXPECT_EQ(text(p2.label), L"");
  // The parameter of the removed target is not watched any more.
  auto& other = source("Local", "In 2", parameter(9));
  p1.value->setValue(ref(other));
  // The 7 was copied while the target still existed. If its sink were still attached, the new
  // reference would have brought the 9 of the other source.
  EXPECT_EQ(p1.audioValue->getValueAsLong(), 7);
  EXPECT_TRUE(other.targets().empty());
}

// Removes a point from its type when the watched attribute changes; it
// subscribed before the point, so it is told first.
struct RemoverOnChange : zelk::AttributeEventSink {
  void attributeChanged(zelk::Attribute&, const zelk::Attribute&) override {
    if (points != nullptr) points->remove(name);
    // Cleared after the first change, so the removal happens once. While it is null, changes pass
    // without effect.
    points = nullptr;
  }
  patch::PatchPointsImpl* points = nullptr;
  std::string name;
};

TEST_F(PatchFixture, PointRemovedDuringANotificationNeverReacts) {
  const auto p = parameter();
  RemoverOnChange remover;
  // Sinks are told in the order they subscribed, so this has to come before target() binds the
  // point. The point is then destroyed in the middle of the notification that was about to reach
  // it.
  p.value->addEventSink(&remover);
  target("Input", "1", p);
  auto& src = source("Local", "In 1", parameter(3));
  // Armed only after both points are bound, so that nothing written during the set-up removes the
  // point early.
  remover.points = &patch::patchPointsOf(root_.types, "Input");
  remover.name = "1";
  p.value->setValue(ref(src));
  EXPECT_EQ(patch::patchPointsOf(root_.types, "Input").size(), 0u);
  EXPECT_TRUE(src.targets().empty());
  // A reaction of the removed point would have copied the source's 3 here and entered it in the
  // source's set.
  EXPECT_EQ(p.audioValue->getValueAsLong(), -1);
  p.value->removeEventSink(&remover);
}

TEST_F(PatchFixture, FailureWhileReactingIsTracedAndTheSetStands) {
  // "AudioValue" bound to a text: copying the source's value fails.
  auto p = parameter();
  p.audioValue = &textAttribute("AudioValue", L"x");
  target("Input", "1", p);
  auto& src = source("Local", "In 1", parameter(3));
  // The point's error stays within the notification: whoever set the value sees no exception, and
  // the reference it wrote is kept.
  EXPECT_NO_THROW(p.value->setValue(ref(src)));
  EXPECT_EQ(p.value->getValueAsItemReference(), ref(src));
}

}  // namespace
