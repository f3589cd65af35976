/*
 * Builds the schedule picker and opens it on an overlay surface. One state object holds the
 * values; the three sections under the fixed header are built on a reference to it, and its update
 * callback runs sync(), which refreshes the Clear button and then each section. The scroll area
 * hides the body's real height, so the picker works out its own size hint and passes layout
 * changes on to whatever holds it. The free functions at the end choose the anchor, build the
 * picker inside the surface and let a coroutine wait for the close.
 */
#include "app/components/schedule/ui/schedule_picker.h"

#include "app/components/display/ui/small_views.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/overlay/ui/glyphs.h"
#include "app/components/schedule/ui/glyph_button.h"
#include "app/components/schedule/ui/schedule_date_time_section.h"
#include "app/components/schedule/ui/schedule_recurrence_section.h"
#include "app/components/schedule/ui/schedule_reminders_section.h"
#include "app/components/schedule/ui/time_dial.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme_style.h"
#include "toolkit/async/detached.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace schedule {

namespace {

// The width the picker reports and the width its body is measured at, so both uses must keep
// sharing this value.
constexpr int kCardWidth = 300;
constexpr int kSurfaceWidth = 320;
constexpr int kSurfaceHeight = 560;
constexpr int kSide = 12;
constexpr int kSectionGap = 10;
constexpr char32_t kPickerGlyph = 0xF02E;
constexpr char32_t kPickerClose = 0xE16A;
const theme::TextStyle kPickerTitle{14, 700, 0, 1.3, {}};

class HeaderGlyph final : public QWidget {
public:
    HeaderGlyph() { setFixedSize(15, 20); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        overlay::drawGlyph(p, QRectF(rect()), kPickerGlyph, 15, theme::appColorsOf(this).textMuted);
    }
};

// Gives a section the card's side margin while its own layout stays at zero margins. The FaintRule
// separators are added without it and so run the full width.
QWidget *padded(QWidget *content, int top, int bottom)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(kSide, top, kSide, bottom);
    layout->setSpacing(0);
    layout->addWidget(content);
    return box;
}

} // namespace

