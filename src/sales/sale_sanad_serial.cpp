#include "sales/sale_sanad_serial.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <set>

#include "documents/document_screen.h"
#include "library/input_checks.h"
#include "library/record_screen.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "masterdata/lists/list_queries.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/grid_totals.h"
#include "platform/widgets/jalali_date_edit.h"
#include "sales/sale_nagad.h"
#include "platform/widgets/named_controls.h"
#include "sales/sale_sanad_widgets.h"

using namespace Qt::StringLiterals;

namespace sales {

namespace {

const QString confirm_question = u" آيا شما مطمئن هستيد ..... ادامه "_s;

db::row_set remark_rows(db::connection& c, int company) {
    std::vector<QVector<QVariant>> rows;
    for (const QString& t : masterdata::lists::list_desc_texts(c, 8, company)) rows.push_back({t});
    return db::row_set({u"explain"_s}, std::move(rows));
}

}  // namespace

sale_sanad_serial::sale_sanad_serial(session_state& session, const QString& part, const QString& part_name,
                                     const serial_lists& lists, QWidget* parent, serial_sheet_look look)
    : QDialog(parent), session_(session), look_(std::move(look)) {
    setObjectName(look_.name);
    setWindowTitle(look_.caption);
    if (look_.top_divisor > 0) place_centred(this, look_.top_divisor, false);
    auto* v = new QVBoxLayout(this);
    auto* item = new QHBoxLayout;
    item->addWidget(widgets::caption_label(this, "part", part));
    item->addWidget(widgets::caption_label(this, "PART_NAME", part_name), 1);
    v->addLayout(item);

    auto* g = new QGridLayout;
    auto range_row = [&](int row, const QString& caption, const char* from, const char* to, const char* copy,
                         const char* fill, const char* column) {
        auto* a = widgets::text_box(this, from, look_.range_length);
        auto* b = widgets::text_box(this, to, look_.range_length);
        filter_number_keys(a);
        filter_number_keys(b);
        auto* copy_button = widgets::push_button(this, copy, u"تا"_s);
        auto* fill_button = widgets::push_button(this, fill, u"تجميع اطلاعات"_s);
        g->addWidget(widgets::caption_label(this, nullptr, caption), row, 0);
        g->addWidget(a, row, 1);
        g->addWidget(copy_button, row, 2);
        g->addWidget(b, row, 3);
        g->addWidget(fill_button, row, 4);
        connect(copy_button, &QPushButton::clicked, b, [a, b] { b->setText(a->text()); });
        connect(fill_button, &QPushButton::clicked, this, [this, column, from, to] { fill_range(column, from, to); });
    };
    range_row(0, u"شماره سريال داخلي از"_s, "mserial_in1", "mserial_in2", "SSCommand5", "SSCommand3", "in");
    range_row(1, u"شماره سريال خارجي از"_s, "mserial_out1", "mserial_out2", "SSCommand4", "SSCommand6", "out");
    auto copy_row = [&](int row, const QString& caption, QLineEdit* box, const char* button, const char* column) {
        auto* b = widgets::push_button(this, button, u"تجميع اطلاعات"_s);
        g->addWidget(widgets::caption_label(this, nullptr, caption), row, 0);
        g->addWidget(box, row, 1, 1, 3);
        g->addWidget(b, row, 4);
        connect(b, &QPushButton::clicked, this, [this, box, column] {
            auto* d = qobject_cast<widgets::jalali_date_edit*>(box);
            copy_down(column, d ? d->date_text() : box->text());
        });
    };
    copy_row(2, u"تاريخ شروع گارانتي"_s, new widgets::jalali_date_edit(this), "SSCommand1", "first");
    copy_row(3, u"تاريخ خاتمه گارانتي"_s, new widgets::jalali_date_edit(this), "SSCommand8", "end");
    copy_row(4, u"توضيحات"_s, widgets::text_box(this, "MDESC1", 50), "SSCommand7", "desc");
    g->itemAtPosition(2, 1)->widget()->setObjectName(u"mdate1"_s);
    g->itemAtPosition(3, 1)->widget()->setObjectName(u"mdate2"_s);
    v->addLayout(g);

    using documents::document_column;
    grid_ = new widgets::data_grid(this);
    grid_->setObjectName(u"SSDBGrid1"_s);
    // The serials take 20 characters, the warranty dates their mask, the remark 50, the quantity 12.
    grid_->set_columns({document_column(u"in"_s, u"داخلي"_s, {}, 120).with_max_length(20),
                        document_column(u"out"_s, u"خارجي"_s, {}, 120).with_max_length(20),
                        document_column(u"first"_s, u"شروع"_s, u"####/##/##"_s, 90).with_max_length(10),
                        document_column(u"end"_s, u"پايان"_s, u"####/##/##"_s, 90).with_max_length(10),
                        document_column(u"desc"_s, u"توضيحات"_s, {}, 160).with_max_length(50),
                        document_column(u"quantity"_s, u"مقدار"_s, u"###,###"_s, 70).with_max_length(12)});
    grid_->set_enter_as_tab(true);
    grid_->set_key_filter(u"quantity"_s, [](QChar ch) { return ch.isDigit() || ch == u',' || ch == u'.'; });
    remarks_ = new widgets::grid_drop_down(this);
    remarks_->setObjectName(u"film_DropDown"_s);
    remarks_->set_columns({document_column(u"explain"_s, u"توضيحات"_s, {}, 200)});
    remarks_->set_value_column(u"explain"_s);
    guarded(this, u"film_list"_s, [this] { read_remarks(); });
    if (look_.remarks_list) grid_->attach_drop_down(u"desc"_s, remarks_);
    grid_->set_column_visible(u"quantity"_s, look_.quantities);
    grid_->set_shows_position(look_.shows_position);
    // The group captions over the columns.
    auto* groups = new widgets::column_band(grid_, this);
    groups->setObjectName(u"column_groups"_s);
    groups->add(u"شماره سريال"_s, u"in"_s, u"out"_s);
    groups->add(u"تاريخ گارانتي"_s, u"first"_s, u"end"_s);
    groups->add(u"ملاحظات"_s, u"desc"_s, u"desc"_s);
    groups->add(u"تعداد"_s, u"quantity"_s, u"quantity"_s);
    v->addWidget(groups);
    v->addWidget(grid_, 1);
    use_saved_grid_layout(session_.layout_report_folder, grid_, look_.layout_file);

    auto* buttons = new QHBoxLayout;
    auto* insert = widgets::push_button(this, "insert_row", u"درج رديف"_s);
    auto* remove = widgets::push_button(this, "del_row", u"حذف رديف"_s);
    auto* remarks = widgets::push_button(this, "SSCommand9", u"ليست توضيحات"_s);
    auto* ok = widgets::push_button(this, "Command1", u"تاييد"_s);
    auto* cancel = widgets::push_button(this, "Command2", u"انصراف"_s);
    widgets::show_list_picture(insert, {"ImageList1", 5});
    widgets::show_list_picture(remove, {"ImageList1", 4});
    // Confirm and cancel are their pictures alone; their words stay as the tool tips.
    for (auto [b, number] : {std::pair{ok, 1}, std::pair{cancel, 2}}) {
        widgets::show_list_picture(b, {"ok", number});
        b->setToolTip(b->text());
        b->setAccessibleName(b->text());
        b->setText(QString());
    }
    for (QPushButton* b : {insert, remove, remarks}) buttons->addWidget(b);
    remarks->setVisible(look_.remarks_editor);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    v->addLayout(buttons);
    connect(insert, &QPushButton::clicked, this, [this] {
        const int at = std::max(0, grid_->current_row());
        grid_->insert_row(at);
        grid_->set_current(at, u"in"_s);
    });
    connect(remove, &QPushButton::clicked, this, [this] { documents::remove_chosen_rows(this, grid_); });
    connect(remarks, &QPushButton::clicked, this, [this] {
        guarded(this, u"SSCommand9"_s, [this] {
            // The remarks' list editor, opened by its registered name; its save checks the list's
            // own right.
            open_named_screen_on(this, u"list_sale_film"_s, u"ليست ملاحظات"_s);
            read_remarks();
        });
    });
    connect(ok, &QPushButton::clicked, this, [this] {
        if (!active_prompts().yes_no(this, confirm_question)) return;
        guarded(this, u"Command1"_s, [this] { confirm(); });
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    for (const serial_row& r : split_serial_lists(lists))
        grid_->add_row({r.in, r.out, r.first, r.end, r.desc, r.quantity});
    if (grid_->row_count() > 0) grid_->set_current(0, u"in"_s);
    resize(820, 480);
}

void sale_sanad_serial::read_remarks() {
    remarks_->set_rows(remark_rows(*session_.conn, session_.company));
}

std::vector<serial_row> sale_sanad_serial::rows() const {
    std::vector<serial_row> out;
    for (int r = 0; r < grid_->row_count(); ++r) {
        auto cell = [&](const char* c) { return grid_->text(r, QString::fromLatin1(c)); };
        out.push_back({cell("in"), cell("out"), cell("first"), cell("end"), cell("desc"), cell("quantity")});
    }
    return out;
}

void sale_sanad_serial::fill_range(const char* column, const char* from, const char* to) {
    const int start = std::max(0, grid_->current_row());
    // The fill stops at the last row: it adds none.
    const std::vector<QString> values =
        serial_range(findChild<QLineEdit*>(QString::fromLatin1(from))->text(),
                     findChild<QLineEdit*>(QString::fromLatin1(to))->text(), std::max(0, grid_->row_count() - start));
    for (size_t i = 0; i < values.size(); ++i) grid_->set_text(start + int(i), QString::fromLatin1(column), values[i]);
    // Each number moves the current row one down: the row below the last one written is current.
    if (!values.empty())
        grid_->set_current(std::min(start + int(values.size()), grid_->row_count() - 1), QString::fromLatin1(column));
}

void sale_sanad_serial::copy_down(const char* column, const QString& text) {
    for (int r = std::max(0, grid_->current_row()); r < grid_->row_count(); ++r)
        grid_->set_text(r, QString::fromLatin1(column), text);
}

void sale_sanad_serial::confirm() {
    if (findChild<QLabel*>(u"part"_s)->text().trimmed().isEmpty())
        throw refusal(u" نوع كالا مشخص نشده است .... ثبت امكان پذير نيست "_s);
    if (look_.pack) {
        // Nothing typed is dropped: a refusal keeps the sheet open on the row it names.
        const serial_sheet_look::packed p = look_.pack(rows());
        if (!p.lists) {
            if (p.row >= 0) grid_->set_current(p.row, u"in"_s);
            active_prompts().notice(this, p.message);
            return;
        }
        written_ = p.lists;
        active_prompts().notice(this, look_.saved);
        accept();
        return;
    }
    const std::optional<serial_lists> joined = join_serial_rows(rows(), look_.quantities_limited);
    if (!joined) {
        active_prompts().notice(this, look_.too_long);
    } else {
        written_ = joined;
        active_prompts().notice(this, look_.saved);
    }
    accept();
}

void install_shared_screens() {
    shared_screens screens;
    screens.open_treasury_list = [](session_state& session, const QString& factor, treasury_link link) -> QWidget* {
        return sale_nagad::open(session, factor, link);
    };
    screens.edit_serials = [](session_state& session, const QString& part, const QString& part_name,
                              const serial_lists& lists, QWidget* parent, serial_sheet_look look) {
        sale_sanad_serial dialog(session, part, part_name, lists, parent, std::move(look));
        show_form(&dialog, form_kind::dialog);
        return dialog.written();
    };
    set_shared_screens(std::move(screens));
}

}  // namespace sales
