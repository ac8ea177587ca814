// PMDRAG string handles and DRAGINFO blocks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "guest/api.h"
#include "pm/drag.h"

using namespace os2::drag;

OS2API uint32_t DrgAddStrHandle(const char *);
OS2API uint32_t DrgDeleteStrHandle(uint32_t);
OS2API uint32_t DrgQueryStrName(uint32_t, uint32_t, char *);
OS2API void *DrgAllocDraginfo(uint32_t);
OS2API uint32_t DrgAccessDraginfo(void *);
OS2API uint32_t DrgFreeDraginfo(void *);
OS2API uint32_t DrgQueryDragitemCount(void *);
OS2API void *DrgQueryDragitemPtr(void *, uint32_t);
OS2API uint32_t DrgSetDragitem(void *, const void *, uint32_t, uint32_t);
OS2API uint32_t DrgDeleteDraginfoStrHandles(void *);
OS2API uint32_t DrgVerifyTrueType(const void *, const char *);
OS2API uint32_t DrgQueryTrueType(const void *, uint32_t, char *);
OS2API uint32_t DrgQueryNativeRMF(const void *, uint32_t, char *);

namespace {

// Record stores the whole code here. Nothing resets it between checks, so each comparison relies
// on the refused call just before it having reported its own error.
uint32_t gLastError = 0;
void Record(uint32_t code) { gLastError = code; }

TEST(Drag, StringHandlesCountTheirUses) {
  // Adding the same text again returns the same handle and counts a second use, so two deletes are
  // needed before the name is gone and a third fails.
  uint32_t a = DrgAddStrHandle("DRT_TEXT"), b = DrgAddStrHandle("DRT_TEXT");
  EXPECT_NE(a, 0u);
  EXPECT_EQ(a, b);
  char buf[16];
  // The result counts characters without the terminator: 8 in the 16-byte buffer, 3 when only 4
  // bytes are offered.
  EXPECT_EQ(DrgQueryStrName(a, sizeof buf, buf), 8u);
  EXPECT_STREQ(buf, "DRT_TEXT");
  EXPECT_EQ(DrgQueryStrName(a, 4, buf), 3u);  // cut, still terminated
  EXPECT_STREQ(buf, "DRT");
  EXPECT_EQ(DrgDeleteStrHandle(a), 1u);
  EXPECT_EQ(DrgQueryStrName(a, sizeof buf, buf), 8u);  // one use left
  EXPECT_EQ(DrgDeleteStrHandle(a), 1u);
  EXPECT_EQ(DrgQueryStrName(a, sizeof buf, buf), 0u);
  // The buffer is emptied on failure, so the text of the earlier successful query does not linger.
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(DrgDeleteStrHandle(a), 0u);
}

TEST(Drag, DraginfoHoldsItsItemsAndTypes) {
  SetErrorHook(Record);
  void *info = DrgAllocDraginfo(2);
  ASSERT_NE(info, nullptr);
  DRAGINFO head;
  memcpy(&head, info, sizeof head);
  // A 20-byte head is followed directly by two 36-byte items, 92 bytes in total; item 1 therefore
  // starts at offset 56.
  EXPECT_EQ(head.cbDraginfo, 20u + 2 * 36);
  EXPECT_EQ(head.cbDragitem, 36);
  EXPECT_EQ(head.usOperation, 0xBFFE);
  EXPECT_EQ(DrgQueryDragitemCount(info), 2u);
  DRAGITEM item{};
  item.hwndItem = 0x1234;
  item.ulItemID = 77;
  item.hstrType = DrgAddStrHandle("DRT_ULMOR, DRT_TEXT");
  item.hstrRMF = DrgAddStrHandle("(DRM_OS2FILE,DRM_PRINT)x(DRF_TEXT,DRF_UNKNOWN)");
  EXPECT_EQ(DrgSetDragitem(info, &item, 36, 1), 1u);
  // Indexes start at 0, so 2 is one past the last of two items.
  EXPECT_EQ(DrgSetDragitem(info, &item, 36, 2), 0u);
  EXPECT_EQ(gLastError, 0x1208u);
  const void *p = DrgQueryDragitemPtr(info, 1);
  EXPECT_EQ(static_cast<const uint8_t *>(p) - static_cast<const uint8_t *>(info), 20 + 36);
  EXPECT_EQ(static_cast<const DRAGITEM *>(p)->ulItemID, 77u);
  EXPECT_EQ(DrgVerifyTrueType(p, "DRT_TEXT,DRT_ULMOR"), 1u);  // the first type of the item
  EXPECT_EQ(DrgVerifyTrueType(p, "DRT_TEXT"), 0u);
  char buf[64];
  EXPECT_EQ(DrgQueryTrueType(p, sizeof buf, buf), 1u);
  EXPECT_STREQ(buf, "DRT_ULMOR");
  // The native form pairs the first mechanism with the first format of the cross product.
  EXPECT_EQ(DrgQueryNativeRMF(p, sizeof buf, buf), 1u);
  EXPECT_STREQ(buf, "<DRM_OS2FILE,DRF_TEXT>");
  EXPECT_EQ(DrgQueryNativeRMF(DrgQueryDragitemPtr(info, 0), sizeof buf, buf), 0u);  // no RMF
  // The type's handle had a single use, so this call ends it. Item 1's handles go although item 0
  // was not set.
  EXPECT_EQ(DrgDeleteDraginfoStrHandles(info), 1u);
  EXPECT_EQ(DrgQueryStrName(item.hstrType, sizeof buf, buf), 0u);
  // The target cannot free a block whose drag still runs; the source can.
  EXPECT_EQ(DrgAccessDraginfo(info), 1u);
  // Marks the block as being dragged without running a drag loop; clearing the mark lets the same
  // free succeed.
  SetDragging(info, true);
  EXPECT_EQ(DrgFreeDraginfo(info), 0u);
  EXPECT_EQ(gLastError, 0x1502u);
  SetDragging(info, false);
  EXPECT_EQ(DrgFreeDraginfo(info), 1u);
  EXPECT_EQ(DrgAccessDraginfo(info), 0u);
  EXPECT_EQ(DrgQueryDragitemCount(info), 0u);
  SetErrorHook(nullptr);
}

}  // namespace
