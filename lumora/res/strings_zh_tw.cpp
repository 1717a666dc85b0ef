/*
 * lumora's string table in Traditional Chinese.
 */
#include "res/string_tables.h"
#include "shell/resource_ids.h"

namespace lumora::res {

namespace {

// Holds the Traditional Chinese wording for the same resource ids as the other language tables and
// publishes it as one StringTable. The rows cannot be made from the Simplified ones by changing
// characters, because the terms differ: 文件 means a document here (0xE100) but a file there, where
// this table says 檔案 (IDS_FILE_EXISTS). An id added to one table needs its row in the others too.
// The tag in IDS_CHIP_TAG and the placeholders are read by code, so they are the same in each
// language.
const w32::res::StringEntry kTraditionalChinese[] = {
    {IDR_MAINFRAME, "Lumora\n\nLumora\n\n\nLumora.Document\nLumora 文件"},
    {0xE000, "Kestrane USB Tavro"},
    {0xE001, "就緒"},
    {ID_OPTIONS, "選項\n選項"},
    {ID_FULL_MOTION_CAPTURE, "動態擷取\n動態擷取"},
    {ID_SNAPSHOT, "拍攝快照\n拍攝快照"},
    {ID_PLAYBACK, "播放 AVI 檔案\n播放 AVI 檔案"},
    {ID_INCREASE_SIZE, "放大影像\n放大影像"},
    {ID_DECREASE_SIZE, "縮小影像\n縮小影像"},
    {ID_FULL_SCREEN, "全螢幕\n全螢幕"},
    {ID_ENHANCE_SNAPSHOT, "定時快照\n定時快照"},
    {ID_HELP_ABOUT_MENU, "說明 / 關於\n說明 / 關於"},
    {ID_VIDEO_FORMAT, "視訊格式\n視訊格式"},
    {ID_VIDEO_SOURCE, "視訊來源\n視訊來源"},
    {ID_AUDIO_FORMAT, "音訊格式\n音訊格式"},
    {ID_CAPTURE_SETTING, "擷取設定\n擷取設定"},
    {ID_PREFERENCE, "偏好設定\n偏好設定"},
    {ID_EXIT, "結束\n結束"},
    {ID_SEND_MAIL, "以郵件傳送\n以郵件傳送"},
    {ID_VIDEO_COMPRESSION, "視訊壓縮\n視訊壓縮"},
    {ID_PREVIEW_MODE, "切換到預覽模式\n切換到預覽模式"},
    {0xE100, "建立新文件\n新增"},
    {0xE101, "開啟現有文件\n開啟"},
    {0xE103, "儲存使用中的文件\n儲存"},
    {0xE10C, "以電子郵件傳送使用中的文件\n傳送郵件"},
    {0xE122, "複製選取範圍並放到剪貼簿\n複製"},
    {0xE123, "剪下選取範圍並放到剪貼簿\n剪下"},
    {0xE125, "插入剪貼簿內容\n貼上"},
    {0xE12B, "復原上一個動作\n復原"},
    {0xE140, "顯示程式資訊、版本編號與著作權\n關於"},
    {0xE150, "切換到下一個窗格\n下一個窗格"},
    {0xE151, "切換回上一個窗格\n上一個窗格"},
    {ID_INDICATOR_FORMAT, "格式"},
    {ID_INDICATOR_VIEWERS, "0"},
    {IDS_MENU_VIDEO_FORMAT, "視訊格式"},
    {IDS_MENU_VIDEO_SOURCE, "視訊來源"},
    {IDS_MENU_VIDEO_COMPRESSION, "視訊壓縮"},
    {IDS_MENU_AUDIO_FORMAT, "音訊格式"},
    {IDS_MENU_CAPTURE_SETTING, "擷取設定"},
    {IDS_MENU_PREFERENCE, "偏好設定"},
    {IDS_MENU_EXIT, "結束"},
    {IDS_MENU_ABOUT, "關於"},
    {IDS_MENU_HELP, "說明"},
    {IDS_SAVE_IT, "要儲存嗎？"},
    {IDS_CONNECTED, "已連線"},
    {IDS_TRY_CONNECTING, "正在嘗試連線。"},
    {IDS_CANT_CONNECT, "無法連線到裝置"},
    {IDS_CHIP_TAG, "OVT"},
    {IDS_FILE_EXISTS, "檔案 %s 已經存在。要覆寫嗎？"},
    {IDS_TOO_MANY_VIEWERS, "請先關閉部分影像檢視視窗。"},
    {IDS_COMPRESS_FAILED, "AVI 檔案壓縮失敗。"},
    {IDS_CANT_OPEN_FILE, "無法開啟 %s 檔案。"},
    {IDS_TIME_LIMIT_RANGE, "此值必須介於 1 和 32767 之間。"},
    {IDS_FRAME_RATE_RANGE, "此值必須介於 1 和 30 之間。"},
    {IDS_NO_DRIVER, "找不到驅動程式。\n1. 請確認裝置已插上。\n或\n2. 重新執行安裝程式。"},
    {IDS_OVERWRITE, "要覆寫嗎？"},
    {IDS_CAPTURE_CANT_START, "無法在此檔案中開始擷取："},
    {IDS_PATH_TOO_LONG, "此檔名太長：最多只能使用 255 個字元。"},
    {IDS_DISK_FULL_CUT, "磁碟已滿；錄製在 %u:%02u 處中斷。"},
    {IDS_PICTURE_NOT_WRITTEN, "無法寫入圖片；磁碟可能已滿："},
    {IDS_SERIES_STOPPED, "連續拍攝已停止。"},
    {IDS_FOLDER_NOT_WRITABLE, "無法寫入資料夾 %s：\n%s。"},
    {IDS_CAPTURE_FILE_IN_USE, "檔案 %s 正由另一個擷取寫入，無法覆寫。"},
    {IDS_TITLE_VIDEO_SOURCE, "視訊來源"},
    {IDS_TITLE_VIDEO_FORMAT, "視訊格式"},
    {IDS_TITLE_VIDEO_FORMAT_EN, "Video Format"},

    {IDS_FOLDER_TOO_LONG, "資料夾名稱太長，無法用作圖片的檔案名稱。請選擇較短的資料夾。"},
};

}  // namespace

// 0x0404 is primary language 0x04, Chinese, with sublanguage 1 above it (1 << 10 = 0x0400); the
// Simplified table has sublanguage 2 instead. The initialisers go by position: identifier, rows,
// then the row count, which sizeof takes from the array itself, so the array must be complete
// above this point.
const StringTable kTraditionalChineseStrings = {
    0x0404, kTraditionalChinese, sizeof kTraditionalChinese / sizeof kTraditionalChinese[0]};

}  // namespace lumora::res
