/*
 * setup's English string table.
 */
#include "res/string_tables.h"

#include "res/resource_ids.h"

namespace setup::res {
namespace {

// Holds the English texts by string id, for registration through kEnglishStrings. The ids run
// without a gap from 0xE000, which is 57344, to IDS_VENDOR_DRIVER at 57357. The licence is cut
// into parts whose %s are filled by position: four in the first part, one in the second, none in
// the blanks that fill the rest of its range. Code that formats a part has to pass arguments to
// match, and the other languages use the same counts.
const w32::res::StringEntry kEntries[] = {
    {0xE000, "Setup"},
    {IDS_LICENSE_FIRST,
     "SOFTWARE LICENSE AGREEMENT\r\n\r\n"
     "This is a legal agreement between you and %s (\"%s\"). By installing or using the "
     "software you agree to be bound by the terms of this agreement. If you do not agree, do "
     "not install or use the software.\r\n\r\n"
     "1. GRANT OF LICENSE. %s grants you the right to use one copy of the software with one "
     "camera of its make. The software is licensed, not sold.\r\n\r\n"
     "2. COPYRIGHT. The software is owned by %s and protected by copyright laws and "
     "international treaties. You may not copy it except to make one copy for backup.\r\n\r\n"},
    {IDS_LICENSE_FIRST + 1,
     "3. NO WARRANTY. THE SOFTWARE IS PROVIDED \"AS IS\" WITHOUT WARRANTY OF ANY KIND. %s "
     "DISCLAIMS ALL WARRANTIES, EXPRESS OR IMPLIED, INCLUDING WARRANTIES OF MERCHANTABILITY "
     "AND FITNESS FOR A PARTICULAR PURPOSE. IN NO EVENT SHALL IT BE LIABLE FOR ANY DAMAGES "
     "ARISING OUT OF THE USE OF OR INABILITY TO USE THE SOFTWARE.\r\n"},
    {IDS_LICENSE_FIRST + 2, " "},
    {IDS_LICENSE_FIRST + 3, " "},
    {IDS_LICENSE_FIRST + 4, " "},
    {IDS_LICENSE_FIRST + 5, " "},
    {IDS_LICENSE_FIRST + 6, " "},
    {IDS_LICENSE_FIRST + 7, " "},
    {IDS_CONFIRM_UNINSTALL, "This will remove %s. Make sure you are not running %s Application."},
    {IDS_CONFIRM_CAPTION, "Confirm File Deletion"},
    {IDS_YES, "Yes"},
    {IDS_NO, "No"},
    {IDS_VENDOR_DRIVER, "OmniVision\\Dual Mode USB Camera Plus"},
};

}  // namespace

// 0x0409 is English (United States). The division turns the array's size in bytes into its number
// of entries, 14.
const StringTable kEnglishStrings = {0x0409, kEntries, sizeof kEntries / sizeof kEntries[0]};

}  // namespace setup::res
