// A painted list as a screen reader sees it: a row keeps its interface while the rows move round
// it, its index follows it, the row under a point and the current row are found by key.

#include "app/components/interaction/ui/keyed_list_accessible.h"
#include "app/components/interaction/ui/painted_element_accessible.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kPaintedRowHeight = 20;

// PaintedRows of text one under the other, painted by the widget itself.
class PaintedRows final : public QWidget {
public:
    // The order here is the order on screen. Tests assign to it directly, with no signal or update
    // call.
    QStringList keys;
    QString current;

    [[nodiscard]] QRect rectOf(const QString &key) const
    {
        const qsizetype at = keys.indexOf(key);
        // With "c" at index 2 this gives a top of 40 and a height of 20. A key that is not in the
        // list gets an empty rectangle.
        return at < 0 ? QRect() : QRect(0, int(at) * kPaintedRowHeight, width(), kPaintedRowHeight);
    }
};

class PaintedRow final : public interaction::PaintedElementAccessible<PaintedRows> {
public:
    // A row remembers its key and no index, so it stays right when other rows are put in, taken
    // out or moved.
    PaintedRow(PaintedRows *rows, QString key) : PaintedElementAccessible(rows), m_key(std::move(key)) {}
    // The owner is checked first because an interface can be held after the widget is gone. After
    // that a row is valid only while its key is listed.
    bool isValid() const override { return m_owner && m_owner->keys.contains(m_key); }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? m_key : QString(); }
    QRect rect() const override { return m_owner ? onScreen(m_owner, m_owner->rectOf(m_key)) : QRect(); }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override { return {}; }

private:
    void press() override {}
    QString m_key;
};

class RowsAccessible final : public interaction::KeyedListAccessible {
public:
    explicit RowsAccessible(PaintedRows *rows) : KeyedListAccessible(rows) {}

private:
    // The cast holds because the constructor accepts nothing but PaintedRows.
    PaintedRows *rows() const { return static_cast<PaintedRows *>(widget()); }
    // Read afresh on every call, so a test's change to the keys shows in the very next query.
    QStringList rowKeys() const override { return rows()->keys; }
    QString currentKey() const override { return rows()->current; }
    // Builds a new object each time it is called. That child(1) gives the same pointer twice in
    // the tests therefore rests on the base keeping the row it made for a key.
    QAccessibleInterface *makeRow(const QString &key) const override { return new PaintedRow(rows(), key); }
};

struct KeyedStage {
    std::unique_ptr<PaintedRows> rows = std::make_unique<PaintedRows>();
    // Declared after the widget, so it is destroyed before the widget it describes.
    std::unique_ptr<RowsAccessible> list;

    KeyedStage()
    {
        rows->keys = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        rows->resize(200, 3 * kPaintedRowHeight);
        rows->show();
        // EXPECT and not ASSERT, since GoogleTest's fatal checks return from the function and
        // cannot stand in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(rows.get()));
        list = std::make_unique<RowsAccessible>(rows.get());
    }
    [[nodiscard]] QString nameAt(int index) const
    {
        QAccessibleInterface *row = list->child(index);
        return row ? row->text(QAccessible::Name) : QStringLiteral("(none)");
    }
};

TEST(KeyedListAccessible, ARowKeepsItsInterfaceAndItsIndexFollowsItAsTheRowsMove)
{
    KeyedStage stage;
    ASSERT_EQ(stage.list->childCount(), 3);
    QAccessibleInterface *b = stage.list->child(1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->text(QAccessible::Name), "b");
    EXPECT_EQ(stage.list->child(3), nullptr);
    EXPECT_EQ(stage.list->child(-1), nullptr);

    // "b" keeps index 1 while its neighbours change, and "a" moves from 0 to 3, so both a stable
    // and a moved row are covered.
    stage.rows->keys = {QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("new"), QStringLiteral("a")};
    EXPECT_EQ(stage.list->childCount(), 4);
    EXPECT_EQ(stage.list->child(1), b) << "the reader's handle on the row still holds";
    EXPECT_EQ(stage.list->indexOfChild(b), 1);
    EXPECT_EQ(stage.nameAt(0), "c");
    EXPECT_EQ(stage.nameAt(2), "new");
    EXPECT_EQ(stage.list->indexOfChild(stage.list->child(3)), 3);

    stage.rows->keys.removeAll(QStringLiteral("b"));
    EXPECT_EQ(stage.list->indexOfChild(b), -1) << "a row no longer shown has no place";
    EXPECT_EQ(stage.list->childCount(), 3);
}

TEST(KeyedListAccessible, TheRowUnderAPointAndTheCurrentRowAreFoundByKey)
{
    KeyedStage stage;
    // y = 2 × 20 + 5 = 45, inside the third row's 40 to 59. It is mapped to the screen because
    // childAt() takes screen coordinates.
    const QPoint inThird = stage.rows->mapToGlobal(QPoint(10, 2 * kPaintedRowHeight + 5));
    QAccessibleInterface *under = stage.list->childAt(inThird.x(), inThird.y());
    ASSERT_NE(under, nullptr);
    EXPECT_EQ(under->text(QAccessible::Name), "c");

    // The current key is still an empty string here, which matches none of the rows.
    EXPECT_EQ(stage.list->focusChild(), nullptr) << "no current row";
    stage.rows->current = QStringLiteral("b");
    ASSERT_NE(stage.list->focusChild(), nullptr);
    // The very same object as child(1), so a reader does not meet one row under two interfaces.
    EXPECT_EQ(stage.list->focusChild(), stage.list->child(1));
    stage.rows->current = QStringLiteral("gone");
    EXPECT_EQ(stage.list->focusChild(), nullptr) << "a current key that is no row";
}

} // namespace
