#pragma once
// GIF encoding with giflib: Qt reads GIF images but has no writer for them.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace platform {

// Encodes an opaque image as a GIF in memory. An image of at most 256 colours keeps its
// colours exactly; a richer one is reduced by median cut. False with a reason in `error`
// when the image cannot be encoded.
bool encodeGif(const QImage& image, QByteArray& out, QString* error);

} // namespace platform
