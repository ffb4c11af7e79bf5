// Leak checking of test programs that draw text: fontconfig (2.14) loses a few hundred bytes
// while it parses the system's font configuration, once per process, out of our reach. The
// sanitizer asks the program for its suppressions through this hook.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
