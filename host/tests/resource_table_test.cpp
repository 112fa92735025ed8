// Handles belong to the window instance that created them and are released once.
#include "core/services/resource_table.hpp"

#include <gtest/gtest.h>

#include "core/services/image_limits.hpp"

namespace {

using veyrak::host::Image;
using veyrak::host::Resource;
using veyrak::host::ResourceTable;

// A second Resource type, used to show that get<T> refuses a handle stored as another type.
struct OtherResource : Resource {};

// Window instances; a later window with the same label as a closed one gets a new id.
constexpr veyrak::host::WindowId kMain = 1;
// Stands for a second window instance.
constexpr veyrak::host::WindowId kViewer = 2;

// get returns null for another window, another type or an unknown rid, and the stored object only
// for the owner with the right type.
TEST(ResourceTable, AHandleIsVisibleOnlyToItsWindowAndType) {
    ResourceTable table;
    auto image = std::make_shared<Image>();
    image->width = 3;
    const auto rid = table.add(kMain, image);

    ASSERT_NE(table.get<Image>(kMain, rid), nullptr);
    EXPECT_EQ(table.get<Image>(kMain, rid)->width, 3u);
    EXPECT_EQ(table.get<Image>(kViewer, rid), nullptr);
    EXPECT_EQ(table.get<OtherResource>(kMain, rid), nullptr);
    EXPECT_EQ(table.get<Image>(kMain, rid + 1), nullptr);
}

// A non-owner's close returns false and leaves the object alive. The owner's close drops the
// table's reference, so the weak pointer expires, and a second close returns false.
TEST(ResourceTable, CloseReleasesOnceAndOnlyForTheOwner) {
    ResourceTable table;
    auto image = std::make_shared<Image>();
    std::weak_ptr<Image> watch = image;
    const auto rid = table.add(kMain, std::move(image));

    EXPECT_FALSE(table.close(kViewer, rid));
    EXPECT_FALSE(watch.expired());
    EXPECT_TRUE(table.close(kMain, rid));
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(table.close(kMain, rid));
}

// A rid is not reused after close and is never 0. forget drops only that window's handles.
TEST(ResourceTable, HandlesAreNeverReusedAndForgetDropsAWindowsHandles) {
    ResourceTable table;
    const auto first = table.add(kViewer, std::make_shared<Image>());
    ASSERT_TRUE(table.close(kViewer, first));
    const auto second = table.add(kViewer, std::make_shared<Image>());
    const auto kept = table.add(kMain, std::make_shared<Image>());
    EXPECT_NE(first, second);
    EXPECT_NE(first, 0u);

    table.forget(kViewer);
    EXPECT_EQ(table.get<Image>(kViewer, second), nullptr);
    EXPECT_NE(table.get<Image>(kMain, kept), nullptr);
}

}  // namespace
