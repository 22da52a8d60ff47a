#pragma once

// RemoveTree: removes a folder and everything below it without following links out of it.

#include <filesystem>
#include <string>

namespace kel::safe_delete {

// Removes `parent`/`name` with everything below it. Symbolic links are removed as links, never followed, and
// the walk goes through directory handles opened below `parent`, so it cannot be led out of it. Read-only
// folders are made writable first. Throws std::filesystem::filesystem_error; a missing entry is not an error.
void RemoveTree(const std::filesystem::path& parent, const std::string& name);

}  // namespace kel::safe_delete
