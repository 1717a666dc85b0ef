/*
 * lumora's string table in Simplified Chinese.
 */
#include "res/string_tables.h"
#include "shell/resource_ids.h"

namespace lumora::res {

namespace {

// Holds the Simplified Chinese wording for the shell's resource ids and publishes it as one
// StringTable. In a command row the text after the \n is the tooltip, as 打开 is for 0xE101. Not
// every row follows the language: IDS_CHIP_TAG is a value the main frame's constructor tests, and
// IDS_TITLE_VIDEO_FORMAT_EN keeps an English title beside the translated one. Punctuation may be
// full-width, but %s and %u stay in ASCII and in this order, because FolderIsWritable replaces the
// first "%s" it finds, once for the folder and then for the reason.
const w32::res::StringEntry kSimplifiedChinese[] = {
    {IDR_MAINFRAME, "Lumora\n\nLumora\n\n\nLumora.Document\nLumora 文档"},
    {0xE000, "Kestrane USB Tavro"},
    {0xE001, "就绪"},
    {ID_OPTIONS, "选项\n选项"},
    {ID_FULL_MOTION_CAPTURE, "动态捕获\n动态捕获"},
    {ID_SNAPSHOT, "拍摄快照\n拍摄快照"},
    {ID_PLAYBACK, "播放 AVI 文件\n播放 AVI 文件"},
    {ID_INCREASE_SIZE, "放大图像\n放大图像"},
    {ID_DECREASE_SIZE, "缩小图像\n缩小图像"},
    {ID_FULL_SCREEN, "全屏\n全屏"},
    {ID_ENHANCE_SNAPSHOT, "定时快照\n定时快照"},
    {ID_HELP_ABOUT_MENU, "帮助 / 关于\n帮助 / 关于"},
    {ID_VIDEO_FORMAT, "视频格式\n视频格式"},
    {ID_VIDEO_SOURCE, "视频源\n视频源"},
    {ID_AUDIO_FORMAT, "音频格式\n音频格式"},
    {ID_CAPTURE_SETTING, "捕获设置\n捕获设置"},
    {ID_PREFERENCE, "首选项\n首选项"},
    {ID_EXIT, "退出\n退出"},
    {ID_SEND_MAIL, "通过邮件发送\n通过邮件发送"},
    {ID_VIDEO_COMPRESSION, "视频压缩\n视频压缩"},
    {ID_PREVIEW_MODE, "切换到预览模式\n切换到预览模式"},
    {0xE100, "创建新文档\n新建"},
    {0xE101, "打开现有文档\n打开"},
    {0xE103, "保存活动文档\n保存"},
    {0xE10C, "通过电子邮件发送活动文档\n发送邮件"},
    {0xE122, "复制所选内容并将其放入剪贴板\n复制"},
    {0xE123, "剪切所选内容并将其放入剪贴板\n剪切"},
    {0xE125, "插入剪贴板内容\n粘贴"},
    {0xE12B, "撤消上一操作\n撤消"},
    {0xE140, "显示程序信息、版本号和版权\n关于"},
    {0xE150, "切换到下一个窗格\n下一窗格"},
    {0xE151, "切换回上一个窗格\n上一窗格"},
    {ID_INDICATOR_FORMAT, "格式"},
    {ID_INDICATOR_VIEWERS, "0"},
    {IDS_MENU_VIDEO_FORMAT, "视频格式"},
    {IDS_MENU_VIDEO_SOURCE, "视频源"},
    {IDS_MENU_VIDEO_COMPRESSION, "视频压缩"},
    {IDS_MENU_AUDIO_FORMAT, "音频格式"},
    {IDS_MENU_CAPTURE_SETTING, "捕获设置"},
    {IDS_MENU_PREFERENCE, "首选项"},
    {IDS_MENU_EXIT, "退出"},
    {IDS_MENU_ABOUT, "关于"},
    {IDS_MENU_HELP, "帮助"},
    {IDS_SAVE_IT, "要保存吗？"},
    {IDS_CONNECTED, "已连接"},
    {IDS_TRY_CONNECTING, "正在尝试连接。"},
    {IDS_CANT_CONNECT, "无法连接设备"},
    {IDS_CHIP_TAG, "OVT"},
    {IDS_FILE_EXISTS, "文件 %s 已存在。要覆盖吗？"},
    {IDS_TOO_MANY_VIEWERS, "请先关闭一些图像查看窗口。"},
    {IDS_COMPRESS_FAILED, "AVI 文件压缩失败。"},
    {IDS_CANT_OPEN_FILE, "无法打开 %s 文件。"},
    {IDS_TIME_LIMIT_RANGE, "此值必须介于 1 和 32767 之间。"},
    {IDS_FRAME_RATE_RANGE, "此值必须介于 1 和 30 之间。"},
    {IDS_NO_DRIVER, "找不到驱动程序。\n1. 请确认设备已插好。\n或\n2. 重新运行安装程序。"},
    {IDS_OVERWRITE, "要覆盖吗？"},
    {IDS_CAPTURE_CANT_START, "无法在此文件中开始捕获："},
    {IDS_PATH_TOO_LONG, "此文件名太长：最多只能使用 255 个字符。"},
    {IDS_DISK_FULL_CUT, "磁盘已满；录制在 %u:%02u 处中断。"},
    {IDS_PICTURE_NOT_WRITTEN, "无法写入图片；磁盘可能已满："},
    {IDS_SERIES_STOPPED, "连续拍摄已停止。"},
    {IDS_FOLDER_NOT_WRITABLE, "无法写入文件夹 %s：\n%s。"},
    {IDS_CAPTURE_FILE_IN_USE, "文件 %s 正由另一个捕获写入，无法覆盖。"},
    {IDS_TITLE_VIDEO_SOURCE, "视频源"},
    {IDS_TITLE_VIDEO_FORMAT, "视频格式"},
    {IDS_TITLE_VIDEO_FORMAT_EN, "Video Format"},

    {IDS_FOLDER_TOO_LONG, "文件夹名称太长，无法用作图片的文件名。请选择较短的文件夹。"},
};

}  // namespace

// 0x0804 is primary language 0x04, Chinese, with sublanguage 2 in the bits above it (2 << 10 =
// 0x0800). The Traditional Chinese table shares the 0x04, so only the whole number tells the two
// scripts apart. The division gives the number of rows, so it follows the array when rows are
// added or removed.
const StringTable kSimplifiedChineseStrings = {
    0x0804, kSimplifiedChinese, sizeof kSimplifiedChinese / sizeof kSimplifiedChinese[0]};

}  // namespace lumora::res
