/*
 * Draws words from two pools with a generator the caller owns, so the caller's seed decides the
 * text. The Latin pool and its weights are built once, at first use, and shared by later calls; a
 * word's place in the pool sets how often it is drawn.
 */
#pragma once
// Words for the texts of generated accounts: real words first, then made-up ones of two to four
// syllables, drawn by Zipf's law as words of real text are, and a few of other scripts.

#include <random>
#include <string>
#include <vector>

namespace bench {

inline const std::vector<std::string> kLatinWords = {
    "budget",  "review",   "meeting", "report",  "invoice", "garden",  "travel",  "holiday",
    "family",  "doctor",   "project", "launch",  "design",  "server",  "backup",  "kitchen",
    "market",  "quarter",  "planning", "weekly", "monthly", "summary", "contract", "client",
    "letter",  "birthday", "present", "renew",   "insurance", "tax",   "return",  "office",
    "cleaning", "grocery", "recipe",  "dinner",  "friends", "school",  "homework", "library",
    "book",    "article",  "draft",   "publish", "podcast", "video",   "camera",  "photo",
    "album",   "concert",  "ticket",  "flight",  "hotel",   "booking", "visa",    "passport",
    "bank",    "transfer", "payment", "salary",  "pension", "savings", "dentist", "checkup",
    "running", "training", "workout", "yoga",    "bicycle", "repair",  "car",     "service",
    "email",   "calendar", "schedule", "deadline", "feedback", "interview", "hiring", "onboard",
};
inline const std::vector<std::string> kOtherWords = {
    "встреча", "отчёт",  "бюджет", "праздник", "σύσκεψη", "προϋπολογισμός", "会議室", "予算",
    "報告書",  "打ち合わせ", "ประชุม", "งบประมาณ", "회의", "예산",  "ёлка",   "café",
};

inline const std::vector<std::string> &latinWords()
{
    // The real words stay in front because position is rank: "budget" has weight 1, "review" 1/2,
    // and the first made-up word, after 80 real ones, 1/81. More than half of all draws are thus
    // real words.
    static const std::vector<std::string> made = [] {
        std::vector<std::string> all = kLatinWords;
        const char *syllables[] = {"ka", "lo", "mi", "ter", "sa", "vin", "du", "pre", "no", "ral",
                                   "bi", "ste", "fo", "gan", "ul", "re", "tis", "ma", "cor", "pel"};
        // A seed of its own keeps the pool the same whatever generator the caller passes to
        // words().
        std::mt19937 random(3);
        while (all.size() < 4000) {
            std::string word;
            // The remainder is 0, 1 or 2, which gives 2, 3 or 4 syllables. Repeats aren't filtered
            // out, so the 4000 entries needn't all differ.
            for (int n = 2 + int(random() % 3); n > 0; --n)
                word += syllables[random() % 20];
            all.push_back(word);
        }
        return all;
    }();
    return made;
}

// `count` words joined by spaces: Zipf-drawn Latin ones, or other scripts' when not `latin`.
inline std::string words(std::mt19937 &random, int count, bool latin = true)
{
    if (!latin) {
        std::string out;
        // These are drawn evenly, without ranks. A count of 0 gives an empty string, here and
        // below.
        for (int i = 0; i < count; ++i)
            out += (out.empty() ? "" : " ") + kOtherWords[random() % kOtherWords.size()];
        return out;
    }
    static std::discrete_distribution<std::size_t> zipf = [] {
        std::vector<double> weights;
        // Ranks start at 1 to avoid dividing by zero, while the distribution returns indexes from
        // 0: index 0 is rank 1.
        for (std::size_t rank = 1; rank <= latinWords().size(); ++rank)
            weights.push_back(1.0 / double(rank));
        return std::discrete_distribution<std::size_t>(weights.begin(), weights.end());
    }();
    std::string out;
    for (int i = 0; i < count; ++i) {
        if (!out.empty())
            out += ' ';
        out += latinWords()[zipf(random)];
    }
    return out;
}

} // namespace bench
