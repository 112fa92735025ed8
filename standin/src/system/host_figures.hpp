// Load of the host the server runs on, read from /proc, the cgroup files and the file system:
// each reader parses the text of its file, so it can be checked without the file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string_view>

namespace veyrak::standin {

struct CpuTimes {
    std::uint64_t busy = 0;
    std::uint64_t total = 0;
};

// The first line of /proc/stat ("cpu  user nice system idle iowait irq softirq steal …").
std::optional<CpuTimes> parse_cpu_times(std::string_view proc_stat);
// Busy share between two readings in percent, one decimal; nothing when no time passed.
std::optional<double> cpu_percent(const CpuTimes& before, const CpuTimes& after);

struct LoadAverages {
    double one = 0;
    double five = 0;
    double fifteen = 0;
};
std::optional<LoadAverages> parse_load_averages(std::string_view proc_loadavg);

struct MemoryFigures {
    std::optional<std::uint64_t> total_bytes;
    std::optional<std::uint64_t> used_bytes;  // total less what is available
};
MemoryFigures parse_memory(std::string_view proc_meminfo);

// memory.max of cgroup v2 or memory.limit_in_bytes of v1; nothing for "max" or v1's
// near-infinite stand-in for no limit.
std::optional<std::uint64_t> parse_memory_limit(std::string_view text);

// Resident size from /proc/self/statm (pages) in bytes.
std::optional<std::uint64_t> parse_resident_bytes(std::string_view statm, std::uint64_t page_size);

struct DiskFigures {
    std::uint64_t free_bytes = 0;
    std::uint64_t total_bytes = 0;
};
std::optional<DiskFigures> disk_figures(const std::filesystem::path& path);

struct HostFigures {
    std::optional<double> cpu_percent;
    std::optional<LoadAverages> load;
    std::optional<std::int64_t> cores;
    MemoryFigures memory;
    std::optional<std::uint64_t> process_rss_bytes;
    std::optional<std::uint64_t> memory_limit_bytes;
    std::optional<DiskFigures> disk;
};

// Keeps the previous CPU reading so each answer gives the share since the last one.
class HostMonitor {
  public:
    HostFigures read(const std::filesystem::path& disk_path);

  private:
    std::mutex mutex_;
    std::optional<CpuTimes> previous_;
    // Two reads inside one clock tick of the kernel show no progress; they repeat this figure.
    std::optional<double> last_percent_;
};

}  // namespace veyrak::standin
