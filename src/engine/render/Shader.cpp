/*
 * Builds a GL program from vertex and fragment source and owns it until destruction. The
 * constructor compiles both stages, links them and throws std::runtime_error with the driver's log
 * if a step fails, so a constructed Shader holds a linked program. Use must come before setting
 * uniforms with glUniform calls, which act on the current program.
 */
#include "engine/render/Shader.h"

#include <optional>
#include <stdexcept>

#include <epoxy/gl.h>

namespace engine {

namespace {

// The driver's log when `object` (a shader or a program: GL queries both alike) is not at `status`.
std::optional<std::string> FailureLog(GLuint object, GLenum status, PFNGLGETSHADERIVPROC getStatus,
                                      PFNGLGETSHADERINFOLOGPROC getLog) {
    GLint ok = 0;
    getStatus(object, status, &ok);
    if (ok) return std::nullopt;
    // A longer log is cut to 2047 characters plus the terminator.
    char log[2048] = {};
    getLog(object, sizeof log, nullptr, log);
    return std::string(log);
}

GLuint Compile(const std::string& name, GLenum stage, const char* source) {
    GLuint s = glCreateShader(stage);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    if (auto log = FailureLog(s, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog)) {
        // The log is already copied, so the shader can go before the throw.
        glDeleteShader(s);
        throw std::runtime_error("Shader '" + name + "' " +
                                 (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " stage: " + *log);
    }
    return s;
}

}  // namespace

Shader::Shader(const char* name, const char* vertexSource, const char* fragmentSource) : name_(name) {
    GLuint vs = Compile(name_, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = 0;
    try {
        fs = Compile(name_, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the vertex shader is freed
        // here.
        glDeleteShader(vs);
        throw;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Still attached, the shaders are only marked now and go with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    if (auto log = FailureLog(program_, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog)) {
        glDeleteProgram(program_);
        program_ = 0;
        throw std::runtime_error("Shader '" + name_ + "' link: " + *log);
    }
}

Shader::~Shader() {
    if (program_) glDeleteProgram(program_);
}

void Shader::Use() const {
    glUseProgram(program_);
}

int Shader::Uniform(const char* name) const {
    // Gives -1 for a name that is not an active uniform; glUniform calls ignore that location.
    return glGetUniformLocation(program_, name);
}

}  // namespace engine
