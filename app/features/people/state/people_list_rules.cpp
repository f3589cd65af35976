/*
 * Turns the organizations and people lists into what the screens show, without keeping any state
 * between calls. A list is first narrowed by a search, then organizationRows or peopleRows orders
 * it, as a tree, a flat list or groups, and makes one row per entry with its entrance delay. Both
 * searching and name sorting go through lowerCased, so they agree on what counts as the same
 * letter. Lists come in by const reference or by value, so the caller's own list is left as it
 * was.
 */
#include "app/features/people/state/people_list_rules.h"

#include "app/components/overlay/state/count_phrase.h"

#include <QHash>

#include <algorithm>
#include <utility>
#include <vector>

namespace people {

namespace {

constexpr std::chrono::milliseconds kRowStep{50};
constexpr std::chrono::milliseconds kStaggerStep{25};
// Used in two ways: staggeredEntranceDelay gives no delay from this position on, while
// organizationPeopleRows uses it as the highest multiple of the step.
constexpr int kStaggeredRows = 10;

// The eight colours a person's avatar is drawn in.
constexpr quint32 kAvatarColors[8] = {0x9B8369, 0x54784A, 0x046F84, 0xCD6F03, 0x8B5FAC, 0x179698, 0x9A5D00, 0x5E87D2};

// Leaves everything but A to Z alone, so it equals full lower-casing only for ASCII;
// containsLowered makes sure of that before using it.
char16_t asciiLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

// As lowerCased(text).contains(loweredQuery), without lower-casing a copy of plain ASCII: a
// search keystroke runs it over every field of every person.
bool containsLowered(const std::optional<QString> &text, const QString &loweredQuery)
{
    // An absent or empty field never matches, not even an empty query, so callers deal with an
    // empty query before they get here.
    if (!text || text->isEmpty())
        return false;
    const QChar *hay = text->constData();
    const qsizetype size = text->size();
    const QChar *needle = loweredQuery.constData();
    const qsizetype length = loweredQuery.size();
    // One unit outside ASCII sends the whole text through lowerCased, so that text and query are
    // lowered by the same rules. The scan has to finish before the comparison by hand starts.
    for (qsizetype i = 0; i < size; ++i)
        if (hay[i].unicode() >= 0x80)
            return lowerCased(*text).contains(loweredQuery);
    // Must come before needle[0] is read below.
    if (length == 0)
        return true;
    const char16_t first = needle[0].unicode();
    // The bound keeps hay[at + k] inside the text, and a query longer than the text never enters
    // the loop. For "cm" in "Acme", position 0 fails on the first letter, then position 1 matches
    // "c" and "m", so k reaches 2 and the search ends.
    for (qsizetype at = 0; at + length <= size; ++at) {
        if (asciiLower(hay[at].unicode()) != first)
            continue;
        qsizetype k = 1;
        while (k < length && asciiLower(hay[at + k].unicode()) == needle[k].unicode())
            ++k;
        if (k == length)
            return true;
    }
    return false;
}

// Sorted by a key computed once per item, not at every comparison.
template<typename T, typename Key, typename Less>
QList<T> sortedByKey(QList<T> items, Key key, Less less)
{
    using K = decltype(key(items.first()));
    // Pairs of key and original place: only these are moved about while sorting, not the items,
    // which may be large.
    std::vector<std::pair<K, qsizetype>> keys;
    keys.reserve(std::size_t(items.size()));
    for (qsizetype i = 0; i < items.size(); ++i)
        keys.emplace_back(key(items[i]), i);
    std::sort(keys.begin(), keys.end(), [&less](const auto &a, const auto &b) { return less(a.first, b.first); });
    QList<T> sorted;
    sorted.reserve(items.size());
    // Each place occurs once in the keys, so every item is moved out exactly once. For the names
    // "Bob", "al" the sorted keys are ("al", 1), ("bob", 0), and the items are taken from places 1
    // and 0.
    for (const auto &entry : keys)
        sorted.append(std::move(items[entry.second]));
    return sorted;
}

QString byNameKey(const QString &name)
{
    return lowerCased(name);
}

// The first character of each of the first two words between single spaces.
QString initialsOf(const QString &name)
{
    QString out;
    // Skipping empty parts makes word.at(0) valid and lets leading or doubled spaces pass: "anna
    // maria lopez" gives "AM", "tom" gives "T", and a blank name gives "?".
    for (const QString &word : name.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        out += word.at(0);
        if (out.size() == 2)
            break;
    }
    return out.isEmpty() ? QStringLiteral("?") : out.toUpper();
}

} // namespace

// Works in two passes: the first looks for something to change, the second writes the lowered
// copy. Either pass hands the whole text to Qt at the first unit outside ASCII.
QString lowerCased(const QString &text)
{
    const QChar *from = text.constData();
    const qsizetype size = text.size();
    qsizetype first = 0;
    for (; first < size; ++first) {
        const char16_t c = from[first].unicode();
        if (c >= 0x80)
            return text.toLower();
        if (c >= u'A' && c <= u'Z')
            break;
    }
    // Nothing to lower: the same string is returned, which shares its data and allocates nothing.
    if (first == size)
        return text;
    QString out(size, Qt::Uninitialized);
    QChar *to = out.data();
    // Starts again at 0, not at the first capital, because the buffer is uninitialized and every
    // unit has to be written. In "Café" the first pass stops at "C", so it is here that "é" is met
    // and the partial copy dropped.
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = from[i].unicode();
        if (c >= 0x80)
            return text.toLower();
        to[i] = QChar(c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c);
    }
    return out;
}

