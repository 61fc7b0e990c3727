/*
 * Keeps one slot per kind of message for the whole program, through which screens pass items and
 * callbacks without knowing each other. The slots are function-local statics made at first use, so
 * they need no set-up. A later write replaces what a slot held.
 */
#include "library/cartable_link.h"

namespace cartable_link {

namespace {

std::optional<item>& pending_item() {
    static std::optional<item> i;
    return i;
}

std::function<void(qint64, const QString&)>& listener() {
    static std::function<void(qint64, const QString&)> l;
    return l;
}

}  // namespace

void hand_over(const item& i) {
    pending_item() = i;
}

std::optional<item> take(int kind) {
    std::optional<item>& pending = pending_item();
    if (!pending || pending->kind != kind) return std::nullopt;
    // Moving the item out leaves the optional filled, so the reset is what makes a second take
    // return nothing.
    item out = std::move(*pending);
    pending.reset();
    return out;
}

namespace {
std::function<std::optional<item>()>& selection_source() {
    static std::function<std::optional<item>()> s;
    return s;
}
}  // namespace

void set_selection_source(std::function<std::optional<item>()> source) {
    selection_source() = std::move(source);
}

std::optional<item> selected() {
    if (!selection_source()) return std::nullopt;
    return selection_source()();
}

std::optional<item> referral_for(int kind, qint64 document) {
    // A handed-over item is matched by kind alone; the document is compared only for the selected
    // row.
    if (std::optional<item> handed = take(kind)) return handed;
    std::optional<item> row = selected();
    if (!row || row->kind != kind || row->document != document) return std::nullopt;
    return row;
}

void set_answer_listener(std::function<void(qint64, const QString&)> l) {
    listener() = std::move(l);
}

void answered(qint64 inbox, const QString& answer) {
    if (listener()) listener()(inbox, answer);
}

bool cartable_open() {
    // Open means that a listener is set, so this turns false again only when an empty function is
    // passed to set_answer_listener.
    return static_cast<bool>(listener());
}

document_referral& pending_document() {
    static document_referral d;
    return d;
}

report_referral& pending_report() {
    static report_referral r;
    return r;
}

}  // namespace cartable_link
