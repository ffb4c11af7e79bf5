// The class library's common dialogs: file open and save, folder picker, colour picker.
#pragma once

#include "platform/ui/colordialog.h"
#include "platform/ui/filedialog.h"
