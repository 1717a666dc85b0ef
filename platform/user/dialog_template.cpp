/*
 * Dialog templates: reading the platform's in-memory form (DLGTEMPLATE and DLGTEMPLATEEX,
 * with their items), writing it from the C++ description our programs use, and the table that
 * makes templates findable by resource id.
 *
 * The in-memory form is what the platform's resource compiler produces: a header, the menu,
 * class and caption as ordinal-or-UTF-16 fields, the font when DS_SETFONT is set, and each item
 * aligned to four bytes with its class, text and creation data.
 */
#include <cstring>

#include "user/dialog_internal.h"
#include <deque>
#include <mutex>

#include "w32/resources.h"
#include "w32/kernel.h"
#include "w32/user.h"

namespace w32::dialog {
namespace {

// Converts dialog templates between their packed bytes and C++ structures, in both directions.
// read_template walks the bytes with a Reader whose cursor only moves forward, so fields have to
// be read in layout order; Template::build writes the plain, non-extended form of the same layout.
// The item helpers just fill in Item values, and no bytes exist until build runs.
// register_template then keeps the built bytes for the life of the process and registers their
// address, and find_template gets a template back through the resource calls.
class Reader {
 public:
  Reader(const uint8_t* base) : base_(base), p_(base) {}
  uint16_t word() {
    uint16_t v;
    std::memcpy(&v, p_, 2);
    p_ += 2;
    return v;
  }
  uint32_t dword() {
    // Copied with memcpy because p_ may stand on a two-byte boundary, where a direct 32-bit read
    // would be misaligned.
    uint32_t v;
    std::memcpy(&v, p_, 4);
    p_ += 4;
    return v;
  }
  uint8_t byte() { return *p_++; }
  short sword() { return static_cast<short>(word()); }
  // A zero-terminated UTF-16 text; the guard keeps a malformed template from running away.
  std::string text() {
    std::vector<uint16_t> units;
    for (size_t n = 0; n < 32768; ++n) {
      uint16_t u = word();
      if (!u) break;
      units.push_back(u);
    }
    return from_utf16(units.data(), units.size());
  }
  // A field that is empty, an ordinal (0xFFFF, id) or a text.
  void ord_or_text(std::string& s, int& ord) {
    // Peeks without moving, since a text has to be read from its first unit. An empty field leaves
    // both outputs alone, an ordinal sets only ord and a text sets only s, so callers tell the
    // cases apart by the defaults they passed in.
    uint16_t first;
    std::memcpy(&first, p_, 2);
    if (first == 0) {
      p_ += 2;
      return;
    }
    if (first == 0xFFFF) {
      p_ += 2;
      ord = word();
      return;
    }
    s = text();
  }
  void align4() {
    // Counted from the start of the template, not from the machine address. Offset 30 skips 2
    // bytes; at offset 32 the outer % 4 turns a skip of 4 into 0.
    size_t off = static_cast<size_t>(p_ - base_);
    p_ += (4 - off % 4) % 4;
  }
  const uint8_t* pos() const { return p_; }
  void skip(size_t n) { p_ += n; }

 private:
  const uint8_t* base_;
  const uint8_t* p_;
};

// Has to agree with kNames in predefined_atom_of, or a class written by build would be read back
// under another name.
const char* predefined_class(int atom) {
  switch (atom) {
    case 0x80:
      return "Button";
    case 0x81:
      return "Edit";
    case 0x82:
      return "Static";
    case 0x83:
      return "ListBox";
    case 0x84:
      return "ScrollBar";
    case 0x85:
      return "ComboBox";
  }
  return nullptr;
}

}  // namespace

// The position in kNames is the offset from 0x80, so "combobox" in any case gives 0x85. Zero tells
// build to write the class as text.
int predefined_atom_of(const std::string& cls) {
  static const char* kNames[] = {"Button", "Edit", "Static", "ListBox", "ScrollBar", "ComboBox"};
  for (int i = 0; i < 6; ++i)
    if (lstrcmpiA(cls.c_str(), kNames[i]) == 0) return 0x80 + i;
  return 0;
}

std::string from_utf16(const uint16_t* s, size_t n) {
  std::string out;
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    uint32_t cp = s[i];
    if (cp <= 0xFF) {
      out.push_back(static_cast<char>(cp));
      continue;
    }
    // A surrogate pair joins into one code point: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
    // 0x1F600. The extra ++i steps over the second half. A half without its partner stays as it is
    // and is encoded as three bytes.
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    }
    if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    }
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
  return out;
}

