// Entity cards of every kind on sample records and tool items; tap a card with details to open
// them, the rest open straight away (reported in the log).

#include "tools/gallery/pages/pages.h"

#include "app/components/cards/ui/entity_card_view.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace gallery {
namespace {

using cards::CardContext;
using cards::EntityCard;

// The parse result is dereferenced without a check, so every literal passed in has to be valid
// JSON.
toolkit::json::Json toolItem(const char *text)
{
    return *toolkit::json::tryParse(std::string_view(text));
}

// Returns functions that build cards, not finished cards. Dates relative to c.now are therefore
// worked out when a source is called. The order matters, because cardsPage picks the event and the
// goal by their positions, 6 and 7, so a source inserted ahead of them shifts those indices.
QList<cards::CardSource> sampleCards()
{
    QList<cards::CardSource> all;
    all.append([](const CardContext &c) {
        models::Task task;
        task.id = QStringLiteral("6f1c2a9e-4b7d-4e21-9c3a-1d2e3f4a5b6c");
        task.title = QStringLiteral("Send the quarterly report to finance");
        task.description = QStringLiteral("Attach the revenue sheet");
        task.priority = models::TaskPriority::high;
        // 86400 seconds is one day, so the task is overdue whatever the current time is.
        task.dueDate = c.now.addSeconds(-86400);
        task.reminderOffsets = {30};
        return cards::taskEntityCard(task, c);
    });
    all.append([](const CardContext &c) {
        models::Task task;
        task.id = QStringLiteral("7a2b3c4d-5e6f-4a1b-8c9d-0e1f2a3b4c5d");
        task.title = QStringLiteral("Book the venue");
        // A completion time is what makes this the finished task. Priority and due date are left
        // at their defaults, in contrast to the first card.
        task.completedAt = c.now;
        return cards::taskEntityCard(task, c);
    });
    all.append([](const CardContext &c) {
        models::Note note;
        note.id = QStringLiteral("8b3c4d5e-6f7a-4b2c-9d0e-1f2a3b4c5d6e");
        note.title = QStringLiteral("Interview notes");
        note.content = QStringLiteral("Strong on systems design; wants to grow into leading a small team.");
        note.isPinned = true;
        // The note was updated 25 minutes before now, which is 1500 seconds.
        note.updatedAt = c.now.addSeconds(-25 * 60);
        return cards::noteEntityCard(note, c);
    });
    all.append([](const CardContext &c) {
        // The raw string literal lets the JSON keep its quotes unescaped. This record fills the
        // contact fields and the notes as well as the name.
        return cards::personEntityCard(
            toolItem(R"({"id":"9c4d5e6f-7a8b-4c3d-8e1f-2a3b4c5d6e7f","name":"Ada Lovelace","role":"Analyst",
                        "organization_name":"Babbage & Co","email":"ada@example.com","phone":"+44 20 7946 0000",
                        "notes":"Prefers mornings."})"),
            c);
    });
    all.append([](const CardContext &c) {
        // Covers a project that has a parent and is archived.
        return cards::projectEntityCard(
            toolItem(R"({"id":"ad5e6f7a-8b9c-4d4e-9f2a-3b4c5d6e7f8a","name":"Website refresh","color":"#8B5FAC",
                        "parent_project_id":"x","archived":true})"),
            c);
    });
    all.append([](const CardContext &c) {
        // Only an id and a name, the barest record in the list.
        return cards::areaEntityCard(toolItem(R"({"id":"be6f7a8b-9c0d-4e5f-8a3b-4c5d6e7f8a9b","name":"Health"})"), c);
    });
    all.append([](const CardContext &c) {
        // Source 6. The attendees cover three statuses and one person with none, and one of them
        // has an email in place of a name. The times are fixed, not relative to c.now, and the
        // item has no id.
        return cards::eventEntityCard(
            toolItem(R"({"title":"Planning with the design team","start":"2026-01-15T14:00:00",
                        "end":"2026-01-15T15:30:00","location":"Room 4","description":"Bring the roadmap.",
                        "attendees":[{"name":"Ada","status":"accepted"},{"email":"grace@example.com","status":"tentative"},
                                     {"name":"Alan","status":"declined"},{"name":"Edsger"}]})"),
            c);
    });
    all.append([](const CardContext &c) {
        // Source 7, a numeric goal at 9 of 24, which is 37.5 percent.
        return cards::goalEntityCard(
            toolItem(R"({"id":"cf7a8b9c-0d1e-4f6a-9b4c-5d6e7f8a9b0c","title":"Read 24 books","goal_type":"numeric",
                        "current_value":9,"target_value":24,"unit":"books","target_date":"2026-12-31T00:00:00",
                        "description":"One every other week."})"),
            c);
    });
    all.append([](const CardContext &c) {
        // This item names its own type in entity_type, so the second argument stays empty. The
        // .value() call relies on chatEntityRefOf accepting the item.
        return cards::genericEntityCard(
            cards::chatEntityRefOf(toolItem(R"({"entity_type":"organization","name":"Babbage & Co",
                                              "entity_id":"d08b9c0d-1e2f-4a7b-8c5d-6e7f8a9b0c1d",
                                              "link_type":"works_at","connection_count":3})"),
                                   QString())
                .value(),
            c);
    });
    all.append([](const CardContext &c) {
        // Here the item has no entity_type, so the type "section" is passed beside it. It also has
        // no id, and its usage count is zero.
        return cards::genericEntityCard(
            cards::chatEntityRefOf(toolItem(R"({"title":"Backlog","explanation":"A section of Website refresh",
                                              "usage_count":0})"),
                                   QStringLiteral("section"))
                .value(),
            c);
    });
    return all;
}

} // namespace

