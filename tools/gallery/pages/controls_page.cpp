// Small choice controls: the list/grid toggle, segmented controls, choice chips, the linked-items
// tabs, the card icon and colour cells, the validated action, and the focusable row and lifting
// card they sit beside.

#include "tools/gallery/pages/pages.h"

#include "app/components/controls/state/linked_tab_order.h"
#include "app/components/controls/ui/choice_chip.h"
#include "app/components/controls/ui/choice_tiles.h"
#include "app/components/controls/ui/control_metrics.h"
#include "app/components/controls/ui/segmented_control.h"
#include "app/components/controls/ui/validated_action.h"
#include "app/components/controls/ui/view_mode_toggle.h"
#include "app/components/interaction/ui/focusable_list_row.h"
#include "app/components/interaction/ui/hover_lift_surface.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace gallery {
namespace {

using Log = std::function<void(const QString &)>;

// Lays widgets out from left to right, centred on one line. The layout gives them to the returned
// box as children, so the box owns them. The stretch at the end takes the spare width and keeps
// them packed to the left.
QWidget *row(std::initializer_list<QWidget *> widgets, int spacing = 12)
{
    auto *box = new QWidget;
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget *w : widgets)
        layout->addWidget(w, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    return box;
}

theme::TextLabel *caption(const QString &text)
{
    auto *label = new theme::TextLabel(text, theme::TextStyle{12, 500, 0, 1.3, {}});
    return label;
}

QWidget *viewModeSection(const Log &log)
{
    // Created with an empty callback, because the real one needs the toggle's pointer and that
    // doesn't exist until this call returns.
    auto *toggle = controls::ViewModeToggle::listGrid(true, {});
    // The handler passes the new value back through setValue, acting as an owner that accepts
    // every change. The value is a bool in which true means grid.
    toggle->setOnChanged([toggle, log](const QVariant &value) {
        log(QStringLiteral("view mode: ") + (value.toBool() ? QStringLiteral("grid") : QStringLiteral("list")));
        toggle->setValue(value);
    });
    return row({toggle, caption(QStringLiteral("Grid view selected; arrows move, the ends pass the key on"))});
}

// Builds a segmented control that accepts every choice by writing it back, as the view mode toggle
// does. The value should be the id of one of the items, such as "week". The label serves both as
// the control's label and as the prefix in the log, so picking Month logs "Calendar view: month".
controls::SegmentedControl *segmented(const QList<controls::TextSegmentItem> &items, const QString &value,
                                      const QString &label, const Log &log, int width)
{
    auto *control = new controls::SegmentedControl(items, value, label);
    control->setOnChanged([control, label, log](const QVariant &v) {
        log(label + QStringLiteral(": ") + v.toString());
        control->setValue(v);
    });
    control->setFixedWidth(width);
    return control;
}

// Covers three cases: four short labels, a set with one long label, and a single segment.
QWidget *segmentedSection(const Log &log)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(segmented({{QStringLiteral("day"), QStringLiteral("Day")},
                                 {QStringLiteral("week"), QStringLiteral("Week")},
                                 {QStringLiteral("month"), QStringLiteral("Month")},
                                 {QStringLiteral("year"), QStringLiteral("Year")}},
                                QStringLiteral("week"), QStringLiteral("Calendar view"), log, 320));
    // The third label is much longer than the other two, which shows how segments share 320 pixels
    // when one needs more room.
    layout->addWidget(segmented({{QStringLiteral("daily"), QStringLiteral("Daily")},
                                 {QStringLiteral("weekly"), QStringLiteral("Weekly")},
                                 {QStringLiteral("monthly"), QStringLiteral("Every month on this day")}},
                                QStringLiteral("daily"), QStringLiteral("Frequency"), log, 320));
    layout->addWidget(row({segmented({{QStringLiteral("only"), QStringLiteral("Only choice")}},
                                     QStringLiteral("only"), QStringLiteral("Single"), log, 160),
                           caption(QStringLiteral("One segment: the thumb fills the track"))}));
    return box;
}

