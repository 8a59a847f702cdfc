/*
 * Measures from outside what a process holds, with independent probes: its memory is read for the
 * GDI table, the desktop's windows are matched by owner, and the system is asked for memory
 * counters and the handle list. MeasureProcess runs them in turn into one ProcessResources. A
 * probe that fails leaves its figures at zero and the others still run, so a zero can also mean
 * "not measured".
 */
#include "tests/wine/ProcessResources.h"

#include <psapi.h>
#include <winternl.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace wine_tests {
namespace {

// Wine's GDI handle table, as its PEB names it (the field Windows names GdiSharedHandleTable):
// 65536 entries of 24 bytes, an entry in use where its type byte is not zero.
constexpr size_t kGdiTableOffsetInPeb = 0xF8;
constexpr size_t kGdiTableEntries = 0x10000;
constexpr size_t kGdiEntrySize = 24;
constexpr size_t kGdiEntryTypeByte = 14;
constexpr size_t kHandleListBytes = 1024 * 1024;
// SystemHandleInformation: every open handle of every process, one entry each.
constexpr auto kSystemHandleInformation = static_cast<SYSTEM_INFORMATION_CLASS>(16);
struct SystemHandleEntry {
  ULONG ownerProcessId;
  UCHAR objectType;
  UCHAR flags;
  USHORT handle;
  void* object;
  ACCESS_MASK access;
};
// 4 + 1 + 1 + 2 + 8 + 4 bytes are 20, padded to 24 by the pointer's alignment. With 4-byte
// pointers the size would be 16, so a 32-bit build stops here.
static_assert(sizeof(SystemHandleEntry) == 24);
constexpr NTSTATUS kInfoLengthMismatch = static_cast<NTSTATUS>(0xC0000004);

// The handle needs the rights to query the process and to read its memory. Counts are added to
// what resources already holds.
void CountGdiObjects(HANDLE process, ProcessResources& resources) {
  PROCESS_BASIC_INFORMATION basic{};
  ULONG length = 0;
  if (NtQueryInformationProcess(process, ProcessBasicInformation, &basic, sizeof(basic), &length) !=
      0) {
    return;
  }
  uint64_t table = 0;
  SIZE_T read = 0;
  // The PEB address and the table address mean something only in the other process, so each step
  // is a copy: first the 8-byte pointer, then the table.
  if (!ReadProcessMemory(process,
                         reinterpret_cast<const char*>(basic.PebBaseAddress) + kGdiTableOffsetInPeb,
                         &table, sizeof(table), &read) ||
      table == 0) {
    return;
  }
  std::vector<unsigned char> entries(kGdiTableEntries * kGdiEntrySize);
  if (!ReadProcessMemory(process, reinterpret_cast<const void*>(table), entries.data(),
                         entries.size(), &read)) {
    return;
  }
  for (size_t i = 0; i < kGdiTableEntries; ++i) {
    // Entry 2, for instance, has its type at byte 2 * 24 + 14 = 62.
    const uint8_t type = entries[i * kGdiEntrySize + kGdiEntryTypeByte];
    if (type == 0) continue;
    ++resources.gdiObjects;
    ++resources.gdiByType[type];
  }
}

struct WindowCount {
  DWORD processId;
  uint32_t windows;
};

// EnumChildWindows already visits grandchildren; recursing here would count them twice.
BOOL CALLBACK CountChild(HWND, LPARAM param) {
  ++reinterpret_cast<WindowCount*>(param)->windows;
  return TRUE;
}

BOOL CALLBACK CountTopLevel(HWND window, LPARAM param) {
  auto* count = reinterpret_cast<WindowCount*>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == count->processId) {
    ++count->windows;
    // Descendants count for the owner of their top-level window; their own process is not asked
    // for.
    EnumChildWindows(window, CountChild, param);
  }
  return TRUE;
}

// Top-level windows and their descendants, and the message-only windows.
uint32_t CountWindows(DWORD processId) {
  WindowCount count{processId, 0};
  EnumWindows(CountTopLevel, reinterpret_cast<LPARAM>(&count));
  // EnumWindows leaves out message-only windows. Each call continues after the window found last,
  // and null ends the walk.
  for (HWND window = FindWindowExA(HWND_MESSAGE, nullptr, nullptr, nullptr); window != nullptr;
       window = FindWindowExA(HWND_MESSAGE, window, nullptr, nullptr)) {
    CountTopLevel(window, reinterpret_cast<LPARAM>(&count));
  }
  return count.windows;
}

}  // namespace

std::map<DWORD, uint32_t> HandleCounts() {
  std::map<DWORD, uint32_t> counts;
  std::vector<unsigned char> buffer(kHandleListBytes);
  ULONG length = 0;
  NTSTATUS status = 0;
  // The list can grow between two calls, so the buffer doubles (1 MiB, 2 MiB, 4 MiB) until a call
  // fits.
  while ((status = NtQuerySystemInformation(kSystemHandleInformation, buffer.data(),
                                            static_cast<ULONG>(buffer.size()), &length)) ==
         kInfoLengthMismatch) {
    buffer.resize(buffer.size() * 2);
  }
  if (status != 0) return counts;
  ULONG entries = 0;
  std::memcpy(&entries, buffer.data(), sizeof(entries));
  for (ULONG i = 0; i < entries; ++i) {
    SystemHandleEntry entry{};
    // The count takes 4 bytes, but the entries start at the next pointer boundary: entry 2 is at 8
    // + 2 * 24 = 56.
    const size_t offset = sizeof(ULONG_PTR) + i * sizeof(SystemHandleEntry);
    if (offset + sizeof(entry) > buffer.size()) break;
    std::memcpy(&entry, &buffer[offset], sizeof(entry));
    // A process without an entry is absent from the map, not present with zero.
    ++counts[entry.ownerProcessId];
  }
  return counts;
}

// Both arguments must name the same process: the handle serves the GDI and memory probes, the id
// the windows and kernel handles.
ProcessResources MeasureProcess(HANDLE process, DWORD processId) {
  ProcessResources resources;
  CountGdiObjects(process, resources);
  resources.windows = CountWindows(processId);
  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof(memory);
  if (GetProcessMemoryInfo(process, &memory, sizeof(memory))) {
    resources.privateBytes = memory.PagefileUsage;
  }
  const std::map<DWORD, uint32_t> handles = HandleCounts();
  if (const auto found = handles.find(processId); found != handles.end()) {
    resources.handles = found->second;
  }
  return resources;
}

std::ostream& operator<<(std::ostream& out, const ProcessResources& resources) {
  out << "GDI objects " << resources.gdiObjects << " (";
  for (const auto& [type, count] : resources.gdiByType) {
    // Without the cast the uint8_t would print as a character.
    out << "type " << static_cast<int>(type) << ": " << count << "; ";
  }
  return out << "), windows " << resources.windows << ", private bytes " << resources.privateBytes
             << ", handles " << resources.handles;
}

}  // namespace wine_tests
