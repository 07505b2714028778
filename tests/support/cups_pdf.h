#pragma once
// Where the cups-pdf test queue writes its PDFs.

#include <QString>

namespace testing_support {

// The folder that cups-pdf writes the current user's jobs on `queue` to: the "Out" setting
// of the queue's configuration (cups-pdf-NAME.conf for a device cups-pdf:/NAME, else
// cups-pdf.conf) with ${HOME} and ${USER} taken from the password database, as cups-pdf
// takes them, whatever $HOME says; cups-pdf's own default when the setting is missing.
QString cupsPdfOutputFolder(const QString& queue);

} // namespace testing_support
