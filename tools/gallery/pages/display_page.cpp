// The small display views: notice banners with and without an action, count labels, text with
// mentions and highlighted matches, day chips, icon chip buttons, faint rules and a box that
// takes part of the window's width.

#include "app/components/mention_text/ui/mention_rich_text.h"
#include "tools/gallery/pages/pages.h"

#include "app/components/display/ui/collapsible_note_group.h"
#include "app/components/display/ui/collapsible_option_section.h"
#include "app/components/display/ui/connection_feedback.h"
#include "app/components/display/ui/meta_chip.h"
#include "app/components/display/ui/small_views.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace gallery {
namespace {

using Log = std::function<void(const QString &)>;

constexpr char32_t kPauseGlyph = 0xF4AE;  // warning_rounded
constexpr char32_t kInfoGlyph = 0xE33D;   // info_outlined
constexpr char32_t kClockGlyph = 0xEE2D;  // schedule
constexpr char32_t kRepeatGlyph = 0xE51F; // repeat
constexpr char32_t kAlarmGlyph = 0xEE66;  // alarm

QWidget *banners(const Log &log)
{
    // Pressing the action only logs its label; the handler holds its own copy of log because it
    // outlives this call.
    auto *withAction = new display::NoticeBanner(
        kPauseGlyph, QStringLiteral("Paused after 12 tool steps"),
        display::NoticeBanner::Action{QStringLiteral("Continue"), [log] { log(QStringLiteral("Continue")); }});
    // No action is given here, and the 8 in the margins is on the top side, which sets this banner
    // apart from the one above it.
    auto *plain = new display::NoticeBanner(
        kInfoGlyph, QStringLiteral("The assistant stopped to ask before it changes anything else. A longer message "
                                   "wraps onto a second line and the banner grows with it."),
        std::nullopt, QMargins(0, 8, 0, 0));
    auto *box = new QWidget;
    // The fixed width is what makes the long message wrap; in a box free to grow with the page the
    // text could fit on one line.
    box->setFixedWidth(520);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(withAction);
    layout->addWidget(plain);
    return box;
}

QWidget *counts()
{
    // Makes the plain text in front of each count, in one style for all three.
    auto caption = [](const QString &text) {
        return new theme::TextLabel(text, theme::TextStyle{12, 400, 0, 1.3, {}});
    };
    // Each caption is followed by its count, and the values cover a single digit, seven digits and
    // a number below zero.
    return row({caption(QStringLiteral("Tasks")), new display::CountLabel(3, QStringLiteral("task")),
                caption(QStringLiteral("Words")), new display::CountLabel(1234567, QStringLiteral("word")),
                caption(QStringLiteral("Change")), new display::CountLabel(-1500, QStringLiteral("point"))},
               8);
}

QWidget *highlighted()
{
    const theme::TextStyle style{13, 400, 0, 1.4, {}};
    // The mention is written as a name in brackets followed by its target. The query below occurs
    // as "Plan" at the start and again inside "plants", so the sample covers a difference in case
    // and a match within a longer word.
    auto *match = new mention_text::MentionRichText(
        QStringLiteral("Plan the garden party with [@Ann](person:7) and order the plants"), style);
    match->setQuery(QStringLiteral("plan"));
    auto *cut = new mention_text::MentionRichText(
        QStringLiteral("A long note title that goes on about the planning of the week and keeps going well past the "
                       "width it is given, so the second line ends in an ellipsis after the plan is mentioned again "
                       "and again"),
        style);
    cut->setQuery(QStringLiteral("plan"));
    // The line limit and the 320 pixel width work together: the text has to need more than two
    // lines at that width, or nothing is cut off. Shortening the text or widening the label would
    // lose the ellipsis.
    cut->setMaxLines(2);
    match->setFixedWidth(460);
    cut->setFixedWidth(320);
    return column({match, cut}, 10);
}

QWidget *dayChips(const Log &log)
{
    auto *box = new QWidget;
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    // The letters run from Monday to Sunday and must stay in step with the dates computed in the
    // loop, which starts on a Monday.
    static const char *const days[] = {"M", "T", "W", "T", "F", "S", "S"};
    for (int i = 0; i < 7; ++i) {
        auto *letter = new theme::TextLabel(QString::fromLatin1(days[i]), theme::TextStyle{12, 600, 0, 1.0, {}});
        letter->setAlignment(Qt::AlignCenter);
        // 14 December 2026 is a Monday, so i = 0 gives Monday the 14th and i = 6 Sunday the 20th.
        // The start day must leave room for six more days in the month, as the sum is not carried
        // over into the next one.
        const toolkit::time::LocalDate date(2026, 12, 14 + i);
        // Only i == 3 passes true, which is Thursday the 17th. The click handler copies date and
        // log, since both the loop variable and the function's argument are out of reach by the
        // time a chip is clicked.
        layout->addWidget(new display::DayChip(
            date, [log, date] { log(QStringLiteral("Day %1").arg(date.day())); }, i == 3, letter));
    }
    layout->addStretch(1);
    return box;
}

QWidget *iconChips(const Log &log)
{
    // The colours are looked up through a widget, and none of the section's own exist yet, so a
    // bare one without a parent stands in. The result is stored by value and outlives it; with no
    // parent to delete it, the widget must be deleted here.
    auto *ink = new QWidget;
    const theme::AppColors colors = theme::appColorsOf(ink);
    delete ink;
    // The helper may hold log by reference because it is called only before this function returns.
    // The click handler inside it lives on with the button and so takes copies of log and label.
    auto make = [&log](char32_t glyph, const QString &label, const QColor &color) {
        return new display::IconChipButton(glyph, label, [log, label] { log(label); }, 16, color);
    };
    return row({make(kClockGlyph, QStringLiteral("Add time"), colors.textMuted),
                make(kRepeatGlyph, QStringLiteral("Repeat"), colors.textMuted),
                make(kAlarmGlyph, QStringLiteral("Reminder"), colors.accent)},
               4);
}

QWidget *rules()
{
    auto *box = new QWidget;
    box->setFixedWidth(420);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(12);
    // A temporary widget for the colour lookup, as in iconChips. The colours are read once while
    // the section is built, whereas FractionStrip looks them up at every paint.
    auto *ink = new QWidget;
    const theme::AppColors colors = theme::appColorsOf(ink);
    delete ink;
    // The same rule in three inks, to compare how each colour comes out.
    layout->addWidget(new display::FaintRule(colors.border));
    layout->addWidget(new display::FaintRule(colors.textMuted));
    layout->addWidget(new display::FaintRule(colors.accent));
    return box;
}

// A filled strip that shows how wide the box made it.
class FractionStrip final : public QWidget {
public:
    // Only the height is fixed; the width is left to the surrounding box, since that is what the
    // strip is meant to show.
    FractionStrip() { setFixedHeight(28); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const theme::AppColors colors = theme::appColorsOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(colors.border, 1));
        p.setBrush(colors.accentTint);
        // The half pixel inset puts the one pixel outline on pixel centres, which keeps straight
        // edges crisp and inside the widget. A strip 100 pixels wide is outlined from 0.5 to 99.5.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        p.setPen(colors.text);
        p.setFont(theme::TextStyle{12, 500, 0, 1.0, {}}.font());
        // The 0.55 is fixed text; only the pixel count is measured. If the box is given another
        // share of the window, this text has to be changed by hand.
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("0.55 of the window: %1 px").arg(width()));
    }
};

