// Resolving a control's attribute paths: placeholders filled for the bay and
// the channel, paths into the mixer's channels kept per channel text and path.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "guimodel/AttributeResolver.h"
#include "zelk/CollectionImpl.h"
#include "zelk/Plugins.h"

namespace {

// A host that knows a few full paths and writes down every path it is asked.
class PathHost final : public zelk::Plugins {
 public:
  zelk::Attribute* getAttribute(const std::string& path) override {
    asked.push_back(path);
    const auto found = known.find(path);
    return found != known.end() ? found->second : nullptr;
  }
  const zelk::Attribute* getAttribute(const std::string& path) const override {
    const auto found = known.find(path);
    return found != known.end() ? found->second : nullptr;
  }

  zelk::Plugin* getPlugin(const std::wstring&) override { return nullptr; }
  std::vector<std::wstring> getLoadedPlugins() override { return {}; }
  std::wstring getValue(const std::wstring&) override { return {}; }
  zelk::HostSystemInformation getSystemInformation() override { return {}; }
  void loadPlugin(const std::wstring&) override {}
  void exit(std::int32_t) override {}
  void search(zelk::ConstSearch&) override {}
  void search(zelk::Search&) override {}
  void search(zelk::ConstItemSearch<zelk::GenericItem>&) override {}
  void search(zelk::ItemSearch<zelk::GenericItem>&) override {}

  std::map<std::string, zelk::Attribute*> known;
  std::vector<std::string> asked;
};

using Paths = std::vector<std::string>;

class ResolverTest : public testing::Test {
 protected:
  zelk::Attribute& add(const std::string& path) {
    zelk::Attribute& attribute = attributes.add(path, std::int32_t{0});
    host.known[path] = &attribute;
    return attribute;
  }
  zelk::Attribute* forChannel(guimodel::AttributeResolver& on, const std::string& path, const std::string& channel) {
    return on.resolveForChannel(path, channel, "3", "2", "Dazedazo Bay", "Reverb 1");
  }
  zelk::Attribute* forChannel(const std::string& path, const std::string& channel) {
    return forChannel(resolver, path, channel);
  }

