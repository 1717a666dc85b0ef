/*
 * The index of a capture file kept true while the file is written, so that a capture ended by
 * a crash, a kill or a power cut still leaves a file that players read to the last checkpoint,
 * with its length and an index.
 *
 * The muxer lays out the header once (with room for each stream's OpenDML super index) and
 * appends chunks. At each checkpoint the capture writes, after the chunks, one standard index
 * chunk per stream (ix00, ix01: inside the movi list, where OpenDML puts them) for the chunks
 * since the last checkpoint, and only once those bytes are in the file does it point the
 * header at them: a new super-index entry, the streams' lengths, the frame counts and the RIFF
 * and movi sizes. Every state of the file between two writes is then a file readers accept;
 * what was written after the last checkpoint is past the RIFF's end and goes unread.
 *
 * The muxer's own index (idx1, and its OpenDML indexes past 1 GiB) is written as before when
 * the capture ends normally; the live super indexes then become padding again.
 */
#ifndef W32_VFW_AVI_AVI_LIVE_INDEX_H
#define W32_VFW_AVI_AVI_LIVE_INDEX_H

#include <cstdint>
#include <filesystem>
#include <vector>

namespace w32::vfw {

class AviLiveIndex {
 public:
  AviLiveIndex() = default;
  ~AviLiveIndex();
  AviLiveIndex(const AviLiveIndex&) = delete;
  AviLiveIndex& operator=(const AviLiveIndex&) = delete;

  // Reads the header the muxer has written (and flushed) to the file; false when it lacks
  // what a live index needs (then the capture goes on without one).
  bool open(const std::filesystem::path& path, int streams);
  // The chunk of `size` data bytes that the muxer has just written, ending at `end`.
  void add(int stream, uint64_t end, uint32_t size, bool key);
  // The muxer began a further RIFF (past 1 GiB): the first RIFF's sizes are its own now.
  void riff_closed_by_muxer() { single_riff_ = false; }
  // Whether a checkpoint is due after a chunk that ends at `media_ms` of stream time.
  bool due(uint64_t media_ms) const;
  // The index chunks for the chunks added since the last checkpoint, to be written at `at`
  // (the end of the file's data); empty when there is nothing new.
  std::vector<uint8_t> chunks_at(uint64_t at);
  // With the chunks of chunks_at() in the file and the file ending at `end`: points the
  // header at them. False when the header could not be written.
  bool commit(uint64_t end, uint64_t media_ms);
  // After the muxer closed the file with its own index: the super indexes go back to padding,
  // so the finished file is the muxer's exactly.
  void retire();
  // Bytes the index adds to the file per chunk and per checkpoint, for the room a capture needs.
  static constexpr uint64_t kBytesPerChunk = 8;
  static constexpr uint64_t kBytesPerCheckpoint = 32;

 private:
  struct Stream {
    uint64_t indx_at = 0;  // the super index's chunk header (JUNK until used)
    uint32_t capacity = 0;
    uint32_t used = 0;
    uint32_t chunk_id = 0;
    uint64_t length_at = 0;  // strh dwLength
    uint32_t sample_size = 0;
    uint64_t length = 0;  // chunks, or samples for a stream of fixed-size samples
    struct Entry {
      uint64_t header;
      uint32_t size;
      bool key;
    };
    std::vector<Entry> pending;
    // What chunks_at() made, waiting for commit().
    uint64_t chunk_at = 0;
    uint32_t chunk_bytes = 0;
    uint64_t chunk_length = 0;
    bool written = false;
  };
  bool pwrite32(uint64_t at, uint32_t v);

  int fd_ = -1;
  std::vector<Stream> streams_;
  uint64_t total_frames_at_ = 0;  // avih dwTotalFrames
  uint64_t dmlh_at_ = 0;          // 0: none
  uint64_t movi_at_ = 0;          // the movi LIST's header
  int video_stream_ = -1;
  bool single_riff_ = true;
  uint64_t last_ms_ = 0;
  bool any_commit_ = false;
};

}  // namespace w32::vfw

#endif
