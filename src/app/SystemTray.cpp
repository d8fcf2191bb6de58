#include "SystemTray.h"

#include <QSystemTrayIcon>

namespace {
std::optional<bool> g_override;
}

bool SystemTray::isAvailable()
{
    return g_override ? *g_override : QSystemTrayIcon::isSystemTrayAvailable();
}

void SystemTray::setAvailableOverride(std::optional<bool> available)
{
    g_override = available;
}