// ---- the organizations list ---------------------------------------------------------------

QString organizationCountLine(qsizetype count)
{
    return count == 1 ? QStringLiteral("1 organization") : QString::number(count) + QStringLiteral(" organizations");
}

// The test for a single organization. It has to stay the same as the one in organizationsMatching,
// which repeats it so as to lower the query once per list rather than once per item.
bool organizationMatches(const Organization &organization, const QString &query)
{
    const QString needle = lowerCased(query.trimmed());
    return needle.isEmpty() || containsLowered(organization.name, needle) || containsLowered(organization.domain, needle);
}

QList<Organization> organizationsMatching(const QList<Organization> &organizations, const QString &query)
{
    const QString needle = lowerCased(query.trimmed());
    if (needle.isEmpty())
        return organizations;
    QList<Organization> out;
    for (const Organization &organization : organizations)
        if (containsLowered(organization.name, needle) || containsLowered(organization.domain, needle))
            out.append(organization);
    return out;
}

QList<Organization> sortedOrganizations(QList<Organization> organizations, models::OrgSortOption sort)
{
    // Comparing with isAfter puts the later createdAt first.
    if (sort == models::OrgSortOption::dateAdded)
        return sortedByKey(
            std::move(organizations), [](const Organization &o) { return o.createdAt; },
            [](const auto &a, const auto &b) { return a.isAfter(b); });
    return sortedByKey(
        std::move(organizations), [](const Organization &o) { return byNameKey(o.name); },
        [](const QString &a, const QString &b) { return a < b; });
}

QString noOrganizationsMatching(const QString &query)
{
    return QStringLiteral("No organizations matching \"") + query + QLatin1Char('"');
}

OrganizationsForm organizationsForm(const QList<Organization> &shown, const QString &query)
{
    // An empty list with an empty query is not a failed search: it falls through to flat, which
    // then makes no rows.
    if (shown.isEmpty() && !query.isEmpty())
        return OrganizationsForm::noMatch;
    if (query.isEmpty())
        for (const Organization &organization : shown)
            if (organization.parentOrganizationId)
                return OrganizationsForm::tree;
    return OrganizationsForm::flat;
}