  AttributesImpl<0> attributes;
  PathHost host;
  guimodel::AttributeResolver resolver{host};
};

TEST_F(ResolverTest, AChannelPathResolvesOncePerChannelText) {
  // Without "%": once per channel text, then from the cache.
  zelk::Attribute& fixed = add("Mixer\\Channels\\1\\Attributes\\Visible");
  const std::string fixedPath = "Mixer\\Channels\\1\\Attributes\\Visible";
  EXPECT_EQ(forChannel(fixedPath, "1"), &fixed);
  EXPECT_EQ(forChannel(fixedPath, "1"), &fixed);
  EXPECT_EQ(forChannel(fixedPath, "2"), &fixed);
  EXPECT_EQ(host.asked, (Paths{fixedPath, fixedPath}));

  // With "%channel%": two channel texts, two entries.
  host.asked.clear();
  zelk::Attribute& gain1 = add("Mixer\\Channels\\1\\Attributes\\Gain");
  zelk::Attribute& gain2 = add("Mixer\\Channels\\2\\Attributes\\Gain");
  const std::string gainPath = "Mixer\\Channels\\%channel%\\Attributes\\Gain";
  EXPECT_EQ(forChannel(gainPath, "1"), &gain1);
  EXPECT_EQ(forChannel(gainPath, "2"), &gain2);
  EXPECT_EQ(forChannel(gainPath, "1"), &gain1);
  EXPECT_EQ(forChannel(gainPath, "2"), &gain2);
  EXPECT_EQ(host.asked, (Paths{"Mixer\\Channels\\1\\Attributes\\Gain", "Mixer\\Channels\\2\\Attributes\\Gain"}));
  EXPECT_EQ(resolver.cache().find(gainPath, "1"), &gain1);
  EXPECT_EQ(resolver.cache().find(gainPath, "2"), &gain2);
  EXPECT_EQ(resolver.cache().size(), 4u);

  // What finds nothing is not kept: asked again every time.
  host.asked.clear();
  EXPECT_EQ(forChannel("Mixer\\Channels\\%channel%\\Attributes\\Nothing", "1"), nullptr);
  EXPECT_EQ(forChannel("Mixer\\Channels\\%channel%\\Attributes\\Nothing", "1"), nullptr);
  EXPECT_EQ(host.asked.size(), 2u);
}

TEST_F(ResolverTest, AChannelPathFillsOnlyItsFirstChannelPlaceholder) {
  // "%bay%" stays in a path into the mixer's channels, and such a path (with
  // "%channel%") is kept.
  zelk::Attribute& odd = add("Mixer\\Channels\\5\\%bay%\\Attributes\\Gain");
  const std::string withBay = "Mixer\\Channels\\%channel%\\%bay%\\Attributes\\Gain";
  EXPECT_EQ(forChannel(withBay, "5"), &odd);
  EXPECT_EQ(forChannel(withBay, "5"), &odd);
  EXPECT_EQ(host.asked, (Paths{"Mixer\\Channels\\5\\%bay%\\Attributes\\Gain"}));

  // A second "%channel%" stays.
  host.asked.clear();
  forChannel("Mixer\\Channels\\%channel%\\%channel%\\Attributes\\Gain", "5");
  EXPECT_EQ(host.asked, (Paths{"Mixer\\Channels\\5\\%channel%\\Attributes\\Gain"}));

  // "%" without "%channel%": resolved every time, never kept.
  host.asked.clear();
  zelk::Attribute& byBay = add("Mixer\\Channels\\%bay%\\Attributes\\Gain");
  const std::string bayOnly = "Mixer\\Channels\\%bay%\\Attributes\\Gain";
  EXPECT_EQ(forChannel(bayOnly, "5"), &byBay);
  EXPECT_EQ(forChannel(bayOnly, "5"), &byBay);
  EXPECT_EQ(host.asked, (Paths{bayOnly, bayOnly}));
  EXPECT_EQ(resolver.cache().find(bayOnly, "5"), nullptr);
}

TEST_F(ResolverTest, OtherPathsFillEveryPlaceholderOnceAndAreNotKept) {
  zelk::Attribute& selected =
      add("GraphicalUI\\Bays\\Bay 2\\Strips\\Strip 3\\Attributes\\Strip Selected 1 Reverb 1 Dazedazo Bay");
  const std::string path =
      "GraphicalUI\\Bays\\Bay %bay%\\Strips\\Strip %strip%\\Attributes\\Strip Selected %channel% %effect% %bayname%";
  EXPECT_EQ(forChannel(path, "1"), &selected);
  EXPECT_EQ(forChannel(path, "1"), &selected);
  EXPECT_EQ(host.asked.size(), 2u);
  EXPECT_EQ(resolver.cache().size(), 0u);

  // Without a channel: bay, bay name, selected item and effect; "%strip%"
  // and "%channel%" stay.
  host.asked.clear();
  resolver.resolve("VirtualDesk\\Bays\\%bay%\\%bayname%\\%selecteditem%\\%effect%\\%strip%\\%channel%\\%bay%", "2",
                   "Main", "Input 4", "");
  EXPECT_EQ(host.asked, (Paths{"VirtualDesk\\Bays\\2\\Main\\Input 4\\\\%strip%\\%channel%\\%bay%"}));

  // A path without "%" goes to the host as it is.
  host.asked.clear();
  resolver.resolve("Status\\Attributes\\Plain", "2", "Main", "", "");
  forChannel("Status\\Attributes\\Plain", "1");
  EXPECT_EQ(host.asked, (Paths{"Status\\Attributes\\Plain", "Status\\Attributes\\Plain"}));
}

TEST_F(ResolverTest, PathsSharingTheirNumberKeepTheirOwnAttributes) {
  // Every entry under one number, as a hash collision would file them: the
  // path kept in each entry tells them apart, so no binding gets another
  // path's attribute.
  guimodel::AttributeResolver colliding(host, [](std::string_view, std::string_view) { return std::uint64_t{1}; });
  zelk::Attribute& gain = add("Mixer\\Channels\\1\\Attributes\\Gain");
  zelk::Attribute& mute = add("Mixer\\Channels\\1\\Attributes\\Mute");
  zelk::Attribute& otherGain = add("Mixer\\Channels\\2\\Attributes\\Gain");
  EXPECT_EQ(forChannel(colliding, "Mixer\\Channels\\%channel%\\Attributes\\Gain", "1"), &gain);
  EXPECT_EQ(forChannel(colliding, "Mixer\\Channels\\%channel%\\Attributes\\Mute", "1"), &mute);
  EXPECT_EQ(forChannel(colliding, "Mixer\\Channels\\%channel%\\Attributes\\Gain", "2"), &otherGain);
  host.asked.clear();
  EXPECT_EQ(forChannel(colliding, "Mixer\\Channels\\%channel%\\Attributes\\Gain", "1"), &gain);
  EXPECT_EQ(forChannel(colliding, "Mixer\\Channels\\%channel%\\Attributes\\Mute", "1"), &mute);
  EXPECT_EQ(forChannel(colliding, "Mixer\\Channels\\%channel%\\Attributes\\Gain", "2"), &otherGain);
  EXPECT_TRUE(host.asked.empty());
  EXPECT_EQ(colliding.cache().size(), 3u);
}

}  // namespace
