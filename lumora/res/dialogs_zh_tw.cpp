/*
 * The Traditional Chinese texts of lumora's dialogs.
 */
#include "res/dialog_layouts.h"

namespace lumora::res {

// Supplies the Traditional Chinese dialog wording. The object is const, so it is visible to the
// registration code only because the included header declares it extern first.
const DialogTexts kTraditionalChineseDialogs = {
    0x0404,
    {"關於", "版本", "版權所有。", "確定"},
    {"選擇目錄", "請選擇安裝的目錄。", "路徑(&P):", "目錄(&D):", "磁碟機(&V):", "確定", "取消",
     "網路(&N)..."},
    {"喜好設定", "變更預設名稱", "動態影像擷取 :", "快照:", "確定", "取消"},
    {"靜態影像擷取設定", "延遲快照", "秒", "立即開始", "連續快照間隔", "儲存至:", "瀏覽", "總張數",
     "儲存格式:", "立即停止", "確定", "結束"},
    {"擷取設定", "畫面速率:", "啟用擷取時間限制", "秒數:", "擷取聲音", "確定", "取消"},
};

}  // namespace lumora::res
