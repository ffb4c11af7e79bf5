/*
 * Compares two doubles by the operation text given, with no tolerance, so "=" holds only for
 * exactly equal values.
 */
#include "autocad/scan/comparebyoperation.h"

bool CompareByOperation(double actual, double compareTo, const CString& operation) {
  if (operation == L"<") return actual < compareTo;
  if (operation == L"<=") return actual <= compareTo;
  if (operation == L">") return actual > compareTo;
  if (operation == L">=") return actual >= compareTo;
  if (operation == L"=") return actual == compareTo;
  if (operation == L"!=") return actual != compareTo;
  return false;
}
