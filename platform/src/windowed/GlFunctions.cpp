/*
 * Looks up the listed OpenGL calls through SDL, which needs a current context, and stops at the
 * first one not found.
 */
#include "GlFunctions.h"

#include <SDL.h>

namespace eng::windowed {

bool GlFunctions::load(std::string& error) {
#define TARN_GL_LOAD(name)                                                      \
    name = reinterpret_cast<decltype(name)>(SDL_GL_GetProcAddress("gl" #name)); \
    if (!name) {                                                                \
        error = "OpenGL function gl" #name " is missing from the driver";       \
        return false;                                                           \
    }
    // Expands to one lookup and check per listed name, in list order.
    TARN_GL_FUNCTIONS(TARN_GL_LOAD)
#undef TARN_GL_LOAD
    return true;
}

}  // namespace eng::windowed