// Both densities: icon, coloured dot, colour alone, no colour, tabular figures.
QWidget *metaChips()
{
    auto *box = new QWidget;
    // In this function column and row name layouts and hide the helpers of the same names that the
    // other sections call.
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    // One line of chips for each density, with the same five samples in both, so the two lines can
    // be compared chip by chip.
    for (const models::MetaChipDensity density : {models::MetaChipDensity::chip, models::MetaChipDensity::badge}) {
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        const QColor teal(0x04, 0x6F, 0x84);
        row->addWidget(new display::MetaChip({QStringLiteral("Starred"), std::nullopt, 0xE5F9, density}));
        // The true after the density asks for the dot. The Garden chip has a colour but leaves the
        // dot out, and the Archived chip asks for it without having a colour.
        row->addWidget(new display::MetaChip({QStringLiteral("Work"), teal, 0, density, true}));
        row->addWidget(new display::MetaChip({QStringLiteral("Garden"), QColor(0xC2, 0x41, 0x0C), 0, density}));
        row->addWidget(new display::MetaChip({QStringLiteral("Archived"), std::nullopt, 0, density, true}));
        // The last field turns on tabular figures; the fields are filled by position, so the dot's
        // false has to be spelled out to get to it.
        row->addWidget(new display::MetaChip({QStringLiteral("1280"), teal, 0, density, false, true}));
        row->addStretch(1);
        // The row layout was created without a parent, and adding it here hands it to the column.
        column->addLayout(row);
    }
    return box;
}