// Widens each byte to one unit with a zero high byte, so "OK" is written as 4F 00 4B 00 00 00. An
// empty string still writes the zero unit, which the reader takes as an empty field.
void append_utf16(std::vector<uint8_t>& out, const std::string& s) {
  for (unsigned char c : s) {
    out.push_back(c);
    out.push_back(0);
  }
  out.push_back(0);
  out.push_back(0);
}

// Expects a complete template, since no length is passed in. t is reset first, so after a failure
// it can hold the part read so far; with null data it is left untouched.
bool read_template(const void* data, DialogTemplate& t) {
  if (!data) return false;
  Reader r(static_cast<const uint8_t*>(data));
  t = DialogTemplate{};
  uint16_t ver, sig;
  {
    // A second reader looks ahead because the plain form has its style in these same four bytes,
    // so r must still be at offset 0 for it.
    Reader peek(static_cast<const uint8_t*>(data));
    ver = peek.word();
    sig = peek.word();
  }
  int count;
  if (ver == 1 && sig == 0xFFFF) {
    t.extended = true;
    r.skip(4);
    t.help_id = r.dword();
    t.ex_style = r.dword();
    t.style = r.dword();
    count = r.word();
  } else {
    t.style = r.dword();
    t.ex_style = r.dword();
    count = r.word();
  }
  t.x = r.sword();
  t.y = r.sword();
  t.cx = r.sword();
  t.cy = r.sword();
  r.ord_or_text(t.menu, t.menu_ordinal);
  r.ord_or_text(t.cls, t.cls_ordinal);
  t.caption = r.text();
  if (t.style & DS_SETFONT) {
    t.has_font = true;
    t.point_size = r.word();
    if (t.extended) {
      t.weight = r.word();
      t.italic = r.byte();
      t.charset = r.byte();
    }
    t.face = r.text();
  }
  if (count < 0 || count > 4096) return false;
  for (int i = 0; i < count; ++i) {
    r.align4();
    ItemTemplate it;
    if (t.extended) {
      it.help_id = r.dword();
      it.ex_style = r.dword();
      it.style = r.dword();
    } else {
      it.style = r.dword();
      it.ex_style = r.dword();
    }
    it.x = r.sword();
    it.y = r.sword();
    it.cx = r.sword();
    it.cy = r.sword();
    it.id = t.extended ? r.dword() : r.word();
    // -1 marks "no ordinal". An ordinal outside 0x80 to 0x85 rejects the whole template, as the
    // item would have no class name.
    int cls_ord = -1;
    r.ord_or_text(it.cls, cls_ord);
    if (cls_ord >= 0) {
      const char* name = predefined_class(cls_ord);
      if (!name) return false;
      it.cls = name;
    }
    r.ord_or_text(it.text, it.text_ordinal);
    uint16_t extra = r.word();
    if (extra) {
      // The creation data goes to the control with its size in front, as on the platform.
      it.creation = r.pos() - 2;
      r.skip(extra);
    }
    t.items.push_back(std::move(it));
  }
  return true;
}

const std::vector<uint8_t>& keep_resource_bytes(std::vector<uint8_t> bytes) {
  // Resources are registered by address, so their bytes live as long as the process.
  static auto* kept = new std::deque<std::vector<uint8_t>>;
  // Neither object is ever freed, so both stay usable while static destructors run at exit.
  static auto* mu = new std::mutex;
  std::lock_guard<std::mutex> g(*mu);
  // Growing a deque at its end leaves references to its elements valid, which the returned
  // reference depends on.
  kept->push_back(std::move(bytes));
  return kept->back();
}

}  // namespace w32::dialog

