#pragma once
// "/statistics": for one range, the headline, the range selector and the tiles, then the
// sections "Streaks", "Activity", "Rhythm", "Projects", "Areas" and "Goals". While the six
// analytics calls run it shows placeholder tiles; a failure shows its own error view with
// "Try again", which keeps what is shown until the new result.

#include "app/features/stats/state/analytics_units.h"
#include "toolkit/state/watch.h"

#include <QList>
#include <QWidget>

#include <functional>

class QScrollArea;
class QVBoxLayout;

namespace structure {
class PageBodyFrame;
}

namespace stats {

class ActivityChart;
class RangeSelector;
class RhythmMatrix;

class StatisticsScreen final : public QWidget {
public:
    enum class Shown { none, loading, error, empty, data };

    explicit StatisticsScreen(toolkit::state::Container &container, QWidget *parent = nullptr);
    ~StatisticsScreen() override;

    [[nodiscard]] Shown shown() const { return m_shown; }
    [[nodiscard]] ActivityChart *activityChart() const { return m_chart; }
    [[nodiscard]] RhythmMatrix *rhythmMatrix() const { return m_matrix; }
    [[nodiscard]] RangeSelector *rangeSelector() const { return m_range; }
    [[nodiscard]] QScrollArea *scrollArea() const { return m_scroll; }
    void retry();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void clearBody();
    void showLoading();
    void showError();
    void showEmpty();
    void showData(const AnalyticsPageData &data);
    [[nodiscard]] QWidget *section(const QString &title, QWidget *body);
    [[nodiscard]] QWidget *projectsSection(const models::ProjectsAnalyticsData &data);
    [[nodiscard]] QWidget *areasSection(const models::AreasAnalyticsData &data);
    [[nodiscard]] QWidget *goalsSection();
    [[nodiscard]] QWidget *rhythmSection(const models::TimePatternsData &data);
    void open(const QString &location, bool push = true);
    // Builds the sections still waiting while the last one built shows, or nearly.
    void buildWhileInView();

    toolkit::state::Container &m_container;
    Shown m_shown = Shown::none;
    bool m_retrying = false;
    bool m_projectsExpanded = false;
    // The data view's sections not built yet, in order; each is built as it scrolls into view.
    QList<std::function<QWidget *()>> m_pending;
    bool m_building = false;
    structure::PageBodyFrame *m_frame = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_body = nullptr;
    QVBoxLayout *m_bodyLayout = nullptr;
    ActivityChart *m_chart = nullptr;
    RhythmMatrix *m_matrix = nullptr;
    RangeSelector *m_range = nullptr;
    toolkit::state::Watch m_watch;
};

} // namespace stats
