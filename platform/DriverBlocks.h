#pragma once

// The blocks the touch driver exchanges with its callers. Each block is handed to the driver in
// place, so its layout is a wire format: plain 32-bit words at fixed offsets.

#include <cstddef>
#include <cstdint>

namespace halvo {

struct Calibration {
  int32_t Reserved;
  int32_t XConsumption;
  int32_t HalvoDx;
  int32_t OffsetX;
  int32_t YConsumption;
  int32_t HalvoDy;
  int32_t OffsetY;
  int32_t XySwap;
  int32_t Active;
  int32_t Mode;
  int32_t ResolutionX;
  int32_t ResolutionY;
  int32_t DesktopWidth;
  int32_t DesktopHeight;
  int32_t PositionX;
  int32_t PositionY;
  int32_t OriginX;
  int32_t OriginY;
  int32_t DriverWords[6];  // the driver's own; kept as it reported them
};

struct Boundary {
  int32_t MaxX;
  int32_t MinX;
  int32_t MaxY;
  int32_t MinY;
  int32_t DriverWords[2];  // the driver's own; never assigned here
  int32_t Mode;
};

struct Beep {
  int32_t Function;
  int32_t Frequency;
  int32_t Duration;
};

// Opaque to this system: taken from the driver and given back unchanged.
struct DragDelay {
  int32_t Words[3];
};

struct RightClickOnHold {
  int32_t Words[7];
};

struct TouchSetPacket {
  int32_t Screen;
  uint8_t Bytes[8];  // the command on sending, the response after a read
};

struct DiagnosticsBuffer {
  int32_t Header;
  int32_t Interface;  // kDiagnosticsUsb or kDiagnosticsSerial; anything else: neither
  int32_t Rest[87];
};

inline constexpr int32_t kDiagnosticsUsb = 1;
inline constexpr int32_t kDiagnosticsSerial = 2;

static_assert(sizeof(Calibration) == 96);
static_assert(offsetof(Calibration, Reserved) == 0);
static_assert(offsetof(Calibration, XConsumption) == 4);
static_assert(offsetof(Calibration, HalvoDx) == 8);
static_assert(offsetof(Calibration, OffsetX) == 12);
static_assert(offsetof(Calibration, YConsumption) == 16);
static_assert(offsetof(Calibration, HalvoDy) == 20);
static_assert(offsetof(Calibration, OffsetY) == 24);
static_assert(offsetof(Calibration, XySwap) == 28);
static_assert(offsetof(Calibration, Active) == 32);
static_assert(offsetof(Calibration, Mode) == 36);
static_assert(offsetof(Calibration, ResolutionX) == 40);
static_assert(offsetof(Calibration, ResolutionY) == 44);
static_assert(offsetof(Calibration, DesktopWidth) == 48);
static_assert(offsetof(Calibration, DesktopHeight) == 52);
static_assert(offsetof(Calibration, PositionX) == 56);
static_assert(offsetof(Calibration, PositionY) == 60);
static_assert(offsetof(Calibration, OriginX) == 64);
static_assert(offsetof(Calibration, OriginY) == 68);
static_assert(offsetof(Calibration, DriverWords) == 72);

static_assert(sizeof(Boundary) == 28);
static_assert(offsetof(Boundary, MaxX) == 0);
static_assert(offsetof(Boundary, MinX) == 4);
static_assert(offsetof(Boundary, MaxY) == 8);
static_assert(offsetof(Boundary, MinY) == 12);
static_assert(offsetof(Boundary, DriverWords) == 16);
static_assert(offsetof(Boundary, Mode) == 24);

static_assert(sizeof(Beep) == 12);
static_assert(offsetof(Beep, Function) == 0);
static_assert(offsetof(Beep, Frequency) == 4);
static_assert(offsetof(Beep, Duration) == 8);

static_assert(sizeof(DragDelay) == 12);
static_assert(sizeof(RightClickOnHold) == 28);

static_assert(sizeof(TouchSetPacket) == 12);
static_assert(offsetof(TouchSetPacket, Screen) == 0);
static_assert(offsetof(TouchSetPacket, Bytes) == 4);

static_assert(sizeof(DiagnosticsBuffer) == 356);
static_assert(offsetof(DiagnosticsBuffer, Interface) == 4);

}  // namespace halvo
