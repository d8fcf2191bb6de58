#include "ArtTools.h"

#include <cstdio>

namespace ArtTools {

QList<QDir> outputFolders(int argc, char *argv[], const QStringList &names)
{
    if (argc != names.size() + 1) {
        std::fprintf(stderr, "usage: %s <%s>\n", argv[0], qPrintable(names.join(QStringLiteral("> <"))));
        return {};
    }
    QList<QDir> folders;
    for (int i = 1; i < argc; ++i)
        folders.append(QDir(QString::fromLocal8Bit(argv[i])));
    return folders;
}

QImage transparent(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

bool save(const QImage &image, const QString &path)
{
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace ArtTools
