/*
 * Wraps one value of type T in a small JSON object and reads it back without lenient conversions.
 * FromJson checks the shape of the object and hands its member to entry_json::Read, which picks
 * its checks from T at compile time. A mismatch leaves as std::invalid_argument, which
 * GameSave::Get logs and answers with the default value.
 */
#pragma once

// EntryData<T>: one stored game-save value as JSON, read strictly.

#include <concepts>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace kel {

namespace entry_json {

// bool is tested before the integers because std::is_integral_v<bool> is true.
template <class T>
const char* Label() {
    if constexpr (std::is_same_v<T, bool>)
        return "a boolean";
    else if constexpr (std::is_integral_v<T>)
        return "an integer";
    else if constexpr (std::is_floating_point_v<T>)
        return "a number";
    else if constexpr (std::is_same_v<T, std::string>)
        return "a string";
    else
        return "a value";
}

// Strict: text is not a number, 7.5 is not an integer, 300 is not an 8-bit integer.
template <class T>
T Read(const nlohmann::ordered_json& value) {
    // Builds the exception and leaves the throw to the caller. Reading 7.5 as an integer gives
    // "expected an integer, found number with a fraction".
    auto expected = [&]() {
        return std::invalid_argument(
            std::string("expected ") + Label<T>() + ", found " +
            (value.is_number_float() ? "number with a fraction" : value.type_name()));
    };
    if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean()) throw expected();
        return value.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        // The parser stores a number without a minus sign as unsigned. Testing that first keeps
        // values above the int64_t range from wrapping negative: 300 read as int8_t is compared
        // with 127 and refused.
        if (value.is_number_unsigned()) {
            auto v = value.get<uint64_t>();
            if (v > static_cast<uint64_t>(std::numeric_limits<T>::max())) throw expected();
            return static_cast<T>(v);
        }
        if (!value.is_number_integer()) throw expected();
        auto v = value.get<int64_t>();
        // Parsed text gets here only with a minus sign: -129 is below the int8_t minimum of -128,
        // and an unsigned T refuses -1.
        if constexpr (std::is_signed_v<T>) {
            if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
                v > static_cast<int64_t>(std::numeric_limits<T>::max()))
                throw expected();
        } else {
            if (v < 0) throw expected();
        }
        return static_cast<T>(v);
    } else if constexpr (std::is_floating_point_v<T>) {
        // Whole numbers pass too, so 7 reads as 7.0.
        if (!value.is_number()) throw expected();
        return value.get<T>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!value.is_string()) throw expected();
        return value.get<std::string>();
    } else {
        // Other types use their nlohmann conversion. The library's own exceptions are not
        // std::invalid_argument, so they pass through FromJson without its prefix.
        return value.get<T>();
    }
}

}  // namespace entry_json

// One stored game-save value; its JSON text is {"data":<value>}.
template <class T>
struct EntryData {
    T data{};

    EntryData() = default;
    explicit EntryData(T value) : data(std::move(value)) {}

    nlohmann::ordered_json ToJson() const {
        nlohmann::ordered_json document = nlohmann::ordered_json::object();
        document["data"] = data;
        return document;
    }

    static EntryData FromJson(const nlohmann::ordered_json& document) {
        if (!document.is_object()) throw std::invalid_argument("expected a JSON object with member 'data'");
        auto it = document.find("data");
        if (it == document.end()) throw std::invalid_argument("member 'data' is missing");
        try {
            return EntryData(entry_json::Read<T>(*it));
        } catch (const std::invalid_argument& e) {
            throw std::invalid_argument(std::string("member 'data': ") + e.what());
        }
    }

    static const char* TypeLabel() { return entry_json::Label<T>(); }
};

}  // namespace kel
