// Codes of the platform's C interface beyond the result types of adsdef.h: input-control flags
// of acedInitGet, results of external LISP functions, and the file-dialog flags.
#pragma once

#include "platform/cad/adsdef.h"

// acedInitGet flags: what the next prompt refuses or accepts.
constexpr int RSG_NONULL = 0x0001;   // Enter is refused
constexpr int RSG_NOZERO = 0x0002;   // zero is refused
constexpr int RSG_NONEG = 0x0004;    // negative numbers are refused
constexpr int RSG_NOLIM = 0x0008;    // points outside the limits are accepted
constexpr int RSG_GETZ = 0x0010;     // points keep their Z
constexpr int RSG_DASH = 0x0020;     // rubber band dashed (no effect here)
constexpr int RSG_2D = 0x0040;       // distances ignore Z
constexpr int RSG_OTHER = 0x0080;    // any text is accepted (returned as RTKWORD)

// Results of a function registered with acedRegFunc.
constexpr int RSRSLT = 1;  // returned its value (acedRetXxx)
constexpr int RSERR = 3;   // failed

// acedGetFileD / acedGetFileNavDialog flags (those this host interprets).
constexpr int NW_FILED_SAVE = 0x0001;         // a save dialog (file may be new)
constexpr int NW_FILED_ANY_EXTENSION = 0x0004;
constexpr int NW_FILED_NO_OVERWRITE_WARNING = 0x0020;  // a save dialog takes an existing file without asking
constexpr int NW_FILED_MULTIPLE = 0x1000;     // several files may be chosen

using ads_matrix = ads_real[4][4];
