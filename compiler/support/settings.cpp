// The settings before any option is applied.
#include "support/settings.h"

namespace tv {

Settings DefaultSettings() {
  Settings s;
  s.switches['I'] = 1;  // I/O checking on
  s.switches['O'] = 1;  // optimise all
  s.switches['A'] = 1;  // alignment
  return s;
}

}  // namespace tv
