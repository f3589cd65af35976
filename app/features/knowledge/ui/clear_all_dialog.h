#pragma once
// The question before "Clear All Memory": what goes, and that it cannot be undone.

#include <QCoroTask>

class QWidget;

namespace knowledge {

// True only when "Clear all" was pressed; a dismissal is a no.
QCoro::Task<bool> askClearAllKnowledge(QWidget *context);

} // namespace knowledge
