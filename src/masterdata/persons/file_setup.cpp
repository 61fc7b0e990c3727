/*
 * The settings dialog of the persons: whether inactive persons are left out of the pick lists, and
 * the length of the person code. The values come from the store at opening and go back to it on
 * save, with the width passed through the store's own rule on the way. Three further buttons open
 * related screens by name through the shared screen opening.
 */
#include "masterdata/persons/file_setup.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "library/input_checks.h"
#include "library/show_form.h"
#include "masterdata/screen_prompts.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/line_box.h"
#include "platform/widgets/named_controls.h"
#include "shell/screen_registry.h"

namespace masterdata::persons {

// The boxes are filled last, once the handlers are in place. A failure to read the settings is
// reported and the dialog still opens.
file_setup::file_setup(session_state& s, QWidget* parent)
    : QDialog(parent), session_(s), store_(master_context::from(s)) {
    setObjectName(QStringLiteral("file_setup"));
    // Its top edge at a fifth of the height left free.
    set_placement(this, {5});
    setWindowTitle(QStringLiteral("تنظيمات اشخاص تجاري"));
    setLayoutDirection(Qt::RightToLeft);
    auto* form = new QFormLayout(this);
    mactive_ = new QCheckBox(QStringLiteral("اشخاص غير فعال از ليست انتخاب در کليه اسناد حذف گردند"), this);
    mactive_->setObjectName(QStringLiteral("mactive"));
    mserial_width_ = new QLineEdit(this);
    mserial_width_->setObjectName(QStringLiteral("mserial_width"));
    filter_number_keys(mserial_width_);
    auto* note = new QLabel(
        QStringLiteral("در صورتي كه قبلا شخص تجاري تعريف شده باشد تغيير در طول رشته سريال انجام نميگيرد و مقادير قبلي "
                       "جايگزين ميگردد"),
        this);
    note->setObjectName(QStringLiteral("Label9"));
    note->setWordWrap(true);
    form->addRow(mactive_);
    form->addRow(QStringLiteral("طول رشته سريال اشخاص"), mserial_width_);
    form->addRow(note);
    auto* buttons = new QHBoxLayout;
    // Save and cancel carry their pictures only.
    auto* ok = new QPushButton(this);
    ok->setObjectName(QStringLiteral("ok"));
    auto* cancel = new QPushButton(this);
    cancel->setObjectName(QStringLiteral("anseraf"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    // Each entry holds the button's object name, its caption and the name of the screen it opens.
    // Captions hold Persian text and are decoded as UTF-8; screen names are plain ASCII, for which
    // Latin-1 is enough.
    for (const auto& [name, caption, screen] : std::initializer_list<std::tuple<const char*, const char*, const char*>>{
             {"SSCommand1", "تغيير كد و نام اشخاص تجاري", "file_unreal_rename_code"},
             {"SSCommand11", "دريافت اطلاعات اشخاص", "file_person_import"},
             {"SSCommand10", "انتقال اطلاعات اشخاص", "file_person_export"}}) {
        auto* b = widgets::push_button(this, name, QString::fromUtf8(caption));
        const QString target = QString::fromLatin1(screen);
        // Each opening is its own screen, released when it closes.
        connect(b, &QPushButton::clicked, this,
                [this, target, b] { open_named_screen_on(this, target, b->text()); });
        buttons->addWidget(b);
    }
    form->addRow(buttons);
    widgets::on_every_leave(mserial_width_, [this] { leave_width(); });
    widgets::show_list_picture(ok, {"ok", 1});
    widgets::show_list_picture(cancel, {"ok", 2});
    connect(ok, &QPushButton::clicked, this, [this] { save(); });
    // Closes without calling the store, so edits not saved are dropped.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    try {
        const person_settings p = store_.open();
        // Kept apart from the box, which the user can change, as the width that later edits are
        // judged against.
        loaded_width_ = p.serial_width;
        mserial_width_->setText(QString::number(p.serial_width));
        mactive_->setChecked(p.active_only);
    } catch (...) {
        prompts().error(this, std::current_exception(), QStringLiteral("file_setup"));
    }
}

// Puts the store's answer in place of the typed width. With 6 loaded and 8 typed, an answer of 6
// sets the box back to 6.
void file_setup::leave_width() {
    try {
        mserial_width_->setText(store_.width_after_edit(mserial_width_->text(), loaded_width_));
    } catch (...) {
        prompts().error(this, std::current_exception(), QStringLiteral("mserial_width"));
    }
}

void file_setup::save() {
    try {
        // Repeated here so that the text saved has been through the width rule even if the focus
        // never left the box. The dialog stays open after saving.
        leave_width();
        store_.save(mserial_width_->text(), mactive_->isChecked());
        prompts().notice(this, QStringLiteral(" ذخيره شد "));
    } catch (...) {
        prompts().error(this, std::current_exception(), QStringLiteral("ok"));
    }
}

}  // namespace masterdata::persons
