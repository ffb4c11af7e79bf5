/*
 * Hands out the one process-wide services object, built on first use.
 */
#include "autocad/conform/conformservices.h"

ConformServices& GetConformServices() {
  static ConformServices services;
  return services;
}
