/*
 * Gives a test its own folder under the system's temporary directory, filled through Write and
 * deleted with the object.
 */
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace enginetest {

// A throw-away content folder for one test.
class ContentDir {
public:
    // The process id separates test programs running at once, the counter separates folders within
    // one.
    explicit ContentDir(const std::string& tag)
        : root_(std::filesystem::temp_directory_path() /
                ("pawpath_" + tag + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++))) {
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    // The error_code overload reports failure without throwing, which a destructor must not do.
    ~ContentDir() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    // A copy would delete the folder while the other object still uses it.
    ContentDir(const ContentDir&) = delete;
    ContentDir& operator=(const ContentDir&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    void Write(const std::string& relative, const std::string& text) const {
        const auto p = root_ / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }

private:
    static inline int counter_ = 0;
    std::filesystem::path root_;
};

}  // namespace enginetest
