#pragma once
// A row of a settings block that watches units for as long as it stands: the watch is a child of
// the row, so nothing calls back into a row that has gone. With it, a switch row bound to a
// switch's unit, and rows shown only while a unit holds.

#include "app/components/settings/ui/settings_group_card.h"
#include "app/components/settings/ui/settings_rows.h"
#include "toolkit/async/detached.h"
#include "toolkit/state/state.h"

#include <QList>
#include <QObject>
#include <QPointer>

namespace settings {

class RowWatch final : public QObject {
    Q_OBJECT
public:
    RowWatch(toolkit::state::Container &container, QObject *row) : QObject(row), m_watch(container) {}
    [[nodiscard]] toolkit::state::Watch &watch() { return m_watch; }

private:
    toolkit::state::Watch m_watch;
};

// The watch of `row`, made on first use.
[[nodiscard]] toolkit::state::Watch &rowWatch(toolkit::state::Container &container, QWidget *row);

// A switch row showing the unit's value; a change sets the unit (logged under `tag` when that
// fails), after the selection feedback.
template<typename Unit>
[[nodiscard]] SettingsSwitchRow *switchRowFor(toolkit::state::Container &container, const Unit &unit,
                                              const QString &name, const QString &title, const QString &subtitle,
                                              const QString &tag, QWidget *titleMark = nullptr)
{
    auto *row = new SettingsSwitchRow(
        name, title, subtitle,
        [&container, &unit, tag](bool on) { toolkit::async::runDetached(container.notifier(unit).set(on), tag); },
        nullptr, titleMark);
    rowWatch(container, row).on(unit, [row](const bool &on) { row->show(on); });
    return row;
}

// The rows shown only while the unit holds true; the watch goes with the first.
template<typename Unit>
QList<QWidget *> showWhile(toolkit::state::Container &container, const Unit &unit, QList<QWidget *> rows)
{
    if (rows.isEmpty())
        return rows;
    QList<QPointer<QWidget>> guarded;
    for (QWidget *row : rows)
        guarded.append(row);
    rowWatch(container, rows.first()).on(unit, [guarded](const bool &on) {
        for (const QPointer<QWidget> &row : guarded)
            if (row)
                setRowShown(row, on);
    });
    return rows;
}

} // namespace settings
