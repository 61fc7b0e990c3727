#pragma once

#include <QString>

#include "masterdata/master_context.h"

// The persons settings of a company (`file_setup`): the code width and whether inactive
// persons are left out of the shared pick list.
namespace masterdata::persons {

struct person_settings {
    int serial_width = 5;
    bool active_only = false;
};

class person_settings_store {
public:
    explicit person_settings_store(master_context ctx) : ctx_(std::move(ctx)) {}

    // Reads the company's row, inserting one with the defaults when it has none.
    person_settings open();
    // Reads without inserting: the defaults when the company has no row.
    person_settings read();
    // The width the box may keep: a company that has persons keeps `loaded_width`.
    QString width_after_edit(const QString& typed, int loaded_width);
    // Writes both options (the width from the box's text: empty gives 0).
    void save(const QString& width_text, bool active_only);

private:
    db::connection& c() { return *ctx_.conn; }
    master_context ctx_;
};

}  // namespace masterdata::persons
