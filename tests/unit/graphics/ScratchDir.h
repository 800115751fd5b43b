// A fresh folder under the system's temporary folder, removed with all it holds.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

// Makes a uniquely named folder on construction and deletes it with its contents on destruction;
// it cannot be copied, since two owners would delete the same folder.
class ScratchDir {
public:
    ScratchDir()
    {
        // mkdtemp overwrites the six X's in place, so it needs a writable string, which then holds
        // the real path.
        std::string pattern = (std::filesystem::temp_directory_path() / "vestra-graphics-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a scratch folder");
        FPath = pattern;
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    ~ScratchDir() { std::filesystem::remove_all(FPath); }

    const std::filesystem::path& Path() const { return FPath; }

    std::filesystem::path Write(const std::string& Name, const std::vector<uint8_t>& Bytes) const
    {
        const auto path = FPath / Name;
        // The temporary stream closes at the end of this statement, so the bytes are written out
        // before the path is returned.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(Bytes.data()), std::streamsize(Bytes.size()));
        return path;
    }

private:
    std::filesystem::path FPath;
};
