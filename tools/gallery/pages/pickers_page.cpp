// The pickers: the tag picker (with switches that make the next save fail and the creates go
// to the offline queue), the quick-add title's suggestion cards on "#", "/" and ">", the
// location picker, the icon picker, the colour rows, the area and project filter field, the
// favourite rows and the small views of other screens.

#include "tools/gallery/pages/pages.h"

#include "app/components/entities/state/entity_navigator.h"
#include "app/components/overlay/ui/app_search_field.h"
#include "app/components/pickers/state/swatch_palette.h"
#include "app/components/pickers/ui/add_goal_row.h"
#include "app/components/pickers/ui/area_project_filter_field.h"
#include "app/components/pickers/ui/colour_swatch_row.h"
#include "app/components/pickers/ui/favorite_row.h"
#include "app/components/pickers/ui/graph_legend_panel.h"
#include "app/components/pickers/ui/icon_picker.h"
#include "app/components/pickers/ui/mention_card.h"
#include "app/components/pickers/ui/merge_target_row.h"
#include "app/components/pickers/ui/themed_text.h"
#include "app/components/pickers/ui/today_empty_state.h"
#include "app/components/pickers/ui/update_prompt_card.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/switch_widget.h"
#include "app/components/theme/ui/text_label.h"
#include "app/features/organize/state/move_destinations.h"
#include "app/features/organize/state/section_options.h"
#include "app/features/organize/ui/destination_suggestion_list.h"
#include "app/features/organize/ui/location_search_picker.h"
#include "app/features/tags/state/entity_tags_cache.h"
#include "app/features/tags/state/tag_mutations.h"
#include "app/features/tags/state/tag_units.h"
#include "app/features/tags/ui/item_tags_row.h"
#include "app/features/tags/ui/tag_chips.h"
#include "app/features/tags/ui/tag_marks.h"
#include "app/features/tags/ui/tag_picker.h"
#include "app/features/tags/ui/tag_suggestion_list.h"
#include "toolkit/time/clock.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QCoroSignal>
#include <QPointer>
#include <QTimer>
#include <QUuid>
#include <QVBoxLayout>

#include <memory>
#include <stdexcept>

