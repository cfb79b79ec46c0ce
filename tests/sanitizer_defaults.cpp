// Leaks the checker leaves out: the D-Bus library keeps its global data for
// the life of the process, as SDL's video opens it and never shuts it down.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif
