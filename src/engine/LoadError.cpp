/*
 * Builds the message of a load error and the JSON pointer text that says where in the document it
 * arose.
 */
#include "engine/LoadError.h"

#include <vector>

namespace engine {

// The base class is initialised first, so the message reads the strings before the members move
// them away. An empty pointer is shown as a slash.
LoadError::LoadError(std::string file, std::string pointer, std::string expected)
    : std::runtime_error(file + ": at " + (pointer.empty() ? std::string("/") : pointer) + ": expected " +
                         expected),
      file_(std::move(file)),
      pointer_(std::move(pointer)),
      expected_(std::move(expected)) {}

std::string JsonPath::ToPointer() const {
    std::vector<const JsonPath*> chain;
    for (const JsonPath* p = this; p != nullptr; p = p->parent) chain.push_back(p);
    std::string out;
    // The links lead from leaf to root, so they are written in reverse. Key "a/b" followed by
    // index 2 gives "/a~1b/2"; a root without key or index adds nothing.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const JsonPath* p = *it;
        if (p->index >= 0) {
            out += '/';
            out += std::to_string(p->index);
        } else if (!p->key.empty()) {
            out += '/';
            for (char c : p->key) {
                if (c == '~')
                    out += "~0";
                else if (c == '/')
                    out += "~1";
                else
                    out += c;
            }
        }
    }
    return out;
}

}  // namespace engine
