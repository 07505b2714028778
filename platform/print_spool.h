#pragma once
// Print jobs laid out into a file first and sent to the printer's queue only once complete,
// so that a run stopped half-way (the user cancelled) sends nothing to the printer.

#include <QString>

class QPrinter;

namespace platform {

// True when jobs can be laid out into a file and sent afterwards (a CUPS print system).
bool canSendLaidOutJobs();

// Points `printer`, set up for its queue, at `file`: the pages it is given go there, laid
// out for that printer, instead of to the queue. An empty `file` points it back at the queue.
void layOutInto(QPrinter& printer, const QString& file);

// Sends `file`, laid out by `printer`, to the printer's queue with the job options the
// printer would have given it (paper, sides, orientation, quality); "" once the queue has
// the job, else the print system's reason.
QString sendLaidOutJob(QPrinter& printer, const QString& file);

} // namespace platform
