// Reading and writing a 4096 x 4096 24-bit BMP file (48 MiB) with the
// console's own codec, beside QImage loading and saving the same file.

#include "console/ui/CDib.h"

#include "testing/GuiBenchRatios.h"

#include <QBuffer>
#include <QImage>

#include <benchmark/benchmark.h>

namespace {

// A row is 4096 * 3 = 12288 bytes, a multiple of 4, so BMP's row alignment adds no padding.
constexpr int kSide = 4096;

// The test picture as a BMP file in memory: a colour ramp, so that no
// encoder can take a shortcut.
const QByteArray& pictureFile()
{
    // Built on the first call and kept for the whole run. Each benchmark asks for it before its
    // loop, so building it is not timed.
    static const QByteArray file = [] {
        QImage image(kSide, kSide, QImage::Format_RGB888);
        for (int y = 0; y < kSide; ++y) {
            uchar* row = image.scanLine(y);
            // x counts bytes, not pixels. Byte 40 of row 1 is 40 * 7 + 13 = 293, which the mask
            // turns into 37.
            for (int x = 0; x < kSide * 3; ++x)
                row[x] = static_cast<uchar>((x * 7 + y * 13) & 0xFF);
        }
        QByteArray bytes;
        QBuffer out(&bytes);
        out.open(QIODevice::WriteOnly);
        image.save(&out, "BMP");
        return bytes;
    }();
    return file;
}

void BM_CDibRead(benchmark::State& state)
{
    // QBuffer wants a pointer to a non-const array, hence the copy; it shares its data with the
    // original, as nothing writes to it.
    QByteArray file = pictureFile();
    for (auto _ : state) {
        // A new buffer for each pass, so that reading starts at offset 0 again.
        QBuffer in(&file);
        in.open(QIODevice::ReadOnly);
        tw::ui::CDib dib;
        benchmark::DoNotOptimize(dib.Read(in));
    }
}
BENCHMARK(BM_CDibRead)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QImageLoad(benchmark::State& state)
{
    const QByteArray& file = pictureFile();
    for (auto _ : state) {
        QImage image;
        benchmark::DoNotOptimize(image.loadFromData(file, "BMP"));
    }
}
BENCHMARK(BM_QImageLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CDibSave(benchmark::State& state)
{
    QByteArray file = pictureFile();
    QBuffer in(&file);
    in.open(QIODevice::ReadOnly);
    tw::ui::CDib dib;
    // Decoded once ahead of the loop, which then times saving alone.
    dib.Read(in);
    for (auto _ : state) {
        // Starts empty in each pass, so growing the output counts towards the time, as it does in
        // BM_QImageSave.
        QByteArray bytes;
        QBuffer out(&bytes);
        out.open(QIODevice::WriteOnly);
        benchmark::DoNotOptimize(dib.Save(out));
    }
}
BENCHMARK(BM_CDibSave)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QImageSave(benchmark::State& state)
{
    const QImage image = QImage::fromData(pictureFile(), "BMP");
    for (auto _ : state) {
        QByteArray bytes;
        QBuffer out(&bytes);
        out.open(QIODevice::WriteOnly);
        benchmark::DoNotOptimize(image.save(&out, "BMP"));
    }
}
BENCHMARK(BM_QImageSave)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // UseRealTime appends "/real_time" to a benchmark's name; these strings must match the full
    // names.
    static constexpr tw::testsupport::BenchRatio kRatios[] = {
        { "BM_CDibRead/real_time", "BM_QImageLoad/real_time", 1.0 },
        { "BM_CDibSave/real_time", "BM_QImageSave/real_time", 1.0 },
    };
    return tw::testsupport::RunGuiBenchmarksWithRatios(argc, argv, kRatios);
}
