// The knowledge screens' plain rules: ages, the text of a proposed change and of the entry it
// changes, the operation chips,
// the stored filter, the list's filter and its empty line, the clear-all toast.
#include "app/features/knowledge/state/knowledge_rules.h"

#include <gtest/gtest.h>

namespace {

using models::KnowledgeCategory;
using toolkit::time::Timestamp;

// Checks the knowledge screens' rule functions by plain calls, with no server, window or event
// loop. Most tests walk a table of inputs and expected texts and print the failing case, so a new
// rule usually means a new row. The inputs are built by hand, including missing, unknown and odd
// values, because these functions have to give a usable text or colour for them too.
TEST(KnowledgeRules, CompactAgesCountWholeDaysHoursAndMinutes)
{
    // A fixed moment, so the labels do not depend on the clock of the machine.
    const Timestamp now = Timestamp::utc(2025, 6, 1, 12, 0);
    struct Case {
        std::int64_t secondsAgo;
        const char *label;
    };
    // The rows sit close to the steps between units: 365 days still read as 12 months while 366
    // read as 1 year, and 61 minutes give 1 hour with the odd minute dropped. 800 days are two
    // years of 365 days and 70 days more, so "2y ago".
    const std::vector<Case> cases = {
        {31 * 86400, "1mo ago"},  {365 * 86400, "12mo ago"}, {366 * 86400, "1y ago"}, {800 * 86400, "2y ago"},
        {3 * 86400, "3d ago"},    {61 * 60, "1h ago"},        {59, "just now"},       {12 * 60, "12m ago"},
        {-3600, "just now"},
    };
    // The sign is turned round here, so the row with -3600 gives a time one hour after now. A time
    // in the future reads "just now", not a negative age.
    for (const Case &c : cases)
        EXPECT_EQ(knowledge::compactAgeLabel(now.addSeconds(-c.secondsAgo), now), QString::fromLatin1(c.label))
            << c.secondsAgo;
}

TEST(KnowledgeRules, AProposedChangeIsWrittenLineByLine)
{
    struct Case {
        const char *what;
        models::Json content;
        const char *text;
    };
    // The type line depends on the category: both together give "Type: work / project", the
    // category alone gives "Category: work", and a type alone gives no line at all. Attributes are
    // indented below a heading, and the heading goes too when there is nothing to list.
    const std::vector<Case> cases = {
        {"the whole record",
         {{"category", "work"}, {"entity_type", "project"}, {"subject", "Launch"}, {"content", "Ships in May"}},
         "Type: work / project\nSubject: Launch\nContent: Ships in May"},
        {"a type without a category", {{"entity_type", "project"}, {"subject", "Launch"}}, "Subject: Launch"},
        {"a category alone", {{"category", "work"}}, "Category: work"},
        {"attributes in order",
         {{"subject", "Dana"}, {"attributes", {{"relationship", "manager"}, {"since", 2020}}}},
         "Subject: Dana\nAttributes:\n  relationship: manager\n  since: 2020"},
        {"empty or odd attributes", {{"attributes", models::Json::object()}, {"content", "x"}}, "Content: x"},
        {"attributes that are no object", {{"attributes", "loud"}}, ""},
        {"nulls count as absent", {{"category", nullptr}, {"subject", nullptr}}, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(knowledge::formatProposedContent(models::JsonObject(c.content)), QString::fromUtf8(c.text)) << c.what;
}

TEST(KnowledgeRules, UpdatesAndDeletesNameTheirEntryByItsId)
{
    models::KnowledgeEntity tea;
    tea.id = QStringLiteral("e1");
    tea.category = KnowledgeCategory::preferences;
    tea.entityType = QStringLiteral("fact");
    tea.subject = QStringLiteral("Tea");
    tea.content = QStringLiteral("Likes tea");
    // A copy that differs only in id and subject, so a mix-up of the two entries shows in the
    // subject line.
    models::KnowledgeEntity other = tea;
    other.id = QStringLiteral("e2");
    other.subject = QStringLiteral("Coffee");
    // The wanted entry comes second, so a lookup that just took the first would fail.
    const QList<models::KnowledgeEntity> entries = {other, tea};
    const QString teaLines = QStringLiteral("Type: preferences / fact\nSubject: Tea\nContent: Likes tea");
    struct Case {
        const char *operation;
        std::optional<QString> entityId;
        // Null means the entries are not loaded yet, which is not the same as a loaded list
        // without the id: the first gives the loading line, the second says the entry is gone.
        const QList<models::KnowledgeEntity> *entries;
        std::optional<QString> shown; // label and text, none for no box
    };
    const QString gone = QStringLiteral("gone");
    // "Update" with a capital shows that case does not matter. The create row carries a valid id
    // and still gets no box, so the operation decides and not the id alone.
    const std::vector<Case> cases = {
        {"delete", QStringLiteral("e1"), &entries, QStringLiteral("To delete: ") + teaLines},
        {"Update", QStringLiteral("e1"), &entries, QStringLiteral("Current: ") + teaLines},
        {"delete", gone, &entries, QStringLiteral("To delete: This entry is no longer there.")},
        {"delete", QStringLiteral("e1"), nullptr, QStringLiteral("To delete: Loading the entry…")},
        {"delete", std::nullopt, &entries, std::nullopt},
        {"create", QStringLiteral("e1"), &entries, std::nullopt},
    };
    for (const Case &c : cases) {
        models::KnowledgePatch patch;
        patch.operation = QString::fromLatin1(c.operation);
        patch.entityId = c.entityId;
        const std::optional<knowledge::PatchTarget> target = knowledge::patchTargetOf(patch, c.entries);
        // The label already ends in its colon, so one space joins it to the text. No target stays
        // an empty optional, which compares equal to the rows that expect no box.
        const std::optional<QString> shown =
            target ? std::optional(target->label + QLatin1Char(' ') + target->text) : std::nullopt;
        EXPECT_EQ(shown, c.shown) << c.operation << " " << c.entityId.value_or(QStringLiteral("-")).toStdString();
    }
}

TEST(KnowledgeRules, OperationChipsKnowThreeOperationsInAnyCase)
{
    EXPECT_EQ(knowledge::operationChip(QStringLiteral("Create")).label, QStringLiteral("New Knowledge"));
    EXPECT_EQ(knowledge::operationChip(QStringLiteral("UPDATE")).label, QStringLiteral("Update"));
    EXPECT_EQ(knowledge::operationChip(QStringLiteral("delete")).color, QColor(0xB0, 0x43, 0x2A));
    // An operation outside the three keeps its own text as the label and gets the help icon, so it
    // is still shown to the person.
    const knowledge::OperationChip other = knowledge::operationChip(QStringLiteral("merge"));
    EXPECT_EQ(other.label, QStringLiteral("merge"));
    EXPECT_EQ(other.icon, QStringLiteral("help"));
    EXPECT_EQ(other.color, QColor(0x8A, 0x91, 0x99));
}

TEST(KnowledgeRules, TheStoredFilterTheListAndItsEmptyLine)
{
    EXPECT_EQ(knowledge::categoryFilterOf(QStringLiteral("work")), KnowledgeCategory::work);
    // A missing or unknown stored category gives no filter, so an old or odd preference shows the
    // whole list and does not hide it.
    for (const std::optional<QString> &stored : {std::optional<QString>(), std::optional(QString()), std::optional(QStringLiteral("hobbies"))})
        EXPECT_FALSE(knowledge::categoryFilterOf(stored)) << "all";

    models::KnowledgeEntity tea;
    tea.category = KnowledgeCategory::preferences;
    tea.subject = QStringLiteral("Tea");
    tea.content = QStringLiteral("Likes green tea");
    models::KnowledgeEntity acme;
    acme.category = KnowledgeCategory::work;
    acme.subject = QStringLiteral("Acme");
    acme.content = QStringLiteral("Works at Acme");
    const QList<models::KnowledgeEntity> all{tea, acme};
    EXPECT_EQ(knowledge::filteredEntities(all, std::nullopt, QStringLiteral("   ")).size(), 2) << "spaces keep every entry";
    // The word is only in Tea's content, not in its subject, and in lower case there, so this
    // covers both the search in the content and the ignored case.
    EXPECT_EQ(knowledge::filteredEntities(all, std::nullopt, QStringLiteral("GREEN")), QList{tea});
    EXPECT_EQ(knowledge::filteredEntities(all, KnowledgeCategory::work, QStringLiteral("acme")), QList{acme});
    // Tea matches the query but not the category: an entry has to pass both.
    EXPECT_TRUE(knowledge::filteredEntities(all, KnowledgeCategory::personal, QStringLiteral("tea")).isEmpty());
    EXPECT_EQ(knowledge::emptyListLine(KnowledgeCategory::personal), QStringLiteral("No personal knowledge"));
    EXPECT_EQ(knowledge::emptyListLine(std::nullopt), QStringLiteral("No knowledge yet"));

    EXPECT_EQ(knowledge::clearedMessage(1), QStringLiteral("Cleared 1 knowledge entry"));
    // Only 1 takes the singular; 0 is written as a plural.
    EXPECT_EQ(knowledge::clearedMessage(0), QStringLiteral("Cleared 0 knowledge entries"));
    EXPECT_EQ(knowledge::confidenceColor(0.81), QColor(0x7A, 0x85, 0x60));
    EXPECT_EQ(knowledge::confidenceColor(0.5), QColor(0xD9, 0x9C, 0x3B));
    // Comparisons such as < and >= are false for NaN, yet it still has to get a colour, here the
    // same one as the delete chip.
    EXPECT_EQ(knowledge::confidenceColor(std::nan("")), QColor(0xB0, 0x43, 0x2A));
}

} // namespace
