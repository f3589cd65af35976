// Swipe actions: note rows (pin or unpin to the right, archive to the left), a habit row (skip
// to the right only) and a row of a list in multi-selection (no swipe). With "Mouse acts as a
// finger" on, a mouse drag on a row is sent to it as a touch; off, the mouse only clicks, as in
// the application. Two rows are held mid-swipe as a finger left them.

#include "tools/gallery/pages/pages.h"

#include "app/components/interaction/state/haptics.h"
#include "app/components/interaction/ui/pressable.h"
#include "app/components/swipe/ui/swipe_action_row.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/switch_widget.h"
#include "app/components/theme/ui/text_block.h"
#include "app/components/theme/ui/text_label.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QTouchEvent>
#include <QVBoxLayout>

#include <memory>

namespace gallery {
namespace {

using swipe::RowSwipeAction;
using swipe::SwipeActionRow;

// Builds a gallery page of sample swipe rows whose actions write to the page's log. A mouse event
// on a row's child passes through an event filter, which sends the row a touch with the same
// screen position and swallows the original. The held rows get their touches from the same sending
// function, without a mouse. The page owns the filter and the haptics logger as child objects, so
// both end with it. Rows must sit in their lists before the filter can find them, and the pulls
// are sent last, once the page is assembled.
const QColor kSlate(0x3E, 0x57, 0x66);
const QColor kAmber(0xD9, 0x9C, 0x3B);
constexpr char32_t kPinGlyph = 0xF2D7;
constexpr char32_t kUnpinGlyph = 0xE4F4;
constexpr char32_t kArchiveGlyph = 0xEE82;
constexpr char32_t kSkipGlyph = 0xF734;

// A list row as the notes list and the habits draw theirs: title, a muted line, a hairline.
class SwipeSampleRow final : public interaction::Pressable {
public:
    // The tap handler keeps its own copy of the log function and title, so it doesn't refer back
    // to the context or the row. A tap on the first note logs "opened Weekly review".
    SwipeSampleRow(PageContext &context, const QString &title, const QString &detail)
        : m_title(title), m_detail(detail)
    {
        setFixedHeight(60);
        setLabel(title);
        setOnTap([log = context.log, title] { log(QStringLiteral("opened ") + title); });
    }

protected:
    // Paints back to front: the plain background, then whatever the base class adds for its state,
    // then text and hairline. Colours and text blocks are made again on each paint, so a change of
    // theme or width needs no cached layout to be reset.
    void paintEvent(QPaintEvent *) override
    {
        const theme::AppColors colors = theme::appColorsOf(this);
        QPainter painter(this);
        painter.fillRect(rect(), colors.background);
        paintBackground(painter);
        // Leaves 16 px free on both sides: a row 520 px wide gives the text 488 px.
        const qreal room = width() - 32;
        const theme::TextBlock title(m_title, theme::TextStyle{14, 500, 0, 1.3, colors.text}, room, 1, false);
        const theme::TextBlock detail(m_detail, theme::TextStyle{12, 400, 0, 1.3, colors.textMuted}, room, 1,
                                      false);
        // Centres the two lines and the 2 px gap between them as one block. With a title 18 px
        // high and a detail of 16 px, top is (60 - 18 - 2 - 16) / 2 = 12, and the detail starts at
        // 12 + 18 + 2 = 32.
        const qreal top = (height() - title.size().height() - 2 - detail.size().height()) / 2;
        title.draw(painter, QPointF(16, top), room, Qt::AlignLeft);
        detail.draw(painter, QPointF(16, top + title.size().height() + 2), room, Qt::AlignLeft);
        // The hairline starts level with the text but runs to the right edge, on the row's last
        // pixel line (y = 59 at the fixed height of 60).
        painter.fillRect(QRectF(16, height() - 1, width() - 16, 1), colors.border);
    }

private:
    QString m_title;
    QString m_detail;
};

// One device serves all the touches, so the begin, update and end of a drag come from the same
// source. It is made on the first call, not during static initialisation, and is kept until the
// process ends.
QPointingDevice *galleryFinger()
{
    static QPointingDevice *device = new QPointingDevice(
        QStringLiteral("gallery finger"), 7301, QInputDevice::DeviceType::TouchScreen,
        QPointingDevice::PointerType::Finger, QInputDevice::Capability::Position, 1, 0);
    return device;
}

// Delivers one touch event straight to the row and returns after the row has handled it, which is
// why the event can live on the stack. The point id is 1 each time, so successive calls read as
// the same finger. A drag must go through here as TouchBegin, then updates, then TouchEnd.
void sendFinger(SwipeActionRow *row, QEvent::Type type, QPointF global)
{
    const QEventPoint::State state = type == QEvent::TouchBegin ? QEventPoint::Pressed
                                     : type == QEvent::TouchEnd ? QEventPoint::Released
                                                                : QEventPoint::Updated;
    // The point carries both window and screen coordinates. The first is derived from the second
    // through the window the row is in at the time of the call.
    QEventPoint point(1, state, row->window()->mapFromGlobal(global), global);
    QTouchEvent event(type, galleryFinger(), Qt::NoModifier, {point});
    QApplication::sendEvent(row, &event);
}

// Turns mouse drags on a row's child into touches of the row while switched on.
class MouseAsFinger final : public QObject {
public:
    explicit MouseAsFinger(QObject *parent) : QObject(parent) {}

