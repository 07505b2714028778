/*
 * Names the images of a batch of codes and makes their PNG bytes, either as each one is taken or
 * ahead of time on worker threads. safeImageName cleans the name proposed for one code, and
 * ImageNames::next adds " (n)" until the name, in lower case, is new to the batch. In PngBatch,
 * the workers claim indices from m_next under m_mutex and store each result in m_made. take()
 * waits on m_madeOne until its slot is done, and the destructor sets m_stop before joining every
 * worker.
 */
#include "printing/image_batch.h"

#include "printing/barcode_raster.h"

#include <algorithm>

namespace printing {

namespace {

// Longest name kept: file systems take 255 bytes, and a code of 200 characters leaves room
// for the number and the extension in any encoding of Latin text.
constexpr int kMaxNameLength = 200;

} // namespace

QString safeImageName(const QString& code) {
    QString name = proposedFileName(code);
    for (QChar& c : name) {
        if (c.unicode() < 32 || c.unicode() == 127)
            c = QLatin1Char('_');
    }
    if (name.size() > kMaxNameLength) {
        // Never cut between the two halves of a surrogate pair.
        int cut = kMaxNameLength;
        // A high surrogate at index 199 would lose its low half if cut at 200, so the name keeps
        // 199 characters instead.
        if (name.at(cut - 1).isHighSurrogate())
            --cut;
        name.truncate(cut);
    }
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("_");
    return name;
}

QString ImageNames::next(const QString& code) {
    const QString base = safeImageName(code);
    QString name = base;
    // Names are compared in lower case: after "A", the code "a" becomes "a (2)", and a later "a"
    // becomes "a (3)".
    for (int n = 2; m_taken.contains(name.toLower()); ++n)
        name = QStringLiteral("%1 (%2)").arg(base).arg(n);
    m_taken.insert(name.toLower());
    return name;
}

PngBatch::PngBatch(std::size_t count,
                   std::function<std::optional<ImageExportInput>(std::size_t)> input, bool ahead)
    : m_input(std::move(input)), m_made(count) {
    // With fewer than two images, or without ahead, no thread is started and take() makes each
    // image itself.
    if (!ahead || count < 2)
        return;
    // hardware_concurrency() may return 0, so at least one and at most eight workers run.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < std::min(cores, 8u); ++i)
        m_workers.emplace_back([this] { work(); });
}

PngBatch::~PngBatch() {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_room.notify_all();
    for (std::thread& t : m_workers)
        t.join();
}

PngBatch::Made PngBatch::make(std::size_t i) const {
    Made made;
    made.done = true;
    if (const std::optional<ImageExportInput> in = m_input(i))
        made.result = encodeBarcodePng(*in, made.bytes);
    else
        made.result = ImageExportResult{true, {}};
    return made;
}

std::optional<ImageExportResult> PngBatch::take(std::size_t i, QByteArray& bytes) {
    Made made;
    if (m_workers.empty()) {
        made = make(i);
    } else {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_taken = i;
        // Makers held back by the distance from the taking go on once it has come half
        // way, and make the next half in one go.
        if (m_sleeping > 0 && m_next < m_taken + kAhead / 2)
            m_room.notify_all();
        m_waitingFor = i;
        // Only a worker whose index equals m_waitingFor signals m_madeOne; the predicate also
        // absorbs spurious wakeups.
        m_madeOne.wait(lock, [&] { return m_made[i].done; });
        m_waitingFor = kNone;
        // The slot's bytes are moved out, so each image can be taken once.
        made = std::move(m_made[i]);
    }
    bytes = std::move(made.bytes);
    return made.result;
}

void PngBatch::work() {
    for (;;) {
        std::size_t i = 0;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // A worker sleeps once it is 64 images ahead and wakes below 32 ahead: with m_taken 0
            // and m_next 64 it sleeps, and take(33) wakes it because 64 < 33 + 32.
            if (!m_stop && m_next < m_made.size() && m_next >= m_taken + kAhead) {
                ++m_sleeping;
                m_room.wait(lock, [&] {
                    return m_stop || m_next >= m_made.size() || m_next < m_taken + kAhead / 2;
                });
                --m_sleeping;
            }
            if (m_stop || m_next >= m_made.size())
                return;
            i = m_next++;
        }
        Made made = make(i);
        bool awaited = false;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_made[i] = std::move(made);
            // Read under the lock, so a take() that is about to wait either finds the slot done or
            // is signalled.
            awaited = m_waitingFor == i;
        }
        if (awaited)
            m_madeOne.notify_one();
    }
}

} // namespace printing
