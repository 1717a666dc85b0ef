/*
 * The main menu (resource 128), in each of the product's languages. The frame never shows it,
 * as lumora's commands come from the toolbar and its pop-ups; it carries the framework's
 * document commands and About.
 */
#include "res/main_menu.h"

#include "afx/afxwin.h"
#include "shell/resource_ids.h"
#include "w32/user_menus.h"

namespace {

// Builds one menu per language from a table of wordings and registers them all under the same
// resource id, so only the language id tells them apart. The shape of the menu and its command ids
// are written once in the loop, and a translation can therefore change words but not behaviour.
struct MenuTexts {
  LANGID language;
  const char *file, *new_, *open, *send, *exit, *help, *about;
};

// Texts are matched to fields by position. What follows the tab is only the displayed shortcut,
// such as Strg+N in German; changing it does not change the key, which comes from the accelerator
// table.
const MenuTexts kMenus[] = {
    {0x0409, "&File", "&New\tCtrl+N", "&Open...\tCtrl+O", "Sen&d...", "E&xit", "&Help",
     "&About Lumora..."},
    {0x0407, "&Datei", "&Neu\tStrg+N", "Ö&ffnen...\tStrg+O", "Sen&den...", "&Beenden", "&Hilfe",
     "&Info über Lumora..."},
    {0x040C, "&Fichier", "&Nouveau\tCtrl+N", "&Ouvrir...\tCtrl+O", "En&voyer...", "&Quitter",
     "&Aide", "À &propos de Lumora..."},
    {0x0411, "ファイル(&F)", "新規作成(&N)\tCtrl+N", "開く(&O)...\tCtrl+O", "送信(&D)...",
     "終了(&X)", "ヘルプ(&H)", "バージョン情報(&A)..."},
    {0x0404, "檔案(&F)", "開新檔案(&N)\tCtrl+N", "開啟舊檔(&O)...\tCtrl+O", "傳送(&D)...",
     "結束(&X)", "說明(&H)", "關於 Lumora(&A)..."},
    {0x0804, "文件(&F)", "新建(&N)\tCtrl+N", "打开(&O)...\tCtrl+O", "发送(&D)...", "退出(&X)",
     "帮助(&H)", "关于 Lumora(&A)..."},
    {0x0416, "&Arquivo", "&Novo\tCtrl+N", "&Abrir...\tCtrl+O", "&Enviar...", "Sa&ir", "A&juda",
     "&Sobre o Lumora..."},
    {0x0816, "&Ficheiro", "&Novo\tCtrl+N", "&Abrir...\tCtrl+O", "&Enviar...", "Sa&ir", "A&juda",
     "A&cerca do Lumora..."},
    {0x080A, "&Archivo", "&Nuevo\tCtrl+N", "&Abrir...\tCtrl+O", "&Enviar...", "&Salir", "A&yuda",
     "A&cerca de Lumora..."},
};

}  // namespace

void RegisterMainMenu() {
  using namespace w32::menu;
  for (const MenuTexts& m : kMenus) {
    Template t;
    // The item order is fixed here for every language, so a new command needs a field in MenuTexts
    // and a text in each row.
    t.items = {popup(m.file, {command(m.new_, ID_FILE_NEW), command(m.open, ID_FILE_OPEN),
                              separator(), command(m.send, ID_FILE_SEND_MAIL), separator(),
                              command(m.exit, ID_APP_EXIT)}),
               popup(m.help, {command(m.about, ID_APP_ABOUT)})};
    register_menu(nullptr, IDR_MAINFRAME, t, m.language);
  }
}
