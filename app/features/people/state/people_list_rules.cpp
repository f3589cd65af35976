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
constexpr int kStaggeredRows = 10;

// The eight colours a person's avatar is drawn in.
constexpr quint32 kAvatarColors[8] = {0x9B8369, 0x54784A, 0x046F84, 0xCD6F03, 0x8B5FAC, 0x179698, 0x9A5D00, 0x5E87D2};

bool containsLowered(const std::optional<QString> &text, const QString &loweredQuery)
{
    return text && !text->isEmpty() && lowerCased(*text).contains(loweredQuery);
}

// Sorted by a key computed once per item, not at every comparison.
template<typename T, typename Key, typename Less>
QList<T> sortedByKey(QList<T> items, Key key, Less less)
{
    using K = decltype(key(items.first()));
    std::vector<std::pair<K, qsizetype>> keys;
    keys.reserve(std::size_t(items.size()));
    for (qsizetype i = 0; i < items.size(); ++i)
        keys.emplace_back(key(items[i]), i);
    std::sort(keys.begin(), keys.end(), [&less](const auto &a, const auto &b) { return less(a.first, b.first); });
    QList<T> sorted;
    sorted.reserve(items.size());
    for (const auto &entry : keys)
        sorted.append(std::move(items[entry.second]));
    return sorted;
}

QString byNameKey(const QString &name)
{
    return lowerCased(name);
}

// The first character of each of the first two pieces between single spaces.
QString initialsOf(const QString &name)
{
    QString out;
    for (const QString &piece : name.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        out += piece.at(0);
        if (out.size() == 2)
            break;
    }
    return out.isEmpty() ? QStringLiteral("?") : out.toUpper();
}

} // namespace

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
    if (first == size)
        return text;
    QString out(size, Qt::Uninitialized);
    QChar *to = out.data();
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
    const QList<Organization> byName = sortedOrganizations(organizations, models::OrgSortOption::alphabetical);
    const qsizetype count = byName.size();
    QHash<QString, qsizetype> indexOf;
    indexOf.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        indexOf.insert(byName[i].id, i);
    // The listed parent of each, or -1.
    std::vector<qsizetype> parent(std::size_t(count), -1);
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
        while (at >= 0 && state[std::size_t(at)] == unseen) {
            state[std::size_t(at)] = onPath;
            path.push_back(at);
            at = parent[std::size_t(at)];
        }
        if (at >= 0 && state[std::size_t(at)] == onPath) {
            qsizetype member = at;
            do {
                const qsizetype next = parent[std::size_t(member)];
                parent[std::size_t(member)] = -1;
                member = next;
            } while (member != at);
        }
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
            firstChild[std::size_t(up)] = lastChild[std::size_t(up)] = i;
        } else {
            nextSibling[std::size_t(lastChild[std::size_t(up)])] = i;
            lastChild[std::size_t(up)] = i;
        }
    }
    QList<OrganizationTreeEntry> entries;
    entries.reserve(count);
    std::vector<std::pair<qsizetype, int>> stack;
    for (auto root = roots.rbegin(); root != roots.rend(); ++root)
        stack.emplace_back(*root, 0);
    while (!stack.empty()) {
        const auto [at, depth] = stack.back();
        stack.pop_back();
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
    const QString needle = lowerCased(text);
    if (needle.isEmpty())
        return people;
    QList<PersonWithOrg> out;
    for (const PersonWithOrg &person : people)
        if (containsLowered(person.name, needle) || containsLowered(person.organizationName, needle)
            || containsLowered(person.email, needle))
            out.append(person);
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
    case models::PeopleSortOption::byOrganization:
        break;
    }
    return people;
}

QString noPeopleMatching(const QString &text)
{
    return QStringLiteral("No people matching \"") + text + QLatin1Char('"');
}

QList<PeopleGroup> groupPeopleByOrganization(const QList<PersonWithOrg> &people)
{
    QHash<QString, qsizetype> named;
    QList<PeopleGroup> groups;
    std::optional<qsizetype> none;
    for (const PersonWithOrg &person : people) {
        qsizetype at = -1;
        if (!person.organizationName) {
            if (!none) {
                none = groups.size();
                groups.append(PeopleGroup{});
            }
            at = *none;
        } else {
            const auto found = named.constFind(*person.organizationName);
            if (found == named.cend()) {
                at = groups.size();
                named.insert(*person.organizationName, at);
                groups.append(PeopleGroup{person.organizationName, {}});
            } else {
                at = *found;
            }
        }
        groups[at].people.append(person);
    }
    // Code unit by code unit, so upper case before lower case; none last.
    std::stable_sort(groups.begin(), groups.end(), [](const PeopleGroup &a, const PeopleGroup &b) {
        if (!a.organizationName || !b.organizationName)
            return a.organizationName.has_value() && !b.organizationName.has_value();
        return *a.organizationName < *b.organizationName;
    });
    return groups;
}

std::optional<QString> personContactLine(const PersonWithOrg &person)
{
    for (const std::optional<QString> *field : {&person.role, &person.email, &person.phone})
        if (*field && !(*field)->isEmpty())
            return **field;
    return std::nullopt;
}

std::optional<QString> personSubtitle(const PersonWithOrg &person)
{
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
        hash ^= quint32(static_cast<unsigned char>(byte));
        hash *= 16777619u;
    }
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
    return organizationGroup ? QStringLiteral("group:") + title : QStringLiteral("group-none");
}

std::chrono::milliseconds cappedEntranceDelay(int position)
{
    return kRowStep * std::clamp(position, 0, 10);
}

std::optional<std::chrono::milliseconds> staggeredEntranceDelay(int position)
{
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
        row.peopleCount = peopleCounts.counts.value(organization.id, 0);
        return row;
    };
    if (form == OrganizationsForm::tree) {
        const QList<OrganizationTreeEntry> entries = organizationTree(shown);
        rows.reserve(entries.size());
        for (const OrganizationTreeEntry &entry : entries) {
            PeopleListRow row = rowOf(entry.organization);
            row.depth = entry.depth;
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
    const auto personRow = [](const PersonWithOrg &person, bool showOrganization, int position) {
        PeopleListRow row;
        row.kind = PeopleListRow::Kind::person;
        row.person = person;
        row.showOrganization = showOrganization;
        row.entranceDelay = cappedEntranceDelay(position);
        return row;
    };
    if (sort != models::PeopleSortOption::byOrganization) {
        const QList<PersonWithOrg> sorted = sortedPeople(shown, sort);
        rows.reserve(sorted.size());
        for (const PersonWithOrg &person : sorted)
            rows.append(personRow(person, true, int(rows.size())));
        return rows;
    }
    const QList<PeopleGroup> groups = groupPeopleByOrganization(shown);
    rows.reserve(shown.size() + groups.size());
    for (const PeopleGroup &group : groups) {
        PeopleListRow header;
        header.kind = PeopleListRow::Kind::groupHeader;
        header.organizationGroup = group.organizationName.has_value();
        header.title = group.organizationName.value_or(QStringLiteral("No organization"));
        header.count = group.people.size();
        rows.append(std::move(header));
        int position = 0;
        for (const PersonWithOrg &person : group.people)
            rows.append(personRow(person, false, position++));
    }
    return rows;
}

} // namespace people
