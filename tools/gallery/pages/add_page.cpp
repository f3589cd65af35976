// Add-item buttons where they stand: a board column, a day group, a project's notes tab and a
// task list header. The gallery's stand-in composer logs the preset it was given and stays open
// until "Close composer", so a second add control does nothing until then.

#include "tools/gallery/pages/pages.h"

#include "app/components/add_buttons/ui/add_buttons.h"
#include "app/components/add_buttons/ui/inline_add_row.h"
#include "app/components/add_buttons/ui/show_composer.h"
#include "app/components/controls/ui/glyph_button.h"
#include "app/components/controls/ui/inline_rename_field.h"
#include "app/components/interaction/ui/pressable.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_block.h"
#include "app/components/theme/ui/text_label.h"

#include <QCoroSignal>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace gallery {
namespace {

using add_buttons::ComposerItemType;
using add_buttons::ComposerPreset;

// Sample ids for the presets below. nameOf() knows these three, so a new sample id needs a case
// there to show up in the log under a name.
const QString kAtlasProject = QStringLiteral("0b7e0c52-5b1e-4c1a-9d1e-000000000a01");
const QString kDoingSection = QStringLiteral("0b7e0c52-5b1e-4c1a-9d1e-000000000a02");
const QString kWorkArea = QStringLiteral("0b7e0c52-5b1e-4c1a-9d1e-000000000a03");

// Turns a sample id into the name the page shows for it; any other id comes back unchanged, so an
// unexpected one is still visible in the log.
QString nameOf(const QString &id)
{
    if (id == kAtlasProject)
        return QStringLiteral("Atlas");
    if (id == kDoingSection)
        return QStringLiteral("Doing");
    if (id == kWorkArea)
        return QStringLiteral("Work");
    return id;
}

// Writes a preset as one line, leaving out the fields that are not set. A note preset with only
// the Atlas project gives "note, project Atlas"; a task preset dated 10 January 2026 gives "task
// (default), date 2026-01-10". Item types other than note read as the default task.
QString describe(const ComposerPreset &preset)
{
    QStringList parts{preset.itemType == ComposerItemType::note ? QStringLiteral("note")
                                                                : QStringLiteral("task (default)")};
    if (preset.projectId)
        parts << QStringLiteral("project ") + nameOf(*preset.projectId);
    if (preset.sectionId)
        parts << QStringLiteral("section ") + nameOf(*preset.sectionId);
    if (preset.areaId)
        parts << QStringLiteral("area ") + nameOf(*preset.areaId);
    if (preset.initialDate)
        parts << QStringLiteral("date ") + preset.initialDate->toString(Qt::ISODate);
    return parts.join(QStringLiteral(", "));
}

// Outlives every page: a composer still open when its page goes is closed through it, and the
// wait on it must not end with the page.
QTimer *composerCloser()
{
    // Made on the first call and shared by later ones. It has no parent, so deleting a page does
    // not delete it. Being single-shot, it gives one timeout per start instead of firing on and on
    // at a zero interval.
    static QTimer *timer = [] {
        auto *t = new QTimer;
        t->setSingleShot(true);
        return t;
    }();
    return timer;
}

// A card of a board column or a task line: a rounded box with one line of text.
class AddSampleCard final : public QWidget {
public:
    // With card set, the widget is 44 high and paints a raised box; without it, it is a bare 36
    // high text line, as the day group and the notes list use it.
    explicit AddSampleCard(const QString &title, bool card = true) : m_title(title), m_card(card)
    {
        setFixedHeight(card ? 44 : 36);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Looked up at each paint rather than kept, so the card follows the theme in force around
        // it.
        const theme::AppColors colors = theme::appColorsOf(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (m_card) {
            QPainterPath path;
            // The half pixel at the sides centres the 1 px border on whole pixels, which keeps it
            // sharp. The 2.5 at top and bottom does the same and also leaves a gap between stacked
            // cards: a 44 high card draws its box from 2.5 to 41.5.
            path.addRoundedRect(QRectF(rect()).adjusted(0.5, 2.5, -0.5, -2.5), 8, 8);
            painter.fillPath(path, colors.surfaceRaised);
            painter.setPen(QPen(colors.border, 1));
            painter.drawPath(path);
        }
        // Leaves 12 on each side, matching the x of 12 the text is drawn at. In the 300 wide board
        // column, whose layout takes 10 per side, a card is 280 wide and the text gets 256.
        const qreal room = width() - 24;
        const theme::TextBlock text(m_title, theme::TextStyle{14, 500, 0, 1.3, colors.text}, room, 1, false);
        text.draw(painter, QPointF(12, (height() - text.size().height()) / 2), room, Qt::AlignLeft);
    }

private:
    QString m_title;
    bool m_card;
};

// The board column's sunken box.
class AddSampleColumn final : public QWidget {
public:
    AddSampleColumn() { setFixedWidth(300); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 12, 12);
        painter.fillPath(path, theme::appColorsOf(this).backgroundSunken);
    }
};

// The size is converted explicitly because brace initialisation does not allow an int variable to
// narrow to qreal.
QWidget *heading(const QString &text, int size = 12)
{
    return new theme::TextLabel(text, theme::TextStyle{qreal(size), 600, 0, 1.3, {}});
}

} // namespace

