/*
 * The layouts of lumora's dialog templates (About 100, the folder chooser 137, Preference 156,
 * timed snapshots 196), built from the texts of one language; each language's file gives its
 * texts and registers the templates under its language id.
 */
#ifndef LUMORA_RES_DIALOG_LAYOUTS_H
#define LUMORA_RES_DIALOG_LAYOUTS_H

#include <string>

#include "w32/resources.h"
#include "w32/user.h"

namespace lumora::res {

struct AboutTexts {
  std::string caption, version, notice, ok;
};
struct ChooseFolderTexts {
  std::string caption, heading, path, directory, drives, ok, cancel, network;
};
struct PreferenceTexts {
  std::string caption, group, avi, bmp, ok, cancel;
};
struct EnhanceSnapshotTexts {
  std::string caption, after, seconds, start, every, save_to, browse, total, save_as, stop, ok,
      quit;
};

w32::dlg::Template AboutTemplate(const AboutTexts& t);
w32::dlg::Template ChooseFolderTemplate(const ChooseFolderTexts& t);
w32::dlg::Template PreferenceTemplate(const PreferenceTexts& t);
w32::dlg::Template EnhanceSnapshotTemplate(const EnhanceSnapshotTexts& t);

struct CaptureSettingTexts {
  std::string caption, frame_rate, time_limit, seconds, audio, ok, cancel;
};

struct DialogTexts {
  LANGID language;
  AboutTexts about;
  ChooseFolderTexts choose_folder;
  PreferenceTexts preference;
  EnhanceSnapshotTexts enhance_snapshot;
  CaptureSettingTexts capture_setting;
};

extern const DialogTexts kEnglishDialogs;
extern const DialogTexts kGermanDialogs;
extern const DialogTexts kFrenchDialogs;
extern const DialogTexts kJapaneseDialogs;
extern const DialogTexts kBrazilianDialogs;
extern const DialogTexts kPortugueseDialogs;
extern const DialogTexts kMexicanSpanishDialogs;
extern const DialogTexts kTraditionalChineseDialogs;

// The capture settings dialog 155 (capture/capture_setting_dlg.cpp).
w32::dlg::Template CaptureSettingTemplate(const CaptureSettingTexts& t);

// Registers the templates of one language.
void RegisterDialogs(const DialogTexts& texts);

}  // namespace lumora::res

#endif
