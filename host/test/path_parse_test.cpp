#include "path_resolution.h"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(AttributePath, SplitsPluginStepsAndAttribute) {
    using Steps = std::vector<std::pair<std::string_view, std::string_view>>;
    struct Case {
        const char* path;
        bool valid;
        const char* plugin;
        Steps steps;
        const char* attribute;
    };
    const Case cases[] = {
        {"Status\\Categories\\Show\\Parameters\\Current Show\\Attributes\\Value",
         true,
         "Status",
         {{"Categories", "Show"}, {"Parameters", "Current Show"}},
         "Value"},
        {"\\\\Status\\\\Categories\\\\Show\\\\Parameters\\Current Show\\Attributes\\\\Value",
         true,
         "Status",
         {{"Categories", "Show"}, {"Parameters", "Current Show"}},
         "Value"},
        {"Status\\Attributes\\Value", true, "Status", {}, "Value"},
        {"Status\\Attributes\\A\\B=1", true, "Status", {}, "A\\B=1"},  // the rest is the name
        {"Status\\Items\\Attributes\\Attributes\\x", true, "Status", {{"Items", "Attributes"}}, "x"},
        {"Status\\Categories\\Show", false, "", {}, ""},
        {"Status\\Categories", false, "", {}, ""},
        {"Status", false, "", {}, ""},
        {"", false, "", {}, ""},
        {"Status\\Attributes", true, "Status", {}, ""},
        // Deeper than the steps kept in place: the rest go on in the heap, in order.
        {"P\\a\\1\\b\\2\\c\\3\\d\\4\\e\\5\\f\\6\\g\\7\\h\\8\\i\\9\\j\\10\\Attributes\\x",
         true,
         "P",
         {{"a", "1"},
          {"b", "2"},
          {"c", "3"},
          {"d", "4"},
          {"e", "5"},
          {"f", "6"},
          {"g", "7"},
          {"h", "8"},
          {"i", "9"},
          {"j", "10"}},
         "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto parsed = parseAttributePath(c.path);
        ASSERT_EQ(parsed.has_value(), c.valid);
        if (parsed) {
            EXPECT_EQ(parsed->plugin, c.plugin);
            EXPECT_EQ(Steps(parsed->steps.begin(), parsed->steps.end()), c.steps);
            EXPECT_EQ(parsed->attribute, c.attribute);
        }
    }
}

}  // namespace
}  // namespace host
