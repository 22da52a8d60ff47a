#pragma once

// Atomic file writes through a temporary file, and bounded reads.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kel::atomic_file {

// The temporary file a write goes through first: "." + name + ".tmp" in the same folder.
std::filesystem::path TempPathFor(const std::filesystem::path& target);
bool IsTempName(std::string_view fileName);

// Writes `text` to a temporary file beside `target`, stamps it newer than every file in `siblings` that
// exists, flushes it to disk and renames it over `target`, so a reader sees either the old or the new file,
// never a cut-off one. Throws std::filesystem::filesystem_error.
void Write(const std::filesystem::path& target, std::string_view text,
           const std::vector<std::filesystem::path>& siblings);

// The whole text of a regular file of at most maxBytes; throws std::runtime_error (larger, not a regular
// file) or std::filesystem::filesystem_error without reading more than maxBytes + 1 bytes.
std::string ReadBounded(const std::filesystem::path& path, uintmax_t maxBytes);

}  // namespace kel::atomic_file
