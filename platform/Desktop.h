#pragma once

#include <cstdint>

namespace platform {

// System-wide pointer settings and the thread's clock.
class Desktop {
 public:
  virtual ~Desktop() = default;

  virtual int32_t DoubleClickWidth() = 0;
  virtual int32_t DoubleClickHeight() = 0;
  virtual uint32_t DoubleClickTime() = 0;
  // Each setter broadcasts the change to every window, as the system setting does.
  virtual void SetDoubleClickWidth(int32_t pixels) = 0;
  virtual void SetDoubleClickHeight(int32_t pixels) = 0;
  virtual void SetDoubleClickTime(uint32_t milliseconds) = 0;

  // Blocks the calling thread; no message is handled meanwhile.
  virtual void Sleep(uint32_t milliseconds) = 0;
};

}  // namespace platform
