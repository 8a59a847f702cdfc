#pragma once

#include <cstdint>
#include <map>
#include <ostream>

#include "platform/win32/WindowsHeaders.h"

namespace wine_tests {

// What another process holds, measured from outside it. Under Wine 8, GetGuiResources is a stub
// (0, ERROR_CALL_NOT_IMPLEMENTED), GetProcessHandleCount gives 0 and PrivateUsage stays 0, so the
// figures are taken where Wine keeps them: GDI objects from the GDI handle table that Wine keeps
// in each process and names in its PEB; USER objects as the windows the process owns (menus,
// cursors and icons are not seen); private bytes as PagefileUsage, which Wine fills with the
// host's resident anonymous memory and swap of the process (Windows' commit charge there); kernel
// handles counted in the system's handle list (the process list's HandleCount is always a multiple
// of 32 here: the size of Wine's handle table, not the handles in it).
struct ProcessResources {
  // Wine's GDI object types.
  static constexpr uint8_t kDc = 0x01;
  static constexpr uint8_t kRegion = 0x04;
  static constexpr uint8_t kBitmap = 0x05;
  static constexpr uint8_t kBrush = 0x10;

  uint32_t gdiObjects = 0;
  std::map<uint8_t, uint32_t> gdiByType;
  uint32_t windows = 0;
  uint64_t privateBytes = 0;
  uint32_t handles = 0;
};

ProcessResources MeasureProcess(HANDLE process, DWORD processId);

// How many kernel handles each process holds, by process id.
std::map<DWORD, uint32_t> HandleCounts();

std::ostream& operator<<(std::ostream& out, const ProcessResources& resources);

}  // namespace wine_tests
