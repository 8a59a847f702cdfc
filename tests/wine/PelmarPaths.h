#pragma once

// Where the Wine tests find what Pelmar reads and leaves behind, and its main dialog's caption.

namespace wine_tests {

inline constexpr char kDriverFolder[] = "C:\\Program Files\\HalvoTouchWorks";
inline constexpr char kMarker[] = "C:\\Program Files\\HalvoTouchWorks\\Pelmar.ran";
inline constexpr char kMainCaption[] = "Norvik Optimized Configuration Loader";

}  // namespace wine_tests
