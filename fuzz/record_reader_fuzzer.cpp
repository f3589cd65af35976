// Arbitrary bytes into the JSON readers of the records that come from the server. A read may
// fail, but must never crash, leak or trip a sanitizer; what reads must write, print and hash.
// Differential: the on-demand text reader and the tree reader get the same text; what the
// on-demand reader reads the tree reader must read to an equal record, and what the tree reader
// refuses the on-demand reader must not read.
#include "app/models/chat.h"
#include "app/models/habit.h"
#include "app/models/note.h"
#include "app/models/record_text.h"
#include "app/models/task.h"

#include <cstdint>

namespace {

template<typename R>
void exercise(const models::Json &json)
{
    if (auto record = models::tryFromJson<R>(json)) {
        const models::Json written = models::toJson(*record);
        (void)models::toString(*record);
        (void)models::hashRecord(*record);
        // What a record writes, it reads back equal.
        auto again = models::tryFromJson<R>(written);
        if (!again || !(*again == *record))
            __builtin_trap();
    }
}

template<typename R>
void compareReaders(std::string_view text)
{
    const std::optional<R> fast = models::readers::onDemand<R>(text);
    std::optional<R> tree;
    try {
        tree = models::readers::tree<R>(text);
    } catch (const models::RecordReadError &) {
    }
    if (fast && (!tree || !(*fast == *tree)))
        __builtin_trap();
    // The entry gives the tree reader's answer whenever the on-demand reader declines.
    if (!fast && tree != models::tryDecode<R>(text))
        __builtin_trap();
}

void compareAll(std::string_view text)
{
    compareReaders<models::Task>(text);
    compareReaders<models::Note>(text);
    compareReaders<models::Habit>(text);
    const auto fastList = models::readers::onDemandList<models::Task>(text);
    if (fastList) {
        try {
            if (!(*fastList == models::readers::treeList<models::Task>(text)))
                __builtin_trap();
        } catch (const models::RecordReadError &) {
            __builtin_trap();
        }
    }
}

void readStreamEvent(const models::Json &json)
{
    try {
        const auto event = models::ChatStreamEvent::fromJson(json);
        (void)models::toString(event);
        (void)models::hashRecord(event);
        if (!(event == event))
            __builtin_trap();
    } catch (const models::RecordReadError &) {
    }
}

void readAll(const models::Json &json)
{
    exercise<models::Task>(json);
    exercise<models::Note>(json);
    exercise<models::Habit>(json);
    readStreamEvent(json);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    compareAll(text);
    const auto json = toolkit::json::tryParse(text);
    if (!json)
        return 0;
    readAll(*json);
    if (json->is_array())
        for (const auto &element : *json) {
            readAll(element);
            compareAll(toolkit::json::dump(element));
        }
    return 0;
}
