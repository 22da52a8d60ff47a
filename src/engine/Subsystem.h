#pragma once

// Subsystem: a plug-in of the frame loop and the hooks the engine calls on it.

namespace engine {

class Engine;
class Scene;

// A plug-in of the frame loop (physics, rendering, audio, input). The engine calls the hooks of every added
// subsystem in ascending Order(), then in order of addition:
//   BeginFrame      before anything else in a frame (event and input polling)
//   FixedStep(dt)   once per fixed step, after the components' FixedUpdate of that step (physics)
//   AfterUpdate     after the components' Update
//   AfterLateUpdate after the components' LateUpdate, before end-of-frame destruction
//   Render          after end-of-frame destruction (rendering, audio mixing)
//   EndFrame        last in a frame (buffer swap, frame pacing helpers)
//   SceneUnloading  before the objects of the active scene are destroyed by a scene load
//   SceneLoaded     after a loaded scene has become active and its objects have woken
class Subsystem {
public:
    // A subsystem destroyed while still added leaves the engine's list (without Shutdown), so the engine
    // never calls into a dead object.
    virtual ~Subsystem();
    virtual const char* Name() const = 0;
    virtual int Order() const { return 0; }

    virtual void Startup(Engine& /*engine*/) {}
    virtual void Shutdown(Engine& /*engine*/) {}
    virtual void BeginFrame() {}
    virtual void FixedStep(float /*dt*/) {}
    virtual void AfterUpdate() {}
    virtual void AfterLateUpdate() {}
    virtual void Render() {}
    virtual void EndFrame() {}
    virtual void SceneUnloading(Scene& /*scene*/) {}
    virtual void SceneLoaded(Scene& /*scene*/) {}
};

}  // namespace engine
