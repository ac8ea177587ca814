// Helpers of the GPI entry points: guest records in and out.  A bad guest
// pointer never faults: the entry reports PMERR_INVALID_PARM (or the error
// the caller names) and fails.
#pragma once

#include <vector>

#include "guest/api.h"
#include "guest/guestmem.h"
#include "pm/gpi_state.h"

namespace os2::gpi {

template <class T> bool ReadIn(const void *p, T &out, uint32_t error = PMERR_INVALID_PARM) {
  if (p && guest::Load(p, out)) return true;
  ReportError(error);
  return false;
}

template <class T> bool WriteOut(void *p, const T &v, uint32_t error = PMERR_INVALID_PARM) {
  if (p && guest::Store(p, v)) return true;
  ReportError(error);
  return false;
}

template <class T> bool ReadArray(const void *p, int32_t n, std::vector<T> &out, uint32_t error = PMERR_INVALID_PARM) {
  if (n < 0 || n > (1 << 24)) {
    ReportError(PMERR_INV_LENGTH_OR_COUNT);
    return false;
  }
  out.resize(size_t(n));
  if (n == 0 || (p && guest::Read(out.data(), p, sizeof(T) * size_t(n)))) return true;
  ReportError(error);
  return false;
}

template <class T> bool WriteArray(void *p, const T *v, size_t n, uint32_t error = PMERR_INVALID_PARM) {
  if (n == 0 || (p && guest::Write(p, v, sizeof(T) * n))) return true;
  ReportError(error);
  return false;
}

}  // namespace os2::gpi
