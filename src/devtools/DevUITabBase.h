// Base of the developer console's tabs: every hook is empty here.
#pragma once

namespace engine {
class Scene;
}

namespace kel {

enum class LoadSceneMode { Single = 0, Additive = 1 };

class DevUITabBase {
public:
    virtual ~DevUITabBase() = default;
    virtual void OnSceneUnloaded(engine::Scene& /*scene*/) {}
    virtual void OnSceneLoaded(engine::Scene& /*scene*/, LoadSceneMode /*loadSceneMode*/) {}
    // Draws the tab's content in the console's layout area, in virtual units.
    virtual void DrawTab(float /*width*/, float /*height*/) {}
    virtual void Tick() {}
    virtual void LateTick() {}
    virtual void PhysicsTick() {}
    virtual void DrawGizmos() {}
};

}  // namespace kel
