/*
 * Checks that text typed into an editor survives its closing through a draft store. The editor
 * reads its draft on construction, and its destructor hands the current text to keepDraftOnClose,
 * which defers the store write to a microtask. Tests therefore destroy the editor, call passFrame
 * and only then look at the store. The write counter shows when writes happen and when they are
 * left out.
 */
#include "app/components/lifecycle/ui/draft_keeping.h"

#include "tests/app/components/lifecycle/frames.h"
#include "toolkit/state/units.h"

#include <QLineEdit>
#include <QMap>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

using lifecycle_testing::passFrame;

namespace {

struct Draft {
    QString title;
    QString description;
    friend bool operator==(const Draft &, const Draft &) = default;
};

// A draft store shaped like the application's draft units.
class Drafts final : public toolkit::state::Notifier<QMap<QString, Draft>> {
public:
    // Gives a copy of the draft, or an empty optional for an unknown key, so a missing draft is
    // distinct from a blank one.
    [[nodiscard]] std::optional<Draft> draftOf(const QString &key) const
    {
        const auto it = state().find(key);
        return it == state().end() ? std::nullopt : std::optional<Draft>(*it);
    }
    // Changes a copy of the map and publishes it through setState. Every call counts as a write,
    // even with an equal draft, so leaving out needless writes is up to the caller.
    void putDraft(const QString &key, const Draft &draft)
    {
        auto next = state();
        next.insert(key, draft);
        ++writes;
        setState(std::move(next));
    }
    // An unknown key returns before the counter, so removing nothing is not a write.
    void removeDraft(const QString &key)
    {
        if (!state().contains(key))
            return;
        auto next = state();
        next.remove(key);
        ++writes;
        setState(std::move(next));
    }
    int writes = 0;

protected:
    QMap<QString, Draft> build() override { return {}; }
};

const toolkit::state::NotifierUnit<Drafts> &draftsUnit()
{
    // Static, so each call names the same unit and thus the same store within one container.
    static const toolkit::state::NotifierUnit<Drafts> unit(std::nullopt, toolkit::state::Life::Kept);
    return unit;
}

// An editor that restores its draft when opened and keeps what was typed when it goes away,
// unless it was saved or holds nothing but blanks.
class Editor final : public QWidget {
public:
    // The guard has to outlive the editor: the write is queued while the editor is being
    // destroyed, so the editor cannot serve as its context.
    Editor(toolkit::state::Container &container, QObject *guard, std::optional<QString> id)
        : m_container(container), m_guard(guard), m_key(lifecycle::draftKeyOf(id))
    {
        title = new QLineEdit(this);
        if (auto stored = container.notifier(draftsUnit()).draftOf(m_key))
            title->setText(stored->title);
    }
    // A saved editor returns early and queues nothing. Otherwise the counter must still equal its
    // value at opening, so no test may write to the store while an editor is open.
    ~Editor() override
    {
        if (saved)
            return;
        const Draft current{title->text(), QString()}; // taken before the input goes
        // Left empty, it asks for the stored draft to be removed. A title of three blanks trims to
        // nothing and ends here; any other title is kept untrimmed.
        std::optional<Draft> keep;
        if (!current.title.trimmed().isEmpty())
            keep = current;
        lifecycle::keepDraftOnClose(m_container, m_guard, draftsUnit(), m_key, keep);
        // The store is written only after this removal has finished.
        EXPECT_EQ(m_container.notifier(draftsUnit()).writes, writesAtOpen);
    }
    // A child of the editor, deleted by the QWidget base destructor and so still readable in the
    // body of ~Editor.
    QLineEdit *title;
    bool saved = false;
    int writesAtOpen = 0;

private:
    toolkit::state::Container &m_container;
    QObject *m_guard;
    QString m_key;
};

class DraftKeeping : public ::testing::Test {
protected:
    Drafts &drafts() { return container.notifier(draftsUnit()); }
    std::unique_ptr<Editor> open(std::optional<QString> id = std::nullopt)
    {
        auto editor = std::make_unique<Editor>(container, &guard, std::move(id));
        // Set after construction, so a unit first created by the editor's own read is already
        // counted in.
        editor->writesAtOpen = drafts().writes;
        return editor;
    }