SchedulePicker::SchedulePicker(const ScheduleInputs &inputs, SchedulePickerState::Report onChanged,
                               SchedulePickerState::DefaultOffsets defaults, QWidget *parent)
    : QWidget(parent), m_state(inputs, std::move(onChanged), std::move(defaults))
{
    setObjectName(QStringLiteral("schedulePicker"));
    setAccessibleName(QStringLiteral("Schedule"));
    const theme::AppColors colors = theme::appColorsOf(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QWidget;
    // sizeHint() finds the header by this name and uses the result without a null check, so the
    // two strings must stay equal.
    header->setObjectName(QStringLiteral("schedulePickerHeader"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(kSide, 8, 8, 6);
    row->setSpacing(0);
    row->addWidget(new HeaderGlyph, 0, Qt::AlignVCenter);
    row->addSpacing(6);
    row->addWidget(inkedLabel(QStringLiteral("Schedule"), kPickerTitle, &theme::AppColors::text), 0,
                   Qt::AlignVCenter);
    row->addStretch(1);
    m_clear = new TextAction(QStringLiteral("Clear"), TextAction::Ink::accent, [this] {
        m_state.clear();
        if (m_onClose)
            m_onClose();
    });
    m_clear->setObjectName(QStringLiteral("scheduleClear"));
    row->addWidget(m_clear, 0, Qt::AlignVCenter);
    row->addSpacing(4);
    auto *close = new display::IconChipButton(
        kPickerClose, QStringLiteral("Close"),
        [this] {
            if (m_onClose)
                m_onClose();
        },
        18);
    close->setObjectName(QStringLiteral("scheduleClose"));
    close->setSide(28);
    row->addWidget(close, 0, Qt::AlignVCenter);
    column->addWidget(header);

    m_body = new QWidget;
    m_body->setObjectName(QStringLiteral("schedulePickerBody"));
    auto *body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 4);
    body->setSpacing(0);
    // The default source of a custom time. It is looked up when the dial is needed, not when the
    // section is built, so setTimeAsker() can still replace it after construction.
    m_ask = [this](TimeOfDay initial) { return pickTime(this, initial); };
    m_dateTime = new ScheduleDateTimeSection(m_state, [this] {
        // The dial's answer lands on the values as they are then; a closed picker takes none.
        SchedulePickerState::TimeAsker ask = [this, guard = m_lifetime.guard()](
                                                 TimeOfDay initial) -> QCoro::Task<std::optional<TimeOfDay>> {
            // The captures are read only before the co_await. They live in the lambda object and
            // not in the coroutine's frame, so after the wait the code may touch nothing but
            // locals such as `chosen`.
            if (!guard || !m_ask)
                co_return std::nullopt;
            QCoro::Task<std::optional<TimeOfDay>> asking = m_ask(initial);
            const std::optional<TimeOfDay> chosen = co_await std::move(asking);
            co_return chosen;
        };
        toolkit::async::runDetached(m_state.pickCustomTime(std::move(ask)), QStringLiteral("[SchedulePicker]"));
    });
    m_reminders = new ScheduleRemindersSection(m_state);
    m_recurrence = new ScheduleRecurrenceSection(m_state);
    body->addWidget(new display::FaintRule);
    body->addWidget(padded(m_dateTime, kSectionGap, kSectionGap));
    body->addWidget(new display::FaintRule);
    body->addWidget(padded(m_reminders, kSectionGap, kSectionGap));
    body->addWidget(new display::FaintRule);
    body->addWidget(padded(m_recurrence, 6, 6));
    body->addStretch(1);

    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setWidget(m_body);
    // setWidget turns the fill on, which would paint the page colour over the card.
    m_body->setAutoFillBackground(false);
    // Must come after m_body exists and pairs with eventFilter(), which is how a change of the
    // body's height reaches the picker.
    m_body->installEventFilter(this);
    column->addWidget(m_scroll, 1);

    // Comes last because sync() uses the Clear button and all three sections without null checks.
    // The direct call after it shows the starting values, for which no update has been reported
    // yet.
    m_state.setOnUpdated([this] { sync(); });
    sync();
}

SchedulePicker::~SchedulePicker()
{
    // Nothing reports into a picker that is going.
    m_state.setOnUpdated({});
}

// Runs at construction and after each update of the state. The sections may show or hide rows
// here, so the new size is announced only once they are all up to date.
void SchedulePicker::sync()
{
    m_clear->setVisible(m_state.canClear());
    m_dateTime->sync();
    m_reminders->sync();
    m_recurrence->sync();
    updateGeometry();
}

// Adds the header to the body's full height, as if nothing scrolled: a 34 high header over a 600
// high body gives 300 by 634. The body is measured at the card width when its height depends on
// width, because wrapping chips need more rows in a narrow card. No limit is applied here.
QSize SchedulePicker::sizeHint() const
{
    const int header = findChild<QWidget *>(QStringLiteral("schedulePickerHeader"))->sizeHint().height();
    const int body = m_body->hasHeightForWidth() ? m_body->heightForWidth(kCardWidth) : m_body->sizeHint().height();
    return {kCardWidth, header + body};
}

bool SchedulePicker::event(QEvent *event)
{
    // The hint is the content's, not the layout's: a change inside (fonts once polished, rows
    // shown) must reach the surface's card too.
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QWidget::event(event);
}

bool SchedulePicker::eventFilter(QObject *watched, QEvent *event)
{
    // The body's requests stop at the scroll area.
    if (watched == m_body && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    // The event is only observed, never consumed, so the body still lays itself out.
    return QWidget::eventFilter(watched, event);
}

// Picks the anchor, then hands the surface a builder that creates the picker on demand. The close
// callback holds a plain pointer to the surface, which is why it is set on a picker that lives
// inside that surface.
overlay::Surface *openSchedulePicker(std::optional<QRectF> anchor, QWidget *context, SchedulePickerRequest request)
{
    overlay::SurfaceOptions options;
    options.width = kSurfaceWidth;
    options.height = kSurfaceHeight;
    if (anchor) {
        options.anchorRect = anchor;
    } else if (context && context->window()) {
        const QRect window = context->window()->rect();
        // A rectangle of zero height, centred across the window and a sixth of the way down. In a
        // window of 1000 by 800 the integer centre is 499, so it starts at x 339 and y about 133.
        options.anchorRect = QRectF(window.center().x() - kSurfaceWidth / 2.0, window.height() / 6.0, kSurfaceWidth, 0);
    }
    // The request is captured by value, so the builder doesn't depend on this function's parameter
    // still being there when it runs.
    const overlay::ContentBuilder content = [request](overlay::Surface &surface) -> QWidget * {
        auto *picker = new SchedulePicker(request.inputs, request.onChanged, request.defaultReminderOffsets);
        picker->setOnClose([s = &surface] { s->dismiss(); });
        // The keyboard starts on the picker, not on its first control.
        picker->setFocusPolicy(Qt::ClickFocus);
        surface.setInitialFocus(picker);
        return picker;
    };
    return overlay::openAdaptiveSurface(context, content, overlay::SurfaceIntent::pick, options);
}

// The surface's own result is dropped, since the values have already gone out through the
// request's callback. The wait serves only to tell the caller that the picker has closed.
QCoro::Task<> showSchedulePicker(QWidget *context, std::optional<QRectF> anchor, SchedulePickerRequest request)
{
    QCoro::Task<overlay::SurfaceResult> waiting = overlay::resultOf(openSchedulePicker(anchor, context, std::move(request)));
    (void)co_await std::move(waiting);
}

// A null control gives an empty rectangle. Passed on as an optional it still counts as a given
// anchor, so the centred fallback of openSchedulePicker() doesn't apply to it.
QRectF anchorOf(const QWidget *control)
{
    if (!control || !control->window())
        return {};
    return QRectF(control->mapTo(control->window(), QPoint(0, 0)), QSizeF(control->size()));
}

} // namespace schedule