    // The filter goes on the child that the row has at this moment, because that is the widget the
    // mouse events reach. A child put in later would not be filtered.
    void watch(SwipeActionRow *row)
    {
        row->child()->installEventFilter(this);
        m_rows.push_back(row);
    }
    void setOn(bool on) { m_on = on; }

protected:
    // Returning false lets the event go on to the child as usual; returning true keeps it from the
    // child, which would otherwise handle the mouse as well as the touch. The type is checked
    // before the cast, since only mouse events may be treated as QMouseEvent.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_on)
            return false;
        const auto type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
            return false;
        auto *mouse = static_cast<QMouseEvent *>(event);
        // The row's own click for a tap comes through here too: let it pass.
        if (mouse->source() == Qt::MouseEventSynthesizedByApplication)
            return false;
        // Finds the row by asking each watched row for its child, so the rows have to outlive the
        // filtering.
        SwipeActionRow *row = nullptr;
        for (SwipeActionRow *candidate : m_rows)
            if (candidate->child() == watched)
                row = candidate;
        // A move without the left button down is mere hovering and goes through; sent on, it would
        // be a touch update with no finger down.
        if (!row || (type == QEvent::MouseMove && !(mouse->buttons() & Qt::LeftButton)))
            return false;
        const QEvent::Type touch = type == QEvent::MouseButtonPress ? QEvent::TouchBegin
                                   : type == QEvent::MouseMove      ? QEvent::TouchUpdate
                                                                    : QEvent::TouchEnd;
        // The screen position doesn't depend on where the child is, so a child that shifts under
        // the cursor doesn't distort the distance.
        sendFinger(row, touch, mouse->globalPosition());
        return true;
    }

private:
    // Not owned: the rows belong to the widget tree of the page.
    std::vector<SwipeActionRow *> m_rows;
    // Has to start out equal to the switch on the page, which is set before its signal is
    // connected and so doesn't report its first state here.
    bool m_on = true;
};

// Logs the touch feedback while the page is shown.
class HapticsLog final : public QObject {
public:
    // The sink's lambda ignores its argument, so impacts of different kinds give the same log
    // line. The sink is a member so that it lasts as long as this object.
    HapticsLog(QObject *parent, std::function<void(const QString &)> log)
        : QObject(parent),
          m_sink(std::make_unique<interaction::haptics::ScopedSink>([log = std::move(log)](auto) {
              log(QStringLiteral("haptic impact"));
          }))
    {
    }

private:
    std::unique_ptr<interaction::haptics::ScopedSink> m_sink;
};

// The callback copies what it logs, for example "Archive: Weekly review", and stays usable after
// the context reference is gone. The label serves both as the action's name and as the start of
// that line.
RowSwipeAction action(PageContext &context, char32_t icon, const QColor &colour, const QString &label,
                      const QString &title)
{
    return RowSwipeAction{icon, colour, Qt::white,
                          [log = context.log, label, title] { log(label + QStringLiteral(": ") + title); },
                          label};
}

SwipeActionRow *noteRow(PageContext &context, const QString &title, const QString &detail, bool pinned,
                        bool enabled = true)
{
    // The first action belongs to a pull to the left and the second to a pull to the right.
    // Swapping them would archive where the row says pin.
    return new SwipeActionRow(new SwipeSampleRow(context, title, detail),
                              action(context, kArchiveGlyph, kAmber, QStringLiteral("Archive"), title),
                              pinned ? action(context, kUnpinGlyph, kSlate, QStringLiteral("Unpin"), title)
                                     : action(context, kPinGlyph, kSlate, QStringLiteral("Pin"), title),
                              swipe::SwipeTrack::kTriggerDistance, enabled);
}

// Pulled by a finger that has not let go yet.
void holdPulled(SwipeActionRow *row, qreal by)
{
    const QPointF from(400, 300);
    sendFinger(row, QEvent::TouchBegin, from);
    sendFinger(row, QEvent::TouchUpdate, from + QPointF(by, 0));
}

QWidget *list(std::initializer_list<QWidget *> rows)
{
    auto *box = column(rows);
    box->setMaximumWidth(520);
    return box;
}

} // namespace

