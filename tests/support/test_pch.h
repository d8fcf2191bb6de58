#pragma once
#include "pch/core_pch.h"
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
