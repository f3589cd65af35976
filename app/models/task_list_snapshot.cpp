/*
 * Hashes a task list by its ids alone, so two lists with the same ids but other differences in
 * their tasks collide, and equality has to tell them apart.
 */
#include "app/models/task_list_snapshot.h"

namespace models {

std::size_t qHash(const TaskListSnapshot &snapshot, std::size_t seed)
{
    std::size_t h = hashCombine(seed, 0x7a);
    for (const Task &task : snapshot.tasks)
        h = hashCombine(h, qHash(task.id));
    return h;
}

} // namespace models
