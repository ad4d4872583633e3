#pragma once
// The OpenGL 3.3 core calls the renderer and the screenshot use, fetched through SDL from the
// current context. The prototypes only give each pointer its type; nothing calls them directly.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <string>

namespace eng::windowed {

// One call a line: the formatter would otherwise fold the list differently on every run.
// clang-format off
#define TARN_GL_FUNCTIONS(X)   \
    X(ActiveTexture)           \
    X(AttachShader)            \
    X(BindBuffer)              \
    X(BindTexture)             \
    X(BindVertexArray)         \
    X(BlendFunc)               \
    X(BufferData)              \
    X(BufferSubData)           \
    X(Clear)                   \
    X(ClearColor)              \
    X(CompileShader)           \
    X(CreateProgram)           \
    X(CreateShader)            \
    X(CullFace)                \
    X(DeleteBuffers)           \
    X(DeleteProgram)           \
    X(DeleteShader)            \
    X(DeleteTextures)          \
    X(DeleteVertexArrays)      \
    X(DepthFunc)               \
    X(DepthMask)               \
    X(DepthRange)              \
    X(Disable)                 \
    X(DrawArrays)              \
    X(DrawElements)            \
    X(DrawElementsInstanced)   \
    X(Enable)                  \
    X(EnableVertexAttribArray) \
    X(Finish)                  \
    X(FrontFace)               \
    X(GenBuffers)              \
    X(GenTextures)             \
    X(GenVertexArrays)         \
    X(GetError)                \
    X(GetIntegerv)             \
    X(GetProgramInfoLog)       \
    X(GetProgramiv)            \
    X(GetShaderInfoLog)        \
    X(GetShaderiv)             \
    X(GetString)               \
    X(GetUniformLocation)      \
    X(LinkProgram)             \
    X(PixelStorei)             \
    X(ReadBuffer)              \
    X(ReadPixels)              \
    X(Scissor)                 \
    X(ShaderSource)            \
    X(TexImage2D)              \
    X(TexParameteri)           \
    X(Uniform1f)               \
    X(Uniform1i)               \
    X(Uniform3f)               \
    X(Uniform4f)               \
    X(UniformMatrix3fv)        \
    X(UniformMatrix4fv)        \
    X(UseProgram)              \
    X(VertexAttribDivisor)     \
    X(VertexAttribPointer)     \
    X(Viewport)
// clang-format on

struct GlFunctions {
#define TARN_GL_MEMBER(name) decltype(&::gl##name) name = nullptr;
    TARN_GL_FUNCTIONS(TARN_GL_MEMBER)
#undef TARN_GL_MEMBER

    // Fills every pointer from the current GL context; on failure names the missing function.
    bool load(std::string& error);
};

}  // namespace eng::windowed
