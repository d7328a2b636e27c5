#pragma once
// Escape closes a tool window, as it cancels a dialog.
class QWidget;

// WINDOW closes when Escape is pressed in it (a control that takes Escape for itself, such as
// an open drop-down list, keeps it).
void CloseOnEscape(QWidget& window);
