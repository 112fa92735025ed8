// Image caps applied from the header, and the copy of padded three- and four-channel rows into
// RGBA.
#include "core/services/image_limits.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using veyrak::host::DecodedRows;
using veyrak::host::ImageLimits;

struct DimensionCase {
    std::int64_t width;
    std::int64_t height;
    bool allowed;
};

class ImageDimensions : public ::testing::TestWithParam<DimensionCase> {};

// With max_side 100 and max_pixels 5000, 100×50 = 5000 passes but 100×51 = 5100 fails. 101 on
// either side fails, and zero or negative sides fail.
TEST_P(ImageDimensions, AreCappedBeforeAllocation) {
    const ImageLimits limits{.max_encoded_bytes = 1000, .max_side = 100, .max_pixels = 5000};
    EXPECT_EQ(veyrak::host::check_dimensions(GetParam().width, GetParam().height, limits).ok(),
              GetParam().allowed)
        << GetParam().width << " x " << GetParam().height;
}

// INT64_MAX × INT64_MAX would overflow if multiplied, and must still be refused; 2^32 × 1 is
// refused for its side alone.
INSTANTIATE_TEST_SUITE_P(
    Table, ImageDimensions,
    ::testing::Values(DimensionCase{1, 1, true}, DimensionCase{100, 50, true},
                      DimensionCase{50, 100, true}, DimensionCase{100, 51, false},
                      DimensionCase{101, 1, false}, DimensionCase{1, 101, false},
                      DimensionCase{0, 10, false}, DimensionCase{10, 0, false},
                      DimensionCase{-1, 10, false}, DimensionCase{INT64_MAX, INT64_MAX, false},
                      DimensionCase{1LL << 32, 1, false}));

// The cap is inclusive, so 1000 bytes pass and 1001 fail; an empty input of 0 bytes is refused.
TEST(ImageLimits, CapsTheEncodedSize) {
    const ImageLimits limits{.max_encoded_bytes = 1000};
    EXPECT_TRUE(veyrak::host::check_encoded_size(1000, limits).ok());
    EXPECT_FALSE(veyrak::host::check_encoded_size(1001, limits).ok());
    EXPECT_FALSE(veyrak::host::check_encoded_size(0, limits).ok());
}

// 7680×4320 is 33,177,600 pixels and must pass; 16384×16384 is 268,435,456 pixels and must fail
// under the same defaults.
TEST(ImageLimits, DefaultsAllowLargeScreenshotsAndRefuseDecompressionBombs) {
    const ImageLimits limits;
    EXPECT_TRUE(veyrak::host::check_dimensions(7680, 4320, limits).ok());
    EXPECT_FALSE(veyrak::host::check_dimensions(16384, 16384, limits).ok());
}

// Each row holds 2 × 3 = 6 bytes; stride 8 means two 0xEE padding bytes follow the first row. The
// buffer is 8 + 6 = 14 bytes, so the last row needs no padding. The output is 2 × 2 × 4 = 16 bytes
// with alpha 255 added.
TEST(TightRgba, AddsOpaqueAlphaToPaddedThreeChannelRows) {
    // Two pixels a row, rows padded to 8 bytes, last row unpadded.
    const std::vector<std::uint8_t> pixels{1, 2, 3, 4,  5,  6, 0xEE, 0xEE,  //
                                           7, 8, 9, 10, 11, 12};
    const auto rgba = veyrak::host::to_tight_rgba(
        {.pixels = pixels, .width = 2, .height = 2, .row_stride = 8, .channels = 3});
    ASSERT_TRUE(rgba.ok()) << rgba.error();
    const std::vector<std::uint8_t> expected{1, 2, 3, 255, 4,  5,  6,  255,
                                             7, 8, 9, 255, 10, 11, 12, 255};
    EXPECT_EQ(rgba.value(), expected);
}

// One four-channel pixel is 4 bytes, so the four 0xEE bytes are padding. The alpha values 0 and
// 128 pass through unchanged.
TEST(TightRgba, KeepsAlphaOfFourChannelRows) {
    const std::vector<std::uint8_t> pixels{1, 2, 3, 0, 0xEE, 0xEE, 0xEE, 0xEE, 5, 6, 7, 128};
    const auto rgba = veyrak::host::to_tight_rgba(
        {.pixels = pixels, .width = 1, .height = 2, .row_stride = 8, .channels = 4});
    ASSERT_TRUE(rgba.ok()) << rgba.error();
    const std::vector<std::uint8_t> expected{1, 2, 3, 0, 5, 6, 7, 128};
    EXPECT_EQ(rgba.value(), expected);
}

// buffer_size is kept apart from rows, because the test fills a buffer of that size with 7s and
// points rows.pixels at it.
struct MalformedCase {
    const char* name;
    std::size_t buffer_size;
    DecodedRows rows;
};

class TightRgbaMalformed : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(TightRgbaMalformed, IsRefusedWithoutReadingPastTheBuffer) {
    const std::vector<std::uint8_t> pixels(GetParam().buffer_size, 7);
    DecodedRows rows = GetParam().rows;
    rows.pixels = pixels;
    EXPECT_FALSE(veyrak::host::to_tight_rgba(rows).ok());
}

// truncated_last_row needs 8 + 2 × 4 = 16 bytes but has 15. stride_below_row needs 4 × 3 = 12
// bytes per row but has a stride of only 8. Only 3 or 4 channels are accepted here, and zero width
// or height is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, TightRgbaMalformed,
    ::testing::Values(
        MalformedCase{
            "truncated_last_row", 15, {.width = 2, .height = 2, .row_stride = 8, .channels = 4}},
        MalformedCase{
            "stride_below_row", 64, {.width = 4, .height = 2, .row_stride = 8, .channels = 3}},
        MalformedCase{
            "two_channels", 64, {.width = 2, .height = 2, .row_stride = 8, .channels = 2}},
        MalformedCase{"no_width", 64, {.width = 0, .height = 2, .row_stride = 8, .channels = 4}},
        MalformedCase{"no_height", 64, {.width = 2, .height = 0, .row_stride = 8, .channels = 4}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
