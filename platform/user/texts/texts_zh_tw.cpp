/*
 * The platform's own texts in Traditional Chinese.
 */
#include "user/texts/platform_texts.h"

namespace w32::text {

namespace {
// Pairs each English interface string of the platform with its Traditional Chinese wording:
// message boxes, file dialogs, wizard pages, the help viewer and video capture. The table is
// private to this file and leaves it only through kTraditionalChineseTexts below. An ampersand
// marks the access key; the Chinese text carries the same letter in parentheses, so "&Retry"
// becomes "重試(&R)". "Help" and "&Help" are therefore separate rows. Keep each %s, line break and
// edge space, as in "Device: ", because they belong to the text.
const Translation kTexts[] = {
    {"OK", "確定"},
    {"Cancel", "取消"},
    {"&Abort", "中止(&A)"},
    {"&Retry", "重試(&R)"},
    {"&Ignore", "略過(&I)"},
    {"&Yes", "是(&Y)"},
    {"&No", "否(&N)"},
    {"Help", "說明"},
    {"Error", "錯誤"},
    {"Open", "開啟舊檔"},
    {"Save As", "另存新檔"},
    {"File &name:", "檔案名稱(&N):"},
    {"&Folders:", "資料夾(&F):"},
    {"Save file as &type:", "存檔類型(&T):"},
    {"List files of &type:", "檔案類型(&T):"},
    {"Dri&ves:", "磁碟機(&V):"},
    {"&Help", "說明(&H)"},
    {"&Read only", "唯讀(&R)"},
    {"Net&work...", "網路(&W)..."},
    {"Save &in:", "儲存於(&I):"},
    {"Look &in:", "查詢(&I):"},
    {"&Up", "上一層(&U)"},
    {"Save as &type:", "存檔類型(&T):"},
    {"Files of &type:", "檔案類型(&T):"},
    {"Open as &read-only", "以唯讀方式開啟(&R)"},
    {"&Save", "儲存(&S)"},
    {"&Open", "開啟(&O)"},
    {"No network drives can be connected on this machine.", "這部電腦無法連線網路磁碟機。"},
    {"Up one level", "上一層"},
    {"< &Back", "< 上一步(&B)"},
    {"&Next >", "下一步(&N) >"},
    {"Finish", "完成"},
    {"Close", "關閉"},
    {"Properties for ", "內容 - "},
    {"&Contents", "目錄(&C)"},
    {"&Back", "上一頁(&B)"},
    {"Cannot find the %s file.\nCheck that the file exists and that its name is spelled correctly.",
     "找不到 %s 檔案。\n請確認檔案存在，且名稱拼寫正確。"},
    {"The file %s is not a help file, or the file is damaged.",
     "檔案 %s 不是說明檔，或檔案已損毀。"},
    {"The topic does not exist. Contact your application vendor for an updated Help file.",
     "此主題不存在。請洽詢應用程式廠商，以取得更新的說明檔。"},
    {"Video Source", "視訊來源"},
    {"Video Format", "視訊格式"},
    {"Video Compression", "視訊壓縮"},
    {"Video Display", "視訊顯示"},
    {"The camera refused: ", "攝影機拒絕了: "},
    {"Camera:", "攝影機:"},
    {"Device: ", "裝置: "},
    {" (scaled)", " (縮放)"},
    {"Image size:", "影像大小:"},
    {"Format:", "格式:"},
    {"Frame rate:", "畫面播放速率:"},
    {"Full Frames (Uncompressed)", "完整畫面 (未壓縮)"},
    {"Compressor:", "壓縮程式:"},
    {"The picture is drawn into the capture window.", "影像會繪製在擷取視窗中。"},
};
}  // namespace

// The row count is worked out from the array itself, so a row added to or removed from kTexts
// needs no change here.
const LanguageTexts kTraditionalChineseTexts = {0x0404, kTexts, sizeof kTexts / sizeof kTexts[0]};

}  // namespace w32::text
