// The settings dialog's "Printing" tab: the printers offered to the calibration dialog,
// the colour swatches and the text previews in the labels' fonts.

#include "settings/ui/calibration_dialog.h"
#include "settings/ui/reglages.h"

#include "platform/dialogs.h"
#include "settings/colour_text.h"
#include "settings/number_text.h"
#include "settings/settings_store.h"
#include "settings/store_entries.h"
#include "symbology/gs1.h"
#include "settings/print_settings.h"

#include <QMouseEvent>

#include <algorithm>

using namespace settings;

void Reglages::setUpPrintingTab() {
    const QString swatchTip = QStringLiteral("Sélectionner la couleur pour les code-barres");
    // The swatches get no click signal; the event filter installed here turns a left click into a
    // colour chooser.
    for (QLabel* swatch :
         {PictureBoxCouleurCodeBarre, PictureBoxCouleurTitre, PictureBoxCouleurCommentaire}) {
        swatch->setFixedSize(48, 24);
        swatch->setFrameShape(QFrame::Box);
        swatch->setAutoFillBackground(true);
        swatch->setCursor(Qt::PointingHandCursor);
        swatch->setToolTip(swatchTip);
        swatch->installEventFilter(this);
    }
    // A white background so the previews show their font against paper.
    for (QLabel* preview : {LabelPreviewTitre, LabelPreviewCommentaire}) {
        preview->setFrameShape(QFrame::StyledPanel);
        preview->setAlignment(Qt::AlignCenter);
        preview->setMinimumSize(160, 48);
        preview->setAutoFillBackground(true);
        QPalette white = preview->palette();
        white.setColor(QPalette::Window, Qt::white);
        preview->setPalette(white);
    }
}

void Reglages::applyLinkDomain() {
    const QString kept = settings::read(m_store, entries::kLinkDomain);
    const QString typed = TxtDomaineLien->text();
    // A refused domain puts the stored domain back in the field and shows the reason, writing
    // nothing.
    if (const QString wrong = symbology::gs1::linkDomainRefusal(typed); !wrong.isEmpty()) {
        TxtDomaineLien->setText(kept);
        message(wrong);
        return;
    }
    // The accepted text is replaced by its normalised form before being compared with the stored
    // one.
    const QString domain = symbology::gs1::linkDomain(typed);
    TxtDomaineLien->setText(domain);
    // Written once changed: a store that never had it keeps to the default.
    if (domain != kept)
        write(m_store, entries::kLinkDomain, domain);
}

void Reglages::ButtonCalibrer_Click() {
    // The calibration page is of the sheet the dialog shows.
    Appliquer_Changements();
    // A stock that cannot be printed shows its reason and switches to the Label sheets tab instead
    // of opening calibration.
    if (const QString refusal = settings::stockRefusal(m_record); !refusal.isEmpty()) {
        message(refusal);
        TabControl1->setCurrentIndex(TabLabelSheets);
        return;
    }
    // The calibration dialog gets the printer names in combo order and the printer currently
    // shown.
    settings_ui::CalibrationDialog dialog(m_record, m_store, m_dialogs, printerNames(),
                                          cboPrinter->currentText(), this);
    m_dialogs.exec(dialog);
}

void Reglages::ButtonPoliceTitre_Click() {
    chooseFont(m_record.FONT_TITRE, m_record.FONT_SIZE_TITRE, LabelPreviewTitre);
}

void Reglages::ButtonPoliceCommentaire_Click() {
    chooseFont(m_record.FONT_COMMENTAIRE, m_record.FONT_SIZE_COMMENTAIRE, LabelPreviewCommentaire);
}

// The font chooser on the record's family and size; the preview shows the choice uncapped.
void Reglages::chooseFont(QString& family, float& size, QLabel* preview) {
    QFont start(family);
    // A size of zero or less opens the chooser at the fallback size; the record keeps its size
    // until a font is chosen.
    start.setPointSizeF(size > 0 ? size : kFallbackPreviewPoints);
    const std::optional<QFont> chosen = m_dialogs.chooseFont(this, start);
    if (!chosen)
        return;
    family = chosen->family();
    size = static_cast<float>(chosen->pointSizeF());
    QFont shown(family);
    shown.setPointSizeF(size);
    preview->setFont(shown);
}

// The start colour is the last one chosen from any of the three swatches, not the swatch's own; a
// cancelled chooser leaves the field unchanged, and the swatch parameter is not used.
void Reglages::chooseColour(QString& field, QLabel* /*swatch*/) {
    const std::optional<QColor> chosen = m_dialogs.chooseColour(this, m_chooserColour);
    if (!chosen)
        return;
    m_chooserColour = *chosen;
    field = colourText(*chosen);
    showColours();
}

// The swatches show the record's colours; a colour that is no number keeps its swatch.
void Reglages::showColours() {
    const std::pair<QLabel*, const QString*> swatches[] = {
        {PictureBoxCouleurCodeBarre, &m_record.COULEUR_CODE_BARRE},
        {PictureBoxCouleurTitre, &m_record.COULEUR_TITRE},
        {PictureBoxCouleurCommentaire, &m_record.COULEUR_COMMENTAIRE}};
    for (const auto& [swatch, text] : swatches) {
        bool number = false;
        // Only text that parses as an integer is painted; for example "abc" leaves that swatch's
        // previous colour in place.
        text->toInt(&number);
        if (!number)
            continue;
        QPalette p = swatch->palette();
        p.setColor(QPalette::Window, colourFromText(*text));
        swatch->setPalette(p);
    }
}

// The preview boxes in the record's fonts, at 30 points at most when `capped`; a font
// that cannot be made shows Arial 11.
void Reglages::showFontPreviews(bool capped) {
    const auto show = [capped](QLabel* preview, const QString& family, float size) {
        QFont f;
        // !(size > 0) also catches a NaN size, which a plain size <= 0 test would let through.
        if (family.trimmed().isEmpty() || !(size > 0)) {
            f = QFont(QString::fromLatin1(kFallbackPreviewFamily));
            f.setPointSizeF(kFallbackPreviewPoints);
        } else {
            f = QFont(family);
            f.setPointSizeF(capped ? std::min(size, kPreviewCapPoints) : size);
        }
        preview->setFont(f);
    };
    show(LabelPreviewTitre, m_record.FONT_TITRE, m_record.FONT_SIZE_TITRE);
    show(LabelPreviewCommentaire, m_record.FONT_COMMENTAIRE, m_record.FONT_SIZE_COMMENTAIRE);
}

// Only a left-button release on one of the three swatches is consumed; every other event goes on
// to QDialog.
bool Reglages::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == PictureBoxCouleurCodeBarre)
            chooseColour(m_record.COULEUR_CODE_BARRE, PictureBoxCouleurCodeBarre);
        else if (watched == PictureBoxCouleurTitre)
            chooseColour(m_record.COULEUR_TITRE, PictureBoxCouleurTitre);
        else if (watched == PictureBoxCouleurCommentaire)
            chooseColour(m_record.COULEUR_COMMENTAIRE, PictureBoxCouleurCommentaire);
        else
            return QDialog::eventFilter(watched, event);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The names come from the printer combo in its order.
QStringList Reglages::printerNames() const {
    QStringList names;
    for (int i = 0; i < cboPrinter->count(); ++i)
        names << cboPrinter->itemText(i);
    return names;
}
