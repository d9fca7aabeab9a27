/*
 * Checks lookups by type and name in the table last given to SetResourceTable; the fixture
 * installs a test table before its cases and an empty one after.
 */
#include "platform/resources.h"

#include <gtest/gtest.h>

#include <string>

ResourceTable PlatformTestResources();

namespace {
class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override { SetResourceTable(PlatformTestResources()); }
    void TearDown() override { SetResourceTable({nullptr, 0}); }
};

TEST_F(ResourcesTest, EmbeddedFileComesBackByteForByte) {
    ResourceSpan span = FindResource("TEXT", "Greeting_Text");
    // Stops here on null, since the string below would read through it.
    ASSERT_NE(span.data, nullptr);
    // The explicit size makes the length count too: 27 bytes, newline included.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(span.data), span.size),
              "hello from a test resource\n");
}

TEST_F(ResourcesTest, NamesAndTypesCompareWithoutCase) {
    EXPECT_NE(FindResource("text", "GREETING_TEXT").data, nullptr);
    EXPECT_NE(FindResource("Text", "greeting_text").data, nullptr);
}

TEST_F(ResourcesTest, MissingResourcesAreNull) {
    // "Greeting" is a prefix of the stored name and "Greeting_Text_" one character longer, so
    // partial matches fail here.
    struct Case {
        const char* type;
        const char* name;
    } cases[] = {{"TEXT", "Greeting"}, {"TEXT", "Greeting_Text_"}, {"WAVE", "Greeting_Text"},
                 {"TEXT", ""},         {nullptr, "Greeting_Text"}, {"TEXT", nullptr}};
    for (const Case& c : cases) {
        ResourceSpan span = FindResource(c.type, c.name);
        EXPECT_EQ(span.data, nullptr) << (c.name ? c.name : "(null)");
        EXPECT_EQ(span.size, 0u);
    }
}

TEST(ResourcesNoTable, EmptyTableFindsNothing) {
    // No fixture runs here, so the case empties the table itself.
    SetResourceTable({nullptr, 0});
    EXPECT_EQ(FindResource("TEXT", "Greeting_Text").data, nullptr);
}
}  // namespace
