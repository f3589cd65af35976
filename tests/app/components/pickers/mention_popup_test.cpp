// The one mention popup: what a row shows of a hit, which body wins, the highlight and a click.
#include "app/components/pickers/ui/mention_popup.h"

#include "tests/support/event_loop.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

using models::SearchResult;
using pickers::MentionPopup;

// Builds a hit with a predictable id, such as "id-Alpha", which the click test compares with.
SearchResult hit(QString name, QString kind = QStringLiteral("task"), std::optional<QString> subtitle = std::nullopt,
                 std::optional<QString> alias = std::nullopt)
{
    SearchResult out;
    // Must come before name is moved from below, or the id could lose its name part.
    out.id = QStringLiteral("id-") + name;
    out.entityType = std::move(kind);
    out.name = std::move(name);
    out.subtitle = std::move(subtitle);
    out.matchedAlias = std::move(alias);
    return out;
}

// A matched alias takes the place of the name, and the real name drops to the second line, joined
// to a subtitle with " · ". Link markup is reduced to its visible text, so "[@Ann](person:p1)"
// shows as "@Ann".
TEST(MentionPopupRow, NamesInitialsAndSecondLines)
{
    struct Case {
        const char *what;
        SearchResult hit;
        QString name;
        QString initial;
        std::optional<QString> second;
    };
    // The initial skips a leading at sign, is upper-cased, and falls back to "?" when nothing is
    // left. It takes a whole grapheme: a flag fills four UTF-16 units, so cutting after the first
    // QChar would leave half a surrogate pair.
    const Case cases[] = {
        {"plain, no subtitle: one line", hit(QStringLiteral("budget")), QStringLiteral("budget"), QStringLiteral("B"),
         std::nullopt},
        {"subtitle", hit(QStringLiteral("Ann"), QStringLiteral("person"), QStringLiteral("Design")),
         QStringLiteral("Ann"), QStringLiteral("A"), QStringLiteral("Design")},
        {"alias with subtitle",
         hit(QStringLiteral("Robert Smith"), QStringLiteral("person"), QStringLiteral("Design"), QStringLiteral("bobby")),
         QStringLiteral("bobby"), QStringLiteral("B"), QStringLiteral("Robert Smith · Design")},
        {"alias without subtitle",
         hit(QStringLiteral("Robert Smith"), QStringLiteral("person"), std::nullopt, QStringLiteral("Rob")),
         QStringLiteral("Rob"), QStringLiteral("R"), QStringLiteral("Robert Smith")},
        {"leading at sign", hit(QStringLiteral("@home")), QStringLiteral("@home"), QStringLiteral("H"), std::nullopt},
        {"only an at sign", hit(QStringLiteral("@")), QStringLiteral("@"), QStringLiteral("?"), std::nullopt},
        {"empty", hit(QString()), QString(), QStringLiteral("?"), std::nullopt},
        // One grapheme: the letter with its combining accent, and a flag of two code points.
        {"combining mark", hit(QStringLiteral("e\u0301clair")), QStringLiteral("e\u0301clair"),
         QStringLiteral("E\u0301"), std::nullopt},
        {"flag", hit(QStringLiteral("\U0001F1EB\U0001F1F7 trip")), QStringLiteral("\U0001F1EB\U0001F1F7 trip"),
         QStringLiteral("\U0001F1EB\U0001F1F7"), std::nullopt},
        {"stored link markup", hit(QStringLiteral("Call [@Ann](person:p1)")), QStringLiteral("Call @Ann"),
         QStringLiteral("C"), std::nullopt},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(pickers::mentionDisplayName(c.hit), c.name) << c.what;
        // Works on the display name, not on the stored one: Robert Smith matched as "bobby" gets
        // B.
        EXPECT_EQ(pickers::mentionInitial(pickers::mentionDisplayName(c.hit)), c.initial) << c.what;
        EXPECT_EQ(pickers::mentionSecondLine(c.hit), c.second) << c.what;
    }
}

