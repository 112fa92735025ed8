// Handles belong to the window that created them and are released once.
#include "core/services/resource_table.hpp"

#include <gtest/gtest.h>

#include "core/services/image_limits.hpp"

namespace {

using veyrak::host::Image;
using veyrak::host::Resource;
using veyrak::host::ResourceTable;

struct OtherResource : Resource {};

TEST(ResourceTable, AHandleIsVisibleOnlyToItsWindowAndType) {
    ResourceTable table;
    auto image = std::make_shared<Image>();
    image->width = 3;
    const auto rid = table.add("main", image);

    ASSERT_NE(table.get<Image>("main", rid), nullptr);
    EXPECT_EQ(table.get<Image>("main", rid)->width, 3u);
    EXPECT_EQ(table.get<Image>("viewer-1", rid), nullptr);
    EXPECT_EQ(table.get<OtherResource>("main", rid), nullptr);
    EXPECT_EQ(table.get<Image>("main", rid + 1), nullptr);
}

TEST(ResourceTable, CloseReleasesOnceAndOnlyForTheOwner) {
    ResourceTable table;
    auto image = std::make_shared<Image>();
    std::weak_ptr<Image> watch = image;
    const auto rid = table.add("main", std::move(image));

    EXPECT_FALSE(table.close("viewer-1", rid));
    EXPECT_FALSE(watch.expired());
    EXPECT_TRUE(table.close("main", rid));
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(table.close("main", rid));
}

TEST(ResourceTable, HandlesAreNeverReusedAndForgetDropsAWindowsHandles) {
    ResourceTable table;
    const auto first = table.add("viewer-1", std::make_shared<Image>());
    ASSERT_TRUE(table.close("viewer-1", first));
    const auto second = table.add("viewer-1", std::make_shared<Image>());
    const auto kept = table.add("main", std::make_shared<Image>());
    EXPECT_NE(first, second);
    EXPECT_NE(first, 0u);

    table.forget("viewer-1");
    EXPECT_EQ(table.get<Image>("viewer-1", second), nullptr);
    EXPECT_NE(table.get<Image>("main", kept), nullptr);
}

}  // namespace
