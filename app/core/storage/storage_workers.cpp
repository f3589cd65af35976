#include "app/core/storage/storage_workers.h"

#include <QThreadPool>

namespace storage {

QThreadPool &storageWorkers()
{
    static QThreadPool *const pool = [] {
        auto *p = new QThreadPool; // never destroyed: idle threads end with the process
        p->setMaxThreadCount(2);
        p->setExpiryTimeout(-1);
        return p;
    }();
    return *pool;
}

} // namespace storage
