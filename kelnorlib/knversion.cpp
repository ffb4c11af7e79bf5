#include "kelnorlib/knversion.h"

extern "C" int knLib_getVersion() { return 100; }
