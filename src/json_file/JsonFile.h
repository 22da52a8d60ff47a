#pragma once

// A whole file read and parsed as JSON in one step, its errors naming the file.

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace kel::json_file {

// The JSON document in the file at `path`; nullopt when there is none, with `error` set to
// "<label>: cannot be opened" or "<label>: at /: expected JSON (<the parser's reason>)". `label` names the
// file to the reader (a content path, say) and need not be `path`.
std::optional<nlohmann::json> Read(const std::filesystem::path& path, const std::string& label,
                                   std::string& error);

}  // namespace kel::json_file
