#pragma once

// What the player did in the running level: the win card's taps, bumps and stars.
namespace game {

struct LevelScore {
    int taps = 0;   // taps that set a dog walking
    int bumps = 0;  // times a dog ran into something and jumped back
};

// Tag: this dog's current jump back has been counted as a bump.
struct BumpCountedComp {};

}  // namespace game
