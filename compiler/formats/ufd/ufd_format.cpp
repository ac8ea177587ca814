/*
 * Turns a value code into the rule for stepping over its value. The byte count means something
 * only with kFixed, and a code without a case yields kNone, so its value cannot be skipped.
 */
#include "formats/ufd/ufd_format.h"

namespace tv::ufd {

ValueWidth WidthOf(uint8_t code) {
  switch (code) {
    case 1: case 4: case 10: case 24: return {Width::kFixed, 1};
    case 2: case 5: case 11: return {Width::kFixed, 2};
    case 3: case 6: case 7: case 12: case 16: case 18: case 22: return {Width::kFixed, 4};
    case 8: return {Width::kFixed, 8};
    case 9: return {Width::kFixed, 10};
    case 13: return {Width::kShortString, 0};
    case 14: return {Width::kZString, 0};
    case 15: case 25: return {Width::kCounted, 0};
    case 17: return {Width::kFixed, 32};
    case 19: case 20: return {Width::kFixed, 12};
    default: return {Width::kNone, 0};
  }
}

}  // namespace tv::ufd
