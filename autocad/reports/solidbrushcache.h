// The process-wide cache of solid brushes by colour: the same colour always gives the same
// brush, made on first use and kept until the plug-in unloads. Callers never delete a brush
// they got here. Main thread only (no lock).
#pragma once

#include "platform/ui/paintdc.h"

// The cached brush of that colour; null when no brush can be made for it.
HBRUSH GetCachedSolidBrush(COLORREF color);
// Deletes every cached brush (plug-in unload); later calls make new ones.
void ReleaseCachedSolidBrushes();
