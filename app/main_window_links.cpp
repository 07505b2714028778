// The main window's colour themes and its outward links: the product's web page and mail
// to support.

#include "app/main_window.h"
#include "app/main_window_parts.h"

#include "app/mail.h"
#include "app/themes.h"
#include "platform/product.h"
#include "platform/shell.h"
#include "settings/settings_store.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QStatusBar>

using namespace main_window;

// Connects the Options > Colors menu: each of the three entries picks one theme through
// chooseTheme, which also saves it.
void Form1::connectLinks() {
    const struct {
        QAction* item;
        settings::Theme theme;
    } colours[] = {{BlueToolStripMenuItem, settings::Theme::Blue},
                   {GreenToolStripMenuItem, settings::Theme::Green},
                   {GrayToolStripMenuItem, settings::Theme::Gray}};
    for (const auto& c : colours) {
        // Copied so that the lambda keeps the theme itself, not a reference into the colours
        // array, which ends with this function.
        const settings::Theme theme = c.theme;
        c.item->setEnabled(true);
        connect(c.item, &QAction::triggered, this, [this, theme] { chooseTheme(theme); });
    }
    // A click on the web-site icon opens the product's page (see eventFilter).
    PictureSite->installEventFilter(this);
}

// Changes the look and THEME_COULEUR without saving; chooseTheme saves. The entry of t is checked
// and the other two are cleared.
void Form1::applyTheme(settings::Theme t) {
    m_theme = t;
    THEME_COULEUR = settings::themeText(t);
    BlueToolStripMenuItem->setChecked(t == settings::Theme::Blue);
    GreenToolStripMenuItem->setChecked(t == settings::Theme::Green);
    GrayToolStripMenuItem->setChecked(t == settings::Theme::Gray);
    const themes::Colors colours = themes::colorsOf(t);
    auto* background = static_cast<Background*>(m_background);
    // A picture theme loads its picture from the application folder; if the file will not load,
    // the null pixmap leaves the background plain in the fallback colour.
    if (colours.picture) {
        const QPixmap pixmap(appFile(QString::fromLatin1(themes::kPictureFile)));
        background->set(pixmap.isNull() ? colours.fallback : colours.window, pixmap);
    } else {
        background->set(colours.window, QPixmap());
    }
    fill(GroupBox4, colours.panel);
    for (QGroupBox* g : {GroupBox1, GroupBox2, GroupBox3})
        fill(g, colours.groups);
    fill(statusBar(), colours.statusBar);
}

void Form1::chooseTheme(settings::Theme t) {
    applyTheme(t);
    // Saves only THEME_COULEUR, so it must follow applyTheme, which sets that field.
    settings::saveField(m_store, *this, &SettingsRecord::THEME_COULEUR);
}

void Form1::LancerPageWeb3(const QString& address) {
    // TolerantMode lets QUrl take an address written loosely, such as one with unescaped spaces.
    m_shell.openWebPage(QUrl(address, QUrl::TolerantMode));
}

void Form1::Contact() {
    // The body carries VERSION_COURANTE, so each support mail says which version sent it.
    SendMail(QString::fromLatin1(product::kSupportMail), QString(), QString(),
             QStringLiteral("Quillmark"),
             VERSION_COURANTE + QStringLiteral("  (please do not remove)"));
}

void Form1::SendMail(const QString& address, const QString& cc, const QString& bcc,
                     const QString& subject, const QString& body) {
    // The five parts become one mailto address, which m_shell opens.
    m_shell.openMail(
        QUrl(mail::mailtoAddress(address, cc, bcc, subject, body), QUrl::TolerantMode));
}
