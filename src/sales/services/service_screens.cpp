/*
 * Ties eight text keys to small functions, each of which builds one screen with new and hands it
 * the session and the widget p. The code constructs no screen itself while registering; that work
 * waits in the lambdas until one is called.
 */
#include "sales/services/service_screens.h"

#include "library/screen_registry.h"
#include "library/session_state.h"
#include "sales/services/sale_pas_barg.h"
#include "sales/services/sale_pas_doreh.h"
#include "sales/services/sale_pas_person.h"
#include "sales/services/sale_pas_request.h"
#include "sales/services/service_book_screens.h"

namespace services {

// current_session() is called inside each lambda, so a screen gets the session in force when it is
// built, not the one at registration. The lambdas capture nothing and so stay valid after this
// function returns.
void register_service_screens() {
    screen_registry::add(QStringLiteral("sale_pas_request"),
                         [](QWidget* p) { return new sale_pas_request(current_session(), p); });
    screen_registry::add(QStringLiteral("sale_pas_barg"),
                         [](QWidget* p) { return new sale_pas_barg(current_session(), p); });
    screen_registry::add(QStringLiteral("sale_pas_barg_final"),
                         [](QWidget* p) { return new sale_pas_barg_final(current_session(), p); });
    screen_registry::add(QStringLiteral("sale_pas_doreh"),
                         [](QWidget* p) { return new sale_pas_doreh(current_session(), p); });
    screen_registry::add(QStringLiteral("sale_pas_person"),
                         [](QWidget* p) { return new sale_pas_person(current_session(), p); });
    screen_registry::add(QStringLiteral("sale_book_pas"),
                         [](QWidget* p) { return new sale_book_pas(current_session(), p); });
    screen_registry::add(QStringLiteral("sale_book_pas_request"),
                         [](QWidget* p) { return new sale_book_pas_request(current_session(), p); });
    screen_registry::add(QStringLiteral("sale_book_pas_doreh"),
                         [](QWidget* p) { return new sale_book_pas_doreh(current_session(), p); });
}

}  // namespace services
