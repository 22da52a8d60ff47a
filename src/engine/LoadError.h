#pragma once

// LoadError: a file that cannot be used, named with the JSON pointer of the place and what was expected.

#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// A scene, template or settings file that cannot be used: names the file, the JSON pointer of the place in it
// and what was expected there.
class LoadError : public std::runtime_error {
public:
    LoadError(std::string file, std::string pointer, std::string expected);

    const std::string& File() const noexcept { return file_; }
    const std::string& Pointer() const noexcept { return pointer_; }
    const std::string& Expected() const noexcept { return expected_; }

private:
    std::string file_;
    std::string pointer_;
    std::string expected_;
};

// A JSON pointer built on the stack while descending a document; turned into text only for an error.
struct JsonPath {
    const JsonPath* parent = nullptr;
    std::string_view key;
    long index = -1;

    JsonPath Child(std::string_view k) const { return JsonPath{this, k, -1}; }
    JsonPath Child(std::size_t i) const { return JsonPath{this, {}, static_cast<long>(i)}; }
    std::string ToPointer() const;
};

}  // namespace engine
