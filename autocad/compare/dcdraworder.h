// The draw order of a copied element: the elements that overlap the source element keep their
// relative draw order in the target, found there through the compare data's matches. Main
// thread only.
#pragma once

#include "platform/mfc/afxstr.h"

class DcEngine;

// False without engine, for a drawing that is not open or an empty source handle; true
// otherwise (nothing changes when the source element overlaps nothing).
bool DcCopyDrawOrder(DcEngine* engine, const CString& handleOne, const CString& handleTwo, const CString& layoutName,
                     bool oneToTwo);
