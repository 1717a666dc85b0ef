/*
 * The fake camera as any program meets a webcam: a device node (FAKECAM_NODE, default
 * /dev/video0) reached through the program's libv4l2 or through its own open(2), ioctl(2),
 * mmap(2), poll(2) and stat(2). The library is named libv4l2.so.0 and exports libv4l2's calls,
 * because the real libv4l2 talks to the kernel with raw system calls that no preloaded libc
 * function sees; given in LD_PRELOAD it also stands in for libc's calls on the node's path and
 * descriptors, so a program that bypasses libv4l2 meets the same camera. Everything else goes
 * to the kernel untouched.
 *
 * The node's descriptor is a timerfd armed at the camera's frame interval while it streams:
 * poll and select see a frame become ready as on a real camera, with no thread of our own, and
 * a dequeue takes the frame that is ready (EAGAIN before it, or a wait on a blocking node).
 *
 * The camera offers YUYV and MJPEG (4:2:2, as UVC cameras send it) at 640 x 480 and at each
 * size of the capture window's size table, at 30 frames a second (FAKECAM_FORMATS, such as
 * "MJPG", offers only the formats listed). FAKECAM_TRACE names a file
 * that gets a line for each call that matters to a program's start (open, close, formats,
 * stream on and off, the first frames), stamped in CLOCK_MONOTONIC milliseconds.
 */
#ifndef AVICAP_TESTS_FAKECAM_LIBV4L2_PRELOAD_NODE_H
#define AVICAP_TESTS_FAKECAM_LIBV4L2_PRELOAD_NODE_H

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>

namespace fakecam::preload {

// The node's path (FAKECAM_NODE).
const char* node_path();
// Whether a path names the fake node.
bool is_node_path(const char* path);
// Whether a descriptor is an open fake node.
bool is_node(int fd);

// As open(2) of the node; a descriptor or -1 with errno.
int open_node(int flags);
// As close(2) of a node's descriptor.
int close_node(int fd);
// As ioctl(2) on a node; the request is compared in its low 32 bits, as the kernel does, so a
// request passed sign-extended through an int means the same.
int node_ioctl(int fd, unsigned long request, void* arg);
// As read(2) on a node streaming through read().
ssize_t node_read(int fd, void* buffer, size_t n);
// As mmap(2) of a node's buffer, and munmap(2): false when the address is not a node's buffer.
void* node_map(int fd, size_t length, int64_t offset);
bool node_unmap(void* address);
// What stat(2) says of the node: a character device of the video class.
void node_stat(struct stat* st);

// The system's own calls, for everything that is not the node.
int sys_open(const char* path, int flags, mode_t mode);
int sys_openat(int dir, const char* path, int flags, mode_t mode);
int sys_close(int fd);
int sys_ioctl(int fd, unsigned long request, void* arg);
void* sys_mmap(void* address, size_t length, int prot, int flags, int fd, off_t offset);
int sys_munmap(void* address, size_t length);

}  // namespace fakecam::preload

#endif
