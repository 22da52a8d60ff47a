#pragma once

// Strict readers and writers of the members of a save document.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace kel::save_json {

// Strict readers of one member of a save document: a missing member leaves `out` alone, a member of the wrong
// type throws std::invalid_argument naming the member and what was expected.
void ReadString(const nlohmann::ordered_json& document, std::string_view member, std::string& out);
void ReadInt32(const nlohmann::ordered_json& document, std::string_view member, int32_t& out);
void ReadStringList(const nlohmann::ordered_json& document, std::string_view member,
                    std::vector<std::string>& out);
// Throws std::invalid_argument naming the first member of `written` (a document as the writer makes it) that
// `document` lacks.
void RequireMembers(const nlohmann::ordered_json& document, const nlohmann::ordered_json& written);

// Deeper nesting than this is refused as damage: copying an ordered document is recursive, so a deep one
// read from a file would overflow the stack.
constexpr int kMaxDepth = 256;

// Parses any JSON text of at most kMaxDepth levels; throws nlohmann's parse error or std::invalid_argument.
nlohmann::ordered_json Parse(std::string_view text);

// Parses a whole save file's text; throws unless it is one JSON object.
nlohmann::ordered_json ParseObject(std::string_view text);

// Compact, or indented by four blanks in development mode. Invalid UTF-8 in a string is replaced rather than
// failing the whole save.
std::string Dump(const nlohmann::ordered_json& document, bool indented);

const char* TypeName(const nlohmann::ordered_json& value);

}  // namespace kel::save_json
