/*
 * The Japanese texts of lumora's dialogs.
 */
#include "res/dialog_layouts.h"

namespace lumora::res {

// Supplies Japanese dialog wording. Alt needs a Latin key, so the letter follows the label in
// parentheses; drives use V because the directory label has D.
const DialogTexts kJapaneseDialogs = {
    0x0411,
    {"バージョン情報", "バージョン", "All rights reserved.", "OK"},
    {"ディレクトリの選択", "インストール先のディレクトリを選択してください。",
     "パス(&P):", "ディレクトリ(&D):", "ドライブ(&V):", "OK", "キャンセル", "ネットワーク(&N)..."},
    {"基本設定", "既定の名前の変更", "ビデオ キャプチャ :", "静止画:", "OK", "キャンセル"},
    {"静止画キャプチャの設定", "撮影までの時間", "秒", "今すぐ開始", "連続撮影の間隔",
     "保存先:", "参照", "撮影枚数", "保存形式:", "今すぐ停止", "OK", "終了"},
};

}  // namespace lumora::res
