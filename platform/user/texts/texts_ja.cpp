/*
 * The platform's own texts in Japanese.
 */
#include "user/texts/platform_texts.h"

namespace w32::text {

namespace {
// Gives the Japanese wording for each English key. The words hold no Latin letter to mark, so the
// access key follows in parentheses and keeps the English letter: "&Retry" becomes "再試行(&R)". It
// goes before closing punctuation, as in "ファイル名(&N):" and "次へ(&N) >". Literals that stand side by
// side without a comma are joined into one text; a comma put between them would give the entry a
// third value, which Translation has no member for, and the file would not compile.
const Translation kTexts[] = {
    {"OK", "OK"},
    {"Cancel", "キャンセル"},
    {"&Abort", "中止(&A)"},
    {"&Retry", "再試行(&R)"},
    {"&Ignore", "無視(&I)"},
    {"&Yes", "はい(&Y)"},
    {"&No", "いいえ(&N)"},
    {"Help", "ヘルプ"},
    {"Error", "エラー"},
    {"Open", "開く"},
    {"Save As", "名前を付けて保存"},
    {"File &name:", "ファイル名(&N):"},
    {"&Folders:", "フォルダ(&F):"},
    {"Save file as &type:", "ファイルの種類(&T):"},
    {"List files of &type:", "ファイルの種類(&T):"},
    {"Dri&ves:", "ドライブ(&V):"},
    {"&Help", "ヘルプ(&H)"},
    {"&Read only", "読み取り専用(&R)"},
    {"Net&work...", "ネットワーク(&W)..."},
    {"Save &in:", "保存する場所(&I):"},
    {"Look &in:", "ファイルの場所(&I):"},
    {"&Up", "上へ(&U)"},
    {"Save as &type:", "ファイルの種類(&T):"},
    {"Files of &type:", "ファイルの種類(&T):"},
    {"Open as &read-only", "読み取り専用で開く(&R)"},
    {"&Save", "保存(&S)"},
    {"&Open", "開く(&O)"},
    {"No network drives can be connected on this machine.",
     "このコンピュータではネットワーク ドライブに接続できません。"},
    {"Up one level", "1 つ上のフォルダへ"},
    {"< &Back", "< 戻る(&B)"},
    {"&Next >", "次へ(&N) >"},
    {"Finish", "完了"},
    {"Close", "閉じる"},
    {"Properties for ", "プロパティ: "},
    {"&Contents", "目次(&C)"},
    {"&Back", "戻る(&B)"},
    {"Cannot find the %s file.\nCheck that the file exists and that its name is spelled correctly.",
     "ファイル %s が見つかりません。\nファイルが存在し、名前が正しいことを確認してください。"},
    {"The file %s is not a help file, or the file is damaged.",
     "ファイル %s はヘルプ ファイルではないか、壊れています。"},
    {"The topic does not exist. Contact your application vendor for an updated Help file.",
     "トピックが存在しません。最新のヘルプ "
     "ファイルについては、アプリケーションの提供元にお問い合わせください。"},
    {"Video Source", "ビデオ ソース"},
    {"Video Format", "ビデオ形式"},
    {"Video Compression", "ビデオ圧縮"},
    {"Video Display", "ビデオ表示"},
    {"The camera refused: ", "カメラが受け付けませんでした: "},
    {"Camera:", "カメラ:"},
    {"Device: ", "デバイス: "},
    {" (scaled)", " (拡大縮小)"},
    {"Image size:", "画像サイズ:"},
    {"Format:", "形式:"},
    {"Frame rate:", "フレーム レート:"},
    {"Full Frames (Uncompressed)", "フル フレーム (非圧縮)"},
    {"Compressor:", "圧縮方式:"},
    {"The picture is drawn into the capture window.",
     "画像はキャプチャ ウィンドウに描画されます。"},
    {"%s\nThe file name is not valid.", "%s\nファイル名が正しくありません。"},
    {"%s\nPath does not exist.\nCheck the path and try again.",
     "%s\nパスが存在しません。\nパスを確認してやり直してください。"},
    {"%s\nFile not found.\nPlease verify the correct file name was given.",
     "%s\nファイルが見つかりません。\nファイル名が正しいか確認してください。"},
    {"%s already exists.\nDo you want to replace it?", "%s は既に存在します。\n上書きしますか?"},
    {"%s\nThis file does not exist.\nDo you want to create it?",
     "%s\nこのファイルは存在しません。\n作成しますか?"},
    {"%s\nThe drive is not ready.", "%s\nドライブの準備ができていません。"},
};
}  // namespace

// 0x0411 is the one id here whose low ten bits are 0x011, so both passes in tr() lead to this
// table for Japanese. The table and its array consist of constants and literal addresses, so they
// are set before any code runs, and a tr() call made during the start-up of another file already
// finds them filled.
const LanguageTexts kJapaneseTexts = {0x0411, kTexts, sizeof kTexts / sizeof kTexts[0]};

}  // namespace w32::text
