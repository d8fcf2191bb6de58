#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

// A PNG picture made and read a band of whole rows at a time, so that a
// picture over the toolkit's image allocation limit (the summary of a profile
// on hundreds of entries or with thousands of keywords: gigabytes as one
// image, which the toolkit refuses to read) never lies whole in memory. A
// picture within that limit is made and read whole by the toolkit, as any
// other picture.
//
// Reading takes any PNG libpng takes; a file that is no picture, or a PNG cut
// short or damaged, ends the reading with false after the bands before the
// fault. An interlaced PNG over the limit is not read.
namespace PictureBands {

// The most the toolkit reads as one image by default; a picture within it
// is one band.
constexpr qint64 kWholeBytes = qint64(128) << 20;
// The most pixels one band of a larger picture holds, in bytes.
constexpr qint64 kBandBytes = qint64(64) << 20;

// Writes a picture of `size` to `path` as PNG. `paint` draws each band: an
// image of the picture's width, opaque white, in premultiplied ARGB, whose
// first row is the picture's row `top`. False, with no picture left at
// `path`, when it could not be made or written.
bool write(const QString &path, QSize size, const std::function<void(QImage &band, int top)> &paint);

// The size the picture at `path` declares; invalid when there is none.
QSize size(const QString &path);

// Hands the picture at `path` to `take` from the top, a band at a time with
// the picture's row its first row is. False when it could not be read whole.
bool read(const QString &path, const std::function<void(const QImage &band, int top)> &take);

} // namespace PictureBands
