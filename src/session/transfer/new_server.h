#pragma once

#include "session/transfer/transfer_screen.h"


namespace widgets {
class lookup_combo;
}

namespace session::transfer {

// Transfer of the session company's base data into a company of a fiscal-year database on
// another server. The target is reached over a connection of its own, with the login the
// installation's settings keep for that server; nothing is registered on either server.
class new_server : public transfer_screen {
    Q_OBJECT
public:
    explicit new_server(session_state& s, QWidget* parent = nullptr);

    widgets::lookup_combo* server_box() const { return mnew_server_; }
    QLineEdit* year_box() const { return mnew_year_; }
    widgets::lookup_combo* company_list() const { return list_company_; }
    // Fills the company list from the target database (what opening the list does).
    void fill_companies();

protected:
    void run_action() override;

private:
    struct target {
        db::connection_params server;
        int year = 0;
    };
    // The target server and the typed year, checked: the year's database must exist there.
    // Nothing when the server cannot be reached (the notice has been shown).
    std::optional<target> checked_target(bool for_list);

    widgets::lookup_combo* mnew_server_;
    QLineEdit* mnew_year_;
    widgets::lookup_combo* list_company_;
    QLineEdit* new_active_company_;
};

}  // namespace session::transfer
