/*
 * acmFormatChooseA: the "Sound Selection" dialog. Its list holds the PCM formats of the usual
 * rates, sizes and channel counts that the wave input accepts (asked with WAVE_FORMAT_QUERY,
 * when the caller enumerates input formats), the caller's format selected when it asks for
 * that; OK hands back the selected one, Cancel leaves the caller's record as it was.
 */
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "w32/msacm.h"
#include "w32/user_controls.h"
#include "w32/user_dialogs.h"

namespace {

// Lets the user pick a PCM format from a list and writes the choice into the caller's record.
// acmFormatChooseA checks the record, has formats build the list, lays out a dialog in memory and
// runs it modally. chooser_proc reaches the request and the list through a Chooser on
// acmFormatChooseA's stack, which stays valid because the dialog call returns only after the
// dialog has closed. Combo box entries are added in list order, so an entry's index is also its
// index in the list.
constexpr WORD kFormatList = IDD_ACMFORMATCHOOSE_CMB_FORMAT;
constexpr WORD kTagText = 101;

// The last two fields follow from the others: 44100 Hz, 16 bits and 2 channels give a block of 4
// bytes and 176400 bytes per second.
WAVEFORMATEX pcm(DWORD rate, WORD bits, WORD channels) {
  WAVEFORMATEX f{};
  f.wFormatTag = WAVE_FORMAT_PCM;
  f.nChannels = channels;
  f.nSamplesPerSec = rate;
  f.wBitsPerSample = bits;
  f.nBlockAlign = static_cast<WORD>(channels * bits / 8);
  f.nAvgBytesPerSec = rate * f.nBlockAlign;
  return f;
}

// The three-digit remainder keeps its leading zeros: 11025 is shown as "11.025 kHz", where a plain
// number would give "11.25".
std::string name_of(const WAVEFORMATEX& f) {
  char text[ACMFORMATDETAILS_FORMAT_CHARS];
  std::snprintf(text, sizeof text, "%lu.%03lu kHz, %u Bit, %s",
                static_cast<unsigned long>(f.nSamplesPerSec / 1000),
                static_cast<unsigned long>(f.nSamplesPerSec % 1000), f.wBitsPerSample,
                f.nChannels == 1 ? "Mono" : "Stereo");
  return text;
}

// The derived fields are left out of the comparison, so a caller's record matches even if its
// block size or byte rate is not filled in.
bool same(const WAVEFORMATEX& a, const WAVEFORMATEX& b) {
  return a.wFormatTag == b.wFormatTag && a.nChannels == b.nChannels &&
         a.nSamplesPerSec == b.nSamplesPerSec && a.wBitsPerSample == b.wBitsPerSample;
}

std::vector<WAVEFORMATEX> formats(DWORD enum_flags) {
  std::vector<WAVEFORMATEX> out;
  for (DWORD rate : {8000u, 11025u, 22050u, 44100u, 48000u})
    for (WORD bits : {8, 16})
      for (WORD channels : {1, 2}) {
        WAVEFORMATEX f = pcm(rate, bits, channels);
        // WAVE_FORMAT_QUERY only asks whether the format would be accepted and opens no device, so
        // no handle is passed. Without the input flag all 20 combinations are listed.
        if ((enum_flags & ACM_FORMATENUMF_INPUT) &&
            waveInOpen(nullptr, WAVE_MAPPER, &f, 0, 0, WAVE_FORMAT_QUERY) != MMSYSERR_NOERROR)
          continue;
        out.push_back(f);
      }
  return out;
}

struct Chooser {
  ACMFORMATCHOOSEA* request;
  std::vector<WAVEFORMATEX> list;
};

INT_PTR CALLBACK chooser_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  // Null for messages that arrive before WM_INITDIALOG has stored the pointer, hence the check of
  // c in the command branch.
  auto* c = reinterpret_cast<Chooser*>(GetWindowLongPtrA(dlg, DWLP_USER));
  if (msg == WM_INITDIALOG) {
    SetWindowLongPtrA(dlg, DWLP_USER, lp);
    c = reinterpret_cast<Chooser*>(lp);
    // The first entry stays selected when the caller asks for no format or for one that is not in
    // the list.
    int selected = 0;
    for (size_t i = 0; i < c->list.size(); ++i) {
      SendDlgItemMessageA(dlg, kFormatList, CB_ADDSTRING, 0,
                          reinterpret_cast<LPARAM>(name_of(c->list[i]).c_str()));
      if ((c->request->fdwStyle & ACMFORMATCHOOSE_STYLEF_INITTOWFXSTRUCT) &&
          same(c->list[i], *c->request->pwfx))
        selected = static_cast<int>(i);
    }
    SendDlgItemMessageA(dlg, kFormatList, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    // With an empty list there is nothing to hand back, so only Cancel is left.
    EnableWindow(GetDlgItem(dlg, IDOK), !c->list.empty());
    return TRUE;
  }
  if (msg == WM_COMMAND && (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL)) {
    // OK counts only once a format has been copied. Without a selection the index is negative and
    // the dialog ends as cancelled, with the caller's record untouched.
    INT_PTR result = IDCANCEL;
    if (LOWORD(wp) == IDOK && c) {
      LRESULT i = SendDlgItemMessageA(dlg, kFormatList, CB_GETCURSEL, 0, 0);
      if (i >= 0 && static_cast<size_t>(i) < c->list.size()) {
        const WAVEFORMATEX& f = c->list[static_cast<size_t>(i)];
        // Writes a full WAVEFORMATEX; acmFormatChooseA has already refused a buffer smaller than
        // that.
        std::memcpy(c->request->pwfx, &f, sizeof f);
        std::snprintf(c->request->szFormatTag, sizeof c->request->szFormatTag, "PCM");
        std::snprintf(c->request->szFormat, sizeof c->request->szFormat, "%s", name_of(f).c_str());
        result = IDOK;
      }
    }
    EndDialog(dlg, result);
    return TRUE;
  }
  (void)lp;
  return FALSE;
}

}  // namespace

