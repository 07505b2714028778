#pragma once
// Images of many codes at once (quillmark-cli image --sheet / --codes): one file per code in
// one folder, each exactly the file the image export writes for that code alone, named
// after its code.

#include "printing/barcode_raster.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace printing {

// The name (without extension) of the image of `code`: the code as the save chooser
// proposes it, with every other character a file name cannot hold (control characters)
// replaced by "_" as well, cut to 200 characters, and "_" for a code that names no file
// ("", ".", "..").
QString safeImageName(const QString& code);

// Hands out the names of one batch: the safe name of each code, with " (2)", " (3)"...
// added when that name was handed out before. Names are compared ignoring letter case, so
// that no image replaces another on a file system that ignores it.
class ImageNames {
public:
    QString next(const QString& code);

private:
    QSet<QString> m_taken; // lower case
};

// The PNG files of a batch, made ahead of their writing on the processor's cores (they are
// drawn without Qt's drawing classes, so several can be made at once) and handed out in the
// batch's order, each once.
class PngBatch {
public:
    // `count` images, image i drawn from `input(i)`; none: no image for it (a refused code).
    // `input` is called on the makers' threads. Without `ahead` every image is made when it
    // is taken, on the taking thread.
    PngBatch(std::size_t count, std::function<std::optional<ImageExportInput>(std::size_t)> input,
             bool ahead);
    ~PngBatch();
    PngBatch(const PngBatch&) = delete;
    PngBatch& operator=(const PngBatch&) = delete;

    // The PNG file of image `i` in `bytes`, or why it could not be made; none when its line
    // must be drawn as text, which only the caller can do.
    std::optional<ImageExportResult> take(std::size_t i, QByteArray& bytes);

private:
    // How far the makers may run ahead of the taking.
    static constexpr std::size_t kAhead = 64;
    static constexpr std::size_t kNone = std::size_t(-1);

    struct Made {
        bool done = false;
        std::optional<ImageExportResult> result;
        QByteArray bytes;
    };
    Made make(std::size_t i) const;
    void work();

    std::function<std::optional<ImageExportInput>(std::size_t)> m_input;
    std::vector<Made> m_made;
    std::mutex m_mutex;
    std::condition_variable m_madeOne; // the taking waits for its image
    std::condition_variable m_room;    // makers wait for the taking to come nearer
    std::size_t m_next = 0;            // the next image to make
    std::size_t m_taken = 0;           // the image being taken
    std::size_t m_waitingFor = kNone;  // the image the taking waits for
    int m_sleeping = 0;                // makers held back
    bool m_stop = false;
    std::vector<std::thread> m_workers;
};

} // namespace printing
