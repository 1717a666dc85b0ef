/*
 * lumora's string table in Japanese.
 */
#include "res/string_tables.h"
#include "shell/resource_ids.h"

namespace lumora::res {

namespace {

const w32::res::StringEntry kJapanese[] = {
    {IDR_MAINFRAME, "Lumora\n\nLumora\n\n\nLumora.Document\nLumora ドキュメント"},
    {0xE000, "Kestrane USB Tavro"},
    {0xE001, "準備完了"},
    {ID_OPTIONS, "オプション\nオプション"},
    {ID_FULL_MOTION_CAPTURE, "動画キャプチャ\n動画キャプチャ"},
    {ID_SNAPSHOT, "静止画を撮影\n静止画を撮影"},
    {ID_PLAYBACK, "AVI ファイルを再生\nAVI ファイルを再生"},
    {ID_INCREASE_SIZE, "画像サイズを拡大\n画像サイズを拡大"},
    {ID_DECREASE_SIZE, "画像サイズを縮小\n画像サイズを縮小"},
    {ID_FULL_SCREEN, "全画面表示\n全画面表示"},
    {ID_ENHANCE_SNAPSHOT, "タイマー撮影\nタイマー撮影"},
    {ID_HELP_ABOUT_MENU, "ヘルプ / バージョン情報\nヘルプ / バージョン情報"},
    {ID_VIDEO_FORMAT, "ビデオ形式\nビデオ形式"},
    {ID_VIDEO_SOURCE, "ビデオ ソース\nビデオ ソース"},
    {ID_AUDIO_FORMAT, "オーディオ形式\nオーディオ形式"},
    {ID_CAPTURE_SETTING, "キャプチャ設定\nキャプチャ設定"},
    {ID_PREFERENCE, "基本設定\n基本設定"},
    {ID_EXIT, "終了\n終了"},
    {ID_SEND_MAIL, "メールで送信\nメールで送信"},
    {ID_VIDEO_COMPRESSION, "ビデオ圧縮\nビデオ圧縮"},
    {ID_PREVIEW_MODE, "プレビュー モードにする\nプレビュー モードにする"},
    {0xE100, "新しいドキュメントを作成します\n新規作成"},
    {0xE101, "既存のドキュメントを開きます\n開く"},
    {0xE103, "作業中のドキュメントを保存します\n上書き保存"},
    {0xE10C, "作業中のドキュメントを電子メールで送信します\nメール送信"},
    {0xE122, "選択範囲をコピーしてクリップボードに保存します\nコピー"},
    {0xE123, "選択範囲を切り取ってクリップボードに保存します\n切り取り"},
    {0xE125, "クリップボードの内容を挿入します\n貼り付け"},
    {0xE12B, "直前の操作を元に戻します\n元に戻す"},
    {0xE140, "プログラム情報、バージョン、著作権を表示します\nバージョン情報"},
    {0xE150, "次のウィンドウ ペインに切り替えます\n次のペイン"},
    {0xE151, "前のウィンドウ ペインに戻ります\n前のペイン"},
    {ID_INDICATOR_FORMAT, "形式"},
    {ID_INDICATOR_VIEWERS, "0"},
    {IDS_MENU_VIDEO_FORMAT, "ビデオ形式"},
    {IDS_MENU_VIDEO_SOURCE, "ビデオ ソース"},
    {IDS_MENU_VIDEO_COMPRESSION, "ビデオ圧縮設定"},
    {IDS_MENU_AUDIO_FORMAT, "オーディオ形式"},
    {IDS_MENU_CAPTURE_SETTING, "キャプチャ設定"},
    {IDS_MENU_PREFERENCE, "基本設定"},
    {IDS_MENU_EXIT, "終了"},
    {IDS_MENU_ABOUT, "バージョン情報"},
    {IDS_MENU_HELP, "ヘルプ"},
    {IDS_SAVE_IT, "保存しますか?"},
    {IDS_CONNECTED, "接続しました"},
    {IDS_TRY_CONNECTING, "接続しています。"},
    {IDS_CANT_CONNECT, "デバイスに接続できません"},
    {IDS_CHIP_TAG, "OVT"},
    {IDS_FILE_EXISTS, "ファイル %s は既に存在します。上書きしますか?"},
    {IDS_TOO_MANY_VIEWERS, "いくつかの画像ウィンドウを閉じてください。"},
    {IDS_COMPRESS_FAILED, "AVI ファイルの圧縮に失敗しました。"},
    {IDS_CANT_OPEN_FILE, "ファイル %s を開けません。"},
    {IDS_TIME_LIMIT_RANGE, "この値は 1 から 32767 の範囲で指定してください。"},
    {IDS_FRAME_RATE_RANGE, "この値は 1 から 30 の範囲で指定してください。"},
    {IDS_NO_DRIVER,
     "ドライバが見つかりません。\n1. デバイスが接続されていることを確認してください。\nまたは\n2. "
     "セットアップをもう一度実行してください。"},
    {IDS_OVERWRITE, "上書きしますか?"},
    {IDS_CAPTURE_CANT_START, "このファイルにキャプチャを開始できませんでした:"},
    {IDS_PATH_TOO_LONG, "ファイル名が長すぎます。使用できるのは 255 文字までです。"},
    {IDS_DISK_FULL_CUT, "ディスクがいっぱいです。録画は %u:%02u で途切れました。"},
    {IDS_PICTURE_NOT_WRITTEN, "画像を書き込めませんでした。ディスクがいっぱいの可能性があります:"},
    {IDS_SERIES_STOPPED, "連続撮影を停止しました。"},
    {IDS_FOLDER_NOT_WRITABLE, "フォルダー %s に書き込めません:\n%s。"},
    {IDS_CAPTURE_FILE_IN_USE, "ファイル %s は別のキャプチャが記録中のため、上書きできません。"},
    {IDS_TITLE_VIDEO_SOURCE, "ビデオ ソース"},
    {IDS_TITLE_VIDEO_FORMAT, "ビデオ形式"},
    {IDS_TITLE_VIDEO_FORMAT_EN, "Video Format"},

    {IDS_FOLDER_TOO_LONG,
     "フォルダー名が長すぎるため、画像のファイル名を作成できません。短いフォルダーを選択してくださ"
     "い。"},
};

}  // namespace

// The count is the size of the array in bytes divided by the size of one row, which gives 62 for
// the rows above, so a row added to kJapanese is counted without another edit. The division works
// only where the array itself is in view; on a pointer it would give a wrong number.
const StringTable kJapaneseStrings = {0x0411, kJapanese, sizeof kJapanese / sizeof kJapanese[0]};

}  // namespace lumora::res
