/*
 * The live index of a capture file; see avi_live_index.h for the order of its writes.
 */
#include "vfw/avi/avi_live_index.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "vfw/avi/riff.h"

namespace w32::vfw {
namespace {

using riff::fourcc;
using riff::le32;
using riff::put16;
using riff::put32;
using riff::put64;

// The super index's prefix: longs per entry, subtype, type (of indexes), entries, chunk id and
// three reserved longs.
constexpr uint32_t kSuperPrefix = 24;
// Eight bytes of file offset, four of index chunk size and four of stream length, as commit()
// writes them.
constexpr uint32_t kSuperEntry = 16;
constexpr uint32_t kStdPrefix = 24;

// Checkpoints come more seldom as a long capture fills its super index: a quarter of it at
// each of 250 ms, 500 ms, 1 s and 2 s.
uint64_t interval_ms(uint32_t used, uint32_t capacity) {
  if (capacity == 0) return UINT64_MAX;
  // With room for 256 entries the wait is 250 ms up to 63 used, 500 ms from 64, 1 s from 128 and 2
  // s from 192; the cap of 3 holds it there when all are used.
  return 250u << std::min<uint32_t>(3, used * 4 / capacity);
}

}  // namespace

AviLiveIndex::~AviLiveIndex() {
  if (fd_ >= 0) ::close(fd_);
}

bool AviLiveIndex::open(const std::filesystem::path& path, int streams) {
  fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd_ < 0) return false;
  // The walk sees only the first 4 MiB, so the header up to the movi list has to lie within that.
  std::vector<uint8_t> head(4 << 20);
  ssize_t n = ::pread(fd_, head.data(), head.size(), 0);
  if (n < 12 || le32(head.data()) != fourcc("RIFF") || le32(head.data() + 8) != fourcc("AVI "))
    return false;
  head.resize(static_cast<size_t>(n));
  const uint64_t size = head.size();
  int strl = -1;
  Stream cur;
  // A walk of the header's chunks, into every LIST, up to the movi list.
  uint64_t at = 12;
  while (at + 8 <= size) {
    const uint32_t id = le32(&head[at]);
    const uint32_t len = le32(&head[at + 4]);
    const uint64_t data = at + 8;
    if (id == fourcc("LIST")) {
      if (data + 4 > size) break;
      const uint32_t kind = le32(&head[data]);
      if (kind == fourcc("movi")) {
        movi_at_ = at;
        break;
      }
      if (kind == fourcc("strl")) {
        if (strl >= 0) streams_.push_back(cur);
        cur = Stream{};
        ++strl;
      }
      // Stepping past the list type alone makes the walk flat: nested chunks follow in file order,
      // and a stream's chunks belong to the latest strl seen.
      at = data + 4;  // into the list
      continue;
    }
    if (data + len > size) break;
    if (id == fourcc("avih") && len >= 20) total_frames_at_ = data + 16;
    if (id == fourcc("dmlh") && len >= 4) dmlh_at_ = data;
    if (id == fourcc("strh") && len >= 48 && strl >= 0) {
      if (le32(&head[data]) == fourcc("vids") && video_stream_ < 0) video_stream_ = strl;
      cur.length_at = data + 32;
      cur.sample_size = le32(&head[data + 44]);
    }
    // The first four bytes, a little-endian 4 longs per entry with subtype and type 0, tell a
    // reserved super index from plain padding; only the first match in a stream counts.
    if (id == fourcc("JUNK") && strl >= 0 && cur.indx_at == 0 && len >= kSuperPrefix &&
        head[data] == 4 && head[data + 1] == 0 && head[data + 2] == 0 && head[data + 3] == 0) {
      cur.indx_at = at;
      // A JUNK chunk of 4120 data bytes gives (4120 - 24) / 16 = 256 entries.
      cur.capacity = (len - kSuperPrefix) / kSuperEntry;
      cur.chunk_id = le32(&head[data + 8]);
    }
    at = data + len + (len & 1);
  }
  if (strl >= 0) streams_.push_back(cur);
  // Zero can stand for "not found" because the RIFF header occupies offset 0.
  if (movi_at_ == 0 || total_frames_at_ == 0 || static_cast<int>(streams_.size()) != streams)
    return false;
  for (const Stream& s : streams_)
    if (s.indx_at == 0 || s.capacity == 0 || s.length_at == 0) return false;
  return true;
}

void AviLiveIndex::add(int stream, uint64_t end, uint32_t size, bool key) {
  if (stream < 0 || stream >= static_cast<int>(streams_.size())) return;
  Stream& s = streams_[stream];
  // Goes back over the pad byte, the data and the chunk header: 101 bytes ending at 1110 give 1110
  // - 8 - 101 - 1 = 1000.
  const uint64_t header = end - 8 - size - (size & 1);
  s.pending.push_back({header, size, key});
}

