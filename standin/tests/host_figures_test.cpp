// The host's load as read from the text of /proc and cgroup files, including the forms that mean
// "no figure".
#include "system/host_figures.hpp"

#include <gtest/gtest.h>

namespace veyrak::standin::testing {
namespace {

TEST(HostFigures, CpuShareBetweenTwoReadings) {
    const auto before = parse_cpu_times("cpu  100 0 100 700 100 0 0 0 0 0\ncpu0 1 2 3 4\n");
    ASSERT_TRUE(before);
    EXPECT_EQ(before->busy, 200u);
    EXPECT_EQ(before->total, 1000u);
    const std::tuple<std::string, std::optional<double>> table[] = {
        {"cpu  150 0 150 800 100 0 0 0 0 0\n", 50.0},          // 100 busy of 200
        {"cpu  200 0 100 700 100 0 0 0 0 0\n", 100.0},         // only busy time passed
        {"cpu  100 0 100 800 200 0 0 0 0 0\n", 0.0},           // only idle and iowait
        {"cpu  100 0 100 700 100 0 0 0 0 0\n", std::nullopt},  // no time passed
        {"cpu  133 0 100 767 100 0 0 0 0 0\n", 33.0},
    };
    for (const auto& [after_text, percent] : table) {
        const auto after = parse_cpu_times(after_text);
        ASSERT_TRUE(after) << after_text;
        EXPECT_EQ(cpu_percent(*before, *after), percent) << after_text;
    }
    for (const char* broken : {"", "intr 1 2 3", "cpu  1 2", "cpu0 1 2 3 4 5"})
        EXPECT_FALSE(parse_cpu_times(broken)) << broken;
}

TEST(HostFigures, LoadMemoryAndResidentSize) {
    const auto load = parse_load_averages("0.52 1.25 2.00 3/812 12345\n");
    ASSERT_TRUE(load);
    EXPECT_DOUBLE_EQ(load->one, 0.52);
    EXPECT_DOUBLE_EQ(load->fifteen, 2.0);
    EXPECT_FALSE(parse_load_averages("busy"));

    const auto memory = parse_memory(
        "MemTotal:        8000000 kB\nMemFree:          100000 kB\nMemAvailable:    6000000 kB\n");
    EXPECT_EQ(memory.total_bytes, 8'000'000ull * 1024);
    EXPECT_EQ(memory.used_bytes, 2'000'000ull * 1024);
    const auto without_available = parse_memory("MemTotal: 1000 kB\nSwapMemAvailable: 5 kB\n");
    EXPECT_EQ(without_available.total_bytes, 1000u * 1024);
    EXPECT_FALSE(without_available.used_bytes);

    EXPECT_EQ(parse_resident_bytes("5000 1200 300 1 0 900 0\n", 4096), 1200u * 4096);
    EXPECT_FALSE(parse_resident_bytes("", 4096));
}

TEST(HostFigures, MemoryLimitOfBothCgroupVersions) {
    const std::pair<std::string, std::optional<std::uint64_t>> table[] = {
        {"max\n", std::nullopt},
        {"2147483648\n", 2147483648u},
        {"9223372036854771712\n", std::nullopt},
        {"0\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, limit] : table) EXPECT_EQ(parse_memory_limit(text), limit) << text;
}

// Consoles poll faster than the kernel's clock tick at times; a read that sees no CPU time pass
// must still give the share it gave last.
TEST(HostFigures, ReadsInsideOneTickKeepTheCpuShare) {
    HostMonitor monitor;
    const auto data = std::filesystem::temp_directory_path();
    for (int read = 0; read < 50; ++read)
        EXPECT_TRUE(monitor.read(data).cpu_percent.has_value()) << "read " << read;
}

}  // namespace
}  // namespace veyrak::standin::testing
