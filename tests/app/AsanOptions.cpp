// Mesa's GL drivers leak at process exit; leak reports would drown the renderer's tests, so this
// suite alone runs without leak detection (the sanitizers' other checks stay on).
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
