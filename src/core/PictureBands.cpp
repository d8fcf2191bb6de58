/*
 * Writes and reads PNG pictures, choosing by size between one whole image and a series of bands.
 * Small pictures go through the toolkit's own image classes. For larger ones libpng works on one
 * reused band image: writing fills it white, lets the caller paint it and then packs its rows,
 * while reading unpacks the rows and then hands the band over. The bands run strictly from top to
 * bottom, as libpng handles rows in sequence. A libpng fault jumps back into the small helper that
 * made the call, which returns false and ends the loop.
 */
#include "PictureBands.h"

#include "platform/Logging.h"

#include <QFile>
#include <QImageReader>

#include <png.h>

#include <algorithm>

namespace {

// Counts four bytes a pixel, in 64 bits so that large sides do not overflow. At a width of 1000,
// up to 33,554 rows fit.
bool fitsWhole(QSize size)
{
    return qint64(size.width()) * size.height() * 4 <= PictureBands::kWholeBytes;
}

// The rows of each band of a picture of `size`.
int bandRows(QSize size)
{
    if (fitsWhole(size))
        return size.height();
    // At a width of 1000 this gives 67,108,864 / 4,000 = 16,777 rows. The minimum of one row keeps
    // the band loops moving when a single row is larger than a band.
    return int(std::max<qint64>(1, PictureBands::kBandBytes / (qint64(size.width()) * 4)));
}

// libpng requires that its error handler does not return, so this one logs the message and jumps.
[[noreturn]] void fail(png_structp png, png_const_charp message)
{
    qCWarning(lcReport).noquote() << "Picture:" << message;
    png_longjmp(png, 1);
}

void ignore(png_structp, png_const_charp) {}

// A short write becomes a libpng error, which passes through fail() and surfaces as false from the
// helper that was running.
void writeData(png_structp png, png_bytep data, size_t length)
{
    auto *file = static_cast<QIODevice *>(png_get_io_ptr(png));
    if (file->write(reinterpret_cast<const char *>(data), qint64(length)) != qint64(length))
        png_error(png, "cannot write the file");
}

// Nothing is flushed while rows are written; writeInBands flushes the file once at the end.
void flushData(png_structp) {}

void readData(png_structp png, png_bytep data, size_t length)
{
    auto *file = static_cast<QIODevice *>(png_get_io_ptr(png));
    if (file->read(reinterpret_cast<char *>(data), qint64(length)) != qint64(length))
        png_error(png, "the file ends early");
}

// libpng reports a fault by a long jump back to the setjmp of the function
// that called it: each of these holds nothing that needs destroying.

bool startWriting(png_structp png, png_infop info, QSize size)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_IHDR(png, info, png_uint_32(size.width()), png_uint_32(size.height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // A table is mostly runs of one colour: the fastest level packs it
    // nearly as small, in a fraction of the time.
    png_set_compression_level(png, 1);
    // The Up filter stores each row as its difference from the row above, so repeated rows turn
    // into zeros that pack well.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_write_info(png, info);
    // The band's pixels are 32-bit words 0xffRRGGBB; the file keeps R, G, B.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    png_set_bgr(png);
    // On writing, the filler setting makes libpng drop the fourth byte. On a little-endian machine
    // the word 0xffRRGGBB lies in memory as B, G, R, ff, hence the swapped order and the filler
    // after the colours.
    png_set_filler(png, 0, PNG_FILLER_AFTER);
#else
    png_set_filler(png, 0, PNG_FILLER_BEFORE);
#endif
    return true;
}

bool writeRows(png_structp png, const QImage &band)
{
    // Set anew in each helper: the jump point left by startWriting is no longer valid once that
    // function has returned.
    if (setjmp(png_jmpbuf(png)))
        return false;
    for (int y = 0; y < band.height(); ++y)
        png_write_row(png, band.constScanLine(y));
    return true;
}

bool endWriting(png_structp png)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_write_end(png, nullptr);
    return true;
}

// Sets the reading up to give rows of 32-bit words 0xAARRGGBB (0xffRRGGBB
// without an alpha channel); false for a file it cannot give so, a band at a
// time.
bool startReading(png_structp png, png_infop info, bool *alpha)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    // Interlaced rows arrive in several passes over the whole picture, which one band at a time
    // cannot hold.
    if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE)
        return false;
    *alpha = (png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    // Palette colours, low bit depths and transparency entries are expanded, 16-bit channels are
    // scaled to 8 and grey becomes RGB, so that every accepted file yields the same pixel layout.
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    png_set_bgr(png);
    // The filler is added only where there is no alpha channel, which makes such pixels opaque.
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
#else
    png_set_filler(png, 0xff, PNG_FILLER_BEFORE);
    png_set_swap_alpha(png);
#endif
    png_read_update_info(png, info);
    // The rows are read straight into 32-bit image lines, so any other row length would overrun
    // them or leave them partly filled.
    return png_get_rowbytes(png, info) == size_t(png_get_image_width(png, info)) * 4;
}

