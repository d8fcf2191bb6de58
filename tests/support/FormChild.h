#pragma once

#include <QWidget>

// A widget of a form by its object name; a test that names a widget the form
// lacks stops at once rather than crashing later.
template<typename T> T *formChild(const QWidget &form, const char *name)
{
    T *widget = form.findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("no widget %s", name);
    return widget;
}

// The same, for a name held in a string.
template<typename T> T *formChild(const QWidget &form, const QString &name)
{
    T *widget = form.findChild<T *>(name);
    if (!widget)
        qFatal("no widget %s", qPrintable(name));
    return widget;
}
