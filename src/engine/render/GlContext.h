#pragma once

// GlContext: which GL context is live, so GPU objects are deleted only under their own context.

#include <cstdint>

namespace engine {

// Tracks which GL context is live, so GPU objects made under one context are only deleted while it exists.
// Each context made by a Window gets a new generation; 0 means no context.
class GlContext {
public:
    static uint64_t CurrentGeneration() { return current_; }
    static bool Alive(uint64_t generation) { return generation != 0 && generation == current_; }

    // Used by Window only.
    static uint64_t BeginNew() { return current_ = ++counter_; }
    static void End() { current_ = 0; }

private:
    static inline uint64_t current_ = 0;
    static inline uint64_t counter_ = 0;
};

}  // namespace engine
