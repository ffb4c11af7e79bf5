#include "autocad/batch/batchconformservices.h"

BatchConformServices& GetBatchConformServices() {
  static BatchConformServices services;
  return services;
}
