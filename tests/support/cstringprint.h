// How GoogleTest prints a CString in failure messages: quoted UTF-8. One definition for every
// test header that needs it.
#pragma once

#include <ostream>

#include "platform/mfc/afxstr.h"
#include "platform/win/codepage.h"

inline void PrintTo(const CString& text, std::ostream* out) { *out << '"' << nw::toUtf8(text.str()) << '"'; }
