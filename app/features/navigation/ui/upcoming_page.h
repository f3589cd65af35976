#pragma once
// The page of a place whose screen comes in a later update: the place's glyph, its name, what it
// will hold, and that it comes later. Each later screen replaces its route.

#include <QString>
#include <QWidget>

#include <optional>

namespace toolkit::state {
class Container;
}

namespace navigation {

struct UpcomingPlace {
    char32_t glyph = 0;
    QString label;
    QString description;
    friend bool operator==(const UpcomingPlace &, const UpcomingPlace &) = default;
};

// The place a route pattern stands for, when its screen is still to come ("/notes", "/areas/:id",
// "/filters/:id", ...); none for the others.
[[nodiscard]] std::optional<UpcomingPlace> upcomingPlaceOf(const QString &pattern);
[[nodiscard]] QString upcomingNote();

class UpcomingPage final : public QWidget {
    Q_OBJECT
public:
    UpcomingPage(toolkit::state::Container &container, UpcomingPlace place, QWidget *parent = nullptr);

    [[nodiscard]] const UpcomingPlace &place() const { return m_place; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    UpcomingPlace m_place;
};

} // namespace navigation
