/*
 * Builds the about dialog by hand at fixed pixel positions: name, version, logo, links to the site
 * and the support address, an illustration and a credits line, with pictures read from the
 * application folder's images. The clickable parts are ClickLabel widgets whose clicked signals
 * are wired to the _Click handlers. The logo and site link open the web page through the
 * ProgramLink, the mail link calls its Contact(), and the licences link shows its text through the
 * Dialogs adapter. The dialog's parent is the link's main window.
 */
#include "update/ui/about_box.h"

#include "platform/dialogs.h"
#include "platform/product.h"
#include "platform/program_link.h"
#include "update/ui/click_label.h"

#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QUrl>

#include <algorithm>

namespace update {

namespace {

QFont namedFont(const char* family, double points) {
    // When the family is not installed, Qt substitutes another font, so text widths on screen can
    // differ; linkLabel widens its labels for that reason.
    QFont f(QString::fromLatin1(family));
    f.setPointSizeF(points);
    return f;
}

void setTextColour(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    w->setPalette(p);
}

// A picture of the application folder, fitted into `label` with its proportions kept.
void showPicture(QLabel* label, const QString& path) {
    const QPixmap picture(path);
    label->setAlignment(Qt::AlignCenter);
    // A missing or unreadable file leaves the label empty. The picture is scaled to the label's
    // current size, so each caller sets the geometry before calling this.
    if (!picture.isNull())
        label->setPixmap(
            picture.scaled(label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

ClickLabel* linkLabel(QWidget* parent, const QString& text, const QRect& geometry) {
    auto* label = new ClickLabel(parent);
    QFont font = namedFont("Verdana", 9.75);
    font.setUnderline(true);
    label->setFont(font);
    setTextColour(label, Qt::black);
    label->setText(text);
    label->setToolTip(text);
    // As wide as its text when that is wider (fonts differ from system to system): an
    // address is never cut.
    label->setGeometry(geometry.x(), geometry.y(),
                       std::max(geometry.width(), label->sizeHint().width()), geometry.height());
    return label;
}

} // namespace

AboutBox::AboutBox(platform::ProgramLink& link, platform::Dialogs& dialogs,
                   const QString& appFolder)
    : QDialog(link.mainWindow(), Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                                     Qt::MSWindowsFixedSizeDialogHint),
      m_link(link), m_dialogs(dialogs), m_appFolder(appFolder) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About Quillmark..."));
    // The size is fixed, and the children below are placed in absolute coordinates inside 443 by
    // 244.
    setFixedSize(443, 244);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xF5, 0xF5, 0xF5)); // WhiteSmoke
    setPalette(p);
    // Needed for the Window colour set above to be painted behind the children.
    setAutoFillBackground(true);

    LabelProduit = new QLabel(QStringLiteral("Quillmark"), this);
    QFont name = namedFont("Verdana", 18);
    name.setItalic(true);
    LabelProduit->setFont(name);
    setTextColour(LabelProduit, QColor(0xA0, 0x52, 0x2D)); // Sienna
    LabelProduit->setGeometry(12, 8, 271, 31);

    LabelVersion = new QLabel(QStringLiteral("Version"), this);
    LabelVersion->setFont(namedFont("Verdana", 12));
    setTextColour(LabelVersion, QColor(0x8B, 0x45, 0x13)); // SaddleBrown
    LabelVersion->setAlignment(Qt::AlignCenter);
    LabelVersion->setGeometry(302, 16, 68, 18);

    const QString site = QString::fromLatin1(product::kWebPage);
    PictureLogo = new ClickLabel(this);
    PictureLogo->setGeometry(38, 74, 162, 92);
    PictureLogo->setToolTip(QStringLiteral("Site web"));
    showPicture(PictureLogo, m_appFolder + QStringLiteral("/images/about_logo.png"));

    // The site's address as people type it.
    LinkLabelSite = linkLabel(this, QUrl(site).host(), QRect(31, 169, 186, 24));
    LinkLabelMail =
        linkLabel(this, QString::fromLatin1(product::kSupportMail), QRect(30, 196, 186, 21));

    PictureIllustration = new QLabel(this);
    PictureIllustration->setGeometry(241, 27, 199, 193);
    showPicture(PictureIllustration, m_appFolder + QStringLiteral("/images/about_picture.png"));

    // Below the rest, in small print: what Qt's licence and the fonts' figures ask for.
    LabelCredits = new QLabel(this);
    LabelCredits->setFont(namedFont("Verdana", 6.75));
    setTextColour(LabelCredits, QColor(0x69, 0x69, 0x69)); // DimGray
    // qVersion() gives the Qt library loaded at run time, which may differ from the one the
    // program was built against.
    LabelCredits->setText(QStringLiteral("Built with Qt %1 (LGPL 3). Figures from OCR-B.")
                              .arg(QString::fromLatin1(qVersion())));
    LabelCredits->setGeometry(12, 224, 300, 16);
    LinkLicences = new ClickLabel(this);
    QFont small = namedFont("Verdana", 6.75);
    small.setUnderline(true);
    LinkLicences->setFont(small);
    setTextColour(LinkLicences, QColor(0x69, 0x69, 0x69));
    LinkLicences->setText(QStringLiteral("Licences"));
    LinkLicences->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LinkLicences->setGeometry(361, 224, 70, 16);

    connect(PictureLogo, &ClickLabel::clicked, this, &AboutBox::PictureLogo_Click);
    connect(LinkLabelSite, &ClickLabel::clicked, this, &AboutBox::LinkLabelSite_Click);
    connect(LinkLabelMail, &ClickLabel::clicked, this, &AboutBox::LinkLabelMail_Click);
    connect(LinkLicences, &ClickLabel::clicked, this, &AboutBox::LinkLicences_Click);

    // Runs last, once LabelVersion exists.
    AboutBox_Load();
}

// The version label's design text gives way to the program's version (the main
// window's VERSION_COURANTE is the same constant).
void AboutBox::AboutBox_Load() {
    LabelVersion->setText(QStringLiteral("V ") + QString::fromLatin1(product::kVersion));
}

void AboutBox::PictureLogo_Click() {
    // The logo and the site link open the same page.
    m_link.LancerPageWeb3(QString::fromLatin1(product::kWebPage));
}

void AboutBox::LinkLabelSite_Click() {
    m_link.LancerPageWeb3(QString::fromLatin1(product::kWebPage));
}

void AboutBox::LinkLabelMail_Click() {
    m_link.Contact();
}

void AboutBox::LinkLicences_Click() {
    QString text =
        QStringLiteral("Quillmark V %1\n\n"
                       "Built with Qt %2, used under the GNU Lesser General Public "
                       "License version 3 (www.qt.io/licensing).")
            .arg(QString::fromLatin1(product::kVersion), QString::fromLatin1(qVersion()));
    // The fonts' licence is read from the application folder, up to 64 KiB, and trimmed; when the
    // file cannot be opened, the message holds only the Qt part.
    QFile fonts(m_appFolder + QStringLiteral("/Fonts/LICENSE.txt"));
    if (fonts.open(QIODevice::ReadOnly | QIODevice::Text))
        text += QStringLiteral("\n\n") + QString::fromUtf8(fonts.read(64 * 1024)).trimmed();
    // Shown through the Dialogs adapter, with this box as parent.
    m_dialogs.message(this, QStringLiteral("Licences"), text, platform::MessageIcon::Information);
}

} // namespace update
