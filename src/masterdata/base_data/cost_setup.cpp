#include "masterdata/base_data/cost_setup.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "library/help_system.h"
#include "library/input_checks.h"
#include "library/lookup_binding.h"
#include "library/screen_guard.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "masterdata/base_data/base_queries.h"
#include "masterdata/base_data/cost_code_tools.h"
#include "masterdata/base_data/cost_final_check.h"
#include "masterdata/base_data/cost_setup_store.h"
#include "masterdata/master_refusal.h"
#include "masterdata/screen_prompts.h"
#include "platform/db/row_set.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/grid_column.h"
#include "platform/widgets/line_box.h"
#include "platform/widgets/lookup_combo.h"

namespace masterdata::base_data {

cost_setup::cost_setup(session_state& s, const cost_side& side, QWidget* parent) : QWidget(parent), s_(s), side_(side) {
    const bool center = side.kind == cost_kind::center;
    setObjectName(side.setup_table);
    setWindowTitle(center ? QStringLiteral("تنظيمات مراكز") : QStringLiteral("تنظيمات پروژه ها"));
    setAttribute(Qt::WA_DeleteOnClose);
    mactive_ = new QCheckBox(center ? QStringLiteral("مراکز غير فعال از ليست انتخاب حذف گردند")
                                    : QStringLiteral("پروژه هاي غير فعال از ليست انتخاب حذف گردند"),
                             this);
    mactive_->setObjectName(QStringLiteral("mactive"));
    // Save and close show their pictures alone (given by show_form).
    auto* ok = new QPushButton(this);
    ok->setObjectName(QStringLiteral("ok"));
    auto* anseraf = new QPushButton(this);
    anseraf->setObjectName(QStringLiteral("anseraf"));
    auto* rename = new QPushButton(
        center ? QStringLiteral("تغيير كد و نام مراكز") : QStringLiteral("تغيير كد و نام پروژه ها"), this);
    rename->setObjectName(QStringLiteral("SSCommand1"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(anseraf);
    buttons->addWidget(rename);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mactive_);
    layout->addLayout(buttons);
    resize(480, 110);
    connect(ok, &QPushButton::clicked, this, [this] { save(); });
    connect(anseraf, &QPushButton::clicked, this, &QWidget::close);
    connect(rename, &QPushButton::clicked, this, [this] {
        auto* d = new cost_rename_code(s_, side_, dialog_parent());
        d->setAttribute(Qt::WA_DeleteOnClose);
        show_form(d);
    });
    guarded(this, objectName(),
            [this] { mactive_->setChecked(cost_setup_store(*s_.conn, side_, s_.company).only_active()); });
}

bool cost_setup::save() {
    const bool ok = guarded(this, QStringLiteral("ok"),
                            [this] { cost_setup_store(*s_.conn, side_, s_.company, rights_guard::of(s_)).save(mactive_->isChecked()); });
    if (ok) prompts().notice(this, QStringLiteral(" ذخيره شد "));
    return ok;
}

cost_rename_code::cost_rename_code(session_state& s, const cost_side& side, QWidget* parent)
    : QDialog(parent), s_(s), side_(side) {
    const bool center = side.kind == cost_kind::center;
    const QString p = side.ref_column;
    setObjectName(p + QStringLiteral("_rename_code"));
    set_placement(this, {2});
    setWindowTitle(center ? QStringLiteral("تغيير كد و نام مراكز & امكانات")
                          : QStringLiteral("تغيير كد و نام پروژه ها & امكانات"));
    list_ = new widgets::lookup_combo(this);
    list_->setObjectName(p + QStringLiteral("_list"));
    list_->set_columns({widgets::make_column(side.code_column, side.code_words, 80),
                        widgets::make_column(side.name_column, QStringLiteral("نام %1").arg(side.word), 200)});
    list_->set_display_column(side.name_column);
    // A text that is not the name of the row the list stands on is refused on leaving.
    require_in_list(list_, this);
    old_ = new QLineEdit(this);
    old_->setObjectName(p + QStringLiteral("_old"));
    old_->setReadOnly(true);
    code_mode_ = new QCheckBox(side.code_words, this);
    code_mode_->setObjectName(QStringLiteral("code_") + p);
    name_mode_ = new QCheckBox(QStringLiteral("نام %1").arg(side.word), this);
    name_mode_->setObjectName(QStringLiteral("name_") + p);
    new_code_ = new QLineEdit(this);
    new_code_->setObjectName(QStringLiteral("m") + p);
    filter_number_keys(new_code_);
    new_name_ = new QLineEdit(this);
    new_name_->setObjectName(QStringLiteral("mname"));
    with_final_ = new QCheckBox(QStringLiteral("با اسناد قطعي"), this);
    with_final_->setObjectName(QStringLiteral("with_final"));
    auto* mess =
        new QLabel(QStringLiteral("توجه داشته باشيد\nقبل از انجام تغييرات كليه اسناد مربوطه را غير قطعي نماييد"), this);
    mess->setObjectName(QStringLiteral("label_mess"));
    auto* label6 = new QLabel(
        QStringLiteral(
            "تغييرات غير قابل بازگشت (حتي توسط كارشناسان اين شركت) ميباشد قبل از هر كاري فايل پشتيبان تهيه نماييد"),
        this);
    label6->setObjectName(QStringLiteral("Label6"));
    label6->setWordWrap(true);
    auto* run_button = widgets::list_button(this, "Command1", {"ok", 1}, QString());
    auto* close_button = widgets::list_button(this, "Command2", {"ok", 2}, QString());
    auto* help = new QPushButton(this);
    help->setObjectName(QStringLiteral("help"));

    auto* form = new QFormLayout;
    form->addRow(side.kind == cost_kind::center ? QStringLiteral("نام مركز قديمي") : QStringLiteral("نام پروژه قديمي"),
                 list_);
    form->addRow(QStringLiteral("كد قديمي"), old_);
    auto* modes = new QHBoxLayout;
    modes->addWidget(code_mode_);
    modes->addWidget(name_mode_);
    form->addRow(modes);
    form->addRow(QStringLiteral("كد جديد"), new_code_);
    form->addRow(QStringLiteral("نام جديد"), new_name_);
    form->addRow(with_final_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(run_button);
    buttons->addWidget(close_button);
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(mess);
    layout->addWidget(label6);
    layout->addLayout(buttons);

    code_mode_->setChecked(true);
    connect(code_mode_, &QCheckBox::toggled, this, [this](bool on) {
        const QSignalBlocker b(name_mode_);
        name_mode_->setChecked(!on);
    });
    connect(name_mode_, &QCheckBox::toggled, this, [this](bool on) {
        const QSignalBlocker b(code_mode_);
        code_mode_->setChecked(!on);
    });
    // Each opening of the list reads the centres again.
    connect(list_, &widgets::lookup_combo::opened, this, [this] { guarded(this, objectName(), [this] { fill_list(); }); });
    connect(list_, &widgets::lookup_combo::chosen, this, [this] { show_picked(true); });
    connect(list_, &widgets::lookup_combo::left, this, [this] { show_picked(false); });
    widgets::on_every_leave(new_code_, [this] { new_code_->setText(normalised_new_code(new_code_->text())); });
    connect(run_button, &QPushButton::clicked, this, [this] { run(); });
    connect(close_button, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] {
        guarded(this, QStringLiteral("help"), [this] {
            s_.help_caption = windowTitle();
            s_.help_name = objectName();
            help_system h(this, s_.conn);
            show_form(&h);
        });
    });
    guarded(this, objectName(), [this] { fill_list(); });
}

void cost_rename_code::fill_list() {
    const QString typed = list_->currentText();
    list_->set_rows(cost_pick_list(*s_.conn, side_.kind == cost_kind::projeh, s_.company));
    const QSignalBlocker b(list_);
    list_->setEditText(typed);
}

QString cost_rename_code::picked(const QString& column) const {
    const QString shown = list_->currentText().trimmed();
    if (shown.isEmpty() || list_->position() < 0) return {};
    if (db::value_text(list_->value(side_.name_column)).trimmed() != shown) return {};
    return db::value_text(list_->value(column)).trimmed();
}

void cost_rename_code::show_picked(bool picked_now) {
    const QString code = picked(side_.code_column);
    // A pick empties the new code and name every time, the same centre picked again too;
    // leaving the list changes them only when the centre differs from the one shown.
    if (code.isEmpty() || (!picked_now && code == old_->text())) return;
    old_->setText(code);
    new_code_->clear();
    new_name_->clear();
    new_code_->setMaxLength(std::max<int>(1, code.size()));
}

bool cost_rename_code::run() {
    master_context ctx = master_context::from(s_);
    // The old code and name are those of the row picked, never of a text typed over it.
    const QString old_code = picked(side_.code_column);
    const bool code_mode = code_mode_->isChecked();
    const QString value = code_mode ? new_code_->text().trimmed() : new_name_->text().trimmed();
    // The checks come before the question, so that the user is asked only about a change that can run.
    bool ok = guarded(this, objectName(), [&] {
        const QString refusal = check_change(*s_.conn, side_, s_.company, old_code, code_mode, value);
        // A refusal puts the focus where the missing or wrong entry is.
        const QWidget* focus = old_code.isEmpty() ? static_cast<QWidget*>(list_)
                                                  : code_mode ? static_cast<QWidget*>(new_code_) : new_name_;
        if (!refusal.isEmpty()) throw master_refusal(refusal, focus->objectName());
        if (!with_final_->isChecked())
            if (const auto used = find_final_use(*s_.conn, side_, old_code, s_.company)) throw master_refusal(*used);
    });
    if (!ok) return false;
    if (!prompts().yes_no(this, QStringLiteral("اعمال تغييرات غير قابل برگشت ميباشد حتما قبل از تاييد يك نسخه پشتيبان "
                                               "از اطلاعات تهيه نماييد\r\rآيا شما مطمئن هستيد ..... ادامه")))
        return false;
    ok = guarded(this, QStringLiteral("Command1"), [&] {
        if (code_mode)
            change_code(ctx, side_, old_code, value, with_final_->isChecked());
        else
            change_name(ctx, side_, old_code, picked(side_.name_column), value, with_final_->isChecked());
    });
    if (ok) prompts().notice(this, QStringLiteral("تغيير انجام شد"));
    return ok;
}

}  // namespace masterdata::base_data
