/*
 * Builds the widgets that show an assistant result from its JSON. ChatResultView looks up the
 * result's type, switches on its shape and stacks the parts that shape calls for: entity cards, a
 * figures list or a version history. The two lists cap their items and put them in one bordered
 * card, with a line for the rest when there is a text for it. The widgets painted here take their
 * colours from the theme at paint time, and sizing and painting share the same spacings, so the
 * two have to change together.
 */
#include "app/features/assistant/ui/result_views.h"

#include "app/components/dates/state/day_labels.h"
#include "app/features/assistant/ui/card_painting.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_block.h"
#include "toolkit/time/clock.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace assistant {

namespace {

using painting::drawNamedIcon;
using painting::kSampleWidth;
using painting::withAlpha;

constexpr qreal kResultCardRadius = 10;
constexpr int kResultCardPad = 12;
constexpr int kDividerGap = 8;

const theme::TextStyle kMoreStyle{12, 400, 0, 1.35, {}};
const theme::TextStyle kBlockTitleStyle{14, 700, 0, 1.3, {}};
const theme::TextStyle kBlockDescriptionStyle{12, 400, 0, 1.4, {}};
const theme::TextStyle kFieldLabelStyle{12, 400, 0, 1.35, {}};
const theme::TextStyle kFieldValueStyle{12, 700, 0, 1.35, {}};
const theme::TextStyle kBadgeStyle{11, 700, 0, 1.2, {}};
const theme::TextStyle kVersionTitleStyle{14, 500, 0, 1.3, {}};
const theme::TextStyle kVersionLineStyle{12, 400, 0, 1.35, {}};
const theme::TextStyle kLocationStyle{14, 700, 0, 1.3, {}};
const theme::TextStyle kConditionStyle{12, 400, 0, 1.35, {}};
const theme::TextStyle kTemperatureStyle{28, 700, 0, 1.15, {}};
const theme::TextStyle kWeekdayStyle{11, 500, 0, 1.3, {}};
const theme::TextStyle kMaxStyle{12, 700, 0, 1.3, {}};

constexpr int kFieldShareLimit = 28;
constexpr qreal kVersionBadgeWidth = 34;
constexpr QRgb kLightAmber = 0xFFD99C3B;

// Shared by the list card and the weather card. The half pixel inset keeps the 1 px border sharp
// and inside the rectangle. It leaves antialiasing on and the border pen set, so callers that draw
// afterwards inherit both.
void paintCardSurface(QPainter &p, const QRectF &rect, const theme::AppColors &colors)
{
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), kResultCardRadius, kResultCardRadius);
    p.fillPath(path, colors.surface);
    p.setPen(QPen(colors.border, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

QString weatherIconName(WeatherIcon icon)
{
    switch (icon) {
    case WeatherIcon::clear: return QStringLiteral("wb_sunny");
    case WeatherIcon::partlyCloudy: return QStringLiteral("filter_drama");
    case WeatherIcon::fog: return QStringLiteral("foggy");
    case WeatherIcon::rain: return QStringLiteral("umbrella");
    case WeatherIcon::snow: return QStringLiteral("ac_unit");
    case WeatherIcon::thunderstorm: return QStringLiteral("thunderstorm");
    case WeatherIcon::cloudy: return QStringLiteral("cloud");
    }
    // Reached only by a value outside the enumerators above. Leaving out a default label lets a
    // compiler that checks enum switches point out a new enumerator without a case.
    return QStringLiteral("cloud");
}

} // namespace

// ---- more line and list card ------------------------------------------------------------

ResultMoreLine::ResultMoreLine(QString text, QWidget *parent) : QWidget(parent), m_text(std::move(text))
{
    setObjectName(QStringLiteral("resultMoreLine"));
    setAccessibleName(m_text);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize ResultMoreLine::sizeHint() const
{
    // Measured without a practical width limit, so the hint is the room the whole text needs;
    // painting then lays it out in the width the widget really got.
    const theme::TextBlock line(m_text, kMoreStyle, 10000, 1, false);
    return {int(std::ceil(line.size().width())), int(std::ceil(kMoreStyle.linePixels()))};
}

void ResultMoreLine::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const theme::TextBlock line(m_text, kMoreStyle.withColor(theme::appColorsOf(this).textMuted), width(), 1, false);
    line.draw(p, QPointF(0, 0), width(), Qt::AlignLeft);
}

ResultListCard::ResultListCard(const QList<QWidget *> &rows, std::optional<QString> moreText, QWidget *parent)
    : QWidget(parent), m_rows(int(rows.size()))
{
    // The rows come without a parent and become children of this card when they are added to its
    // layout, so the card owns them from then on.
    setObjectName(QStringLiteral("resultListCard"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kResultCardPad, kResultCardPad, kResultCardPad, kResultCardPad);
    column->setSpacing(0);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i > 0) {
            auto *divider = new QWidget(this);
            divider->setObjectName(QStringLiteral("resultDivider"));
            // The divider widget paints nothing itself. It reserves 17 px, 8 above and 8 below a 1
            // px line that the card's paintEvent() draws.
            divider->setFixedHeight(1 + 2 * kDividerGap);
            column->addWidget(divider);
        }
        column->addWidget(rows.at(i));
    }
    if (moreText) {
        column->addSpacing(kDividerGap);
        m_more = new ResultMoreLine(*moreText, this);
        column->addWidget(m_more);
    }
}

void ResultListCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const theme::AppColors colors = theme::appColorsOf(this);
    paintCardSurface(p, QRectF(rect()), colors);
    // Dividers are found by the object name given in the constructor, so the two strings must stay
    // equal. The search stays with direct children, which keeps out widgets nested inside the
    // rows.
    for (const QWidget *divider : findChildren<QWidget *>(QStringLiteral("resultDivider"), Qt::FindDirectChildrenOnly))
        p.fillRect(QRectF(kResultCardPad, divider->y() + kDividerGap, width() - 2 * kResultCardPad, 1), colors.border);
}

// ---- figures -----------------------------------------------------------------------------

FiguresBlock::FiguresBlock(FiguresRecord record, QWidget *parent)
    : MeasuredView<QWidget>(parent), m_record(std::move(record))
{
    setObjectName(QStringLiteral("figuresBlock"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Falls back from the title to the description, and to an empty name when the record has
    // neither.
    setAccessibleName(m_record.title.value_or(m_record.description.value_or(QString())));
}

// Counts UTF-16 units, not pixels: a value of 28 shares the label's line, one of 29 goes under it.
// A field without a value also gives false, so measure() has to handle that case before it asks.
bool FiguresBlock::stacksValue(const FigureField &field)
{
    return field.value && field.value->size() > kFieldShareLimit;
}

// Does the layout once for two uses: with a null painter it just adds up the height, with one it
// also draws at the same positions. Keep each step of y outside the painter checks, or the
// measured height and the painted text drift apart.
qreal FiguresBlock::measure(qreal width, QPainter *p) const
{
    const theme::AppColors colors = theme::appColorsOf(this);
    qreal y = 0;
    if (m_record.title) {
        const theme::TextBlock title(*m_record.title, kBlockTitleStyle.withColor(colors.text), width, 0);
        if (p)
            title.draw(*p, QPointF(0, y), width, Qt::AlignLeft);
        y += title.size().height();
    }
    if (m_record.description) {
        if (m_record.title)
            y += 4;
        const theme::TextBlock text(*m_record.description, kBlockDescriptionStyle.withColor(colors.textMuted), width, 0);
        if (p)
            text.draw(*p, QPointF(0, y), width, Qt::AlignLeft);
        y += text.size().height();
    }
    // The wider gap separates the heading from the fields, so it is left out when either of them
    // is absent.
    if (!m_record.fields.isEmpty() && (m_record.title || m_record.description))
        y += 8;
    for (const FigureField &field : m_record.fields) {
        const theme::TextStyle label = kFieldLabelStyle.withColor(colors.textSubtle);
        const theme::TextStyle value = kFieldValueStyle.withColor(colors.text);
        if (!field.value) {
            const theme::TextBlock text(field.label, label, width, 0);
            if (p)
                text.draw(*p, QPointF(0, y), width, Qt::AlignLeft);
            y += text.size().height();
        } else if (!stacksValue(field)) {
            // Label and value share the line, each up to half the room, the value at the end.
            const qreal half = std::max<qreal>(0, (width - 12) / 2);
            // At a width of 212 each half is (212 - 12) / 2 = 100 px, so the value starts at 112
            // and a 12 px gap stays free. Either side may wrap, and the taller one sets the height
            // of the line.
            const theme::TextBlock name(field.label, label, half, 0);
            const theme::TextBlock shown(*field.value, value, half, 0);
            if (p) {
                name.draw(*p, QPointF(0, y), half, Qt::AlignLeft);
                shown.draw(*p, QPointF(width - half, y), half, Qt::AlignRight);
            }
            y += std::max(name.size().height(), shown.size().height());
        } else {
            const theme::TextBlock name(field.label, label, width, 0);
            const theme::TextBlock shown(*field.value, value, width, 0);
            if (p) {
                name.draw(*p, QPointF(0, y), width, Qt::AlignLeft);
                shown.draw(*p, QPointF(0, y + name.size().height() + 2), width, Qt::AlignLeft);
            }
            y += name.size().height() + 2 + shown.size().height();
        }
        // Added after the last field too, so the returned height includes it.
        y += 4;
    }
    return y;
}

FiguresResultList::FiguresResultList(const QList<FiguresRecord> &records, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("figuresResultList"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (records.isEmpty())
        return;
    QList<QWidget *> blocks;
    // Blocks are made for the first records up to the limit, while the text for the rest gets the
    // full count.
    for (qsizetype i = 0; i < std::min<qsizetype>(records.size(), kShownResultItems); ++i)
        blocks.append(new FiguresBlock(records.at(i)));
    m_card = new ResultListCard(blocks, figuresMoreText(records.size()), this);
    column->addWidget(m_card);
}

// ---- versions ----------------------------------------------------------------------------

VersionRow::VersionRow(models::EntityVersion version, QWidget *parent) : QWidget(parent), m_version(std::move(version))
{
    setObjectName(QStringLiteral("versionRow"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("v") + QString::number(m_version.version) + QLatin1Char(' ') + titleText());
}

// A title of nothing but white space counts as missing. A title that has text is returned as it
// came, with its outer spaces.
QString VersionRow::titleText() const
{
    return m_version.title.trimmed().isEmpty() ? QStringLiteral("Untitled") : m_version.title;
}

// The age is worked out against the clock on each call, and paintEvent() calls this, so a repaint
// brings the label up to date.
QString VersionRow::sourceLine() const
{
    return versionSourceText(m_version.changeSource) + QStringLiteral(", ")
           + dates::relativeTimeLabel(m_version.createdAt, toolkit::time::clock().now());
}

QSize VersionRow::sizeHint() const
{
    // One title line, a 2 px gap and one source line, which is how paintEvent() stacks them.
    // Neither text wraps, so the height does not depend on the width.
    const qreal h = kVersionTitleStyle.linePixels() + 2 + kVersionLineStyle.linePixels();
    return {kSampleWidth, int(std::ceil(h))};
}

void VersionRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    const theme::TextBlock badge(QStringLiteral("v") + QString::number(m_version.version),
                                 kBadgeStyle.withColor(colors.slate), 200, 1, false);
    // Badges of up to three figures are one width, so the titles line up.
    const qreal pillWidth = std::max(badge.size().width() + 14, kVersionBadgeWidth);
    // The pill is 6 px taller than its text and centred in the row. A 15 px badge text plus 14 px
    // of padding gives 29 and is widened to 34, while a 30 px text makes a pill of 44 and moves
    // the title to the right.
    const QRectF pill(0, (height() - badge.size().height() - 6) / 2, pillWidth, badge.size().height() + 6);
    QPainterPath path;
    path.addRoundedRect(pill, 6, 6);
    p.fillPath(path, withAlpha(colors.slate, 0.12));
    badge.draw(p, QPointF(pill.left(), pill.top() + 3), pill.width(), Qt::AlignHCenter);
    const qreal x = pill.right() + 12;
    const qreal room = std::max<qreal>(0, width() - x);
    const theme::TextBlock title(titleText(), kVersionTitleStyle.withColor(colors.text), room, 1, false);
    title.draw(p, QPointF(x, 0), room, Qt::AlignLeft);
    const theme::TextBlock line(sourceLine(), kVersionLineStyle.withColor(colors.textMuted), room, 1, false);
    line.draw(p, QPointF(x, title.size().height() + 2), room, Qt::AlignLeft);
}

VersionHistoryList::VersionHistoryList(const QList<models::EntityVersion> &versions, qint64 totalCount,
                                       QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("versionHistoryList"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (versions.isEmpty())
        return;
    // The limit applies here as well, so a caller may pass a longer list. The older text is worked
    // out from totalCount, which has to cover the whole history and not just the versions handed
    // in.
    const QList<models::EntityVersion> kept = versions.mid(0, kShownResultItems);
    QList<QWidget *> rows;
    for (const models::EntityVersion &version : kept)
        rows.append(new VersionRow(version));
    m_card = new ResultListCard(rows, versionsOlderText(totalCount, kept.size()), this);
    column->addWidget(m_card);
}

// ---- memory ------------------------------------------------------------------------------

KnowledgeChangeCard::KnowledgeChangeCard(const Json &payload, QWidget *parent)
    : cards::EntityCardView(
          cards::CardSource([payload](const cards::CardContext &context) {
              // The lambda holds its own copy of the payload, so the card can be built after the
              // caller's JSON is gone. Colours come from the context of each call and are not
              // fixed at construction.
              return knowledgeChangeCard(payload, context.colors);
          }),
          {}, parent)
{
    setObjectName(QStringLiteral("knowledgeChangeCard"));
}

// ---- weather -----------------------------------------------------------------------------

namespace {

constexpr qreal kBar = 3;
constexpr qreal kTile = 44;
constexpr qreal kWeatherPad = 12;

// The vertical measures of the weather card, used both for its height and for painting.
// forecastTop and forecastHeight stay 0 without a forecast.
struct WeatherLayout {
    qreal currentHeight = 0;
    qreal forecastTop = 0;
    qreal forecastHeight = 0;
    qreal height = 0;
};

WeatherLayout weatherLayout(const WeatherReading &reading)
{
    WeatherLayout l;
    const qreal texts = kLocationStyle.linePixels() + 2 + kConditionStyle.linePixels();
    // The tallest of the tile, the two text lines and the temperature sets the row; paintEvent()
    // centres the other two in it.
    l.currentHeight = std::max({kTile, texts, kTemperatureStyle.linePixels()});
    qreal y = kWeatherPad + l.currentHeight;
    if (!reading.forecast.isEmpty()) {
        y += 12 + 1 + 12;
        l.forecastTop = y;
        // Weekday, a 16 px icon and the maximum temperature with 4 px between them; paintEvent()
        // steps down by the same amounts.
        l.forecastHeight = kWeekdayStyle.linePixels() + 4 + 16 + 4 + kMaxStyle.linePixels();
        y += l.forecastHeight;
    }
    l.height = y + kWeatherPad;
    return l;
}

} // namespace

WeatherResultCard::WeatherResultCard(const Json &payload, QWidget *parent)
    : QWidget(parent), m_reading(readWeather(payload))
{
    setObjectName(QStringLiteral("weatherResultCard"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(m_reading.location + QStringLiteral(", ") + m_reading.condition.label + QStringLiteral(", ")
                      + m_reading.temperature);
}

// The width is ignored because each text on the card is held to one line.
int WeatherResultCard::heightForWidth(int) const
{
    return int(std::ceil(weatherLayout(m_reading).height));
}

QSize WeatherResultCard::sizeHint() const
{
    return {kSampleWidth, heightForWidth(kSampleWidth)};
}

QSize WeatherResultCard::minimumSizeHint() const
{
    return {200, heightForWidth(200)};
}

void WeatherResultCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const theme::AppColors colors = theme::appColorsOf(this);
    const QRectF card(rect());
    paintCardSurface(p, card, colors);
    QPainterPath clip;
    clip.addRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), kResultCardRadius, kResultCardRadius);
    // Clipping to the card's own outline makes the bar at the left edge follow the rounded
    // corners. The restore lifts the clip again before the contents are drawn.
    p.save();
    p.setClipPath(clip);
    p.fillRect(QRectF(card.left(), card.top(), kBar, card.height()), colors.amber);
    p.restore();

    const WeatherLayout l = weatherLayout(m_reading);
    const qreal left = kBar + kWeatherPad;
    const qreal right = width() - kWeatherPad;
    const qreal top = kWeatherPad;

    // The current weather: the condition tile, where and what, and the temperature.
    const QRectF tile(left, top + (l.currentHeight - kTile) / 2, kTile, kTile);
    QPainterPath tilePath;
    tilePath.addRoundedRect(tile, 8, 8);
    p.fillPath(tilePath, withAlpha(QColor::fromRgb(kLightAmber), 0.15));
    drawNamedIcon(p, weatherIconName(m_reading.condition.icon), 26, colors.amber, tile.center() - QPointF(13, 13));
    const theme::TextBlock temperature(m_reading.temperature, kTemperatureStyle.withColor(colors.text), 200, 1, false);
    // The temperature is measured first and the place name gets what is left. On a 300 px card
    // with a 50 px temperature it starts at 238 and the texts at 71, which leaves them 238 - 8 -
    // 71 = 159 px.
    const qreal temperatureLeft = right - temperature.size().width();
    temperature.draw(p, QPointF(temperatureLeft, top + (l.currentHeight - temperature.size().height()) / 2),
                     temperature.size().width(), Qt::AlignLeft);
    const qreal textLeft = tile.right() + 12;
    const qreal textRoom = std::max<qreal>(0, temperatureLeft - 8 - textLeft);
    const theme::TextBlock location(m_reading.location, kLocationStyle.withColor(colors.text), textRoom, 1, false);
    const theme::TextBlock condition(m_reading.condition.label, kConditionStyle.withColor(colors.textMuted), textRoom,
                                     1, false);
    const qreal textsHeight = location.size().height() + 2 + condition.size().height();
    const qreal textTop = top + (l.currentHeight - textsHeight) / 2;
    location.draw(p, QPointF(textLeft, textTop), textRoom, Qt::AlignLeft);
    condition.draw(p, QPointF(textLeft, textTop + location.size().height() + 2), textRoom, Qt::AlignLeft);

    // Also keeps the division by the number of days below from meeting a zero.
    if (m_reading.forecast.isEmpty())
        return;
    p.fillRect(QRectF(left, l.forecastTop - 12 - 1, right - left, 1), colors.border);
    // The days spread with equal room between them.
    const qsizetype count = m_reading.forecast.size();
    // On a 300 px card the days share 288 - 15 = 273 px, so seven of them get 39 px each. Texts
    // and icon are centred within their slot.
    const qreal slot = (right - left) / qreal(count);
    for (qsizetype i = 0; i < count; ++i) {
        const WeatherDay &day = m_reading.forecast.at(i);
        const qreal x = left + slot * qreal(i);
        qreal y = l.forecastTop;
        const theme::TextBlock weekday(day.weekday, kWeekdayStyle.withColor(colors.textMuted), slot, 1, false);
        weekday.draw(p, QPointF(x, y), slot, Qt::AlignHCenter);
        y += kWeekdayStyle.linePixels() + 4;
        drawNamedIcon(p, weatherIconName(day.icon), 16, colors.textMuted, QPointF(x + (slot - 16) / 2, y));
        y += 16 + 4;
        const theme::TextBlock max(day.maxTemperature, kMaxStyle.withColor(colors.text), slot, 1, false);
        max.draw(p, QPointF(x, y), slot, Qt::AlignHCenter);
    }
}

// ---- the result view ---------------------------------------------------------------------

ChatResultView::ChatResultView(const Json *result, cards::CardOpenHandler onOpen, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("chatResultView"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // A null result and one without a known type end the same way, with a view that has no parts.
    const ChatResultType *entry = result ? chatResultTypeFor(*result) : nullptr;
    if (!entry)
        return;
    // One entity row: its card on the card frame, built against the palette where it shows.
    const auto entityRow = [&](const Json &item) -> QWidget * {
        // Weather and memory items have widgets of their own, and these are not given the open
        // handler.
        if (entry->entityKind == models::ChatEntityKind::weather)
            return new WeatherResultCard(item);
        if (entry->entityKind == models::ChatEntityKind::memory)
            return new KnowledgeChangeCard(item);
        const cards::CardContext probe{theme::appColorsOf(this), toolkit::time::clock().now()};
        // The card is built once just to learn whether the item yields one, so that no blank view
        // is added. The view then builds its own from the context it is given.
        if (!resultEntityCard(item, *entry, probe))
            return nullptr;
        return new cards::EntityCardView(
            cards::CardSource([item, entry](const cards::CardContext &context) {
                // The item is copied into the lambda but the entry is held by pointer, so the
                // entry must outlive the view. An item that yields no card later on falls back to
                // an empty one.
                return resultEntityCard(item, *entry, context).value_or(cards::EntityCard{});
            }),
            onOpen);
    };
    switch (entry->shape) {
    case models::ChatResultShape::list: {
        // The items are pointers into the caller's result. They are used only during construction,
        // so the result need not stay alive for them afterwards.
        const QList<const Json *> items = showableItems(resultPayload(*result, *entry), *entry);
        for (qsizetype i = 0; i < std::min<qsizetype>(items.size(), kShownResultItems); ++i)
            if (QWidget *row = entityRow(*items.at(i)))
                add(row);
        const qint64 hidden = qint64(items.size()) - kShownResultItems;
        // hidden is zero or negative when the items fit the limit. The line is also left out when
        // no row was added, since it would have nothing to follow.
        if (hidden > 0 && !m_parts.isEmpty())
            add(new ResultMoreLine(moreItemsText(hidden, resultItemNoun(*entry, hidden))));
        break;
    }
    case models::ChatResultShape::single:
        // A missing item and one that is not showable both add nothing.
        if (const Json *item = resultItem(*result, *entry); item && isShowableItem(*item, *entry))
            if (QWidget *row = entityRow(*item))
                add(row);
        break;
    case models::ChatResultShape::figures: {
        const QList<FiguresRecord> records = readFigures(resultPayload(*result, *entry));
        if (!records.isEmpty())
            add(new FiguresResultList(records));
        break;
    }
    case models::ChatResultShape::versions: {
        const Json *payload = resultPayload(*result, *entry);
        const QList<models::EntityVersion> versions = readVersions(payload, kShownResultItems);
        // readVersions() is given the limit, so the size of its list cannot stand for the whole
        // history. The total is counted from the payload instead, taking its objects and passing
        // over other elements.
        qint64 total = 0;
        if (payload && payload->is_array())
            for (const Json &element : *payload)
                total += element.is_object() ? 1 : 0;
        if (!versions.isEmpty())
            add(new VersionHistoryList(versions, total));
        break;
    }
    // Adds no part, so the view takes the zero height below.
    case models::ChatResultShape::confirmation:
        break;
    }
    // Still set when no shape above added a part; the fixed height then keeps the view from taking
    // up room in the conversation.
    if (m_empty)
        setFixedHeight(0);
}

// Takes ownership of the part and puts it below the earlier ones. The cast relies on the
// constructor having installed a QVBoxLayout first. Parts have to come through here, as clearing
// m_empty is what stops the constructor from collapsing the view.
void ChatResultView::add(QWidget *part)
{
    part->setParent(this);
    static_cast<QVBoxLayout *>(layout())->addWidget(part);
    m_parts.append(part);
    m_empty = false;
}

} // namespace assistant
