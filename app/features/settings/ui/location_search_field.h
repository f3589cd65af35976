#pragma once
// The weather settings' place picker: the chosen place with a button that clears it, or a city
// search whose results are chosen with a tap. A search runs 250 ms after the typing stops and
// only for two characters or more; a failure says "Can't reach weather service".

#include "app/features/settings/state/weather_location.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/state/watch.h"
#include "toolkit/time/clock.h"

#include <QWidget>

class QListWidget;
class QLineEdit;
class QVBoxLayout;

namespace loading {
class LoadingSpinner;
}
namespace theme {
class TextLabel;
}

namespace settings {

class LocationSearchField final : public QWidget {
public:
    explicit LocationSearchField(toolkit::state::Container &container, QWidget *parent = nullptr);
    ~LocationSearchField() override;

    [[nodiscard]] bool showsChosen() const { return m_chosen.has_value(); }
    [[nodiscard]] QLineEdit *field() const { return m_field; }
    [[nodiscard]] const QList<WeatherLocation> &results() const { return m_results; }
    [[nodiscard]] QString errorText() const;
    [[nodiscard]] bool isSearching() const { return m_searching; }
    void choose(const WeatherLocation &location);
    void clearChoice();

private:
    void showChoice(const std::optional<WeatherLocation> &chosen);
    void scheduleSearch(const QString &text);
    QCoro::Task<> search(QString query);
    void refresh();

    toolkit::state::Container &m_container;
    std::optional<WeatherLocation> m_chosen;
    QWidget *m_chosenRow = nullptr;
    theme::TextLabel *m_chosenName = nullptr;
    QWidget *m_searchBox = nullptr;
    QLineEdit *m_field = nullptr;
    loading::LoadingSpinner *m_spinner = nullptr;
    theme::TextLabel *m_error = nullptr;
    QListWidget *m_list = nullptr;
    QList<WeatherLocation> m_results;
    bool m_searching = false;
    toolkit::time::Timer m_pending;
    toolkit::async::Lifetime m_searches;
    toolkit::state::Watch m_watch; // last
};

} // namespace settings
