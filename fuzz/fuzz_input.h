#pragma once
// The readers under test open files by path: a fuzz input is written to a
// file of its own in a folder that belongs to this run and is removed at the
// end.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzzinput
{

inline const std::string &folder()
{
    static const std::string path = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tolvane_fuzz_XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        static const std::string made = pattern;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(made, ignored);
        });
        return pattern;
    }();
    return path;
}

// Writes the input to `name` in the run's folder and gives its path.
inline std::string writeFile(const std::string &name, const uint8_t *data, size_t size)
{
    const std::string path = folder() + "/" + name;
    FILE *file = std::fopen(path.c_str(), "wb");
    if (!file)
        std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size)
        std::abort();
    std::fclose(file);
    return path;
}

inline void removeFile(const std::string &name)
{
    std::error_code ignored;
    std::filesystem::remove(folder() + "/" + name, ignored);
}

} // namespace fuzzinput
