#pragma once
// Reloads of the lists the writes change, and the client-made ids of new records.

#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QString>

namespace projects {

// GET "/areas/with-projects" into areasWithProjectsProvider, keeping the list while it loads.
QCoro::Task<> reloadAreas(toolkit::state::Ref ref);
// GET "/projects" with the archived ones into projectsProvider, the same way.
QCoro::Task<> reloadProjects(toolkit::state::Ref ref);

// A random (version 4) UUID, lower-case 8-4-4-4-12.
[[nodiscard]] QString newClientId();

} // namespace projects

namespace projects {

// A list unit's notifier, looked up at each use: a step may run after the unit was reset.
template<typename U>
class NotifierOf final {
public:
    NotifierOf(toolkit::state::Ref ref, const U &unit) : m_ref(std::move(ref)), m_unit(&unit) {}
    [[nodiscard]] typename U::NotifierType &operator()() const { return m_ref.notifier(*m_unit); }

private:
    toolkit::state::Ref m_ref;
    const U *m_unit;
};

} // namespace projects
