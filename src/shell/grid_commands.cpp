/*
 * Carries out the toolbar's grid tools: each command takes the active grid from the host, asks the
 * user through the host's prompts, and leaves the work on rows and columns to grid_tools,
 * chart_rules or collect_recipients. Most commands that need a column get it from grid_and_column
 * and stop when it returns nothing. Search and filter share one set of answers in the shell
 * session, so the text typed in one is passed to the dialog of the other. Outcomes and failure
 * flags are turned into messages here, because grid_tools shows nothing itself.
 */
#include "shell/grid_commands.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPalette>
#include <QPointer>
#include <QTemporaryFile>

#include "library/error_handler.h"
#include "library/session_state.h"
#include "platform/widgets/data_grid.h"
#include "shell/chart_data.h"
#include "shell/data_grid_access.h"
#include "shell/grid_export.h"
#include "shell/grid_tools.h"
#include "shell/main_window_host.h"
#include "shell/recipient_list.h"
#include "shell/shell_state.h"
#include "shell/widget_print_screen.h"

using namespace Qt::Literals::StringLiterals;

// A missing grid ends quietly, while a grid without a chosen column brings the message. Callers
// can therefore just return on nullopt, without a message of their own.
std::optional<std::pair<grid_access*, int>> grid_commands::grid_and_column() {
    grid_access* g = host_.active_grid();
    if (!g) return std::nullopt;
    const auto col = grid_tools::chosen_column(*g);
    if (!col) {
        host_.prompts().message(grid_tools::msg_choose_column());
        return std::nullopt;
    }
    return std::make_pair(g, *col);
}

// The dialog comes back after every run until ask_search answers false, so the user can go on from
// hit to hit: unless option 2 restarts at the first row, a run continues from the row where the
// previous one left the grid.
void grid_commands::search() {
    const auto chosen = grid_and_column();
    if (!chosen) return;
    const auto [g, col] = *chosen;
    if (g->data_mode() != 0 && g->data_mode() != 2) return;
    search_answers& answers = shell_session().search;
    while (true) {
        const bool ok = host_.prompts().ask_search(answers, false);
        // This stands before the test of ok, so the text is prepared and kept even when the dialog
        // was cancelled.
        answers.text = grid_tools::prepare_text(answers.text);
        current_session().search_text = answers.text;  // the dialog offers the prepared text next time
        if (!ok) break;
        // A blank text is prepared to a single space, hence the trim. It asks again, because a
        // text without words would match whatever row comes next.
        if (answers.text.trimmed().isEmpty()) continue;
        if (grid_tools::search(*g, col, answers) == grid_tools::outcome::failed)
            host_.prompts().message(grid_tools::msg_bad_text());
    }
}

// Unlike in search, a blank text is passed on: grid_tools::filter takes it as the wish to see
// every record again.
void grid_commands::filter() {
    if (!host_.toolbar_allowed(u"filter"_s)) return;
    const auto chosen = grid_and_column();
    if (!chosen) return;
    const auto [g, col] = *chosen;
    if (g->data_mode() != 0) return;
    search_answers& answers = shell_session().search;
    while (true) {
        const bool ok = host_.prompts().ask_search(answers, true);
        answers.text = grid_tools::prepare_text(answers.text);
        current_session().search_text = answers.text;
        if (!ok) break;
        if (grid_tools::filter(*g, col, answers) == grid_tools::outcome::failed)
            host_.prompts().message(grid_tools::msg_bad_text());
    }
}

void grid_commands::sort(bool ascending) {
    const auto chosen = grid_and_column();
    if (!chosen) return;
    const auto [g, col] = *chosen;
    // An unbound grid or one without records gives outcome::nothing, which passes without a
    // message.
    if (grid_tools::sort(*g, col, ascending) == grid_tools::outcome::failed)
        host_.prompts().message(grid_tools::msg_problem());
}

