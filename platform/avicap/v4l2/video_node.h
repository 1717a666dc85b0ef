/*
 * The calls the V4L2 camera makes on its device node.
 *
 * The real node goes through libv4l2 (with its own conversion switched off: converting is the
 * camera's job, through libv4lconvert); a test puts a fake device behind the same calls, so the
 * format negotiation and the frame path run without a camera on the machine.
 */
#ifndef W32_AVICAP_V4L2_VIDEO_NODE_H
#define W32_AVICAP_V4L2_VIDEO_NODE_H

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "w32/test_seam.h"

namespace w32::avicap {

class Device;

class VideoNode {
 public:
  virtual ~VideoNode() = default;
  // As ioctl(2): -1 with errno set on failure.
  virtual int ioctl(unsigned long request, void* arg) = 0;
  // As read(2) on a non-blocking node: -1 with EAGAIN when no frame is ready.
  virtual ssize_t read(void* buffer, size_t n) = 0;
  // As mmap(2) of a buffer the driver reported (MAP_FAILED on failure) and munmap(2).
  virtual void* map(size_t length, int64_t offset) = 0;
  virtual void unmap(void* address, size_t length) = 0;
  // Waits up to timeout_ms of real time for a frame: > 0 ready, 0 none, < 0 error with errno
  // set (ENODEV when the device has gone: unplugged, or reset on its bus).
  virtual int wait_readable(int timeout_ms) = 0;
  // The descriptor libv4lconvert is given (it reaches the device only through this node).
  virtual int fd() const = 0;
};

// The device at a path through libv4l2; null (errno set) when it cannot be opened.
std::unique_ptr<VideoNode> open_libv4l2_node(const std::string& path);

// A capture device over a node; null when the node is not a video capture device, or when it
// is one that cannot be used now: then *why (when given) says so in words.
std::unique_ptr<Device> open_v4l2_device(std::unique_ptr<VideoNode> node,
                                         std::string* why = nullptr);

// Where cameras are looked for: the machine's device nodes, or a test's fake ones.
class NodeDirectory {
 public:
  virtual ~NodeDirectory() = default;
  // The video nodes present now, in the order "auto" tries them.
  virtual std::vector<std::string> nodes() = 0;
  // Opens a node or a link to one; null with errno set when it cannot.
  virtual std::unique_ptr<VideoNode> open(const std::string& path) = 0;
  // A name of the camera behind a node that survives unplugging it and its node number
  // changing (its /dev/v4l/by-id link); empty when there is none.
  virtual std::string stable_name(const std::string& node) = 0;
};

std::shared_ptr<NodeDirectory> node_directory();
std::shared_ptr<NodeDirectory> machine_node_directory();
// Tests put fake device nodes in place of the machine's (null goes back to the machine's);
// the cameras' chosen formats are forgotten with it.
W32_TEST_SEAM void set_node_directory(std::shared_ptr<NodeDirectory> directory);
// Forgets the format and rate chosen for each camera.
void forget_source_choices();

}  // namespace w32::avicap

#endif
