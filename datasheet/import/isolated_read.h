#pragma once
// Running a reader that cannot be trusted with damaged input in a process of its own. A
// library that reads past its buffers on a crafted file must not take the program, and
// the user's unsaved data sheet, down with it: the reader runs in a child process and
// hands its findings back as bytes; a child that crashes, is killed or stays silent too
// long just counts as a file that could not be read.

#include <QByteArray>

#include <cstddef>
#include <functional>
#include <optional>

namespace datasheet::import {

// Hands bytes to the parent; false once they can no longer be delivered.
using Deliver = std::function<bool(const char* bytes, std::size_t size)>;

// Runs `work` in a child process (on systems without fork, in this process) and returns
// what it delivered, or nothing when the child did not end normally, went silent for more
// than `silenceMs`, or delivered more than `maxBytes`.
std::optional<QByteArray> runIsolated(const std::function<void(const Deliver&)>& work,
                                      int silenceMs, qint64 maxBytes);

} // namespace datasheet::import
