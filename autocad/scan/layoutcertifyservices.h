// What a certifying report run asks of certification, which comes later in the order of
// building: stamping a checked layout with its watermark. The plug-in core installs the service
// at start-up (autocad/main/subsystemwiring.cpp); unset, no layout is certified. Main thread only.
#pragma once

#include <functional>
#include <optional>

#include "autocad/scan/resultrecords.h"
#include "autocad/scan/watermarkdata.h"
#include "platform/cad/dbmain.h"

struct LayoutCertifyServices {
  // Certifies the space of the database silently with the run's results in the record; the
  // placed watermark's state and record, or nothing when none was placed (unset: nothing).
  std::function<std::optional<WatermarkRecord>(AcDbDatabase* database, AcDbObjectId spaceId,
                                               const watermarkDataContainer& data)>
      certifySpace;
};
LayoutCertifyServices& GetLayoutCertifyServices();