namespace gallery {
namespace {

using Log = std::function<void(const QString &)>;
using toolkit::state::AsyncValue;
using toolkit::state::Container;

// Builds the picker pages on sample tags, areas and sections instead of a server. Pages whose
// widgets read the shared container call useSamples first, then create the widgets; the others
// pass their samples straight in as inputs. Callbacks mostly just write to the page's log, while
// the tag picker's save and create run as short coroutines steered by two shared flags. Widgets
// whose inputs depend on a changing choice are refreshed by a shared function that sets the inputs
// again on the next turn of the event loop.
models::Tag sampleTag(const QString &name, std::optional<QString> color)
{
    models::Tag tag;
    // The id is the lower-cased name behind a prefix: "Work" gives "tag-work" and "Deep work"
    // gives "tag-deep work". The tag picker page starts with "tag-work" chosen, so renaming that
    // sample means changing the id there too.
    tag.id = QStringLiteral("tag-") + name.toLower();
    tag.name = name;
    tag.color = std::move(color);
    tag.createdAt = toolkit::time::clock().now();
    // Copied rather than read from the clock again, so both times of a new sample are equal.
    tag.updatedAt = tag.createdAt;
    return tag;
}

// Covers the colour cases a tag can arrive with: a valid hex value, none at all, and text that is
// no colour. "Work" and "Deep work" both contain the "wo" that the mentions page searches for.
QList<models::Tag> sampleTags()
{
    return {sampleTag(QStringLiteral("Work"), QStringLiteral("#6B7DA3")),
            sampleTag(QStringLiteral("Home"), QStringLiteral("#8CA381")),
            sampleTag(QStringLiteral("Errands"), QStringLiteral("#D99C3B")),
            sampleTag(QStringLiteral("Reading"), std::nullopt),
            sampleTag(QStringLiteral("Deep work"), QStringLiteral("#AE5F4D")),
            sampleTag(QStringLiteral("Waiting"), QStringLiteral("#bogus"))};
}

// The gallery's tag list: the samples, no server.
class SampleTags final : public tags::TagsNotifier {
protected:
    // Finishes without waiting on anything, so the pages need no loading step of their own for
    // tags. It is a real notifier rather than a fixed value because createSample later adds tags
    // through it.
    QCoro::Task<QList<models::Tag>> build() override { co_return sampleTags(); }
};

models::ProjectWithSubprojects sampleProject(const QString &id, const QString &name, std::optional<QString> color,
                                             QList<models::Project> subs = {})
{
    models::ProjectWithSubprojects project;
    project.id = id;
    project.name = name;
    project.color = std::move(color);
    project.subprojects = std::move(subs);
    return project;
}

// Three shapes of area: one with colour, icon and a nested subproject, one with neither colour nor
// icon, and one with no projects. The ids matter outside this function: "site" keys the sample
// sections, and "work" and "garden" are the starting choices on the location and filter pages.
QList<models::AreaWithProjects> sampleAreas()
{
    models::Project copy;
    copy.id = QStringLiteral("copy");
    copy.name = QStringLiteral("Copywriting");
    models::AreaWithProjects work;
    work.id = QStringLiteral("work");
    work.name = QStringLiteral("Work");
    work.color = QStringLiteral("#6B7DA3");
    work.icon = QStringLiteral("59124");
    work.projects = {sampleProject(QStringLiteral("site"), QStringLiteral("Website relaunch"), QStringLiteral("#AE5F4D"), {copy}),
                     sampleProject(QStringLiteral("hiring"), QStringLiteral("Hiring"), std::nullopt)};
    models::AreaWithProjects home;
    home.id = QStringLiteral("home");
    home.name = QStringLiteral("Home");
    home.projects = {sampleProject(QStringLiteral("garden"), QStringLiteral("Garden beds"), QStringLiteral("#8CA381"))};
    models::AreaWithProjects health;
    health.id = QStringLiteral("health");
    health.name = QStringLiteral("Health");
    health.color = QStringLiteral("#BC8391");
    return {work, home, health};
}

QList<models::Section> sampleSections()
{
    QList<models::Section> sections;
    for (const char *name : {"Doing", "Waiting on others", "Done this week"}) {
        models::Section section;
        // The name doubles as the id, so the names in this list must stay distinct. The project id
        // has to remain "site", the key under which useSamples stores these sections.
        section.id = QString::fromLatin1(name);
        section.name = QString::fromLatin1(name);
        section.projectId = QStringLiteral("site");
        sections.append(section);
    }
    return sections;
}

// Sample data in the page's container, once (a unit cannot be replaced after its first use).
void useSamples(Container &container)
{
    // Several pages share this setup, so a later page finds the provider already there and leaves
    // it, along with any tags created meanwhile. Each provider is checked by itself, as one may
    // have been used before the others.
    if (!container.exists(tags::tagsProvider))
        container.overrideBuild(tags::tagsProvider, [] { return std::make_shared<SampleTags>(); });
    if (!container.exists(organize::destinationAreasProvider))
        container.overrideValue(organize::destinationAreasProvider,
                                AsyncValue<QList<models::AreaWithProjects>>::data(sampleAreas()));
    // Sections are kept per project, and only "site" gets samples. The mention field and the
    // section card therefore both ask for "site".
    const auto sections = organize::projectSectionsProvider(QStringLiteral("site"));
    if (!container.exists(sections))
        container.overrideValue(sections, AsyncValue<QList<models::Section>>::data(sampleSections()));
}

QWidget *switchRow(const QString &label, std::shared_ptr<bool> flag)
{
    auto *toggle = new theme::Switch;
    toggle->setCheckable(true);
    // The switch and the coroutines share one bool through the pointer. The handler's copy keeps
    // it alive for as long as the switch exists, even after the page builder has returned.
    QObject::connect(toggle, &QAbstractButton::toggled, toggle, [flag](bool on) { *flag = on; });
    return row({toggle, new theme::TextLabel(label, theme::TextStyle{13, 500, 0, 1.3, {}})}, 8);
}

// Stands in for a slow save. The arguments are taken by value because the coroutine goes on after
// its caller's own variables are gone. The flag is looked at after the 400 ms wait, so switching
// it on while a save is pending still makes that save fail.
QCoro::Task<> saveAfterAWhile(std::shared_ptr<bool> fail, Log log, QStringList ids)
{
    QTimer wait;
    wait.setSingleShot(true);
    wait.start(400);
    co_await qCoro(&wait, &QTimer::timeout);
    // Cleared before the throw, so one refusal uses up the flag and a retry goes through. The
    // exception travels in the task to whoever awaits it, which is how the picker learns of the
    // failure.
    if (*fail) {
        *fail = false;
        log(QStringLiteral("save refused: ") + ids.join(QLatin1Char(',')));
        throw std::runtime_error("the gallery refused this save");
    }
    log(QStringLiteral("saved: ") + ids.join(QLatin1Char(',')));
}

// Online: the tag after a short wait. Offline: the tag at once, as a queued create gives it.
QCoro::Task<std::optional<models::Tag>> createSample(Container *container, std::shared_ptr<bool> offline, Log log,
                                                     models::CreateTagRequest request)
{
    // Offline skips the timer altogether, so the tag is made before the coroutine first suspends.
    // Online it waits 600 ms, long enough to see the picker while a create is pending.
    if (!*offline) {
        QTimer wait;
        wait.setSingleShot(true);
        wait.start(600);
        co_await qCoro(&wait, &QTimer::timeout);
    }
    models::Tag tag = sampleTag(request.name, request.color);
    // Replaces the id made from the name. Two creates called "Garden" would otherwise both be
    // "tag-garden", and the upsert would treat the second as the first.
    tag.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The tag joins the shared list before it is returned, so by the time the caller receives it,
    // others reading the same provider can find it too.
    container->notifier(tags::tagsProvider).upsertTag(tag);
    log((*offline ? QStringLiteral("queued create: ") : QStringLiteral("created: ")) + tag.name);
    co_return tag;
}

// ---- the mention host ---------------------------------------------------------------------

// A line edit that opens the card of the trigger last typed ("#", "/" or ">") and keeps the
// keyboard, forwarding the arrows and Enter to the card.
class MentionHostField final : public QLineEdit {
public:
    MentionHostField(Container &container, Log log) : m_container(container), m_log(std::move(log))
    {
        setPlaceholderText(QStringLiteral("Type a task with #tag, /place or >section"));
        // textEdited is sent for the user's edits but not for setText. That is why the text set by
        // replaceTrigger does not run follow again and reopen a card just after a choice.
        connect(this, &QLineEdit::textEdited, this, [this] { follow(); });
    }
    // The card's callbacks hold a plain pointer to this field, so an open card is closed before
    // the field goes.
    ~MentionHostField() override { closeCard(); }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // An open card gets the key first, and whatever it does not take goes on to the line edit,
        // so ordinary typing still works. Without a card the arrows and Enter behave as in any
        // line edit.
        if (m_layer && pickers::forwardMentionKey(*m_hook, event))
            return;
        // Escape is used up here when it closes a card, so the same press does not also reach a
        // surrounding dialog or window. With no card open it takes its normal way.
        if (m_layer && event->key() == Qt::Key_Escape) {
            closeCard();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

private:
    void follow()
    {
        // Only the text before the cursor counts. In "Buy #home /ga" with the cursor at the end,
        // "#" is at 4 and "/" at 10, so the later one wins and the query is "ga". lastIndexOf
        // gives -1 for a missing character, so the maximum is -1 only when none of the three is
        // present.
        const QString typed = text().left(cursorPosition());
        const qsizetype at = std::max({typed.lastIndexOf(QLatin1Char('#')), typed.lastIndexOf(QLatin1Char('/')),
                                       typed.lastIndexOf(QLatin1Char('>'))});
        // A space ends a place or section query but not a tag query, since tag names may hold
        // spaces: "#deep wo" keeps searching for "deep wo", while "/work x" closes the card. The
        // test for a negative index must come first, because the last part reads the character at
        // that index.
        if (at < 0 || (typed.mid(at).contains(QLatin1Char(' ')) && typed.at(at) != QLatin1Char('#'))) {
            closeCard();
            return;
        }
        const QChar trigger = typed.at(at);
        const QString query = typed.mid(at + 1);
        // A different trigger needs a different kind of card, so the old one is closed and the
        // empty layer pointer leads to a new one below. This has to happen before the next line,
        // as closeCard also resets the stored trigger.
        if (trigger != m_trigger)
            closeCard();
        m_trigger = trigger;
        m_start = int(at);
        // While the trigger stays the same, the open card is kept and only given new inputs, so it
        // does not flicker or move on each keystroke. The casts find out which of the three kinds
        // it is.
        if (!m_layer)
            openCard(query);
        else if (auto *tagsCard = qobject_cast<tags::TagSuggestionList *>(m_layer->card()))
            tagsCard->setInputs(tagInputs(query));
        else if (auto *places = qobject_cast<organize::DestinationSuggestionList *>(m_layer->card()))
            places->setInputs(placeInputs(query));
        else if (auto *sections = qobject_cast<organize::SectionSuggestionList *>(m_layer->card()))
            sections->setInputs(sectionInputs(query));
    }
    // Relies on follow having stored the trigger already; anything other than "#" or "/" is taken
    // as ">".
    void openCard(const QString &query)
    {
        QWidget *card = nullptr;
        if (m_trigger == QLatin1Char('#'))
            card = new tags::TagSuggestionList(m_container, tagInputs(query));
        else if (m_trigger == QLatin1Char('/'))
            card = new organize::DestinationSuggestionList(m_container, placeInputs(query));
        else
            card = new organize::SectionSuggestionList(m_container, sectionInputs(query));
        // The layer may come back null, and then nothing is placed and the next edit tries again.
        // The callback lets the layer report its closing, so that the trigger is reset along with
        // it.
        m_layer = pickers::MentionCardLayer::open(this, card, [this] { closeCard(); });
        if (m_layer)
            m_layer->placeBelow(this, 40);
    }
    // Can be called with no card open, which the destructor and follow both do. Resetting the
    // trigger makes the next one typed count as new, even if it is the same character.
    void closeCard()
    {
        if (m_layer)
            m_layer->close();
        m_layer = nullptr;
        m_trigger = QChar();
    }
    // The trigger and what was typed after it give way to the choice.
    void replaceTrigger(const QString &with)
    {
        // Both parts are taken at the moment of the choice. For "Buy milk #ho" with the cursor at
        // the end, the trigger is at 9, so "Buy milk " is kept before it, nothing after it, and
        // "#ho" disappears.
        const QString before = text().left(m_start);
        const QString after = text().mid(cursorPosition());
        QPointer<MentionHostField> self(this);
        // This is called from inside the card's own callback. Closing the card at once could
        // destroy the code that is still running, so closing and rewriting wait for the next turn
        // of the event loop. The field may be gone by then, hence the guarded pointer.
        QTimer::singleShot(0, this, [self, before, with, after] {
            if (!self)
                return;
            self->closeCard();
            self->setText(before + with + after);
        });
    }
    // Built anew for each edit, because the query is part of the inputs. Choosing a tag and asking
    // for a new one both just log and remove the typed text: the field does not attach or create a
    // tag. The shared hook goes in each time so that the keys keep reaching the card.
    tags::TagSuggestionList::Inputs tagInputs(const QString &query)
    {
        return {query,
                [this](const models::Tag &tag) {
                    m_log(QStringLiteral("tag chosen: ") + tag.name);
                    replaceTrigger(QString());
                },
                [this](const QString &name) {
                    m_log(QStringLiteral("create tag: \"") + name + QLatin1Char('"'));
                    replaceTrigger(QString());
                },
                m_hook};
    }
    // A destination may lack an area, a project or both, and a missing one is logged as "-". With
    // neither, the line reads "move to: area -, project -".
    organize::DestinationSuggestionList::Inputs placeInputs(const QString &query)
    {
        return {query,
                [this](const models::MoveDestination &where) {
                    m_log(QStringLiteral("move to: area %1, project %2")
                              .arg(where.areaId.value_or(QStringLiteral("-")), where.projectId.value_or(QStringLiteral("-"))));
                    replaceTrigger(QString());
                },
                m_hook};
    }
    // The project is fixed to "site", the one with sample sections. The card may also hand back no
    // section, which is a valid choice and is logged as "none".
    organize::SectionSuggestionList::Inputs sectionInputs(const QString &query)
    {
        return {query, QStringLiteral("site"),
                [this](const std::optional<models::Section> &section) {
                    m_log(QStringLiteral("section: ") + (section ? section->name : QStringLiteral("none")));
                    replaceTrigger(QString());
                },
                m_hook};
    }

    // Held by reference, so the container has to outlive the field.
    Container &m_container;
    Log m_log;
    // One hook serves the field for its whole life. Each card opened from here is given the same
    // one, so keyPressEvent need not know which card is showing.
    pickers::KeyboardNavigationHookPtr m_hook = std::make_shared<pickers::KeyboardNavigationHook>();
    // Turns null by itself when the layer is deleted elsewhere, so the plain checks in the key
    // handler and in follow stay valid.
    QPointer<pickers::MentionCardLayer> m_layer;
    QChar m_trigger;
    // Index of the current trigger in the text, refreshed by follow on each edit that leaves a
    // card open. replaceTrigger cuts the text here.
    int m_start = 0;
};

} // namespace

Page tagPickerPage()
{
    return {QStringLiteral("tags"), QStringLiteral("Tag picker"), [](PageContext &context) -> QWidget * {
                // Must come before any picker is created, since a provider can no longer be
                // replaced once a widget has read it.
                useSamples(context.container);
                auto *page = new QWidget;
                auto *layout = new QVBoxLayout(page);
                auto fail = std::make_shared<bool>(false);
                auto offline = std::make_shared<bool>(false);
                Log log = context.log;
                // The create callback copies this pointer, and createSample uses it again after
                // its wait, so the container must still exist when a pending create finishes.
                Container *container = &context.container;
                // These lambdas are not coroutines themselves. They pass copies of what they
                // captured to functions that are, so a running task does not depend on the lambda
                // still existing. Both pickers get the same inputs and so share the two flags: a
                // refusal switched on hits whichever picker's save finishes its wait first.
                tags::TagPicker::Inputs inputs{
                    {QStringLiteral("tag-work")},
                    [fail, log](QStringList ids) { return saveAfterAWhile(fail, log, std::move(ids)); },
                    [container, offline, log](models::CreateTagRequest request) {
                        return createSample(container, offline, log, std::move(request));
                    }};
                auto *picker = new tags::TagPicker(context.container, inputs);
                // A new name typed, so the create row and the colour footer show.
                picker->searchField()->lineEdit()->insert(QStringLiteral("Garden"));
                auto *plain = new tags::TagPicker(context.container, inputs);
                layout->addWidget(section(QStringLiteral("Switches"),
                                          column({switchRow(QStringLiteral("Next save fails"), fail),
                                                  switchRow(QStringLiteral("Offline"), offline)},
                                                 8)));
                layout->addWidget(section(QStringLiteral("Tags (a new name typed, and the full list)"),
                                          row({framed(picker, 296, 360), framed(plain, 296, 360)}, 24, Qt::AlignTop)));
                // The marks of a tag, and an item's tags row (the person and organization pages
                // take it once they exist).
                const QList<models::Tag> samples = sampleTags();
                const QColor ink = theme::appColorsOf(page).textSecondary;
                auto *marks = new QWidget;
                auto *markRow = new QHBoxLayout(marks);
                markRow->setSpacing(12);
                for (const models::Tag &tag : samples.mid(0, 2)) {
                    markRow->addWidget(new tags::TagChip(tag, false));
                    // A tag without a colour gives the dot an empty value. A stored colour string
                    // goes through itemColorOrDefault, which has a default to fall back on.
                    markRow->addWidget(new tags::TagColorDot(
                        tag.color ? std::optional(pickers::itemColorOrDefault(*tag.color)) : std::nullopt));
                    markRow->addWidget(new tags::InlineTag(tag, ink));
                }
                markRow->addStretch(1);
                layout->addWidget(section(QStringLiteral("Tag chip, colour dot and inline tag"), marks));
                const tags::TaggedItem person{models::TaggableEntityType::person, QStringLiteral("sample-person")};
                // The ids and the tags are two separate providers and must describe the same three
                // samples: Work, Home and Errands. They are set together, so checking one is
                // enough to skip both when the page is built again.
                if (!context.container.exists(tags::entityTagsFromCacheProvider(person))) {
                    QStringList ids;
                    for (const models::Tag &tag : samples.mid(0, 3))
                        ids.append(tag.id);
                    context.container.overrideValue(tags::cachedEntityTagIdsProvider(person), ids);
                    context.container.overrideValue(tags::entityTagsFromCacheProvider(person), samples.mid(0, 3));
                }
                auto *tagsRow = new tags::ItemTagsRow(context.container, person, QMargins(8, 8, 8, 8));
                layout->addWidget(section(QStringLiteral("An item's tags row"), framed(tagsRow, 420, 52)));
                layout->addStretch(1);
                return page;
            }};
}

Page mentionsPage()
{
    return {QStringLiteral("mentions"), QStringLiteral("Mention cards"), [](PageContext &context) -> QWidget * {
                useSamples(context.container);
                auto *page = new QWidget;
                auto *layout = new QVBoxLayout(page);
                // The live part of the page: typing here opens real cards over it. The four cards
                // further down are made directly, with empty callbacks, so they only show how a
                // card looks.
                auto *field = new MentionHostField(context.container, context.log);
                field->setFixedWidth(420);
                layout->addWidget(section(QStringLiteral("Quick-add title"), field));
                // The three cards as they open, side by side.
                auto hook = std::make_shared<pickers::KeyboardNavigationHook>();
                auto *tagCard = new tags::TagSuggestionList(context.container, {QStringLiteral("wo"), {}, {}, hook});
                // No sample tag is called "Groceries", so this card shows the case of a name that
                // could be created.
                auto *createCard = new tags::TagSuggestionList(context.container, {QStringLiteral("Groceries"), {}, {}, nullptr});
                auto *places = new organize::DestinationSuggestionList(context.container, {QString(), {}, nullptr});
                auto *sections = new organize::SectionSuggestionList(context.container,
                                                                     {QStringLiteral("do"), QStringLiteral("site"), {}, nullptr});
                // No layer sizes these cards, so each is fixed to its own hint, read after its
                // inputs are in. The casts give the list one common pointer type, which the loop
                // needs in order to deduce it.
                for (QWidget *card : {static_cast<QWidget *>(tagCard), static_cast<QWidget *>(createCard),
                                      static_cast<QWidget *>(places), static_cast<QWidget *>(sections)})
                    card->setFixedSize(card->sizeHint());
                layout->addWidget(section(QStringLiteral("\"#wo\", \"#Groceries\", \"/\" and \">do\""),
                                          row({tagCard, createCard, places, sections}, 0, Qt::AlignTop)));
                layout->addStretch(1);
                return page;
            }};
}

Page locationPage()
{
    return {QStringLiteral("location"), QStringLiteral("Location picker"), [](PageContext &context) -> QWidget * {
                useSamples(context.container);
                auto *page = new QWidget;
                auto *layout = new QVBoxLayout(page);
                Log log = context.log;
                // Shared by both pickers. It holds its own copy of the log function, so it does
                // not depend on the context after the builder returns. A missing area or project
                // is logged as "-".
                const auto report = [log](const models::MoveDestination &where) {
                    log(QStringLiteral("chosen: area %1, project %2")
                            .arg(where.areaId.value_or(QStringLiteral("-")), where.projectId.value_or(QStringLiteral("-"))));
                };
                auto *inProject = new organize::LocationSearchPicker(context.container,
                                                                     {QStringLiteral("work"), QStringLiteral("garden"), report});
                auto *searching = new organize::LocationSearchPicker(context.container, {std::nullopt, std::nullopt, report});
                // Among the samples, "ing" occurs in "Copywriting", a subproject, and in "Hiring",
                // so the search has matches at two levels of nesting.
                searching->searchField()->lineEdit()->insert(QStringLiteral("ing"));
                layout->addWidget(section(QStringLiteral("In \"Garden beds\", and searching \"ing\" from the Inbox"),
                                          row({framed(inProject, 400, 280), framed(searching, 400, 280)}, 24, Qt::AlignTop)));
                layout->addStretch(1);
                return page;
            }};
}

Page iconPickerPage()
{
    return {QStringLiteral("icons"), QStringLiteral("Icon picker"), [](PageContext &context) -> QWidget * {
                auto *page = new QWidget;
                auto *layout = new QVBoxLayout(page);
                Log log = context.log;
                // The chosen icon lives outside the picker, shared by the callback that changes it
                // and the function that feeds it back. An empty value means no icon.
                auto value = std::make_shared<std::optional<QString>>(QStringLiteral("running"));
                auto *name = new QLineEdit(QStringLiteral("Morning run and stretch"));
                name->setFixedWidth(320);
                // Created without a callback at first, because the callback needs the resync
                // function and that in turn needs the picker. The first resync call fills it in.
                auto *picker = new pickers::IconPicker({*value, {}, name->text(), std::nullopt});
                picker->setFixedWidth(420);
                QPointer<pickers::IconPicker> target(picker);
                auto resync = std::make_shared<std::function<void()>>();
                // The picker's inputs hold it; holding itself, it would never go.
                *resync = [target, value, name, log, weak = std::weak_ptr(resync)] {
                    // Turns the weak reference into a strong one for the callback made below. If
                    // the picker is gone, or nothing else holds the function any more, there is
                    // nothing to refresh.
                    const auto resync = weak.lock();
                    if (!target || !resync)
                        return;
                    target->setInputs({*value,
                                       [value, log, resync](const std::optional<QString> &id) {
                                           *value = id;
                                           log(QStringLiteral("icon: ") + id.value_or(QStringLiteral("none")));
                                           // setInputs replaces the very callback this runs in, so
                                           // the refresh waits until the callback has returned.
                                           // The timer holds its own copy of the pointer, which
                                           // keeps the function alive until then.
                                           QTimer::singleShot(0, [resync] { (*resync)(); });
                                       },
                                       name->text(), std::nullopt});
                };
                (*resync)();
                // Each change of the name sets the inputs again, which renews the suggestions
                // while the chosen icon stays. The connection holds a strong reference and ends
                // with the picker, its context object.
                QObject::connect(name, &QLineEdit::textChanged, picker, [resync] { (*resync)(); });
                auto *browsing = new pickers::IconPicker({QStringLiteral("coffee"), {}, QStringLiteral("Coffee"), QColor(0xAE5F4D)});
                browsing->setFixedWidth(420);
                // Flips the state rather than setting it, so a second call would close the browser
                // again.
                browsing->toggleBrowsing();
                auto *older = new pickers::IconPicker({QStringLiteral("61585"), {}, QStringLiteral("Go"), std::nullopt});
                older->setFixedWidth(420);
                layout->addWidget(section(QStringLiteral("Suggestions from the name"), column({name, picker}, 8)));
                layout->addWidget(section(QStringLiteral("Browsing (coffee, in Brick)"), browsing));
                layout->addWidget(section(QStringLiteral("An older stored code point, a short name"), older));
                layout->addStretch(1);
                return page;
            }};
}

Page coloursPage()
{
    return {QStringLiteral("colours"), QStringLiteral("Colour rows"), [](PageContext &context) -> QWidget * {
                auto *page = new QWidget;
                auto *layout = new QVBoxLayout(page);
                Log log = context.log;
                // Only logs. The choice is not fed back, so the inputs of these rows remain as
                // built, whatever is clicked.
                const auto reporter = [log](const std::optional<QString> &c) {
                    log(QStringLiteral("colour: ") + c.value_or(QStringLiteral("none")));
                };
                auto *dialog = new pickers::ColourSwatchRow({QStringLiteral("#AE5F4D"), reporter, 8, 28});
                // The same colour as the row above but for the case of its letters, to show how a
                // row treats a stored value spelled differently from its own swatches.
                auto *lower = new pickers::ColourSwatchRow({QStringLiteral("#ae5f4d"), reporter, 8, 28});
                auto *footer = new pickers::ColourSwatchRow({std::nullopt, reporter, 6, 20});
                // A stored colour that a user did not get from the fixed swatches, next to the row
                // with no colour at all.
                auto *custom = new pickers::ColourSwatchRow({QStringLiteral("#123456"), reporter, 6, 20});
                for (QWidget *w : {static_cast<QWidget *>(dialog), static_cast<QWidget *>(lower),
                                   static_cast<QWidget *>(footer), static_cast<QWidget *>(custom)})
                    w->setFixedWidth(520);
                layout->addWidget(section(QStringLiteral("Tag dialog: Brick, and \"#ae5f4d\" (a thirteenth swatch)"),
                                          column({dialog, lower}, 12)));
                layout->addWidget(section(QStringLiteral("Tag picker footer: none, and #123456"), column({footer, custom}, 12)));
                layout->addStretch(1);
                return page;
            }};
}

Page filterFieldPage()
{
    return {QStringLiteral("filterfield"), QStringLiteral("Area and project filter"), [](PageContext &context) -> QWidget * {
                auto *page = new QWidget;
                auto *layout = new QVBoxLayout(page);
                // A project that belongs to no area. It is passed beside the areas, not inside one
                // of them.
                models::Project loose;
                loose.id = QStringLiteral("loose");
                loose.name = QStringLiteral("Loose ends");
                // Both fields read and change these two lists, but each has its own sync function,
                // which refreshes only the field it was made for.
                auto areas = std::make_shared<QStringList>(QStringList{QStringLiteral("work")});
                auto projects = std::make_shared<QStringList>(QStringList{QStringLiteral("garden")});
                auto *collapsed = new pickers::AreaProjectFilterField({});
                auto *expanded = new pickers::AreaProjectFilterField({});
                Log log = context.log;
                for (pickers::AreaProjectFilterField *field : {collapsed, expanded}) {
                    QPointer<pickers::AreaProjectFilterField> target(field);
                    auto sync = std::make_shared<std::function<void()>>();
                    // The field's inputs hold it; holding itself, it would never go.
                    *sync = [target, areas, projects, loose, log, weak = std::weak_ptr(sync)] {
                        const auto sync = weak.lock();
                        if (!target || !sync)
                            return;
                        target->setInputs({sampleAreas(), {loose}, *areas, *projects,
                                           [areas, log, sync](const QString &id) {
                                               // Clicking toggles the id. From "work", choosing
                                               // Home logs "areas: work,home", and clicking Work
                                               // after that logs "areas: home". The casts to void
                                               // give both branches the same type, as removeAll
                                               // returns a count and append returns nothing.
                                               areas->contains(id) ? (void)areas->removeAll(id) : areas->append(id);
                                               log(QStringLiteral("areas: ") + areas->join(QLatin1Char(',')));
                                               // Deferred for the same reason as in the icon
                                               // picker: new inputs replace this callback, which
                                               // must have returned first.
                                               QTimer::singleShot(0, [sync] { (*sync)(); });
                                           },
                                           [projects, log, sync](const QString &id) {
                                               projects->contains(id) ? (void)projects->removeAll(id) : projects->append(id);
                                               log(QStringLiteral("projects: ") + projects->join(QLatin1Char(',')));
                                               QTimer::singleShot(0, [sync] { (*sync)(); });
                                           }});
                    };
                    (*sync)();
                    field->setFixedWidth(380);
                }
                expanded->setExpanded(true);
                // Gets no sync function, so its inputs stay empty.
                auto *empty = new pickers::AreaProjectFilterField({});
                layout->addWidget(section(QStringLiteral("Chosen: Work and Garden beds; expanded"),
                                          row({collapsed, expanded}, 32, Qt::AlignTop)));
                layout->addWidget(section(QStringLiteral("No areas or projects: nothing"), empty));
                layout->addStretch(1);
                return page;
            }};
}

Page favoritesPage()
{
    return {QStringLiteral("favorites"), QStringLiteral("Favourite rows"), [](PageContext &context) -> QWidget * {
                auto *page = new QWidget;
                auto *layout = new QVBoxLayout(page);
                // The text is a plain UTF-8 literal, turned into a QString in the loop. The done
                // flag is set for just one of the two tasks, so both looks of a task row can be
                // compared.
                struct Sample {
                    models::FavoriteType type;
                    const char *title;
                    bool done;
                };
                const Sample samples[] = {
                    {models::FavoriteType::project, "Website relaunch", false},
                    {models::FavoriteType::area, "Home", false},
                    {models::FavoriteType::person, "Ada Lovelace", false},
                    {models::FavoriteType::organization, "Northwind Traders", false},
                    {models::FavoriteType::filter, "Due this week", false},
                    {models::FavoriteType::task, "Renew the passport", false},
                    {models::FavoriteType::task, "Call the plumber", true},
                    {models::FavoriteType::note, "Reading list for the summer holidays", false},
                };
                auto *list = new QWidget;
                auto *rows = new QVBoxLayout(list);
                rows->setContentsMargins(0, 0, 0, 0);
                rows->setSpacing(2);
                Log log = context.log;
                int index = 0;
                for (const Sample &sample : samples) {
                    pickers::FavoriteRow::Inputs inputs;
                    inputs.favorite.favorite.type = sample.type;
                    // Takes the index before it is raised further down, so a row's entity id and
                    // its position agree: the first row has "0" and 0, the last "7" and 7.
                    inputs.favorite.favorite.entityId = QString::number(index);
                    inputs.favorite.title = QString::fromUtf8(sample.title);
                    inputs.favorite.completedTask = sample.done;
                    inputs.index = index++;
                    // A copy for the two callbacks, which run long after the loop's variables are
                    // gone. Removing only logs, so the row stays in the list.
                    const QString title = inputs.favorite.title;
                    inputs.onOpen = [log, title] { log(QStringLiteral("open ") + title); };
                    inputs.onRemove = [log, title] { log(QStringLiteral("remove ") + title); };
                    rows->addWidget(new pickers::FavoriteRow(context.container, inputs));
                }
                list->setFixedWidth(340);
                layout->addWidget(section(QStringLiteral("Every kind; a completed task; right-click for the menu"), list));
                layout->addStretch(1);
                return page;
            }};
}

Page smallPickerViewsPage()
{
    return {QStringLiteral("smallviews"), QStringLiteral("Update card, empty state, goal row, legend"),
            [](PageContext &context) -> QWidget * {
                auto *page = new QWidget;
                auto *layout = new QVBoxLayout(page);
                Log log = context.log;
                auto *update = new pickers::UpdatePromptCard(
                    {QStringLiteral("Update to 2.4.0"), QStringLiteral("A new version of Varnoset is ready to install."),
                     QStringLiteral("**What's new**\n\n- Tags can be created from the picker\n- Faster sync after a restart"),
                     QStringLiteral("Update now"), [log] { log(QStringLiteral("update now")); },
                     [log] { log(QStringLiteral("later")); }});
                update->setFixedWidth(360);
                // The counterpart with no notes and with empty callbacks, so its buttons report
                // nothing to the log.
                auto *plain = new pickers::UpdatePromptCard({QStringLiteral("Update ready"),
                                                             QStringLiteral("Restart Varnoset to finish updating."), std::nullopt,
                                                             QStringLiteral("Restart now"), {}, {}});
                plain->setFixedWidth(360);
                layout->addWidget(section(QStringLiteral("Update card, with and without notes"),
                                          row({update, plain}, 24, Qt::AlignTop)));
                // The two samples are opposites: this one has an add action and empty texts, the
                // next has no action, a count of 3 and texts of its own.
                auto *empty = new pickers::TodayEmptyState({[log] { log(QStringLiteral("add task")); }, 0, true, {}, {}});
                empty->setFixedSize(420, 320);
                auto *done = new pickers::TodayEmptyState({{}, 3, false, QStringLiteral("That's the day done."),
                                                           QStringLiteral("Three things finished. The rest can wait.")});
                done->setFixedSize(420, 320);
                layout->addWidget(section(QStringLiteral("Today empty state"), row({empty, done}, 24, Qt::AlignTop)));
                auto *goal = new pickers::AddGoalRow(context.container);
                goal->setFixedWidth(320);
                auto *merge = new pickers::MergeTargetRow(new theme::TextLabel(QStringLiteral("Merge into \"Work\""),
                                                                               theme::TextStyle{14, 400, 0, 1.3, {}}),
                                                          [log] { log(QStringLiteral("merge target: Work")); });
                merge->setFixedWidth(320);
                // A function rather than a widget, because a widget can have just one parent and
                // there are two panels. Each call makes a separate set of lines.
                const auto legendContents = [] {
                    auto *contents = new QWidget;
                    auto *lines = new QVBoxLayout(contents);
                    lines->setContentsMargins(12, 0, 12, 8);
                    lines->setSpacing(4);
                    for (const char *line : {"Tasks, notes and people", "Solid line: a link", "Dashed line: a suggestion"})
                        lines->addWidget(new theme::TextLabel(QString::fromUtf8(line), theme::TextStyle{12, 400, 0, 1.4, {}}));
                    return contents;
                };
                auto *closedLegend = new pickers::GraphLegendPanel({3, legendContents, 1.0});
                auto *openLegend = new pickers::GraphLegendPanel({3, legendContents, 1.0});
                // Both legends are created from equal inputs; this call alone makes the second one
                // differ.
                openLegend->setExpanded(true);
                layout->addWidget(section(QStringLiteral("Add a goal, a merge target, the legend closed and open"),
                                          row({goal, merge, closedLegend, openLegend}, 24, Qt::AlignTop)));
                layout->addStretch(1);
                return page;
            }};
}

} // namespace gallery
