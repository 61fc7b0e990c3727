#pragma once

#include <utility>

#include <QString>
#include <optional>

#include "shell/shell_prompts.h"

class main_window_host;

// The toolbar's grid tools on the active screen's grid: search, filter, sort, column sum, saved
// grid layouts, grid font, chart, and messages to the persons of the grid.
class grid_access;

class grid_commands {
public:
    explicit grid_commands(main_window_host& host) : host_(host) {}

    void search();
    void filter();
    void sort(bool ascending);
    void sum();
    void save_layout();
    void clear_layout();
    void choose_font();
    void chart();
    enum class message_kind { email, fax, sms };
    void send_to_persons(message_kind kind);

private:
    // The active grid and the column its user chose; without a chosen column the user is told
    // to choose one and nothing is returned.
    std::optional<std::pair<grid_access*, int>> grid_and_column();

    main_window_host& host_;
    std::optional<font_choice> last_font_;
};
