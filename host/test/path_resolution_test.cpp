// The resolution of attribute paths with a memo of the items on the way:
// every path gives what the whole walk gives, whatever the memo kept before.

#include "path_resolution.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "system/plugin/node_tree.h"
#include "zelk/PathMemo.h"
#include "zelk/Plugin.h"

namespace host {
namespace {

using hosttest::NodeImpl;

// A plug-in that only lends its tree.
class TreePlugin final : public zelk::Plugin {
public:
    explicit TreePlugin(zelk::GenericItem& root) : root_(root) {}
    PluginDependencies dependencies() override { return {}; }
    bool start(zelk::Plugins&) override { return true; }
    void stop() override {}
    void release() override {}
    std::wstring name() override { return L"Mixer"; }
    PluginVersion version() override { return makePluginVersion(); }
    void search(zelk::ConstSearch&) const override {}
    void search(zelk::Search&) override {}
    const zelk::GenericItem* getRoot() const override { return &root_; }
    zelk::GenericItem* getRoot() override { return &root_; }
    void selfTest(zelk::SelfTest&, zelk::Plugins&) override {}
    void resume() override {}
    void prepareHibernate(std::int32_t) override {}

private:
    zelk::GenericItem& root_;
};

class MemoizedResolution : public testing::Test {
protected:
    MemoizedResolution() {
        root.getAttributes().add("Value", 1);
        // An item may be named "Attributes": only a collection of that name ends the steps.
        root.children().create("Attributes", "Functions").getAttributes().add("Name", std::wstring(L"odd"));
        for (const char* channel : {"1 Input", "2 Input", "3 Input"}) {
            NodeImpl& node = root.children().create(channel, "Functions");
            zelk::Attribute& name = node.getAttributes().add("Name", std::wstring(L"channel"));
            // The second channel has no pan: lists over every channel meet a gap there.
            if (std::string_view(channel) == "2 Input") {
                secondName = &name;
                continue;
            }
            NodeImpl& panNode = node.children().create("Pan", "Bands");
            auto& pan = panNode.getAttributes();
            zelk::Attribute& value = pan.add("Value", 0);
            pan.add("Width", 0);
            (firstPan == nullptr ? firstPan : thirdPan) = &value;
            // Four steps below the channel: a path may lie several steps below the deepest kept item.
            zelk::Attribute& gain = panNode.children()
                                        .create("Low", "Points")
                                        .children()
                                        .create("1", "Taps")
                                        .children()
                                        .create("A", "None")
                                        .getAttributes()
                                        .add("Gain", 0);
            (firstGain == nullptr ? firstGain : thirdGain) = &gain;
        }
    }

    zelk::Attribute* whole(const std::string& path) { return resolveAttribute(path, named); }
    zelk::Attribute* memoized(const std::string& path) { return resolveAttribute(path, named, memo); }

