#pragma once
// What the main window's feature files share: its geometry and colours, and small helpers
// for fonts, tooltips and colours of controls. Only the main window's own files include it.

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace main_window {

// Window geometry, in pixels of the client area.
inline constexpr int kClientWidth = 898;
inline constexpr int kClientHeight = 700;
inline constexpr int kToolbarWidth = 51;
inline constexpr int kPanelLeft = 155;
inline constexpr int kPanelTop = 22;
inline constexpr int kPanelWidth = 635;
inline constexpr int kPanelHeight = 644;
inline constexpr int kStatusBarHeight = 20;
// Room kept under the panel's bottom row when the window is made as small as it goes.
inline constexpr int kBottomRowMargin = 8;

// Resolution of the barcode's PNG picture on the clipboard, for print documents.
inline constexpr int kClipboardPngDpi = 300;

// Tooltips stay for nine seconds.
inline constexpr int kToolTipDurationMs = 9000;

inline const QColor kDarkGray{0xA9, 0xA9, 0xA9};
inline const QColor kMediumBlue{0x00, 0x00, 0xCD};
// The status bar's document name: a contrast of at least 4.5:1 on every theme's bar.
inline const QColor kDocumentNameColour{0x33, 0x33, 0x33};

// A font of the system by its name.
QFont namedFont(const char* family, double points);
// A tooltip that stays nine seconds.
void setTip(QWidget* w, const QString& text);
// A solid background.
void fill(QWidget* w, const QColor& colour);
// Text colour of a control.
void setTextColour(QWidget* w, const QColor& colour);

// The window's background: a colour, and over the blue theme a picture stretched over it.
class Background : public QWidget {
public:
    using QWidget::QWidget;
    void set(const QColor& colour, const QPixmap& pixmap);
    bool hasPicture() const { return !m_pixmap.isNull(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor m_colour = Qt::white;
    QPixmap m_pixmap;
};

} // namespace main_window
