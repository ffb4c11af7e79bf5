#include "autocad/scan/layoutcertifyservices.h"

LayoutCertifyServices& GetLayoutCertifyServices() {
  static LayoutCertifyServices services;
  return services;
}
