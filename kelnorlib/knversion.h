// Version of the utility library.
#pragma once

extern "C" {
// The library's version as major * 100 + minor.
int knLib_getVersion();
}
