/*
 * Passes each feedback request to one process-wide sink and drops it while that sink is empty.
 */
#include "app/components/interaction/state/haptics.h"

#include <utility>

namespace interaction::haptics {
namespace {

Sink &sink()
{
    static Sink current;
    return current;
}

void send(Feedback feedback)
{
    if (const Sink &s = sink())
        s(feedback);
}

} // namespace

void selectionClick() { send(Feedback::selectionClick); }

void tap() { send(Feedback::tap); }

void impact(Feedback strength)
{
    send(strength == Feedback::selectionClick || strength == Feedback::tap ? Feedback::lightImpact : strength);
}

ScopedSink::ScopedSink(Sink replacement) : m_previous(std::exchange(sink(), std::move(replacement))) {}

// Nested scopes must end in reverse order of creation, or a sink already replaced comes back.
ScopedSink::~ScopedSink() { sink() = std::move(m_previous); }

} // namespace interaction::haptics
