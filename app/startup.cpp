#include "app/startup.h"

#include "platform/fonts.h"
#include "symbology/symbology.h"

#include <QApplication>
#include <QProxyStyle>

namespace startup {

namespace {

// Tooltips appear after 400 ms; moving to another control within 600 ms shows its tooltip
// at once. How long they stay is set per control.
class ToolTipStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ToolTip_WakeUpDelay)
            return 400;
        if (hint == SH_ToolTip_FallAsleepDelay)
            return 600;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

void prepareApplication(const QString& appFolder) {
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    QApplication::setApplicationName(QStringLiteral("Quillmark"));
    // Tooltip timings belong to the style; set before any control is polished.
    QApplication::setStyle(new ToolTipStyle);
    QApplication::setEffectEnabled(Qt::UI_AnimateTooltip, true);
    platform::registerBarcodeFonts(symbology::fontFiles(), appFolder);
}

} // namespace startup