// The import preview's note group (21 notes, cut at 20), a view menu's option section, and the
// connection feedback pieces.
QWidget *compactControls(const Log &log)
{
    QList<display::CollapsibleNoteGroup::Item> notes;
    // Counting from 1 up to and including 21 gives one note more than the group's cut of 20, the
    // smallest number that leaves something hidden.
    for (int i = 1; i <= 21; ++i)
        notes.append({QStringLiteral("Checklist item %1 becomes a subtask").arg(i), i});
    auto *group = new display::CollapsibleNoteGroup(QStringLiteral("What won't come across exactly"), notes, true);
    auto *choices = new QWidget;
    auto *choiceRows = new QVBoxLayout(choices);
    for (const char *choice : {"Due date", "Priority", "Title"})
        choiceRows->addWidget(new display::IconLabelEntry(kClockGlyph, QString::fromLatin1(choice)));
    // The first inputs carry an empty callback because the real one needs the pointer to this
    // section. The setInputs call that follows replaces them with the same values plus the
    // callback.
    auto *sort = new display::CollapsibleOptionSection({QStringLiteral("Sort"), QStringLiteral("Due date"), true, {}}, choices);
    sort->setInputs({QStringLiteral("Sort"), QStringLiteral("Due date"), true, [sort, log] {
                         log(QStringLiteral("sort toggled"));
                         // The section does not flip itself: the callback copies the current
                         // inputs, changes expanded alone and passes them back, so the label, the
                         // value and this callback are kept. Starting from true, the first click
                         // gives false and the second true again.
                         display::CollapsibleOptionSection::Inputs next = sort->inputs();
                         next.expanded = !next.expanded;
                         sort->setInputs(next);
                     }});
    auto *good = new display::FeedbackIconButton(
        {QStringLiteral("Good connection to Read"), true, QColor(0x62, 0x6A, 0x4D), {}, kInfoGlyph,
         [log] { log(QStringLiteral("good connection")); }});
    // Unlike the button before it, this one has its flag off and an empty callback, so no log line
    // comes from it.
    auto *idle = new display::FeedbackIconButton({QStringLiteral("Mark Read not related"), false, Qt::gray, {}, kRepeatGlyph, {}});
    return column({group, sort,
                   row({display::relationBadge({QStringLiteral("Related"), 0, QColor(0x6B, 0x9D, 0xAE)}), good, idle})},
                  12);
}

} // namespace

Page displayPage()
{
    return {QStringLiteral("display"), QStringLiteral("Small display views"), [](PageContext &context) -> QWidget * {
                auto *page = new QWidget;
                auto *layout = new QVBoxLayout(page);
                layout->addWidget(section(QStringLiteral("Notice banners"), banners(context.log)));
                layout->addWidget(section(QStringLiteral("Count labels"), counts()));
                layout->addWidget(section(QStringLiteral("Text with mentions and matches"), highlighted()));
                layout->addWidget(section(QStringLiteral("Day chips"), dayChips(context.log)));
                layout->addWidget(section(QStringLiteral("Icon chip buttons"), iconChips(context.log)));
                layout->addWidget(section(QStringLiteral("Faint rules"), rules()));
                layout->addWidget(section(QStringLiteral("Meta chips (chip, badge)"), metaChips()));
                layout->addWidget(section(QStringLiteral("Note group, option section, connection feedback"),
                                          compactControls(context.log)));
                // The strip gets its width from the box around it and prints it, so resizing the
                // window shows the box at work.
                layout->addWidget(section(QStringLiteral("Window fraction box"),
                                          new display::WindowFractionBox(new FractionStrip)));
                layout->addStretch(1);
                return page;
            }};
}

} // namespace gallery
