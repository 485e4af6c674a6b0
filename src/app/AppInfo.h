#pragma once

namespace lumora {

// Fixed identity texts of the application.
inline constexpr const char* APP_TITLE = "Lumora";
inline constexpr const char* APP_VERSION = "1.0.1.1";

}  // namespace lumora