// The chips are separate widgets that know nothing of each other. Choosing just one of them is
// done here, by having each tap update the whole set.
QWidget *chipSection(const Log &log)
{
    const QStringList labels = {QStringLiteral("Today"), QStringLiteral("Tomorrow"), QStringLiteral("Next week"),
                                QStringLiteral("No date")};
    auto *box = new QWidget;
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // The list is shared, not copied into each handler. Handlers are set while the list is still
    // being filled, so a copy would hold only the chips made earlier. Through the shared pointer a
    // tap sees all four, and the list lives as long as a handler holds it.
    auto chips = std::make_shared<QList<controls::ChoiceChip *>>();
    for (const QString &label : labels) {
        // labels[1], "Tomorrow", starts selected.
        auto *chip = new controls::ChoiceChip(label, label == labels[1], {});
        chip->setOnTap([chips, chip, label, log] {
            log(QStringLiteral("chip: ") + label);
            // Compares pointers, so the tapped chip is selected and the other three are cleared.
            // Tapping the selected chip leaves it selected.
            for (controls::ChoiceChip *c : *chips)
                c->setChipSelected(c == chip);
        });
        chips->append(chip);
        layout->addWidget(chip);
    }
    layout->addStretch(1);
    return box;
}

// Shows one set of tabs for a note and one for a task. Each has its own controller, so switching
// tabs in one doesn't move the other.
QWidget *tabsSection(const Log &log)
{
    // A segmented control stands in for the section's tab bar.
    const auto tabs = [log](const QString &kind) {
        // Nothing but the control's change handler keeps the controller alive once this lambda
        // returns, which is why it is a shared pointer captured by value.
        auto controller = std::make_shared<controls::LinkedTabController>(
            kind, controls::ContentTab::tasks, [log, kind](controls::ContentTab tab) {
                // Only the notes tab is tested for, so any other tab is logged as "tasks".
                log(kind + QStringLiteral(" links remember: ")
                    + (tab == controls::ContentTab::notes ? QStringLiteral("notes") : QStringLiteral("tasks")));
            });
        QList<controls::TextSegmentItem> items;
        // The controller decides the order of the tabs for this kind. Each item's value is its
        // position, not its tab, so the values match what index() and jumpTo() work with. If notes
        // come first, item 0 reads "Notes" and choosing it calls jumpTo(0).
        for (int i = 0; i < 2; ++i) {
            const bool notes = controller->order()[std::size_t(i)] == controls::ContentTab::notes;
            items.append({i, notes ? QStringLiteral("Notes") : QStringLiteral("Tasks")});
        }
        auto *control = new controls::SegmentedControl(items, controller->index(), QStringLiteral("Linked items"));
        control->setOnChanged([control, controller](const QVariant &v) {
            // The controller moves first and the control then shows the index read back from it,
            // so the controller stays the one source of the selection.
            controller->jumpTo(v.toInt());
            control->setValue(controller->index());
        });
        control->setFixedWidth(200);
        return row({caption(QStringLiteral("A ") + kind + QStringLiteral("'s links")), control});
    };
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(tabs(QStringLiteral("note")));
    layout->addWidget(tabs(QStringLiteral("task")));
    return box;
}

