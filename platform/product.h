#pragma once
// Product constants: the program's version and the two outward addresses. The about
// window, the contact mail and the web-site icon all take them from here.

#include "platform/version.h" // kVersion, generated from the project's version

namespace product {

// The maker's web site. Releases and the version file are published at its root (the
// store entry UPDATE_URL may name a mirror instead).
inline constexpr const char* kSite = "https://quillmark.example.org";

// The product's web page, opened by the web-site icon and the about window.
inline constexpr const char* kWebPage = "https://quillmark.example.org/Quillmark.html";

// Where "Contact" sends its mail.
inline constexpr const char* kSupportMail = "support@quillmark.example.org";

// Caption of the program's message boxes.
inline constexpr const char* kMessageTitle = "Quillmark";

} // namespace product
