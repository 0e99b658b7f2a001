/*
 * Tests make one TempFolder and build file paths inside it with operator/; the free helpers then
 * write a whole file or read it back as raw bytes or as text. Reading and writing both use binary
 * mode, so no newline conversion ever changes the bytes a test compares.
 */
#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it at the end
// of the test.

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace tavrik::test {

class TempFolder {
public:
    TempFolder() {
        std::random_device random;
        // The name joins two random numbers, so tests that run at the same time are very unlikely
        // to pick the same folder.
        m_path = std::filesystem::temp_directory_path() /
                 ("tavrik-profile-test-" + std::to_string(random()) + std::to_string(random()));
        // This overload throws on failure, so a test stops at construction rather than running
        // without its folder.
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder() {
        std::error_code ignored;
        // Owner rights are added back to the folder itself first, so a test that made it read-only
        // can still have it removed; errors are dropped because a destructor must not throw.
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(m_path, ignored);
    }
    // Copies are forbidden so that only one object ever removes the folder.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(const std::filesystem::path& name) const {
        return m_path / name;
    }

private:
    std::filesystem::path m_path;
};

inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
    // Truncating makes the file hold exactly the given text, even when it replaces a longer file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

} // namespace tavrik::test