// An icon row above a colour row. The handlers only log the choice and don't change which tile is
// selected.
QWidget *tilesSection(const Log &log)
{
    const QColor accent = controls::kDefaultCardAccent;
    // The empty optional is the "no icon" choice. The other values lie in Unicode's private use
    // area, U+E000 to U+F8FF, so which picture appears depends wholly on the icon font.
    const QList<std::optional<char32_t>> icons = {std::nullopt, 0xE0B7, 0xF768, 0xF85A, 0xF77E,
                                                 0xF707,       0xF4BC, 0xE0A2, 0xF83C};
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    auto *iconRow = new QWidget;
    auto *iconLayout = new QHBoxLayout(iconRow);
    iconLayout->setContentsMargins(0, 0, 0, 0);
    iconLayout->setSpacing(8);
    for (const auto &icon : icons) {
        // The literal is wrapped in an optional of the same type so that it compares with the
        // empty entry too, which never equals it. Only the third tile starts selected.
        auto *tile = new controls::IconChoiceTile(icon, icon == std::optional<char32_t>(0xF768), accent,
                                                  std::nullopt, [log, icon] {
                                                      log(icon ? QStringLiteral("icon: U+%1").arg(uint(*icon), 0, 16).toUpper()
                                                               : QStringLiteral("icon: none"));
                                                  });
        iconLayout->addWidget(tile);
    }
    iconLayout->addStretch(1);
    layout->addWidget(iconRow);

    auto *colourRow = new QWidget;
    auto *colourLayout = new QHBoxLayout(colourRow);
    colourLayout->setContentsMargins(0, 0, 0, 0);
    colourLayout->setSpacing(8);
    const QList<std::optional<QColor>> swatches = {std::nullopt,      QColor("#E2725B"), QColor("#E9A23B"),
                                                   QColor("#5B8C5A"), QColor("#4F7CAC"), QColor("#8E6BBF")};
    // Goes by index because the selected swatch is chosen by position. Index 3 is #5B8C5A, as the
    // empty "no colour" entry takes index 0.
    for (int i = 0; i < swatches.size(); ++i) {
        const auto colour = swatches[i];
        auto *swatch = new controls::ColorChoiceSwatch(colour, i == 3, std::nullopt, [log, colour] {
            // The optional is tested before it is read. QColor::name() gives lower case hex, so
            // the selected swatch logs "colour: #5b8c5a".
            log(colour ? QStringLiteral("colour: ") + colour->name() : QStringLiteral("colour: none"));
        });
        colourLayout->addWidget(swatch);
    }
    colourLayout->addSpacing(16);
    // The row above has a real colour selected, so the selected look of the "no colour" swatch
    // needs one of its own. It has no handler, so tapping it logs nothing.
    auto *noColourSelected = new controls::ColorChoiceSwatch(std::nullopt, true, std::nullopt, {});
    colourLayout->addWidget(noColourSelected);
    colourLayout->addWidget(caption(QStringLiteral("No colour, selected")));
    colourLayout->addSpacing(16);
    colourLayout->addWidget(new controls::AddTile);
    colourLayout->addWidget(caption(QStringLiteral("Add tile")));
    colourLayout->addStretch(1);
    layout->addWidget(colourRow);
    return box;
}

// Ties a button to a text field through a condition and an action.
QWidget *validatedSection(const Log &log)
{
    auto *name = new QLineEdit;
    name->setPlaceholderText(QStringLiteral("Area name"));
    name->setFixedWidth(260);
    auto *create = new QPushButton(QStringLiteral("Create"));
    // The condition trims the text first, so a name of three spaces counts as empty and "Create"
    // stays disabled, while "Garden" enables it. The action reads the field when it runs, so it
    // logs the text as it is at that moment.
    controls::ValidatedAction::forButton(
        create, name, [name] { return !name->text().trimmed().isEmpty(); },
        [name, log] { log(QStringLiteral("create area: ") + name->text()); });
    return row({name, create, caption(QStringLiteral("\"Create\" stays disabled while the name is empty"))}, 8);
}