MMRESULT acmFormatChooseA(LPACMFORMATCHOOSEA r) {
  if (!r || r->cbStruct < sizeof(ACMFORMATCHOOSEA) || !r->pwfx) return MMSYSERR_INVALPARAM;
  if (r->cbwfx < sizeof(WAVEFORMATEX)) return ACMERR_NOTPOSSIBLE;
  Chooser c{r, formats(r->fdwEnum)};

  w32::dlg::Template t;
  t.style |= DS_CENTER;
  t.caption = r->pszTitle ? r->pszTitle : "Sound Selection";
  t.cx = 220;
  t.cy = 70;
  t.items.push_back(w32::dlg::ltext("Format:", kTagText, 8, 10, 40, 10));
  // The entries must stay in the order they were added. With CBS_SORT in this style, the selected
  // index would no longer match the list.
  t.items.push_back(w32::dlg::combo_box(kFormatList, 50, 8, 162, 120,
                                        CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP));
  t.items.push_back(w32::dlg::ltext("Attributes follow the format.", 0xFFFF, 8, 30, 204, 10));
  t.items.push_back(w32::dlg::def_push_button("OK", IDOK, 106, 48, 50, 14));
  t.items.push_back(w32::dlg::push_button("Cancel", IDCANCEL, 162, 48, 50, 14));
  // Holds the template that the dialog call reads, so it must live until that call returns.
  std::vector<uint8_t> bytes = t.build();
  INT_PTR got = DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()),
                                        r->hwndOwner, chooser_proc, reinterpret_cast<LPARAM>(&c));
  // -1 means that the dialog could not be created, which is reported as an error and not as the
  // user's cancel.
  if (got == -1) return MMSYSERR_ERROR;
  return got == IDOK ? MMSYSERR_NOERROR : ACMERR_CANCELED;
}
