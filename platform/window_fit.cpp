#include "platform/window_fit.h"

#include <QFontMetrics>

#include <algorithm>

namespace platform {

namespace {

// A title bar's icon and its minimise, maximise and close buttons, generously.
constexpr int kTitleBarChrome = 160;

} // namespace

PreviewFit fitPreview(QSize wanted, QSize available) {
    if (available.isEmpty() ||
        (wanted.width() <= available.width() && wanted.height() <= available.height()))
        return {wanted, false};
    return {QSize(std::min(wanted.width(), available.width()),
                  std::min(wanted.height(), available.height())),
            true};
}

int titleWidth(const QString& title, const QFont& titleFont) {
    QFont bold = titleFont;
    bold.setBold(true); // most window managers draw titles in bold
    return QFontMetrics(bold).horizontalAdvance(title) + kTitleBarChrome;
}

} // namespace platform
