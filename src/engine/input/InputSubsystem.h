#pragma once

// InputSubsystem: retires each frame's input at the end of the frame.

#include "engine/Subsystem.h"

namespace engine {

class Input;

// Retires each frame's input at the end of the frame (ended touches go, down/up flags clear). Events reach
// the Input through the event pump's listener, which the window owner adds.
class InputSubsystem final : public Subsystem {
public:
    explicit InputSubsystem(Input& input) : input_(input) {}
    InputSubsystem();  // on Input::Instance()
    ~InputSubsystem() override;
    const char* Name() const override { return "input"; }
    int Order() const override { return 1000; }  // after the renderer's EndFrame
    void Startup(Engine& engine) override;
    void Shutdown(Engine& engine) override;
    void EndFrame() override;

    // The input of the running engine's input subsystem (the one added last), or Input::Instance() when none
    // runs: what code that reads the mouse directly should read.
    static Input& Active();

private:
    Input& input_;
};

}  // namespace engine
