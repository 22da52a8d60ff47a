/*
 * Loads a whole file into memory and parses it, turning a failed open or a parser exception into
 * nullopt and a message.
 */
#include "json_file/JsonFile.h"

#include <fstream>
#include <sstream>

namespace kel::json_file {

std::optional<nlohmann::json> Read(const std::filesystem::path& path, const std::string& label,
                                   std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = label + ": cannot be opened";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        // On success error is left untouched, so callers must test the returned optional, not the
        // string.
        return nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::exception& e) {  // syntax errors, and numbers beyond a double's range
        error = label + ": at /: expected JSON (" + e.what() + ")";
        return std::nullopt;
    }
}

}  // namespace kel::json_file
