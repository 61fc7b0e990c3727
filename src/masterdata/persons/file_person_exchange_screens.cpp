/*
 * Two dialogs that move persons between a company and a folder of exchange files, one writing and
 * the other reading. Both work in two steps over a set held in the dialog: the calculate button
 * fills the set and shows its persons in the grid, and the update button then works from that held
 * set, not from the grid. The update step stops with a message while the set has no persons. The
 * data work is left to person_exchange; the code here asks the questions, shows waiting and
 * progress, and turns the exceptions of these steps into prompts.
 */
#include "masterdata/persons/file_person_exchange_screens.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "library/find_file.h"
#include "library/record_screen.h"
#include "library/show_form.h"
#include "library/work_progress.h"
#include "masterdata/screen_prompts.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/named_controls.h"
#include "library/input_checks.h"
#include "platform/widgets/button_pictures.h"

namespace masterdata::persons {

namespace {

// The wait cursor for the length of a long step.
struct busy {
    busy() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    // Qt keeps override cursors on a stack, so each one set needs exactly one restore. Doing it in
    // the destructor covers early returns and exceptions too: unwinding ends the object before a
    // catch block runs, so an error box there has the normal cursor.
    ~busy() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

// Opens with the default range in the two boxes but selects nothing itself; selection_ stays
// without persons until select() has run.
file_person_export::file_person_export(session_state& s, QWidget* parent)
    : QDialog(parent), session_(s), exchange_(master_context::from(s)) {
    setObjectName(QStringLiteral("file_person_export"));
    setWindowTitle(QStringLiteral("انتقال اطلاعات اشخاص تجاري"));
    set_placement(this, {0});  // centred, at the top
    setLayoutDirection(Qt::RightToLeft);
    auto* form = new QFormLayout(this);
    mserial1_ = new QLineEdit(this);
    mserial1_->setObjectName(QStringLiteral("mserial1"));
    mserial2_ = new QLineEdit(this);
    mserial2_->setObjectName(QStringLiteral("mserial2"));
    for (QLineEdit* e : {mserial1_, mserial2_})
        filter_number_keys(e);
    auto* range = new QHBoxLayout;
    range->addWidget(mserial1_);
    QPushButton* to = widgets::push_button(this, "SSCommand1", QStringLiteral("تا"));
    range->addWidget(to);
    range->addWidget(mserial2_);
    form->addRow(QStringLiteral("از سريال"), range);
    grid_ = new widgets::data_grid(this);
    grid_->setObjectName(QStringLiteral("SSDBGrid1"));
    grid_->set_read_only(true);
    form->addRow(grid_);
    auto* buttons = new QHBoxLayout;
    QPushButton* calc = widgets::push_button(this, "m_calc", QStringLiteral("محاسبه"));
    QPushButton* update = widgets::push_button(this, "update", QStringLiteral("ذخيره بصورت XML"));
    widgets::show_list_picture(calc, {"ImageList1", 6});
    widgets::show_list_picture(update, {"ImageList1", 21});
    buttons->addWidget(calc);
    buttons->addWidget(update);
    form->addRow(buttons);
    // The leading :: is needed: inside the class the plain name means this member, and the
    // function would call itself without end.
    choose_folder = [this] {
        return ::choose_folder(this, session_);
    };
    // Narrows the range to a single code: with 120 in the first box, the second becomes 120 as
    // well.
    connect(to, &QPushButton::clicked, this, [this] { mserial2_->setText(mserial1_->text()); });
    connect(calc, &QPushButton::clicked, this, [this] { select(); });
    connect(grid_, &widgets::data_grid::row_column_changed, this, [this] { show_position(); });
    connect(update, &QPushButton::clicked, this, [this] {
        if (selection_.persons().empty()) {
            prompts().notice(this, QStringLiteral(" اطلاعاتي مشخص نشده است ... "));
            return;
        }
        // Goes through the member at the time of the click, so a function put there after
        // construction is the one used. An empty answer means no folder was chosen, and nothing is
        // written.
        const QString folder = choose_folder();
        if (!folder.isEmpty()) write_to(folder);
    });
    // The grid takes its saved layout at opening (or saves its present one), and again at each
    // selection once it has the persons' columns.
    use_saved_grid_layout(session_.layout_report_folder, grid_, QStringLiteral("file_person_export.grd"));
    // Caught here so that a failure to find the range still leaves a usable dialog, with empty
    // boxes to type into.
    try {
        const auto [lo, hi] = exchange_.default_range();
        mserial1_->setText(lo);
        mserial2_->setText(hi);
    } catch (...) {
        prompts().error(this, std::current_exception(), QStringLiteral("file_person_export"));
    }
}

// Replaces the held set with the persons of the typed range. When the exchange throws, the
// assignment has not happened, so the earlier set and its rows in the grid both stay.
void file_person_export::select() {
    try {
        busy b;
        selection_ = exchange_.select(mserial1_->text(), mserial2_->text());
        grid_->fill(selection_.persons());
        use_saved_grid_layout(session_.layout_report_folder, grid_, QStringLiteral("file_person_export.grd"));
        show_position();
    } catch (...) {
        prompts().error(this, std::current_exception(), QStringLiteral("m_calc"));
    }
}

// The main window's record boxes follow the grid's current row while it has rows.
void file_person_export::show_position() {
    // A grid with rows but no current one answers a negative row, which is shown as position 0: 40
    // rows and row -1 give count 40, position 0.
    if (grid_->row_count() > 0) show_record_position(grid_->row_count(), std::max(0, grid_->current_row()));
}

// Writes the set of the last selection, even when the range boxes have been edited since. The user
// is asked first, and a no leaves the folder untouched.
void file_person_export::write_to(const QString& folder) {
    try {
        if (!prompts().yes_no(this, QStringLiteral(" آيا شما مطمئن هستيد اطلاعات قبلي پاك ميگردد ..... ادامه ")))
            return;
        busy b;
        exchange_.write(selection_, folder);
        prompts().notice(this, person_exchange::written_notice(folder));
    } catch (const refusal& e) {
        // A refusal carries its own text for the user and is shown as a plain notice; other
        // exceptions go to the error prompt with the name of the button.
        prompts().notice(this, e.message());
    } catch (...) {
        prompts().error(this, std::current_exception(), QStringLiteral("update"));
    }
}

// Neither option is checked at opening, so the user has to choose between new persons only and all
// persons before import() goes on.
file_person_import::file_person_import(session_state& s, QWidget* parent)
    : QDialog(parent), session_(s), exchange_(master_context::from(s)) {
    setObjectName(QStringLiteral("file_person_import"));
    setWindowTitle(QStringLiteral("دريافت اطلاعات اشخاص تجاري"));
    set_placement(this, {0});  // centred, at the top
    setLayoutDirection(Qt::RightToLeft);
    auto* form = new QFormLayout(this);
    file_path_ = new QLineEdit(this);
    file_path_->setObjectName(QStringLiteral("file_path"));
    auto* path = new QHBoxLayout;
    path->addWidget(file_path_);
    QPushButton* find = widgets::push_button(this, "mfind12", QStringLiteral("انتخاب"));
    widgets::show_list_picture(find, {"scanner", 1});
    path->addWidget(find);
    form->addRow(path);
    grid_ = new widgets::data_grid(this);
    grid_->setObjectName(QStringLiteral("SSDBGrid1"));
    grid_->set_read_only(true);
    form->addRow(grid_);
    option1_ = new QRadioButton(QStringLiteral("فقط اشخاص جديد منتقل گردند"), this);
    option1_->setObjectName(QStringLiteral("SSOption1"));
    option2_ = new QRadioButton(QStringLiteral("كليه اشخاص منتقل گردند"), this);
    option2_->setObjectName(QStringLiteral("SSOption2"));
    form->addRow(option1_);
    form->addRow(option2_);
    auto* buttons = new QHBoxLayout;
    QPushButton* calc = widgets::push_button(this, "m_calc", QStringLiteral("محاسبه"));
    QPushButton* update = widgets::push_button(this, "update", QStringLiteral("ذخيره بصورت سند"));
    widgets::show_list_picture(calc, {"ImageList1", 6});
    widgets::show_list_picture(update, {"ImageList1", 21});
    buttons->addWidget(calc);
    buttons->addWidget(update);
    form->addRow(buttons);
    connect(find, &QPushButton::clicked, this, [this] {
        const QString f = ::choose_folder(this, session_);
        // A cancelled choice keeps the path already in the box. Choosing a folder only fills the
        // box; the files are read when the preview is asked for.
        if (f.isEmpty()) return;
        file_path_->setText(f);
    });
    connect(calc, &QPushButton::clicked, this, [this] { preview(); });
    connect(grid_, &widgets::data_grid::row_column_changed, this, [this] { show_position(); });
    connect(update, &QPushButton::clicked, this, [this] { import(); });
    // As the export grid: the saved layout at opening and at each preview.
    use_saved_grid_layout(session_.layout_report_folder, grid_, QStringLiteral("file_person_import.grd"));
}

void file_person_import::preview() {
    try {
        busy b;
        // A folder refused (none named, a file missing) leaves the earlier preview on screen; once
        // the files are read the earlier preview is gone, whatever they hold.
        exchange_.check_folder(file_path_->text());
        grid_->clear_rows();
        // Emptied before the read, because a read that throws never reaches the assignment below;
        // the old set would otherwise stay ready for import behind a cleared grid.
        preview_ = {};
        preview_ = exchange_.read(file_path_->text());
        grid_->fill(preview_.persons());
        // The saved layout once the grid has the persons' columns, and the record boxes on the
        // current row.
        use_saved_grid_layout(session_.layout_report_folder, grid_, QStringLiteral("file_person_import.grd"));
        show_position();
    } catch (const refusal& e) {
        // Refusals of the folder check and of the read both arrive here. In the first case the
        // earlier preview is still held, in the second it is already empty. The focus goes back to
        // the path for correction.
        prompts().message(this, e.message());
        file_path_->setFocus();
    } catch (...) {
        // A failure while the files are read leaves no preview half taken.
        preview_ = {};
        // The set and the grid are emptied together, so a failure in filling the grid cannot leave
        // persons to import that the user does not see.
        grid_->clear_rows();
        prompts().error(this, std::current_exception(), QStringLiteral("m_calc"));
    }
}

void file_person_import::show_position() {
    if (grid_->row_count() > 0) show_record_position(grid_->row_count(), std::max(0, grid_->current_row()));
}

// Takes the previewed set into the company. The order is: an option chosen, a set with persons,
// the question for that option, the check of the items, a second question, and only then the
// import. Stopping at any step before the last means import_set was never called.
void file_person_import::import() {
    try {
        if (!option1_->isChecked() && !option2_->isChecked()) {
            prompts().message(this, QStringLiteral(" بايد يكي از مشخصه ها انتخاب گردد ....  "));
            option1_->setFocus();
            return;
        }
        if (preview_.persons().empty()) {
            prompts().message(this, QStringLiteral(" اطلاعاتي مشخص نشده است ....  "));
            return;
        }
        // The two radio buttons share a parent and so exclude each other, and one is known to be
        // checked here; option2_ alone settles the mode.
        const import_mode mode = option2_->isChecked() ? import_mode::replace_all : import_mode::new_only;
        if (!prompts().yes_no(
                this,
                mode == import_mode::replace_all
                    ? QStringLiteral(
                          "توجه داشته باشيد اطلاعات اشخاص موجود حذف شده و اطلاعات جديد جايگزين ميگردد ..... ادامه ")
                    : QStringLiteral(
                          "توجه داشته باشيد فقط اطلاعات اشخاص جديد به اطلاعات اشخاص موجود اضافه ميگردد ..... ادامه ")))
            return;
        // Its result is not used, so it can stop the import only by throwing, which skips the
        // second question.
        exchange_.check_items(preview_);
        if (!prompts().yes_no(this,
                              QStringLiteral("توجه داشته باشيد اسناد به اطلاعات شركت فعال اضافه ميگردد ..... ادامه ")))
            return;
        busy b;
        // One transaction: stopped from its progress window, the import leaves the company's
        // persons as they were. The window is gone before the result is said.
        import_report r;
        // The lambda fills r by reference, and r is read only after a true answer; false means the
        // user stopped the work.
        if (!library::run_with_progress(this, QStringLiteral(" انتقال اطلاعات اشخاص "),
                                        [&](const library::progress_report& report) {
                                            r = exchange_.import_set(preview_, file_path_->text(), mode, report);
                                        })) {
            prompts().notice(this, QStringLiteral(" انتقال اطلاعات متوقف گرديد و هيچ تغييري ذخيره نشد "));
            return;
        }
        QString notice = QStringLiteral(" انتقال انجام گرديد ");
        // Each list is named only when it has entries. Two ignored columns x and y are added as "x
        // , y"; with both lists empty the notice is the plain success text.
        if (!r.ignored_columns.isEmpty())
            notice += QStringLiteral("\r\r ستونهايي كه در اين بانك اطلاعاتي نيستند منتقل نشدند: ") +
                      r.ignored_columns.join(QStringLiteral(" , "));
        if (!r.missing_columns.isEmpty())
            notice += QStringLiteral("\r\r ستونهايي كه در فايلها نبودند مقدار پيش فرض گرفتند: ") +
                      r.missing_columns.join(QStringLiteral(" , "));
        prompts().notice(this, notice);
    } catch (const refusal& e) {
        prompts().message(this, e.message());
    } catch (...) {
        prompts().error(this, std::current_exception(), QStringLiteral("update"));
    }
}

}  // namespace masterdata::persons
