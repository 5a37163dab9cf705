#pragma once
// Small file helpers the test programs share: a fresh temporary folder per
// test, removed again afterwards, and whole-file reads and writes.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace testsupport
{

// Makes a new folder under the test run's temporary folder; empty on failure.
inline std::string makeTempFolder(const std::string &prefix)
{
    std::string tmpl = std::filesystem::temp_directory_path().string() + "/" + prefix + "_XXXXXX";
    if (!::mkdtemp(tmpl.data()))
        return {};
    return tmpl;
}

// A temporary folder that lives as long as the object.
class TempFolder
{
  public:
    explicit TempFolder(const std::string &prefix = "tolvane") : path_(makeTempFolder(prefix)) {}
    ~TempFolder()
    {
        std::error_code ec;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;
    const std::string &path() const { return path_; }
    std::string file(const std::string &name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

inline std::string readAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeAll(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

} // namespace testsupport
