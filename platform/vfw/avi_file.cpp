/*
 * The AVI file library's files and streams: opening, reference counts, stream lookup.
 *
 * The library is initialised and ended by the program (AVIFileInit, AVIFileExit) as on the
 * platform, but it keeps no state that needs either; the calls only count.
 */
#include <mutex>
#include <unordered_set>

#include "vfw/avi_objects.h"
#include "w32/machine.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

// The addresses of all open files and streams. A handle is judged by looking its address up here,
// so a stale one is refused without reading the memory it points to.
struct Registry {
  std::mutex mu;
  std::unordered_set<const void*> live;
};

Registry& registry() {
  static Registry* r = new Registry;  // never destroyed: handles may be released at exit
  return *r;
}

void track(const void* p) {
  std::lock_guard<std::mutex> g(registry().mu);
  registry().live.insert(p);
}

void untrack(const void* p) {
  std::lock_guard<std::mutex> g(registry().mu);
  registry().live.erase(p);
}

bool is_live(const void* p) {
  std::lock_guard<std::mutex> g(registry().mu);
  return p && registry().live.count(p) != 0;
}

}  // namespace

namespace w32::vfw {

w32_avifile* live_file(PAVIFILE f) {
  return is_live(f) ? f : nullptr;
}

w32_avistream* live_stream(PAVISTREAM s) {
  return is_live(s) ? s : nullptr;
}

int open_object_count() {
  std::lock_guard<std::mutex> g(registry().mu);
  return static_cast<int>(registry().live.size());
}

}  // namespace w32::vfw

void AVIFileInit(void) {}
void AVIFileExit(void) {}

HRESULT AVIFileOpenA(PAVIFILE* ppfile, LPCSTR name, UINT mode, LPCLSID) {
  if (!ppfile) return AVIERR_BADPARAM;
  *ppfile = nullptr;
  if (!name || !*name) return AVIERR_BADPARAM;
  // Only reading: the library writes files through AVISaveVA.
  if (mode & (OF_WRITE | OF_CREATE)) return AVIERR_READONLY;
  std::filesystem::path host;
  if (!w32::path::to_host(name, host)) return AVIERR_FILEOPEN;
  HRESULT error = AVIERR_ERROR;
  auto source = w32::vfw::AviSource::open_file(host, &error);
  if (!source) return error;
  auto* f = new w32_avifile;
  f->host = host;
  f->source = std::move(source);
  track(f);
  *ppfile = f;
  return AVIERR_OK;
}

// A refused handle gives 0, which no live one can: a live count is at least 1 before the
// increment.
ULONG AVIFileAddRef(PAVIFILE pfile) {
  w32_avifile* f = w32::vfw::live_file(pfile);
  return f ? ++f->refs : 0;
}

ULONG AVIFileRelease(PAVIFILE pfile) {
  w32_avifile* f = w32::vfw::live_file(pfile);
  if (!f) return 0;
  // The opener holds one reference and each stream taken from the file another. With one stream
  // open, the program's release takes the count from 2 to 1 and the file stays open until that
  // stream goes.
  if (--f->refs > 0) return f->refs;
  // The address leaves the set while the object still occupies it. After the delete, a new object
  // could be given the same address, and this call would then drop that one's entry.
  untrack(f);
  delete f;
  return 0;
}

HRESULT AVIFileGetStream(PAVIFILE pfile, PAVISTREAM* ppavi, DWORD type, LONG nth) {
  if (!ppavi) return AVIERR_BADPARAM;
  *ppavi = nullptr;
  w32_avifile* f = w32::vfw::live_file(pfile);
  if (!f) return AVIERR_BADHANDLE;
  int index = f->source->find_stream(type, nth);
  if (index < 0) return AVIERR_NODATA;
  auto* s = new w32_avistream;
  s->file = f;
  // The stream's own reference, given back in AVIStreamRelease, so a program may release the file
  // first and go on using the stream.
  ++f->refs;
  s->index = index;
  s->type = f->source->type_of(index);
  track(s);
  *ppavi = s;
  return AVIERR_OK;
}

ULONG AVIStreamAddRef(PAVISTREAM pavi) {
  w32_avistream* s = w32::vfw::live_stream(pavi);
  return s ? ++s->refs : 0;
}

ULONG AVIStreamRelease(PAVISTREAM pavi) {
  w32_avistream* s = w32::vfw::live_stream(pavi);
  if (!s) return 0;
  if (--s->refs > 0) return s->refs;
  untrack(s);
  // Read out before the delete, because releasing the file comes last and may close it.
  PAVIFILE file = s->file;
  delete s;
  AVIFileRelease(file);
  return 0;
}

HRESULT AVIStreamInfoW32(PAVISTREAM pavi, W32_AVISTREAMINFO* info) {
  w32_avistream* s = w32::vfw::live_stream(pavi);
  if (!s) return AVIERR_BADHANDLE;
  if (!info) return AVIERR_BADPARAM;
  *info = {};
  // Not null here: the index came from find_stream, and the stream's reference keeps the source
  // open.
  const AVStream* st = s->file->source->stream(s->index);
  info->fccType = s->type;
  info->fccHandler = st->codecpar->codec_tag;
  // Rate over scale is ticks per second, the inverse of the time base: 1/15 gives scale 1 and rate
  // 15.
  info->dwScale = static_cast<DWORD>(st->time_base.num);
  info->dwRate = static_cast<DWORD>(st->time_base.den);
  info->dwLength = static_cast<DWORD>(s->file->source->length_of(s->index));
  if (s->type == streamtypeVIDEO)
    info->rcFrame = RECT{0, 0, st->codecpar->width, st->codecpar->height};
  return AVIERR_OK;
}
