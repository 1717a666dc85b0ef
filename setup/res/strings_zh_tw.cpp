/*
 * setup's string table in Traditional Chinese.
 */
#include "res/resource_ids.h"
#include "res/string_tables.h"

namespace setup::res {
namespace {

// Holds the Traditional Chinese texts by string id, for registration through
// kTraditionalChineseStrings. The two licence parts with text take four and one %s by position;
// the six blank ones take none. Line breaks inside the source literals add nothing to the text, so
// sentences continue across them without a space.
const w32::res::StringEntry kEntries[] = {
    {0xE000, "Setup"},
    {IDS_LICENSE_FIRST,
     "軟體授權合約\r\n\r\n本合約是您與 %s (\"%s\") "
     "之間的法律協議。安裝或使用本軟體，即表示您同意受本合約條款約束。如果您不同意，請勿安裝或使用"
     "本軟體。\r\n\r\n1. 授權。%s "
     "授予您搭配一台其製造之攝影機使用本軟體一份拷貝的權利。本軟體係授權使用，而非出售。\r\n\r\n2. "
     "著作權。本軟體為 %s "
     "所有，受著作權法及國際條約保護。除製作一份備份外，您不得拷貝本軟體。\r\n\r\n"},
    {IDS_LICENSE_FIRST + 1,
     "3. 不提供保證。本軟體依「現狀」提供，不附任何保證。%s "
     "不承擔任何明示或默示之保證，包括適售性及特定用途適用性之保證。對於因使用或無法使用本軟體所生"
     "之任何損害，概不負責。\r\n"},
    {IDS_LICENSE_FIRST + 2, " "},
    {IDS_LICENSE_FIRST + 3, " "},
    {IDS_LICENSE_FIRST + 4, " "},
    {IDS_LICENSE_FIRST + 5, " "},
    {IDS_LICENSE_FIRST + 6, " "},
    {IDS_LICENSE_FIRST + 7, " "},
    {IDS_CONFIRM_UNINSTALL, "這將移除 %s。請確定您沒有在執行 %s 應用程式。"},
    {IDS_CONFIRM_CAPTION, "確認刪除檔案"},
    {IDS_YES, "是"},
    {IDS_NO, "否"},
    {IDS_VENDOR_DRIVER, "OmniVision\\Dual Mode USB Camera Plus"},
};

}  // namespace

// 0x0404 is Chinese with sublanguage 1, Taiwan.
const StringTable kTraditionalChineseStrings = {0x0404, kEntries,
                                                sizeof kEntries / sizeof kEntries[0]};

}  // namespace setup::res
