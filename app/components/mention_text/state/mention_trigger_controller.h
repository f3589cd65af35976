#pragma once
// The trigger before the caret of a field that takes mentions ("@", and "#", "!", "/", ">" where
// switched on), and the "@" search behind the mention list: 150 ms after the query settles, only
// the latest query's results kept, with a selection the arrow keys move. One companion for every
// such field (the chat's message, the quick add's title), not tied to either.

#include "app/core/api/http_types.h"
#include "app/models/enums/mention_trigger_kind.h"
#include "app/models/search.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/time/clock.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace mention_text {

using models::MentionTriggerKind;

struct TriggerSwitches {
    bool hash = false;
    bool priority = false;
    bool location = false;
    bool section = false; // "@" is always on
};

struct ActiveTrigger {
    MentionTriggerKind kind = MentionTriggerKind::at;
    int start = 0; // of the trigger character
    QString query; // what follows it up to the caret
    friend bool operator==(const ActiveTrigger &, const ActiveTrigger &) = default;
};

// A switched-on trigger character at the start of the text or after a blank, newline or tab,
// with no blank between it and the caret.
[[nodiscard]] std::optional<ActiveTrigger> detectTrigger(QStringView text, int caret, const TriggerSwitches &switches);

// The search itself (the mention search service's), with the token that aborts it.
using MentionSearchCall = std::function<QCoro::Task<QList<models::SearchResult>>(
    QString query, std::shared_ptr<api::CancelToken> cancel)>;

class MentionTriggerController final {
public:
    MentionTriggerController(MentionSearchCall call, TriggerSwitches switches = {})
        : m_call(std::move(call)), m_switches(switches)
    {
    }
    ~MentionTriggerController() { dispose(); }
    MentionTriggerController(const MentionTriggerController &) = delete;
    MentionTriggerController &operator=(const MentionTriggerController &) = delete;

    // The trigger at the caret becomes the active one and an "@" one searches its query; with
    // none the controller clears.
    std::optional<ActiveTrigger> update(QStringView text, int caret);
    // A new query cancels the running search and starts one 150 ms later; the same query
    // changes nothing.
    void setQuery(const QString &query);
    void clear();
    void selectNext();
    void selectPrevious();
    // Ends the timer and the running search; the listener is not called again.
    void dispose();

    void setSwitches(TriggerSwitches switches) { m_switches = switches; }
    [[nodiscard]] const TriggerSwitches &switches() const { return m_switches; }
    [[nodiscard]] const std::optional<ActiveTrigger> &activeTrigger() const { return m_trigger; }
    [[nodiscard]] const std::optional<QString> &query() const { return m_query; }
    [[nodiscard]] const QList<models::SearchResult> &suggestions() const { return m_suggestions; }
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] int selectedIndex() const { return m_selected; }

    void setListener(std::function<void()> listener) { m_listener = std::move(listener); }

private:
    QCoro::Task<> run(QString query, toolkit::async::Lifetime::Guard guard);
    void cancelSearch();
    void notify() const
    {
        if (m_listener)
            m_listener();
    }

    MentionSearchCall m_call;
    TriggerSwitches m_switches;
    std::optional<ActiveTrigger> m_trigger;
    std::optional<QString> m_query;
    QList<models::SearchResult> m_suggestions;
    bool m_loading = false;
    int m_selected = 0;
    toolkit::time::Timer m_timer;
    std::function<void()> m_listener;
    std::shared_ptr<api::CancelToken> m_cancel; // the running search's
    toolkit::async::Lifetime m_lifetime; // renewed with each query
};

} // namespace mention_text
