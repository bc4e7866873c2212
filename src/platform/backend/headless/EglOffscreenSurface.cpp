#include "platform/backend/headless/EglOffscreenSurface.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace platform {

namespace {
std::string EglError(const char* step) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s failed (EGL error 0x%04x)", step, unsigned(eglGetError()));
    return buf;
}
// The driver's libraries stay loaded until the process ends. The EGL loader unloads them at
// exit, and what the driver keeps for the whole process would then read as leaked to the leak
// checker, with no library left to name in its report.
void KeepDriverLoaded() {
    std::vector<std::string> driver;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            const char* name = info->dlpi_name;
            if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "libEGL_mesa") ||
                         std::strstr(name, "libgallium") || std::strstr(name, "libglapi")))
                static_cast<std::vector<std::string>*>(out)->push_back(name);
            return 0;
        },
        &driver);
    // RTLD_NOLOAD: only a library already there; the handle is kept on purpose.
    for (auto& lib : driver)
        dlopen(lib.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

} // namespace

std::unique_ptr<EglOffscreenSurface> EglOffscreenSurface::Create(std::string& error) {
    // Without this, Mesa may try a display server first and fail on headless machines.
    setenv("EGL_PLATFORM", "surfaceless", 0);
    const char* clientExts = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!clientExts || !std::strstr(clientExts, "EGL_MESA_platform_surfaceless")) {
        error = "EGL_MESA_platform_surfaceless is not available";
        return nullptr;
    }
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        error = "eglGetPlatformDisplayEXT is missing";
        return nullptr;
    }
    EGLDisplay dpy = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (dpy == EGL_NO_DISPLAY) {
        error = EglError("eglGetPlatformDisplayEXT");
        return nullptr;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(dpy, &major, &minor)) {
        error = EglError("eglInitialize");
        return nullptr;
    }
    KeepDriverLoaded();
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT,
                                    EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(dpy, configAttribs, &config, 1, &count) || count < 1) {
        error = EglError("eglChooseConfig (pbuffer, GLES 3)");
        eglTerminate(dpy);
        return nullptr;
    }
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        error = EglError("eglBindAPI");
        eglTerminate(dpy);
        return nullptr;
    }
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext ctx = eglCreateContext(dpy, config, EGL_NO_CONTEXT, contextAttribs);
    if (ctx == EGL_NO_CONTEXT) {
        error = EglError("eglCreateContext (GLES 3.0)");
        eglTerminate(dpy);
        return nullptr;
    }
    // A tiny pbuffer keeps drivers happy that dislike surfaceless makes-current; we draw to FBOs.
    const EGLint pbufferAttribs[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(dpy, config, pbufferAttribs);
    if (!eglMakeCurrent(dpy, surface, surface, ctx)) {
        error = EglError("eglMakeCurrent");
        if (surface != EGL_NO_SURFACE) eglDestroySurface(dpy, surface);
        eglDestroyContext(dpy, ctx);
        eglTerminate(dpy);
        return nullptr;
    }
    std::unique_ptr<EglOffscreenSurface> s(new EglOffscreenSurface);
    s->_display = dpy;
    s->_context = ctx;
    s->_surface = surface;
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    s->_description = std::string(version ? version : "?") + " / " + (renderer ? renderer : "?");
    return s;
}

EglOffscreenSurface::~EglOffscreenSurface() {
    EGLDisplay dpy = static_cast<EGLDisplay>(_display);
    eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (_surface) eglDestroySurface(dpy, static_cast<EGLSurface>(_surface));
    eglDestroyContext(dpy, static_cast<EGLContext>(_context));
    eglTerminate(dpy);
    // The thread's own EGL state (its current API and context binding) goes too.
    eglReleaseThread();
}

std::unique_ptr<GraphicsSurface> CreateEglOffscreen(std::string& error) {
    return EglOffscreenSurface::Create(error);
}

} // namespace platform
