/*
 * Changes the code or the name of one person after a row of checks and a question. Choosing an
 * entry copies that person into chosen_ and fills the old code; change builds a rename_request
 * from chosen_ and the boxes, passes it through store_.check, chk_exist and the question, and then
 * calls apply. persons_ runs parallel to the combo box entries, so an index in one is an index in
 * the other. refresh_persons fills both, and with keep_choice set it leaves chosen_ and the typed
 * text alone.
 */
#include "masterdata/persons/file_unreal_rename_code.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "library/help_system.h"
#include "library/input_checks.h"
#include "library/lookup_binding.h"
#include "library/lookup_catalogue.h"
#include "library/show_form.h"
#include "masterdata/persons/person_screen.h"
#include "masterdata/persons/person_settings_store.h"
#include "masterdata/screen_prompts.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/line_box.h"

namespace masterdata::persons {

file_unreal_rename_code::file_unreal_rename_code(session_state& s, QWidget* parent)
    : QDialog(parent), session_(s), store_(master_context::from(s)) {
    setObjectName(QStringLiteral("file_unreal_rename_code"));
    set_placement(this, {2});
    setWindowTitle(QStringLiteral("تغيير كد و نام اشخاص & اشخاص تجاري"));
    setLayoutDirection(Qt::RightToLeft);
    auto* form = new QFormLayout(this);
    auto* warn = new QLabel(
        QStringLiteral("تغييرات غير قابل بازگشت (حتي توسط كارشناسان اين شركت) ميباشد قبل از هر كاري فايل پشتيبان تهيه "
                       "نماييد"),
        this);
    warn->setObjectName(QStringLiteral("Label6"));
    warn->setStyleSheet(QStringLiteral("background: rgb(255,255,192)"));
    warn->setWordWrap(true);
    auto* mess =
        new QLabel(QStringLiteral("توجه داشته باشيد\nقبل از انجام تغييرات كليه اسناد مربوطه را غير قطعي نماييد"), this);
    mess->setObjectName(QStringLiteral("label_mess"));
    mess->setStyleSheet(QStringLiteral("background: rgb(255,224,192)"));
    // Both notes keep room for two lines in the larger font the zoom factor gives labels.
    for (QLabel* l : {warn, mess}) {
        QFont larger = l->font();
        larger.setPointSizeF(larger.pointSizeF() + 2);
        l->setMinimumHeight(2 * QFontMetrics(larger).lineSpacing() + 4);
    }
    // The list is read again from the database each time it drops down.
    auto* list = new person_list_box(this);
    list->before_open = [this] {
        // A failed read is shown here. The persons are read before the box is cleared, so the
        // entries then stay as they were.
        try {
            refresh_persons(true);
        } catch (...) {
            prompts().error(this, std::current_exception(), QStringLiteral("file_list"));
        }
    };
    file_list_ = list;
    file_list_->setObjectName(QStringLiteral("file_list"));
    file_list_->setEditable(true);
    file_old_ = new QLineEdit(this);
    file_old_->setObjectName(QStringLiteral("file_old"));
    file_old_->setReadOnly(true);
    code_file_ = new QCheckBox(QStringLiteral("كد شخص"), this);
    code_file_->setObjectName(QStringLiteral("code_file"));
    name_file_ = new QCheckBox(QStringLiteral("نام شخص"), this);
    name_file_->setObjectName(QStringLiteral("name_file"));
    mfile_ = new QLineEdit(this);
    mfile_->setObjectName(QStringLiteral("mfile"));
    filter_number_keys(mfile_);
    mname_ = new QLineEdit(this);
    mname_->setObjectName(QStringLiteral("mname"));
    mfamily_ = new QLineEdit(this);
    mfamily_->setObjectName(QStringLiteral("mfamily"));
    mfamily_->setMaxLength(40);
    family_label_ = new QLabel(QStringLiteral("فاميلي جديد"), this);
    family_label_->setObjectName(QStringLiteral("Label5"));
    form->addRow(warn);
    form->addRow(mess);
    form->addRow(QStringLiteral("نام شخص قديمي"), file_list_);
    form->addRow(QStringLiteral("كد قديمي"), file_old_);
    auto* modes = new QHBoxLayout;
    modes->addWidget(code_file_);
    modes->addWidget(name_file_);
    form->addRow(modes);
    form->addRow(QStringLiteral("كد جديد"), mfile_);
    form->addRow(QStringLiteral("نام جديد"), mname_);
    form->addRow(family_label_, mfamily_);
    auto* buttons = new QHBoxLayout;
    // Confirm and cancel carry their pictures only; help its picture and caption.
    auto* ok = new QPushButton(this);
    ok->setObjectName(QStringLiteral("Command1"));
    auto* cancel = new QPushButton(this);
    cancel->setObjectName(QStringLiteral("Command2"));
    auto* help = new QPushButton(QStringLiteral("راهنماي نرم افزار"), this);
    help->setObjectName(QStringLiteral("help"));
    widgets::show_list_picture(ok, {"ok", 1});
    widgets::show_list_picture(cancel, {"ok", 2});
    widgets::show_list_picture(help, {"main_icon", 15});
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    form->addRow(buttons);
    connect(help, &QPushButton::clicked, this, [this] {
        try {
            session_.help_caption = QStringLiteral("تغيير كد و نام اشخاص & اشخاص تجاري");
            session_.help_name = QStringLiteral("file_unreal_rename_code");
            auto* h = new help_system(this, session_.conn);
            h->setAttribute(Qt::WA_DeleteOnClose);
            show_form(h);
        } catch (...) {
            prompts().error(this, std::current_exception(), QStringLiteral("help"));
        }
    });

    // The two boxes act as a pair with one ticked: unticking one ticks the other. clicked comes
    // from a user's click and not from setChecked, so the handlers do not set each other off.
    connect(code_file_, &QCheckBox::clicked, this, [this](bool on) { name_file_->setChecked(!on); });
    connect(name_file_, &QCheckBox::clicked, this, [this](bool on) { code_file_->setChecked(!on); });
    // activated comes from a user's choice and not from setCurrentIndex, so a re-read that
    // restores the index does not run choose and empty the new boxes.
    connect(file_list_, qOverload<int>(&QComboBox::activated), this, [this](int i) { choose(i); });
    // The change falls on the person chosen: a typed name that is not the chosen one is refused.
    require_current_item(file_list_, this);
    // Leaving the new code's box writes it out as a padded number, an untouched empty box too.
    widgets::on_every_leave(mfile_,
                            [this] { mfile_->setText(person_rename_store::normalise_code(mfile_->text(), width_)); });
    connect(ok, &QPushButton::clicked, this, [this] { change(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    code_file_->setChecked(true);
    try {
        // The leave handler above reads width_ when it runs, so it picks up the width set here. If
        // this read fails, width_ stays 5 and the dialog still opens, with an empty list.
        const person_settings p = person_settings_store(master_context::from(s)).read();
        width_ = p.serial_width;
        // A stored width of 0 would leave a box that takes no character, so the limit is at least
        // 1.
        mfile_->setMaxLength(std::max(1, width_));
        refresh_persons();
    } catch (...) {
        prompts().error(this, std::current_exception(), QStringLiteral("file_unreal_rename_code"));
    }
}

void file_unreal_rename_code::refresh_persons(bool keep_choice) {
    // Saved first, because clear also empties the edit text.
    const QString typed = file_list_->currentText();
    // The shared person list's setting, as the session's lists were last bound.
    persons_ = list_file_person(*session_.conn, session_.company, person_list_active_only(*session_.conn, session_.company));
    file_list_->blockSignals(true);
    file_list_->clear();
    for (const person_pick& e : persons_) file_list_->addItem(e.name);
    // Adding to an empty combo box selects its first entry, so the selection is taken back.
    file_list_->setCurrentIndex(-1);
    if (!keep_choice) chosen_.reset();
    // A re-read keeps the person chosen and the text typed.
    if (keep_choice) {
        // Matching is by code, not by name. After a change from 00012 to 00020 chosen_ still holds
        // 00012, no entry matches and the index stays -1. After a change of name the entry is
        // selected, and setEditText then puts the old text back over the new name.
        for (size_t i = 0; i < persons_.size(); ++i)
            if (chosen_ && persons_[i].serial == chosen_->serial) file_list_->setCurrentIndex(int(i));
        file_list_->setEditText(typed);
    }
    file_list_->blockSignals(false);
}

void file_unreal_rename_code::choose(int index) {
    if (index < 0 || index >= int(persons_.size())) return;
    // A copy, because refresh_persons replaces persons_ while chosen_ has to outlive it.
    chosen_ = persons_[size_t(index)];
    mfile_->clear();
    mname_->clear();
    mfamily_->clear();
    file_old_->setText(chosen_->serial);
    // A no_person of 1 marks a natural person, any other value a legal one, for whom the family
    // box is hidden. A legal name may take 40 characters, a natural person's first name 20.
    const bool legal = chosen_->no_person != 1;
    mfamily_->setVisible(!legal);
    family_label_->setVisible(!legal);
    mname_->setMaxLength(legal ? 40 : 20);
}

void file_unreal_rename_code::change() {
    try {
        const QString typed = file_list_->currentText().trimmed();
        // The text must still be the chosen person's name, since old_code comes from file_old_,
        // which follows the choice and not the typing. An empty text goes on to store_.check with
        // the old fields unset.
        if (!typed.isEmpty() && (!chosen_ || typed != chosen_->name.trimmed())) {
            prompts().message(this, not_in_list_text());
            file_list_->setFocus();
            return;
        }
        rename_request r;
        if (!typed.isEmpty()) {
            r.old_code = file_old_->text();
            // chosen_ is set here: the test above has returned for a typed text without a choice.
            r.kind = chosen_->no_person == 1 ? person_kind::natural : person_kind::legal;
            r.old_display_name = chosen_->name;
        }
        r.code_mode = code_file_->isChecked();
        r.new_code = mfile_->text();
        r.new_name = mname_->text();
        r.new_family = mfamily_->text();
        if (const auto refusal = store_.check(r)) {
            prompts().message(this, refusal->message());
            // The refusal names the box by its object name, so the names set in the constructor
            // have to match those the store gives.
            if (QWidget* w = findChild<QWidget*>(refusal->focus())) w->setFocus();
            return;
        }
        // Any result stops the change, with a message when it carries one and silently when it
        // does not.
        if (const auto hit = store_.chk_exist(r.old_code)) {
            if (!hit->message.isEmpty()) prompts().message(this, hit->message);
            return;
        }
        // Asked last, so the user confirms a request that has passed both checks; a no returns
        // before apply.
        if (!prompts().yes_no(this, rename_question)) return;
        store_.apply(r);
        refresh_persons(true);
        prompts().notice(this, rename_done);
    } catch (...) {
        prompts().error(this, std::current_exception(), QStringLiteral("Command1"));
    }
}

}  // namespace masterdata::persons
