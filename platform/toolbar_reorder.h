#pragma once
// Toolbars whose buttons the user may rearrange: holding Alt, drag a button and drop it on
// another; it takes that button's place and the others move up.

class QToolBar;

namespace platform {

// Lets the user reorder `toolbar`'s buttons with Alt + drag, also buttons added later.
// Separators and other widgets keep their positions.
void allowItemReorder(QToolBar* toolbar);

} // namespace platform
