#pragma once
// The sections of "/settings", contributed by the features that own them (the account section,
// the welcome replay, ...), shown in the order of their `order`.

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

namespace toolkit::state {
class Container;
class Watch;
}

namespace settings {

struct SettingsRow {
    QString title;
    QString location; // pushed on the router
    // Optional badge after the title (a count the owner keeps up to date).
    std::function<QWidget *(toolkit::state::Container &)> badge;
    // Optional: the row shows only while this tells `shown` true; it calls `shown` at once and
    // on every change (a feature's module header gives one, assistant::onAssistantAvailable).
    std::function<void(toolkit::state::Watch &, std::function<void(bool shown)>)> shownWhile;
};

struct SettingsSection {
    QString id; // a section added again with the same id replaces it
    int order = 0;
    QString title;
    QList<SettingsRow> rows;
    // Optional content of the section's own, under its rows.
    std::function<QWidget *(toolkit::state::Container &)> build;
};

void addSettingsSection(SettingsSection section);
// A row of another feature at the end of the section `sectionId`, whenever that section is added.
void addSettingsRow(const QString &sectionId, SettingsRow row);
[[nodiscard]] QList<SettingsSection> settingsSections();

} // namespace settings