class MentionPopupTest : public ::testing::Test {
protected:
    // Replaces any onChoose in the inputs with one that records ids, so tests may pass an empty
    // one. Later setInputs calls bypass this and must carry the callback over from inputs() if a
    // choice is to be recorded.
    void show(pickers::MentionPopupInputs inputs)
    {
        inputs.onChoose = [this](const SearchResult &chosen) { m_chosen.append(chosen.id); };
        m_popup = std::make_unique<MentionPopup>(std::move(inputs));
        m_popup->resize(m_popup->sizeHint());
        m_popup->show();
        testing_support::processEvents();
    }
    // Reads the highlight from the row model, one flag per row in row order, so it covers what the
    // list is told and not how it is painted.
    [[nodiscard]] QList<bool> highlights() const
    {
        QList<bool> out;
        const pickers::PickerRowModel &model = m_popup->list()->rowModel();
        for (int row = 0; row < model.rowCount(); ++row)
            out.append(model.data(model.index(row), pickers::PickerRowModel::HighlightedRole).toBool());
        return out;
    }

    std::unique_ptr<MentionPopup> m_popup;
    QStringList m_chosen;
    const QList<SearchResult> m_hits{hit(QStringLiteral("Alpha")), hit(QStringLiteral("Beta")),
                                     hit(QStringLiteral("Gamma"))};
};

TEST_F(MentionPopupTest, LoadingWinsOverHitsAndNothingFoundSaysSo)
{
    // The hits are present, yet the loading flag decides the body. Choosing must do nothing here,
    // although index 0 would name a real hit.
    show({m_hits, true, 0, {}, 280});
    EXPECT_TRUE(m_popup->showsLoading());
    m_popup->chooseHighlighted();
    EXPECT_TRUE(m_chosen.isEmpty());

    m_popup->setInputs({m_hits, false, 1, m_popup->inputs().onChoose, 280});
    EXPECT_TRUE(m_popup->showsRows());
    EXPECT_EQ(highlights(), (QList<bool>{false, true, false}));

    // No hits and no loading leaves the third body, a text in place of rows.
    m_popup->setInputs({{}, false, 0, m_popup->inputs().onChoose, 280});
    EXPECT_FALSE(m_popup->showsRows());
    EXPECT_EQ(m_popup->text(), QStringLiteral("No results found"));
    EXPECT_EQ(m_popup->look().title, QStringLiteral("Mention"));
    EXPECT_EQ(m_popup->look().badge, QStringLiteral("@"));
}

TEST_F(MentionPopupTest, ASelectionBeyondTheListHighlightsNothing)
{
    // Index 3 is one past the last of three hits; it is neither clamped to Gamma nor wrapped to
    // Alpha.
    show({m_hits, false, 3, {}, 280});
    EXPECT_EQ(highlights(), (QList<bool>{false, false, false}));
}

TEST_F(MentionPopupTest, AClickOnARowChoosesItsHit)
{
    show({m_hits, false, 0, {}, 280});
    // The rectangle is used in the viewport's coordinates, so the click goes to the viewport and
    // not to the list. Row 2 is clicked while row 0 is highlighted, which shows that the pointer's
    // row wins.
    QTest::mouseClick(m_popup->list()->viewport(), Qt::LeftButton, {}, m_popup->list()->rowRect(2).center());
    EXPECT_EQ(m_chosen, QStringList{QStringLiteral("id-Gamma")});
    // With this policy neither a click nor Tab gives the popup itself the keyboard focus.
    EXPECT_EQ(m_popup->focusPolicy(), Qt::NoFocus);
}

TEST_F(MentionPopupTest, StaysBetweenItsWidthsAndUnderTheOwnersHeight)
{
    QList<SearchResult> many;
    for (int i = 0; i < 8; ++i)
        many.append(hit(QStringLiteral("Hit %1").arg(i)));
    show({many, false, 0, {}, 280});
    EXPECT_EQ(m_popup->cardRect().width(), 320);
    EXPECT_LE(m_popup->cardRect().height(), 280);
    // A new height limit shows in the size hint, and no layout applies it to this top-level
    // widget, so the test resizes again.
    m_popup->setInputs({many, false, 0, {}, 200});
    m_popup->resize(m_popup->sizeHint());
    EXPECT_LE(m_popup->cardRect().height(), 200);
}

} // namespace
