#pragma once

namespace kel {

class Archetype;

// Called for each entity that the scene binding sets up in an archetype.
class IEntityConstructor {
public:
    virtual ~IEntityConstructor() = default;
    virtual void Construct(Archetype& archetype, int entryIdx) = 0;
};

}  // namespace kel
