// The item pages, offscreen at 1280 × 900, with 5,000 people in 300 organizations loaded: a
// person's page built and painted (target under 25 ms); an organization's page with 300 people
// and 40 sub-organizations built and painted (target under 25 ms); and a keystroke in its notes
// field, painted again (target under 2 ms). Prints the median and worst of each.

#include "bench/people_bench_stage.h"
#include "bench/timings.h"
#include "bench/widget_bench.h"

#include "app/components/mention_text/ui/mention_field.h"
#include "app/features/people/ui/organization_page.h"
#include "app/features/people/ui/people_list_view.h"
#include "app/features/people/ui/person_page.h"
#include "app/features/quick_add/quick_add_module.h"

#include <QTest>

#include <memory>
#include <vector>

namespace {

using namespace people_bench;

constexpr int kRounds = 10;
// Typed on the organization's page in every round, so ten rounds give 400 keystroke times against
// ten for each page.
constexpr int kKeystrokes = 40;

struct Fixture {
    QList<Organization> organizations;
    QList<PersonWithOrg> people;
    QString organizationId;
    QString personId;
};

// The first organization takes 300 people and 40 sub-organizations; everyone else is spread
// over the rest.
Fixture makeFixture()
{
    Fixture fixture;
    fixture.organizations = makeOrganizations(300, false);
    // This refers to an element of the list itself, so the list must not grow or be replaced while
    // the reference is in use below.
    const Organization &big = fixture.organizations.constFirst();
    fixture.organizationId = big.id;
    for (int i = 1; i <= 40; ++i)
        fixture.organizations[i].parentOrganizationId = big.id;
    fixture.people = makePeople(5000, fixture.organizations);
    // Organization 41 is the first one past the forty sub-organizations, so the people moved there
    // end up outside the big one's family.
    const Organization &other = fixture.organizations.at(41);
    // Empties the big organization first, so that it ends with exactly the 300 people put in
    // below, however makePeople spread them.
    for (PersonWithOrg &person : fixture.people)
        if (person.organizationId == big.id) {
            person.organizationId = other.id;
            person.organizationName = other.name;
        }
    // Picks people 1, 17, 33 and so on up to 4785: 300 different ones, all within the 5,000.
    // Person 1, whose page is opened, is among them and so belongs to the big organization.
    for (int i = 0; i < 300; ++i) {
        PersonWithOrg &person = fixture.people[i * 16 + 1];
        person.organizationId = big.id;
        person.organizationName = big.name;
    }
    fixture.people[1].notes = QStringLiteral("Met at the spring fair; follows up on the supplier list.");
    fixture.personId = fixture.people[1].id;
    return fixture;
}

// The page is handed back through the reference, so the caller destroys it after the time has been
// taken. The paint counter is installed before show(), so that the first paint cannot be missed.
template<typename Page>
double buildAndPaint(Stage &stage, const QString &id, std::unique_ptr<Page> &page, PaintCount &count)
{
    bench_timings::CpuTimer timer;
    timer.start();
    page = std::make_unique<Page>(stage.c, id);
    page->installEventFilter(&count);
    page->resize(1280, 900);
    page->show();
    painted(count, "the first frame");
    return timer.ms();
}

void itemPages()
{
    // The notes fields the application makes: with mentions.
    quick_add::registerModule();
    const Fixture fixture = makeFixture();
    std::vector<double> personPages;
    std::vector<double> organizationPages;
    std::vector<double> keystrokes;
    int peopleRows = 0;
    for (int round = 0; round < kRounds; ++round) {
        Stage stage(fixture.organizations, fixture.people);
        {
            // The inner block destroys the person's page before the organization's is built, so
            // the two are never alive together and neither time includes the destruction.
            std::unique_ptr<people::PersonDetailPage> page;
            PaintCount count;
            personPages.push_back(buildAndPaint(stage, fixture.personId, page, count));
        }
        std::unique_ptr<people::OrganizationDetailPage> page;
        PaintCount count;
        organizationPages.push_back(buildAndPaint(stage, fixture.organizationId, page, count));
        // Printed at the end, to show that the page measured really held its people.
        peopleRows = page->peopleList()->rowCount();
        mention_text::MentionField *notes = page->notesField();
        notes->setFocus();
        PaintCount typed;
        // A counter of its own on the field's viewport, where the text is painted, so paints
        // elsewhere on the page are not taken for the keystroke's.
        notes->viewport()->installEventFilter(&typed);
        for (int key = 0; key < kKeystrokes; ++key) {
            bench_timings::CpuTimer timer;
            timer.start();
            // Every eighth key is a space, so the field receives words of seven letters.
            QTest::keyClick(notes, key % 8 == 7 ? Qt::Key_Space : Qt::Key_A);
            painted(typed, key == 0 ? "the keystroke" : nullptr);
            keystrokes.push_back(timer.ms());
        }
    }
    std::printf("(%d people on the organization page)\n", peopleRows);
    bench_timings::printMedianAndWorst("a person's page among 5,000 people, built and painted", std::move(personPages),
                                       25.0);
    bench_timings::printMedianAndWorst("an organization's page with 300 people and 40 sub-organizations, built and painted",
                                       std::move(organizationPages), 25.0);
    bench_timings::printMedianAndWorst("a keystroke in the organization's notes, painted again", std::move(keystrokes),
                                       2.0);
}

} // namespace

int main(int argc, char **argv)
{
    return bench_widgets::run(argc, argv, true, {itemPages});
}
