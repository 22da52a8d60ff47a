#pragma once

// InvalidCastError: a value read as another type than the one it holds.

#include <string>
#include <typeinfo>
#include <utility>

namespace kel {

// A value read as another type than the one it holds. A std::bad_cast that says which key was read.
class InvalidCastError : public std::bad_cast {
public:
    explicit InvalidCastError(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

}  // namespace kel
