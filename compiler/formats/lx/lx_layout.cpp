/*
 * Turns an image into a plan of numbered objects: code, data, then one per resource file. Each
 * object is first given its sizes, base and flags on its own; a final pass over the finished list
 * then assigns page numbers and file units, since these depend on all objects before it. The plan
 * points into the image's byte vectors, so the image must outlive it unchanged.
 */
#include "formats/lx/lx_layout.h"

#include <string>

#include "formats/lx/lx_write_failure.h"
#include "formats/lx/lx_format.h"

namespace tv::lx {

namespace {

// Computed in 64 bits so that a size near 4 GB does not wrap. Size 0 gives no pages, 0x5003 gives
// 6.
uint32_t PagesFor(uint32_t size) { return uint32_t((uint64_t(size) + kPageSize - 1) / kPageSize); }

uint32_t CheckedSize(uint64_t size, const char *what) {
  if (size > 0xFFFFFFFFu) FailInternal(std::string(what) + " exceeds 4 GB");
  return uint32_t(size);
}

LxObjectPlan CodeObject(const LxImage &image) {
  LxObjectPlan code;
  code.storedSize = CheckedSize(image.code.size(), "Code object");
  code.virtualSize = code.storedSize;
  code.base = kCodeBase;
  code.flags = kObjRead | kObjExecute | kObjBig;
  code.bytes = image.code.data();
  return code;
}

LxObjectPlan DataObject(const LxImage &image, const LxObjectPlan &code) {
  LxObjectPlan data;
  data.storedSize = CheckedSize(image.data.size(), "Data object");
  // The first cast makes the whole sum 64-bit, so CheckedSize sees an overflow instead of a
  // wrapped value.
  data.virtualSize = CheckedSize(uint64_t(image.stackSize) + data.storedSize + image.uninitSize,
                                 "Data object");
  data.base = image.dataBase ? image.dataBase : DefaultDataBase(code.virtualSize);
  // A base exactly at the end of the code is accepted.
  if (uint64_t(data.base) < uint64_t(kCodeBase) + code.virtualSize)
    FailInternal("Data object overlaps the code object");
  data.flags = kObjRead | kObjWrite | kObjBig | (image.sharedData ? kObjShared : 0);
  data.bytes = image.data.data();
  return data;
}

LxObjectPlan ResourceObject(const LxResourceFile &file) {
  LxObjectPlan res;
  res.storedSize = CheckedSize(file.data.size(), "Resource object");
  res.virtualSize = res.storedSize;
  res.base = 0;
  res.flags = kObjRead | kObjResource | kObjDiscardable | kObjShared | kObjBig;
  res.bytes = file.data.data();
  return res;
}

// Numbers the pages and places each object's first page at the first unit
// at or after the end of the previous object's stored bytes.
void PlacePages(LxLayout &layout) {
  uint64_t nextUnit = 0;
  uint32_t nextPage = 1;
  for (LxObjectPlan &object : layout.objects) {
    object.pageCount = PagesFor(object.storedSize);
    object.firstPage = nextPage;
    object.firstUnit = CheckedSize(nextUnit, "Executable");
    nextPage += object.pageCount;
    nextUnit += (uint64_t(object.storedSize) + kPageUnit - 1) / kPageUnit;
  }
  layout.pageCount = nextPage - 1;
}

}  // namespace

// The index must be below the object's page count, otherwise the subtraction wraps.
uint32_t PageDataSize(const LxObjectPlan &object, uint32_t index) {
  uint32_t start = index * kPageSize;
  uint32_t rest = object.storedSize - start;
  return rest < kPageSize ? rest : kPageSize;
}

LxLayout PlanLayout(const LxImage &image) {
  LxLayout layout;
  layout.objects.push_back(CodeObject(image));
  layout.objects.push_back(DataObject(image, layout.objects[0]));
  for (const LxResourceFile &file : image.resources) layout.objects.push_back(ResourceObject(file));
  PlacePages(layout);
  layout.codeSize = layout.objects[0].storedSize;
  layout.dataSize = layout.objects[1].storedSize;
  layout.dataBase = layout.objects[1].base;
  layout.dataVirtualSize = layout.objects[1].virtualSize;
  return layout;
}

}  // namespace tv::lx
