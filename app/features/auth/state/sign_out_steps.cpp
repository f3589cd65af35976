/*
 * Keeps one process-wide, mutex-guarded list of labelled steps that addSignOutStep fills and
 * signOutSteps hands out as a copy.
 */
#include "app/features/auth/state/sign_out_steps.h"

#include <mutex>

namespace auth {

namespace {

struct SignOutEntry {
    QString label;
    SignOutStep step;
};

struct SignOutRegistry {
    std::mutex lock;
    std::vector<SignOutEntry> entries;
};

SignOutRegistry &signOutRegistry()
{
    static SignOutRegistry instance;
    return instance;
}

} // namespace

void addSignOutStep(const QString &label, SignOutStep step)
{
    SignOutRegistry &r = signOutRegistry();
    const std::lock_guard guard(r.lock);
    for (SignOutEntry &entry : r.entries)
        if (entry.label == label) {
            // Replaced in its slot: with A and B stored, adding A again leaves it ahead of B.
            entry.step = std::move(step);
            return;
        }
    r.entries.push_back(SignOutEntry{label, std::move(step)});
}

std::vector<SignOutStep> signOutSteps()
{
    SignOutRegistry &r = signOutRegistry();
    const std::lock_guard guard(r.lock);
    // Copied under the lock, so steps run without it and may themselves call addSignOutStep.
    std::vector<SignOutStep> steps;
    steps.reserve(r.entries.size());
    for (const SignOutEntry &entry : r.entries)
        steps.push_back(entry.step);
    return steps;
}

} // namespace auth
