/*
 * Paints a rounded card and fills it with four count tiles fed by two providers, one for three
 * activity counts and one for the knowledge count. A change in either calls `rebuild`, which reads
 * both again and replaces the whole content widget below the fixed title. An error in either takes
 * the place of the tiles; otherwise each tile shows its number or a placeholder bar. `m_shown` and
 * `values` report the outcome.
 */
#include "app/features/auth/ui/activity_card.h"

#include "app/components/feedback/ui/error_view.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/overlay/ui/surface_card.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/features/auth/state/profile_actions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace auth {

namespace ts = toolkit::state;

namespace {

// The placeholder bar in place of a number while it loads.
class PlaceholderBar final : public QWidget {
public:
    explicit PlaceholderBar(QColor color, QWidget *parent = nullptr) : QWidget(parent), m_color(color)
    {
        setObjectName(QStringLiteral("activityPlaceholder"));
        setFixedSize(32, 20);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        painter.drawRoundedRect(QRectF(rect()), 4, 4);
    }

private:
    QColor m_color;
};

struct Tile {
    QString label;
    const char *icon;
};

// The order is tied to the `counts` slots in `rebuild`: slots 0 to 2 come from the activity
// counts, slot 3 from the knowledge count.
const Tile kTiles[] = {{QStringLiteral("Tasks created"), "add_task"},
                       {QStringLiteral("Completed"), "check_circle"},
                       {QStringLiteral("Notes"), "description"},
                       {QStringLiteral("Knowledge"), "hub"}};

} // namespace