Page swipePage()
{
    return {QStringLiteral("swipe"), QStringLiteral("Swipe actions"), [](PageContext &context) -> QWidget * {
                auto *page = new QWidget;
                auto *layout = new QVBoxLayout(page);
                new HapticsLog(page, context.log);
                auto *finger = new MouseAsFinger(page);

                auto *toggle = new theme::Switch;
                toggle->setChecked(true);
                QObject::connect(toggle, &QAbstractButton::toggled, page, [finger, log = context.log](bool on) {
                    finger->setOn(on);
                    log(on ? QStringLiteral("mouse acts as a finger") : QStringLiteral("mouse is a mouse"));
                });
                layout->addWidget(row({toggle, new theme::TextLabel(QStringLiteral("Mouse acts as a finger"),
                                                                    theme::TextStyle{14, 500, 0, 1.3, {}})}));
                layout->addSpacing(12);

                auto *notes = list({
                    noteRow(context, QStringLiteral("Weekly review"), QStringLiteral("Pull right to pin, left to archive"),
                            false),
                    noteRow(context, QStringLiteral("Reading list"), QStringLiteral("Pinned: pull right to unpin"), true),
                    noteRow(context, QStringLiteral("Trip packing"), QStringLiteral("Tap it: the row's own tap"), false),
                });
                // The empty first slot means there is no action for a pull to the left.
                auto *habits = list({new SwipeActionRow(
                    new SwipeSampleRow(context, QStringLiteral("Morning run"), QStringLiteral("Pull right to skip today")),
                    std::nullopt,
                    action(context, kSkipGlyph, kSlate, QStringLiteral("Skip"), QStringLiteral("Morning run")))});
                auto *selecting = list({noteRow(context, QStringLiteral("Selected note"),
                                                QStringLiteral("In multi-selection: no swipe"), false, false)});

                auto *pinHeld = noteRow(context, QStringLiteral("Groceries"), QStringLiteral("Held at 64 px: Pin armed"),
                                        false);
                auto *archiveHeld = noteRow(context, QStringLiteral("Old meeting notes"),
                                            QStringLiteral("Held past 80 px: letting go archives"), false);
                auto *held = list({pinHeld, archiveHeld});

                // The search goes through nested children, so rows are found inside the list
                // boxes. The held rows are watched too and can be dragged with the mouse.
                for (QWidget *box : {notes, habits, selecting, held})
                    for (auto *swipeRow : box->findChildren<SwipeActionRow *>())
                        finger->watch(swipeRow);

                layout->addWidget(section(QStringLiteral("Notes list"), notes));
                layout->addWidget(section(QStringLiteral("Habit row"), habits));
                layout->addWidget(section(QStringLiteral("Multi-selection"), selecting));
                layout->addWidget(section(QStringLiteral("Held mid-swipe"), held));
                layout->addStretch(1);
                // Done after the sections are in the layout, so that the rows' window is the page
                // when coordinates are mapped.
                holdPulled(pinHeld, 64);
                holdPulled(archiveHeld, -100);
                return page;
            }};
}

} // namespace gallery
