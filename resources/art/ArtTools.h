#pragma once

#include <QDir>
#include <QImage>
#include <QList>
#include <QStringList>

// What the art programs share: the folders they are given and the pictures
// they paint and write.
namespace ArtTools {

// The folders named on the command line, one for each name; empty, after
// printing the usage with the names, when their number is wrong.
QList<QDir> outputFolders(int argc, char *argv[], const QStringList &names);

// A clear picture of that size to paint on.
QImage transparent(int width, int height);

// Writes the picture as PNG; says so on standard error when it cannot.
bool save(const QImage &image, const QString &path);

} // namespace ArtTools