ActivityCard::ActivityCard(ts::Container &container, Colors colors, QWidget *parent)
    : QWidget(parent), m_container(container), m_colors(colors), m_watch(container)
{
    setObjectName(QStringLiteral("activityCard"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(20, 16, 20, 22);
    m_column->setSpacing(14);
    theme::TextStyle titleStyle;
    titleStyle.size = 16;
    titleStyle.weight = 600;
    titleStyle.color = colors.title;
    auto *title = new theme::TextLabel(QStringLiteral("Your activity"), titleStyle, this);
    m_column->addWidget(title);
    // Both callbacks ignore the value they are given, since `rebuild` needs the two providers
    // together.
    m_watch.on(activityCountsProvider, [this](const auto &) { rebuild(); });
    m_watch.on(knowledgeCountProvider, [this](const auto &) { rebuild(); });
}

QStringList ActivityCard::values() const
{
    QStringList texts;
    if (!m_content)
        return texts;
    // Finds the numbers by object name, in the order the tiles were created. Loading tiles add
    // nothing: 12, 7 and 3 with knowledge still loading give three texts, not four. The error view
    // gives an empty list.
    for (const QLabel *label : m_content->findChildren<QLabel *>(QStringLiteral("activityValue")))
        texts << label->text();
    return texts;
}

void ActivityCard::rebuild()
{
    const ts::AsyncValue<ActivityCounts> stats = m_container.read(activityCountsProvider);
    const ts::AsyncValue<qint64> knowledge = m_container.read(knowledgeCountProvider);
    // Deletion is deferred because a rebuild may be set off from the old content itself, such as
    // the error view's retry callback. Hiding it takes it out of the layout's reckoning until
    // then, and clearing the pointer keeps `values` from reading it.
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
        m_content = nullptr;
    }
    // When both have failed, the activity counts' error is the one shown. A single failure is
    // enough to hide numbers that did load.
    const std::optional<ts::AsyncError> failure =
        stats.hasError() ? std::optional(*stats.error())
                         : knowledge.hasError() ? std::optional(*knowledge.error()) : std::nullopt;
    if (failure) {
        m_shown = QStringLiteral("error");
        // Retrying reloads both counts, whichever of them failed.
        m_content = new feedback::ErrorView(failure->exception, [this] {
            reloadActivityCounts(m_container);
            reloadKnowledgeCount(m_container);
        }, true, this);
        m_column->addWidget(m_content);
        return;
    }
    // An empty slot means still loading, which keeps a real count of 0 apart from a missing one.
    std::optional<qint64> counts[4];
    if (stats.isData()) {
        counts[0] = stats.value().tasksCreated;
        counts[1] = stats.value().tasksCompleted;
        counts[2] = stats.value().notesCreated;
    }
    if (knowledge.isData())
        counts[3] = knowledge.value();
    // Slots 0 to 2 are filled together, so slot 0 speaks for all three. With the activity counts
    // loaded and knowledge pending, `allLoading` is false and `anyLoading` true, which gives
    // "partial".
    const bool allLoading = !counts[0] && !counts[3];
    const bool anyLoading = !counts[0] || !counts[3];
    m_shown = allLoading ? QStringLiteral("loading")
                         : anyLoading ? QStringLiteral("partial") : QStringLiteral("values");

    m_content = new QWidget(this);
    auto *row = new QHBoxLayout(m_content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    const theme::AppColors palette = theme::appColorsOf(this);
    QColor barColor = m_colors.label;
    barColor.setAlphaF(0.18);
    for (int i = 0; i < 4; ++i) {
        auto *tile = new QWidget(m_content);
        auto *column = new QVBoxLayout(tile);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        auto *icon = new QLabel(tile);
        // The pixmap is made for the device pixel ratio at the time of the rebuild, to stay sharp
        // on scaled screens.
        icon->setPixmap(icons::namedPixmap(QString::fromLatin1(kTiles[i].icon), 22, palette.textSubtle,
                                           devicePixelRatioF()));
        icon->setAlignment(Qt::AlignCenter);
        column->addWidget(icon, 0, Qt::AlignHCenter);
        if (counts[i]) {
            theme::TextStyle valueStyle;
            valueStyle.size = 22;
            valueStyle.weight = 700;
            valueStyle.color = m_colors.title;
            auto *value = new theme::TextLabel(QString::number(*counts[i]), valueStyle, tile);
            // `values` looks the numbers up by this name, so the two must change together.
            value->setObjectName(QStringLiteral("activityValue"));
            value->setAlignment(Qt::AlignCenter);
            column->addWidget(value, 0, Qt::AlignHCenter);
        } else {
            auto *bar = new PlaceholderBar(barColor, tile);
            // While everything loads, the four bars share one name for the card as a whole; in the
            // partial state each bar is named after its tile, such as "knowledge".
            bar->setAccessibleName(allLoading ? QStringLiteral("your activity")
                                              : kTiles[i].label.toLower());
            column->addWidget(bar, 0, Qt::AlignHCenter);
        }
        theme::TextStyle labelStyle;
        labelStyle.size = 11;
        labelStyle.weight = 500;
        labelStyle.color = m_colors.label;
        auto *label = new theme::TextLabel(kTiles[i].label, labelStyle, tile);
        label->setAlignment(Qt::AlignCenter);
        column->addWidget(label, 0, Qt::AlignHCenter);
        // Equal stretch shares the width evenly between the tiles, whatever the length of their
        // numbers.
        row->addWidget(tile, 1);
    }
    m_column->addWidget(m_content);
}

void ActivityCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors palette = theme::appColorsOf(this);
    QColor shadow = palette.shadowColor;
    shadow.setAlphaF(0.10);
    // Leaves 6 pixels below the box for the shadow to fall into. The column's bottom margin of 22
    // includes them, so the content keeps 16 inside the box, as at the top.
    const QRectF box = QRectF(rect()).adjusted(0, 0, 0, -6);
    // The shadow goes first so that the fill then covers the part of it under the box.
    overlay::paintShadows(painter, box, 16, {theme::BoxShadow{shadow, QPointF(0, 2), 8, 0}});
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_colors.fill);
    painter.drawRoundedRect(box, 16, 16);
}

} // namespace auth
