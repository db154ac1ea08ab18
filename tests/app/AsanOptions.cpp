// The renderer's tests run with leak detection on. Mesa's GL drivers keep some of their own
// allocations until the process ends; gl-driver-leaks.supp names the driver's libraries alone, so a
// leak of our own (a buffer, a texture's pixels, a font) still fails the suite.
extern "C" const char* __asan_default_options() { return "detect_leaks=1"; }
extern "C" const char* __lsan_default_options() { return "suppressions=" MC_LSAN_SUPPRESSIONS ":print_suppressions=0"; }
