#pragma once

#include <optional>

// Whether the desktop shows tray icons. Many Linux desktops have no tray, and
// a window hidden to a missing tray could not be brought back.
namespace SystemTray {

bool isAvailable();
// Tests pretend either way; std::nullopt asks the desktop again.
void setAvailableOverride(std::optional<bool> available);

} // namespace SystemTray
