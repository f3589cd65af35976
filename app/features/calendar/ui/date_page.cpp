#include "app/features/calendar/ui/date_page.h"

#include "app/components/dates/state/day_labels.h"
#include "app/components/feedback/ui/error_view.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/core/services/timezone_service.h"
#include "toolkit/router/router.h"
#include "toolkit/time/local_date.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace calendar {

namespace ts = toolkit::state;

DatePage::DatePage(ts::Container &container, QString date, QWidget *parent)
    : QWidget(parent), m_container(container), m_date(std::move(date)), m_watch(container)
{
    setObjectName(QStringLiteral("datePage"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    outer->addWidget(scroll);
    auto *content = new QWidget(scroll);
    auto *centre = new QHBoxLayout(content);
    auto *columnHolder = new QWidget(content);
    columnHolder->setMaximumWidth(720);
    centre->addWidget(columnHolder);
    m_column = new QVBoxLayout(columnHolder);
    m_column->setContentsMargins(16, 12, 16, 16);
    scroll->setWidget(content);

    auto *back = new QPushButton(QStringLiteral("Back"), columnHolder);
    theme::setButtonVariant(back, theme::ButtonVariant::text);
    back->setCursor(Qt::PointingHandCursor);
    connect(back, &QPushButton::clicked, this, [this] {
        if (toolkit::router::Router *router = toolkit::router::routerOf(this)) {
            if (!router->back())
                router->go(QStringLiteral("/tasks/today"));
        }
    });
    auto *backRow = new QHBoxLayout;
    backRow->addWidget(back);
    backRow->addStretch(1);
    m_column->addLayout(backRow);

    m_title = new QLabel(columnHolder);
    QFont title = m_title->font();
    title.setPixelSize(24);
    title.setBold(true);
    m_title->setFont(title);
    m_subtitle = new QLabel(columnHolder);
    m_column->addWidget(m_title);
    m_column->addWidget(m_subtitle);
    m_column->addStretch(1);

    const std::optional<toolkit::time::LocalDate> day = toolkit::time::LocalDate::parse(m_date);
    if (!day) {
        m_title->setText(m_date);
        m_subtitle->hide();
        return;
    }
    m_title->setText(dates::monthName(day->month()) + QLatin1Char(' ') + QString::number(day->day()) +
                     QStringLiteral(", ") + QString::number(day->year()));
    m_subtitle->setText(dates::weekdayName(day->weekday()));
    m_watch.on(dateEntitiesProvider(m_date), [this](const ts::AsyncValue<DateEntitiesResponse> &value) {
        if (const DateEntitiesResponse *response = value.valueOrNull()) {
            if (response->entities.isEmpty()) {
                auto *empty = new QLabel(QStringLiteral("Nothing was created on this day"), this);
                empty->setAlignment(Qt::AlignCenter);
                empty->setMinimumHeight(160);
                setBody(Shown::empty, empty);
                return;
            }
            if (m_shown != Shown::list) {
                m_list = new DateEntitiesView(
                    [this](const DateEntity &entity) {
                        const std::optional<QString> route = dateEntityRoute(entity);
                        toolkit::router::Router *router = toolkit::router::routerOf(this);
                        if (route && router)
                            router->push(*route);
                    },
                    this);
                setBody(Shown::list, m_list);
            }
            m_list->setEntities(response->entities);
        } else if (value.hasError()) {
            const QString date = m_date;
            setBody(Shown::error, new feedback::ErrorView(value.error()->exception, [this, date] {
                        m_container.invalidate(dateEntitiesProvider(date));
                    }));
        } else if (m_shown == Shown::nothing) {
            auto *loading = new QLabel(QStringLiteral("Loading this day"), this);
            loading->setAlignment(Qt::AlignCenter);
            loading->setMinimumHeight(160);
            setBody(Shown::loading, loading);
        }
    });
}

DatePage::~DatePage() = default;

QString DatePage::title() const
{
    return m_title->text();
}

QString DatePage::subtitle() const
{
    return m_subtitle->isHidden() ? QString() : m_subtitle->text();
}

void DatePage::setBody(Shown shown, QWidget *body)
{
    if (m_body && m_body != body)
        delete m_body;
    m_shown = shown;
    m_body = body;
    if (shown != Shown::list)
        m_list = nullptr;
    m_column->insertWidget(m_column->count() - 1, body);
}

DateEntitiesView::DateEntitiesView(std::function<void(const DateEntity &)> open, QWidget *parent)
    : QWidget(parent), m_open(std::move(open))
{
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void DateEntitiesView::setEntities(const QList<DateEntity> &entities)
{
    m_groups = groupDateEntities(entities);
    setFixedHeight(sizeHint().height());
    update();
}

QSize DateEntitiesView::sizeHint() const
{
    int height = 0;
    for (const DateEntityGroup &group : m_groups)
        height += kSectionHeight + int(group.entities.size()) * kRowHeight + 8;
    return {400, height};
}

std::optional<QRectF> DateEntitiesView::rowRect(int row) const
{
    qreal y = 0;
    for (const DateEntityGroup &group : m_groups) {
        y += kSectionHeight;
        if (row < group.entities.size())
            return QRectF(0, y + row * kRowHeight, width(), kRowHeight);
        row -= int(group.entities.size());
        y += group.entities.size() * kRowHeight + 8;
    }
    return std::nullopt;
}

const DateEntity *DateEntitiesView::entityAt(const QPointF &point) const
{
    qreal y = 0;
    for (const DateEntityGroup &group : m_groups) {
        y += kSectionHeight;
        const int row = int((point.y() - y) / kRowHeight);
        if (point.y() >= y && row < group.entities.size())
            return &group.entities[row];
        y += group.entities.size() * kRowHeight + 8;
    }
    return nullptr;
}

void DateEntitiesView::openRow(int row)
{
    if (const std::optional<QRectF> box = rowRect(row))
        if (const DateEntity *entity = entityAt(box->center()); entity && m_open)
            m_open(*entity);
}

void DateEntitiesView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    QFont section = font();
    section.setPixelSize(12);
    section.setBold(true);
    QFont body = font();
    body.setPixelSize(14);
    QFont small = font();
    small.setPixelSize(12);
    qreal y = 0;
    for (const DateEntityGroup &group : m_groups) {
        painter.setFont(section);
        painter.setPen(colors.textMuted);
        const qreal ratio = devicePixelRatioF();
        painter.drawPixmap(QPointF(4, y + (kSectionHeight - 16) / 2.0),
                           icons::pixmap(dateSectionIcon(group.kind), 16, colors.textMuted, ratio));
        painter.drawText(QRectF(26, y, width() - 30, kSectionHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         dateSectionTitle(group.kind) + QStringLiteral("  ") + QString::number(group.entities.size()));
        y += kSectionHeight;
        for (int i = 0; i < group.entities.size(); ++i) {
            const DateEntity &entity = group.entities[i];
            const QRectF row(0, y, width(), kRowHeight);
            if (i > 0) {
                painter.setPen(QPen(colors.border, 1));
                painter.drawLine(QPointF(4, row.top() + 0.5), QPointF(width() - 4, row.top() + 0.5));
            }
            const QString time = services::formatLocalClockTime(entity.createdAt);
            painter.setFont(small);
            const int timeWidth = painter.fontMetrics().horizontalAdvance(time) + 8;
            painter.setPen(colors.textMuted);
            painter.drawText(QRectF(width() - timeWidth - 4, row.top(), timeWidth, row.height()),
                             Qt::AlignRight | Qt::AlignVCenter, time);
            painter.setFont(body);
            painter.setPen(colors.text);
            const QRectF text(8, row.top(), width() - timeWidth - 20, row.height());
            painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                             painter.fontMetrics().elidedText(entity.title, Qt::ElideRight, int(text.width())));
            y += kRowHeight;
        }
        y += 8;
    }
}

void DateEntitiesView::mouseMoveEvent(QMouseEvent *event)
{
    setCursor(entityAt(event->position()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void DateEntitiesView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (const DateEntity *entity = entityAt(event->position()); entity && m_open)
        m_open(*entity);
}

} // namespace calendar