QList<OrganizationTreeEntry> organizationTree(const QList<Organization> &organizations)
{
    // Indices below refer to this sorted copy, so visiting them in rising order is already name
    // order; roots and siblings need no sort of their own.
    const QList<Organization> byName = sortedOrganizations(organizations, models::OrgSortOption::alphabetical);
    const qsizetype count = byName.size();
    QHash<QString, qsizetype> indexOf;
    indexOf.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        indexOf.insert(byName[i].id, i);
    // The listed parent of each, or -1.
    std::vector<qsizetype> parent(std::size_t(count), -1);
    // A parent id that is not in the list gives -1, the same as no parent, and makes the
    // organization a root.
    for (qsizetype i = 0; i < count; ++i)
        if (const std::optional<QString> &id = byName[i].parentOrganizationId)
            parent[std::size_t(i)] = indexOf.value(*id, -1);
    // Walking up from each: a walk that meets its own path has found a loop, whose members
    // stand as roots (each organization has one parent, so a walk holds at most one loop).
    enum : char { unseen, onPath, done };
    std::vector<char> state(std::size_t(count), unseen);
    std::vector<qsizetype> path;
    for (qsizetype start = 0; start < count; ++start) {
        path.clear();
        qsizetype at = start;
        // Stops at a root's missing parent, at an organization an earlier walk finished, or at one
        // on the present path. As finished ones are not walked again, the total work grows with
        // the count, not with the depth of each.
        while (at >= 0 && state[std::size_t(at)] == unseen) {
            state[std::size_t(at)] = onPath;
            path.push_back(at);
            at = parent[std::size_t(at)];
        }
        // Only the loop itself is cut, not the path that led to it. With A under B, B under A and
        // C under A, the walk from A returns to A and clears both parents; C keeps A, and the tree
        // reads A, C one level down, then B.
        if (at >= 0 && state[std::size_t(at)] == onPath) {
            qsizetype member = at;
            do {
                // Read before it is cleared, or the way to the next member would be lost. An
                // organization that is its own parent ends after one turn.
                const qsizetype next = parent[std::size_t(member)];
                parent[std::size_t(member)] = -1;
                member = next;
            } while (member != at);
        }
        // Marked as finished only after the loop test, which relies on onPath meaning this walk
        // alone.
        for (const qsizetype walked : path)
            state[std::size_t(walked)] = done;
    }
    // The children of each as a chain in name order, then the walk depth first.
    std::vector<qsizetype> firstChild(std::size_t(count), -1), nextSibling(std::size_t(count), -1),
        lastChild(std::size_t(count), -1);
    std::vector<qsizetype> roots;
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype up = parent[std::size_t(i)];
        if (up < 0) {
            roots.push_back(i);
        } else if (lastChild[std::size_t(up)] < 0) {
            // The first child starts the chain; later ones are hung on lastChild, so a chain keeps
            // name order without being searched for its end.
            firstChild[std::size_t(up)] = lastChild[std::size_t(up)] = i;
        } else {
            nextSibling[std::size_t(lastChild[std::size_t(up)])] = i;
            lastChild[std::size_t(up)] = i;
        }
    }
    QList<OrganizationTreeEntry> entries;
    entries.reserve(count);
    std::vector<std::pair<qsizetype, int>> stack;
    // The stack gives back the last entry first, so roots, and children further down, are pushed
    // in reverse to come out in name order. An explicit stack also keeps a deep tree from deep
    // recursion.
    for (auto root = roots.rbegin(); root != roots.rend(); ++root)
        stack.emplace_back(*root, 0);
    while (!stack.empty()) {
        const auto [at, depth] = stack.back();
        stack.pop_back();
        // Every organization is reached because the loops were cut above: each has a root over it,
        // and the list comes out as long as it went in.
        entries.append({byName[at], depth});
        std::vector<qsizetype> children;
        for (qsizetype child = firstChild[std::size_t(at)]; child >= 0; child = nextSibling[std::size_t(child)])
            children.push_back(child);
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            stack.emplace_back(*child, depth + 1);
    }
    return entries;
}

bool acceptsAsParent(const Organization &dragged, const Organization &target)
{
    // An organization without a parent compares unequal to any target id, so a root passes the
    // second test.
    return dragged.id != target.id && dragged.parentOrganizationId != target.id;
}

bool acceptsParentRemoval(const Organization &dragged)
{
    return dragged.parentOrganizationId.has_value();
}

// ---- the people list ----------------------------------------------------------------------

QString peopleCountLine(qsizetype count)
{
    return overlay::formatThousands(count) + (count == 1 ? QStringLiteral(" person") : QStringLiteral(" people"));
}

