/*
 * Parses save text under a depth limit, reads single members with strict type checks and writes
 * documents back as text. The readers share Member for the lookup and Expected for the error, so a
 * wrong type is reported in the same form everywhere. Each reader assigns its output only after
 * the checks have passed, so a throw leaves the old value in place.
 */
#include "save/SaveJson.h"

#include <limits>
#include <stdexcept>

namespace kel::save_json {
namespace {

// The pointer refers into document and is valid only while that lives unchanged. Null means the
// member is absent; a JSON null gives a real pointer and then fails the type check.
const nlohmann::ordered_json* Member(const nlohmann::ordered_json& document, std::string_view member) {
    auto it = document.find(member);
    return it == document.end() ? nullptr : &*it;
}

[[noreturn]] void Expected(std::string_view member, std::string_view expected,
                           const nlohmann::ordered_json& got) {
    throw std::invalid_argument("member '" + std::string(member) + "': expected " + std::string(expected) +
                                ", found " + TypeName(got));
}

}  // namespace

// type_name() says just "number" for every number, so the two kinds are told apart first. The
// stored kind counts, not the value: 1.0 is a number with a fraction.
const char* TypeName(const nlohmann::ordered_json& value) {
    if (value.is_number_integer()) return "integer";
    if (value.is_number_float()) return "number with a fraction";
    return value.type_name();
}

void ReadString(const nlohmann::ordered_json& document, std::string_view member, std::string& out) {
    const auto* value = Member(document, member);
    if (value == nullptr) return;
    if (!value->is_string()) Expected(member, "a string", *value);
    out = value->get<std::string>();
}

void ReadInt32(const nlohmann::ordered_json& document, std::string_view member, int32_t& out) {
    const auto* value = Member(document, member);
    if (value == nullptr) return;
    constexpr auto kMin = std::numeric_limits<int32_t>::min();
    constexpr auto kMax = std::numeric_limits<int32_t>::max();
    // is_number_integer() is true for unsigned values as well, so these are handled first.
    // 2147483648 is one above kMax and is refused here; read as int64_t, a value near the top of
    // uint64_t would turn negative and be reported or accepted wrongly.
    if (value->is_number_unsigned()) {
        auto v = value->get<uint64_t>();
        if (v > static_cast<uint64_t>(kMax)) Expected(member, "a 32-bit integer", *value);
        out = static_cast<int32_t>(v);
        return;
    }
    if (!value->is_number_integer()) Expected(member, "a 32-bit integer", *value);
    auto v = value->get<int64_t>();
    if (v < kMin || v > kMax) Expected(member, "a 32-bit integer", *value);
    out = static_cast<int32_t>(v);
}

void ReadStringList(const nlohmann::ordered_json& document, std::string_view member,
                    std::vector<std::string>& out) {
    const auto* value = Member(document, member);
    if (value == nullptr) return;
    if (!value->is_array()) Expected(member, "an array of strings", *value);
    // Filled apart from out, so a bad element halfway does not leave a partial list.
    std::vector<std::string> list;
    list.reserve(value->size());
    for (size_t i = 0; i < value->size(); ++i) {
        const auto& element = (*value)[i];
        // The index goes into the name, so a number in third place is reported as member
        // 'keys[2]'.
        if (!element.is_string())
            Expected(std::string(member) + "[" + std::to_string(i) + "]", "a string", element);
        list.push_back(element.get<std::string>());
    }
    out = std::move(list);
}

// Checks presence at the top level only; types are left to the readers, and extra members in
// document are ignored.
void RequireMembers(const nlohmann::ordered_json& document, const nlohmann::ordered_json& written) {
    for (const auto& [member, value] : written.items())
        if (!document.contains(member))
            throw std::invalid_argument("member '" + member + "' is missing, expected " + TypeName(value) +
                                        " as in every file the game writes");
}

nlohmann::ordered_json Parse(std::string_view text) {
    using Event = nlohmann::ordered_json::parse_event_t;
    // The outermost container reports depth 0, so 256 nested levels pass and the 257th throws.
    // Throwing from the callback stops the parse before the deeper levels are built.
    auto limitDepth = [](int depth, Event event, nlohmann::ordered_json&) {
        if ((event == Event::object_start || event == Event::array_start) && depth >= kMaxDepth)
            throw std::invalid_argument("nested deeper than " + std::to_string(kMaxDepth) + " levels");
        return true;
    };
    return nlohmann::ordered_json::parse(text, limitDepth);
}

nlohmann::ordered_json ParseObject(std::string_view text) {
    // Tested first to give a clearer message than the parser's syntax error.
    if (text.empty()) throw std::invalid_argument("the file is empty, expected a JSON object");
    auto document = Parse(text);
    if (!document.is_object())
        throw std::invalid_argument(std::string("expected a JSON object, found ") + TypeName(document));
    return document;
}

std::string Dump(const nlohmann::ordered_json& document, bool indented) {
    return document.dump(indented ? 4 : -1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace kel::save_json
