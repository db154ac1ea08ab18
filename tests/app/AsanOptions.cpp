// The renderer's tests run with leak detection on. Mesa's GL drivers keep some of their own
// allocations until the process ends; gl-driver-leaks.supp names the driver's libraries alone, so a
// leak of our own (a buffer, a texture's pixels, a font) still fails the suite.
#include <dlfcn.h>
#include <link.h>

#include <string>

extern "C" const char* __asan_default_options() { return "detect_leaks=1"; }
extern "C" const char* __lsan_default_options() { return "suppressions=" MC_LSAN_SUPPRESSIONS ":print_suppressions=0"; }

namespace {

// The driver's libraries stay loaded until the process ends: the leak check runs at exit, and the
// frames of a library unloaded before it have no name that a suppression could match.
const bool kDriverKept = [] {
    for (const char* library : {"libEGL.so.1", "libGLESv2.so.2", "libglapi.so.0"})
        ::dlopen(library, RTLD_NOW | RTLD_NODELETE);
    void* mesa = ::dlopen("libEGL_mesa.so.0", RTLD_NOW | RTLD_NODELETE);
    link_map* map = nullptr;
    if (mesa && ::dlinfo(mesa, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name) {
        // The software rasteriser sits in dri/ beside Mesa's EGL.
        std::string folder = map->l_name;
        folder.resize(folder.rfind('/') + 1);
        ::dlopen((folder + "dri/swrast_dri.so").c_str(), RTLD_NOW | RTLD_NODELETE);
    }
    return true;
}();

}  // namespace