QList<PersonWithOrg> peopleMatching(const QList<PersonWithOrg> &people, const QString &text)
{
    // Not trimmed, unlike the organizations' search: a trailing space counts, so "tom " finds "Tom
    // Hill" but not a person whose only matching field is "Tom".
    const QString needle = lowerCased(text);
    if (needle.isEmpty())
        return people;
    const auto matches = [&needle](const PersonWithOrg &person) {
        return containsLowered(person.name, needle) || containsLowered(person.organizationName, needle)
               || containsLowered(person.email, needle);
    };
    // A short query often keeps everyone: then the list itself, shared rather than copied.
    qsizetype kept = 0;
    while (kept < people.size() && matches(people.at(kept)))
        ++kept;
    if (kept == people.size())
        return people;
    // Everyone before kept has passed and the person at kept has failed, so both are settled and
    // the loop goes on at kept + 1. If the third of five is the first to fail, two are taken over
    // and only the last two are tested.
    QList<PersonWithOrg> out = people.first(kept);
    for (qsizetype i = kept + 1; i < people.size(); ++i)
        if (matches(people.at(i)))
            out.append(people.at(i));
    return out;
}

QList<PersonWithOrg> sortedPeople(QList<PersonWithOrg> people, models::PeopleSortOption sort)
{
    switch (sort) {
    case models::PeopleSortOption::alphabetical:
        return sortedByKey(
            std::move(people), [](const PersonWithOrg &p) { return byNameKey(p.name); },
            [](const QString &a, const QString &b) { return a < b; });
    case models::PeopleSortOption::dateAdded:
        return sortedByKey(
            std::move(people), [](const PersonWithOrg &p) { return p.createdAt; },
            [](const auto &a, const auto &b) { return a.isAfter(b); });
    // Left in the order given: groupPlaces does the ordering for this choice.
    case models::PeopleSortOption::byOrganization:
        break;
    }
    return people;
}

QString noPeopleMatching(const QString &text)
{
    return QStringLiteral("No people matching \"") + text + QLatin1Char('"');
}

namespace {

// A group's people by their place in the list, so the rows copy each person once.
struct GroupPlaces {
    std::optional<QString> organizationName;
    std::vector<qsizetype> places;
};

std::vector<GroupPlaces> groupPlaces(const QList<PersonWithOrg> &people)
{
    // Maps a name to its place in groups rather than to a pointer, since groups may reallocate as
    // it grows.
    QHash<QString, std::size_t> named;
    std::vector<GroupPlaces> groups;
    // People without an organization name are tracked apart from the map, so they do not mix with
    // a group whose name is present but empty.
    std::optional<std::size_t> none;
    for (qsizetype i = 0; i < people.size(); ++i) {
        const PersonWithOrg &person = people.at(i);
        std::size_t at = 0;
        if (!person.organizationName) {
            if (!none) {
                none = groups.size();
                groups.push_back(GroupPlaces{});
            }
            at = *none;
        } else {
            const auto found = named.constFind(*person.organizationName);
            if (found == named.cend()) {
                at = groups.size();
                named.insert(*person.organizationName, at);
                groups.push_back(GroupPlaces{person.organizationName, {}});
            } else {
                at = *found;
            }
        }
        // Places are added in rising order, which is what keeps people in list order within their
        // group.
        groups[at].places.push_back(i);
    }
    // Code unit by code unit, so upper case before lower case; none last.
    std::stable_sort(groups.begin(), groups.end(), [](const GroupPlaces &a, const GroupPlaces &b) {
        // When either name is missing, only "named before unnamed" counts as less. Two missing
        // names compare as equal, which the sort needs for a consistent order, and neither
        // optional is read while empty.
        if (!a.organizationName || !b.organizationName)
            return a.organizationName.has_value() && !b.organizationName.has_value();
        return *a.organizationName < *b.organizationName;
    });
    return groups;
}

} // namespace

