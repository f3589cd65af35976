// How a window's argument string reads, and its written form.

#include "app/features/secondary_windows/state/window_arguments.h"

#include <gtest/gtest.h>

namespace {

using secondary_windows::SecondaryWindowKind;
using secondary_windows::WindowArguments;
using toolkit::json::Json;

// The kind alone decides whether a string is accepted: without a known one the result is nullopt.
// The other keys are lenient, so a missing or mistyped alwaysOnTop reads as false and a payload
// that is not an object reads as an empty one.
TEST(WindowArguments, ReadsOnlyAnObjectOfAKnownKind)
{
    struct Case {
        const char *name;
        const char *argument;
        std::optional<WindowArguments> expected;
    };
    // Also expected for the mistyped rows. An alwaysOnTop of 1 or "true" must give false, so a
    // parser that converts numbers or texts to booleans fails here.
    const WindowArguments plain{SecondaryWindowKind::scratchPad, false, Json::object()};
    const WindowArguments onTop{SecondaryWindowKind::scratchPad, true, Json::object()};
    const WindowArguments withPayload{SecondaryWindowKind::scratchPad, true, Json{{"noteId", "n1"}}};
    const Case cases[] = {
        {"only the kind", R"({"kind":"scratch_pad"})", plain},
        {"everything", R"({"kind":"scratch_pad","alwaysOnTop":true,"payload":{"noteId":"n1"}})",
         withPayload},
        {"keys in another order", R"({"payload":{},"alwaysOnTop":true,"kind":"scratch_pad"})", onTop},
        {"always on top as text", R"({"kind":"scratch_pad","alwaysOnTop":"true"})", plain},
        {"always on top as a number", R"({"kind":"scratch_pad","alwaysOnTop":1})", plain},
        {"always on top null", R"({"kind":"scratch_pad","alwaysOnTop":null})", plain},
        {"payload a list", R"({"kind":"scratch_pad","payload":[1,2]})", plain},
        {"payload text", R"({"kind":"scratch_pad","payload":"x"})", plain},
        {"another kind", R"({"kind":"quick_capture"})", std::nullopt},
        {"the kind's enum name", R"({"kind":"scratchPad"})", std::nullopt},
        {"kind not a text", R"({"kind":1})", std::nullopt},
        {"no kind", R"({"alwaysOnTop":true})", std::nullopt},
        {"a list", R"([{"kind":"scratch_pad"}])", std::nullopt},
        {"a bare text", R"("scratch_pad")", std::nullopt},
        {"not JSON", "scratch_pad", std::nullopt},
        {"cut short", R"({"kind":"scratch_pad")", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both sides are optionals, so a refusal and a wrong record fail the same comparison, and
        // the remaining rows still run.
        EXPECT_EQ(WindowArguments::parse(QString::fromUtf8(c.argument)), c.expected);
    }
}

TEST(WindowArguments, WritesItsKeysInOrderAndReadsBackTheSame)
{
    // The payload names b before a on purpose: a writer that sorts its keys would put a first and
    // fail the exact text comparison below.
    const WindowArguments arguments{SecondaryWindowKind::scratchPad, true,
                                    Json{{"b", 1}, {"a", "two"}}};
    EXPECT_EQ(arguments.toJson(),
              QStringLiteral(R"({"kind":"scratch_pad","alwaysOnTop":true,"payload":{"b":1,"a":"two"}})"));
    EXPECT_EQ(WindowArguments::parse(arguments.toJson()), arguments);
    // A default-made record still writes all three keys, with false and {} spelled out instead of
    // left off.
    EXPECT_EQ(WindowArguments{}.toJson(),
              QStringLiteral(R"({"kind":"scratch_pad","alwaysOnTop":false,"payload":{}})"));
}

TEST(WindowArguments, KindsByWireName)
{
    EXPECT_EQ(secondary_windows::kindFromWire(QStringLiteral("scratch_pad")),
              SecondaryWindowKind::scratchPad);
    // The match is case-sensitive; a name differing just in capitals is unknown.
    EXPECT_EQ(secondary_windows::kindFromWire(QStringLiteral("Scratch_Pad")), std::nullopt);
    // A null string is an unknown kind too, and gives nullopt instead of a default kind.
    EXPECT_EQ(secondary_windows::kindFromWire(QString()), std::nullopt);
    EXPECT_EQ(secondary_windows::wireName(SecondaryWindowKind::scratchPad),
              QStringLiteral("scratch_pad"));
}

} // namespace
