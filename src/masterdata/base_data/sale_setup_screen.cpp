/*
 * Shows the company's sales settings on a paged form, checks and saves them, and runs the tools
 * behind its buttons. The constructor prepares the controls, connects the option rules and then
 * loads the stored row into `loaded_`, from which the controls are filled. A save goes the other
 * way: the controls are read onto a copy of `loaded_`, checked, written through the settings
 * store, and the row is loaded again. `loaded_` is thus also the base for telling whether the
 * signing key or the tax-memory identifier changed. The tools act at once and apart from a save,
 * except the caption buttons, which only fill boxes for the next one.
 */
#include "masterdata/base_data/sale_setup_screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "library/find_file.h"
#include "library/screen_guard.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "masterdata/base_data/base_queries.h"
#include "masterdata/base_data/sale_setup_tools.h"
#include "masterdata/lists/list_queries.h"
#include "masterdata/master_data_screen.h"
#include "masterdata/screen_prompts.h"
#include "platform/io/secret_box.h"
#include "platform/widgets/input_rules.h"
#include "platform/widgets/named_controls.h"

namespace masterdata::base_data {

namespace {

// Built on the first call and then shared by all instances of the screen, so load and read are
// handed the screen whose controls they work on. Values pass through `sale_setting` and
// `set_sale_setting`, which find the member by its column name.
const field_binding<sale_settings>& sale_fields() {
    static const auto b = settings_binding<sale_settings>(settings_file(QStringLiteral("sale_setup")).controls,
                                                          sale_setting, set_sale_setting);
    return b;
}

}  // namespace

sale_setup_screen::sale_setup_screen(session_state& s, QWidget* parent)
    : settings_screen(s, settings_file(QStringLiteral("sale_setup")), parent) {
    static_cast<QLineEdit*>(form_->control(QStringLiteral("mhafez_maliat")))->setMaxLength(10);
    // The signing key is pasted in and never shown back: a stored key stands as a mask that is
    // not the key; clearing the box clears the key, anything else pasted replaces it.
    auto* key_box = static_cast<QLineEdit*>(form_->control(QStringLiteral("mprivate_key")));
    key_box->setReadOnly(false);
    key_box->setMaxLength(6000);
    // Password echo hides the text and also keeps QLineEdit from copying or cutting it. With the
    // context menu off as well, pasting is left to the keyboard, which is what the hint below
    // tells the user.
    key_box->setEchoMode(QLineEdit::Password);
    key_box->setContextMenuPolicy(Qt::NoContextMenu);
    auto* hint =
        new QLabel(QStringLiteral("شناسه يکتاي مالياتي را تايپ نماييد و براي انتقال کليد خصوصي از کليدهاي "
                                  "ctrl + c و Ctrl + v استفاده نماييد"));
    hint->setObjectName(QStringLiteral("Label27"));
    hint->setWordWrap(true);
    auto* clear_key = new QPushButton(QStringLiteral("پاک نمودن کليد خصوصي"));
    clear_key->setObjectName(QStringLiteral("SSCommand16"));
    // Both stand in the taxpayer-system frame, under the key box.
    int key_row = 0;
    QFormLayout::ItemRole role;
    // The row is looked up, not fixed, so both widgets follow the key box wherever the form puts
    // it: with the box in row 4, the button goes to row 5 and the hint to row 6.
    form_->page(5)->getWidgetPosition(key_box, &key_row, &role);
    form_->page(5)->insertRow(key_row + 1, clear_key);
    form_->page(5)->insertRow(key_row + 2, hint);
    // The question names the key's length where it is known: -1 leaves that sentence out, an empty
    // box is reported as 0. Agreeing only empties the box; the stored key goes at the next save,
    // when `settings_from_controls` finds an empty text where the mask stood.
    connect(clear_key, &QPushButton::clicked, this, [this, key_box] {
        const int length = key_length();
        const QString size = length >= 0 ? QStringLiteral(" طول کليد خصوصي ") + QString::number(length) +
                                               QStringLiteral(" کارکتر ميباشد ") + QStringLiteral("\n\n")
                                         : QString();
        if (prompts().yes_no(this, size + QStringLiteral(" کليد خصوصي پاک ميگردد "))) key_box->clear();
    });
    // The printed layouts, the voucher kind and the tax kind are only picked from their lists.
    for (const char* name : {"mform_factor", "mform_pish", "mform_request", "mform_return", "mform_khadamat",
                             "no_sanad", "marzesh"})
        widgets::pick_only(static_cast<QComboBox*>(form_->control(QString::fromLatin1(name))));
    // Connected before the load, so the rules also act on the values the load sets;
    // `show_settings` counts on this.
    connect_option_rules();
    add_batch_tools();
    load(
        QStringLiteral("load"),
        [this, &s] {
            // The choice lists are filled before `show_settings` selects values in them, and
            // `loaded_` is set before `show_stored_key`, which decides from it whether to show the
            // mask.
            form_->read_account_lists(s);
            form_->set_choice_rows(QStringLiteral("marzesh"), tax_kind_list(*s.conn, s.company),
                                   QStringLiteral("serial"), QStringLiteral("name"));
            form_->show_fixed_choice(QStringLiteral("auto_in_out"), lists::stock_list_in_out(*s.conn, 2, s.company),
                                     QStringLiteral("فروش"));
            loaded_ = sale_settings_store::load(*s.conn, s.company);
            show_settings(loaded_);
            show_stored_key();
        });
}

void sale_setup_screen::add_batch_tools() {
    // Each tool runs guarded: a failure is reported against its button and ends nothing else.
    auto tool = [this](int page, const char* name, const QString& caption, std::function<void()> work) {
        auto* b = widgets::push_button(this, name, caption);
        // The connection outlives this function, so it captures the name and the work by value.
        connect(b, &QPushButton::clicked, this,
                [this, source = b->objectName(), work = std::move(work)] { guarded(this, source, work); });
        form_->page(page)->addRow(b);
        return b;
    };
    tool(2, "update_part", QStringLiteral("محاسبه مجدد آخرين و  بالاترين قيمت فروش كالاها"), [this] {
        run_price_recalculation(this, QStringLiteral("update_part"),
                                [this] { recalculate_sale_prices(master_context::from(s_)); });
    });
    tool(2, "amtiyaz", QStringLiteral("امتياز"), [this] {
        if (!prompts().yes_no(this, QStringLiteral("توجه داشته باشيد تمامي امتيازات ثبت شده در فاكتورهاي فروش حذف شده "
                                                   "و مجدد از روي اطلاعات كالاها محاسبه و ثبت ميگردد ..... ادامه ")))
            return;
        recalculate_points(master_context::from(s_));
        prompts().notice(this, QStringLiteral(" محاسبه پايان گرفت "));
    });
    tool(2, "m_calc", QStringLiteral("ساخت فايل استاندارد"), [this] {
        const QString folder = choose_folder(this, s_);
        if (folder.isEmpty()) return;
        const QString path = write_sale_import_workbook(folder);
        prompts().notice(this,
                         QStringLiteral(" ذخيره بر روي كامپيوتر انجام گرديد به نام ") + QDir::toNativeSeparators(path));
    });
    // The default extra-field captions, offered for the invoice's fields or the pro-forma's.
    auto captions_tool = [&](const char* name, std::initializer_list<const char*> columns) {
        // An initializer_list does not own its array, which is gone once the call ends, so the
        // click handler keeps its own vector. The pointers in it stay valid because they point to
        // string literals.
        const std::vector<const char*> cols(columns);
        tool(3, name, QStringLiteral("مقادير پيش فرض"), [this, cols] {
            // The captions come from a fresh settings object, not from `loaded_`, and replace
            // whatever the boxes hold; the row stays as it is until the user saves. Column
            // `takmil7`, for example, goes into the control `mtakmil7`.
            sale_settings d;
            fill_default_captions(d);
            for (const char* n : cols)
                static_cast<QLineEdit*>(form_->control(QStringLiteral("m") + QString::fromLatin1(n)))
                    ->setText(sale_setting(d, QString::fromLatin1(n)).toString());
        });
    };
    captions_tool("SSCommand10", {"takmil1", "takmil2", "takmil3", "takmil4", "takmil5", "takmil6", "takmil7",
                                  "takmil8", "takmil9", "takmil10", "takmil20", "takmil22"});
    captions_tool("pish_def", {"takmil11", "takmil21", "takmil31", "takmil41", "takmil51", "takmil61", "takmil71",
                               "takmil81", "takmil91", "takmil101"});
    tool(4, "SSCommand12", QStringLiteral("محاسبه مجدد اعتبارات"), [this] {
        // The stored setting counts, not the one on the screen: a method chosen but not yet saved
        // is still refused here.
        if (sale_settings_store::load(*s_.conn, s_.company).control_atabar == 0)
            throw refusal(QStringLiteral(
                " در فرم تنظيمات سيستم فروش نحوه محاسبه اعتبار مشخص نشده است \r\r محاسبه امکان پذير نيست "));
        if (!prompts().yes_no_big(
                this,
                QStringLiteral(
                    "توجه داشته باشيد تمامي تاييد اعتبارات ثبت شده در فاكتورهاي فروش و پيش فاکتورهاي فروش حذف شده "
                    "و مجدد از روي اطلاعات مشتريان و اسناد محاسبه و ثبت ميگردد \r\r آيا شما مطمئن هستيد ")))
            return;
        // An unusable method comes back as a text; thrown as a refusal, it ends the tool before
        // the closing notice.
        const QString refused = recalculate_credit_approvals(master_context::from(s_));
        if (!refused.isEmpty()) throw refusal(refused);
        prompts().notice(this, QStringLiteral(" محاسبه پايان گرفت "));
    });
    tool(4, "SSCommand15", QStringLiteral("حذف کليه اعتبارات تاييد شده"), [this] {
        if (!prompts().yes_no_big(this, QStringLiteral("توجه داشته باشيد تمامي تاييد اعتبارات ثبت شده در فاكتورهاي فروش و "
                                                   "پيش فاکتورهاي فروش و همچنين اشخاص تامين کننده اعتبار حذف شده"
                                                   " و براي تامين اعتبار مجدد بايد فاکتور هاي فروش و پيش فاکتورها مجدد "
                                                   "تامين اعتبار گردند \r\r آيا شما مطمئن هستيد ")))
            return;
        delete_credit_approvals(master_context::from(s_));
        prompts().notice(this, QStringLiteral(" حذف پايان گرفت "));
    });
}

sale_setup_screen::~sale_setup_screen() = default;

// The cast is not checked, so the name must be that of a check box on this form.
QCheckBox* sale_setup_screen::box(const char* name) const {
    return static_cast<QCheckBox*>(form_->control(QString::fromLatin1(name)));
}

void sale_setup_screen::connect_option_rules() {
    // Without automatic finalising neither the stock issue nor the voucher is issued automatically.
    connect(box("auto_final"), &QCheckBox::toggled, this, [this](bool on) {
        if (on) return;
        box("auto_rasead")->setChecked(false);
        box("auto_hasab")->setChecked(false);
    });
    for (const char* n : {"auto_rasead", "auto_hasab"}) {
        QCheckBox* b = box(n);
        connect(b, &QCheckBox::toggled, this, [this, b](bool on) {
            // Takes back a tick made while automatic finalising is off. `setChecked(false)` fires
            // toggled once more, but with `on` false, so the handler does nothing the second time.
            if (on && !box("auto_final")->isChecked()) b->setChecked(false);
        });
    }
    // Pairs of which exactly one is ticked after any click.
    for (auto [a, b] : {std::pair{"control_no_inventory1", "control_no_inventory2"},
                        std::pair{"date_report1", "date_report2"}, std::pair{"add_new_date1", "add_new_date2"}}) {
        QCheckBox* first = box(a);
        QCheckBox* second = box(b);
        // clicked follows a click, not `setChecked`, so the two handlers do not set each other off
        // and loading a row does not run them. Clicking a ticked first box clears it and ticks the
        // second.
        connect(first, &QCheckBox::clicked, this, [second](bool on) { second->setChecked(!on); });
        connect(second, &QCheckBox::clicked, this, [first](bool on) { first->setChecked(!on); });
    }
}

void sale_setup_screen::show_settings(const sale_settings& st) {
    // The automatic actions are set in this order, so that their rules apply while loading.
    sale_settings first = st;
    // If the binding ticked one of these two before `auto_final`, its handler would take the tick
    // back. Held at 0 during the bulk load, they are set below, when `auto_final` already stands.
    // A row with `auto_final` 0 and `auto_rasead` 1 therefore shows `auto_rasead` unticked.
    first.auto_rasead = 0;
    first.auto_hasab = 0;
    sale_fields().load(this, first);
    box("auto_rasead")->setChecked(st.auto_rasead == 1);
    box("auto_hasab")->setChecked(st.auto_hasab == 1);
    // Set to this text whatever the row holds.
    static_cast<QComboBox*>(form_->control(QStringLiteral("auto_in_out")))->setCurrentText(QStringLiteral("فروش"));
    static_cast<QLineEdit*>(form_->control(QStringLiteral("mcenter")))
        ->setText(center_name_of(*s_.conn, s_.company, st.auto_center));
}

namespace {

// What the key box holds while a stored key stays: a mask of no meaning, never the key.
const QString& stored_key_mask() {
    // Always twelve characters, so the mask does not tell the length of the stored key.
    static const QString m(12, QChar(0x2022));
    return m;
}

}  // namespace

sale_settings sale_setup_screen::settings_from_controls() {
    // Starting from the loaded row keeps the values of columns that have no control.
    sale_settings st = loaded_;
    sale_fields().read(this, st);
    const QString typed = static_cast<QLineEdit*>(form_->control(QStringLiteral("mprivate_key")))->text();
    const bool had_key = !loaded_.private_key.trimmed().isEmpty();
    // An untouched mask sets nothing, so the stored key stays; an emptied box gives an empty text,
    // which clears it. Without a stored key the box starts empty, and leaving it so counts as no
    // change.
    if (typed != (had_key ? stored_key_mask() : QString())) st.new_private_key = typed;
    return st;
}

void sale_setup_screen::write_settings() {
    const sale_settings st = settings_from_controls();
    // Checked before the key is read or anything is written, so a refusal leaves the row and
    // `loaded_` as they were.
    if (const auto check = check_sale_settings(st)) throw *check;
    // The installation's key is read only for a new key, so that a client without the company's
    // key can save the other settings.
    QByteArray key;
    if (st.new_private_key && !st.new_private_key->trimmed().isEmpty()) {
        try {
            key = io::installation_secret_key(s_.program_folder);
        } catch (const io::secret_error& e) {
            throw refusal(e.message(), QStringLiteral("mprivate_key"));
        }
    }
    sale_settings_store::save(master_context::from(s_), st, loaded_.hafez_maliat, key);
    // Makes the saved row the base of the next save. Without it a second save would compare the
    // identifier with the old one, and a pasted key would stay in the box and count as new again.
    loaded_ = sale_settings_store::load(*s_.conn, s_.company);
    show_stored_key();
}

// The length of the key the box stands for: a key pasted in, or the stored one behind the mask;
// -1 when a stored key cannot be opened on this client.
int sale_setup_screen::key_length() const {
    const QString typed = static_cast<QLineEdit*>(form_->control(QStringLiteral("mprivate_key")))->text();
    // Same test as in `settings_from_controls`: only the exact mask over a stored key stands for
    // that key. Otherwise the box's own text is measured, so a cleared box gives 0 while a key is
    // still stored.
    if (loaded_.private_key.trimmed().isEmpty() || typed != stored_key_mask()) return int(typed.size());
    try {
        return int(io::open_secret(loaded_.private_key, io::installation_secret_key(s_.program_folder)).size());
    } catch (const io::secret_error&) {
        return -1;
    }
}

void sale_setup_screen::show_stored_key() {
    static_cast<QLineEdit*>(form_->control(QStringLiteral("mprivate_key")))
        ->setText(loaded_.private_key.trimmed().isEmpty() ? QString() : stored_key_mask());
}

}  // namespace masterdata::base_data