Page addPage()
{
    // The build function runs once per rebuild. Handlers below copy context.log instead of
    // capturing the context, which is gone by the time a button is pressed.
    return {QStringLiteral("add"), QStringLiteral("Add-item buttons"), [](PageContext &context) -> QWidget * {
                auto *page = new QWidget;
                auto *layout = new QVBoxLayout(page);
                toolkit::state::Container &state = context.container;

                auto *status = new theme::TextLabel(QStringLiteral("No composer open"),
                                                    theme::TextStyle{14, 500, 0, 1.3, {}});
                QPointer<theme::TextLabel> statusGuard(status);
                QTimer *closer = composerCloser();
                // The zero delay leaves the timeout to the event loop, so it does not fire from
                // inside the page's destructor.
                QObject::connect(page, &QObject::destroyed, closer, [closer] { closer->start(0); });
                // Sets the opener in this page's container, the same one that is passed to the add
                // buttons below. The container is new with each build, so the opener has to be set
                // each time.
                state.notifier(add_buttons::composerOpenerProvider)
                    .set([log = context.log, statusGuard, closer](QWidget *,
                                                                   ComposerPreset preset) -> QCoro::Task<std::optional<models::Note>> {
                        const QString shown = describe(preset);
                        log(QStringLiteral("composer opened: ") + shown);
                        if (statusGuard)
                            statusGuard->setText(QStringLiteral("Composer open: ") + shown);
                        co_await qCoro(closer, &QTimer::timeout);
                        log(QStringLiteral("composer closed"));
                        if (statusGuard)
                            statusGuard->setText(QStringLiteral("No composer open"));
                        co_return std::nullopt;
                    });
                auto *closeLabel = new theme::TextLabel(QStringLiteral("Close composer"),
                                                        theme::TextStyle{14, 500, 0, 1.3, {}});
                closeLabel->setContentsMargins(12, 6, 12, 6);
                auto *close = new interaction::Pressable(closeLabel);
                close->setLabel(QStringLiteral("Close composer"));
                close->setCornerRadius(8);
                // With no composer open, the timeout has nothing waiting on it, so pressing this
                // changes neither the log nor the status line.
                close->setOnTap([closer] { closer->start(0); });
                layout->addWidget(section(QStringLiteral("Composer stand-in"), row({status, close})));

                auto *column = new AddSampleColumn;
                auto *columnLayout = new QVBoxLayout(column);
                columnLayout->setContentsMargins(10, 10, 10, 6);
                columnLayout->setSpacing(2);
                columnLayout->addWidget(heading(QStringLiteral("Doing")));
                columnLayout->addWidget(new AddSampleCard(QStringLiteral("Draft the launch post")));
                columnLayout->addWidget(new AddSampleCard(QStringLiteral("Book the venue")));
                // Preset by project and section with no date, unlike the day group's button, which
                // gets a date and neither of the two.
                columnLayout->addWidget(new add_buttons::AddTaskButton(state, std::nullopt, kAtlasProject, kDoingSection));

                auto *day = new QWidget;
                day->setFixedWidth(300);
                auto *dayLayout = new QVBoxLayout(day);
                dayLayout->setContentsMargins(0, 0, 0, 0);
                dayLayout->setSpacing(2);
                dayLayout->addWidget(heading(QStringLiteral("Tomorrow")));
                dayLayout->addWidget(new AddSampleCard(QStringLiteral("Call the dentist"), false));
                // The date is worked out when the page is built, so a page left open past midnight
                // keeps the old one until it is rebuilt.
                dayLayout->addWidget(
                    new add_buttons::AddTaskButton(state, QDate::currentDate().addDays(1), std::nullopt, std::nullopt));

                auto *notes = new QWidget;
                notes->setFixedWidth(300);
                auto *notesLayout = new QVBoxLayout(notes);
                notesLayout->setContentsMargins(0, 0, 0, 0);
                notesLayout->setSpacing(2);
                notesLayout->addWidget(heading(QStringLiteral("Notes")));
                notesLayout->addWidget(new AddSampleCard(QStringLiteral("Kick-off minutes"), false));
                notesLayout->addWidget(new add_buttons::AddNoteButton(state, kAtlasProject));

                // The three blocks differ in height; aligning them at the top keeps their headings
                // near one line, where the default would centre them against each other.
                layout->addWidget(section(QStringLiteral("Board column · day group · project notes"),
                                          row({column, day, notes}, 24, Qt::AlignTop)));

                auto *aliases = new add_buttons::InlineAddRow(
                    {QStringLiteral("Add a nickname or alias"), [log = context.log] { log(QStringLiteral("alias submitted")); }, 60});
                aliases->setFixedWidth(300);
                auto *subtask = new add_buttons::InlineAddRow(
                    {QStringLiteral("Add subtask"), [log = context.log] { log(QStringLiteral("subtask submitted")); }, std::nullopt});
                subtask->setFixedWidth(300);
                // Opened at once so that the editing state can be seen beside the resting row
                // above without a click.
                subtask->startEditing();
                // Commit and cancel have separate handlers, so the log tells which way an edit
                // ended; the commit line also carries the text.
                auto *rename = new controls::InlineRenameField(
                    {QStringLiteral("Launch week"),
                     [log = context.log](const QString &text) { log(QStringLiteral("rename committed: ") + text); },
                     [log = context.log] { log(QStringLiteral("rename cancelled")); }, models::InlineRenameOutside::save,
                     500});
                rename->setFixedWidth(300);
                layout->addWidget(section(QStringLiteral("Inline add rows (at rest, editing) · inline rename field"),
                                          row({aliases, subtask, rename}, 24, Qt::AlignTop)));

                // Built from a larger heading and the icon button, with the default centre
                // alignment so that the small button sits level with the title.
                auto *header = row({heading(QStringLiteral("Atlas"), 20),
                                    add_buttons::addItemIconButton(state, kAtlasProject, kWorkArea,
                                                                   std::nullopt)},
                                   8);
                layout->addWidget(section(QStringLiteral("Task list header"), header));
                // The scroll area resizes the page to fill its viewport; the stretch takes up the
                // spare height, which would otherwise be spread among the sections.
                layout->addStretch(1);
                return page;
            }};
}

} // namespace gallery
