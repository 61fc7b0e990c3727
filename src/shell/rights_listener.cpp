#include "shell/rights_listener.h"

namespace {

std::function<void(const QSet<QString>&)>& listener() {
    static std::function<void(const QSet<QString>&)> l;
    return l;
}

}  // namespace

namespace rights_listener {

void set(std::function<void(const QSet<QString>&)> l) {
    listener() = std::move(l);
}

void rights_reloaded(const QSet<QString>& granted) {
    if (listener()) listener()(granted);
}

}  // namespace rights_listener
