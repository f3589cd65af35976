#pragma once
// The find bar of an area or project screen: whether it is open, what is typed, which match is
// current and how many the screen last counted, per screen key ("area_" or "project_" + id). A
// screen that is left and opened again starts closed. Also the rules by which a task or a note
// matches what is typed.

#include "app/models/note.h"
#include "app/models/task.h"
#include "app/models/view_state.h"
#include "toolkit/state/state.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace projects {

using models::InScreenFindState;

class InScreenFindNotifier final : public toolkit::state::Notifier<InScreenFindState> {
public:
    // Keeps the query, index and count; nothing when already open.
    void open();
    void close();
    // Always back to the first match, even for the same text.
    void setQuery(const QString &query);
    void next();
    void previous();
    // Clamps the index to the new count (0 without matches).
    void setMatchCount(qint64 count);

protected:
    InScreenFindState build() override { return {}; }
};

extern const toolkit::state::NotifierFamily<InScreenFindNotifier, QString> inScreenFindProvider;

// What is searched for: the query trimmed and lower-cased; empty matches nothing.
[[nodiscard]] QString findNeedle(const QString &query);

enum class TaskMatchKind { title, descriptionOnly };

// By the title as shown (links as "@label"), else by the description's plain text.
[[nodiscard]] std::optional<TaskMatchKind> taskMatchesFindQuery(const models::Task &task, const QString &query);
// By the title as shown, else by the stored content.
[[nodiscard]] bool noteMatchesFindQuery(const models::Note &note, const QString &query);

// The searchable texts of a list, lower-cased once, so that each keystroke only compares.
class FindIndex final {
public:
    FindIndex() = default;
    [[nodiscard]] static FindIndex ofTasks(const QList<models::Task> &tasks);
    [[nodiscard]] static FindIndex ofNotes(const QList<models::Note> &notes);

    [[nodiscard]] const QStringList &ids() const { return m_ids; }
    // The ids, in list order, whose texts hold the query; none for a blank query.
    [[nodiscard]] QStringList matching(const QString &query) const;
    [[nodiscard]] bool matches(qsizetype row, const QString &needle) const;

private:
    QStringList m_ids;
    QStringList m_primary;   // the shown title
    QStringList m_secondary; // the description or content
};

// The current match of a list of matches: matching[clamp(index, 0, count - 1)], none without any.
[[nodiscard]] std::optional<QString> currentMatchOf(const QStringList &matching, qint64 index);

} // namespace projects