void grid_commands::sum() {
    const auto chosen = grid_and_column();
    if (!chosen) return;
    const auto [g, col] = *chosen;
    if (g->data_mode() != 0) return;
    bool failed = false;
    // On failure the total holds what was added before the walk stopped, and it is still shown
    // after the message: 10, 20 and then an empty value show 30.
    const core::exact_total total = grid_tools::column_sum(*g, col, &failed);
    if (failed) host_.prompts().message(grid_tools::msg_sum_problem());
    const QString shown = grid_tools::format_sum(total);
    host_.prompts().show_sum(shown);
    shell_session().sum_tooltip = u" جمع ستون "_s + shown;
    host_.set_control_tooltip(u"sum"_s, shell_session().sum_tooltip);
}

void grid_commands::save_layout() {
    // Only the adapter of a real data_grid widget can save a layout. With another kind of
    // grid_access the cast gives null and the command ends quietly.
    auto* g = dynamic_cast<data_grid_access*>(host_.active_grid());
    if (!g || !g->grid()) return;
    const int number = grid_number(g->name());
    if (number < 1 || number > 8) return;
    // An existing file is found whatever its letter case, so saving again writes to that file and
    // not to a second one beside it.
    const QString file = grid_tools::find_layout_file(current_session().layout_report_folder,
                                                      grid_tools::layout_file_name(host_.active_screen_name(), number));
    const widgets::layout_result r = g->grid()->save_layout(file);
    if (!r.ok) host_.prompts().message(u" الگوي گزارش ذخيره نشد "_s + r.message);
}

void grid_commands::clear_layout() {
    grid_access* g = host_.active_grid();
    if (!g) return;
    const int number = grid_number(g->name());
    if (number < 1 || number > 9) return;
    const QString file = grid_tools::find_layout_file(current_session().layout_report_folder,
                                                      grid_tools::layout_file_name(host_.active_screen_name(), number));
    if (!QFile::exists(file)) return;
    if (!QFile::remove(file)) {
        host_.prompts().message(u" الگوي گزارش حذف نشد "_s + file);
        return;
    }
    // Reached only after the file was removed; with no saved layout, or one that could not be
    // deleted, the screen stays open.
    host_.close_active_screen();
}

void grid_commands::choose_font() {
    auto* g = dynamic_cast<data_grid_access*>(host_.active_grid());
    if (!g || !g->grid()) return;
    // The grid may be destroyed while the font dialog is open. The QPointer then turns null, which
    // the test after the dialog catches before the grid is touched.
    QPointer<widgets::data_grid> grid = g->grid();
    const auto choice = host_.prompts().choose_font(last_font_);
    if (!choice || !grid) return;
    last_font_ = choice;
    grid->setFont(choice->font);
    // The palette is changed as a copy and set back whole, so the grid's other colours stay as
    // they were.
    QPalette p = grid->palette();
    p.setColor(QPalette::Text, choice->color);
    grid->setPalette(p);
}

void grid_commands::chart() {
    grid_access* g = host_.active_grid();
    if (!g) return;
    shell_state& shell = shell_session();
    const std::vector<QString> captions = chart_rules::column_captions(*g);
    // The index runs over chart_captions, so column_captions must return at least that many
    // entries, even for a grid with fewer columns.
    for (size_t i = 0; i < shell.chart_captions.size(); ++i) shell.chart_captions[i] = captions[i];
    QWidget* screen = host_.active_screen();
    shell.chart_title = screen ? screen->windowTitle() : QString();
    const auto req = host_.prompts().ask_chart(captions, shell.chart_title);
    if (!req) return;
    // The choices are stored before the test for equal columns, so they stay in the shell state
    // even when the request is refused.
    shell.chart_rows = req->label_column;
    shell.chart_cols = req->value_column;
    shell.chart_row_limit = req->row_limit;
    shell.chart_title = req->title;
    shell.chart_value_caption = req->value_caption;
    if (req->label_column == req->value_column) {
        host_.prompts().message(chart_rules::msg_same_row_and_column());
        return;
    }
    const chart_data data =
        chart_rules::collect(*g, req->label_column, req->value_column, req->row_limit, req->value_caption);
    // The workbook is the user's to look at and save where he likes: it is written into a file
    // of its own in the user's temporary folder, readable by him alone, which stays while the
    // program runs (the spreadsheet reads it when it opens it) and is removed when it ends,
    // unless he changed it in the spreadsheet.
    QString path;
    {
        // Opening replaces the X's with random characters and creates the file, which reserves the
        // name; fileName gives the real path only after that.
        QTemporaryFile file(QDir(QDir::tempPath()).filePath(u"namodar-XXXXXX.xlsx"_s));
        if (!file.open()) {
            host_.prompts().message(grid_tools::msg_problem());
            return;
        }
        // Without this the file would be deleted at the end of the block. The block itself closes
        // the handle before the workbook is written to the same path.
        file.setAutoRemove(false);
        path = file.fileName();
    }
    QString error;
    if (!chart_rules::write_workbook(data, req->title, path, &error)) {
        // Automatic removal is off by now, so a half-written file must be deleted by hand.
        QFile::remove(path);
        host_.prompts().message(grid_tools::msg_problem());
        return;
    }
    new handed_workbook(path, qApp);
    host_.open_file(path);
}