QList<PeopleGroup> groupPeopleByOrganization(const QList<PersonWithOrg> &people)
{
    QList<PeopleGroup> groups;
    for (const GroupPlaces &group : groupPlaces(people)) {
        PeopleGroup out{group.organizationName, {}};
        out.people.reserve(qsizetype(group.places.size()));
        for (const qsizetype place : group.places)
            out.people.append(people.at(place));
        groups.append(std::move(out));
    }
    return groups;
}

std::optional<QString> personContactLine(const PersonWithOrg &person)
{
    // The order of the array is the order of preference. An empty string is passed over like an
    // absent value: an empty role with an e-mail gives the e-mail.
    for (const std::optional<QString> *field : {&person.role, &person.email, &person.phone})
        if (*field && !(*field)->isEmpty())
            return **field;
    return std::nullopt;
}

std::optional<QString> personSubtitle(const PersonWithOrg &person)
{
    // An empty organization name is treated as none, so the subtitle cannot end in a bare " at ".
    if (!person.organizationName || person.organizationName->isEmpty())
        return personContactLine(person);
    if (person.role && !person.role->isEmpty())
        return *person.role + QStringLiteral(" at ") + *person.organizationName;
    return person.organizationName;
}

QString personAccessibleName(const PersonWithOrg &person)
{
    QString name = QStringLiteral("Person: ") + person.name;
    if (person.organizationName && !person.organizationName->isEmpty())
        name += QStringLiteral(", Organization: ") + *person.organizationName;
    return name;
}

QString personInitials(const QString &name)
{
    return initialsOf(name);
}

QString organizationInitials(const QString &name)
{
    return initialsOf(name);
}

// FNV-1a over the id's UTF-8, unsigned: the same colour on every run, and never a negative index.
quint32 personAvatarColor(const QString &id)
{
    quint32 hash = 2166136261u;
    for (const char byte : id.toUtf8()) {
        // Through unsigned char first: where char is signed, a byte such as 0xC3 would otherwise
        // widen to 0xFFFFFFC3 and change the hash.
        hash ^= quint32(static_cast<unsigned char>(byte));
        hash *= 16777619u;
    }
    // The id "a" hashes to 0xE40C292C, whose remainder by 8 is 4, so it gets the fifth colour.
    // Reordering or resizing the table gives existing ids other colours.
    return kAvatarColors[hash % 8];
}

// ---- the rows of the painted list ---------------------------------------------------------

QString PeopleListRow::key() const
{
    switch (kind) {
    case Kind::organization:
        return QStringLiteral("organization:") + organization.id;
    case Kind::person:
        return QStringLiteral("person:") + person.id;
    case Kind::groupHeader:
        break;
    }
    // Reached by group headers only. The separate key for people without an organization keeps
    // them apart from an organization really called "No organization", whose key is "group:No
    // organization".
    return organizationGroup ? QStringLiteral("group:") + title : QStringLiteral("group-none");
}

std::chrono::milliseconds cappedEntranceDelay(int position)
{
    // Position 3 waits 150 ms; position 10 and all after it wait 500 ms. A negative position
    // counts as 0.
    return kRowStep * std::clamp(position, 0, 10);
}

std::optional<std::chrono::milliseconds> staggeredEntranceDelay(int position)
{
    // Position 9 still waits 225 ms; position 10 gets no delay at all, which differs from a delay
    // of zero only in that the row has no entrance.
    if (position >= kStaggeredRows)
        return std::nullopt;
    return kStaggerStep * std::max(position, 0);
}

QList<PeopleListRow> organizationRows(const QList<Organization> &shown, OrganizationsForm form,
                                      const models::CountsByKey &peopleCounts)
{
    QList<PeopleListRow> rows;
    const auto rowOf = [&peopleCounts](const Organization &organization) {
        PeopleListRow row;
        row.kind = PeopleListRow::Kind::organization;
        row.organization = organization;
        // An organization missing from the counts shows 0.
        row.peopleCount = peopleCounts.counts.value(organization.id, 0);
        return row;
    };
    if (form == OrganizationsForm::tree) {
        const QList<OrganizationTreeEntry> entries = organizationTree(shown);
        rows.reserve(entries.size());
        for (const OrganizationTreeEntry &entry : entries) {
            PeopleListRow row = rowOf(entry.organization);
            row.depth = entry.depth;
            // Taken before the row is appended, so the size is the row's own index and the first
            // one starts at 0. The flat form below does the same with the capped delay.
            row.entranceDelay = staggeredEntranceDelay(int(rows.size()));
            rows.append(std::move(row));
        }
    } else if (form == OrganizationsForm::flat) {
        rows.reserve(shown.size());
        for (const Organization &organization : shown) {
            PeopleListRow row = rowOf(organization);
            row.entranceDelay = cappedEntranceDelay(int(rows.size()));
            rows.append(std::move(row));
        }
    }
    return rows;
}

