/*
 * Composes the texts of the delete confirmations from counts of what the item holds. Counts become
 * phrases, empty for zero, which are joined into one list, and the verbs are then chosen to agree
 * with it. When the area or project counts give no phrase at all, a general text explains what
 * would happen instead. The functions work on their arguments alone and look nothing up.
 */
#include "app/features/projects/state/confirmation_text.h"

#include "app/components/overlay/state/count_phrase.h"

namespace projects {

namespace {

const QString kDeleteArea = QStringLiteral("Delete area?");
const QString kDeleteProject = QStringLiteral("Delete project?");

// A count of zero or less gives an empty string, which `joinWithAnd` leaves out, so callers can
// pass every count without checking it.
QString countOf(qint64 count, const QString &noun)
{
    return count > 0 ? overlay::pluralize(count, noun) : QString();
}

QString oneOr(bool one, const char *single, const char *plural)
{
    return QString::fromLatin1(one ? single : plural);
}

} // namespace

// Empty texts are dropped first, so "a", "", "b", "c" become "a, b and c". A single text comes
// back as it is, and no text at all gives an empty string, which callers test for.
QString joinWithAnd(const QStringList &texts)
{
    QStringList parts;
    for (const QString &text : texts)
        if (!text.isEmpty())
            parts.append(text);
    if (parts.size() <= 1)
        return parts.value(0);
    const QString last = parts.takeLast();
    return parts.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

// Tells whether the joined phrase needs a singular verb: exactly one count is above zero and it is
// 1. So 0, 1, 0 is true, while 1, 1, 0 is false because two things are named, and 0, 2 is false as
// well.
bool isSingleCount(std::initializer_list<qint64> counts)
{
    int above = 0;
    qint64 value = 0;
    for (const qint64 count : counts)
        if (count > 0) {
            ++above;
            value = count;
        }
    return above == 1 && value == 1;
}

// The counts come in as notes, projects, tasks but are named in the text as projects, tasks,
// notes. All are the same type, so the compiler will not notice arguments in the wrong order.
ConfirmationText areaDeleteMessage(qint64 notes, qint64 projects, qint64 tasks)
{
    const QString parts = joinWithAnd(
        {countOf(projects, QStringLiteral("project")), countOf(tasks, QStringLiteral("task")),
         countOf(notes, QStringLiteral("note"))});
    if (parts.isEmpty())
        return {kDeleteArea, QStringLiteral("Nothing inside is deleted. Anything filed in this area moves out of "
                                            "it and stays in your workspace. The area itself cannot be brought "
                                            "back.")};
    const bool one = isSingleCount({projects, tasks, notes});
    return {kDeleteArea, QStringLiteral("Nothing inside is deleted. Its ") + parts + QLatin1Char(' ')
                             + oneOr(one, "moves", "move") + QStringLiteral(" out of the area and ")
                             + oneOr(one, "stays", "stay")
                             + QStringLiteral(" in your workspace. The area itself cannot be brought back.")};
}

// Sorts the contents into what is deleted with the project and what stays, with a sentence for
// each group that is not empty.
ConfirmationText describeProjectDeletion(qint64 notes, qint64 sections, qint64 subProjects, qint64 tasks)
{
    const QString goes = joinWithAnd(
        {countOf(subProjects, QStringLiteral("sub-project")), countOf(sections, QStringLiteral("section"))});
    // Tasks and notes end up in different places, so each phrase has its own verb, chosen from its
    // own count: 1 task "moves" while 2 notes "stay".
    const QString stays = joinWithAnd(
        {tasks > 0 ? overlay::pluralize(tasks, QStringLiteral("task")) + QLatin1Char(' ')
                         + oneOr(tasks == 1, "moves", "move") + QStringLiteral(" to Inbox")
                   : QString(),
         notes > 0 ? overlay::pluralize(notes, QStringLiteral("note")) + QLatin1Char(' ')
                         + oneOr(notes == 1, "stays", "stay") + QStringLiteral(" in Notes")
                   : QString()});
    if (goes.isEmpty() && stays.isEmpty())
        return {kDeleteProject, QStringLiteral("Any sections go with it. Nothing else is deleted: its tasks move "
                                               "to Inbox and its notes stay in Notes. This cannot be undone.")};
    QStringList sentences;
    // Sub-projects and sections share one verb, so one section alone takes "is", but one of each
    // takes "are".
    if (!goes.isEmpty())
        sentences.append(QStringLiteral("Its ") + goes + QLatin1Char(' ')
                         + oneOr(isSingleCount({subProjects, sections}), "is", "are")
                         + QStringLiteral(" deleted with it."));
    if (!stays.isEmpty())
        sentences.append(QStringLiteral("Its ") + stays + QLatin1Char('.'));
    sentences.append(QStringLiteral("This cannot be undone."));
    return {kDeleteProject, sentences.join(QLatin1Char(' '))};
}

// The one count sets both verbs: 1 gives "is" and "moves", any other number "are" and "move".
ConfirmationText sectionDeleteText(qint64 tasks)
{
    const bool one = tasks == 1;
    return {QStringLiteral("Delete section?"),
            QStringLiteral("Its ") + overlay::pluralize(tasks, QStringLiteral("task")) + QLatin1Char(' ')
                + oneOr(one, "is", "are") + QStringLiteral(" kept and ") + oneOr(one, "moves", "move")
                + QStringLiteral(" out of the section. You can undo this straight after.")};
}

} // namespace projects
