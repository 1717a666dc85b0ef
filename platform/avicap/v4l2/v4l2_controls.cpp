/*
 * The camera's controls for the "Video Source" dialog: integers, switches and menus. A control
 * the camera reports inactive (one an automatic mode overrides) is listed, marked so the
 * dialog can show it disabled; a menu lists only the entries the camera names when asked
 * (VIDIOC_QUERYMENU), since the indexes between them are values it refuses.
 */
#include <cstring>
#include <string>

#include "avicap/v4l2/v4l2_io.h"
#include "avicap/v4l2/v4l_library.h"

namespace w32::avicap {
namespace {

constexpr int kMaxMenuEntries = 64;

void add_control(VideoNode& node, v4lconvert_data* conv, const v4l2_queryctrl& q,
                 std::vector<Control>& out) {
  if (q.flags & (V4L2_CTRL_FLAG_DISABLED | V4L2_CTRL_FLAG_READ_ONLY)) return;
  Control c;
  c.id = q.id;
  c.name.assign(reinterpret_cast<const char*>(q.name),
                strnlen(reinterpret_cast<const char*>(q.name), sizeof q.name));
  c.minimum = q.minimum;
  c.maximum = q.maximum;
  c.step = q.step > 0 ? q.step : 1;
  c.default_value = q.default_value;
  c.inactive = (q.flags & V4L2_CTRL_FLAG_INACTIVE) != 0;
  if (q.type == V4L2_CTRL_TYPE_INTEGER) {
    c.type = Control::Type::Integer;
  } else if (q.type == V4L2_CTRL_TYPE_BOOLEAN) {
    c.type = Control::Type::Boolean;
  } else if (q.type == V4L2_CTRL_TYPE_MENU) {
    c.type = Control::Type::Menu;
    for (int64_t i = q.minimum; i <= q.maximum && c.items.size() < kMaxMenuEntries; ++i) {
      v4l2_querymenu m{};
      m.id = q.id;
      m.index = static_cast<uint32_t>(i);
      if (xioctl(node, VIDIOC_QUERYMENU, &m) != 0) continue;
      c.items.emplace_back(reinterpret_cast<const char*>(m.name),
                           strnlen(reinterpret_cast<const char*>(m.name), sizeof m.name));
      c.item_values.push_back(static_cast<int32_t>(i));
    }
    if (c.items.empty()) return;
  } else {
    return;
  }
  v4l2_control v{};
  v.id = q.id;
  c.value = v4l::convert().v4lconvert_vidioc_g_ctrl(conv, &v) == 0 ? v.value : q.default_value;
  out.push_back(std::move(c));
}

}  // namespace

std::vector<Control> read_controls(VideoNode& node, v4lconvert_data* conv) {
  std::vector<Control> out;
  v4l2_queryctrl q{};
  q.id = V4L2_CTRL_FLAG_NEXT_CTRL;
  if (v4l::convert().v4lconvert_vidioc_queryctrl(conv, &q) == 0) {
    for (int guard = 0; guard < 1024; ++guard) {
      add_control(node, conv, q, out);
      uint32_t id = q.id;
      q = v4l2_queryctrl{};
      q.id = id | V4L2_CTRL_FLAG_NEXT_CTRL;
      if (v4l::convert().v4lconvert_vidioc_queryctrl(conv, &q) != 0) break;
    }
    return out;
  }
  for (uint32_t id = V4L2_CID_BASE; id < V4L2_CID_LASTP1; ++id) {
    q = v4l2_queryctrl{};
    q.id = id;
    if (v4l::convert().v4lconvert_vidioc_queryctrl(conv, &q) == 0) add_control(node, conv, q, out);
  }
  return out;
}

}  // namespace w32::avicap