namespace w32::dlg {
namespace {

// Low byte first: 0x1234 is stored as 34 12. put32 keeps the same order by writing its low half
// first.
void put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
  put16(out, static_cast<uint16_t>(v));
  put16(out, static_cast<uint16_t>(v >> 16));
}
void align4(std::vector<uint8_t>& out) {
  while (out.size() % 4) out.push_back(0);
}

Item make(std::string cls, std::string text, WORD id, DWORD style, short x, short y, short cx,
          short cy, DWORD ex = 0) {
  Item it;
  it.cls = std::move(cls);
  it.text = std::move(text);
  it.id = id;
  it.style = style;
  it.ex_style = ex;
  it.x = x;
  it.y = y;
  it.cx = cx;
  it.cy = cy;
  return it;
}

}  // namespace

// Fields have no names or offsets in the output; the reader finds them by position alone, so any
// change of order here must be matched in read_template.
std::vector<uint8_t> Template::build() const {
  std::vector<uint8_t> out;
  bool font = (style & DS_SETFONT) != 0;
  put32(out, style);
  put32(out, ex_style);
  put16(out, static_cast<uint16_t>(items.size()));
  put16(out, static_cast<uint16_t>(x));
  put16(out, static_cast<uint16_t>(y));
  put16(out, static_cast<uint16_t>(cx));
  put16(out, static_cast<uint16_t>(cy));
  // Only a negative menu_id means "no menu"; 0 is written as an ordinal.
  if (menu_id >= 0) {
    put16(out, 0xFFFF);
    put16(out, static_cast<uint16_t>(menu_id));
  } else {
    put16(out, 0);
  }
  if (cls.empty()) {
    put16(out, 0);
  } else {
    w32::dialog::append_utf16(out, cls);
  }
  w32::dialog::append_utf16(out, caption);
  // Depends on the same style bit that read_template tests; without it font_size and font_face are
  // not written.
  if (font) {
    put16(out, font_size);
    w32::dialog::append_utf16(out, font_face);
  }
  for (const Item& it : items) {
    // Padding goes in front of an item, not behind it, matching the align4 at the top of the
    // reader's item loop.
    align4(out);
    // hidden decides visibility alone: it clears WS_VISIBLE even when the style has it, and
    // otherwise the bit is added.
    put32(out,
          (it.style | WS_CHILD | (it.hidden ? 0 : WS_VISIBLE)) & ~(it.hidden ? WS_VISIBLE : 0));
    put32(out, it.ex_style);
    put16(out, static_cast<uint16_t>(it.x));
    put16(out, static_cast<uint16_t>(it.y));
    put16(out, static_cast<uint16_t>(it.cx));
    put16(out, static_cast<uint16_t>(it.cy));
    put16(out, it.id);
    if (int atom = w32::dialog::predefined_atom_of(it.cls)) {
      put16(out, 0xFFFF);
      put16(out, static_cast<uint16_t>(atom));
    } else {
      w32::dialog::append_utf16(out, it.cls);
    }
    if (it.text_id >= 0) {
      put16(out, 0xFFFF);
      put16(out, static_cast<uint16_t>(it.text_id));
    } else {
      w32::dialog::append_utf16(out, it.text);
    }
    // The size of the creation data, here none. Without this word the reader would take the
    // following bytes for a size.
    put16(out, 0);
  }
  return out;
}

