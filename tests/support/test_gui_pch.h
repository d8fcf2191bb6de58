#pragma once
#include "pch/gui_pch.h"
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
