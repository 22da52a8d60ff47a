// A whole file read as JSON: the document, or an error naming the file by its label and saying what was
// expected.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "json_file/JsonFile.h"

namespace kel::json_file {
namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own under the system's temporary directory and removes it
// afterwards.
class JsonFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        dir_ = fs::temp_directory_path() / ("pawpath_json_file_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        // The overload with an error code does not throw, so a failed clean-up cannot fail the
        // test.
        fs::remove_all(dir_, ec);
    }
    fs::path Write(const std::string& text) {
        const fs::path path = dir_ / "file.json";
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the path is returned. A second call in the same test replaces the file.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        return path;
    }
    fs::path dir_;
};

TEST_F(JsonFileTest, ReadsTheDocument) {
    std::string error;
    const auto doc = Read(Write(R"({"levels": ["a", 2]})"), "levels/levels.json", error);
    ASSERT_TRUE(doc) << error;
    EXPECT_EQ(*doc, nlohmann::json::parse(R"({"levels": ["a", 2]})"));
    EXPECT_TRUE(error.empty());
}

TEST_F(JsonFileTest, FailuresNameTheFileByItsLabel) {
    struct Case {
        const char* name;
        const char* text;  // null: no file at all
        std::string says;
    };
    // Each text is the start of the message. It stops at the opening bracket, which leaves the
    // parser's own wording after it free to differ.
    const std::vector<Case> cases = {
        {"missing", nullptr, "levels/L.json: cannot be opened"},
        {"empty", "", "levels/L.json: at /: expected JSON ("},
        {"cut off", R"({"objects": [)", "levels/L.json: at /: expected JSON ("},
        {"number beyond a double", R"({"x": 1e400})", "levels/L.json: at /: expected JSON ("},
    };
    for (const Case& c : cases) {
        // none.json is never written, so the null case meets a path without a file. An empty text,
        // in contrast, creates an empty file.
        const fs::path path = c.text ? Write(c.text) : dir_ / "none.json";
        std::string error;
        EXPECT_FALSE(Read(path, "levels/L.json", error)) << c.name;
        // rfind with position 0 can match at the very start alone, which makes this a test for a
        // prefix.
        EXPECT_EQ(error.rfind(c.says, 0), 0u) << c.name << ": " << error;
        // The real path differs from run to run and must not show up in the message.
        EXPECT_EQ(error.find(path.string()), std::string::npos) << c.name << ": the label names the file";
    }
}

}  // namespace
}  // namespace kel::json_file