    toolkit::state::Container container;
    // Declared after the container and so destroyed before it, which ends the context of queued
    // writes while the store still exists.
    QObject guard;
};

TEST_F(DraftKeeping, ATitleTypedIntoANewEditorComesBackWhenReopened)
{
    auto editor = open();
    editor->title->setText(QStringLiteral("Run a marathon"));
    editor.reset();
    passFrame();
    ASSERT_TRUE(drafts().draftOf(QStringLiteral("new")));

    auto reopened = open();
    EXPECT_EQ(reopened->title->text(), QStringLiteral("Run a marathon"));
}

TEST_F(DraftKeeping, ABlankCloseRemovesAnOlderDraft)
{
    drafts().putDraft(QStringLiteral("g1"), Draft{QStringLiteral("older"), {}});
    auto editor = open(QStringLiteral("g1"));
    // Replaces the restored "older"; without this the close would keep that title.
    editor->title->setText(QStringLiteral("   "));
    editor.reset();
    passFrame();
    EXPECT_FALSE(drafts().draftOf(QStringLiteral("g1")));
}

TEST_F(DraftKeeping, ASavedEditorKeepsNoDraft)
{
    auto editor = open();
    editor->title->setText(QStringLiteral("Done"));
    editor->saved = true;
    editor.reset();
    passFrame();
    EXPECT_FALSE(drafts().draftOf(QStringLiteral("new")));
}

TEST_F(DraftKeeping, AnEqualStoredDraftIsNotWrittenAgain)
{
    drafts().putDraft(QStringLiteral("new"), Draft{QStringLiteral("same"), {}});
    // Taken after the put, so it is 1, and the close must leave it there: the editor restores
    // "same" and hands back an equal draft.
    const int writes = drafts().writes;
    auto editor = open();
    editor.reset();
    passFrame();
    EXPECT_EQ(drafts().writes, writes);
}

TEST(DraftKeepingLifetime, TheWriteIsSkippedWhenTheUnitOrItsContainerIsGone)
{
    {
        // The container's owner went before the microtask ran.
        auto container = std::make_unique<toolkit::state::Container>();
        auto guard = std::make_unique<QObject>();
        (void)container->notifier(draftsUnit());
        // The unit was created just above, so only the loss of the guard and the container can
        // stop this write.
        lifecycle::keepDraftOnClose(*container, guard.get(), draftsUnit(), QStringLiteral("k"),
                                    std::optional<Draft>(Draft{QStringLiteral("t"), {}}));
        guard.reset();
        container.reset();
        passFrame();
    }
    {
        // A unit that does not exist (any more) is not brought back for the write.
        toolkit::state::Container container;
        QObject guard;
        // Here guard and container stay alive, but nothing has read the unit yet, so the write
        // finds no store and must not create one.
        lifecycle::keepDraftOnClose(container, &guard, draftsUnit(), QStringLiteral("k"),
                                    std::optional<Draft>(Draft{QStringLiteral("t"), {}}));
        passFrame();
        EXPECT_FALSE(container.exists(draftsUnit()));
    }
}

TEST(DraftKeys, OfAnEditorAndOfThePlacement)
{
    EXPECT_EQ(lifecycle::draftKeyOf(std::nullopt), QStringLiteral("new"));
    EXPECT_EQ(lifecycle::draftKeyOf(QStringLiteral("g7")), QStringLiteral("g7"));

    struct Case {
        std::optional<QString> a, b, c;
        QString key;
    };
    // A missing part leaves its place empty but keeps both separators, so "p" alone in the middle
    // gives "|p|" and cannot be mistaken for "p" in another position.
    const Case cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, QStringLiteral("||")},
        {std::nullopt, QStringLiteral("p"), std::nullopt, QStringLiteral("|p|")},
        {QStringLiteral("a"), QStringLiteral("p"), QStringLiteral("s"), QStringLiteral("a|p|s")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(lifecycle::placementDraftKey(c.a, c.b, c.c), c.key);
}

} // namespace
