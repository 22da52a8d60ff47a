#pragma once

// Shader: a linked GL program and its uniform look-up.

#include <string>

namespace engine {

// A linked GL program; throws std::runtime_error with the compiler's log when a stage fails.
class Shader {
public:
    Shader(const char* name, const char* vertexSource, const char* fragmentSource);
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    void Use() const;
    int Uniform(const char* name) const;
    unsigned GetProgram() const { return program_; }

private:
    std::string name_;
    unsigned program_ = 0;
};

}  // namespace engine
