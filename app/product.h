#pragma once
// Product constants: the program's version and the two outward addresses. The about
// window, the contact mail and the web-site icon all take them from here.

namespace product {

// Compared by the update check and put into the contact mail.
inline constexpr const char* kVersion = "1.10";

// The product's web page, opened by the web-site icon.
inline constexpr const char* kWebPage = "https://quillmark.example.org/";

// Where "Contact" sends its mail.
inline constexpr const char* kSupportMail = "support@quillmark.example.org";

// Caption of the program's message boxes.
inline constexpr const char* kMessageTitle = "Quillmark";

} // namespace product
