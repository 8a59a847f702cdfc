/*
 * Declares the Win32 form of the desktop port. The class holds no state, so its objects are
 * interchangeable and share the system's own settings.
 */
#pragma once

#include <cstdint>

#include "platform/Desktop.h"

namespace platform {

class Win32Desktop : public Desktop {
 public:
  int32_t DoubleClickWidth() override;
  int32_t DoubleClickHeight() override;
  uint32_t DoubleClickTime() override;
  void SetDoubleClickWidth(int32_t pixels) override;
  void SetDoubleClickHeight(int32_t pixels) override;
  void SetDoubleClickTime(uint32_t milliseconds) override;
  void Sleep(uint32_t milliseconds) override;
};

}  // namespace platform