Page cardsPage()
{
    return {QStringLiteral("cards"), QStringLiteral("Entity cards"), [](PageContext &context) -> QWidget * {
                auto *page = new QWidget;
                auto *layout = new QVBoxLayout(page);
                auto *grid = new QWidget;
                auto *gridLayout = new QGridLayout(grid);
                gridLayout->setContentsMargins(0, 0, 0, 0);
                gridLayout->setHorizontalSpacing(16);
                gridLayout->setVerticalSpacing(4);
                // The log function is copied out of the context, because the handlers below run
                // long after this builder has returned and shouldn't depend on the context
                // reference.
                const auto log = context.log;
                const cards::CardOpenHandler onOpen = [log](const cards::CardOpen &open) {
                    // The id is added only when there is one, so an entity without an id logs just
                    // "open" and its kind, with no trailing space.
                    log(QStringLiteral("open ") + open.kind + (open.id.isEmpty() ? QString() : QLatin1Char(' ') + open.id));
                };
                const QList<cards::CardSource> sources = sampleCards();
                for (qsizetype i = 0; i < sources.size(); ++i) {
                    auto *card = new cards::EntityCardView(sources.at(i), onOpen);
                    card->setFixedWidth(400);
                    // The card is also the connection's context object, so the connection ends
                    // when the card is destroyed and the captured pointer isn't used after that.
                    // Connecting before the tap() below means that a change it signals is logged
                    // too.
                    QObject::connect(card, &cards::EntityCardView::expandedChanged, card, [log, card](bool expanded) {
                        log((expanded ? QStringLiteral("expanded ") : QStringLiteral("folded ")) + card->card().title.text);
                    });
                    // Fills two columns row by row. Index 6 goes to row 3, column 0 and index 7 to
                    // row 3, column 1, so the two opened cards sit side by side. Top alignment
                    // keeps a folded card from being centred beside a taller neighbour.
                    gridLayout->addWidget(card, int(i / 2), int(i % 2), Qt::AlignTop);
                    // The event and the goal start open, so their details show.
                    if (i == 6 || i == 7)
                        card->tap();
                }
                // Column 2 holds no card. It takes the spare width, so the two card columns stay
                // together on the left.
                gridLayout->setColumnStretch(2, 1);
                layout->addWidget(section(QStringLiteral("Cards by kind"), grid));
                layout->addStretch(1);
                return page;
            }};
}

} // namespace gallery