QList<PeopleListRow> peopleRows(const QList<PersonWithOrg> &shown, models::PeopleSortOption sort)
{
    QList<PeopleListRow> rows;
    // Made in place: a row is large, and there may be thousands.
    const auto addPersonRow = [&rows](PersonWithOrg person, bool showOrganization, int position) {
        // The reference is valid only until the next append, so the row is filled at once and not
        // kept.
        PeopleListRow &row = rows.emplaceBack();
        row.kind = PeopleListRow::Kind::person;
        row.person = std::move(person);
        row.showOrganization = showOrganization;
        row.entranceDelay = cappedEntranceDelay(position);
    };
    if (sort != models::PeopleSortOption::byOrganization) {
        // A local copy, so the loop below may move the people out of it without touching the
        // caller's list.
        QList<PersonWithOrg> sorted = sortedPeople(shown, sort);
        rows.reserve(sorted.size());
        for (PersonWithOrg &person : sorted)
            addPersonRow(std::move(person), true, int(rows.size()));
        return rows;
    }
    const std::vector<GroupPlaces> groups = groupPlaces(shown);
    rows.reserve(shown.size() + qsizetype(groups.size()));
    for (const GroupPlaces &group : groups) {
        PeopleListRow header;
        header.kind = PeopleListRow::Kind::groupHeader;
        header.organizationGroup = group.organizationName.has_value();
        header.title = group.organizationName.value_or(QStringLiteral("No organization"));
        // The header counts the people in this list, after any search, not all people of the
        // organization.
        header.count = qint64(group.places.size());
        rows.append(std::move(header));
        // Starts again for each group, so a group far down does not wait for those above it.
        // Headers are given no delay and are there at once.
        int position = 0;
        for (const qsizetype place : group.places)
            addPersonRow(shown.at(place), false, position++);
    }
    return rows;
}

QList<PeopleListRow> organizationPeopleRows(const QList<PersonWithOrg> &people)
{
    QList<PeopleListRow> rows;
    rows.reserve(people.size());
    for (const PersonWithOrg &person : people) {
        PeopleListRow &row = rows.emplaceBack();
        row.kind = PeopleListRow::Kind::person;
        row.person = person;
        row.showOrganization = false;
        // The row is already in the list, so its index is the size less one: the first waits 0 ms,
        // the fourth 75 ms, the eleventh and later ones 250 ms. Unlike staggeredEntranceDelay,
        // late rows keep the longest delay.
        row.entranceDelay = kStaggerStep * std::clamp(int(rows.size()) - 1, 0, kStaggeredRows);
    }
    return rows;
}

QList<PersonWithOrg> peopleToAdd(const QList<PersonWithOrg> &active, const QString &organizationId,
                                 const QString &query)
{
    const QString needle = lowerCased(query.trimmed());
    QList<PersonWithOrg> out;
    for (const PersonWithOrg &person : active) {
        // The id is compared only when there is one, so people in no organization remain
        // candidates.
        if (person.organizationId && *person.organizationId == organizationId)
            continue;
        if (needle.isEmpty() || containsLowered(person.name, needle) || containsLowered(person.email, needle))
            out.append(person);
    }
    return out;
}

std::optional<QString> candidateLine(const PersonWithOrg &person)
{
    if (person.email && !person.email->isEmpty())
        return person.email;
    if (person.organizationName && !person.organizationName->isEmpty())
        return person.organizationName;
    return std::nullopt;
}

QString candidateInitial(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("?");
    // A letter outside the basic plane is two code units.
    const qsizetype length = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return name.left(length).toUpper();
}

} // namespace people
