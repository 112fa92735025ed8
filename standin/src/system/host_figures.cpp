// A file that is missing or unreadable leaves its figures out; the console shows "—" for them.
#include "system/host_figures.hpp"

#include <sys/statvfs.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace veyrak::standin {

namespace {

// Above this a v1 cgroup limit means "none" (the kernel writes a page-rounded 2^63 − 1).
constexpr std::uint64_t kNoLimitAbove = std::uint64_t{1} << 60;
// The first reading needs a second one to compare against.
constexpr std::chrono::milliseconds kFirstSampleGap{100};

// The whole file is read into one string. A file that cannot be opened gives nullopt, and callers
// then leave the figure out.
std::optional<std::string> read_text(const std::filesystem::path& file) {
    std::ifstream stream(file);
    if (!stream) return std::nullopt;
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// A match must sit at the start of the text or right after a newline, so a key that merely ends
// with the searched name is not taken. Only the first occurrence is tried. The value is in kB:
// "MemTotal:  16384 kB" gives 16777216.
std::optional<std::uint64_t> meminfo_bytes(std::string_view text, std::string_view key) {
    const auto line = text.find(std::string(key) + ":");
    if (line == std::string_view::npos || (line > 0 && text[line - 1] != '\n')) return std::nullopt;
    std::istringstream fields(std::string(text.substr(line + key.size() + 1, 64)));
    std::uint64_t kilobytes = 0;
    if (!(fields >> kilobytes)) return std::nullopt;
    return kilobytes * 1024;
}

}  // namespace

// Only the aggregate "cpu " line is accepted, not "cpu0". Up to 8 columns are summed, and fewer
// than 4 is rejected. For example, "cpu 10 0 5 80 5" gives total 100 and busy 15.
std::optional<CpuTimes> parse_cpu_times(std::string_view proc_stat) {
    if (!proc_stat.starts_with("cpu ")) return std::nullopt;
    std::istringstream fields(std::string(proc_stat.substr(4, proc_stat.find('\n'))));
    std::uint64_t value = 0;
    CpuTimes times;
    int column = 0;
    for (; column < 8 && fields >> value; ++column) {
        times.total += value;
        // idle (3) and iowait (4) are the time the processors had nothing to run.
        if (column != 3 && column != 4) times.busy += value;
    }
    if (column < 4) return std::nullopt;
    return times;
}

// Nothing is returned when total did not advance or busy went backwards. For readings {15,100}
// then {45,200}, 30 of 100 gives 30.0. A share of 0.12345 becomes 123.45, rounds to 123, and is
// returned as 12.3. The share is capped at 100 percent.
std::optional<double> cpu_percent(const CpuTimes& before, const CpuTimes& after) {
    if (after.total <= before.total || after.busy < before.busy) return std::nullopt;
    const double share = static_cast<double>(after.busy - before.busy) /
                         static_cast<double>(after.total - before.total);
    return std::round(std::min(share, 1.0) * 1000) / 10;
}

std::optional<LoadAverages> parse_load_averages(std::string_view proc_loadavg) {
    std::istringstream fields{std::string(proc_loadavg)};
    LoadAverages load;
    if (!(fields >> load.one >> load.five >> load.fifteen)) return std::nullopt;
    return load;
}

// Used memory is set only when both keys are present and available does not exceed total.
MemoryFigures parse_memory(std::string_view proc_meminfo) {
    MemoryFigures figures;
    figures.total_bytes = meminfo_bytes(proc_meminfo, "MemTotal");
    const auto available = meminfo_bytes(proc_meminfo, "MemAvailable");
    if (figures.total_bytes && available && *available <= *figures.total_bytes)
        figures.used_bytes = *figures.total_bytes - *available;
    return figures;
}

// Text that does not parse as a number (such as "max"), a zero limit, or anything at or above 2^60
// gives nullopt.
std::optional<std::uint64_t> parse_memory_limit(std::string_view text) {
    std::istringstream fields{std::string(text)};
    std::uint64_t limit = 0;
    if (!(fields >> limit) || limit == 0 || limit >= kNoLimitAbove) return std::nullopt;
    return limit;
}

// The first statm field (total size) is skipped, and the second is the resident page count. For
// example, 2500 pages of 4096 bytes give 10240000.
std::optional<std::uint64_t> parse_resident_bytes(std::string_view statm, std::uint64_t page_size) {
    std::istringstream fields{std::string(statm)};
    std::uint64_t size = 0;
    std::uint64_t resident = 0;
    if (!(fields >> size >> resident)) return std::nullopt;
    return resident * page_size;
}

// Free space is f_bavail, the blocks available to unprivileged users, times the fragment size.
std::optional<DiskFigures> disk_figures(const std::filesystem::path& path) {
    struct statvfs figures {};
    if (::statvfs(path.c_str(), &figures) != 0) return std::nullopt;
    return DiskFigures{static_cast<std::uint64_t>(figures.f_bavail) * figures.f_frsize,
                       static_cast<std::uint64_t>(figures.f_blocks) * figures.f_frsize};
}

// The CPU part runs under the mutex, so concurrent reads share one baseline. The first call takes
// a reading, waits 100 ms and reads again, so even the first answer has a percent.
HostFigures HostMonitor::read(const std::filesystem::path& disk_path) {
    HostFigures figures;
    const auto cpu_now = [] {
        const auto text = read_text("/proc/stat");
        return text ? parse_cpu_times(*text) : std::nullopt;
    };
    {
        std::lock_guard lock(mutex_);
        if (!previous_) {
            previous_ = cpu_now();
            std::this_thread::sleep_for(kFirstSampleGap);
        }
        const auto current = cpu_now();
        const auto percent =
            previous_ && current ? cpu_percent(*previous_, *current) : std::nullopt;
        // The baseline advances only when a percent came out. A reading within the same kernel
        // tick therefore keeps the older baseline and repeats last_percent_.
        if (percent) {
            last_percent_ = percent;
            previous_ = current;
        } else if (!previous_) {
            previous_ = current;
        }
        figures.cpu_percent = last_percent_;
    }
    if (const auto text = read_text("/proc/loadavg")) figures.load = parse_load_averages(*text);
    if (const auto cores = ::sysconf(_SC_NPROCESSORS_ONLN); cores > 0) figures.cores = cores;
    if (const auto text = read_text("/proc/meminfo")) figures.memory = parse_memory(*text);
    if (const auto text = read_text("/proc/self/statm"))
        figures.process_rss_bytes =
            parse_resident_bytes(*text, static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE)));
    // The cgroup v2 file is tried first. The first readable file decides, even when it yields no
    // limit, such as "max".
    for (const char* file :
         {"/sys/fs/cgroup/memory.max", "/sys/fs/cgroup/memory/memory.limit_in_bytes"}) {
        if (const auto text = read_text(file)) {
            figures.memory_limit_bytes = parse_memory_limit(*text);
            break;
        }
    }
    figures.disk = disk_figures(disk_path);
    return figures;
}

}  // namespace veyrak::standin
