/*
 * Runs a reader in a forked child on Unix and gathers what it writes into a pipe; elsewhere the
 * reader runs in place, limited only by maxBytes. The parent reads until end of file, which marks
 * a complete read, and gives up on silence beyond silenceMs, a read error or too many bytes, then
 * kills and reaps the child. Even a complete read counts only when the child exits with status 0.
 */
#include "datasheet/import/isolated_read.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace datasheet::import {

#ifdef Q_OS_UNIX

namespace {

// Writes everything, across short writes and interruptions.
bool writeAll(int fd, const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        // The child ignores SIGPIPE, so a closed read end shows up here as a failed write and
        // Deliver returns false instead of the child dying.
        if (n <= 0)
            return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Ends the child for good and collects it.
void endChild(pid_t child) {
    ::kill(child, SIGKILL);
    // Reaping the killed child keeps it from lingering as a zombie; the loop repeats only when
    // interrupted.
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

std::optional<QByteArray> runIsolated(const std::function<void(const Deliver&)>& work,
                                      int silenceMs, qint64 maxBytes) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return std::nullopt;
    }
    if (child == 0) {
        // The child: only the reader runs here, then the process ends without running the
        // parent's exit handlers.
        ::close(pipeFds[0]);
        ::signal(SIGPIPE, SIG_IGN);
        const int out = pipeFds[1];
        // Deliver writes to the pipe's write end; since _exit(0) follows, a child that returns
        // from work always exits with status 0.
        work([out](const char* bytes, std::size_t size) { return writeAll(out, bytes, size); });
        ::_exit(0);
    }

    ::close(pipeFds[1]);
    const int in = pipeFds[0];
    QByteArray received;
    bool complete = false;
    for (;;) {
        pollfd p{in, POLLIN, 0};
        // The timeout applies to each wait, so silenceMs limits the gap between chunks rather than
        // the whole read.
        const int ready = ::poll(&p, 1, silenceMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break; // silent too long, or poll failed
        char buffer[65536];
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        // End of file comes only once the child's copy of the write end is closed too, the
        // parent's being closed above.
        if (n == 0) {
            complete = true;
            break;
        }
        // The check comes before appending, so received never passes maxBytes; with 100000 allowed
        // and 90000 held, a 65536-byte chunk ends the read.
        if (received.size() + n > maxBytes)
            break;
        received.append(buffer, n);
    }
    ::close(in);
    if (!complete) {
        endChild(child);
        return std::nullopt;
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return std::nullopt;
    }
    // A child ended by a signal, a crash in the reader say, or exiting non-zero loses even a
    // complete payload.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return received;
}

#else

std::optional<QByteArray> runIsolated(const std::function<void(const Deliver&)>& work, int,
                                      qint64 maxBytes) {
    QByteArray received;
    bool tooMuch = false;
    work([&](const char* bytes, std::size_t size) {
        // Returning false here lets work stop delivering; silenceMs has no effect on this path.
        if (received.size() + qint64(size) > maxBytes) {
            tooMuch = true;
            return false;
        }
        received.append(bytes, qsizetype(size));
        return true;
    });
    if (tooMuch)
        return std::nullopt;
    return received;
}

#endif

} // namespace datasheet::import
