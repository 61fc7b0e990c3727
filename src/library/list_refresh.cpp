#include "library/list_refresh.h"

#include <utility>

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <memory>

#include "library/lookup_catalogue.h"
#include "library/screen_guard.h"
#include "platform/widgets/grid_drop_down.h"

QString list_desc_stamp() {
    return QStringLiteral("list_desc");
}
QString coded_list_stamp() {
    return QStringLiteral("list_group");
}
QString nature_list_stamp() {
    return QStringLiteral("stock_in_out");
}

namespace {

// The session's stamp check of the list's table, and the move of that stamp the box was filled at.
struct stamp_watch {
    session_state* session = nullptr;
    QString table;
    quint64 seen = 0;

    // Compares the table's stamp with the session's (which takes a moved stamp for every screen);
    // true when the box was filled before the session's last move of it. A stamp that cannot be
    // read counts as moved: the list is read again rather than shown stale.
    bool moved() {
        if (!session || !session->conn) return false;
        try {
            const quint64 now = session_lists::of(*session->conn).check(*session->conn, session->company, table);
            return std::exchange(seen, now) != now;
        } catch (...) {
            seen = 0;
            return true;
        }
    }
};

class drop_down_watch : public QObject {
public:
    drop_down_watch(QComboBox* box, stamp_watch w, std::function<void(QComboBox*)> fill, bool first)
        : QObject(box), box_(box), watch_(std::move(w)), fill_(std::move(fill)), first_(first) {}

    void refill_if_moved() {
        if (!box_ || busy_) return;
        busy_ = true;
        guarded(box_, box_->objectName(), [this] {
            const bool first = std::exchange(first_, false);
            if (!watch_.moved() && !first) return;
            const QString typed = box_->currentText();
            const bool editable = box_->isEditable();
            const QSignalBlocker quiet(box_);
            fill_(box_);
            const int at = box_->findText(typed);
            box_->setCurrentIndex(at);
            if (editable) box_->setEditText(typed);
        });
        busy_ = false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        bool opens = false;
        if (e->type() == QEvent::MouseButtonPress && watched == box_) {
            opens = static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton;
        } else if (e->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(e);
            opens = k->key() == Qt::Key_F4 || ((k->key() == Qt::Key_Down || k->key() == Qt::Key_Up) &&
                                               (k->modifiers() & Qt::AltModifier));
        }
        if (opens) refill_if_moved();
        return QObject::eventFilter(watched, e);
    }

private:
    QPointer<QComboBox> box_;
    stamp_watch watch_;
    std::function<void(QComboBox*)> fill_;
    bool first_ = false;  // the next drop-down fills the box whatever the stamp
    bool busy_ = false;
};

stamp_watch start_watch(session_state& session, const QString& table) {
    stamp_watch w;
    w.session = &session;
    w.table = table;
    w.moved();  // the box's entries are those of the stamp seen now
    return w;
}

}  // namespace

void refill_on_drop_down(QComboBox* box, session_state& session, const QString& table,
                         std::function<void(QComboBox* box)> fill, bool fill_now, bool fill_at_first_drop_down) {
    if (!box || !fill) return;
    if (fill_now) fill(box);
    auto* watch = new drop_down_watch(box, start_watch(session, table), std::move(fill), fill_at_first_drop_down);
    box->installEventFilter(watch);
    if (box->lineEdit()) box->lineEdit()->installEventFilter(watch);
}

void refill_on_drop_down(widgets::grid_drop_down* list, session_state& session, const QString& table,
                         std::function<void()> fill) {
    if (!list || !fill) return;
    auto watch = std::make_shared<stamp_watch>(start_watch(session, table));
    QObject::connect(list, &widgets::grid_drop_down::opened, list, [watch, fill, list] {
        try {
            if (watch->moved()) {
                fill();
                list->reset();
            }
        } catch (...) {
            // A list that cannot be read again keeps the entries it had.
        }
    });
}
