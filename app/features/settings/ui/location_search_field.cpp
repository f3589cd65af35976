/*
 * Switches between two views of one widget: the chosen place, or a search box with its results.
 * Typing goes through scheduleSearch, which waits on a timer and then starts search; the answer
 * fills m_results, and refresh redraws the list from it. A tapped result goes to choose, which
 * shows it and stores it, and the weather unit's watch later calls showChoice with the stored
 * value. New typing, a choice or the destructor makes a search already under way outdated, and it
 * checks for that after its wait before touching the widget.
 */
#include "app/features/settings/ui/location_search_field.h"

#include "app/components/feedback/ui/glyph_view.h"
#include "app/components/interaction/ui/pressable.h"
#include "app/components/loading/ui/loading_spinner.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/core/api/api_client_units.h"
#include "toolkit/async/detached.h"
#include "toolkit/log/log.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace settings {

namespace {

constexpr char32_t kPlaceGlyph = 0xF2AC;
constexpr char32_t kClearGlyph = 0xE16A;
constexpr std::chrono::milliseconds kSearchDelay{250};

} // namespace

LocationSearchField::LocationSearchField(toolkit::state::Container &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_watch(container)
{
    setObjectName(QStringLiteral("locationSearchField"));
    // Colours come from the parent where there is one, as this widget is still being built.
    const theme::AppColors colors = theme::appColorsOf(parent ? parent : this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    m_chosenRow = new QWidget(this);
    auto *chosen = new QHBoxLayout(m_chosenRow);
    chosen->setContentsMargins(4, 4, 4, 4);
    chosen->setSpacing(8);
    chosen->addWidget(new feedback::GlyphView(kPlaceGlyph, 18, [](const QWidget *w) { return theme::appColorsOf(w).textMuted; }));
    m_chosenName = new theme::TextLabel(QString(), theme::TextStyle{14, 500, 0, 1.4, colors.text}, m_chosenRow);
    chosen->addWidget(m_chosenName, 1);
    auto *clear = new interaction::Pressable(
        new feedback::GlyphView(kClearGlyph, 16, [](const QWidget *w) { return theme::appColorsOf(w).textMuted; }),
        m_chosenRow);
    clear->setObjectName(QStringLiteral("clearWeatherLocation"));
    clear->setLabel(QStringLiteral("Clear location"));
    clear->setTooltipText(QStringLiteral("Clear location"));
    clear->setCornerRadius(6);
    clear->setOnTap([this] { clearChoice(); });
    chosen->addWidget(clear);
    column->addWidget(m_chosenRow);

    m_searchBox = new QWidget(this);
    auto *box = new QVBoxLayout(m_searchBox);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(6);
    auto *fieldRow = new QHBoxLayout;
    m_field = new QLineEdit(m_searchBox);
    m_field->setObjectName(QStringLiteral("weatherSearch"));
    m_field->setPlaceholderText(QStringLiteral("Search city"));
    fieldRow->addWidget(m_field, 1);
    m_spinner = new loading::LoadingSpinner(16, m_searchBox);
    m_spinner->setAccessibleName(QStringLiteral("Searching"));
    m_spinner->hide();
    fieldRow->addWidget(m_spinner);
    box->addLayout(fieldRow);
    m_error = new theme::TextLabel(QString(), theme::TextStyle{12, 500, 0, 1.4, colors.accent}, m_searchBox);
    m_error->setObjectName(QStringLiteral("weatherSearchError"));
    m_error->hide();
    box->addWidget(m_error);
    m_list = new QListWidget(m_searchBox);
    m_list->setObjectName(QStringLiteral("weatherResults"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->hide();
    // refresh adds the items in the order of m_results, so the row number of an item is also its
    // index there.
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        const int row = m_list->row(item);
        if (row >= 0 && row < m_results.size())
            choose(m_results[row]);
    });
    box->addWidget(m_list);
    column->addWidget(m_searchBox);
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString &text) { scheduleSearch(text); });

    // Comes last because showChoice uses the widgets built above.
    m_watch.on(weatherLocationProvider, [this](const std::optional<WeatherLocation> &location) { showChoice(location); });
}

