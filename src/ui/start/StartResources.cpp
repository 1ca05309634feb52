#include "ui/start/StartResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitStartResources() {
    Q_INIT_RESOURCE(start);
}

namespace nomenta {

void EnsureStartPictures() {
    static const bool registered = [] {
        InitStartResources();
        return true;
    }();
    (void)registered;
}

} // namespace nomenta
