/*
 * setup's string table in Japanese.
 */
#include "res/resource_ids.h"
#include "res/string_tables.h"

namespace setup::res {
namespace {

// Holds the Japanese texts by string id, for registration through kJapaneseStrings. The first
// licence part has four %s and the second one, in the same order of use as the English text; six
// blank parts fill the range. One \r\n is split between two pieces, before clause 2, and becomes
// whole again when the compiler joins them.
const w32::res::StringEntry kEntries[] = {
    {0xE000, "Setup"},
    {IDS_LICENSE_FIRST,
     "ソフトウェア使用許諾契約\r\n\r\nこれはお客様と %s (\"%s\") "
     "との間の法的な契約です。本ソフトウェアをインストールまたは使用することにより、お客様は本契約"
     "の条項に同意したものとみなされます。同意されない場合は、本ソフトウェアをインストールまたは使"
     "用しないでください。\r\n\r\n1. 使用許諾。%s は、同社製のカメラ 1 台で本ソフトウェアの複製 1 "
     "部を使用する権利をお客様に許諾します。本ソフトウェアは販売ではなく使用許諾されるものです。\r"
     "\n\r\n2. 著作権。本ソフトウェアは %s "
     "が所有し、著作権法および国際条約によって保護されています。バックアップ用の複製 1 "
     "部を除き、複製することはできません。\r\n\r\n"},
    {IDS_LICENSE_FIRST + 1,
     "3. 無保証。本ソフトウェアは「現状のまま」提供され、いかなる保証もありません。%s "
     "は、商品性および特定目的への適合性の保証を含め、明示または黙示のすべての保証を否認します。本"
     "ソフトウェアの使用または使用不能から生じるいかなる損害についても責任を負いません。\r\n"},
    {IDS_LICENSE_FIRST + 2, " "},
    {IDS_LICENSE_FIRST + 3, " "},
    {IDS_LICENSE_FIRST + 4, " "},
    {IDS_LICENSE_FIRST + 5, " "},
    {IDS_LICENSE_FIRST + 6, " "},
    {IDS_LICENSE_FIRST + 7, " "},
    {IDS_CONFIRM_UNINSTALL,
     "%s を削除します。%s アプリケーションを実行していないことを確認してください。"},
    {IDS_CONFIRM_CAPTION, "ファイルの削除の確認"},
    {IDS_YES, "はい"},
    {IDS_NO, "いいえ"},
    {IDS_VENDOR_DRIVER, "OmniVision\\Dual Mode USB Camera Plus"},
};

}  // namespace

// 0x0411 is Japanese, the language for which RegisterDialogs adds an extra text to the destination
// page.
const StringTable kJapaneseStrings = {0x0411, kEntries, sizeof kEntries / sizeof kEntries[0]};

}  // namespace setup::res
