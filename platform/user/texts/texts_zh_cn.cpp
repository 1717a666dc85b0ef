/*
 * The platform's own texts in Simplified Chinese.
 */
#include "user/texts/platform_texts.h"

namespace w32::text {

namespace {
// Gives the Simplified Chinese wording for the English keys. As the words contain no Latin
// letters, the access key is added in parentheses, so "&Yes" becomes "是(&Y)". Near-equal keys stay
// separate entries because their meaning can part in translation: "< &Back" is "< 上一步(&B)", a step
// back, while "&Back" is "后退(&B)".
const Translation kTexts[] = {
    {"OK", "确定"},
    {"Cancel", "取消"},
    {"&Abort", "中止(&A)"},
    {"&Retry", "重试(&R)"},
    {"&Ignore", "忽略(&I)"},
    {"&Yes", "是(&Y)"},
    {"&No", "否(&N)"},
    {"Help", "帮助"},
    {"Error", "错误"},
    {"Open", "打开"},
    {"Save As", "另存为"},
    {"File &name:", "文件名(&N):"},
    {"&Folders:", "文件夹(&F):"},
    {"Save file as &type:", "保存类型(&T):"},
    {"List files of &type:", "文件类型(&T):"},
    {"Dri&ves:", "驱动器(&V):"},
    {"&Help", "帮助(&H)"},
    {"&Read only", "只读(&R)"},
    {"Net&work...", "网络(&W)..."},
    {"Save &in:", "保存在(&I):"},
    {"Look &in:", "查找范围(&I):"},
    {"&Up", "向上(&U)"},
    {"Save as &type:", "保存类型(&T):"},
    {"Files of &type:", "文件类型(&T):"},
    {"Open as &read-only", "以只读方式打开(&R)"},
    {"&Save", "保存(&S)"},
    {"&Open", "打开(&O)"},
    {"No network drives can be connected on this machine.", "此计算机上无法连接网络驱动器。"},
    {"Up one level", "向上一级"},
    {"< &Back", "< 上一步(&B)"},
    {"&Next >", "下一步(&N) >"},
    {"Finish", "完成"},
    {"Close", "关闭"},
    {"Properties for ", "属性 - "},
    {"&Contents", "目录(&C)"},
    {"&Back", "后退(&B)"},
    {"Cannot find the %s file.\nCheck that the file exists and that its name is spelled correctly.",
     "找不到 %s 文件。\n请确认该文件存在，并且文件名拼写正确。"},
    {"The file %s is not a help file, or the file is damaged.",
     "文件 %s 不是帮助文件，或者文件已损坏。"},
    {"The topic does not exist. Contact your application vendor for an updated Help file.",
     "该主题不存在。请与应用程序供应商联系，以获取更新的帮助文件。"},
    {"Video Source", "视频源"},
    {"Video Format", "视频格式"},
    {"Video Compression", "视频压缩"},
    {"Video Display", "视频显示"},
    {"The camera refused: ", "摄像头拒绝了: "},
    {"Camera:", "摄像头:"},
    {"Device: ", "设备: "},
    {" (scaled)", " (缩放)"},
    {"Image size:", "图像大小:"},
    {"Format:", "格式:"},
    {"Frame rate:", "帧速率:"},
    {"Full Frames (Uncompressed)", "全帧 (未压缩)"},
    {"Compressor:", "压缩程序:"},
    {"The picture is drawn into the capture window.", "图像绘制在捕获窗口中。"},
};
}  // namespace

// 0x0804 is matched by its full id in the first pass of tr(), so this table is chosen for it even
// though kTraditionalChineseTexts stands earlier in languages(); list order matters only in the
// second pass, which compares the low ten bits, here 0x004. The count is the array's size divided
// by that of one entry, so tr() stops after the last pair.
const LanguageTexts kSimplifiedChineseTexts = {0x0804, kTexts, sizeof kTexts / sizeof kTexts[0]};

}  // namespace w32::text
