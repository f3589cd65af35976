// The value entry dialog and its parser: the goals' rule, typing, Enter, the note.

#include "app/components/value_entry/ui/value_entry_dialog.h"

#include "tests/app/components/overlay/overlay_fixture.h"
#include "tests/support/event_loop.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace value_entry;
using overlay_testing::HostWindow;

namespace {

class LocaleScope final {
public:
    explicit LocaleScope(const QLocale &locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(m_previous); }

private:
    QLocale m_previous;
};

ValueEntryRequest progressRequest(bool withNote, ValueRule rule = goalValueRule(false))
{
    ValueEntryRequest r;
    r.title = QStringLiteral("Update progress");
    r.confirmLabel = QStringLiteral("Update");
    r.number = {QStringLiteral("New value"), QStringLiteral("3"), QStringLiteral("books")};
    r.validate = std::move(rule);
    if (withNote)
        r.text = ValueFieldInfo{QStringLiteral("Note (optional)"), QString(), std::nullopt};
    return r;
}

} // namespace

TEST(ValueRules, GoalRuleAndParser)
{
    LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    const ValueRule plain = goalValueRule(false);
    const ValueRule percent = goalValueRule(true);
    struct Case {
        const char *text;
        std::optional<const char *> plainMessage;
        std::optional<const char *> percentMessage;
    };
    const Case cases[] = {
        {"", "Enter a value", "Enter a value"},
        {"   ", "Enter a value", "Enter a value"},
        {"abc", "Enter a number", "Enter a number"},
        {"inf", "Enter a number", "Enter a number"},
        {"nan", "Enter a number", "Enter a number"},
        {"1e999", "Enter a number", "Enter a number"},
        {"1,000", "Enter a number", "Enter a number"}, // no thousands separators
        {"-1", "Enter 0 or more", "Enter 0 or more"},
        {"150", std::nullopt, "Enter a value from 0 to 100"},
        {" 42.5 ", std::nullopt, std::nullopt},
        {"100", std::nullopt, std::nullopt},
    };
    const auto asText = [](const std::optional<const char *> &m) {
        return m ? std::optional<QString>(QString::fromLatin1(*m)) : std::nullopt;
    };
    for (const Case &c : cases) {
        EXPECT_EQ(plain(QString::fromLatin1(c.text)), asText(c.plainMessage)) << c.text;
        EXPECT_EQ(percent(QString::fromLatin1(c.text)), asText(c.percentMessage)) << c.text;
    }
    EXPECT_EQ(parseDecimal(QStringLiteral(" 2.25 ")), 2.25);
    EXPECT_EQ(parseDecimal(QStringLiteral("1,5"), QLocale(QLocale::German, QLocale::Germany)), 1.5);
    EXPECT_EQ(parseDecimal(QStringLiteral("1.5"), QLocale(QLocale::German, QLocale::Germany)), 1.5);
}

TEST(ValueEntryDialogs, SubmitsTheTrimmedValueAndNote)
{
    toolkit::motion::ReducedMotionScope noMotion(true);
    struct Case {
        const char *name;
        bool withNote;
        std::function<void(ValueEntryDialog *)> act;
        std::optional<ValueEntryResult> expected;
    };
    const auto type = [](QLineEdit *field, const QString &text) {
        field->selectAll();
        QTest::keyClicks(field, text);
    };
    const Case cases[] = {
        {"a number with spaces around it", false,
         [&](ValueEntryDialog *d) {
             type(d->numberField(), QStringLiteral(" 12 "));
             QTest::keyClick(d->numberField(), Qt::Key_Return);
         },
         ValueEntryResult{12, std::nullopt}},
        {"a note of spaces is no note", true,
         [&](ValueEntryDialog *d) {
             type(d->textField(), QStringLiteral("   "));
             QTest::keyClick(d->textField(), Qt::Key_Return);
         },
         ValueEntryResult{3, std::nullopt}},
        {"Enter in the number moves to the note, Enter there submits", true,
         [&](ValueEntryDialog *d) {
             QTest::keyClick(d->numberField(), Qt::Key_Return);
             EXPECT_TRUE(d->textField()->hasFocus());
             QTest::keyClicks(d->textField(), QStringLiteral(" finished chapter 3 "));
             QTest::keyClick(d->textField(), Qt::Key_Return);
         },
         ValueEntryResult{3, QStringLiteral("finished chapter 3")}},
        {"Cancel", true,
         [](ValueEntryDialog *d) { QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("valueCancel")), Qt::LeftButton); },
         std::nullopt},
    };
    for (const Case &c : cases) {
        HostWindow host;
        QCoro::Task<std::optional<ValueEntryResult>> asked = showValueEntryDialog(host.field, progressRequest(c.withNote));
        auto *dialog = host.stack()->top()->findChild<ValueEntryDialog *>(QStringLiteral("valueEntryDialog"));
        ASSERT_NE(dialog, nullptr) << c.name;
        EXPECT_TRUE(dialog->numberField()->hasFocus()) << c.name;
        c.act(dialog);
        EXPECT_EQ(testing_support::runTask(std::move(asked)), c.expected) << c.name;
    }
}

TEST(ValueEntryDialogs, KeepsTheDialogOpenWithTheMessageUntilTheNumberReads)
{
    toolkit::motion::ReducedMotionScope noMotion(true);
    HostWindow host;
    // A lax rule lets anything through: the dialog's own reading still refuses what is no number.
    QCoro::Task<std::optional<ValueEntryResult>> asked =
        showValueEntryDialog(host.field, progressRequest(false, [](const QString &) { return std::nullopt; }));
    auto *dialog = host.stack()->top()->findChild<ValueEntryDialog *>(QStringLiteral("valueEntryDialog"));
    dialog->numberField()->clear();
    QTest::keyClicks(dialog->numberField(), QStringLiteral("inf"));
    dialog->submit();
    EXPECT_EQ(dialog->errorText(), QStringLiteral("Enter a number"));
    EXPECT_TRUE(host.stack()->top()->isOpen());
    QTest::keyClick(dialog->numberField(), Qt::Key_Backspace);
    EXPECT_EQ(dialog->errorText(), QString());
    dialog->numberField()->clear();
    dialog->submit();
    EXPECT_EQ(dialog->errorText(), QStringLiteral("Enter a number"));
    {
        LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
        QTest::keyClicks(dialog->numberField(), QStringLiteral("1,5"));
        dialog->submit();
    }
    EXPECT_EQ(testing_support::runTask(std::move(asked)), (ValueEntryResult{1.5, std::nullopt}));

    // The goals' own rule shows its messages.
    QCoro::Task<std::optional<ValueEntryResult>> again = showValueEntryDialog(host.field, progressRequest(false));
    dialog = host.stack()->top()->findChild<ValueEntryDialog *>(QStringLiteral("valueEntryDialog"));
    dialog->numberField()->clear();
    dialog->submit();
    EXPECT_EQ(dialog->errorText(), QStringLiteral("Enter a value"));
    QTest::keyClicks(dialog->numberField(), QStringLiteral("-2"));
    EXPECT_EQ(dialog->errorText(), QString());
    dialog->submit();
    EXPECT_EQ(dialog->errorText(), QStringLiteral("Enter 0 or more"));
    host.stack()->top()->dismiss();
    EXPECT_EQ(testing_support::runTask(std::move(again)), std::nullopt);
}
