#pragma once
// The page the settings lay labels out on, under the record's names: the label grid and the
// print job both read it.

namespace printing {

struct PageSettings {
    float HAUTEUR_PAGE = 29.7f; // centimetres
    float LARGEUR_PAGE = 21.0f; // centimetres
    bool FORMAT_PORTRAIT = true;
};

} // namespace printing
