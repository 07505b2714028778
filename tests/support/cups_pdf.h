#pragma once
// Where the cups-pdf test queue writes its PDFs.

#include <QString>

namespace testing_support {

// The folder that cups-pdf writes the current user's jobs on `queue` to: the "Out" setting
// of the queue's configuration (cups-pdf-NAME.conf for a device cups-pdf:/NAME, else
// cups-pdf.conf) with ${HOME} and ${USER} taken from the password database, as cups-pdf
// takes them, whatever $HOME says; cups-pdf's own default when the setting is missing.
QString cupsPdfOutputFolder(const QString& queue);

// The PDF that cups-pdf writes for a job on `queue` whose file name matches `pattern`
// ("*CODE*.pdf"), written in the last two minutes, once it is complete; "" when none came
// within a minute.
QString waitForCupsPdf(const QString& queue, const QString& pattern);

} // namespace testing_support
