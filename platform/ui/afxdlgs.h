// The class library's common dialogs: file open and save, folder picker.
#pragma once

#include "platform/ui/filedialog.h"