// Two samples side by side: a list whose rows pass keyboard focus to each other, and a card that
// reacts to the pointer.
QWidget *rowsSection(const Log &log)
{
    auto *box = new QWidget;
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);

    auto *list = new QWidget;
    list->setFixedWidth(240);
    auto *listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(2);
    const QStringList names = {QStringLiteral("Inbox"), QStringLiteral("Reading list"), QStringLiteral("Garden")};
    // Shared by the row handlers for the same reason as the chips. Row 0 needs row 1, which
    // doesn't exist yet when row 0's handlers are set, so neighbours are looked up only when a key
    // is pressed.
    auto rows = std::make_shared<QList<interaction::FocusableListRow *>>();
    for (int i = 0; i < names.size(); ++i) {
        auto *label = new theme::TextLabel(names[i], theme::TextStyle{14, 500, 0, 1.3, {}});
        label->setContentsMargins(10, 6, 10, 6);
        auto *focusRow = new interaction::FocusableListRow(label);
        focusRow->setCornerRadius(10);
        // The name is copied into the handler, because names and i are gone by the time a row is
        // activated.
        focusRow->setOnActivate([log, name = names[i]] { log(QStringLiteral("open favourite: ") + name); });
        // The check on i keeps the index in range, so moving up from row 0 does nothing and focus
        // doesn't wrap round to the last row. The tab focus reason marks the change as coming from
        // the keyboard and not from a click.
        focusRow->setOnMovePrevious([rows, i] {
            if (i > 0)
                (*rows)[i - 1]->setFocus(Qt::TabFocusReason);
        });
        // Reads the size when the key is pressed, after all rows have been added. With three rows,
        // row 2 has no next row and focus stays where it is.
        focusRow->setOnMoveNext([rows, i] {
            if (i + 1 < rows->size())
                (*rows)[i + 1]->setFocus(Qt::TabFocusReason);
        });
        focusRow->setOnContextMenu([log, name = names[i]](QPoint) { log(QStringLiteral("favourite menu: ") + name); });
        rows->append(focusRow);
        listLayout->addWidget(focusRow);
    }
    layout->addWidget(list, 0, Qt::AlignTop);

    // A card that lifts under the pointer and draws a stronger border while hovered.
    class Card final : public QWidget {
    public:
        // Set from outside by the connection below. Changing it doesn't repaint the card by
        // itself, so update() has to follow.
        bool hovered = false;

    protected:
        void paintEvent(QPaintEvent *) override
        {
            const theme::AppColors colors = theme::appColorsOf(this);
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.setBrush(colors.surface);
            p.setPen(QPen(hovered ? colors.borderStrong : colors.border, 1));
            // A 1 pixel pen is centred on its path, so the half pixel inset puts the border on
            // whole pixels, with the left edge covering x from 0 to 1. The extra pixel at top and
            // bottom leaves a thin gap inside the widget.
            p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 1.5, -0.5, -1.5), 12, 12);
            p.setPen(colors.text);
            p.setFont(theme::TextStyle{14, 600, 0, 1.3, {}}.font());
            p.drawText(rect().adjusted(16, 0, -16, 0), Qt::AlignVCenter, QStringLiteral("Hover me: a lifting card"));
        }
    };
    auto *card = new Card;
    // The surface wraps the card and does the hover tracking and lifting. The card only draws
    // itself, so it learns of the pointer through hoveredChanged. The fixed size is set on the
    // surface, not on the card.
    auto *surface = new interaction::HoverLiftSurface(card);
    surface->setFixedSize(260, 64);
    // The card is the context object, so the connection ends with it and the captured pointer
    // isn't used afterwards.
    QObject::connect(surface, &interaction::HoverLiftSurface::hoveredChanged, card, [card](bool hovered) {
        card->hovered = hovered;
        card->update();
    });
    surface->setOnTap([log] { log(QStringLiteral("card tapped")); });
    layout->addWidget(surface, 0, Qt::AlignTop);
    layout->addStretch(1);
    return box;
}

} // namespace

Page controlsPage()
{
    return {QStringLiteral("controls"), QStringLiteral("Choice controls"), [](PageContext &context) -> QWidget * {
                auto *page = new QWidget;
                auto *layout = new QVBoxLayout(page);
                // A reference is enough here, since the section functions run during this call.
                // Their handlers capture log by value and so keep their own copies after the
                // context is gone. A new section has to do the same.
                const Log &log = context.log;
                layout->addWidget(section(QStringLiteral("View mode toggle"), viewModeSection(log)));
                layout->addWidget(section(QStringLiteral("Segmented control"), segmentedSection(log)));
                layout->addWidget(section(QStringLiteral("Choice chips"), chipSection(log)));
                layout->addWidget(section(QStringLiteral("Linked items tabs"), tabsSection(log)));
                layout->addWidget(section(QStringLiteral("Icon and colour choices"), tilesSection(log)));
                layout->addWidget(section(QStringLiteral("Validated action"), validatedSection(log)));
                layout->addWidget(section(QStringLiteral("Focusable rows and a lifting card"), rowsSection(log)));
                layout->addStretch(1);
                return page;
            }};
}

} // namespace gallery
