// The class library's non-UI core in one include, as its own afx.h offers it: strings,
// CObject, the collections, exceptions, files, archives and times.
#pragma once

#include "platform/mfc/afxobj.h"
#include "platform/mfc/afxstr.h"
#include "platform/mfc/afxcoll.h"
#include "platform/mfc/afxexcept.h"
#include "platform/mfc/afxfile.h"
#include "platform/mfc/afxstdio.h"
#include "platform/mfc/afxarch.h"