void grid_commands::send_to_persons(message_kind kind) {
    struct kind_info {
        const char16_t* right;
        recipient_kind list;
        const char16_t* screen;
    };
    // A kind that is neither email nor fax takes the SMS row, so a new message_kind needs its own
    // branch here.
    const kind_info info = kind == message_kind::email
                               ? kind_info{u"MENU_AMKAN_EMAIL", recipient_kind::mail, u"email_form"}
                           : kind == message_kind::fax ? kind_info{u"MENU_AMKAN_FAX", recipient_kind::fax, u"fax_form"}
                                                       : kind_info{u"MENU_AMKAN_SMS", recipient_kind::sms, u"sms_form"};
    if (!current_session().has_right(QString::fromUtf16(info.right))) {
        host_.prompts().notice(u" امکان دسترسي نداريد "_s);
        return;
    }
    if (!host_.prompts().confirm(u" آيا شما مطمئن هستيد ..... ادامه "_s)) return;
    // Override cursors form a stack. Each message below restores the normal cursor first and sets
    // the wait cursor again afterwards, so that the one restore at the end always balances.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    grid_access* g = host_.active_grid();
    const auto col = g ? grid_tools::chosen_column(*g) : std::nullopt;
    db::connection* c = host_.connection();
    if (g && col && c) {
        // The column is recognised by its data field, not by its caption, which may read
        // differently.
        if (g->column(*col).field.compare(u"person_name"_s, Qt::CaseInsensitive) != 0) {
            QApplication::restoreOverrideCursor();
            host_.prompts().message(u" ستون انتخاب شده بايد نام اشخاص باشد ... "_s);
            QApplication::setOverrideCursor(Qt::WaitCursor);
        } else if (g->data_mode() == 0) {
            QWidget* screen = host_.active_screen();
            // The button is optional: on a screen without it, special_sms is simply false.
            auto* special = screen ? qobject_cast<QAbstractButton*>(find_named_child(screen, u"sms_vijeh"_s)) : nullptr;
            recipient_request req;
            req.kind = info.list;
            req.screen_name = host_.active_screen_name();
            req.special_sms = special && special->isChecked();
            req.company = current_session().company;
            req.company_line = current_session().report_line1;
            req.sender_name = sms_sender_name(current_session().program_folder);
            bool failed = false;
            // The list is handed over through the slot of its kind, which must be filled before
            // the screen is opened below.
            recipient_handover(info.list) = collect_recipients(*c, *g, *col, req, &failed);
            if (failed) {
                QApplication::restoreOverrideCursor();
                host_.prompts().message(grid_tools::msg_problem());
                QApplication::setOverrideCursor(Qt::WaitCursor);
            }
        }
    }
    QApplication::restoreOverrideCursor();
    // Once the user has confirmed, the screen opens in every case, also without a grid, a chosen
    // column or a connection.
    host_.open_child(QString::fromUtf16(info.screen));
}
