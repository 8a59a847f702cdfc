// Stand-ins for the driver's libraries, whose screen operations are exported and fail.
//
// STANDIN_PUBIF_LACKING_SETBEEP: HalvoPubIf.dll as a driver kit whose library lacks one operation,
// HalvoSetBeep, for what a capture makes of such a library.
//
// STANDIN_PLANTED_LIBRARY: a library planted where a program might look for one by name, copied
// under the driver's names and under system libraries' names. Every process that loads it appends
// its program's path, one line each, to "<the library's own path>.loaded". It exports the
// operations of both driver libraries, so a program that imports them still starts with it.

#include <windows.h>

#include <cstdint>

#define STANDIN_OPERATION(name) \
  extern "C" __declspec(dllexport) int32_t __stdcall name(void*, int32_t) { return -1; }

STANDIN_OPERATION(HalvoGetScreenInfo)
STANDIN_OPERATION(HalvoGetTouchBoundary)
STANDIN_OPERATION(HalvoSetTouchBoundary)
STANDIN_OPERATION(HalvoGetBeep)
#ifndef STANDIN_PUBIF_LACKING_SETBEEP
STANDIN_OPERATION(HalvoSetBeep)
#endif
STANDIN_OPERATION(HalvoGetDragDelay)
STANDIN_OPERATION(HalvoSetDragDelay)
STANDIN_OPERATION(HalvoGetMouseMode)
STANDIN_OPERATION(HalvoSetMouseMode)
STANDIN_OPERATION(HalvoGetRightClickOnHold)
STANDIN_OPERATION(HalvoSetRightClickOnHold)
STANDIN_OPERATION(HalvoGetCalibrationData)
STANDIN_OPERATION(HalvoSetCalibrationData)

#ifdef STANDIN_PLANTED_LIBRARY
STANDIN_OPERATION(HalvoIF_GetDiagnosticsData)
extern "C" __declspec(dllexport) int32_t __stdcall HalvoIF_SendTouchsetCommand(void*) { return -1; }
extern "C" __declspec(dllexport) int32_t __stdcall HalvoIF_GetTouchsetResponse(void*) { return -1; }

// Only the system's own functions before the process has started: plain buffers.
BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID /*reserved*/) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  char mark[MAX_PATH + 8] = {};
  const DWORD length = GetModuleFileNameA(self, mark, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return TRUE;
  lstrcatA(mark, ".loaded");
  char program[MAX_PATH + 2] = {};
  DWORD size = GetModuleFileNameA(nullptr, program, MAX_PATH);
  program[size++] = '\n';
  HANDLE file = CreateFileA(mark, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return TRUE;
  DWORD written = 0;
  WriteFile(file, program, size, &written, nullptr);
  CloseHandle(file);
  return TRUE;
}
#endif