Item push_button(std::string text, WORD id, short x, short y, short cx, short cy, DWORD style) {
  // The caller's style is ORed in, here and in the helpers below, so it can add bits but not take
  // a default away.
  return make("Button", std::move(text), id, BS_PUSHBUTTON | WS_TABSTOP | style, x, y, cx, cy);
}
Item def_push_button(std::string text, WORD id, short x, short y, short cx, short cy, DWORD style) {
  return make("Button", std::move(text), id, BS_DEFPUSHBUTTON | WS_TABSTOP | style, x, y, cx, cy);
}
Item check_box(std::string text, WORD id, short x, short y, short cx, short cy, DWORD style) {
  return make("Button", std::move(text), id, BS_CHECKBOX | WS_TABSTOP | style, x, y, cx, cy);
}
Item auto_check_box(std::string text, WORD id, short x, short y, short cx, short cy, DWORD style) {
  return make("Button", std::move(text), id, BS_AUTOCHECKBOX | WS_TABSTOP | style, x, y, cx, cy);
}
Item radio_button(std::string text, WORD id, short x, short y, short cx, short cy, DWORD style) {
  // No WS_TABSTOP for either kind of radio button; a caller who wants it passes it in style.
  return make("Button", std::move(text), id, BS_RADIOBUTTON | style, x, y, cx, cy);
}
Item auto_radio_button(std::string text, WORD id, short x, short y, short cx, short cy,
                       DWORD style) {
  return make("Button", std::move(text), id, BS_AUTORADIOBUTTON | style, x, y, cx, cy);
}
Item group_box(std::string text, WORD id, short x, short y, short cx, short cy, DWORD style) {
  return make("Button", std::move(text), id, BS_GROUPBOX | style, x, y, cx, cy);
}
Item ltext(std::string text, WORD id, short x, short y, short cx, short cy, DWORD style) {
  return make("Static", std::move(text), id, SS_LEFT | WS_GROUP | style, x, y, cx, cy);
}
Item ctext(std::string text, WORD id, short x, short y, short cx, short cy, DWORD style) {
  return make("Static", std::move(text), id, SS_CENTER | WS_GROUP | style, x, y, cx, cy);
}
Item rtext(std::string text, WORD id, short x, short y, short cx, short cy, DWORD style) {
  return make("Static", std::move(text), id, SS_RIGHT | WS_GROUP | style, x, y, cx, cy);
}
Item edit_text(WORD id, short x, short y, short cx, short cy, DWORD style) {
  return make("Edit", "", id, ES_LEFT | WS_BORDER | WS_TABSTOP | style, x, y, cx, cy);
}
Item combo_box(WORD id, short x, short y, short cx, short cy, DWORD style) {
  // The low two bits select the kind of combo box. CBS_SIMPLE is 1, and ORing it into CBS_DROPDOWN
  // (2) would give CBS_DROPDOWNLIST (3), so it is added only when the caller chose no kind.
  return make("ComboBox", "", id, (style & 3 ? 0 : CBS_SIMPLE) | WS_TABSTOP | style, x, y, cx, cy);
}
Item list_box(WORD id, short x, short y, short cx, short cy, DWORD style) {
  return make("ListBox", "", id, LBS_NOTIFY | WS_BORDER | style, x, y, cx, cy);
}
Item icon(int icon_id, WORD id, short x, short y, DWORD style) {
  Item it = make("Static", "", id, SS_ICON | style, x, y, 0, 0);
  // build writes a non-negative text_id as an ordinal in place of the text.
  it.text_id = icon_id;
  return it;
}
Item control(std::string text, WORD id, std::string cls, DWORD style, short x, short y, short cx,
             short cy, DWORD ex_style) {
  return make(std::move(cls), std::move(text), id, style, x, y, cx, cy, ex_style);
}

void register_template(HINSTANCE module, UINT id, const Template& t, LANGID language) {
  // The bytes must go into the lasting store before registration, because a temporary from build
  // would be gone after this statement. Each call adds a new entry, even for an id already
  // registered.
  const auto& bytes = w32::dialog::keep_resource_bytes(t.build());
  w32::res::register_data(module, RT_DIALOG, id, language, bytes.data(), bytes.size());
}

const DLGTEMPLATE* find_template(HINSTANCE module, LPCSTR name) {
  HRSRC r = FindResourceA(module, name, RT_DIALOG);
  if (!r) return nullptr;
  return static_cast<const DLGTEMPLATE*>(LockResource(LoadResource(module, r)));
}

}  // namespace w32::dlg
