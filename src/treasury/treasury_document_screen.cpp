#include "treasury/treasury_document_screen.h"

#include <QEvent>
#include <QLineEdit>
#include <QTabWidget>

#include "library/session_state.h"
#include "treasury/cash/cash_store.h"
#include "treasury/treasury_screen_parts.h"

namespace treasury {

treasury_document_screen::treasury_document_screen(session_state& session, int kind, QWidget* parent)
    : documents::document_screen(session, QStringLiteral("MENU_NAGAD_UPDATEABLE"),
                                 QStringLiteral("MENU_NAGAD_DELETEABLE"), parent),
      kind_(kind) {}

void treasury_document_screen::read_scope(bool review, const std::function<bool(const account_choice&)>& offered) {
    const treasury_context ctx = treasury_context::from(session());
    if (!review) scope_ = cash_store(ctx).scope_of(kind_, session().user_name);
    for (const account_choice& a : cheque_store(ctx).accounts())
        if (scope_.bank == 0 || offered(a)) accounts_.push_back(a);
}

void treasury_document_screen::open_at(qint64 open_serial) {
    guarded(objectName(), [this, open_serial] {
        show_serial(open_serial != 0 ? std::optional<qint64>(open_serial) : last_serial());
        if (mode() != screen_mode::shown && open_serial != 0) show_serial(last_serial());
    });
    document_tabs()->setCurrentIndex(0);
}

void treasury_document_screen::follow_amount_focus(QObject* watched, QEvent* e, QLineEdit* money, QLineEdit* currency,
                                                   QLineEdit* rate) {
    if ((e->type() != QEvent::FocusIn && e->type() != QEvent::FocusOut) ||
        (watched != money && watched != currency && watched != rate))
        return;
    auto* box = static_cast<QLineEdit*>(watched);
    quietly([&] {
        reformat_amount_box(box,
                            box == currency ? amount_kind::currency
                            : box == money  ? amount_kind::money
                                            : amount_kind::rate,
                            e->type() == QEvent::FocusIn);
    });
}

QString treasury_document_screen::delete_question_text() const {
    return treasury_delete_question();
}

}  // namespace treasury