bool AviLiveIndex::due(uint64_t media_ms) const {
  if (fd_ < 0) return false;
  if (!any_commit_) return true;
  uint32_t used = 0, capacity = 0;
  for (const Stream& s : streams_) {
    if (s.used >= s.capacity) return false;  // a full super index takes no more
    used = std::max(used, s.used);
    capacity = std::max(capacity, s.capacity);
  }
  return media_ms >= last_ms_ + interval_ms(used, capacity);
}

std::vector<uint8_t> AviLiveIndex::chunks_at(uint64_t at) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i < streams_.size(); ++i) {
    Stream& s = streams_[i];
    s.written = false;
    if (s.pending.empty() || s.used >= s.capacity) continue;
    const uint64_t base = s.pending.front().header;
    if (s.pending.back().header + 8 - base > UINT32_MAX) continue;  // cannot be: 0.25 s to 2 s
    const char name[5] = {'i', 'x', char('0' + i / 10), char('0' + i % 10), 0};
    const uint32_t bytes = kStdPrefix + 8 * static_cast<uint32_t>(s.pending.size());
    // The chunks lie back to back in the returned buffer, so the caller must write it at exactly
    // `at`. With `at` 5000 and ten entries in the first stream, that chunk takes 8 + 24 + 80 = 112
    // bytes and the next starts at 5112.
    s.chunk_at = at + out.size();
    s.chunk_bytes = bytes + 8;
    s.chunk_length = 0;
    put32(out, le32(reinterpret_cast<const uint8_t*>(name)));
    put32(out, bytes);
    put16(out, 2);  // longs per entry
    out.push_back(0);
    out.push_back(1);  // an index of chunks
    put32(out, static_cast<uint32_t>(s.pending.size()));
    put32(out, s.chunk_id);
    put64(out, base);
    put32(out, 0);
    for (const auto& e : s.pending) {
      // Offsets point at a chunk's data, not its header, so the first entry is always 8.
      put32(out, static_cast<uint32_t>(e.header + 8 - base));
      // The high bit marks a chunk that is not a key frame.
      put32(out, e.size | (e.key ? 0u : 0x80000000u));
      // With a sample size of 4, a chunk of 4000 bytes adds 1000; with 0 every chunk adds one.
      s.chunk_length += s.sample_size ? e.size / s.sample_size : 1;
    }
    // From here the entries exist only in the returned bytes, which commit() expects to be in the
    // file already.
    s.pending.clear();
    s.written = true;
  }
  return out;
}

bool AviLiveIndex::pwrite32(uint64_t at, uint32_t v) {
  uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
  return ::pwrite(fd_, b, 4, static_cast<off_t>(at)) == 4;
}

bool AviLiveIndex::commit(uint64_t end, uint64_t media_ms) {
  if (fd_ < 0) return false;
  bool ok = true;
  // First the new entries, then what makes readers look at them.
  for (Stream& s : streams_) {
    if (!s.written) continue;
    std::vector<uint8_t> entry;
    put64(entry, s.chunk_at);
    put32(entry, s.chunk_bytes);
    put32(entry, static_cast<uint32_t>(s.chunk_length));
    // Skips the chunk header, the prefix and the used entries: with two used, indx_at + 8 + 24 +
    // 32.
    const uint64_t at = s.indx_at + 8 + kSuperPrefix + uint64_t(s.used) * kSuperEntry;
    ok = ::pwrite(fd_, entry.data(), entry.size(), static_cast<off_t>(at)) ==
             static_cast<ssize_t>(entry.size()) &&
         ok;
  }
  for (Stream& s : streams_) {
    if (!s.written) continue;
    s.written = false;
    s.used++;
    s.length += s.chunk_length;
    ok = pwrite32(s.indx_at + 8 + 4, s.used) && ok;
    // The tag changes only at the first entry, after that entry and the count are written, so
    // readers never meet an empty index.
    if (s.used == 1) ok = pwrite32(s.indx_at, fourcc("indx")) && ok;
    ok = pwrite32(s.length_at, static_cast<uint32_t>(s.length)) && ok;
  }
  if (video_stream_ >= 0) {
    const auto frames = static_cast<uint32_t>(streams_[video_stream_].length);
    ok = pwrite32(total_frames_at_, frames) && ok;
    if (dmlh_at_) ok = pwrite32(dmlh_at_, frames) && ok;
  }
  // Both sizes are 32-bit fields that leave out their own 8-byte header, hence the limit on `end`.
  if (single_riff_ && end <= UINT32_MAX) {
    ok = pwrite32(movi_at_ + 4, static_cast<uint32_t>(end - movi_at_ - 8)) && ok;
    ok = pwrite32(4, static_cast<uint32_t>(end - 8)) && ok;
  }
  // The time advances even after a failed write, so the next attempt waits a full interval.
  last_ms_ = media_ms;
  any_commit_ = true;
  return ok;
}

void AviLiveIndex::retire() {
  if (fd_ < 0) return;
  // Only the tag is put back, and only where commit() changed it; the entries stay behind as
  // padding content. Once the muxer has begun a further RIFF the tags are left alone.
  if (single_riff_)
    for (const Stream& s : streams_)
      if (s.used) pwrite32(s.indx_at, fourcc("JUNK"));
}

}  // namespace w32::vfw