bool readRows(png_structp png, QImage &band)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    for (int y = 0; y < band.height(); ++y)
        png_read_row(png, band.scanLine(y), nullptr);
    return true;
}

bool writeInBands(const QString &path, QSize size, const std::function<void(QImage &band, int top)> &paint)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, fail, ignore);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool written = info != nullptr;
    if (written) {
        png_set_write_fn(png, &file, writeData, flushData);
        written = startWriting(png, info, size);
    }
    const int rows = bandRows(size);
    QImage band;
    for (int top = 0; written && top < size.height(); top += rows) {
        const int count = std::min(rows, size.height() - top);
        // The image is reused until the height changes, usually for the last band. A picture of
        // 1000 by 40,000 has bands at rows 0, 16,777 and 33,554, the last with 6,446 rows.
        if (band.height() != count)
            band = QImage(size.width(), count, QImage::Format_ARGB32_Premultiplied);
        written = !band.isNull();
        if (written) {
            // A reused band still holds the drawing of the one before.
            band.fill(Qt::white);
            paint(band, top);
            written = writeRows(png, band);
        }
    }
    written = written && endWriting(png);
    png_destroy_write_struct(&png, &info);
    // The flush is part of the result, because buffered data may fail to reach the disk only now.
    return file.flush() && written;
}

bool readInBands(const QString &path, QSize size, const std::function<void(const QImage &band, int top)> &take)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, fail, ignore);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool alpha = false;
    bool read = info != nullptr;
    if (read) {
        png_set_read_fn(png, &file, readData);
        read = startReading(png, info, &alpha);
    }
    const int rows = bandRows(size);
    QImage band;
    for (int top = 0; read && top < size.height(); top += rows) {
        const int count = std::min(rows, size.height() - top);
        if (band.height() != count)
            band = QImage(size.width(), count, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        read = !band.isNull() && readRows(png, band);
        if (read)
            take(band, top);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return read;
}

} // namespace

namespace PictureBands {

bool write(const QString &path, QSize size, const std::function<void(QImage &band, int top)> &paint)
{
    bool written = false;
    // An invalid or empty size also counts as fitting; its image is null, so nothing is painted
    // and the call fails below.
    if (fitsWhole(size)) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        if (!image.isNull()) {
            image.fill(Qt::white);
            paint(image, 0);
            written = image.save(path, "PNG");
        }
    } else if (!size.isEmpty()) {
        written = writeInBands(path, size, paint);
    }
    if (!written) {
        // No picture of an earlier report is taken for this one.
        QFile::remove(path);
        qCWarning(lcReport).noquote() << "Cannot save the picture" << path << size;
    }
    return written;
}

QSize size(const QString &path)
{
    return QImageReader(path).size();
}

bool read(const QString &path, const std::function<void(const QImage &band, int top)> &take)
{
    const QSize declared = size(path);
    if (declared.isEmpty())
        return false;
    // The same limit as in write() decides, so a picture within it reaches take in a single call
    // with top 0.
    if (!fitsWhole(declared)) {
        if (readInBands(path, declared, take))
            return true;
        qCWarning(lcReport).noquote() << "Cannot read the picture" << path << declared;
        return false;
    }
    QImage image;
    QImageReader reader(path);
    if (!reader.read(&image)) {
        qCWarning(lcReport).noquote() << "Cannot read the picture" << path << reader.errorString();
        return false;
    }
    take(image, 0);
    return true;
}

} // namespace PictureBands