LocationSearchField::~LocationSearchField()
{
    // Ends the guard that a waiting search holds, so when it resumes it returns without using the
    // destroyed members.
    m_searches.end();
}

QString LocationSearchField::errorText() const
{
    // isHidden asks whether the label itself was hidden. isVisible would also be false when the
    // search box or the window is not on screen, and the error would then be lost to the caller.
    return m_error->isHidden() ? QString() : m_error->text();
}

void LocationSearchField::showChoice(const std::optional<WeatherLocation> &chosen)
{
    // With no place the former name stays in the label, which does no harm as its row is hidden.
    m_chosen = chosen;
    m_chosenRow->setVisible(chosen.has_value());
    m_searchBox->setVisible(!chosen.has_value());
    if (chosen)
        m_chosenName->setText(chosen->displayName);
}

void LocationSearchField::choose(const WeatherLocation &location)
{
    // Shown at once; the stored value follows.
    showChoice(location);
    toolkit::async::runDetached(saveWeatherLocation(m_container, location), QStringLiteral("LocationSearchField: save"));
    // Stops a search still waiting on the timer; the next line outdates one already sent. Both are
    // needed, or late results could fill the list after the choice.
    m_pending.cancel();
    m_searches.renew();
    // Clearing the field would emit textChanged and run scheduleSearch in the middle of this
    // method, so the signal is held back and the state is reset by hand below.
    m_field->blockSignals(true);
    m_field->clear();
    m_field->blockSignals(false);
    // The click handler passes a reference to an element of m_results, so the list may be emptied
    // only after the last use of location.
    m_results.clear();
    m_searching = false;
    m_field->clearFocus();
    refresh();
}

void LocationSearchField::clearChoice()
{
    showChoice(std::nullopt);
    toolkit::async::runDetached(saveWeatherLocation(m_container, std::nullopt), QStringLiteral("LocationSearchField: clear"));
    m_results.clear();
    m_error->hide();
    refresh();
}

void LocationSearchField::scheduleSearch(const QString &text)
{
    // Each change of the text restarts the wait: "Os" followed by "Osl" 100 ms later sends one
    // search, for "Osl". The renewal comes before the length check, so shortening the text also
    // discards an answer still on its way.
    m_pending.cancel();
    m_searches.renew();
    const QString query = text.trimmed();
    // The length is taken after trimming: "O " counts as one character and resets the results,
    // while " Os " counts as two and is searched as "Os".
    if (query.size() < 2) {
        m_results.clear();
        m_searching = false;
        m_error->hide();
        refresh();
        return;
    }
    m_pending.start(kSearchDelay, [this, query] {
        toolkit::async::runDetached(search(query), QStringLiteral("LocationSearchField: search"));
    });
}

QCoro::Task<> LocationSearchField::search(QString query)
{
    // Taken before the wait, so it stands for this search; a later renew or end turns it false.
    const auto alive = m_searches.guard();
    m_searching = true;
    m_error->hide();
    refresh();
    try {
        QCoro::Task<QList<WeatherLocation>> finding =
            searchWeatherLocations(m_container.read(api::apiClientProvider), query);
        QList<WeatherLocation> places = co_await std::move(finding);
        if (!alive)
            co_return;
        m_results = std::move(places);
    } catch (...) {
        // Logged before the guard is checked, as this uses no member; the failure of an outdated
        // search is logged too, but not shown.
        appLog(QStringLiteral("LocationSearchField: weather search failed: ")
               + toolkit::async::describeException(std::current_exception()));
        if (!alive)
            co_return;
        m_results.clear();
        m_error->setText(kWeatherUnreachable);
        m_error->show();
    }
    // An outdated search has returned by now, so it cannot stop the spinner of a newer one.
    m_searching = false;
    refresh();
}

// Redraws the spinner and the list from m_searching and m_results, so call it after changing
// either. The error label is left to the callers.
void LocationSearchField::refresh()
{
    m_spinner->setVisible(m_searching);
    m_list->clear();
    for (const WeatherLocation &place : m_results)
        m_list->addItem(place.displayName);
    m_list->setVisible(!m_results.isEmpty());
}

} // namespace settings
