// The entries of a ZIP archive read back with the library, for the tests of downloads.
#pragma once

#include <gtest/gtest.h>
#include <zip.h>

#include <map>
#include <string>

namespace veyrak::standin::testing {

// Entry name → content, read with the library from the archive's bytes.
inline std::map<std::string, std::string> read_zip(const std::string& bytes) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    EXPECT_NE(source, nullptr);
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    EXPECT_NE(archive, nullptr) << zip_error_strerror(&error);
    std::map<std::string, std::string> entries;
    if (!archive) {
        zip_source_free(source);
        return entries;
    }
    for (zip_int64_t index = 0; index < zip_get_num_entries(archive, 0); ++index) {
        zip_stat_t stat;
        zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat);
        std::string content(static_cast<size_t>(stat.size), '\0');
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0);
        EXPECT_EQ(zip_fread(file, content.data(), content.size()),
                  static_cast<zip_int64_t>(stat.size));
        zip_fclose(file);
        EXPECT_FALSE(entries.contains(stat.name)) << "twice: " << stat.name;
        entries[stat.name] = content;
    }
    zip_close(archive);
    return entries;
}

}  // namespace veyrak::standin::testing
