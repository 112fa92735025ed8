// The stand-in's folders depend downward only: routes on auth, store, fleet and http; auth on
// store; knowledge on store and preview; audit on store and crypto; store and http on nothing of
// ours above them. A forbidden include fails here with its file and line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Layer {
    std::string folder;
    std::vector<std::string> forbidden;  // include prefixes this folder must not use
};

TEST(Layering, IncludesPointOnlyDownward) {
    const std::filesystem::path source = std::filesystem::path(VEYRAK_SOURCE_DIR) / "standin/src";
    const Layer table[] = {
        {"crypto", {"auth/", "store/", "routes/", "http/"}},
        {"store", {"auth/", "routes/", "http/"}},
        {"http", {"auth/", "store/", "routes/"}},
        {"auth", {"routes/", "http/"}},
        {"preview", {"auth/", "store/", "routes/", "http/"}},
        {"fleet", {"auth/", "routes/"}},
        {"system", {"auth/", "store/", "routes/", "http/", "fleet/", "chat/"}},
        {"knowledge", {"auth/", "routes/", "http/"}},
        {"audit", {"auth/", "routes/", "http/", "chat/", "fleet/"}},
    };
    int files = 0;
    for (const auto& layer : table) {
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(source / layer.folder)) {
            if (!entry.is_regular_file()) continue;
            ++files;
            std::ifstream file(entry.path());
            std::string line;
            for (int number = 1; std::getline(file, line); ++number) {
                if (!line.starts_with("#include \"")) continue;
                for (const auto& prefix : layer.forbidden) {
                    EXPECT_FALSE(line.starts_with("#include \"" + prefix))
                        << entry.path().string() << ":" << number << ": " << line;
                }
            }
        }
    }
    EXPECT_GT(files, 10);
}

}  // namespace
