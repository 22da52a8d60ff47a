/*
 * Lets scene loading and saving handle unbounded currency amounts as a field type. FromJson and
 * ToJson mirror each other: numbers where 64 bits are enough, digit strings beyond that.
 */
#pragma once

// Scene files give currency amounts as JSON integers, or as strings of decimal digits for amounts beyond
// what a JSON integer holds.

#include <string>

#include "engine/FieldTable.h"
#include "ui/CurrencyComps.h"

namespace engine {

template <>
struct FieldTraits<kel::CurrencyAmount> {
    static constexpr const char* kName = "integer";
    static void FromJson(kel::CurrencyAmount& v, const Json& j, const JsonPath& p, LoadContext& ctx) {
        // Tested before the signed case, because is_number_integer also holds for unsigned numbers
        // and int64 cannot take the upper half of their range.
        if (j.is_number_unsigned()) {
            v = j.get<std::uint64_t>();
        } else if (j.is_number_integer()) {
            v = j.get<std::int64_t>();
        } else if (j.is_string()) {
            const std::string& s = j.get_ref<const std::string&>();
            // Skips one leading minus. Text with nothing after it, such as "" or "-", has size
            // equal to digits and is refused.
            const std::size_t digits = !s.empty() && s[0] == '-' ? 1 : 0;
            if (s.size() == digits || s.size() > 4096 ||
                s.find_first_not_of("0123456789", digits) != std::string::npos)
                ctx.Fail(p, "an integer or a string of decimal digits, got \"" + s.substr(0, 40) + "\"");
            v = kel::CurrencyAmount(s);
        } else {
            ctx.Fail(p, std::string("an integer, got ") + std::string(detail::JsonTypeName(j)));
        }
    }
    static Json ToJson(const kel::CurrencyAmount& v) {
        // 9223372036854775807 is still written as a number; one more becomes a string.
        if (v >= std::numeric_limits<std::int64_t>::min() && v <= std::numeric_limits<std::int64_t>::max())
            return v.convert_to<std::int64_t>();
        return v.str();
    }
    static void Copy(kel::CurrencyAmount& d, const kel::CurrencyAmount& s, const CloneContext&) { d = s; }
};

}  // namespace engine
