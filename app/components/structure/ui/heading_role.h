#pragma once
// Marks a label as a heading for assistive technology: Qt reports a label as static text, so a
// factory answers with the heading role for the widgets marked here.

class QWidget;

namespace structure {

// Before the widget is first asked for by assistive tools (its interface is made once, and a
// label's first text may make it).
void markAsHeading(QWidget *widget);

} // namespace structure
