#pragma once

#include <QString>

// The four rank bands of the profile statistics tables. Shown as written after
// the translated count and date: never translated.
const QString &rankCaptionTop10();
const QString &rankCaptionTop30();
const QString &rankCaptionTop100();
// Not found (rank 0) and failed checks (rank -1).
const QString &rankCaptionNotIn100();