    NodeImpl root{"Mixer", "Channels"};
    zelk::Attribute* firstPan = nullptr;
    zelk::Attribute* thirdPan = nullptr;
    zelk::Attribute* secondName = nullptr;
    zelk::Attribute* firstGain = nullptr;
    zelk::Attribute* thirdGain = nullptr;
    TreePlugin plugin{root};
    int pluginLookups = 0;
    std::function<zelk::Plugin*(std::string_view)> named = [this](std::string_view name) -> zelk::Plugin* {
        ++pluginLookups;
        return name == "Mixer" ? &plugin : nullptr;
    };
    zelk::PathMemo memo;
};

TEST_F(MemoizedResolution, GivesWhatTheWholeWalkGivesInAnyOrder) {
    const char* const paths[] = {
        "Mixer\\Channels\\1 Input\\Functions\\Pan\\Attributes\\Value",
        "Mixer\\Channels\\3 Input\\Functions\\Pan\\Bands\\Low\\Points\\1\\Taps\\A\\Attributes\\Gain",
        "Mixer\\Channels\\1 Input\\Functions\\Pan\\Bands\\Low\\Points\\1\\Taps\\A\\Attributes\\Gain",
        "Mixer\\Channels\\2 Input\\Functions\\Pan\\Bands\\Low\\Points\\1\\Taps\\A\\Attributes\\Gain",  // below the gap
        "Mixer\\Channels\\1 Input\\Functions\\Pan\\Bands\\Low\\\\Points\\\\1\\Taps\\A\\Attributes\\Gain",
        "Mixer\\Channels\\1 Input\\Functions\\Pan\\Bands\\Low\\Points\\2\\Taps\\A\\Attributes\\Gain",
        // Further below a kept item than the steps kept in place.
        "Mixer\\Channels\\3 Input\\A\\1\\B\\2\\C\\3\\D\\4\\E\\5\\F\\6\\G\\7\\H\\8\\I\\9\\Attributes\\Value",
        "Mixer\\Channels\\3 Input\\Functions\\Pan\\Bands\\Low\\Points\\1\\Taps\\A\\Attributes\\Missing",
        "Mixer\\Channels\\2 Input\\Functions\\Pan\\Attributes\\Value",  // the gap
        "Mixer\\Channels\\3 Input\\Functions\\Pan\\Attributes\\Value",  // after the gap
        "Mixer\\Channels\\2 Input\\Functions\\Pan\\Attributes\\Value",  // the gap, kept
        "Mixer\\Channels\\2 Input\\Functions\\Pan\\Attributes\\Width",
        "Mixer\\Channels\\2 Input\\Attributes\\Name",  // the parent of the gap
        "Mixer\\Channels\\1 Input\\Functions\\Pan\\Attributes\\Width",
        "Mixer\\Channels\\1 Input\\Functions\\Pan\\Attributes\\Missing",
        "Mixer\\Channels\\1 Input\\Functions\\Pan\\Attributes\\Value",
        "Mixer\\\\Channels\\1 Input\\\\Functions\\Pan\\Attributes\\\\Value",  // runs of separators
        "Mixer\\Channels\\1 Input\\Functions\\Pan\\Parameters\\X\\Attributes\\Value",
        // Names compare exactly: another case, or a kept item's name cut short, is another item.
        "Mixer\\Channels\\1 input\\Functions\\Pan\\Attributes\\Value",
        "mixer\\Channels\\1 Input\\Functions\\Pan\\Attributes\\Value",
        "Mixer\\Channels\\1 Input\\Functions\\Pa\\Attributes\\Value",
        "Mixer\\Channels\\1 Input\\Functions\\Pan\\Attributes\\value",
        "Mixer\\Channels\\1 Input\\Functions\\Pan\\Bands\\Low\\Points\\1\\Taps\\A\\Attributes\\gain",
        "Mixer\\Channels\\*\\Attributes\\Name",  // a name, not a wildcard
        "Mixer\\Channels\\Attributes\\Attributes\\Name",
        "Mixer\\Channels\\Attributes\\Functions\\Pan\\Attributes\\Value",
        "Mixer\\Channels\\1 Input\\Attributes Pan\\Pan\\Attributes\\Value",
        "Mixer\\Channels\\1 Input\\Attributes",
        "Mixer\\Channels\\1 Input\\Functions\\Pan\\AAttributes\\Value",
        "Mixer\\Channels\\1 Input\\Functions\\Pan\\AttributesA\\Attributes\\Value",
        "Attributes\\Name",
        "Mixer\\Channels\\1 InputA",
        "\\\\Mixer\\Channels\\3 Input\\Functions\\Pan\\Attributes\\Width",
        "Mixer\\Channels\\1 Input",
        "Mixer\\Attributes\\Value",
        "Mixer\\Channels\\1 Input\\Attributes\\Name",
        "Other\\Channels\\1 Input\\Attributes\\Name",
        "Other\\Channels\\1 Input\\Attributes\\Name",
        "",
    };
    // Every path twice, after every other has filled the memo, and in reverse order.
    for (int round = 0; round < 3; ++round) {
        for (std::size_t i = 0; i < std::size(paths); ++i) {
            const std::string path = paths[round == 2 ? std::size(paths) - 1 - i : i];
            SCOPED_TRACE(path);
            EXPECT_EQ(memoized(path), whole(path));
        }
    }
    ASSERT_NE(firstPan, nullptr);
    EXPECT_EQ(memoized(paths[0]), firstPan);
    EXPECT_EQ(memoized("Mixer\\Channels\\3 Input\\Functions\\Pan\\Attributes\\Value"), thirdPan);
    EXPECT_EQ(memoized("Mixer\\Channels\\2 Input\\Functions\\Pan\\Attributes\\Value"), nullptr);
    EXPECT_EQ(memoized("Mixer\\Channels\\2 Input\\Attributes\\Name"), secondName);
    EXPECT_EQ(memoized(paths[1]), thirdGain);
    EXPECT_EQ(memoized(paths[2]), firstGain);
    EXPECT_EQ(memoized(paths[4]), firstGain);
    EXPECT_NE(firstGain, thirdGain);
    EXPECT_NE(memoized("Mixer\\Channels\\Attributes\\Attributes\\Name"), nullptr);
}

TEST_F(MemoizedResolution, FindsEachItemPathOnce) {
    memoized("Mixer\\Channels\\1 Input\\Functions\\Pan\\Attributes\\Value");
    const int wholeLookups = pluginLookups;
    const std::size_t kept = memo.size();
    EXPECT_EQ(kept, 3u) << "the plug-in, the channel and its pan";
    memoized("Mixer\\Channels\\1 Input\\Functions\\Pan\\Attributes\\Width");
    memoized("Mixer\\Channels\\1 Input\\Attributes\\Name");
    EXPECT_EQ(memo.size(), kept);
    memoized("Mixer\\Channels\\3 Input\\Functions\\Pan\\Attributes\\Value");
    EXPECT_EQ(memo.size(), kept + 2) << "only the other channel and its pan are new";
    memoized("Mixer\\Channels\\1 Input\\Functions\\Pan\\Bands\\Low\\Points\\1\\Taps\\A\\Attributes\\Gain");
    memoized("Mixer\\Channels\\1 Input\\Functions\\Pan\\Bands\\Low\\Points\\1\\Attributes\\Gain");
    EXPECT_EQ(memo.size(), kept + 2 + 3) << "the three items below the kept pan";
    EXPECT_EQ(pluginLookups, wholeLookups);
    memoized("Other\\Attributes\\Name");
    memoized("Other\\Channels\\1 Input\\Attributes\\Name");
    EXPECT_EQ(pluginLookups, wholeLookups + 1) << "a missing plug-in is kept missing";
}

}  // namespace
}  // namespace host
