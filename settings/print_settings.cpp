#include "settings/print_settings.h"

#include "settings/number_text.h"
#include "settings/settings_store.h"
#include "settings/store_entries.h"

namespace settings {

printing::GridSettings gridSettings(const SettingsRecord& r) {
    printing::GridSettings g;
    g.TAILLECODEBARRE = r.TAILLECODEBARRE;
    g.COEFCADREX = r.COEFCADREX;
    g.COEFCADREY = r.COEFCADREY;
    g.ESPACE_ENTRE_CADRES = r.ESPACE_ENTRE_CADRES;
    g.ESPACETITRE = r.ESPACETITRE;
    g.ESPACECOMMENTAIRE = r.ESPACECOMMENTAIRE;
    g.DECALAGE_VERTICAL = r.DECALAGE_VERTICAL;
    g.DECALAGE_HORIZONTAL = r.DECALAGE_HORIZONTAL;
    g.NBCOLONNES = r.NBCOLONNES;
    g.FORMAT_PORTRAIT = r.FORMAT_PORTRAIT;
    g.HAUTEUR_PAGE = r.HAUTEUR_PAGE;
    g.LARGEUR_PAGE = r.LARGEUR_PAGE;
    g.FONT_SIZE_TITRE = r.FONT_SIZE_TITRE;
    g.FONT_SIZE_COMMENTAIRE = r.FONT_SIZE_COMMENTAIRE;
    g.stock = stockOf(r);
    return g;
}

std::optional<printing::LabelStock> stockOf(const SettingsRecord& r) {
    // The page as it lies: a roll's label is the page.
    const double width = 10.0 * (r.FORMAT_PORTRAIT ? r.LARGEUR_PAGE : r.HAUTEUR_PAGE);
    const double height = 10.0 * (r.FORMAT_PORTRAIT ? r.HAUTEUR_PAGE : r.LARGEUR_PAGE);
    return printing::resolveStock(r.PLANCHE, width, height);
}

printing::LabelStyle labelStyle(const SettingsRecord& r) {
    printing::LabelStyle s;
    s.barcodeColour = colourFromText(r.COULEUR_CODE_BARRE);
    s.titleColour = colourFromText(r.COULEUR_TITRE);
    s.commentColour = colourFromText(r.COULEUR_COMMENTAIRE);
    s.titleFamily = r.FONT_TITRE;
    s.commentFamily = r.FONT_COMMENTAIRE;
    s.titleSize = r.FONT_SIZE_TITRE;
    s.commentSize = r.FONT_SIZE_COMMENTAIRE;
    s.frame = r.CADRE_AUTOUR == QLatin1String("1");
    return s;
}

printing::PrintJobSettings printJobSettings(const SettingsRecord& r) {
    printing::PrintJobSettings p;
    p.IMPRIMANTE = r.IMPRIMANTE;
    p.QUALITE_IMPRESSION = r.QUALITE_IMPRESSION;
    p.HAUTEUR_PAGE = r.HAUTEUR_PAGE;
    p.LARGEUR_PAGE = r.LARGEUR_PAGE;
    p.FORMAT_PORTRAIT = r.FORMAT_PORTRAIT;
    if (const std::optional<printing::LabelStock> stock = stockOf(r); stock)
        p.paperMm = QSizeF(stock->paperWidthMm, stock->paperHeightMm);
    return p;
}

printing::SheetJob sheetJob(const SettingsRecord& r, const printing::ShownBarcode& barcode,
                            const QString& title, const QString& comment, int count) {
    printing::SheetJob job;
    job.grid = gridSettings(r);
    job.style = labelStyle(r);
    job.content.glyphs = barcode.glyphs;
    job.content.fontFamily = barcode.fontFamily;
    job.content.title = title;
    job.content.comment = comment;
    job.content.caption = barcode.caption;
    job.content.hasCaption = symbology::hasCaption(barcode.symbology);
    job.captionReserved = job.content.hasCaption;
    job.codeLength = int(barcode.typedCode.size() + barcode.checkDigit.size());
    job.count = count;
    job.code = barcode.typedCode + barcode.checkDigit;
    return job;
}

namespace {

// What the first label is remembered for: the stock's ID, or "" for the computed grid.
QString stockKey(const SettingsRecord& r) {
    const std::optional<printing::LabelStock> stock = stockOf(r);
    return stock ? stock->id : QString();
}

} // namespace

int rememberedFirstLabel(const SettingsStore& store, const SettingsRecord& r) {
    const QString text = read(store, entries::kFirstLabel);
    const qsizetype space = text.indexOf(QLatin1Char(' '));
    bool ok = false;
    const int n = text.left(space < 0 ? text.size() : space).toInt(&ok);
    const QString stock = space < 0 ? QString() : text.mid(space + 1);
    return ok && n >= 1 && stock == stockKey(r) ? n : 1;
}

void rememberFirstLabel(SettingsStore& store, const SettingsRecord& r, int firstLabel) {
    write(store, entries::kFirstLabel,
          QString::number(firstLabel) + QLatin1Char(' ') + stockKey(r));
}

bool outlinesShown(const SettingsStore& store) {
    return read(store, entries::kOutlines) == QLatin1String("1");
}

} // namespace settings
