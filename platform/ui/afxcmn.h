// The class library's common controls: image list, list view, tree view, tab control, progress
// bar, track bar, spin button and rich edit.
#pragma once

#include "platform/ui/imagelist.h"
#include "platform/ui/listctrl.h"
#include "platform/ui/progressctrl.h"
#include "platform/ui/richedit.h"
#include "platform/ui/sliderctrl.h"
#include "platform/ui/spinbuttonctrl.h"
#include "platform/ui/tabctrl.h"
#include "platform/ui/treectrl.h"
