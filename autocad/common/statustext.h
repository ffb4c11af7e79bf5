// A text naming a host status for messages, such as "Acad::ErrorStatus 72".
#pragma once

#include "platform/cad/acadstrc.h"
#include "platform/mfc/afx.h"

CString ErrorStatusText(Acad::ErrorStatus status);
